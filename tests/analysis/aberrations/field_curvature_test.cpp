// Field curvature against Coddington's equations for a spherical mirror: a
// flat sagittal field with the stop on the mirror, the concentric focal
// surface with the stop at the centre of curvature; a moved image plane; the
// failures and the flat mean field.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/aberrations/field_curvature.h"
#include "common/errors.h"
#include "model/kernel.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::MakeDesign;
using test::Srf;

// The sphere R -1000 with a plane stop at its centre of curvature.
std::unique_ptr<Design> MirrorStopAtCentre() {
    // The 1000 mm gap after the plane equals the sphere's radius, which is what puts the stop at
    // the centre of curvature. The index of -1 after the second surface makes it a mirror.
    auto d = MakeDesign({Srf{0, 1000, 100, 1}, Srf{-1000, 0, 200, -1}});
    d->EntranceBeamRadius = 50;
    // Half of R -1000: the paraxial focus, from which the tests below measure their sags.
    d->ReferenceBfl = -500;
    return d;
}

// Holds for an object at infinity only, where the field column is in degrees; with a finite object
// the same column holds object heights.
double FieldAngle(const FieldCurvatureResult& r, int f) {
    return r.field[static_cast<std::size_t>(f)] * kRadiansPerDegree;
}

TEST(FieldCurvature, StopOnSphericalMirrorHasFlatSagittalField) {
    auto d = test::Mirror(-1000, 0, 50);
    const FieldCurvatureResult r = ComputeFieldCurvature(*d, {.angles = {0.5, 0}});
    EXPECT_FALSE(r.finite);
    // The steps are tenths of the full field, except step 0, which sits at a hundredth of it
    // instead of on the axis: 0.5 / 100 = 0.005.
    EXPECT_DOUBLE_EQ(r.field[10], 0.5);
    EXPECT_DOUBLE_EQ(r.field[0], 0.005);
    for (int f = 0; f < kFieldCurvatureSteps; ++f) {
        const auto F = static_cast<std::size_t>(f);
        const double a = FieldAngle(r, f);
        // Coddington puts the sagittal focus R / (2 cos a) along the chief ray; projected on the
        // axis the cosine cancels and leaves R / 2 at every angle. The tangential focus, R cos(a)
        // / 2 along the ray, projects to -500 cos²(a), which is 500 sin²(a) from the plane at
        // -500.
        EXPECT_NEAR(r.zS[F], 0, 1e-6) << "step " << f;
        // The neighbour 0.0005 mm off sees a trace of coma.
        EXPECT_NEAR(r.zT[F], 500 * std::sin(a) * std::sin(a), 1e-5) << "step " << f;
        EXPECT_NEAR(r.y[F], 500 * std::tan(a), 1e-3) << "step " << f;
        // Near the axis the sags are tiny and the radius a few per mil off.
        if (f > 0) {
            // The mean of the two sags is 250 sin²(a) at height 500 tan(a), so y² / (2 sag) tends
            // to 500 for small angles.
            EXPECT_NEAR(r.radius[F], 500, 7.5) << "step " << f;
        }
    }
    EXPECT_NEAR(r.zT[10], 0.03807, 1e-5);
}

TEST(FieldCurvature, StopAtCentreOfCurvatureGivesConcentricField) {
    auto d = MirrorStopAtCentre();
    const FieldCurvatureResult r = ComputeFieldCurvature(*d, {.angles = {0, 5}});
    for (int f = 0; f < kFieldCurvatureSteps; ++f) {
        const auto F = static_cast<std::size_t>(f);
        // A chief ray through the centre meets the mirror at normal incidence, so both foci lie
        // 500 mm from the centre on a concentric sphere. At 5 degrees the sag is -500 * (1 -
        // 0.9961947) = -1.90265.
        const double sag = -500 * (1 - std::cos(FieldAngle(r, f)));
        EXPECT_NEAR(r.zS[F], sag, 1e-6) << "step " << f;
        EXPECT_NEAR(r.zT[F], sag, 1e-6) << "step " << f;
        if (f > 0) {
            EXPECT_NEAR(r.radius[F], -500, 7.5) << "step " << f;
        }
    }
    EXPECT_NEAR(r.zS[10], -1.90265, 1e-5);
    EXPECT_NEAR(r.zS[10] - r.zT[10], 0, 1e-7) << "no astigmatism about the centre";
}

