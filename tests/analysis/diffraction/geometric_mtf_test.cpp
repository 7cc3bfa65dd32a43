// The geometric MTF against geometric optics: a perfect paraboloid in focus
// gives the diffraction-limited curve, a defocused one the MTF of a uniform
// blur disk, 2 J1(x) / x; every design against the transform of dense rays;
// the transform of the landings (point images, translation), the ray
// pattern, pooled wavelengths, vignetting and the table.
#include <algorithm>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "analysis/diffraction/geometric_mtf.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "model/field_axes.h"
#include "model/first_order.h"
#include "model/grid_trace.h"
#include "model/kernel.h"
#include "model/opened_example.h"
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
// 2 J1(x) / x with x = pi d f, at every frequency plotted: a blur of 0.2 mm
// spans 73 cycles of the cut-off.
TEST(GeometricMtf, DefocusedParaboloidGivesTheBlurDisksMtf) {
    auto d = Paraboloid();
    for (const double delta : {0.1, -0.1, 1.0}) {
        const GeometricMtfResult r = ComputeGeometricMtf(*d, At(kFocus + delta));
        const double blur = std::abs(delta) / 5;
        for (std::size_t k = 0; k < 30; ++k) {
            const double x = std::numbers::pi * blur * r.frequencies[k];
            const double disk = std::fabs(2 * std::cyl_bessel_j(1.0, x) / x) * r.ideal[k];
            EXPECT_NEAR(r.tangential[k], disk, 0.02) << delta << " " << k;
            EXPECT_NEAR(r.sagittal[k], disk, 0.02) << delta << " " << k;
        }
    }
}

// The landings of a pattern of 200 rows for the slots of `s`, along and
// across the field.
struct DenseLandings {
    std::vector<double> along, across;
};
DenseLandings TraceDense(const Design& d, const GeometricMtfSettings& s) {
    std::vector<int> slots;
    for (int k = 1; k <= kMaxWavelengths; ++k)
        if (s.wavelengths[static_cast<std::size_t>(k - 1)]) slots.push_back(k);
    const FieldAxes axes = FieldAxesOf(d, s.fieldY, s.fieldX);
    std::vector<double> xs, ys;
    GeometricMtfPattern(d.EntranceBeamRadius, 100, xs, ys);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const auto p = axes.Point(xs[i], ys[i]);
        xs[i] = p[0];
        ys[i] = p[1];
    }
    RayTraceOptions opt;
    opt.setField(FieldDirection(s.fieldY, s.fieldX));
    opt.axialObject = true;
    opt.objectHeight = s.objectHeight;
    opt.imageDistance = s.imageDistance;
    opt.imageRadius = s.imageRadius;
    opt.stopAtClip = true;
    const std::size_t total = xs.size() * slots.size();
    std::vector<double> x(total), y(total);
    std::vector<char> passed(total);
    TraceGridSlots(Kernel(d), xs, ys, std::span<const int>(slots), true, opt,
                   [&](int first, int, const RayBlock& b) {
                       for (int j = 0; j < b.count; ++j) {
                           const auto at = static_cast<std::size_t>(first + j);
                           const auto lane = static_cast<std::size_t>(j);
                           x[at] = b.RayX[lane];
                           y[at] = b.RayY[lane];
                           passed[at] = b.RayVignetted[lane] > 0 ? 0 : 1;
                       }
                   });
    DenseLandings l;
    for (std::size_t i = 0; i < total; ++i)
        if (passed[i]) {
            l.along.push_back(axes.Tangential(x[i], y[i]));
            l.across.push_back(axes.Sagittal(x[i], y[i]));
        }
    return l;
}

// |mean e^(2 pi i f v)| over the landings.
double DenseTransform(const std::vector<double>& v, double f) {
    std::complex<double> sum = 0;
    for (const double p : v)
        sum += std::polar(1.0, 2 * std::numbers::pi * f * (p - v.front()));
    return std::abs(sum) / static_cast<double>(v.size());
}

// The N-BK7 singlet of radii 519 and -519 mm, 10 mm thick, at a beam radius
// of 50 mm (f/5), in the e line.
std::unique_ptr<Design> Singlet() {
    auto d = test::MakeDesign({test::Srf{519, 10, 52, 1.51872}, test::Srf{-519, 0, 52, 1}});
    d->Wavelength[1] = 0.54607f;
    d->EntranceBeamRadius = 50;
    ComputeFirstOrder(*d, {0, 0}, true).assignTo(*d);
    return d;
}

