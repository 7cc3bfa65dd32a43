// Sagittas of every surface type against closed forms and against the
// trace's own intersection, and the quarter-wave allowances of an f/5 beam.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/layout/sagitta.h"
#include "common/errors.h"
#include "model/edge_contact.h"
#include "model/kernel.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::MakeDesign;
using test::Srf;

TEST(Sagitta, ClosedFormsOfEveryType) {
    struct Case {
        const char* what;
        Srf surface;
        double a2;
        double sag, tolerance;
    } cases[] = {
        {"sphere R 1000", {1000, 0, 50, 1, 1}, 0, 1.2507822281, 1e-10},
        {"paraboloid R -2000", {-2000, 0, 50, 1, 2, -1}, 0, -0.625, 1e-12},
        {"plane stored as a huge radius", {99999999990, 0, 50, 1, 1}, 0, 1.250000000125e-08, 1e-21},
        {"screen: a sphere", {1000, 0, 50, 1, 4}, 0, 1.2507822281, 1e-10},
        {"A2 on a plane base", {99999999990, 0, 10, 1, 3}, 0.001, 0.1, 1e-9},
        {"A4 on a plane base", {0, 0, 10, 1, 3, 0, 1e-6}, 0, 0.01, 1e-15},
        {"conic with A4, as traced",
         {500, 0, 20, 1, 2, -0.5, 1e-7},
         0,
         400.0 / (500 * (1 + std::sqrt(1 - 0.5 * 400 / 250000.0))) + 1e-7 * 160000,
         1e-12},
    };
    for (const Case& c : cases) {
        auto d = MakeDesign({c.surface});
        d->CoefA2[1] = c.a2;
        EXPECT_NEAR(SurfaceSag(*d, 1, c.surface.halfDiameter), c.sag, c.tolerance) << c.what;
        const std::vector<SagittaRow> rows = SagittaTable(*d);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_NEAR(*rows[0].sag, c.sag, c.tolerance) << c.what;
    }
    EXPECT_STREQ(SagittaTypeText(1), "SPHERE");
    EXPECT_STREQ(SagittaTypeText(2), "CONIC");
    EXPECT_STREQ(SagittaTypeText(3), "HIGH-ORD.");
    EXPECT_STREQ(SagittaTypeText(4), "Obs.Screen.");
}

TEST(Sagitta, AHighOrderSurfaceHasTheSagARayParallelToTheAxisMeets) {
    auto d = MakeDesign({Srf{-300, 0, 40, 1.5, 3, -0.8, 2e-7, -3e-11, 1e-15}});
    for (const double h : {5.0, 20.0, 40.0}) {
        Kernel k(*d);
        k.RayX = 0, k.RayY = h, k.RayZ = 0;
        k.RayL = 0, k.RayM = 0, k.RayN = 1;
        k.CurRadius = d->Radius[1], k.CurConic = d->Conic[1];
        k.CurA4 = d->CoefA4[1], k.CurA6 = d->CoefA6[1], k.CurA8 = d->CoefA8[1];
        k.CurDistance = 0, k.CurIndexBefore = 1, k.CurIndexAfter = 1.5;
        k.RefractAsphere();
        EXPECT_NEAR(SurfaceSag(*d, 1, h), k.RayZ, 1e-9) << h;
    }
}

TEST(Sagitta, ASurfaceThatCannotReachItsRimIsListedWithoutAValue) {
    auto d = MakeDesign({Srf{30, 5, 40, 1.5}, Srf{-200, 0, 40, 1}});
    const std::vector<SagittaRow> rows = SagittaTable(*d);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].sag.has_value());
    ASSERT_TRUE(rows[1].sag.has_value());
    EXPECT_NEAR(*rows[1].sag, -200 + std::sqrt(200.0 * 200 - 1600), 1e-12);
    EXPECT_THROW(SurfaceSag(*d, 1, 40), MathError);
}

TEST(Allowances, AnFFiveBeamAndUnusedSlots) {
    // A paraboloid of 1000 mm focal length and a beam of 100 mm: f/5. Its
    // marginal ray leaves the rim (100, -2.5) for the focus at -1000.
    auto d = test::Mirror(-2000, -1, 100);
    d->Wavelength[1] = 0.55f;
    d->Thickness[1] = -1000;
    const AllowanceResult r = ComputeAllowances(*d);
    ASSERT_FALSE(r.failed);
    ASSERT_FALSE(r.afocal);
    EXPECT_NEAR(std::fabs(r.imageSlope), 100 / std::hypot(100, 1000 - 2.5), 1e-8);
    EXPECT_NEAR(r.value[0][1], 0.0275, 0.0003); // out of focus
    EXPECT_NEAR(r.value[2][1], 0.022, 0.0002);  // transverse marginal
    const double s = std::fabs(r.imageSlope), l = static_cast<float>(0.55f / 1000);
    const double expected[kAllowances] = {l / (2 * s * s), 4 * l / (s * s), 4 * l / s,
                                          6 * l / (s * s), 1.5 * l / s,     l / (s * s),
                                          0.5 * l / s};
    for (int a = 0; a < kAllowances; ++a) {
        EXPECT_NEAR(r.value[static_cast<std::size_t>(a)][1], expected[a], 1e-15) << a;
        for (int k = 2; k <= 6; ++k)
            EXPECT_EQ(r.value[static_cast<std::size_t>(a)][static_cast<std::size_t>(k)], 0) << a;
        EXPECT_EQ(r.value[static_cast<std::size_t>(a)][0], 0);
    }
}

TEST(Allowances, AnAfocalSystemAndAMissAreSaid) {
    // A plane plate, and a plane in air, whose slope is exactly 0.
    auto plate = MakeDesign({Srf{99999999990, 10, 50, 1.5}, Srf{99999999990, 0, 50, 1}});
    EXPECT_TRUE(ComputeAllowances(*plate).afocal);
    auto air = MakeDesign({Srf{99999999990, 0, 50, 1}});
    EXPECT_TRUE(ComputeAllowances(*air).afocal);
    EXPECT_EQ(ComputeAllowances(*air).imageSlope, 0);
    auto small = MakeDesign({Srf{5, 10, 50, 1.5}});
    const AllowanceResult r = ComputeAllowances(*small);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.failedAt, 1);
}

// In glass the marginal ray leaves with n' times less sine (Snell at the
// plane face) and the allowances take the wavelength in the glass: the
// transverse ones stay those of the image in air, the depths along the axis
// grow n' times.
TEST(Allowances, AnImageInGlassKeepsTheTransverseOnes) {
    const bool longitudinal[kAllowances] = {true, true, false, true, false, true, false};
    for (const test::GlassImageCase& c : test::GlassImageCases()) {
        const AllowanceResult a = ComputeAllowances(*c.air);
        const AllowanceResult g = ComputeAllowances(*test::ImageInGlass(*c.air, c.gap, c.index));
        ASSERT_FALSE(a.failed || g.failed || a.afocal || g.afocal) << c.lens;
        for (std::size_t k = 0; k < kAllowances; ++k) {
            const double want = a.value[k][1] * (longitudinal[k] ? c.index : 1);
            // The plane's radius of 1e10 mm bends the rim ray by 1e-9.
            EXPECT_NEAR(g.value[k][1], want, 1e-7 * want) << c.lens << ", allowance " << k;
        }
    }
}

} // namespace
} // namespace voran
