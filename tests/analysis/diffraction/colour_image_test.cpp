// The simulated colour image against diffraction theory: the pass indices
// of air, typed-index and catalog media; a perfect f/5 paraboloid's Airy
// pattern, the same in every pass, white at the centre with its first dark
// ring 4.9 cells out; the conserved energy; the chromatic halo of an
// uncorrected singlet; the zoom's view; the failures and the progress.
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

#include "analysis/diffraction/colour_image.h"
#include "analysis/spot/autofocus.h"
#include "common/errors.h"
#include "common/parallel.h"
#include "glass/catalog.h"
#include "model/direct_fit.h"
#include "model/first_order.h"
#include "model/medium_index.h"
#include "test_designs.h"

namespace voran {
namespace {

constexpr int kSize = ColourImageResult::kSize, kCentre = kSize / 2;

double At(const ColourPassResult& p, int row, int column) {
    return p.intensity[static_cast<std::size_t>(row) * kSize + static_cast<std::size_t>(column)];
}

// [2 J1(v) / v]^2 with v = pi r / (lambda F).
double Airy(double rInLambdaF) {
    const double v = std::numbers::pi * rInLambdaF;
    return v == 0 ? 1 : std::pow(2 * std::cyl_bessel_j(1.0, v) / v, 2);
}

// An f/5 paraboloid of focal length 1000 mm, focused.
std::unique_ptr<Design> Paraboloid() { return test::Mirror(-2000, -1, 100); }
ColourImageSettings AtFocus(double imageDistance) {
    ColourImageSettings s;
    s.imageDistance = imageDistance;
    return s;
}

// A plano-convex N-BK7 singlet of 100 mm at f/10, its glass typed at the
// green, blue and red pass wavelengths: uncorrected for colour, with a
// spherical aberration of a third of a wave.
std::unique_ptr<Design> Singlet() {
    auto d = test::MakeDesign({test::Srf{51.68, 3, 12, 1.5168}, test::Srf{99999999990, 0, 12, 1}});
    d->WavelengthCount = 3;
    const float wl[3] = {0.546f, 0.4861f, 0.6562f};
    const double n[3] = {1.51872, 1.52238, 1.51432};
    for (int k = 1; k <= 3; ++k) {
        d->Wavelength[k] = wl[k - 1];
        d->WavelengthWeight[k] = 1;
        d->setIndex(k, 1, n[k - 1]);
    }
    d->MediumSource[1] = 4;
    FitDirectMedium(*d, 1, n);
    d->EntranceBeamRadius = 5;
    ComputeFirstOrder(*d, {}, true).assignTo(*d);
    return d;
}

TEST(ColourPassIndices, FollowEachMediumAtThePassWavelengths) {
    auto d = test::CookeTripletTyped();
    // Surface 2 after a mirror in air, surface 4 a glass after a reflection.
    d->MediumSource[2] = 1;
    d->setIndex(1, 4, -1.62004);
    d->MediumSource[4] = 4;
    d->DirectCoef[4] = d->DirectCoef[3];
    const ColourPassColumns c = ColourPassIndices(*d);
    for (int k = 0; k < kColourPasses; ++k) {
        const IndexColumn& n = c.index[std::size_t(k)];
        const float wl = kColourPassWavelengths[std::size_t(k)];
        EXPECT_EQ(n[0], 1) << k;
        EXPECT_EQ(n[2], -1) << "air after a mirror, whatever its stored index";
        EXPECT_EQ(n[6], 1);
        EXPECT_EQ(n[7], 0) << "nothing beyond the last surface";
        for (const int i : {1, 3, 5})
            EXPECT_NEAR(n[std::size_t(i)], DirectSeriesIndex(d->DirectCoef[i], wl), 5e-9) << i;
        EXPECT_NEAR(n[4], -DirectSeriesIndex(d->DirectCoef[4], wl), 5e-9)
            << "the sign of the slot-1 index";
    }
    // The glasses' dispersion: blue above green above red, violet highest.
    const auto flint = [&](int k) { return c.index[std::size_t(k)][3]; };
    EXPECT_GT(flint(3), flint(1));
    EXPECT_GT(flint(1), flint(0));
    EXPECT_GT(flint(0), flint(2));
    // Through the typed lines the fit gives back what was typed.
    EXPECT_NEAR(flint(1), 1.63208, 2e-5);
    EXPECT_NEAR(flint(2), 1.61503, 2e-5);
}

TEST(ColourPassIndices, CatalogGlassAtThePassWavelengths) {
    auto d = test::MakeDesign({test::Srf{50, 5, 10, 1.5168}, test::Srf{0, 0, 10, 1}});
    d->MediumSource[1] = static_cast<std::int16_t>(SchottCatalog().mediumCode);
    d->SurfaceGlassNameSchott[1] = Tagged::text("N-BK7");
    const ColourPassColumns c = ColourPassIndices(*d);
    // N-BK7's e, F and C indices of the data sheet (the passes sit within
    // 0.1 nm of those lines), and its index at the g line.
    const std::array<double, 4> sheet = {1.51872, 1.52238, 1.51432, 1.52668};
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(c.index[k][1], sheet[k], 3e-5) << k;
    d->setIndex(1, 1, -1.5168); // after a reflection
    EXPECT_NEAR(ColourPassIndices(*d).index[0][1], -sheet[0], 3e-5);
}

TEST(ColourPassIndices, RefusesWhatGivesNoIndex) {
    auto d = test::CookeTripletTyped();
    d->WavelengthCount = 2;
    try {
        ColourPassIndices(*d);
        ADD_FAILURE() << "a typed-index medium fitted from two wavelengths";
    } catch (const DirectWavelengthsError& e) {
        EXPECT_EQ(e.surface(), 1);
        EXPECT_EQ(std::string_view(e.what()), kDirectWavelengthWarning);
    }
    EXPECT_THROW(ComputeColourImage(*d, AtFocus(d->ReferenceBfl)), DirectWavelengthsError);
    d->WavelengthCount = 3;
    d->MediumSource[2] = 42;
    EXPECT_THROW(ColourPassIndices(*d), InputError);
}

TEST(ColourImage, PerfectParaboloidIsAWhiteAiryPatternInEveryPass) {
    auto d = Paraboloid();
    const ColourImageResult r = ComputeColourImage(*d, AtFocus(-1000));
    ASSERT_EQ(r.rgb.size(), std::size_t(kSize * kSize));
    const ColourPassResult& green = r.passes[0];
    const double peak = double(green.passing) * green.passing;
    for (int k = 0; k < kColourPasses; ++k) {
        const ColourPassResult& p = r.passes[std::size_t(k)];
        EXPECT_EQ(p.wavelength, kColourPassWavelengths[std::size_t(k)]);
        EXPECT_NEAR(p.wavelengthMm, p.wavelength / 1000.0, 1e-10);
        EXPECT_EQ(p.passing, 3228) << k;
        // Every phasor in phase at the centre, and the energy of the pupil
        // conserved by the transform: 256^2 per passing sample.
        EXPECT_NEAR(At(p, kCentre, kCentre), peak, 1e-9 * peak) << k;
        double total = 0;
        for (const double v : p.intensity)
            total += v;
        EXPECT_NEAR(total, double(kSize) * kSize * p.passing, 1e-9 * total) << k;
        // The cell pitch is lambda F / 4 at every wavelength, so the Airy
        // pattern covers the same cells in every pass: 1.22 lambda F in mm
        // is smaller in blue than in red.
        for (int c = 0; c <= 10; ++c)
            EXPECT_NEAR(At(p, kCentre, kCentre + c) / peak, Airy(c / 4.0), 0.005) << k << " " << c;
        int darkest = 1;
        for (int c = 1; c <= 8; ++c)
            if (At(p, kCentre, kCentre + c) < At(p, kCentre, kCentre + darkest)) darkest = c;
        EXPECT_EQ(darkest, 5) << "first dark ring at 1.22 x 4 = 4.88 cells, pass " << k;
        for (std::size_t c = 0; c < p.intensity.size(); ++c)
            ASSERT_NEAR(p.intensity[c] / p.max, green.intensity[c] / green.max, 1e-6) << k;
    }
    // White at the peak: each channel reaches at least 255 before the clamp.
    EXPECT_EQ(r.Sum(1, kCentre, kCentre), 255);
    EXPECT_EQ(r.Sum(0, kCentre, kCentre), 225 + 42);
    EXPECT_EQ(r.Sum(2, kCentre, kCentre), 225 + 46);
    EXPECT_EQ(r.rgb[std::size_t(kCentre * kSize + kCentre)], 0xFFFFFF);
    // Dark far from the star; the channels stay within 0..255 after the clamp.
    EXPECT_EQ(r.rgb[0], 0);
    for (const std::int32_t c : r.rgb)
        ASSERT_EQ(c & ~0xFFFFFF, 0);
}

// The cells where a channel is at least a tenth of full.
int LitCells(const ColourImageResult& r, int channel) {
    int n = 0;
    for (const int v : r.sum[std::size_t(channel)])
        n += v >= 25;
    return n;
}

TEST(ColourImage, UncorrectedSingletShowsAChromaticHalo) {
    auto d = Singlet();
    // Focused for the green pass.
    const double focus = d->ReferenceBfl + AutoFocusWavefront(*d, 1, d->ReferenceBfl);
    const ColourImageResult r = ComputeColourImage(*d, AtFocus(focus));
    // Green nearly perfect, blue and red far out of focus: their light
    // spread over a disk many times the green core.
    const auto strehl = [&](int k) {
        const ColourPassResult& p = r.passes[std::size_t(k)];
        return At(p, kCentre, kCentre) / (double(p.passing) * p.passing);
    };
    EXPECT_GT(strehl(0), 0.8);
    // Defocused by about 1.7 waves (blue, red) and more (violet).
    for (const int k : {1, 2, 3})
        EXPECT_LT(strehl(k), 0.1) << k;
    const int green = LitCells(r, 1);
    EXPECT_GT(LitCells(r, 0), 20 * green) << "a red halo";
    EXPECT_GT(LitCells(r, 2), 20 * green) << "a blue halo";
    // The perfect mirror has none: every channel lights the same core.
    const ColourImageResult mirror = ComputeColourImage(*Paraboloid(), AtFocus(-1000));
    EXPECT_NEAR(LitCells(mirror, 0), LitCells(mirror, 1), 0.1 * LitCells(mirror, 1));
    EXPECT_NEAR(LitCells(mirror, 2), LitCells(mirror, 1), 0.1 * LitCells(mirror, 1));
}

TEST(ColourImage, TripletAtFullFieldOnOneThreadAndOnAll) {
    auto d = test::CookeTripletTyped();
    ComputeFirstOrder(*d, {}, true).assignTo(*d);
    ColourImageSettings s = AtFocus(d->ReferenceBfl);
    s.fullField = true;
    s.fieldYDegrees = 10;
    std::vector<int> seen;
    s.progress = [&](int passes) { seen.push_back(passes); };
    const ColourImageResult all = ComputeColourImage(*d, s);
    EXPECT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 4);
    const int threads = ParallelThreadCount();
    SetParallelThreadCount(1);
    seen.clear();
    const ColourImageResult one = ComputeColourImage(*d, s);
    SetParallelThreadCount(threads);
    EXPECT_EQ(seen, std::vector<int>({1, 2, 3, 4})) << "a quarter at every pass";
    EXPECT_EQ(one.sum, all.sum) << "the same bits on any number of cores";
    for (const ColourPassResult& p : all.passes)
        EXPECT_GT(p.passing, 3000) << "a few rays vignetted at full field";
    // Each pass has its own exit pupil, from the paraxial value of its own
    // indices, so a repeat gives the same image.
    EXPECT_EQ(ComputeColourImage(*d, s).sum, all.sum);
}

TEST(ColourImage, FailsWithoutAnImage) {
    // No beam: refused before a grid is laid.
    auto d = Paraboloid();
    d->EntranceBeamRadius = 0;
    EXPECT_THROW(ComputeColourImage(*d, AtFocus(-1000)), InputError);
    // A screen over the whole beam: no ray reaches the image.
    auto m = Paraboloid();
    m->SurfaceType[1] = 4;
    m->HalfDiameter[1] = Tagged::number(200);
    try {
        ComputeColourImage(*m, AtFocus(-1000));
        ADD_FAILURE() << "a fully obstructed beam";
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find("No ray reaches the image"), std::string::npos)
            << e.what();
    }
}

TEST(ColourImage, ZoomSetsTheView) {
    struct Case {
        double zoom, from, to;
    };
    for (const Case c : {Case{1, 0, 255}, Case{2, 64, 191}, Case{4, 96, 159}, Case{0.5, -128, 383},
                         Case{-1, 256, -1}, Case{-2, 192, 63}}) {
        const ColourImageView v = ColourImageViewFor(c.zoom);
        EXPECT_EQ(v.left, c.from) << c.zoom;
        EXPECT_EQ(v.top, c.from) << c.zoom;
        EXPECT_EQ(v.right, c.to) << c.zoom;
        EXPECT_EQ(v.bottom, c.to) << c.zoom;
    }
    for (const double bad : {0.0, 1e-45, -1e-46, std::nan("")})
        EXPECT_THROW(ColourImageViewFor(bad), InputError) << bad;
}

} // namespace
} // namespace voran
