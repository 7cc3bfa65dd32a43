// The diffraction MTF against diffraction theory: a perfect f/5 paraboloid
// gives the MTF of a clear circular pupil at every sampling; a tilted
// wavefront (a shifted PSF) changes nothing; an aberration never lifts the
// MTF above the ideal; the cut-off; the field points and the table lines.
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

#include "analysis/diffraction/mtf.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "common/parallel.h"
#include "model/first_order.h"
#include "model/kernel.h"
#include "model/opened_example.h"
#include "model/pupil_grid.h"
#include "test_designs.h"

namespace voran {
namespace {

// f/5: focal length 1000 mm, beam 200 mm across, focus 1000 mm before the mirror.
constexpr double kBeam = 100, kFocus = -1000;

std::unique_ptr<Design> Paraboloid() {
    auto d = test::Mirror(2 * kFocus, -1, kBeam);
    d->FocalRatio = 5;
    return d;
}

DiffractionMtfSettings At(int halfCount, double imageDistance = kFocus) {
    DiffractionMtfSettings s;
    s.halfCount = halfCount;
    s.imageDistance = imageDistance;
    return s;
}

// (2/pi)(acos x - x sqrt(1 - x^2)), written out here rather than borrowed.
double ClearPupil(double x) {
    return x >= 1 ? 0 : 2 / std::numbers::pi * (std::acos(x) - x * std::sqrt(1 - x * x));
}

TEST(DiffractionMtf, PerfectParaboloidGivesTheClearPupilsMtfAtEverySampling) {
    struct Case {
        int halfCount;
        double tolerance;
    };
    auto d = Paraboloid();
    for (const Case c : {Case{8, 0.015}, Case{16, 0.005}, Case{32, 0.005}, Case{64, 0.005}}) {
        const DiffractionMtfResult r = ComputeDiffractionMtf(*d, At(c.halfCount));
        const int w = 2 * c.halfCount;
        ASSERT_EQ(r.transformSize, 4 * c.halfCount);
        ASSERT_EQ(r.axisSamples(), w);
        ASSERT_EQ(r.tangential.size(), static_cast<std::size_t>(w + 1));
        ASSERT_EQ(r.sagittal.size(), r.tangential.size());
        EXPECT_EQ(r.tangential[0], 1.0);
        EXPECT_EQ(r.sagittal[0], 1.0);
        // f/5 at 0.55 um.
        EXPECT_NEAR(r.cutoff, 1 / (5 * 0.00055), 1e-3);
        EXPECT_NEAR(r.wavelengthMm, 0.00055, 1e-9);
        for (int i = 0; i <= w; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const double x = double(i) / w;
            EXPECT_NEAR(r.tangential[k], r.sagittal[k], 1e-9) << c.halfCount << " " << i;
            EXPECT_NEAR(r.tangential[k], ClearPupil(x), c.tolerance) << c.halfCount << " " << i;
            EXPECT_NEAR(DiffLimitMtf(r.frequency(i), r.cutoff), ClearPupil(x), 1e-12);
        }
    }
}

TEST(DiffractionMtf, CutOffAndTheIdealCurve) {
    auto d = test::Mirror(-2000, -1, 100);
    d->FocalRatio = 10;
    EXPECT_NEAR(DiffractionCutoff(*d, 0.0005), 200, 1e-9);
    // A finite object: 2 NA / lambda.
    d->ObjectDistance = 5000;
    d->ImageNA = 0.125f;
    EXPECT_NEAR(DiffractionCutoff(*d, 0.0005), 500, 1e-9);
    d->ImageNA = 0;
    EXPECT_THROW(DiffractionCutoff(*d, 0.0005), MathError);
    // Beyond the 1000 cycles/mm a table would hold: F/1.5 at 0.55 um.
    EXPECT_NEAR(DiffLimitMtf(606, 1212.1), ClearPupil(606 / 1212.1), 1e-12);
    struct Case {
        double f, fc, mtf;
    };
    for (const Case c : {Case{0, 200, 1}, Case{200, 200, 0}, Case{250, 200, 0},
                         Case{-100, 200, ClearPupil(0.5)}, Case{10, 0, 0}, Case{10, -5, 0}})
        EXPECT_NEAR(DiffLimitMtf(c.f, c.fc), c.mtf, 1e-12) << c.f << " " << c.fc;
}

// A wavefront of our own on the grid the sampler lays: OPD(x, y) in waves,
// x and y in units of the pupil radius.
template <typename Opd> WavefrontSample Wavefront(int halfCount, Opd opd) {
    const double radius = 10, lambda = 0.0005;
    const SquareGrid g = SquarePupilGrid(radius, 2 * halfCount);
    WavefrontSample s;
    s.size = g.size;
    s.wavelengthMm = lambda;
    for (int i = 0; i < g.size; ++i)
        for (int j = 0; j < g.size; ++j) {
            const double x = g.columnX[static_cast<std::size_t>(j)], y = g.RowY(i);
            const bool inside = g.Inside(x, y);
            s.x.push_back(x);
            s.y.push_back(y);
            s.opd.push_back(inside ? opd(x / radius, y / radius) * lambda : 0);
            s.valid.push_back(inside);
            s.validCount += inside;
        }
    return s;
}

DiffractionMtfResult Curves(const WavefrontSample& s) {
    DiffractionMtfScratch scratch;
    DiffractionMtfResult r;
    DiffractionMtfCurves(s, 10, scratch, r);
    return r;
}

// A tilt only moves the PSF; the modulus of the OTF does not see it (the
// real part alone would). With a clear pupil no aberration lifts the MTF
// above the aberration-free one.
TEST(DiffractionMtf, TiltChangesNothingAndAberrationsStayBelowTheIdeal) {
    for (const int n : {16, 32}) {
        const DiffractionMtfResult ideal = Curves(Wavefront(n, [](double, double) { return 0.0; }));
        using Opd = double (*)(double x, double y);
        struct Tilt {
            const char* name;
            Opd tilted, untilted;
        };
        const Opd flat = [](double, double) { return 0.0; };
        const Tilt tilts[] = {
            {"3 waves of y tilt", [](double, double y) { return 3 * y; }, flat},
            {"x and y tilt", [](double x, double y) { return 1.7 * x - 2.2 * y; }, flat},
            {"tilt on coma", [](double x, double y) { return 4 * y + 0.5 * y * (x * x + y * y); },
             [](double x, double y) { return 0.5 * y * (x * x + y * y); }},
        };
        for (const Tilt& c : tilts) {
            const DiffractionMtfResult r = Curves(Wavefront(n, c.tilted));
            const DiffractionMtfResult base = Curves(Wavefront(n, c.untilted));
            for (std::size_t i = 0; i < r.tangential.size(); ++i) {
                EXPECT_NEAR(r.tangential[i], base.tangential[i], 1e-9) << c.name << " " << i;
                EXPECT_NEAR(r.sagittal[i], base.sagittal[i], 1e-9) << c.name << " " << i;
            }
        }
        struct Case {
            const char* name;
            Opd opd;
        };
        const Case aberrations[] = {
            {"defocus", [](double x, double y) { return 0.5 * (x * x + y * y); }},
            {"spherical", [](double x, double y) { return 0.7 * std::pow(x * x + y * y, 2); }},
            {"coma", [](double x, double y) { return 0.6 * y * (x * x + y * y); }},
            {"astigmatism", [](double, double y) { return 0.4 * y * y; }},
            {"trefoil", [](double x, double y) { return 0.3 * (y * y * y - 3 * x * x * y); }},
        };
        for (const Case& c : aberrations) {
            const DiffractionMtfResult r = Curves(Wavefront(n, c.opd));
            EXPECT_EQ(r.tangential[0], 1.0);
            double drop = 0;
            for (std::size_t i = 0; i < r.tangential.size(); ++i) {
                EXPECT_LE(r.tangential[i], ideal.tangential[i] + 0.005) << c.name << " " << i;
                EXPECT_LE(r.sagittal[i], ideal.sagittal[i] + 0.005) << c.name << " " << i;
                drop += ideal.tangential[i] - r.tangential[i];
            }
            EXPECT_GT(drop, 0.1) << c.name << ": the aberration shows";
        }
    }
}

// The triplet's 0.7 field point, where the PSF is lopsided: the modulus of
// the OTF at half the cut-off. The field points start each from the paraxial
// exit pupil, so a point computed alone equals the same point in a run.
TEST(DiffractionMtf, FieldPointsOfTheTriplet) {
    auto d = test::CookeTriplet();
    d->FocalRatio = 5;
    DiffractionMtfSettings base = At(16, d->ReferenceBfl);
    const std::vector<DiffractionMtfSettings> points = MtfFieldPoints(*d, base, 10, 0);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].fieldY, 0);
    EXPECT_NEAR(points[1].fieldY, 7 * kRadiansPerDegree, 1e-15);
    EXPECT_NEAR(points[2].fieldY, 10 * kRadiansPerDegree, 1e-15);
    const std::vector<DiffractionMtfResult> run = ComputeDiffractionMtfs(*d, points);
    ASSERT_EQ(run.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const DiffractionMtfResult alone = ComputeDiffractionMtf(*d, points[k]);
        EXPECT_EQ(alone.tangential, run[k].tangential) << k;
        EXPECT_EQ(alone.sagittal, run[k].sagittal) << k;
    }
    // Half the cut-off (about 170 cycles/mm) is sample 16 of 32.
    // There the sagittal modulus is about a third; the real part alone
    // would have been about a quarter.
    EXPECT_NEAR(run[1].frequency(16), run[1].cutoff / 2, 1e-12);
    EXPECT_NEAR(run[1].sagittal[16], 0.33, 0.02);
    // No field point rises above the clear pupil's MTF.
    for (const DiffractionMtfResult& r : run)
        for (std::size_t i = 0; i < r.tangential.size(); ++i) {
            const double ideal = DiffLimitMtf(r.frequency(double(i)), r.cutoff);
            EXPECT_LE(r.tangential[i], ideal + 0.005) << i;
            EXPECT_LE(r.sagittal[i], ideal + 0.005) << i;
        }
    // On axis the triplet is round: both directions agree.
    for (std::size_t i = 0; i < run[0].tangential.size(); ++i)
        EXPECT_NEAR(run[0].tangential[i], run[0].sagittal[i], 1e-6) << i;

