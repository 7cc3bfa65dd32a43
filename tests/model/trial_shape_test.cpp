// A trial shape traced in place of the design's radii, thicknesses and conic
// constants lands exactly where a design holding those values lands, in the
// kernel, the paraxial trace and the wavefront sampler; the design itself is
// not touched.
#include <gtest/gtest.h>

#include "analysis/wavefront/wavefront_sampler.h"
#include "common/errors.h"
#include "model/kernel.h"
#include "model/paraxial_trace.h"
#include "model/trial_shape.h"
#include "test_designs.h"

namespace voran {
namespace {

// The triplet, and a copy changed as `trial` changes it.
struct Pair {
    std::unique_ptr<Design> design = test::CookeTriplet();
    std::unique_ptr<Design> changed = test::CookeTriplet();
    TrialShape trial = ShapeOf(*design);
    Pair() {
        design->SurfaceType[5] = 2; // a conic, so the conic constant is traced
        changed->SurfaceType[5] = 2;
        const double radius[] = {0, 21.5, -440, -22.4, 20.0, 80.5, -18.2};
        const double thickness[] = {0, 3.3, 5.9, 1.05, 4.7, 3.0, 0};
        for (int i = 1; i <= 6; ++i) {
            const auto k = static_cast<std::size_t>(i);
            trial.radius[k] = changed->Radius[i] = radius[i];
            trial.thickness[k] = changed->Thickness[i] = thickness[i];
        }
        trial.conic[5] = changed->Conic[5] = -0.3;
    }
};

TEST(TrialShape, TracesAsADesignHoldingItsValues) {
    const Pair p;
    const Design before = *p.design;
    RayTraceOptions opt;
    opt.imageDistance = 42;
    opt.imageRadius = -80;
    const auto dir = FieldDirection(0.12, 0.03);
    opt.fieldL = dir[0], opt.fieldM = dir[1], opt.fieldN = dir[2];
    Kernel a(*p.design, p.trial), b(*p.changed);
    for (const double y : {-4.5, 0.0, 2.0, 4.9}) {
        a.TraceRayToImage(1.0, y, opt);
        b.TraceRayToImage(1.0, y, opt);
        EXPECT_EQ(a.RayX, b.RayX) << y;
        EXPECT_EQ(a.RayY, b.RayY) << y;
        EXPECT_EQ(a.RayN, b.RayN) << y;
    }
    // The block path takes the shape too.
    RayBlock blockA, blockB;
    blockA.count = blockB.count = 3;
    for (int j = 0; j < 3; ++j)
        blockA.startY[static_cast<std::size_t>(j)] = blockB.startY[static_cast<std::size_t>(j)] =
            1.5 * j;
    a.TraceBlock(blockA, opt);
    b.TraceBlock(blockB, opt);
    EXPECT_EQ(blockA.RayY, blockB.RayY);

    const IndexColumn column = DesignIndexColumn(*p.design, 1);
    const ParaxialRay pa = TraceParaxialRay(p.trial, column, 1, 0.01);
    const ParaxialRay pb = TraceParaxialRay(*p.changed, column, 1, 0.01);
    EXPECT_EQ(pa.y, pb.y);
    EXPECT_EQ(pa.u, pb.u);
    EXPECT_EQ(*p.design, before);
}

TEST(TrialShape, SamplesTheWavefrontOfTheTrial) {
    const Pair p;
    WavefrontSettings s;
    s.imageDistance = 41;
    s.fieldY = 0.1;
    s.gridSize = 8;
    const WavefrontSample b = SampleWavefront(*p.changed, s);
    s.shape = &p.trial;
    const WavefrontSample a = SampleWavefront(*p.design, s);
    EXPECT_EQ(a.exitPupil, b.exitPupil);
    EXPECT_EQ(a.opd, b.opd);
    EXPECT_EQ(a.defocus, b.defocus);
}

TEST(TrialShape, RefusesAnotherSurfaceCount) {
    const Pair p;
    TrialShape shorter = p.trial;
    shorter.surfaces = 5;
    EXPECT_THROW(Kernel(*p.design, shorter), IndexError);
}

} // namespace
} // namespace voran
