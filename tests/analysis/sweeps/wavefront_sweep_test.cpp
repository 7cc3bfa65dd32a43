// The RMS wavefront sweeps and the Strehl field sweep against textbook
// optics: the coma of a paraboloid growing linearly with the field and its
// Strehl ratio by the Marechal relation once its tilt is out, a perfect system on axis, the
// wavefront focus at the bottom of the focus curve, the achromatic mirror,
// the swept field points and the tables.
#include "analysis/sweeps/wavefront_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/spot/autofocus.h"
#include "analysis/wavefront/wavefront_stats.h"
#include "common/number_text.h"
#include "test_designs.h"

namespace voran {
namespace {

constexpr double kDeg = std::numbers::pi / 180;

// An f/5 paraboloid (R -1000, beam radius 50) with the stop on the mirror:
// on axis perfect, off axis the coma W131 grows as the field angle while
// astigmatism and field curvature grow as its square, so at a fraction of a
// degree the RMS is proportional to the field. The Strehl sweep gives the
// Marechal ratio of the same coma without its tilt.
TEST(WavefrontSweep, ParaboloidComaGrowsLinearlyWithTheField) {
    auto d = test::Mirror(-1000, -1, 50);
    const double bfl = d->ReferenceBfl;
    const double full = 0.1; // degrees
    const WavefrontSweepResult rms = SweepAgainstField(*d, SweepKind::RmsVsField, 1, bfl, full, 0);
    ASSERT_EQ(rms.plot.values.size(), 21u);
    EXPECT_LT(rms.rms.front(), 1e-6) << "perfect on axis";
    EXPECT_GT(rms.rms.back(), 0.01) << "coma at the edge";
    for (std::size_t k = 1; k < rms.rms.size(); ++k) {
        const double fraction = static_cast<double>(k) / 20;
        EXPECT_NEAR(rms.rms[k] / rms.rms.back(), fraction, 0.01 * fraction) << k;
        EXPECT_EQ(rms.plot.values[k], static_cast<float>(rms.rms[k]));
    }
    // The sagittal direction is the same coma turned by 90 degrees.
    const WavefrontSweepResult sideways =
        SweepAgainstField(*d, SweepKind::RmsVsField, 1, bfl, 0, full);
    for (std::size_t k = 0; k < rms.rms.size(); ++k)
        EXPECT_NEAR(sideways.rms[k], rms.rms[k], 1e-6 + 1e-4 * rms.rms[k]) << k;

    // Coma W131 rho^3 cos(theta) has an RMS of W131 / sqrt(8) about its mean,
    // and a third of that once its tilt (2/3 W131 rho cos(theta)), which only
    // moves the image, is taken out: the Strehl ratio is the Marechal ratio
    // of a third of the RMS.
    const WavefrontSweepResult strehl =
        SweepAgainstField(*d, SweepKind::StrehlVsField, 1, bfl, full, 0);
    for (std::size_t k = 0; k < rms.rms.size(); ++k) {
        const double sigma = rms.rms[k] / 3;
        const double want = std::exp(-std::pow(2 * std::numbers::pi * sigma, 2));
        EXPECT_NEAR(1 - strehl.plot.values[k], 1 - want, 1e-6 + 0.01 * (1 - want)) << k;
    }
    EXPECT_FLOAT_EQ(strehl.plot.values.front(), 1.0f);
    EXPECT_EQ(rms.plot.x1, static_cast<float>(full));
}

// No field at all: 21 equal values, and an axis of nominal length.
TEST(WavefrontSweep, NoFieldGivesEqualValues) {
    auto d = test::CookeTriplet();
    for (const SweepKind kind : {SweepKind::RmsVsField, SweepKind::StrehlVsField}) {
        const WavefrontSweepResult r = SweepAgainstField(*d, kind, 1, d->ReferenceBfl, 0, 0);
        for (const float v : r.plot.values)
            EXPECT_EQ(v, r.plot.values.front());
        EXPECT_EQ(r.plot.x1, kind == SweepKind::RmsVsField ? 0.0001f : 0.000001f);
        const SweepPlotLayout l = LayOutSweepPlot(r.plot);
        EXPECT_GT(l.right, l.left);
        EXPECT_GT(l.top, l.bottom);
        EXPECT_LE(l.gridY.size(), 11u);
    }
}

TEST(WavefrontSweep, FieldPoints) {
    auto d = test::CookeTriplet();
    // Both angles stepped together, signs kept, the first on the axis.
    std::vector<SweepPoint> p = FieldSweepPoints(*d, 2, 42.25, -0.5, 1);
    ASSERT_EQ(p.size(), 21u);
    EXPECT_EQ(p.front().fieldY, 0);
    EXPECT_EQ(p.front().fieldX, 0);
    EXPECT_NEAR(p[10].fieldY, -0.25 * kDeg, 1e-15);
    EXPECT_NEAR(p[10].fieldX, 0.5 * kDeg, 1e-15);
    EXPECT_NEAR(p.back().fieldY, -0.5 * kDeg, 1e-15);
    for (const SweepPoint& q : p) {
        EXPECT_EQ(q.slot, 2);
        EXPECT_EQ(q.imageDistance, 42.25f);
    }
    EXPECT_EQ(PlotFieldMax(*d, SweepKind::RmsVsField, -2, 0), 2.0f) << "the magnitude";

    // A finite object: heights in twentieths of the object height, on its
    // own side even when it is negative.
    d->ObjectDistance = 1000;
    for (const double height : {10.0, -10.0}) {
        d->ObjectHeight = height;
        p = FieldSweepPoints(*d, 1, 42, 3, 3);
        EXPECT_EQ(p.front().objectHeight, 0);
        EXPECT_NEAR(p[1].objectHeight, height / 20, 1e-12);
        EXPECT_NEAR(p.back().objectHeight, height, 1e-12);
        EXPECT_EQ(p.back().fieldY, 0) << "the angles are not used";
        EXPECT_EQ(PlotFieldMax(*d, SweepKind::StrehlVsField, 3, 3), 10.0f);
    }
}

// An uncentred design shows which side of the field is traced: a decentred
// mirror with a negative object height gives the values of the negative
// side, not those of the positive one.
TEST(WavefrontSweep, NegativeObjectHeightTracesItsOwnSide) {
    auto d = test::Mirror(-1000, -1, 50);
    d->ObjectDistance = 5000;
    d->DecenterY[1] = 2;
    d->HalfDiameter[1] = Tagged::number(60);
    auto sweep = [&](double height) {
        d->ObjectHeight = height;
        return SweepAgainstField(*d, SweepKind::StrehlVsField, 1, -555.6, 0, 0).rms;
    };
    const std::vector<double> down = sweep(-40), up = sweep(40);
    EXPECT_NE(down.back(), up.back());
    EXPECT_EQ(down.front(), up.front()) << "the axis is common";
}

// A sphere R -2000 with a beam of radius 100: the RMS focus curve centred
// on the wavefront AutoFocus has its least value in its middle, rising on
// both sides; the table lists the planes A - D .. A + D.
TEST(WavefrontSweep, FocusCurveBottomsAtTheWavefrontFocus) {
    auto d = test::Mirror(-2000, 0, 100);
    const float shift = AutoFocusWavefront(*d, 1, d->ReferenceBfl);
    const double best = d->ReferenceBfl + shift;
    const WavefrontSweepResult r = SweepAgainstFocus(*d, SweepKind::RmsVsFocus, 1, best, 0.1);
    const auto least = std::min_element(r.plot.values.begin(), r.plot.values.end());
    EXPECT_EQ(least - r.plot.values.begin(), 10);
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_GT(r.rms[k], r.rms[k + 1]) << k;
        EXPECT_GT(r.rms[20 - k], r.rms[19 - k]) << k;
    }
    const std::vector<std::string> lines = SweepTableLines(r.plot);
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[0], "BFL             RMS ");
    for (int k = 0; k <= 20; ++k)
        EXPECT_EQ(lines[static_cast<std::size_t>(k) + 1].substr(0, lines[k + 1].find(' ')),
                  FixedText(best - 0.1 + 0.01 * k, 3))
            << k;

