// The real-ray table: a paraboloid's edge ray at its focus, rows against a
// trace written out surface by surface, clipping marks, the column of the
// wavelength as the design holds it now, failures and the beam clamp.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/layout/real_ray.h"
#include "common/errors.h"
#include "model/kernel.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::MakeDesign;
using test::Srf;

// The ray enters parallel to the axis at height 50, the mirror's full half-diameter. A paraboloid
// of radius -2000 focuses at half that radius, so with the image plane at -1000 both image
// coordinates must vanish.
TEST(RealRay, AParaboloidsEdgeRayEndsOnTheAxisAtItsFocus) {
    auto d = test::Mirror(-2000, -1, 50);
    d->StartDirN = 1;
    RealRaySettings s;
    s.pupilY = 50;
    s.imageDistance = -1000;
    const RealRayResult r = TraceRealRay(*d, s);
    ASSERT_TRUE(r.landed);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_NEAR(r.rows[0].y, 50, 1e-12);
    // 50 * 50 / (2 * -2000) = 2500 / -4000 = -0.625.
    EXPECT_NEAR(r.rows[0].z, -0.625, 1e-12) << "the paraboloid's sag h^2 / 2R";
    EXPECT_FALSE(r.rows[0].clipped);
    EXPECT_LT(std::fabs(r.imageY), 1e-9);
    EXPECT_LT(std::fabs(r.imageX), 1e-9);
}