TEST(FieldCurvature, MovingTheImagePlaneShiftsBothFoci) {
    struct Case {
        const char* name;
        std::unique_ptr<Design> design;
        FieldAngles angles;
        float d;
    };
    // The sags are measured from the image plane, so moving it by d lowers both by d. The shifts
    // are binary fractions, which single precision holds exactly.
    Case cases[] = {{"mirror", test::Mirror(-1000, 0, 50), {0.5, 0}, 0.25f},
                    {"triplet", test::CookeTriplet(), {20, 0}, -0.5f},
                    {"triplet, x field", test::CookeTriplet(), {0, -15}, 1.0f}};
    for (const Case& c : cases) {
        // The result carries the plane in single precision; without this cast the exact comparison
        // with at.bfl could fail on rounding.
        const float bfl = static_cast<float>(c.design->ReferenceBfl);
        const FieldCurvatureResult at = ComputeFieldCurvature(*c.design, {.angles = c.angles});
        const FieldCurvatureResult moved =
            ComputeFieldCurvature(*c.design, {.bfl = bfl + c.d, .angles = c.angles});
        EXPECT_EQ(at.bfl, bfl) << c.name << ": 0 is the reference plane";
        for (std::size_t f = 0; f < kFieldCurvatureSteps; ++f) {
            EXPECT_NEAR(moved.zS[f], at.zS[f] - c.d, 1e-6) << c.name << " step " << f;
            EXPECT_NEAR(moved.zT[f], at.zT[f] - c.d, 1e-6) << c.name << " step " << f;
        }
    }
}

TEST(FieldCurvature, TripletFociLieWhereTheNeighboursCrossTheChiefRay) {
    // Each focus is checked by landing the rays on a plane placed there.
    auto d = test::CookeTriplet();
    const FieldCurvatureResult r = ComputeFieldCurvature(*d, {.angles = {20, 0}});
    EXPECT_DOUBLE_EQ(r.field[10], 20);
    EXPECT_LT(r.zS[10], 0);
    Kernel k(*d);
    k.UseIndexSlot(1);
    const double u = 20 * kRadiansPerDegree;
    // The three kernel calls must run in this order, as each continues the ray left by the one
    // before. The direction lies in the y-z plane, and vignetting is off so that an aperture
    // cannot stop the ray.
    auto land = [&](double x, double y, double plane) {
        k.StartRayInVertexPlane(x, y, 0, std::sin(u), std::cos(u));
        k.TraceSurfaces(RayTraceOptions{.vignetting = false});
        k.LandOnImage(plane, 0);
        return std::array<double, 2>{k.RayX, k.RayY};
    };
    const double sagittalPlane = r.bfl + r.zS[10];
    // The sagittal neighbour is displaced in x and compared in x, the tangential one in y.
    // Starting 0.0005 mm apart, the rays must meet within 1e-10 mm.
    EXPECT_NEAR(land(0.0005, 0, sagittalPlane)[0], land(0, 0, sagittalPlane)[0], 1e-10);
    const double tangentialPlane = r.bfl + r.zT[10];
    EXPECT_NEAR(land(0, 0.0005, tangentialPlane)[1], land(0, 0, tangentialPlane)[1], 1e-10);
}

TEST(FieldCurvature, FiniteObjectOnTheAxisHasAFlatMeanField) {
    auto d = test::CookeTriplet();
    d->ObjectDistance = 1000;
    d->ObjectHeight = 0;
    const FieldCurvatureResult r = ComputeFieldCurvature(*d, {});
    EXPECT_TRUE(r.finite);
    // Without a height these steps stay on the axis and give no curvature to measure. The radius
    // must come out infinite; isinf rejects both 0 and NaN.
    for (std::size_t f = 1; f < kFieldCurvatureSteps; ++f) {
        EXPECT_EQ(r.field[f], 0);
        EXPECT_TRUE(std::isinf(r.radius[f])) << "step " << f;
    }
}

TEST(FieldCurvature, FiniteObjectHeightsAreTheFieldColumn) {
    auto d = test::CookeTriplet();
    d->ObjectDistance = 2000;
    d->ObjectHeight = 300;
    d->ReferenceBfl = 43.5;
    // The 45 degree angle must have no effect: a finite object takes its field from ObjectHeight,
    // so step 0 is 300 / 100 = 3 and step 7 is 0.7 * 300 = 210.
    const FieldCurvatureResult r = ComputeFieldCurvature(*d, {.angles = {45, 0}});
    EXPECT_DOUBLE_EQ(r.field[0], 3);
    EXPECT_DOUBLE_EQ(r.field[7], 210);
    EXPECT_DOUBLE_EQ(r.field[10], 300);
    EXPECT_LT(r.y[10], 0) << "a real, inverted image";
}

TEST(FieldCurvature, Refusals) {
    auto undefined = test::CookeTriplet();
    for (int i = 1; i <= undefined->SurfaceCount; ++i)
        undefined->setIndex(2, i, 0);
    EXPECT_THROW(ComputeFieldCurvature(*undefined, {.slot = 2, .angles = {5, 0}}), InputError)
        << "slot 2 holds no wavelength";
    // At 30 degrees the chief ray is already 100 * tan(30°) = 57.7 mm high at the sphere's vertex
    // plane, far outside a sphere of radius 10.
    auto small = MakeDesign({Srf{0, 100, 10, 1}, Srf{-10, 0, 10, -1}});
    small->ReferenceBfl = -5;
    EXPECT_THROW(ComputeFieldCurvature(*small, {.angles = {30, 0}}), VoranError)
        << "the full-field chief ray passes beside the small sphere";
}

} // namespace
} // namespace voran
