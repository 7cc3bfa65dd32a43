// The spot diagram and the focusing checked against the optics of mirrors
// and lenses whose aberrations are known in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "analysis/spot/autofocus.h"
#include "analysis/spot/spot_diagram.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "model/kernel.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::MakeDesign;
using test::Mirror;
using test::Srf;

SpotSettings OnAxis(double imageDistance, int density = 40) {
    SpotSettings s;
    s.gridDensity = density;
    s.imageDistance = imageDistance;
    s.wavelengths[0] = true;
    return s;
}

// Where the meridional ray at height h crosses the axis after the mirror.
double MarginalIntercept(const Design& d, double h) {
    Kernel k(d);
    RayTraceOptions opt;
    opt.imageDistance = 0;
    opt.vignetting = false;
    k.TraceRayToImage(0, h, opt);
    return k.RayZ - k.RayY * k.RayN / k.RayM;
}

TEST(SpotDiagram, AParaboloidFocusesToAPoint) {
    auto d = Mirror(-2000, -1, 100);
    const SpotDiagramResult r = ComputeSpotDiagram(*d, OnAxis(-1000));
    ASSERT_TRUE(r.computed);
    EXPECT_LT(r.rmsRadius, 1e-9);
    EXPECT_LT(r.diameter, 1e-9);
    EXPECT_EQ(r.vignetted, 0);
    EXPECT_FALSE(r.uncentred);
    EXPECT_EQ(r.passed, 2 * (2553 + 1)) << "half pupil and chief ray, mirrored";
    EXPECT_EQ(r.shownTotal, r.passed);

    WavefrontSettings w;
    w.imageDistance = -1000;
    const WavefrontSample s = SampleWavefront(*d, w);
    ASSERT_GT(s.validCount, 700);
    const double wave = 0.55e-3;
    for (std::size_t c = 0; c < s.opd.size(); ++c) {
        if (s.valid[c]) {
            EXPECT_LT(std::fabs(s.opd[c]) / wave, 1e-6);
        }
    }
}

TEST(SpotDiagram, SphericalMirrorAberrationAsTheTextbookHasIt) {
    auto d = Mirror(-1000, 0, 100);
    // The marginal ray of a sphere crosses the axis at R/(2 cos theta) from
    // the centre: 2.51891 mm short of the paraxial focus.
    const double theta = std::asin(100.0 / 1000);
    const double marginal = -(1000 - 1000 / (2 * std::cos(theta)));
    EXPECT_NEAR(MarginalIntercept(*d, 100), marginal, 1e-9);
    EXPECT_NEAR(marginal - (-500), 2.51891, 1e-5);
    // At the paraxial focus the marginal rays land on a circle about 1.023 mm across.
    const SpotDiagramResult r = ComputeSpotDiagram(*d, OnAxis(-500));
    EXPECT_NEAR(r.diameter, 1.023, 0.0015);
    // The grid is not quite symmetric in y (its rows start at the top edge).
    EXPECT_NEAR(r.centroidY, 0, 1e-5);
}

TEST(SpotDiagram, AnXFieldOrATiltedDesignTracesTheWholePupil) {
    auto d = Mirror(-1000, -1, 50);
    SpotSettings s = OnAxis(-500, 6);
    s.fullField = true;
    s.fieldXDegrees = 0.5;
    SpotDiagramResult r = ComputeSpotDiagram(*d, s);
    EXPECT_TRUE(r.uncentred);
    EXPECT_EQ(r.raysTraced, 2 * 63 + 1);
    EXPECT_EQ(r.shownTotal, 2 * 63 + 1 + 1);
    // A tilted design with no X field is not folded onto half a pupil.
    d->UncenteredFlag = 1;
    s.fieldXDegrees = 0;
    r = ComputeSpotDiagram(*d, s);
    EXPECT_TRUE(r.uncentred);
    EXPECT_EQ(r.raysTraced, 2 * 63 + 1);
}

TEST(SpotDiagram, FullFieldSpotSitsAtTheImageHeight) {
    auto d = Mirror(-2000, -1, 50);
    SpotSettings s = OnAxis(-1000, 10);
    s.fullField = true;
    s.fieldYDegrees = 0.2;
    const SpotDiagramResult r = ComputeSpotDiagram(*d, s);
    // The chief ray through the vertex rises at 0.2 degrees towards the focal plane.
    EXPECT_NEAR(r.imageHeight, 1000 * std::tan(0.2 * kRadiansPerDegree), 1e-4);
    EXPECT_GT(r.rmsRadius, 0) << "coma off axis";
}

