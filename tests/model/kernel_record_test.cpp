// The recorded trace the drawings use: the same ray as the analyses' trace,
// with every intersection kept, and a stop at the first rim it passes.
#include <gtest/gtest.h>

#include "model/kernel.h"
#include "test_designs.h"

namespace voran {
namespace {

TEST(KernelRecord, TheRecordedRayIsTheTracedRay) {
    auto d = test::CookeTriplet();
    Kernel plain(*d), recorded(*d);
    RayTraceOptions opt;
    opt.vignetting = false;
    RayPath path;
    for (const double y : {4.0, 0.0, -2.5}) {
        plain.StartRay(0, y, opt);
        plain.TraceSurfaces(opt);
        recorded.StartRayInVertexPlane(0, y, 0, 0, 1);
        recorded.TraceSurfacesRecorded(path, false);
        EXPECT_EQ(recorded.RayY, plain.RayY) << y;
        EXPECT_EQ(recorded.RayM, plain.RayM) << y;
        EXPECT_EQ(path.reached, 6);
        EXPECT_EQ(path.y[6], plain.RayY) << "the last surface's point";
        EXPECT_EQ(path.y[1], y) << "a ray parallel to the axis meets surface 1 at its height";
    }
}

TEST(KernelRecord, StopsAtTheFirstRimAndRecordsWhereAMissHappened) {
    auto d = test::CookeTriplet();
    d->HalfDiameter[3] = Tagged::number(1);
    Kernel k(*d);
    RayPath path;
    k.StartRayInVertexPlane(0, 4, 0, 0, 1);
    k.TraceSurfacesRecorded(path, true);
    EXPECT_EQ(path.clippedAt, 3);
    EXPECT_EQ(path.reached, 3);
    EXPECT_EQ(k.RayVignetted, 1);
    // Without the stop it goes through; a ray above the first sphere misses it.
    k.StartRayInVertexPlane(0, 4, 0, 0, 1);
    k.TraceSurfacesRecorded(path, false);
    EXPECT_EQ(path.reached, 6);
    EXPECT_EQ(path.clippedAt, 0);
    k.StartRayInVertexPlane(0, 30, 0, 0, 1);
    EXPECT_THROW(k.TraceSurfacesRecorded(path, false), RayError);
    EXPECT_EQ(path.reached, 0);
}

} // namespace
} // namespace voran