    // A negative defocus runs the other way and mirrors the axis.
    const WavefrontSweepResult back = SweepAgainstFocus(*d, SweepKind::RmsVsFocus, 1, best, -0.1);
    EXPECT_EQ(back.plot.x0, 0.1f);
    EXPECT_EQ(back.plot.x1, -0.1f);
    // The same planes up to the rounding of single-precision steps.
    for (std::size_t k = 0; k < 21; ++k)
        EXPECT_NEAR(back.rms[k], r.rms[20 - k], 2e-3 * r.rms[k]) << k;
    const SweepPlotLayout l = LayOutSweepPlot(back.plot);
    EXPECT_GT(l.left, l.right);
}

// Pure defocus on a perfect paraboloid: RMS = delta / (8 F^2 sqrt 12 lambda),
// so the focus curve is a V with its tip at the paraxial focus, and the
// Strehl ratio near the tip follows the Marechal relation.
TEST(WavefrontSweep, DefocusOfAPerfectMirror) {
    auto d = test::Mirror(-1000, -1, 50);
    const WavefrontSweepResult r = SweepAgainstFocus(*d, SweepKind::RmsVsFocus, 1, -500, 0.05);
    const std::vector<SweepPoint> points = FocusSweepPoints(1, -500, 0.05);
    const double lambdaMm = d->Wavelength[1] / 1000.0, F = 5;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const double delta = std::fabs(points[k].imageDistance + 500);
        const double want = delta / (8 * F * F * std::sqrt(12.0) * lambdaMm);
        EXPECT_NEAR(r.rms[k], want, 0.02 * want + 1e-6) << k;
    }
    // The middle plane lies at the focus up to single-precision steps.
    EXPECT_LT(r.rms[10], 1e-3);
}

