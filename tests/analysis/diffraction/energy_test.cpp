// Diffraction encircled and ensquared energy against diffraction theory: the
// Airy disc's encircled energy of a perfect f/5 paraboloid and of a sphere
// imaging its centre, the pitch and the default width, the points per grid,
// the square's abscissa, the NA of a finite object, and the failures that
// must not divide by zero or plot an absurd pitch.
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

#include "analysis/diffraction/energy.h"
#include "common/errors.h"
#include "common/parallel.h"
#include "model/first_order.h"
#include "model/kernel.h"
#include "model/opened_example.h"
#include "model/paraxial_trace.h"
#include "test_designs.h"

namespace voran {
namespace {

// A design with its first-order data committed, as the windows see it.
std::unique_ptr<Design> Committed(std::unique_ptr<Design> d) {
    ComputeFirstOrder(*d, {}, d->StopSurface == 1).assignTo(*d);
    return d;
}

// f/5: focal length 1000 mm, beam 200 mm across, focus 1000 mm before the mirror.
std::unique_ptr<Design> Paraboloid() { return Committed(test::Mirror(-2000, -1, 100)); }

DiffractionEnergySettings At(int halfCount, double imageDistance,
                             EnergyShape shape = EnergyShape::Encircled) {
    DiffractionEnergySettings s;
    s.psf.halfCount = halfCount;
    s.psf.imageDistance = imageDistance;
    s.shape = shape;
    return s;
}

// The curve read at x (mm) by straight lines between its points.
double Interpolate(const DiffractionEnergyResult& r, double x) {
    for (std::size_t k = 0; k + 1 < r.abscissa.size(); ++k)
        if (r.abscissa[k] <= x && x <= r.abscissa[k + 1])
            return r.energy[k] + (x - r.abscissa[k]) / (r.abscissa[k + 1] - r.abscissa[k]) *
                                     (r.energy[k + 1] - r.energy[k]);
    ADD_FAILURE() << x << " lies outside the curve";
    return 0;
}

// 1 - J0(v)^2 - J1(v)^2 at the first three dark rings, v = pi r / (lambda F).
struct AiryRing {
    double radius; // lambda F
    double energy; // share inside
};
constexpr AiryRing kAiryRings[] = {{1.22, 0.838}, {2.23, 0.910}, {3.24, 0.938}};

TEST(DiffractionEnergy, PerfectParaboloidEnclosesTheAiryDiscsEnergy) {
    const auto d = Paraboloid();
    ASSERT_EQ(d->FocalRatio, 5);
    const DiffractionEnergyResult r = ComputeDiffractionEnergy(*d, At(16, -1000));
    const double lambdaF = d->Wavelength[1] / 1000.0 * 5;
    EXPECT_EQ(r.size, 64);
    EXPECT_NEAR(r.numericalAperture, 0.1, 1e-15);
    EXPECT_NEAR(r.pitch, lambdaF / 2, 1e-15);
    EXPECT_NEAR(r.defaultWidth, 16 * lambdaF, 1e-12);
    EXPECT_EQ(r.passing, 812);
    ASSERT_EQ(r.energy.size(), 33u);
    for (const AiryRing& ring : kAiryRings) {
        const double e = Interpolate(r, ring.radius * lambdaF);
        EXPECT_NEAR(e, ring.energy, 0.02 * ring.energy) << ring.radius;
        EXPECT_NEAR(e, ring.energy, 0.005) << "closer still: " << ring.radius;
    }
    // The centre sample's share sits at the radius of its own square's area.
    EXPECT_NEAR(r.abscissa[0], r.pitch / std::sqrt(std::numbers::pi), 1e-15);
    for (std::size_t k = 1; k < r.energy.size(); ++k) {
        EXPECT_GE(r.energy[k], r.energy[k - 1]) << k;
        EXPECT_GT(r.abscissa[k], r.abscissa[k - 1]) << k;
    }
    // The grid's corners lie outside the last circle.
    EXPECT_LT(r.energy.back(), 1);
    EXPECT_GT(r.energy.back(), 0.99);
}

// A sphere images its centre of curvature perfectly: the finite object's NA
// is the marginal ray's, the commit's ImageNA, and the disc is Airy's at
// F = 1 / (2 NA).
TEST(DiffractionEnergy, FiniteObjectTakesTheMarginalRaysNA) {
    auto d = test::Mirror(-1000, 0, 50);
    d->ObjectDistance = 1000;
    d = Committed(std::move(d));
    const double na = 50 / std::hypot(50.0, 1000.0);
    EXPECT_NEAR(d->ImageNA, na, 1e-6);
    EXPECT_FLOAT_EQ(static_cast<float>(MarginalImageNA(*d, DesignIndexColumn(*d, 1))), d->ImageNA);
    EXPECT_NEAR(DiffractionImageNA(*d, 1), d->ImageNA, 1e-7);

    const DiffractionEnergyResult r = ComputeDiffractionEnergy(*d, At(16, d->ReferenceBfl));
    EXPECT_NEAR(r.numericalAperture, na, 1e-7);
    const double lambdaF = d->Wavelength[1] / 1000.0 / (2 * na);
    EXPECT_NEAR(r.pitch, lambdaF / 2, 1e-9);
    for (const AiryRing& ring : kAiryRings)
        EXPECT_NEAR(Interpolate(r, ring.radius * lambdaF), ring.energy, 0.02 * ring.energy)
            << ring.radius;
}

// The NA follows the slot's indices: the triplet bends the blue marginal
// ray more than the red one.
TEST(DiffractionEnergy, FiniteObjectNAFollowsTheWavelength) {
    auto d = test::CookeTripletThreeLines();
    d->ObjectDistance = 500;
    d = Committed(std::move(d));
    const double red = DiffractionImageNA(*d, 3), blue = DiffractionImageNA(*d, 2);
    EXPECT_NEAR(DiffractionImageNA(*d, 1), d->ImageNA, 1e-6);
    EXPECT_GT(blue, red);
}

TEST(DiffractionEnergy, PointsPerGridAndTheSquaresSide) {
    struct Case {
        int halfCount, size;
    };
    const auto d = Paraboloid();
    for (const Case c : {Case{4, 16}, Case{8, 32}, Case{16, 64}, Case{32, 128}, Case{64, 256}}) {
        const DiffractionEnergyResult circle = ComputeDiffractionEnergy(*d, At(c.halfCount, -1000));
        const DiffractionEnergyResult square =
            ComputeDiffractionEnergy(*d, At(c.halfCount, -1000, EnergyShape::Ensquared));
        EXPECT_EQ(circle.size, c.size);
        EXPECT_EQ(circle.energy.size(), std::size_t(c.size / 2 + 1)) << c.halfCount;
        EXPECT_EQ(square.energy.size(), circle.energy.size());
        // p = lambda F / 2 at every grid.
        EXPECT_NEAR(circle.pitch, 0.55e-3 * 5 / 2, 1e-9) << c.halfCount;
        EXPECT_EQ(square.defaultWidth, 2 * circle.defaultWidth);
        EXPECT_EQ(square.energy.front(), circle.energy.front()) << "the centre sample alone";
        for (std::size_t k = 0; k < square.energy.size(); ++k) {
            EXPECT_DOUBLE_EQ(square.abscissa[k], (2.0 * double(k) + 1) * square.pitch);
            EXPECT_GE(square.energy[k], circle.energy[k]) << "the square holds the circle";
        }
        EXPECT_NEAR(square.energy.back(), 1, 1e-12) << "the last square is the whole grid";
        EXPECT_LT(circle.energy.back(), 1);
    }
}

// Off axis (the Newtonian's coma at its full field) and with the
// Cassegrain's secondary decentred 0.5 mm, the image lies away from the
// chief ray's image point. The curve is summed about the PSF's centroid, as
// here: the samples within k of the sample nearest it, offsets taken round
// the periodic grid. About the chief ray the Airy disc would hold less. On
// "128x128", the first grid that samples the Newtonian's diagonal shadow.
TEST(DiffractionEnergy, OffTheChiefRayTheCurveIsAboutTheCentroid) {
    struct Case {
        const char* example;
        double decenter; // secondary, mm
        bool fullField;
    };
    for (const Case c :
         {Case{"newtonian_150_f8.vrn", 0, true}, Case{"cassegrain_250_f12.vrn", 0.5, false}}) {
        SCOPED_TRACE(c.example);
        test::Example e = test::OpenExample(c.example);
        Design& d = e.sheet->d();
        if (c.decenter != 0) {
            d.DecenterY[3] = static_cast<float>(c.decenter);
            ASSERT_TRUE(e.sheet->sheet.cmdupdate_Click());
        }
        DiffractionEnergySettings s = At(32, d.ReferenceBfl);
        s.psf.fullField = c.fullField;
        s.psf.fieldYDegrees = e.fieldY;
        const DiffractionEnergyResult r = ComputeDiffractionEnergy(d, s);

        DiffractionPsfSettings p = s.psf;
        p.transformSize = 128;
        const DiffractionPsfResult psf = ComputeDiffractionPsf(d, p);
        ASSERT_EQ(r.formedRows, 64);
        const int w = psf.size;
        double total = 0, rows = 0, columns = 0;
        for (int i = 0; i < w; ++i)
            for (int j = 0; j < w; ++j) {
                total += psf.At(i, j);
                rows += i * psf.At(i, j);
                columns += j * psf.At(i, j);
            }
        const int ci = int(std::lround(rows / total)), cj = int(std::lround(columns / total));
        EXPECT_EQ(r.centreRow, ci);
        EXPECT_EQ(r.centreColumn, cj);
        EXPECT_GE(std::abs(ci - w / 2) + std::abs(cj - w / 2), 1) << "the image is off the middle";
        auto around = [w](int i, int c) { return ((i - c + w / 2) % w + w) % w - w / 2; };
        auto within = [&](int k, int row, int column) {
            double sum = 0;
            for (int i = 0; i < w; ++i)
                for (int j = 0; j < w; ++j) {
                    const int di = around(i, row), dj = around(j, column);
                    if (di * di + dj * dj <= k * k) sum += psf.At(i, j);
                }
            return sum / total;
        };
        ASSERT_EQ(r.energy.size(), std::size_t(w / 2 + 1));
        for (int k = 0; k <= w / 2; ++k)
            EXPECT_NEAR(r.energy[std::size_t(k)], within(k, ci, cj), 1e-12) << k;
        // The Airy radius, 1.22 lambda F, is 2.44 samples of lambda F / 2.
        const int airy = 2;
        EXPECT_GT(within(airy, ci, cj), within(airy, w / 2, w / 2) + 0.02);
    }
}

TEST(DiffractionEnergy, CurveSumsOfKnownGrids) {
    EXPECT_EQ(LatticePointsInCircle(0), 1);
    EXPECT_EQ(LatticePointsInCircle(1), 5);
    EXPECT_EQ(LatticePointsInCircle(2), 13);
    EXPECT_EQ(LatticePointsInCircle(3), 29);
    EXPECT_EQ(LatticePointsInCircle(4), 49);
    EXPECT_EQ(LatticePointsInCircle(10), 317);
    EXPECT_NEAR(EqualAreaRadius(100), 100, 0.01);

    // An even grid: step k's share is its samples' count over the whole.
    const int w = 16;
    const std::vector<double> even(std::size_t(w * w), 2.5);
    const EnergyCentre middle{8, 8};
    EXPECT_EQ(PsfCentroidSample(even, w).row, 8) << "the mean index 7.5 rounds to even";
    const std::vector<double> circle = SumEnergyCurve(even, w, EnergyShape::Encircled, middle);
    const std::vector<double> square = SumEnergyCurve(even, w, EnergyShape::Ensquared, middle);
    ASSERT_EQ(circle.size(), 9u);
    for (int k = 0; k < 8; ++k) {
        EXPECT_DOUBLE_EQ(circle[std::size_t(k)], LatticePointsInCircle(k) / 256.0) << k;
        EXPECT_DOUBLE_EQ(square[std::size_t(k)], (2 * k + 1) * (2 * k + 1) / 256.0) << k;
    }
    EXPECT_DOUBLE_EQ(square[8], 1);
    // The grid is periodic: about its corner an even grid gives the same
    // curve as about its middle.
    EXPECT_EQ(SumEnergyCurve(even, w, EnergyShape::Encircled, {0, 0}), circle);
    EXPECT_EQ(SumEnergyCurve(even, w, EnergyShape::Ensquared, {0, 15}), square);
    // A point holds everything from the first step on about its centroid,
    // wherever it lies; about the middle it is 5 samples out.
    std::vector<double> point(std::size_t(w * w), 0.0);
    point[std::size_t(3 * w + 12)] = 7;
    const EnergyCentre at = PsfCentroidSample(point, w);
    EXPECT_EQ(at.row, 3);
    EXPECT_EQ(at.column, 12);
    for (const double e : SumEnergyCurve(point, w, EnergyShape::Encircled, at))
        EXPECT_EQ(e, 1);
    const std::vector<double> aside = SumEnergyCurve(point, w, EnergyShape::Encircled, middle);
    EXPECT_EQ(aside[6], 0);
    EXPECT_EQ(aside[7], 1) << "5^2 + 4^2 = 41 <= 7^2";

    EXPECT_THROW(SumEnergyCurve(std::vector<double>(9, 1.0), 3, EnergyShape::Encircled, {1, 1}),
                 InputError);
    EXPECT_THROW(SumEnergyCurve(std::vector<double>(15, 1.0), 4, EnergyShape::Encircled, {2, 2}),
                 InputError);
    EXPECT_THROW(SumEnergyCurve(std::vector<double>(16, 0.0), 4, EnergyShape::Ensquared, {2, 2}),
                 InputError);
    EXPECT_THROW(SumEnergyCurve(std::vector<double>(16, 1.0), 4, EnergyShape::Ensquared, {4, 0}),
                 InputError);
}

TEST(DiffractionEnergy, FailuresThrowAndNeverDivideByZero) {
    struct Case {
        const char* what;
        std::unique_ptr<Design> design;
        DiffractionEnergySettings settings;
    };
    std::vector<Case> cases;
    cases.push_back({"a grid of 24 rows", Paraboloid(), At(6, -1000)});
    cases.push_back({"a grid of 256 rows", Paraboloid(), At(128, -1000)});
    {
        auto flat = Paraboloid();
        flat->FocalRatio = 0;
        cases.push_back({"a focal ratio of 0", std::move(flat), At(8, -1000)});
    }
    {
        // From the paraboloid's focus the rays leave parallel.
        auto parallel = test::Mirror(-2000, -1, 100);
        parallel->ObjectDistance = 1000;
        cases.push_back({"a marginal ray leaving parallel", std::move(parallel), At(8, -1000)});
    }
    {
        DiffractionEnergySettings s = At(8, 42.2);
        s.psf.fullField = true;
        s.psf.fieldYDegrees = 80;
        cases.push_back(
            {"rays that miss a lens at 80 degrees", Committed(test::CookeTriplet()), s});
    }
    {
        auto undefined = Paraboloid();
        for (int i = 0; i <= undefined->SurfaceCount; ++i)
            undefined->setIndex(3, i, 0);
        DiffractionEnergySettings s = At(8, -1000);
        s.psf.slot = 3;
        cases.push_back({"an undefined wavelength", std::move(undefined), s});
    }
    for (const Case& c : cases) {
        const Design before = *c.design;
        EXPECT_THROW(ComputeDiffractionEnergy(*c.design, c.settings), VoranError) << c.what;
        EXPECT_EQ(*c.design, before) << c.what;
    }
    auto parallel = test::Mirror(-2000, -1, 100);
    parallel->ObjectDistance = 1000;
    EXPECT_THROW(MarginalImageNA(*parallel, DesignIndexColumn(*parallel, 1)), MathError);
}

// Progress to 100; with and without it, with kept storage and on one core
// the curve is the same to the bit.
TEST(DiffractionEnergy, ProgressAndRepeatability) {
    const auto d = Committed(test::CookeTriplet());
    DiffractionEnergySettings s = At(32, d->ReferenceBfl);
    s.psf.fullField = true;
    s.psf.fieldYDegrees = 10;
    const DiffractionEnergyResult plain = ComputeDiffractionEnergy(*d, s);
    std::vector<int> seen;
    s.psf.progress = [&seen](int percent) { seen.push_back(percent); };
    DiffractionPsfScratch scratch;
    ComputeDiffractionEnergy(*d, At(8, d->ReferenceBfl), scratch);
    const DiffractionEnergyResult reported = ComputeDiffractionEnergy(*d, s, scratch);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_EQ(reported.energy, plain.energy);
    const int all = ParallelThreadCount();
    SetParallelThreadCount(1);
    const DiffractionEnergyResult serial = ComputeDiffractionEnergy(*d, s);
    SetParallelThreadCount(all);
    EXPECT_EQ(serial.energy, plain.energy);
    // The triplet at full field is no Airy disc: less inside the first ring.
    const double lambdaF = d->Wavelength[1] / 1000.0 / (2 * plain.numericalAperture);
    EXPECT_LT(Interpolate(plain, 1.22 * lambdaF), 0.8);
}

} // namespace
} // namespace voran
