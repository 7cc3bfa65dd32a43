// Ray fans against symmetry: a paraboloid images the axial point perfectly
// and shows coma off axis, a centred system's sagittal and axial fans are
// odd; undefined slots stay 0, each fan carries its own vignetting flags,
// and the three field columns follow the field.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/aberrations/ray_fans.h"
#include "common/errors.h"
#include "model/kernel.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::MakeDesign;
using test::Srf;

RayFanSettings At(const Design& d, double angleDegrees) {
    RayFanSettings s;
    s.fieldY = angleDegrees * kRadiansPerDegree;
    s.bfl = static_cast<float>(d.ReferenceBfl);
    return s;
}

// entry k = -entry (k + 11) for k = 1..10.
void ExpectOdd(const RayFan& f, double tolerance, const char* what) {
    for (std::size_t k = 1; k <= 10; ++k)
        EXPECT_NEAR(f.value[k], -f.value[k + 11], tolerance) << what << " entry " << k;
}

TEST(RayFans, ParaboloidIsPerfectOnAxisAndComaticOffAxis) {
    auto d = test::Mirror(-1000, -1, 50);
    const RayFanResult axis = ComputeRayFans(*d, At(*d, 0));
    for (std::size_t k = 0; k < kFanEntries; ++k) {
        EXPECT_LT(std::abs(axis.tangential[0].value[k]), 1e-9) << k;
        EXPECT_LT(std::abs(axis.sagittal[0].value[k]), 1e-9) << k;
    }
    const RayFanResult field = ComputeRayFans(*d, At(*d, 0.5));
    const RayFan& t = field.tangential[0];
    EXPECT_GT(std::abs(t.value[10]), 1e-5) << "coma at the rim";
    EXPECT_GT(t.value[10] * t.value[21], 0) << "both rims on one side: comatic";
    EXPECT_NEAR(t.value[10], t.value[21], 0.3 * std::abs(t.value[10]))
        << "coma is even in the pupil; the tilt of the curved field is odd";
    ExpectOdd(field.sagittal[0], 1e-9, "sagittal");
    EXPECT_NEAR(field.chiefY, 500 * std::tan(0.5 * kRadiansPerDegree), 1e-3);
}

TEST(RayFans, CentredLensOnAxis) {
    auto d = test::CookeTriplet();
    d->WavelengthCount = 3;
    d->Wavelength[2] = 0.48613f;
    d->Wavelength[3] = 0.65627f;
    test::SameIndexInSlots(*d, 3);
    d->setIndex(2, 1, 1.63);
    d->setIndex(2, 5, 1.63);
    const RayFanResult r = ComputeRayFans(*d, At(*d, 0));
    for (std::size_t s = 0; s < kMaxWavelengths; ++s) {
        EXPECT_EQ(r.defined[s], s < 3) << "slot " << s + 1;
        const RayFan& t = r.tangential[s];
        EXPECT_EQ(t.value[0], t.value[11]) << "slot " << s + 1;
        EXPECT_EQ(r.sagittal[s].value[0], r.sagittal[s].value[11]) << "slot " << s + 1;
        if (!r.defined[s]) {
            for (std::size_t k = 0; k < kFanEntries; ++k)
                EXPECT_EQ(t.value[k] + r.sagittal[s].value[k], 0) << "slot " << s + 1;
            continue;
        }
        ExpectOdd(t, 1e-9, "tangential");
        ExpectOdd(r.sagittal[s], 1e-9, "sagittal");
        for (std::size_t k = 1; k <= 10; ++k)
            EXPECT_NEAR(t.value[k], r.sagittal[s].value[k], 1e-9) << "rotational symmetry, " << k;
    }
    EXPECT_GT(std::abs(r.tangential[1].value[10] - r.tangential[0].value[10]), 1e-4)
        << "slot 2, a denser glass, focuses elsewhere";
}

TEST(RayFans, EachFanCarriesItsOwnVignetting) {
    // A plane stop 100 mm before a sphere of half-diameter 60: at 10 degrees
    // the upper rim of the tangential fan lands 67.6 mm off the axis.
    auto d = MakeDesign({Srf{0, 100, 60, 1}, Srf{-1000, 0, 60, -1}});
    d->EntranceBeamRadius = 50;
    d->ReferenceBfl = -500;
    const RayFanResult r = ComputeRayFans(*d, At(*d, 10));
    const RayFan& t = r.tangential[0];
    EXPECT_TRUE(t.vignetted[10]) << "upper rim";
    EXPECT_FALSE(t.vignetted[21]) << "lower rim";
    EXPECT_FALSE(t.vignetted[1]);
    for (std::size_t k = 0; k < kFanEntries; ++k)
        EXPECT_FALSE(r.sagittal[0].vignetted[k]) << "sagittal " << k;
    EXPECT_NE(t.value[10], 0) << "a vignetted ray keeps its value";
}

