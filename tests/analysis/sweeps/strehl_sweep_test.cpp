// The Strehl sweeps against textbook optics: the Marechal relation, a
// perfect mirror at every wavelength and either side of focus, the best
// focus of a spherical mirror, the achromatic mirror, the swept values and
// tables, the spectrum strips, and the refusals.
#include "analysis/sweeps/wavefront_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "analysis/spectrum_picture.h"
#include "analysis/spot/autofocus.h"
#include "analysis/wavefront/wavefront_stats.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "glass/catalog.h"
#include "test_designs.h"

namespace voran {
namespace {

// The Cooke triplet with its glasses named in the SCHOTT catalog, so that
// every index of a wavelength sweep is looked up.
std::unique_ptr<Design> CatalogTriplet() {
    auto d = test::CookeTriplet();
    for (int i = 1; i <= d->SurfaceCount; ++i) {
        if (std::fabs(d->index(1, i)) == 1) continue;
        d->MediumSource[i] = 2;
        d->SurfaceGlassNameSchott[i] = Tagged::text(i == 3 ? "F2" : "N-SK16");
    }
    return d;
}

TEST(StrehlSweep, MarechalRelation) {
    struct Case {
        double rms;
        const char* strehl;
    };
    for (const Case c : {Case{0.05, "0.906"}, Case{0.1, "0.674"}, Case{0.1325, "0.500"},
                         Case{0.2, "0.206"}, Case{0, "1.000"}})
        EXPECT_EQ(FixedText(StrehlFromRms(c.rms), 3), c.strehl) << c.rms;
    // A wavefront that is piston only has no error.
    const WavefrontStats piston =
        ComputeWavefrontStats({0.3, 0.3, 0.3, 0.3}, {1, 1, 1, 1}, {-1, 1, -1, 1}, {-1, -1, 1, 1});
    EXPECT_EQ(piston.rms, 0);
    EXPECT_EQ(piston.strehl, 1);
}

// An f/5 paraboloid (R -1000, beam radius 50) is perfect at every wavelength;
// either side of focus the RMS is that of pure defocus, delta / (8 F^2 sqrt 12 lambda).
TEST(StrehlSweep, PerfectMirrorAtEveryWavelengthAndThroughFocus) {
    auto d = test::Mirror(-1000, -1, 50);
    const WavefrontSweepResult w =
        SweepAgainstWavelength(*d, SweepKind::StrehlVsWavelength, 0.40f, 0.70f, -500);
    ASSERT_EQ(w.plot.values.size(), 41u);
    for (const float s : w.plot.values)
        EXPECT_NEAR(s, 1, 1e-6);

    const WavefrontSweepResult f = SweepAgainstFocus(*d, SweepKind::StrehlVsFocus, 1, -500, 0.1);
    ASSERT_EQ(f.plot.values.size(), 21u);
    const std::vector<SweepPoint> points = FocusSweepPoints(1, -500, 0.1);
    const double lambdaMm = 0.55e-3, F = 5;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const double delta = std::fabs(points[k].imageDistance + 500);
        const double want = delta / (8 * F * F * std::sqrt(12.0) * lambdaMm);
        EXPECT_NEAR(f.rms[k], want, 0.02 * want + 1e-6) << k;
        EXPECT_EQ(f.plot.values[k], static_cast<float>(StrehlFromRms(f.rms[k]))) << k;
    }
    EXPECT_EQ(f.plot.x0, -0.1f);
    EXPECT_EQ(f.plot.x1, 0.1f);
}

// A sphere R -2000 with a beam of radius 100 (f/5): the wavefront AutoFocus
// lies 8 F^2 W040 = 0.625 mm from the paraxial focus toward the mirror, and
// the focus curve centred there peaks in its middle.
TEST(StrehlSweep, SphereFocusCurvePeaksAtTheWavefrontFocus) {
    auto d = test::Mirror(-2000, 0, 100);
    const float shift = AutoFocusWavefront(*d, 1, d->ReferenceBfl);
    EXPECT_NEAR(shift, 0.625, 0.02 * 0.625);
    const double best = d->ReferenceBfl + shift;
    const WavefrontSweepResult r = SweepAgainstFocus(*d, SweepKind::StrehlVsFocus, 1, best, 0.1);
    const auto peak = std::max_element(r.plot.values.begin(), r.plot.values.end());
    EXPECT_EQ(peak - r.plot.values.begin(), 10);
    const auto least = std::min_element(r.rms.begin(), r.rms.end());
    EXPECT_EQ(least - r.rms.begin(), 10);
    // From the paraxial focus the peak lies 0.6 mm toward the mirror (the
    // nearest plane of a 1 mm sweep in 0.1 mm steps).
    const WavefrontSweepResult wide =
        SweepAgainstFocus(*d, SweepKind::StrehlVsFocus, 1, d->ReferenceBfl, 1.0);
    const auto far = std::min_element(wide.rms.begin(), wide.rms.end());
    EXPECT_EQ(far - wide.rms.begin(), 16);
}

// Mirrors have no dispersion: the path differences stay, the RMS in waves
// falls as 1 / lambda.
TEST(StrehlSweep, AllMirrorDesignKeepsRmsTimesWavelength) {
    auto d = test::Mirror(-1000, 0, 50);
    const WavefrontSweepResult r =
        SweepAgainstWavelength(*d, SweepKind::StrehlVsWavelength, 0.45f, 0.75f, -500);
    const std::vector<SweepPoint> points =
        WavelengthSweepPoints(SweepKind::StrehlVsWavelength, 0.45f, 0.75f, -500);
    const double first = r.rms.front() * *points.front().wavelength;
    for (std::size_t k = 0; k < points.size(); ++k)
        EXPECT_NEAR(r.rms[k] * *points[k].wavelength, first, 1e-9 * first) << k;
    EXPECT_GT(r.plot.values.back(), r.plot.values.front()) << "Strehl rises toward the red";
}

TEST(StrehlSweep, SweptValues) {
    // Focus: 21 planes from B - d to B + d in single-precision steps, on axis.
    std::vector<SweepPoint> f = FocusSweepPoints(2, 42.2, 0.1);
    ASSERT_EQ(f.size(), 21u);
    EXPECT_EQ(f.front().imageDistance, static_cast<float>(42.2 - 0.1));
    // Twenty single-precision additions drift by a few hundredths of a micrometre.
    EXPECT_NEAR(f[10].imageDistance, 42.2, 5e-5);
    EXPECT_NEAR(f.back().imageDistance, 42.3, 5e-5);
    for (const SweepPoint& p : f) {
        EXPECT_EQ(p.slot, 2);
        EXPECT_EQ(p.objectHeight, 0) << "a finite object at its axial point";
        EXPECT_EQ(p.fieldY, 0);
    }
    f = FocusSweepPoints(1, 42.2, -0.1);
    EXPECT_GT(f.front().imageDistance, f.back().imageDistance) << "a negative defocus runs back";
    // Wavelength: 41 from the short end to the long end, signs dropped.
    const std::vector<SweepPoint> w =
        WavelengthSweepPoints(SweepKind::StrehlVsWavelength, -0.4861f, 0.6562f, 42.2);
    ASSERT_EQ(w.size(), 41u);
    EXPECT_EQ(*w.front().wavelength, 0.4861f);
    EXPECT_NEAR(*w[20].wavelength, (0.4861 + 0.6562) / 2, 1e-6);
    EXPECT_NEAR(*w.back().wavelength, 0.6562, 1e-6);
    EXPECT_EQ(w.back().imageDistance, 42.2f);
}

// A finite object is analysed at its axial point whatever its height.
TEST(StrehlSweep, FiniteObjectOnAxis) {
    auto d = test::CookeTriplet();
    d->ObjectDistance = 2000;
    auto axial = test::CookeTriplet();
    axial->ObjectDistance = 2000;
    d->ObjectHeight = 300;
    axial->ObjectHeight = 0;
    const WavefrontSweepResult a = SweepAgainstFocus(*d, SweepKind::StrehlVsFocus, 1, 43.2, 0.2);
    const WavefrontSweepResult b =
        SweepAgainstFocus(*axial, SweepKind::StrehlVsFocus, 1, 43.2, 0.2);
    EXPECT_EQ(a.rms, b.rms);
}

TEST(StrehlSweep, Tables) {
    auto d = test::CookeTripletThreeLines();
    const WavefrontSweepResult f = SweepAgainstFocus(*d, SweepKind::StrehlVsFocus, 1, 42.208, 0.1);
    std::vector<std::string> lines = SweepTableLines(f.plot);
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines.front(), "BFL      STREHL ");
    EXPECT_EQ(lines[1].substr(0, 14), "42.108        ");
    EXPECT_EQ(lines[11].substr(0, 14), "42.208        ");
    EXPECT_EQ(lines[21].substr(0, 14), "42.308        ");
    EXPECT_EQ(lines[11].size(), 19u) << "three decimals of Strehl";

