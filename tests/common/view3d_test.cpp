// The 3-D view rotation against the closed form of Rz Ry Rx.
#include "common/view3d.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

TEST(View3d, RzRyRxIsTheClosedFormTurnAboutXThenYThenZ) {
    // The zero triple must give the identity; the others mix signs and include a turn about x
    // close to a quarter, where the cosine nearly vanishes.
    const std::array<std::array<double, 3>, 4> angles{
        {{0.4363, 0.5236, -0.1745}, {0, 0, 0}, {-1.5708, 0.3, 1.2}, {0.9, -1.1, 0.05}}};
    for (const auto& a : angles) {
        const double c1 = std::cos(a[0]), s1 = std::sin(a[0]), c2 = std::cos(a[1]),
                     s2 = std::sin(a[1]), c3 = std::cos(a[2]), s3 = std::sin(a[2]);
        const Mat3 want{{{c2 * c3, s1 * s2 * c3 + c1 * s3, s1 * s3 - c1 * s2 * c3},
                         {-c2 * s3, c1 * c3 - s1 * s2 * s3, c1 * s2 * s3 + s1 * c3},
                         {s2, -s1 * c2, c1 * c2}}};
        const Mat3 got = ViewRotation({Axis::X, Axis::Y, Axis::Z}, a);
        for (std::size_t r = 0; r < 3; ++r)
            for (std::size_t c = 0; c < 3; ++c)
                EXPECT_NEAR(got[r][c], want[r][c], 1e-15) << r << "," << c << " at " << a[0];
    }
}

TEST(View3d, TheOrderOfTheTurnsMattersAndLengthsStay) {
    const Mat3 xyz = ViewRotation({Axis::X, Axis::Y, Axis::Z}, {0.3, 0.6, 0.9});
    // Each axis keeps its angle (x 0.3, y 0.6, z 0.9); only the order is reversed, so any
    // difference comes from the order alone.
    const Mat3 zyx = ViewRotation({Axis::Z, Axis::Y, Axis::X}, {0.9, 0.6, 0.3});
    const Vec3 p{1, 2, 3};
    const Vec3 a = xyz * p, b = zyx * p;
    EXPECT_GT(std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]), 1e-3);
    // A rotation keeps lengths: 1 + 4 + 9 = 14 before and after.
    EXPECT_NEAR(a[0] * a[0] + a[1] * a[1] + a[2] * a[2], 14, 1e-12);
    // A quarter turn about z takes the x axis to -y (the frame turns).
    const Vec3 q =
        ViewRotation({Axis::X, Axis::Y, Axis::Z}, {0, 0, std::acos(0.0)}) * Vec3{1, 0, 0};
    // acos(0) is a quarter turn, and the closed form's entry -c2 * s3 is then -1 * 1 = -1.
    EXPECT_NEAR(q[1], -1, 1e-15);
    // The projection keeps x and y and drops the depth 7 without scaling by it.
    EXPECT_EQ(ProjectOrthographic({1.5, -2, 7}), (std::array<double, 2>{1.5, -2}));
}

} // namespace
} // namespace voran