    // A finite object takes its field from ObjectHeight; its image lies
    // beyond the infinite object's, where the MTF is taken.
    d->ObjectDistance = 1000;
    d->ObjectHeight = 20;
    ComputeFirstOrder(*d, {}, d->StopSurface == 1).assignTo(*d);
    ASSERT_GT(d->ReferenceBfl, base.imageDistance + 2);
    base.imageDistance = d->ReferenceBfl;
    const std::vector<DiffractionMtfSettings> near = MtfFieldPoints(*d, base, 10, 0);
    EXPECT_EQ(near[0].objectHeight, 0);
    EXPECT_EQ(near[1].objectHeight, 14);
    EXPECT_EQ(near[2].objectHeight, 20);
    EXPECT_EQ(near[2].fieldY, 0);
    d->ImageNA = 0.1f;
    const std::vector<DiffractionMtfResult> nearRun = ComputeDiffractionMtfs(*d, near);
    EXPECT_NEAR(nearRun[0].cutoff, 2 * 0.1 / nearRun[0].wavelengthMm, 1e-4);
    for (std::size_t i = 0; i < nearRun[0].tangential.size(); ++i)
        EXPECT_NEAR(nearRun[0].tangential[i], nearRun[0].sagittal[i], 1e-6) << i;
}

// The Newtonian example, round about its axis, at 0.5 degree in Y, in X and
// along the diagonal: one pair of curves, the tangential along the field. At
// a quarter of the cut-off the full field reads what the finest grid reads,
// 0.2085 along the field and 0.3549 across it (the chosen 32 rows keep the
// diagonal's shadow too coarsely, and the curves come from 64). (The fold
// flat, a sphere of 1e11 mm tilted 45 degrees, treats x and y alike only to
// the rounding of its sag: 1e-7 here.)
TEST(DiffractionMtf, TangentialAndSagittalFollowTheField) {
    const test::Example e = test::OpenExample("newtonian_150_f8.vrn");
    const Design& d = e.sheet->d();
    const double diagonal =
        std::atan(std::tan(0.5 * kRadiansPerDegree) / std::sqrt(2.0)) / kRadiansPerDegree;
    struct Case {
        const char* name;
        double y, x; // degrees
    };
    const Case cases[] = {
        {"in Y", 0.5, 0}, {"in X", 0, 0.5}, {"at 45 degrees", diagonal, diagonal}};
    std::vector<DiffractionMtfResult> full;
    for (const Case& c : cases)
        full.push_back(
            ComputeDiffractionMtf(d, MtfFieldPoints(d, At(16, d.ReferenceBfl), c.y, c.x)[2]));
    EXPECT_NEAR(full[0].frequency(8), full[0].cutoff / 4, 1e-12);
    EXPECT_NEAR(full[0].tangential[8], 0.2085, 0.002);
    EXPECT_NEAR(full[0].sagittal[8], 0.3549, 0.002);
    for (std::size_t k = 1; k < 3; ++k)
        for (std::size_t i = 0; i < full[0].tangential.size(); ++i) {
            EXPECT_NEAR(full[k].tangential[i], full[0].tangential[i], 1e-6) << cases[k].name << i;
            EXPECT_NEAR(full[k].sagittal[i], full[0].sagittal[i], 1e-6) << cases[k].name << i;
        }
}