    const WavefrontSweepResult w = SweepAgainstWavelength(
        *CatalogTriplet(), SweepKind::StrehlVsWavelength, 0.4861f, 0.6562f, 42.208);
    lines = SweepTableLines(w.plot);
    ASSERT_EQ(lines.size(), 42u);
    EXPECT_EQ(lines.front(), "WAVELENGTH      STREHL ");
    EXPECT_EQ(lines[1].substr(0, 16), "0.486100        ");
    EXPECT_EQ(lines[21].substr(0, 16), "0.571150        ");
    EXPECT_EQ(lines[41].substr(0, 16), "0.656200        ");
}

TEST(StrehlSweep, RefusesWithAReason) {
    auto d = CatalogTriplet();
    EXPECT_NO_THROW(
        SweepAgainstWavelength(*d, SweepKind::StrehlVsWavelength, 0.45f, 0.65f, d->ReferenceBfl));
    // An empty range box, an unknown glass, a slot without indices.
    EXPECT_THROW(
        SweepAgainstWavelength(*d, SweepKind::StrehlVsWavelength, 0, 0.65f, d->ReferenceBfl),
        InputError);
    EXPECT_THROW(SweepAgainstFocus(*d, SweepKind::StrehlVsFocus, 4, d->ReferenceBfl, 0.1),
                 InputError);
    d->SurfaceGlassNameSchott[1] = Tagged::text("NO-SUCH-GLASS");
    EXPECT_THROW(
        SweepAgainstWavelength(*d, SweepKind::StrehlVsWavelength, 0.45f, 0.65f, d->ReferenceBfl),
        GlassLookupError);
}

