// What the PSF window draws, checked without a window: the colours of the
// map and of the relief for each look, the relief's facets (their count,
// order, heights and rotation against the view matrix written out), the
// views and the zoom steps, and the empty and all-zero PSF.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

#include "analysis/diffraction/psf_peak_cases.h"
#include "analysis/diffraction/psf_surface.h"
#include "common/view3d.h"
#include "model/design.h"
#include "model/opened_example.h"

namespace voran {
namespace {

// A PSF of side m with one peak of `peak` at the centre on a floor of 0,
// and a ramp along the first row.
DiffractionPsfResult Synthetic(int m, double peak, float strehl = 1) {
    DiffractionPsfResult p;
    p.size = m;
    p.pupilRows = m / 4;
    p.intensity.assign(static_cast<std::size_t>(m * m), 0.0);
    p.intensity[static_cast<std::size_t>((m / 2) * m + m / 2)] = peak;
    p.max = static_cast<float>(peak);
    p.range = p.max;
    p.strehl = strehl;
    return p;
}

TEST(PsfColours, MapAndFacetColoursForEveryLook) {
    PsfLook grey, bandsWhite, bandsBlack;
    bandsWhite.falseColour = bandsBlack.falseColour = true;
    bandsBlack.whiteBackground = false;
    struct Case {
        const char* what;
        const PsfLook* look;
        double v; // of a range 0..100
        std::int32_t map, facet;
    };
    const Case cases[] = {
        {"grey zero", &grey, 0, Rgb(0, 0, 0), Rgb(50, 50, 50)},
        {"grey half", &grey, 50, Rgb(128, 128, 128), Rgb(178, 178, 178)}, // 127.5 to even
        {"grey peak", &grey, 100, Rgb(255, 255, 255), Rgb(255, 255, 255)},
        {"band 1 on white", &bandsWhite, 10, Rgb(128, 128, 255), Rgb(0, 0, 178)},
        {"band 1 on black", &bandsBlack, 10, Rgb(0, 0, 128), Rgb(0, 0, 178)},
        {"floor on white", &bandsWhite, 0, Rgb(255, 255, 255), Rgb(0, 0, 50)},
        {"band 2", &bandsWhite, 30, Rgb(0, 128, 255), Rgb(0, 128, 255)},
        {"band 3", &bandsBlack, 50, Rgb(0, 255, 128), Rgb(0, 255, 128)},
        {"band 4", &bandsWhite, 70, Rgb(128, 255, 0), Rgb(128, 255, 0)},
        {"band 5", &bandsWhite, 90, Rgb(255, 128, 0), Rgb(255, 128, 0)},
        {"peak", &bandsWhite, 100, Rgb(255, 0, 0), Rgb(255, 0, 0)},
    };
    const std::int32_t previous = Rgb(1, 2, 3);
    for (const Case& c : cases) {
        EXPECT_EQ(PsfMapColour(c.v, 0, 100, *c.look, previous), c.map) << c.what;
        EXPECT_EQ(PsfFacetColour(c.v, 0, 100, *c.look, previous), c.facet) << c.what;
    }
    // Outside every band (below the minimum) the colour carries over.
    EXPECT_EQ(PsfMapColour(-1, 0, 100, bandsWhite, previous), previous);
    EXPECT_EQ(PsfFacetColour(-1, 0, 100, bandsWhite, previous), previous);
    // A range of 0 is the floor colour, never a division by zero.
    EXPECT_EQ(PsfMapColour(0, 0, 0, grey, previous), Rgb(0, 0, 0));
    EXPECT_EQ(PsfMapColour(0, 0, 0, bandsWhite, previous), Rgb(255, 255, 255));
    EXPECT_EQ(PsfFacetColour(0, 0, 0, grey, previous), Rgb(50, 50, 50));
    EXPECT_EQ(PsfFacetColour(0, 0, 0, bandsBlack, previous), Rgb(0, 0, 50));
}

// The view matrix written out entry by entry, X-, Y- and Z-angles a, b, c.
Vec3 Turned(double a, double b, double c, const Vec3& p) {
    const double m[3][3] = {{std::cos(b) * std::cos(c),
                             std::sin(a) * std::sin(b) * std::cos(c) + std::cos(a) * std::sin(c),
                             std::sin(a) * std::sin(c) - std::cos(a) * std::sin(b) * std::cos(c)},
                            {-std::cos(b) * std::sin(c),
                             std::cos(a) * std::cos(c) - std::sin(a) * std::sin(b) * std::sin(c),
                             std::cos(a) * std::sin(b) * std::sin(c) + std::sin(a) * std::cos(c)},
                            {std::sin(b), -std::sin(a) * std::cos(b), std::cos(a) * std::cos(b)}};
    Vec3 r{};
    for (std::size_t i = 0; i < 3; ++i)
        r[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2];
    return r;
}

TEST(PsfSurface, FacetsCoverTheCentralHalfInRowOrder) {
    struct Case {
        int size, lo, hi;
    };
    for (const Case c : {Case{128, 32, 95}, Case{256, 64, 191}}) {
        EXPECT_EQ(PsfSurfaceRange(c.size).lo, c.lo);
        EXPECT_EQ(PsfSurfaceRange(c.size).hi, c.hi);
        const DiffractionPsfResult p = Synthetic(c.size, 1000, 0.8f);
        PsfLook look;
        look.angles = {0, 0, 0};
        const std::vector<PsfViewCell> f = BuildPsfSurface(p, look);
        const int side = c.hi - c.lo + 1;
        ASSERT_EQ(f.size(), static_cast<std::size_t>(side * side)) << c.size;
        EXPECT_EQ(f.front().row, c.lo);
        EXPECT_EQ(f.front().column, c.lo);
        EXPECT_EQ(f[1].column, c.lo + 1);
        EXPECT_EQ(f.back().row, c.hi);
        // Edge-on: x is the column about the centre, y the height, drawn
        // upwards at size/4 times the Strehl ratio.
        const PsfViewCell& top =
            f[static_cast<std::size_t>((c.size / 2 - c.lo) * side + c.size / 2 - c.lo)];
        EXPECT_DOUBLE_EQ(top.corners[0][0], 0);
        EXPECT_NEAR(top.corners[0][1], -c.size / 4.0 * 0.8, 1e-5);
        EXPECT_DOUBLE_EQ(top.corners[1][1], 0);
        EXPECT_DOUBLE_EQ(top.corners[1][0], 1);
        look.unaberratedPeak = false;
        EXPECT_DOUBLE_EQ(
            BuildPsfSurface(p, look)[static_cast<std::size_t>(&top - f.data())].corners[0][1],
            -c.size / 4.0)
            << "unity: the peak at size/4 whatever the aberrations";
    }
    // Turned: each corner as the view matrix gives it.
    const DiffractionPsfResult p = Synthetic(128, 1000);
    PsfLook look;
    look.angles = {25, 30, -10};
    const std::vector<PsfViewCell> f = BuildPsfSurface(p, look);
    const double k = std::numbers::pi / 180;
    for (const std::size_t n : {std::size_t{0}, std::size_t{2080}, f.size() - 1}) {
        const PsfViewCell& cell = f[n];
        const double y = cell.row == 64 && cell.column == 64 ? -32 : 0;
        const Vec3 want = Turned(25 * k, 30 * k, -10 * k, {cell.column - 64.0, y, cell.row - 64.0});
        EXPECT_NEAR(cell.corners[0][0], want[0], 1e-9) << n;
        EXPECT_NEAR(cell.corners[0][1], want[1], 1e-9) << n;
    }
}

// The Newtonian example at its full field: coma puts the image beside the
// chief ray's point, but the relief, normalised to the unaberrated peak,
// stands at its image's own peak over that of every phasor in phase (0.41,
// from a finely padded transform of the same wavefront), not at the
// Marechal value of the error with its tilt (0.0007).
TEST(PsfSurface, AnOffAxisReliefStandsAtThePsfsOwnPeak) {
    test::Example e = test::OpenExample("newtonian_150_f8.vrn");
    DiffractionPsfSettings s;
    s.halfCount = 32;
    s.fullField = true;
    s.fieldYDegrees = e.fieldY;
    s.imageDistance = e.sheet->d().ReferenceBfl;
    DiffractionPsfScratch scratch;
    const DiffractionPsfResult p = ComputeDiffractionPsf(e.sheet->d(), s, scratch);
    const double ratio = test::FinePeakRatio(scratch.sample, e.sheet->d().EntranceBeamRadius);
    EXPECT_GT(ratio, 0.3);
    PsfLook look;
    look.angles = {0, 0, 0}; // edge-on: a corner's y is its height
    auto highest = [&p](const PsfLook& l) {
        double top = 0;
        for (const PsfViewCell& f : BuildPsfSurface(p, l))
            for (const auto& corner : f.corners)
                top = std::min(top, corner[1]);
        return -top;
    };
    EXPECT_NEAR(highest(look) / (p.size / 4.0) / ratio, 1, test::kPeakTolerance);
    look.unaberratedPeak = false;
    EXPECT_NEAR(highest(look), p.size / 4.0, 1e-5 * p.size);
}

// The base's outlines as a tilted square grid shows them: turned by a about
// x (90 degrees face on), its rows lie sin a times a sample's pixels down
// apart however wide the picture, its columns a sample's pixels across; the
// gap is the closer of the two, none edge on.
TEST(PsfSurface, TheBaseOutlinesLieAsTheTiltedGridShowsThem) {
    struct GapCase {
        double tilt, across, down, gap;
    };
    for (const GapCase c :
         {GapCase{90, 3, 2, 2}, GapCase{90, 2, 5, 2}, GapCase{30, 3, 2, 1}, GapCase{30, 30, 2, 1},
          GapCase{60, 4, 4, 4 * std::sqrt(3) / 2}, GapCase{0, 3, 2, 0}}) {
        PsfLook look;
        look.angles = {c.tilt, 0, 0};
        EXPECT_NEAR(PsfBaseOutlineGap(look, c.across, c.down), c.gap, 1e-12)
            << c.tilt << " " << c.across << " " << c.down;
    }
    // A turn in the picture's plane keeps a face-on base's squares.
    PsfLook look;
    look.angles = {90, 0, 35};
    EXPECT_NEAR(PsfBaseOutlineGap(look, 3, 3), 3, 1e-12);
}

// A coarser relief where facets would be a few pixels: every second sample
// at 3 pixels a sample, a peak between grid points keeping its height, and
// every sample again once a zoom makes them 4 pixels or more.
TEST(PsfSurface, ACoarseViewSamplesEveryFewSamplesAndKeepsThePeak) {
    struct StepCase {
        double pixels, gap;
        int size, step;
    };
    for (const StepCase c :
         {StepCase{3.1, 100, 256, 2}, StepCase{4.65, 100, 256, 1}, StepCase{0.5, 100, 256, 8},
          StepCase{0.01, 100, 256, 32}, StepCase{0.01, 100, 128, 16}, StepCase{1.9, 100, 128, 4},
          // Outlines on the base closer than a pixel and a half take a coarser step.
          StepCase{4.65, 0.84, 256, 2}, StepCase{4.65, 0.7, 256, 4}, StepCase{3.1, 0.3, 256, 8},
          StepCase{4.65, 0, 256, 32}})
        EXPECT_EQ(PsfSurfaceStep(c.pixels, c.gap, c.size), c.step)
            << c.pixels << " " << c.gap << " " << c.size;

    DiffractionPsfResult p = Synthetic(256, 0);
    p.intensity[static_cast<std::size_t>(129 * 256 + 131)] = 1000; // off the even grid
    p.max = p.range = 1000;
    PsfLook look;
    look.angles = {0, 0, 0};
    look.unaberratedPeak = false;
    const std::vector<PsfViewCell> f = BuildPsfSurface(p, look, 2);
    ASSERT_EQ(f.size(), 64u * 64u);
    EXPECT_EQ(f[1].column - f[0].column, 2);
    double highest = 0;
    for (const PsfViewCell& cell : f)
        for (const auto& corner : cell.corners)
            highest = std::min(highest, corner[1]);
    EXPECT_DOUBLE_EQ(highest, -256 / 4.0) << "the peak stands at full height";
    // The last facet reaches the far edge of the central half.
    EXPECT_GE(f.back().corners[2][0], 191 + 1 - 128);
}

TEST(PsfSurface, NoPsfDrawsNothingAndAnEmptyOneIsFlat) {
    EXPECT_TRUE(BuildPsfSurface(DiffractionPsfResult{}, PsfLook{}).empty());
    EXPECT_TRUE(PsfMapColours(DiffractionPsfResult{}, PsfLook{}).empty());
    DiffractionPsfResult zero = Synthetic(128, 0);
    PsfLook look;
    look.angles = {0, 0, 0};
    for (const PsfViewCell& f : BuildPsfSurface(zero, look))
        for (const auto& c : f.corners)
            ASSERT_EQ(c[1], 0);
    for (const std::int32_t c : PsfMapColours(zero, look))
        ASSERT_EQ(c, Rgb(0, 0, 0));
}

TEST(PsfZoom, StepsAndViews) {
    float z = 0;
    const float surface[] = {1.5f,       2.25f,       3.375f, 5.0625f, 7.59375f,
                             11.390625f, 17.0859375f, 18,     18};
    for (const float want : surface) {
        z = NextSurfaceZoom(z, true);
        EXPECT_FLOAT_EQ(z, want);
    }
    EXPECT_EQ(NextSurfaceZoom(z, false), 1);
    EXPECT_FLOAT_EQ(NextSurfaceZoom(NextSurfaceZoom(z, false), true), 1.5f);
    int m = 0;
    for (int k = 1; k <= 20; ++k)
        m = NextMapZoom(m, true);
    EXPECT_EQ(m, 18);
    EXPECT_EQ(NextMapZoom(m, false), 0);

    const PsfView start = PsfSurfaceStartView(256);
    EXPECT_DOUBLE_EQ(start.left, -(32 + 0.18 * 256));
    EXPECT_DOUBLE_EQ(start.top, -(32 + 0.15 * 256));
    EXPECT_DOUBLE_EQ(start.right, 32 + 0.18 * 256);
    EXPECT_DOUBLE_EQ(start.bottom, 0.15 * 256);
    const PsfView square = PsfSurfaceSquareView(128);
    EXPECT_DOUBLE_EQ(square.right - square.left, square.bottom - square.top);
    EXPECT_DOUBLE_EQ(square.right, 16 + 0.15 * 128);
    const PsfView zoom = PsfZoomView(10, -4, 2.5);
    EXPECT_DOUBLE_EQ(zoom.left, 7.5);
    EXPECT_DOUBLE_EQ(zoom.bottom, -1.5);
}

} // namespace
} // namespace voran