TEST(DiffractionMtf, FailuresThrow) {
    auto d = Paraboloid();
    for (const int n : {0, 4, 12, 128})
        EXPECT_THROW(ComputeDiffractionMtf(*d, At(n)), InputError) << n;
    // A ray that misses: a sphere far too steep for its beam.
    auto steep = test::Mirror(-150, 0, 200);
    steep->FocalRatio = 0.75;
    EXPECT_ANY_THROW(ComputeDiffractionMtf(*steep, At(8, -75)));
    // An empty pupil has no MTF.
    WavefrontSample empty = Wavefront(8, [](double, double) { return 0.0; });
    std::fill(empty.valid.begin(), empty.valid.end(), 0);
    empty.validCount = 0;
    EXPECT_THROW(Curves(empty), InputError);
}

// --- the table --------------------------------------------------------------

std::array<DiffractionMtfResult, 3> Fields(int transformSize, double cutoff) {
    std::array<DiffractionMtfResult, 3> f;
    for (std::size_t k = 0; k < 3; ++k) {
        DiffractionMtfResult& r = f[k];
        r.transformSize = transformSize;
        r.cutoff = cutoff;
        r.wavelengthMm = 0.00058756;
        const int w = transformSize / 2;
        for (int i = 0; i <= w; ++i) {
            r.tangential.push_back(ClearPupil(double(i) / w) - 0.01 * double(k));
            r.sagittal.push_back(ClearPupil(double(i) / w) - 0.02 * double(k));
        }
    }
    return f;
}