TEST(SpotDiagram, VignettingAndObstruction) {
    // A mirror with a central obstruction screen in front of it.
    auto d = MakeDesign({Srf{0, 100, 20, 1, 4}, Srf{-2000, 0, 100, -1, 2, -1}});
    d->EntranceBeamRadius = 100;
    d->WavelengthWeight[1] = 1;
    SpotSettings s = OnAxis(-1000, 20);
    const SpotDiagramResult r = ComputeSpotDiagram(*d, s);
    ASSERT_TRUE(r.computed);
    EXPECT_GT(r.vignetted, 0);
    // The obstructed share is the screen's share of the pupil area, about (20/100)^2.
    EXPECT_NEAR(r.vignettedPercent, 4.0, 1.0);
    EXPECT_TRUE(r.rays[0].vignetted) << "the chief ray is stopped by the screen";
    EXPECT_LT(r.rmsRadius, 1e-9);
    // No wavelength chosen: nothing to compute.
    s.wavelengths[0] = false;
    EXPECT_FALSE(ComputeSpotDiagram(*d, s).computed);
}

TEST(AutoFocus, ASphereFocusesBetweenItsParaxialAndMarginalFoci) {
    // An F/10 spherical mirror: third-order spherical aberration puts the
    // smallest RMS spot 2/3 and the best wavefront 1/2 of the way from the
    // paraxial to the marginal focus.
    auto d = Mirror(-2000, 0, 50);
    const double la = MarginalIntercept(*d, 50) - d->ReferenceBfl;
    ASSERT_GT(la, 0.3);
    const float geometric = AutoFocusGeometric(*d, {true, false, false, false, false, false});
    const float wavefront = AutoFocusWavefront(*d, 1, d->ReferenceBfl);
    EXPECT_NEAR(geometric / la, 2.0 / 3, 0.02);
    EXPECT_NEAR(wavefront / la, 0.5, 0.01);
}

TEST(AutoFocus, ADefocusedParaboloidComesBackByTheDefocus) {
    for (double delta : {0.5, -0.2}) {
        auto d = Mirror(-2000, -1, 100);
        d->ReferenceBfl = -1000 + delta;
        EXPECT_NEAR(AutoFocusGeometric(*d, {true, false, false, false, false, false}), -delta,
                    1e-6);
        // The defocus coefficient of a ray is n N (1 - N) where the OPD
        // changes by n (1 - N) per unit shift: at f/5 the fit comes back
        // short by about a quarter of a percent.
        EXPECT_NEAR(AutoFocusWavefront(*d, 1, d->ReferenceBfl), -delta, std::fabs(delta) * 0.004);
    }
    // In focus, nothing to move.
    auto d = Mirror(-2000, -1, 100);
    EXPECT_NEAR(AutoFocusGeometric(*d, {true, false, false, false, false, false}), 0, 1e-9);
    EXPECT_NEAR(AutoFocusWavefront(*d, 1, d->ReferenceBfl), 0, 1e-7);
}

TEST(AutoFocus, WeightsCountConsistently) {
    // A singlet with colour: slot 1 and slot 2 focus apart. With the second
    // slot weighted 0 the focus is that of slot 1 alone.
    auto d = MakeDesign({Srf{100, 5, 30, 1.5}, Srf{-100, 0, 30, 1}});
    for (int i : {1, 2})
        d->setIndex(2, i, i == 1 ? 1.52 : 1.0);
    d->EntranceBeamRadius = 10;
    d->ReferenceBfl = 97;
    d->WavelengthWeight[1] = 1;
    d->WavelengthWeight[2] = 0;
    const float alone = AutoFocusGeometric(*d, {true, false, false, false, false, false});
    const float weighted = AutoFocusGeometric(*d, {true, true, false, false, false, false});
    EXPECT_NEAR(weighted, alone, 1e-6);
    d->WavelengthWeight[2] = 1;
    const float both = AutoFocusGeometric(*d, {true, true, false, false, false, false});
    const float second = AutoFocusGeometric(*d, {false, true, false, false, false, false});
    EXPECT_LT(std::min(alone, second), both);
    EXPECT_GT(std::max(alone, second), both);
}

TEST(AutoFocus, FailuresAreReported) {
    auto d = Mirror(-2000, -1, 100);
    EXPECT_THROW(AutoFocusGeometric(*d, {}), VoranError) << "no wavelength";
    // Every ray misses a small sphere.
    auto tiny = MakeDesign({Srf{-20, 0, 100, -1}});
    tiny->EntranceBeamRadius = 50;
    tiny->ReferenceBfl = -10;
    tiny->WavelengthWeight[1] = 1;
    EXPECT_THROW(AutoFocusGeometric(*tiny, {true, false, false, false, false, false}), RayError);
    EXPECT_THROW(AutoFocusWavefront(*tiny, 1, -10), RayError);
    // An undefined wavelength.
    EXPECT_THROW(AutoFocusGeometric(*d, {false, false, true, false, false, false}), MathError);
    EXPECT_THROW(AutoFocusWavefront(*d, 7, -1000), IndexError);
}

} // namespace
} // namespace voran