// EXPECT_DOUBLE_EQ allows only four units in the last place, so the steps below must keep the
// order and the roundings of TraceRealRay; a merely equivalent formula could fail.
TEST(RealRay, RowsEqualATraceWrittenOutSurfaceBySurface) {
    auto d = test::CookeTripletInnerStop();
    const auto dir = FieldDirection(5 * kRadiansPerDegree, 2 * kRadiansPerDegree);
    d->StartDirL = dir[0];
    d->StartDirM = dir[1];
    d->StartDirN = dir[2];
    test::SameIndexInSlots(*d, 2);
    d->setIndex(2, 1, 1.63);
    d->setIndex(2, 3, 1.64);
    d->setIndex(2, 5, 1.63);
    RealRaySettings s;
    s.slot = 2;
    s.pupilX = 1.5;
    s.pupilY = -2.5;
    s.imageDistance = d->ReferenceBfl;
    const RealRayResult r = TraceRealRay(*d, s);
    ASSERT_TRUE(r.landed);
    ASSERT_EQ(r.rows.size(), 6u);

    Kernel k(*d);
    double n = 1;
    k.RayX = 1.5, k.RayY = -2.5, k.RayZ = 0;
    k.RayL = dir[0], k.RayM = dir[1], k.RayN = dir[2];
    // Radius 0 is a plane and both indices are 1, so this step moves the ray by EntrancePupilPos
    // without bending it.
    k.CurRadius = 0, k.CurDistance = d->EntrancePupilPos, k.CurIndexBefore = k.CurIndexAfter = 1;
    k.RefractSphere();
    for (int i = 1; i <= 6; ++i) {
        // The index is rounded to single precision first: 1.63 has no exact float, and the
        // difference would show in the comparisons below.
        const double after = static_cast<float>(d->index(2, i));
        k.CurRadius = d->Radius[i];
        // The pupil step has already covered the way to surface 1, hence 0 there; later surfaces
        // take the thickness behind the one before.
        k.CurDistance = i == 1 ? 0 : d->Thickness[i - 1];
        k.CurIndexBefore = n;
        k.CurIndexAfter = after;
        k.EnterSurfaceFrame(i);
        k.RefractSphere();
        // Set only after the refraction, so that the next surface, and the image step after the
        // loop, start in the medium this one leads into.
        n = after;
        const RealRayRow& row = r.rows[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(row.surface, i);
        EXPECT_DOUBLE_EQ(row.x, k.RayX) << i;
        EXPECT_DOUBLE_EQ(row.y, k.RayY) << i;
        EXPECT_DOUBLE_EQ(row.z, k.RayZ) << i;
        EXPECT_EQ(row.clipped, std::hypot(k.RayX, k.RayY) > d->HalfDiameter[i].toNumber() + 0.1);
    }
    k.CurRadius = 0, k.CurDistance = d->ReferenceBfl, k.CurIndexBefore = k.CurIndexAfter = n;
    k.EnterImageFrame();
    k.RefractSphere();
    EXPECT_DOUBLE_EQ(r.imageX, k.RayX);
    EXPECT_DOUBLE_EQ(r.imageY, k.RayY);
    EXPECT_FALSE(r.uncentred);
}

TEST(RealRay, MarksClippingTracesOnAndUsesTheColumnAsItIsNow) {
    // A screen of 10 behind a rim of 20 (planes: the ray keeps its height).
    auto d = MakeDesign({Srf{0, 10, 20, 1.5}, Srf{0, 10, 10, 1, 4}, Srf{0, 0, 50, 1}});
    d->StartDirN = 1;
    struct Case {
        double y;
        bool rim, screen;
    } cases[] = {{5, false, true}, {15, false, false}, {20.1, false, false}, {25, true, false}};
    // Height 5 is within the rim but inside the screen of 10; 15 passes both; 20.1 is just the rim
    // plus its allowance of 0.1 and still passes; 25 is beyond the rim, yet surface 2 gets its row
    // as well.
    for (const Case& c : cases) {
        RealRaySettings s;
        s.pupilY = c.y;
        const RealRayResult r = TraceRealRay(*d, s);
        ASSERT_TRUE(r.landed) << c.y;
        EXPECT_EQ(r.rows[0].clipped, c.rim) << c.y;
        EXPECT_EQ(r.rows[1].clipped, c.screen) << c.y;
    }

    // A changed index is used at the next trace, whatever was chosen before.
    auto lens = MakeDesign({Srf{50, 5, 20, 1.5}, Srf{-50, 0, 20, 1}});
    lens->StartDirN = 1;
    RealRaySettings s;
    s.pupilY = 10;
    s.imageDistance = 40;
    const double before = TraceRealRay(*lens, s).imageY;
    lens->setIndex(1, 1, 1.7);
    EXPECT_NE(TraceRealRay(*lens, s).imageY, before);

    s.slot = 3;
    lens->setIndex(3, 1, 0);
    EXPECT_THROW(TraceRealRay(*lens, s), InputError) << "a slot without indices";
}

TEST(RealRay, AFailingRayEndsTheRowsAndSaysWhereUncentredIsNoted) {
    // The plane in air leaves the ray at height 9, which a sphere of radius 8 cannot meet. The
    // half-diameter of 50 plays no part, and the failure is reported in the result instead of
    // thrown.
    auto d = MakeDesign({Srf{0, 10, 50, 1}, Srf{8, 0, 50, 1.5}});
    d->StartDirN = 1;
    RealRaySettings s;
    s.pupilY = 9;
    const RealRayResult r = TraceRealRay(*d, s);
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.landed);
    EXPECT_EQ(r.failedAt, 2);
    EXPECT_EQ(r.rows.size(), 1u);
    EXPECT_FALSE(r.failure.empty());

    d->UncenteredFlag = 1;
    // At height 1 the ray does meet the sphere, so the mark comes from the design's flag and not
    // from a failure.
    s.pupilY = 1;
    EXPECT_TRUE(TraceRealRay(*d, s).uncentred);
}

TEST(RealRay, PupilCoordinatesAreKeptWithinTheBeamOnBothSides) {
    const struct {
        double typed, kept;
    } cases[] = {{30, 25}, {-30, -25}, {25, 25}, {-25, -25}, {20, 20}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ClampToBeam(c.typed, 25), c.kept) << c.typed;
}

} // namespace
} // namespace voran
