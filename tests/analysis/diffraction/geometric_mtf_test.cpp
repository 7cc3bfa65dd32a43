// The geometric MTF against geometric optics: a perfect paraboloid in focus
// gives the diffraction-limited curve, a defocused one the MTF of a uniform
// blur disk, 2 J1(x) / x; the line-spread counts (edges, point images,
// translation), the ray pattern, pooled wavelengths, vignetting and the table.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

#include "analysis/diffraction/geometric_mtf.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "model/kernel.h"
#include "test_designs.h"

namespace voran {
namespace {

// f/5: focal length 1000 mm, beam 200 mm across, focus 1000 mm before the mirror.
constexpr double kFocus = -1000;

std::unique_ptr<Design> Paraboloid() {
    auto d = test::Mirror(2 * kFocus, -1, 100);
    d->FocalRatio = 5;
    return d;
}

GeometricMtfSettings At(double imageDistance) {
    GeometricMtfSettings s;
    s.imageDistance = imageDistance;
    return s;
}

TEST(GeometricMtf, PerfectParaboloidInFocusGivesTheIdealCurve) {
    auto d = Paraboloid();
    const GeometricMtfResult r = ComputeGeometricMtf(*d, At(kFocus));
    const double fc = 1 / (5 * 0.00055);
    EXPECT_NEAR(r.cutoff, fc, 1e-3);
    ASSERT_EQ(r.frequencies.size(), 30u);
    for (std::size_t k = 0; k < 30; ++k) {
        EXPECT_NEAR(r.frequencies[k], r.cutoff * static_cast<double>(k + 1) / 30, 1e-12);
        EXPECT_NEAR(r.ideal[k], DiffLimitMtf(r.frequencies[k], r.cutoff), 1e-15);
        EXPECT_NEAR(r.tangential[k], r.ideal[k], 1e-6) << k;
        EXPECT_NEAR(r.sagittal[k], r.ideal[k], 1e-6) << k;
    }
    EXPECT_EQ(r.ideal.back(), 0.0) << "nothing passes at the cut-off";
}

// A defocus of delta spreads each point into a uniform disk of diameter
// delta / F; its line spread is a half ellipse, whose transform is
// 2 J1(x) / x with x = pi d f.
TEST(GeometricMtf, DefocusedParaboloidGivesTheBlurDisksMtf) {
    auto d = Paraboloid();
    for (const double delta : {0.1, -0.1}) {
        const GeometricMtfResult r = ComputeGeometricMtf(*d, At(kFocus + delta));
        const double blur = std::abs(delta) / 5;
        for (std::size_t k = 0; k < 3; ++k) {
            const double x = std::numbers::pi * blur * r.frequencies[k];
            const double disk = 2 * std::cyl_bessel_j(1.0, x) / x;
            EXPECT_NEAR(r.tangential[k] / r.ideal[k], disk, 0.03) << delta << " " << k;
            EXPECT_NEAR(r.sagittal[k] / r.ideal[k], disk, 0.03) << delta << " " << k;
        }
    }
}

// Through focus the MTF peaks at the focus, and the paraboloid's two sides
// of it coincide.
TEST(GeometricMtf, ThroughFocusPeaksAtBestFocus) {
    auto d = Paraboloid();
    const GeometricMtfResult in = ComputeGeometricMtf(*d, At(kFocus));
    const GeometricMtfResult out = ComputeGeometricMtf(*d, At(kFocus + 0.05));
    const GeometricMtfResult back = ComputeGeometricMtf(*d, At(kFocus - 0.05));
    for (std::size_t k = 0; k + 1 < 30; ++k) {
        EXPECT_NEAR(out.tangential[k], back.tangential[k], 0.01) << k;
        EXPECT_NEAR(out.sagittal[k], back.sagittal[k], 0.01) << k;
    }
    for (const std::size_t k : {3u, 8u, 14u}) {
        EXPECT_LT(out.tangential[k], in.tangential[k] - 0.05) << k;
        EXPECT_LT(back.sagittal[k], in.sagittal[k] - 0.05) << k;
    }
}

TEST(GeometricMtf, DefocusLowersTheTripletsMtf) {
    auto d = test::CookeTriplet();
    d->FocalRatio = 5;
    GeometricMtfSettings s = At(d->ReferenceBfl);
    s.fieldY = 10 * kRadiansPerDegree;
    const GeometricMtfResult focused = ComputeGeometricMtf(*d, s);
    s.imageDistance += 0.5;
    const GeometricMtfResult defocused = ComputeGeometricMtf(*d, s);
    double sumFocused = 0, sumDefocused = 0;
    for (std::size_t k = 0; k < 30; ++k) {
        EXPECT_LE(focused.tangential[k], focused.ideal[k] + 1e-12);
        EXPECT_LE(defocused.sagittal[k], defocused.ideal[k] + 1e-12);
        sumFocused += focused.tangential[k] + focused.sagittal[k];
        sumDefocused += defocused.tangential[k] + defocused.sagittal[k];
    }
    EXPECT_LT(sumDefocused, sumFocused - 1);
}

// The triplet is round about its axis: its 10 degree field in X or along the
// diagonal gives the curves of the same field in Y, the tangential one along
// the field.
TEST(GeometricMtf, TangentialAndSagittalFollowTheField) {
    auto d = test::CookeTriplet();
    d->FocalRatio = 5;
    const double a = 10 * kRadiansPerDegree;
    const double diagonal = std::atan(std::tan(a) / std::sqrt(2.0));
    struct Case {
        const char* name;
        double y, x; // radians
    };
    const Case cases[] = {{"in Y", a, 0}, {"in X", 0, a}, {"at 45 degrees", diagonal, diagonal}};
    std::vector<GeometricMtfResult> r;
    for (const Case& c : cases) {
        GeometricMtfSettings s = At(d->ReferenceBfl);
        s.fieldY = c.y;
        s.fieldX = c.x;
        r.push_back(ComputeGeometricMtf(*d, s));
    }
    double parted = 0;
    for (std::size_t i = 0; i < 30; ++i)
        parted = std::max(parted, std::fabs(r[0].tangential[i] - r[0].sagittal[i]));
    EXPECT_GT(parted, 0.05) << "astigmatism parts the two";
    for (std::size_t k = 1; k < 3; ++k) {
        EXPECT_EQ(r[k].landings, r[0].landings) << cases[k].name;
        for (std::size_t i = 0; i < 30; ++i) {
            EXPECT_NEAR(r[k].tangential[i], r[0].tangential[i], 1e-9) << cases[k].name << i;
            EXPECT_NEAR(r[k].sagittal[i], r[0].sagittal[i], 1e-9) << cases[k].name << i;
        }
    }
}

TEST(GeometricMtf, LineSpreadCounts) {
    struct Case {
        const char* name;
        std::vector<double> positions;
        std::vector<std::pair<int, double>> bins; // bin (from 0) and its count
    };
    // Extent 0..3 mm, so bins are 0.1 mm wide and 1.5 is the middle edge.
    const std::vector<Case> cases = {
        {"ends", {0, 3}, {{0, 1}, {29, 1}}},
        {"middle edge", {0, 1.5, 3}, {{0, 1}, {14, 0.5}, {15, 0.5}, {29, 1}}},
        {"within the tolerance", {0, 1.5 + 1e-12, 1.5 - 1e-12, 3}, {{14, 1}, {15, 1}}},
        {"beyond the tolerance", {0, 1.5 + 1e-6, 3}, {{14, 0}, {15, 1}}},
        {"inside a bin", {0, 0.05, 3}, {{0, 2}}},
    };
    for (const Case& c : cases) {
        const LineSpread s = CountLineSpread(c.positions);
        EXPECT_DOUBLE_EQ(s.width, 3) << c.name;
        double total = 0;
        for (const double n : s.counts)
            total += n;
        EXPECT_EQ(total, static_cast<double>(c.positions.size())) << c.name;
        for (const auto& [bin, count] : c.bins)
            EXPECT_EQ(s.counts[static_cast<std::size_t>(bin)], count) << c.name << " " << bin;
    }
}

// A column of landings on the middle edge: a rounding of 1e-12 mm either
// way leaves the curve where it was.
TEST(GeometricMtf, AColumnOnAnEdgeDoesNotJumpWithRounding) {
    std::vector<double> exact = {-1, -0.6, 0.6, 1}, nudged = exact;
    for (int k = 0; k < 12; ++k) {
        exact.push_back(0);
        nudged.push_back(k % 2 ? 1e-12 : -1e-12);
    }
    const LineSpread a = CountLineSpread(exact), b = CountLineSpread(nudged);
    for (const double f : {0.1, 0.25, 0.4})
        EXPECT_NEAR(GeometricFactor(a, f), GeometricFactor(b, f), 1e-9) << f;
}

TEST(GeometricMtf, PointImageAndTranslation) {
    const LineSpread point = CountLineSpread({2.5, 2.5, 2.5});
    EXPECT_TRUE(point.point());
    EXPECT_EQ(GeometricFactor(point, 100), 1.0);

    std::vector<double> spot, moved;
    for (int k = 0; k < 200; ++k) {
        const double v = 0.01 * std::sin(0.37 * k) + 0.003 * std::cos(1.3 * k);
        spot.push_back(v);
        moved.push_back(v + 7.25);
    }
    const LineSpread a = CountLineSpread(spot), b = CountLineSpread(moved);
    for (const double f : {5.0, 40.0, 150.0})
        EXPECT_NEAR(GeometricFactor(a, f), GeometricFactor(b, f), 1e-9) << f;
}

TEST(GeometricMtf, RayPatternSizeFollowsTheCheckedSlots) {
    const int expected[7] = {0, 12, 11, 9, 8, 7, 6};
    for (int n = 0; n <= 6; ++n)
        EXPECT_EQ(GeometricMtfDensity(n), expected[n]) << n;
    // At radii that single precision rounds up and down as well: neither rim
    // point of the middle row goes.
    for (const auto& [g, r] :
         {std::pair{12, 10.0}, {6, 10.0}, {12, 101.6}, {6, 12.7}, {9, 1200.7}}) {
        std::vector<double> xs, ys;
        GeometricMtfPattern(r, g, xs, ys);
        // Lattice points (i, j), |i|, |j| <= g, inside the circle of radius g.
        std::size_t inside = 0;
        for (int i = -g; i <= g; ++i)
            for (int j = -g; j <= g; ++j)
                inside += i * i + j * j <= g * g ? 1 : 0;
        ASSERT_EQ(xs.size(), inside + 1) << g << " at " << r;
        EXPECT_EQ(xs[0], 0.0);
        EXPECT_EQ(ys[0], 0.0);
        EXPECT_DOUBLE_EQ(ys[1], r) << "the top row first";
        EXPECT_DOUBLE_EQ(ys.back(), -r);
        // The axial row moved off the axis.
        EXPECT_NE(std::find(ys.begin(), ys.end(), 5e-7), ys.end());
        EXPECT_EQ(std::find(ys.begin() + 1, ys.end(), 0.0), ys.end());
    }
    auto d = Paraboloid();
    GeometricMtfSettings s = At(kFocus);
    EXPECT_EQ(ComputeGeometricMtf(*d, s).density, 12);
    s.wavelengths = {true, true, true, true, true, true};
    d->WavelengthCount = 6;
    for (int k = 2; k <= 6; ++k)
        d->Wavelength[k] = 0.5f + 0.01f * static_cast<float>(k);
    test::SameIndexInSlots(*d, 6);
    const GeometricMtfResult six = ComputeGeometricMtf(*d, s);
    EXPECT_EQ(six.density, 6);
    EXPECT_NEAR(six.wavelengthMm, 0.00052, 1e-9) << "the shortest checked line";
}

// Two slots pooled give the same curves whichever is traced first.
TEST(GeometricMtf, PoolingDoesNotDependOnTheOrder) {
    auto d = test::CookeTripletThreeLines();
    d->FocalRatio = 5;
    auto swapped = std::make_unique<Design>(*d);
    for (int i = 1; i <= d->SurfaceCount; ++i) {
        swapped->setIndex(2, i, d->index(3, i));
        swapped->setIndex(3, i, d->index(2, i));
    }
    swapped->Wavelength[2] = d->Wavelength[3];
    swapped->Wavelength[3] = d->Wavelength[2];
    GeometricMtfSettings s = At(d->ReferenceBfl);
    s.wavelengths = {false, true, true, false, false, false};
    s.fieldY = 7 * kRadiansPerDegree;
    const GeometricMtfResult a = ComputeGeometricMtf(*d, s), b = ComputeGeometricMtf(*swapped, s);
    EXPECT_EQ(a.tangential, b.tangential);
    EXPECT_EQ(a.sagittal, b.sagittal);
    EXPECT_EQ(a.landings, b.landings);
    // The three fields at once equal three calls.
    const std::vector<GeometricMtfResult> all = ComputeGeometricMtfs(*d, {s, At(d->ReferenceBfl)});
    EXPECT_EQ(all[0].tangential, a.tangential);
}

TEST(GeometricMtf, VignettedRaysEndWhereTheyAreClipped) {
    // A stop of 2 mm before a small convex mirror of radius 6 mm: rays of
    // the 10 mm beam beyond the stop would miss the mirror.
    auto d = test::MakeDesign({test::Srf{0, 10, 2, 1}, test::Srf{6, 0, 50, -1}});
    d->FocalRatio = 5;
    const GeometricMtfResult r = ComputeGeometricMtf(*d, At(-3));
    EXPECT_GT(r.landings, 0);
    EXPECT_LT(r.landings, 200);

    // Every ray inside an obstruction screen: no MTF, said clearly.
    auto blocked = test::MakeDesign({test::Srf{0, 10, 50, 1, 4}, test::Srf{-100, 0, 50, -1}});
    blocked->FocalRatio = 5;
    EXPECT_THROW(ComputeGeometricMtf(*blocked, At(-50)), InputError);
    GeometricMtfSettings none = At(-50);
    none.wavelengths = {};
    EXPECT_THROW(ComputeGeometricMtf(*Paraboloid(), none), InputError);
    GeometricMtfSettings undefined = At(kFocus);
    undefined.wavelengths = {false, false, false, false, true, false};
    EXPECT_THROW(ComputeGeometricMtf(*Paraboloid(), undefined), InputError);
}

TEST(GeometricMtf, TableHasThirtyRowsPerBlock) {
    auto d = Paraboloid();
    const GeometricMtfResult r = ComputeGeometricMtf(*d, At(kFocus + 0.1));
    const std::array<GeometricMtfResult, 3> blocks = {r, r, r};
    const std::vector<MtfTableLine> lines = GeometricMtfTable(blocks, kGeometricFieldTitles);
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_EQ(lines[1].items, std::vector<std::string>{"Geom. MTF at 0 degree"});
    EXPECT_EQ(lines[3].items, (std::vector<std::string>{"FREQ.", "TANG.", "SAG.", "IDEAL"}));
    EXPECT_EQ(lines[5].items[0], FixedText(r.cutoff / 30, 2));
    EXPECT_EQ(lines[34].items.back(), "0.000") << "the last row at the cut-off";
    EXPECT_EQ(lines[36].items, std::vector<std::string>{"Geom. MTF at 0.7 Field"});
    const std::string name = "mirror.vrn";
    const std::vector<MtfTableLine> paper = GeometricMtfTable(blocks, kGeometricFocusTitles, &name);
    ASSERT_EQ(paper.size(), 102u);
    EXPECT_TRUE(paper[0].fromMargin);
    EXPECT_EQ(paper[0].items, std::vector<std::string>{name});
    EXPECT_EQ(paper[2].items, std::vector<std::string>{"Geom. MTF at BFL + d"});
}

} // namespace
} // namespace voran
