// What the diffraction analyses and the sweeps ask of the wavefront
// sampler: the cell counts of every grid, the exit-pupil reference of the
// PSF against the reference sphere of the sweeps, a caller's own index
// column, and rays that end at the first surface that clips them.
#include <cmath>
#include <gtest/gtest.h>

#include "analysis/wavefront/wavefront_sampler.h"
#include "analysis/wavefront/wavefront_stats.h"
#include "common/errors.h"
#include "model/first_order.h"
#include "model/kernel.h"
#include "model/paraxial_trace.h"
#include "test_designs.h"

namespace voran {
namespace {

WavefrontSettings At(double imageDistance, int gridSize, ChiefReference reference) {
    WavefrontSettings s;
    s.imageDistance = imageDistance;
    s.gridSize = gridSize;
    s.reference = reference;
    return s;
}

TEST(DiffractionSampling, EveryGridCountsItsCellsAndNoneLiesOnAnAxis) {
    struct Case {
        int gridSize, inside;
    };
    const Case cases[] = {{8, 52}, {16, 208}, {32, 812}, {64, 3228}, {128, 12892}, {256, 51468}};
    auto d = test::Mirror(-2000, -1, 100);
    for (const Case& c : cases) {
        const WavefrontSample w =
            SampleWavefront(*d, At(-1000, c.gridSize, ChiefReference::ExitPupilPlane));
        EXPECT_EQ(w.validCount, c.inside) << c.gridSize;
        for (std::size_t k = 0; k < w.x.size(); ++k) {
            ASSERT_NE(w.x[k], 0) << c.gridSize;
            ASSERT_NE(w.y[k], 0) << c.gridSize;
        }
    }
}

// f/5 paraboloid: perfect on axis whichever reference; a sphere of the same
// radius at its paraxial focus: W040 rho^4, RMS 0.298 W040 with
// W040 = h^4 / (4 |R|^3); both references give the same RMS.
TEST(DiffractionSampling, ExitPupilReferenceAgainstClosedFormOptics) {
    auto parabola = test::Mirror(-2000, -1, 100);
    for (const ChiefReference r :
         {ChiefReference::ExitPupilPlane, ChiefReference::ReferenceSphere}) {
        const WavefrontStats s =
            ComputeWavefrontStats(SampleWavefront(*parabola, At(-1000, 64, r)));
        EXPECT_LT(std::max(std::fabs(s.max), std::fabs(s.min)), 1e-6);
    }
    auto sphere = test::Mirror(-2000, 0, 100);
    const WavefrontSample plane =
        SampleWavefront(*sphere, At(-1000, 128, ChiefReference::ExitPupilPlane));
    const double w040 = std::pow(100.0, 4) / (4 * std::pow(2000.0, 3)) / plane.wavelengthMm;
    const double rms = ComputeWavefrontStats(plane).rms;
    EXPECT_NEAR(rms / w040, std::sqrt(1.0 / 5 - 1.0 / 9), 0.02 * 0.298);
    const double sphereRms =
        ComputeWavefrontStats(
            SampleWavefront(*sphere, At(-1000, 128, ChiefReference::ReferenceSphere)))
            .rms;
    EXPECT_NEAR(rms, sphereRms, 1e-4);
}

TEST(DiffractionSampling, ReferencesAgreeOffAxisAndNothingCarriesOver) {
    auto d = test::CookeTripletInnerStop();
    ComputeFirstOrder(*d, {10, 0}, false).assignTo(*d);
    WavefrontSettings s = At(d->ReferenceBfl, 64, ChiefReference::ExitPupilPlane);
    s.fieldY = 10 * kRadiansPerDegree;
    const WavefrontSample first = SampleWavefront(*d, s);
    const WavefrontSample again = SampleWavefront(*d, s);
    EXPECT_EQ(first.exitPupil, again.exitPupil) << "each call starts from the paraxial pupil";
    EXPECT_EQ(first.opd, again.opd);
    EXPECT_NE(first.exitPupil, ParaxialExitPupil(*d, DesignIndexColumn(*d, 1)))
        << "off axis the plane moves";
    s.reference = ChiefReference::ReferenceSphere;
    const WavefrontSample sphere = SampleWavefront(*d, s);
    EXPECT_NEAR(ComputeWavefrontStats(first).rms, ComputeWavefrontStats(sphere).rms, 1e-4);
}

TEST(DiffractionSampling, CallersOwnIndexColumn) {
    auto d = test::CookeTriplet();
    d->WavelengthCount = 2;
    d->Wavelength[2] = 0.48613f;
    for (int i = 1; i <= d->SurfaceCount; ++i) // a little more dispersion in slot 2
        d->setIndex(2, i, d->index(1, i) > 1 ? d->index(1, i) + 0.01 : 1.0);
    WavefrontSettings s = At(d->ReferenceBfl, 32, ChiefReference::ExitPupilPlane);
    s.fieldY = 7 * kRadiansPerDegree;
    s.singleIndex = false;
    s.slot = 2;
    const WavefrontSample slot2 = SampleWavefront(*d, s);
    s.slot = 1;
    s.indexColumn = DesignIndexColumn(*d, 2);
    s.columnWavelengthMm = 0.48613f / 1000.0;
    const WavefrontSample column = SampleWavefront(*d, s);
    EXPECT_EQ(column.opd, slot2.opd);
    EXPECT_EQ(column.wavelengthMm, slot2.wavelengthMm);
    s.columnWavelengthMm = 0;
    EXPECT_THROW(SampleWavefront(*d, s), InputError);
}

// A plane stop of half-diameter 20 in glass before a convex face of radius
// 40: rays beyond 26.7 mm from the axis are reflected there, beyond 40 mm
// they miss it. Stopped at the stop, they are just vignetted; traced on,
// they fail the run.
TEST(DiffractionSampling, AClippedRayEndsAtTheClippingSurface) {
    auto d = test::MakeDesign({test::Srf{0, 10, 20, 1.5}, test::Srf{-40, 0, 50, 1}});
    d->EntranceBeamRadius = 50;
    WavefrontSettings s = At(73, 32, ChiefReference::ExitPupilPlane);
    EXPECT_THROW(SampleWavefront(*d, s), RayError) << "a missing ray fails the run";
    s.stopAtClip = true;
    const WavefrontSample w = SampleWavefront(*d, s);
    int within = 0;
    for (std::size_t k = 0; k < w.x.size(); ++k)
        within += std::hypot(w.x[k], w.y[k]) <= 20.1;
    EXPECT_EQ(w.validCount, within);
    EXPECT_GT(within, 0);
}

} // namespace
} // namespace voran