TEST(RayFans, ColumnsFollowTheField) {
    auto d = test::CookeTriplet();
    const auto columns =
        ComputeRayFanColumns(*d, {20, 0}, static_cast<float>(d->ReferenceBfl), 0);
    EXPECT_NEAR(columns[0].chiefY, 0, 1e-9);
    EXPECT_GT(columns[1].chiefY, 0);
    EXPECT_GT(columns[2].chiefY, columns[1].chiefY) << "the full field lands farther out";
    const auto flat = ComputeRayFanColumns(*d, {0, 0}, static_cast<float>(d->ReferenceBfl), 0);
    for (std::size_t k = 0; k < kFanEntries; ++k)
        EXPECT_EQ(flat[2].tangential[0].value[k], flat[0].tangential[0].value[k]) << k;

    // The image surface at the last vertex: nothing puts it back at the focus.
    const RayFanResult vertex = ComputeRayFans(*d, RayFanSettings{});
    EXPECT_GT(std::abs(vertex.tangential[0].value[10]), 1) << "4 mm of beam at the last lens";
}

// A paraboloid is round about its axis: a field of 0.5 degree in X or
// along the diagonal gives the fans of the same field in Y, its coma on the
// tangential fan (both rims on one side) and the sagittal fan odd. The
// opposite field gives the fans turned end for end, in X as in Y. (The
// angles go in single precision, so the diagonal's field angle is 0.5
// degree to 3e-8 of itself.)
TEST(RayFans, FansFollowTheFieldsAzimuth) {
    auto d = test::Mirror(-1000, -1, 50);
    const double a = 0.5 * kRadiansPerDegree;
    const double diagonal = std::atan(std::tan(a) / std::sqrt(2.0));
    const RayFanResult y = ComputeRayFans(*d, At(*d, 0.5));
    const RayFan& t = y.tangential[0];
    ASSERT_GT(t.value[10] * t.value[21], 1e-12) << "coma along the field";
    struct Case {
        const char* name;
        double y, x; // radians
        double sign; // +1 the fans of y, -1 those turned end for end
    };
    const Case cases[] = {{"in X", 0, a, 1},
                          {"at 45 degrees", diagonal, diagonal, 1},
                          {"at -45 degrees", diagonal, -diagonal, 1},
                          {"in -X", 0, -a, -1},
                          {"in -Y", -a, 0, -1}};
    for (const Case& c : cases) {
        RayFanSettings s = At(*d, 0);
        s.fieldY = c.y;
        s.fieldX = c.x;
        const RayFanResult r = ComputeRayFans(*d, s);
        EXPECT_NEAR(r.chiefY, c.sign * y.chiefY, 1e-6) << c.name;
        EXPECT_NEAR(r.chiefX, 0, 1e-9) << c.name;
        for (std::size_t k = 0; k < kFanEntries; ++k) {
            // The centre's ray lies on the + side of every fan: a turned fan
            // has it on the other side.
            if (c.sign < 0 && k % 11 == 0) continue;
            // Entry k lies at the other end of the fan as entry k + 11 (or k - 11).
            const std::size_t at = c.sign > 0 ? k : k < 11 ? k + 11 : k - 11;
            EXPECT_NEAR(r.tangential[0].value[k], c.sign * y.tangential[0].value[at], 1e-8)
                << c.name << " tangential " << k;
            EXPECT_NEAR(r.sagittal[0].value[k], c.sign * y.sagittal[0].value[at], 1e-8)
                << c.name << " sagittal " << k;
        }
    }
}

TEST(RayFans, AMissingRayEndsTheComputation) {
    auto d = MakeDesign({Srf{0, 100, 10, 1}, Srf{-10, 0, 10, -1}});
    d->EntranceBeamRadius = 5;
    EXPECT_THROW(ComputeRayFans(*d, At(*d, 30)), RayError);
}

} // namespace
} // namespace voran