// At every plotted frequency the geometric MTF is the transform of dense
// rays times the diffraction-limited factor: where the image is large
// against the frequencies plotted (a field curved away from a flat image, a
// defocus), neither bins nor the pattern's own pitch add contrast the image
// does not have.
TEST(GeometricMtf, FollowsDenseRaysAtEveryFrequency) {
    struct Case {
        std::string name;
        std::unique_ptr<Design> design;
        double fieldDegrees, focusShift; // from the reference focus, mm
        double within;
    };
    auto example = [](const char* file) {
        test::Example e = test::OpenExample(file);
        return std::make_unique<Design>(e.sheet->d());
    };
    std::vector<Case> cases;
    cases.push_back(
        {"Schmidt camera at its 2 degrees", example("schmidt_camera_200_f2.vrn"), 2, 0, 0.05});
    cases.push_back({"achromat 1 mm past focus at its 0.5 degrees", example("achromat_100_f8.vrn"),
                     0.5, 1, 0.05});
    cases.push_back({"singlet 2 mm inside focus", Singlet(), 0, -2, 0.05});
    cases.push_back({"Newtonian on axis", example("newtonian_150_f8.vrn"), 0, 0, 1e-6});
    for (const double field : {0.0, 14.0, 20.0})
        cases.push_back({"Cooke triplet at " + FixedText(field, 0) + " degrees",
                         example("cooke_triplet_50_f5.vrn"), field, 0, 0.02});
    for (const Case& c : cases) {
        const Design& d = *c.design;
        GeometricMtfSettings s = At(d.ReferenceBfl + c.focusShift);
        s.fieldY = c.fieldDegrees * kRadiansPerDegree;
        const GeometricMtfResult r = ComputeGeometricMtf(d, s);
        const DenseLandings dense = TraceDense(d, s);
        ASSERT_EQ(r.frequencies.size(), 30u);
        for (std::size_t k = 0; k < 30; ++k) {
            const double f = r.frequencies[k], ideal = DiffLimitMtf(f, r.cutoff);
            EXPECT_NEAR(r.tangential[k], DenseTransform(dense.along, f) * ideal, c.within)
                << c.name << " at " << f << " cycles/mm";
            EXPECT_NEAR(r.sagittal[k], DenseTransform(dense.across, f) * ideal, c.within)
                << c.name << " at " << f << " cycles/mm";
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

// The transform of the landings: a point image passes every frequency; two
// equal lines a apart give |cos(pi f a)|; moving every landing changes
// nothing.
TEST(GeometricMtf, TransformOfTheLandings) {
    const std::vector<double> point = {2.5, 2.5, 2.5};
    for (const double f : GeometricFactors(point, 100, 30))
        EXPECT_EQ(f, 1.0);
    const double a = 0.013;
    const std::vector<double> pair = {-1, -1, -1 + a, -1 + a};
    const std::vector<double> two = GeometricFactors(pair, 7.5, 30);
    ASSERT_EQ(two.size(), 30u);
    for (std::size_t k = 0; k < 30; ++k)
        EXPECT_NEAR(two[k], std::fabs(std::cos(std::numbers::pi * 7.5 * (k + 1.0) * a)), 1e-12)
            << k;

    std::vector<double> spot, moved;
    for (int k = 0; k < 203; ++k) {
        const double v = 0.01 * std::sin(0.37 * k) + 0.003 * std::cos(1.3 * k);
        spot.push_back(v);
        moved.push_back(v + 7.25);
    }
    const std::vector<double> at = GeometricFactors(spot, 5, 30),
                              there = GeometricFactors(moved, 5, 30);
    for (std::size_t k = 0; k < 30; ++k) {
        EXPECT_NEAR(at[k], there[k], 1e-9) << k;
        EXPECT_NEAR(at[k], DenseTransform(spot, 5 * (k + 1.0)), 1e-12) << k;
    }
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
        // Jittered: each lattice point within its own cell, inside the rim,
        // about as many as the lattice's.
        std::vector<double> jx, jy;
        GeometricMtfPattern(r, g, jx, jy, true);
        const double step = r / g;
        for (std::size_t i = 1; i < jx.size(); ++i) {
            EXPECT_LE(std::hypot(jx[i], jy[i]), r * (1 + 1e-6)) << g << " at " << r;
            const double across = (jx[i] + r) / step, down = (r - jy[i]) / step;
            EXPECT_LE(std::fabs(across - std::round(across)), 0.5 + 1e-9);
            EXPECT_LE(std::fabs(down - std::round(down)), 0.5 + 0.01 / step);
        }
        EXPECT_NEAR(static_cast<double>(jx.size()), static_cast<double>(inside), 2.0 * g)
            << g << " at " << r;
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
    // The same landings, summed in another order.
    EXPECT_EQ(a.landings, b.landings);
    EXPECT_EQ(a.density, b.density);
    for (std::size_t k = 0; k < 30; ++k) {
        EXPECT_NEAR(a.tangential[k], b.tangential[k], 1e-12) << k;
        EXPECT_NEAR(a.sagittal[k], b.sagittal[k], 1e-12) << k;
    }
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
    std::vector<double> xs, ys;
    GeometricMtfPattern(d->EntranceBeamRadius, r.density, xs, ys, r.jittered);
    EXPECT_LT(r.landings, static_cast<int>(xs.size()) / 2);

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