// Mirrors have no dispersion: the path differences stay, the RMS in waves
// falls as 1 / lambda; the table lists 41 wavelengths from the typed ends.
TEST(WavefrontSweep, AllMirrorDesignKeepsRmsTimesWavelength) {
    auto d = test::Mirror(-1000, 0, 50);
    const WavefrontSweepResult r =
        SweepAgainstWavelength(*d, SweepKind::RmsVsWavelength, 0.4861f, 0.6563f, -500);
    const std::vector<SweepPoint> points =
        WavelengthSweepPoints(SweepKind::RmsVsWavelength, 0.4861f, 0.6563f, -500);
    ASSERT_EQ(r.rms.size(), 41u);
    const double first = r.rms.front() * *points.front().wavelength;
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_NEAR(r.rms[k] * *points[k].wavelength, first, 1e-9 * first) << k;
        EXPECT_EQ(r.plot.values[k], static_cast<float>(r.rms[k]));
    }
    EXPECT_NEAR(*points.back().wavelength, 0.6563, 1e-6);
    const std::vector<std::string> lines = SweepTableLines(r.plot);
    ASSERT_EQ(lines.size(), 42u);
    EXPECT_EQ(lines[0], "WAVELENGTH      RMS ");
    EXPECT_EQ(lines[1].substr(0, 16), "0.486100        ");
    EXPECT_EQ(lines[41].substr(0, 16), "0.656300        ");

    // A perfect mirror: RMS 0 at every wavelength, and still a plot.
    auto p = test::Mirror(-1000, -1, 50);
    const WavefrontSweepResult zero =
        SweepAgainstWavelength(*p, SweepKind::RmsVsWavelength, 0.45f, 0.65f, -500);
    for (const float v : zero.plot.values)
        EXPECT_LT(v, 1e-6);
    const SweepPlotLayout l = LayOutSweepPlot(zero.plot);
    EXPECT_GT(l.top, l.bottom);
    EXPECT_LE(l.gridY.size(), 11u);
}

// A finite object is analysed on its axis by the focus and wavelength
// sweeps, whatever its height.
TEST(WavefrontSweep, FiniteObjectOnAxisAgainstFocusAndWavelength) {
    auto d = test::CookeTriplet();
    d->ObjectDistance = 2000;
    d->ObjectHeight = 300;
    auto axial = test::CookeTriplet();
    axial->ObjectDistance = 2000;
    axial->ObjectHeight = 0;
    EXPECT_EQ(SweepAgainstFocus(*d, SweepKind::RmsVsFocus, 1, 43.2, 0.2).rms,
              SweepAgainstFocus(*axial, SweepKind::RmsVsFocus, 1, 43.2, 0.2).rms);
    for (const SweepPoint& p :
         WavelengthSweepPoints(SweepKind::RmsVsWavelength, 0.48f, 0.65f, 43.2)) {
        EXPECT_EQ(p.objectHeight, 0);
        EXPECT_EQ(p.fieldY, 0);
    }
}

} // namespace
} // namespace voran