// The Strehl sweep's plot frame: fixed from 0.35 to 1.05, its margins a
// twentieth of the range, 13 lines every 0.05 against wavelength, 7 labelled
// and 3 plain against focus; a negative defocus mirrors the box, and ends
// that coincide are widened in the direction they run.
TEST(StrehlSweep, PlotFrames) {
    SweepPlotInput in;
    in.kind = SweepKind::StrehlVsWavelength;
    in.x0 = 0.4f;
    in.x1 = 0.7f;
    in.values.assign(41, 0.9f);
    SweepPlotLayout l = LayOutSweepPlot(in);
    EXPECT_EQ(l.top, 1.05);
    EXPECT_EQ(l.bottom, 0.35);
    EXPECT_NEAR(l.left, 0.4 - 0.015, 1e-6);
    EXPECT_EQ(l.gridY.size(), 13u);
    EXPECT_NEAR(l.gridY.back(), 1.0, 1e-9);
    EXPECT_EQ(l.gridX.size(), 40u);

    in.kind = SweepKind::StrehlVsFocus;
    in.x0 = 0.1f;
    in.x1 = -0.1f;
    in.values.assign(21, 0.9f);
    l = LayOutSweepPlot(in);
    EXPECT_EQ(l.gridY.size(), 7u);
    EXPECT_EQ(l.extraGridY.size(), 3u);
    EXPECT_NEAR(l.left, 0.11, 1e-6) << "mirrored";
    EXPECT_NEAR(l.right, -0.11, 1e-6);

    for (const float end : {0.0f, 0.55f}) {
        for (const SweepKind kind : {SweepKind::StrehlVsFocus, SweepKind::StrehlVsWavelength}) {
            in.kind = kind;
            in.x0 = in.x1 = end;
            l = LayOutSweepPlot(in);
            EXPECT_GT(l.right - l.left, 0) << end;
        }
    }
}

TEST(StrehlSweep, SpectrumStrips) {
    const SpectrumPicture& s = StrehlSpectrum();
    ASSERT_EQ(s.width(), 45);
    ASSERT_EQ(s.height(), 328);
    struct Case {
        float wavelength;
        SpectrumRgb colour;
    };
    for (const Case& c :
         {Case{0.55f, {64, 247, 15}}, Case{0.70f, {80, 0, 0}}, Case{0.60f, {255, 87, 15}},
          Case{0.45f, {95, 0, 255}}, Case{0.40f, {47, 0, 64}}})
        EXPECT_EQ(s.colourOf(c.wavelength), c.colour) << c.wavelength;
    // Outside the strip: the violet 20 rows above the bottom.
    EXPECT_EQ(s.colourOf(0.30f), s.pixel(22, 308));
    EXPECT_EQ(s.colourOf(0.75f), s.pixel(22, 308));
    EXPECT_EQ(s.pixel(22, 0), (SpectrumRgb{80, 0, 0})) << "dark red above the first anchor";

    const SpectrumPicture& r = RmsSpectrum();
    EXPECT_EQ(r.pixel(22, 160), (SpectrumRgb{95, 255, 0}));
    EXPECT_EQ(r.pixel(22, 40), (SpectrumRgb{143, 0, 0}));
    EXPECT_EQ(r.colourOf(0.30f), r.pixel(22, 318)) << "10 rows above the bottom";
}

} // namespace
} // namespace voran
