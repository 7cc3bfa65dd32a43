// The zonal check: a spherical mirror against its closed form, a plane traced
// as a long radius without touching the design, the colour of a lens in zone
// 0, and a ray that misses naming its surface.
#include <gtest/gtest.h>

#include <cmath>

#include "test_designs.h"
#include "wizards/objectives/zonal_check.h"

namespace voran {
namespace {

using test::MakeDesign;
using test::Srf;

// A concave mirror of radius R, h = 50: a ray at height H meets the sphere at
// sin t = H / R and crosses the axis at R (1 - 1 / (2 cos t)) from the vertex;
// its sine-condition focal length is -R / (2 cos t). Against the height-1
// reference ray (t1): LSA = R/2 (1/cos t1 - 1/cos t) and
// OSC = 2 (cos t1 - cos t) / (2 cos t - 1); the exit pupil is at the mirror.
TEST(ZonalCheck, MirrorMatchesClosedForm) {
    const double R = -1000;
    auto d = MakeDesign({Srf{R, 0, 50, -1}});
    test::SameIndexInSlots(*d, 3);
    const PredesignCheckResult r = PredesignCheck(*d, 50);
    ASSERT_TRUE(r.complete) << r.failure;
    const double t1 = std::asin(1 / R);
    EXPECT_NEAR(r.ReferenceBfl, R * (1 - 1 / (2 * std::cos(t1))), 1e-9);
    for (int s = 1; s <= 3; ++s) {
        const ZoneTables& t = r.slot(s);
        EXPECT_EQ(t.lsa[0], 0) << "slot " << s;
        EXPECT_EQ(t.transverse[0], 0) << "slot " << s;
        for (int z = 1; z <= kCheckZones; ++z) {
            const double th = std::asin(5.0 * z / R);
            const double lsa = R / 2 * (1 / std::cos(t1) - 1 / std::cos(th));
            const double osc = 2 * (std::cos(t1) - std::cos(th)) / (2 * std::cos(th) - 1);
            EXPECT_NEAR(t.lsa[z], lsa, 1e-9) << "zone " << z;
            EXPECT_NEAR(t.osc[z], osc, 1e-11) << "zone " << z;
            EXPECT_NEAR(t.finalU[z], -2 * th, 1e-12) << "zone " << z;
            EXPECT_NEAR(t.transverse[z], -t.lsa[z] * std::tan(t.finalU[z]), 1e-12);
            EXPECT_NEAR(t.intercept[z], r.ReferenceBfl + t.lsa[z], 1e-9);
        }
    }
    EXPECT_NEAR(std::fabs(r.slot(1).lsa[10]), 0.6259, 5e-5);
    EXPECT_NEAR(std::fabs(r.slot(1).osc[10]), 0.0025068, 5e-8);
    EXPECT_NEAR(r.FocalLength, -1 / std::tan(-2 * t1), 1e-9);
}

// A plano-convex lens: the plane is traced as kCheckPlaneRadius, and the
// design keeps its 0.
TEST(ZonalCheck, PlaneTracedAsLongRadiusDesignUntouched) {
    auto plane = MakeDesign({Srf{200, 8, 30, 1.5168}, Srf{0, 380, 30, 1}});
    auto longRadius = MakeDesign({Srf{200, 8, 30, 1.5168}, Srf{kCheckPlaneRadius, 380, 30, 1}});
    test::SameIndexInSlots(*plane, 3);
    test::SameIndexInSlots(*longRadius, 3);
    const PredesignCheckResult a = PredesignCheck(*plane, 30);
    const PredesignCheckResult b = PredesignCheck(*longRadius, 30);
    ASSERT_TRUE(a.complete) << a.failure;
    EXPECT_EQ(plane->Radius[2], 0);
    EXPECT_EQ(a.ReferenceBfl, b.ReferenceBfl);
    for (int z = 0; z <= kCheckZones; ++z) {
        EXPECT_EQ(a.slot(1).lsa[z], b.slot(1).lsa[z]) << "zone " << z;
        EXPECT_EQ(a.slot(1).osc[z], b.slot(1).osc[z]) << "zone " << z;
    }
    // An uncorrected positive lens: marginal rays focus short of the paraxial focus.
    EXPECT_LT(a.slot(1).lsa[10], 0);
}

// Zone 0 of slots 2 and 3 is the paraxial focus of that wavelength against
// slot 1's: for a thin lens of index n the focus moves by -f dn / (n - 1).
TEST(ZonalCheck, ZoneZeroHoldsTheColourOfOtherSlots) {
    auto d = MakeDesign({Srf{500, 2, 30, 1.5}, Srf{-500, 500, 30, 1}});
    test::SameIndexInSlots(*d, 3);
    d->SurfaceIndexWL2[1] = 1.51;
    d->SurfaceIndexWL3[1] = 1.49;
    const PredesignCheckResult r = PredesignCheck(*d, 25);
    ASSERT_TRUE(r.complete) << r.failure;
    EXPECT_EQ(r.slot(1).lsa[0], 0);
    for (int s = 2; s <= 3; ++s) {
        const ZoneTables& t = r.slot(s);
        EXPECT_DOUBLE_EQ(t.lsa[0], t.intercept[0] - r.ReferenceBfl) << "slot " << s;
    }
    const double f = 500;                                       // 1/f = (n - 1) 2 / 500
    EXPECT_NEAR(r.slot(2).lsa[0], -f * 0.01 / 0.5 * 1.02, 0.5); // ~ -10 mm, shorter in blue
    EXPECT_NEAR(r.slot(3).lsa[0], f * 0.01 / 0.5 * 0.98, 0.5);
    EXPECT_NEAR(r.FocalLength, f, 1);
}

// A ray that misses a surface ends the check with that surface named, and
// keeps the slots that were whole.
TEST(ZonalCheck, RayMissNamesItsSurface) {
    // Surface 3 (R 12) is missed by the outer zones of slot 1 already.
    auto d = MakeDesign(
        {Srf{100, 5, 40, 1.5}, Srf{-100, 2, 40, 1}, Srf{12, 5, 40, 1.6}, Srf{0, 50, 40, 1}});
    const PredesignCheckResult r = PredesignCheck(*d, 40);
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.failedSurface, 3);
    EXPECT_EQ(r.failedSlot, 1);
    EXPECT_EQ(r.slotsDone, 0);
    EXPECT_NE(r.failure.find("surface 3"), std::string::npos) << r.failure;
}

} // namespace
} // namespace voran