TEST(DiffractionMtfTable, LinesRowsAndLabels) {
    struct Case {
        int transformSize;
        int step, rows, lines;
    };
    const double fc = 340.4;
    for (const Case c : {Case{32, 1, 16, 59}, Case{64, 1, 32, 107}, Case{128, 2, 32, 107},
                         Case{256, 4, 32, 107}}) {
        const auto fields = Fields(c.transformSize, fc);
        const std::vector<MtfTableLine> lines = DiffractionMtfTable(fields);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.lines)) << c.transformSize;
        using Items = std::vector<std::string>;
        EXPECT_TRUE(lines[0].items.empty());
        EXPECT_EQ(lines[1].items, (Items{"Diffraction MTF at 0 degree", "WaveLength 0.000588"}));
        EXPECT_EQ(lines[3].items, (Items{"FREQ.", "TANG.", "SAG.", "IDEAL"}));
        const std::size_t second = 5 + static_cast<std::size_t>(c.rows);
        EXPECT_TRUE(lines[second].items.empty());
        EXPECT_EQ(lines[second + 1].items, (Items{"Diffraction MTF at 0.7 Field"}));
        const std::size_t third = second + 3 + static_cast<std::size_t>(c.rows);
        EXPECT_EQ(lines[third + 1].items, (Items{"Diffraction MTF at Full Field"}));
        for (const MtfTableLine& l : lines)
            EXPECT_FALSE(l.fromMargin);
        // Row r of each block: sample i = r * step at i * fc / (NS/2), its
        // own field's curves, and the ideal at that same frequency.
        const std::size_t firsts[3] = {5, second + 3, third + 3};
        for (std::size_t k = 0; k < 3; ++k)
            for (int r = 0; r < c.rows; ++r) {
                const int i = r * c.step;
                const double f = i * fc / (c.transformSize / 2);
                const auto& row = lines[firsts[k] + static_cast<std::size_t>(r)].items;
                const auto at = static_cast<std::size_t>(i);
                ASSERT_EQ(row.size(), 4u);
                EXPECT_EQ(row[0], FixedText(f, 2)) << c.transformSize << " " << i;
                EXPECT_EQ(row[1], FixedText(fields[k].tangential[at], 3));
                EXPECT_EQ(row[2], FixedText(fields[k].sagittal[at], 3));
                EXPECT_EQ(row[3], FixedText(ClearPupil(f / fc), 3)) << c.transformSize << " " << i;
            }
        // The last row stays below the cut-off, its ideal above 0.
        const auto& last = lines.back().items;
        EXPECT_LT(Val(last[0]), fc);
        EXPECT_GT(Val(last[3]), 0);
    }
}

// Sizes no window makes still give a table that ends.
TEST(DiffractionMtfTable, OddSizesEnd) {
    EXPECT_TRUE(MtfTableSamples(0).empty());
    EXPECT_TRUE(MtfTableSamples(1).empty());
    EXPECT_EQ(MtfTableSamples(6), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(MtfTableSamples(100).size(), 50u);
    EXPECT_EQ(MtfTableSamples(512).size(), 32u);
    std::array<DiffractionMtfResult, 3> none;
    EXPECT_EQ(DiffractionMtfTable(none).size(), 11u);
}

} // namespace
} // namespace voran
