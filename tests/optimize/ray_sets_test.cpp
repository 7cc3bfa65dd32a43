// The three ray sets: their points, order, weights and mirror symmetry.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "optimize/ray_sets.h"

namespace voran {
namespace {

TEST(RaySets, SquareIsAThreeByThreeSquareAndFourAxisPoints) {
    const RaySet s = RaySetSquare(10);
    EXPECT_EQ(s.RaySetCount, 13);
    EXPECT_EQ(std::make_pair(s.PupilGridX[6], s.PupilGridY[6]), std::make_pair(0.0, -5.0));
    EXPECT_EQ(std::make_pair(s.PupilGridX[8], s.PupilGridY[8]), std::make_pair(0.0, 5.0));
    std::set<std::pair<double, double>> inner;
    // Nine indices are inserted and nine different points are looked for, so each point must occur
    // exactly once. At beam radius 10 the square's points lie at -5, 0 and 5.
    for (const int k : {2, 3, 4, 6, 7, 8, 10, 11, 12})
        inner.insert(
            {s.PupilGridX[static_cast<std::size_t>(k)], s.PupilGridY[static_cast<std::size_t>(k)]});
    for (const double x : {-5.0, 0.0, 5.0})
        for (const double y : {-5.0, 0.0, 5.0})
            EXPECT_TRUE(inner.count({x, y})) << x << " " << y;
    // The remaining four entries lie on the rim, at the full beam radius.
    for (const int k : {1, 5, 9, 13})
        EXPECT_DOUBLE_EQ(std::hypot(s.PupilGridX[static_cast<std::size_t>(k)],
                                    s.PupilGridY[static_cast<std::size_t>(k)]),
                         10);
    // The quotient is taken in float on purpose: 1/13 as a double is a different value and the
    // exact comparison would fail.
    for (int k = 1; k <= 13; ++k)
        EXPECT_EQ(s.RaySetWeight[static_cast<std::size_t>(k)], 1.0f / 13.0f);
}

TEST(RaySets, SpokesAreExactMirrorImagesOnTheirRings) {
    struct Case {
        RaySet set;
        int first;       // first spoke entry
        double rings[3]; // fractions of the beam radius
        float weights[3];
        const char* name;
    };
    const Case cases[] = {
        {RaySetGaussian(10), 1, {0.3357, 0.7071, 0.942}, {0.0463f, 0.07407f, 0.0463f}, "GAUSSIAN"},
        {RaySetRadau(10), 2, {0.4608, 0.7684, 0.9546}, {0.0548f, 0.0647f, 0.03674f}, "RADAU"},
    };
    for (const Case& c : cases) {
        auto x = [&](int k) { return c.set.PupilGridX[static_cast<std::size_t>(k)]; };
        auto y = [&](int k) { return c.set.PupilGridY[static_cast<std::size_t>(k)]; };
        EXPECT_EQ(x(0), 0) << c.name;
        EXPECT_EQ(y(0), 0) << c.name;
        for (int q = 0; q < 3; ++q) {
            // Entries run spoke by spoke, three rings each, with the spokes at 60, 0, -60, 120,
            // 180 and 240 degrees. For the Gaussian set and q = 1 the indices are 2, 5, 8, 11, 14
            // and 17.
            const int k60 = c.first + q, k0 = k60 + 3, kM60 = k60 + 6, k120 = k60 + 9,
                      k180 = k60 + 12, k240 = k60 + 15;
            EXPECT_NEAR(std::hypot(x(k60), y(k60)), 10 * c.rings[q], 1e-12) << c.name;
            EXPECT_NEAR(std::atan2(y(k60), x(k60)), 3.14159265358979 / 3, 1e-12) << c.name;
            EXPECT_EQ(x(k0), 10 * c.rings[q]) << c.name;
            EXPECT_EQ(y(k0), 0) << c.name;
            // Mirror images are compared exactly, without the tolerance used for radius and angle,
            // so they must share the same computed coordinates with only the signs changed.
            EXPECT_TRUE(x(kM60) == x(k60) && y(kM60) == -y(k60)) << c.name;
            EXPECT_TRUE(x(k120) == -x(k60) && y(k120) == y(k60)) << c.name;
            EXPECT_TRUE(x(k180) == -x(k0) && y(k180) == 0) << c.name;
            EXPECT_TRUE(x(k240) == -x(k60) && y(k240) == -y(k60)) << c.name;
            for (const int k : {k60, k0, kM60, k120, k180, k240})
                EXPECT_EQ(c.set.RaySetWeight[static_cast<std::size_t>(k)], c.weights[q]) << c.name;
        }
    }
    const RaySet g = RaySetGaussian(10);
    EXPECT_EQ(g.RaySetCount, 18);
    // Entry 16 starts the 240 degree spoke, directly opposite the 60 degree spoke that starts at
    // entry 1.
    EXPECT_EQ(g.PupilGridX[16], -g.PupilGridX[1]);
    EXPECT_EQ(g.PupilGridY[16], -g.PupilGridY[1]);
    const RaySet r = RaySetRadau(10);
    // Six spokes of three rays make 18; the centre ray is listed twice, first and last, which
    // shifts the spokes to entries 2 to 19.
    EXPECT_EQ(r.RaySetCount, 20);
    EXPECT_EQ(r.PupilGridX[17], -r.PupilGridX[2]);
    EXPECT_EQ(r.PupilGridY[17], -r.PupilGridY[2]);
    for (const int k : {1, 20}) {
        EXPECT_EQ(r.PupilGridX[static_cast<std::size_t>(k)], 0);
        EXPECT_EQ(r.PupilGridY[static_cast<std::size_t>(k)], 0);
        EXPECT_EQ(r.RaySetWeight[static_cast<std::size_t>(k)], 0.0313f);
    }
}

TEST(RaySets, WeightsAreTheTabledConstantsUnnormalised) {
    for (const RaySetKind kind : {RaySetKind::Gaussian, RaySetKind::Radau}) {
        const RaySet s = BuildRaySet(kind, 7);
        double sum = 0;
        // Rays count from 1; entry 0 is not part of the set.
        for (int k = 1; k <= s.RaySetCount; ++k)
            sum += s.RaySetWeight[static_cast<std::size_t>(k)];
        // The Gaussian weights add up to 6 * (0.0463 + 0.07407 + 0.0463) = 1.00002, the Radau ones
        // to about 1.00004 with both centre rays. The sum must be near 1 but not equal to it,
        // which would catch weights that had been rescaled.
        EXPECT_NEAR(sum, 1, 2e-3);
        EXPECT_NE(sum, 1);
    }
}

} // namespace
} // namespace voran
