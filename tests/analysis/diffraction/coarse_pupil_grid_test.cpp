// Figures of a pupil grid too coarse for the image (its wavefront changes by
// more than half a wave between neighbouring samples, so the image reaches
// past the transform and folds back into it) or for the pupil's own shape
// (the Newtonian's diagonal shadow kept as a few cells): the shipped Schmidt
// camera at 1.4 degrees, whose image is some 25 um across, and the
// obstructed telescopes at every grid of the energy, PSF and MTF windows; a
// defocused paraboloid whose blur is wider than the PSF picture and the
// colour image; and an image no grid holds.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/diffraction/colour_image.h"
#include "analysis/diffraction/energy.h"
#include "analysis/diffraction/mtf.h"
#include "analysis/diffraction/psf.h"
#include "analysis/diffraction/pupil_function.h"
#include "common/errors.h"
#include "files/design_file.h"
#include "model/field_axes.h"
#include "model/kernel.h"
#include "model/opened_example.h"
#include "test_designs.h"

namespace voran {
namespace {

// The Schmidt camera of examples/ with its half-field set to 1.4 degrees.
constexpr double kSchmidtField = 1.4;

// The radius (mm) where the curve reaches `share`, by straight lines
// between its points; -1 when it never does.
double RadiusAt(const DiffractionEnergyResult& r, double share) {
    for (std::size_t k = 0; k + 1 < r.energy.size(); ++k)
        if (r.energy[k] <= share && share <= r.energy[k + 1])
            return r.abscissa[k] + (share - r.energy[k]) / (r.energy[k + 1] - r.energy[k]) *
                                       (r.abscissa[k + 1] - r.abscissa[k]);
    return -1;
}

DiffractionEnergySettings SchmidtEnergy(const Design& d, int halfCount, bool fullField) {
    DiffractionEnergySettings s;
    s.psf.halfCount = halfCount;
    s.psf.imageDistance = d.ReferenceBfl;
    s.psf.fullField = fullField;
    s.psf.fieldYDegrees = kSchmidtField;
    return s;
}

// "16x16" to "64x64" cannot hold the image: the curve is that of "256x256"
// (a pupil grid of 128 rows), which holds it, the same to the last bit, and
// its 80 % radius that of the image's own definition about its centroid,
// 26.4 um. On the axis "32x32" holds the image and keeps its own curve.
TEST(CoarsePupilGrid, TheSchmidtsEnergyIsFormedOnTheGridThatHoldsIt) {
    const test::Example e = test::OpenExample("schmidt_camera_200_f2.vrn");
    const Design& d = e.sheet->d();
    const DiffractionEnergyResult finest = ComputeDiffractionEnergy(d, SchmidtEnergy(d, 64, true));
    EXPECT_EQ(finest.formedRows, 128);
    EXPECT_NEAR(RadiusAt(finest, 0.8), 0.0264, 0.05 * 0.0264);
    for (const int n : {4, 8, 16, 32}) {
        SCOPED_TRACE(n);
        const DiffractionEnergyResult r = ComputeDiffractionEnergy(d, SchmidtEnergy(d, n, true));
        EXPECT_EQ(r.chosenRows, 2 * n);
        EXPECT_EQ(r.formedRows, 128);
        EXPECT_EQ(r.energy, finest.energy);
        EXPECT_EQ(r.abscissa, finest.abscissa);
    }
    const DiffractionEnergyResult axis = ComputeDiffractionEnergy(d, SchmidtEnergy(d, 8, false));
    EXPECT_EQ(axis.formedRows, 16);
    EXPECT_EQ(axis.size, 32);
}

// The PSF window's peak ratio and the MTF window's curves at a quarter of
// the cut-off read the same at every grid (the finest's, within 0.0005 and
// 0.002), each grid keeping its own picture size and frequency samples.
TEST(CoarsePupilGrid, TheSchmidtsPeakAndMtfAreTheSameAtEveryGrid) {
    const test::Example e = test::OpenExample("schmidt_camera_200_f2.vrn");
    const Design& d = e.sheet->d();
    auto psfAt = [&d](int n) {
        DiffractionPsfSettings s;
        s.halfCount = n;
        s.imageDistance = d.ReferenceBfl;
        s.fullField = true;
        s.fieldYDegrees = kSchmidtField;
        return ComputeDiffractionPsf(d, s);
    };
    const DiffractionPsfResult finestPsf = psfAt(128);
    EXPECT_LT(finestPsf.strehl, 0.002) << "an image far from a point";
    for (const int n : {16, 32, 64}) {
        const DiffractionPsfResult r = psfAt(n);
        EXPECT_NEAR(r.strehl, finestPsf.strehl, 0.0005) << n;
        EXPECT_EQ(r.size, DiffractionPsfSize(n)) << n;
        EXPECT_EQ(r.pupilRows, 2 * n) << n;
    }

    auto mtfAt = [&d](int n) {
        DiffractionMtfSettings s;
        s.halfCount = n;
        s.imageDistance = d.ReferenceBfl;
        s.fieldY = kSchmidtField * kRadiansPerDegree;
        return ComputeDiffractionMtf(d, s);
    };
    const DiffractionMtfResult finestMtf = mtfAt(64);
    const auto quarter = [](const DiffractionMtfResult& r, const std::vector<double>& c) {
        return c[static_cast<std::size_t>(r.axisSamples() / 4)];
    };
    for (const int n : {8, 16, 32}) {
        const DiffractionMtfResult r = mtfAt(n);
        EXPECT_EQ(r.transformSize, 4 * n);
        ASSERT_EQ(r.tangential.size(), static_cast<std::size_t>(2 * n + 1));
        ASSERT_EQ(r.sagittal.size(), r.tangential.size());
        EXPECT_EQ(r.tangential[0], 1);
        EXPECT_NEAR(r.frequency(r.axisSamples() / 4), r.cutoff / 4, 1e-9);
        EXPECT_NEAR(quarter(r, r.tangential), quarter(finestMtf, finestMtf.tangential), 0.002) << n;
        EXPECT_NEAR(quarter(r, r.sagittal), quarter(finestMtf, finestMtf.sagittal), 0.002) << n;
    }
}

// The peak ratio of the PSF of the finest pupil grid, 256 rows, in a
// transform of `transformSize`: the image sampled at that grid's pitch.
double FinestPeakRatio(const Design& d, double fieldDegrees, int transformSize) {
    WavefrontSettings w = DiffractionSampling(128, 1, d.ReferenceBfl, 0);
    w.fieldY = fieldDegrees * kRadiansPerDegree;
    WavefrontSample sample;
    SampleWavefront(d, w, sample);
    PsfSettings p;
    p.transformSize = transformSize;
    const PointSpreadFunction psf = FormPointSpreadFunction(sample, d.EntranceBeamRadius, p);
    return psf.max / (double(psf.passing) * psf.passing);
}

// The Cassegrain of examples/ with its secondary tilted 2 mrad about x,
// which moves the secondary's shadow across the beam.
test::Example TiltedCassegrain() {
    std::ifstream in(std::string(VORAN_TEST_DATA).append("/../../examples/cassegrain_250_f12.vrn"));
    std::ostringstream text;
    text << in.rdbuf();
    std::string file = text.str();
    // The secondary's conic, its coefficients and its tilt line.
    const std::string secondary = "2,-2.77777777777778\r\n0,0,0,0\r\n0,0,0,0,1";
    const std::size_t at = file.find(secondary);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        file.replace(at, secondary.size(), "2,-2.77777777777778\r\n0,0,0,0\r\n0,0,0.002,0,1");
    test::Example e;
    const LoadedDesign loaded = ReadDesignFile(file, DesignLayout::Current, e.sheet->d());
    EXPECT_TRUE(LoadIntoSheet(e.sheet->sheet, loaded));
    EXPECT_DOUBLE_EQ(std::fabs(e.sheet->d().TraceTiltA[3]), 0.002);
    return e;
}

// Every grid a window offers reads, on the examples at their own fields,
// the Schmidt at 1.4 degrees, the triplet at 7 to 9, the Newtonian on the
// axis (whose 16 and 32 rows keep the diagonal's shadow as 4 and 32
// samples of 29 and 116) and the Cassegrain with its secondary tilted,
// what its finest grid reads: the energy's 50 and 80 % radii and the PSF's
// peak ratio within 5 %, each MTF curve within 0.01 at every frequency.
// The peak is that of the finest pupil grid at the picture's own pitch (a
// quarter of lambda F for "32x32" and "64x64", half for "128x128"). The
// grids up to `coarsest` rows are checked; the triplet's off-axis fields
// at the windows' first grid, "32x32", alone.
TEST(CoarsePupilGrid, EveryGridReadsTheFinestGridsFigures) {
    struct Case {
        const char* file; // nullptr: the Cassegrain with its secondary tilted
        double field;
        int coarsest; // the energy's and MTF's grids up to this many rows, the PSF's from 32
    };
    const Case cases[] = {
        {"schmidt_camera_200_f2.vrn", 2, 128},
        {"schmidt_camera_200_f2.vrn", 1.4, 128},
        {"newtonian_150_f8.vrn", 0.5, 128},
        {"newtonian_150_f8.vrn", 0, 128},
        {"cooke_triplet_50_f5.vrn", 15, 128},
        {"cassegrain_250_f12.vrn", 0.25, 128},
        {nullptr, 0, 128},
        {"cooke_triplet_50_f5.vrn", 7, 16},
        {"cooke_triplet_50_f5.vrn", 8, 16},
        {"cooke_triplet_50_f5.vrn", 9, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file ? c.file : "tilted Cassegrain") + " at " +
                     std::to_string(c.field));
        const test::Example e = c.file ? test::OpenExample(c.file) : TiltedCassegrain();
        const Design& d = e.sheet->d();
        auto energy = [&](int n) {
            DiffractionEnergySettings s;
            s.psf.halfCount = n;
            s.psf.imageDistance = d.ReferenceBfl;
            s.psf.fullField = true;
            s.psf.fieldYDegrees = c.field;
            return ComputeDiffractionEnergy(d, s);
        };
        auto mtf = [&](int n) {
            DiffractionMtfSettings s;
            s.halfCount = n;
            s.imageDistance = d.ReferenceBfl;
            s.fieldY = c.field * kRadiansPerDegree;
            return ComputeDiffractionMtf(d, s);
        };
        const DiffractionEnergyResult finestEnergy = energy(64);
        const DiffractionMtfResult finestMtf = mtf(64);
        for (int rows = 8; rows <= c.coarsest && rows < 128; rows *= 2) {
            const DiffractionEnergyResult r = energy(rows / 2);
            for (const double share : {0.5, 0.8})
                EXPECT_NEAR(RadiusAt(r, share), RadiusAt(finestEnergy, share),
                            0.05 * RadiusAt(finestEnergy, share))
                    << "energy at " << rows << " rows, " << share;
        }
        for (int rows = 16; rows <= c.coarsest && rows < 128; rows *= 2) {
            const DiffractionMtfResult r = mtf(rows / 2);
            const std::size_t k = 128 / static_cast<std::size_t>(rows);
            double worst = 0;
            for (std::size_t i = 0; i < r.tangential.size(); ++i)
                worst = std::max({worst, std::fabs(r.tangential[i] - finestMtf.tangential[k * i]),
                                  std::fabs(r.sagittal[i] - finestMtf.sagittal[k * i])});
            EXPECT_LE(worst, 0.01) << "MTF at " << rows << " rows";
        }
        const double quarter = FinestPeakRatio(d, c.field, 1024);
        const double half = c.coarsest >= 128 ? FinestPeakRatio(d, c.field, 512) : 0;
        for (int rows = 32; rows <= std::max(32, c.coarsest); rows *= 2) {
            DiffractionPsfSettings s;
            s.halfCount = rows / 2;
            s.imageDistance = d.ReferenceBfl;
            s.fullField = true;
            s.fieldYDegrees = c.field;
            const double peak = ComputeDiffractionPsf(d, s).strehl;
            const double finest = rows <= 64 ? quarter : half;
            EXPECT_NEAR(peak, finest, 0.05 * finest) << "peak ratio at " << rows << " rows";
        }
    }
}

// A grid's shapeError against the shadow of the secondary as a pupil of 512
// rows keeps it: the cells the grid blocks less the shadow's share of the
// beam's area, over the cells that pass. The Newtonian keeps its diagonal's
// shadow (29 cells on 32 rows) as 4 cells on 16 rows and 32 on 32; the grid
// rule takes neither, and 64 rows on. A clear pupil has no edge to measure.
TEST(CoarsePupilGrid, AGridKnowsHowFarItsCellsAreFromThePupilsShape) {
    struct Case {
        const char* file; // nullptr: the Cassegrain with its secondary tilted
        double field;
        int holdsFrom; // rows of the first grid that samples the shadow
    };
    const Case cases[] = {{"newtonian_150_f8.vrn", 0, 64},
                          {"newtonian_150_f8.vrn", 0.5, 64},
                          {"cassegrain_250_f12.vrn", 0, 32},
                          {nullptr, 0, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file ? c.file : "tilted Cassegrain") + " at " +
                     std::to_string(c.field));
        const test::Example e = c.file ? test::OpenExample(c.file) : TiltedCassegrain();
        const Design& d = e.sheet->d();
        const double r2 = d.EntranceBeamRadius * d.EntranceBeamRadius;
        auto sample = [&](int rows) {
            WavefrontSettings w = DiffractionSampling(rows / 2, 1, d.ReferenceBfl, 0);
            w.fieldY = c.field * kRadiansPerDegree;
            return SampleWavefront(d, w);
        };
        auto blockedInside = [r2](const WavefrontSample& s, long& inside) {
            long blocked = 0;
            inside = 0;
            for (std::size_t k = 0; k < s.x.size(); ++k) {
                if (r2 < s.x[k] * s.x[k] + s.y[k] * s.y[k]) continue;
                ++inside;
                blocked += s.valid[k] == 0;
            }
            return blocked;
        };
        long inside = 0;
        const WavefrontSample fine = sample(512);
        const double shadow = double(blockedInside(fine, inside)) / double(inside);
        for (int rows = 16; rows <= 256; rows *= 2) {
            const WavefrontSample s = sample(rows);
            const long blocked = blockedInside(s, inside);
            const double area = std::numbers::pi * rows * rows / 4;
            const double error = (double(blocked) - shadow * area) / double(inside - blocked);
            EXPECT_NEAR(s.shapeError, error, 0.001) << rows << " rows";
            EXPECT_EQ(GridHoldsImage(s, d.EntranceBeamRadius), rows >= c.holdsFrom)
                << rows << " rows";
        }
    }
    for (const int rows : {8, 16, 64, 256}) {
        auto d = test::Mirror(-2400, -1, 75);
        const WavefrontSample s = SampleWavefront(*d, DiffractionSampling(rows / 2, 1, -1200, 0));
        EXPECT_EQ(s.shapeError, 0) << rows << " rows";
        EXPECT_TRUE(GridHoldsImage(s, 75)) << rows << " rows";
    }
}

// The MTF is the autocorrelation of the sampled pupil, whatever the PSF's
// size: what bounds it is how finely the pupil samples the phase. The
// Schmidt camera at its own 2 degrees, at the through-focus window's
// positions 0.1 mm either side of its focus and at it: every grid the MTF
// windows offer reads, at every frequency, the curves of a 512-row pupil
// within 0.01. 0.1 mm beyond the focus even 128 rows stay 0.1 off, and the
// curves come from a finer grid.
TEST(CoarsePupilGrid, ThroughFocusMtfOfTheSchmidtAtItsFieldReadsAFinePupilsCurves) {
    const test::Example e = test::OpenExample("schmidt_camera_200_f2.vrn");
    const Design& d = e.sheet->d();
    ASSERT_EQ(e.fieldY, 2);
    const double field = e.fieldY * kRadiansPerDegree;
    for (const double shift : {0.1, 0.0, -0.1}) {
        SCOPED_TRACE("focus shifted by " + std::to_string(shift));
        WavefrontSettings w = DiffractionSampling(256, 1, d.ReferenceBfl + shift, 0);
        w.fieldY = field;
        w.gridAxes = FieldAxesOf(d, field, 0);
        WavefrontSample sample;
        SampleWavefront(d, w, sample);
        DiffractionMtfScratch scratch;
        DiffractionMtfResult fine;
        DiffractionMtfCurves(sample, d.EntranceBeamRadius, scratch, fine);
        for (const int n : {8, 16, 32, 64}) {
            DiffractionMtfSettings s;
            s.halfCount = n;
            s.imageDistance = d.ReferenceBfl + shift;
            s.fieldY = field;
            const DiffractionMtfResult r = ComputeDiffractionMtf(d, s);
            const std::size_t k = 256 / static_cast<std::size_t>(n);
            double worst = 0;
            for (std::size_t i = 0; i < r.tangential.size(); ++i)
                worst = std::max({worst, std::fabs(r.tangential[i] - fine.tangential[k * i]),
                                  std::fabs(r.sagittal[i] - fine.sagittal[k * i])});
            EXPECT_LE(worst, 0.01) << 2 * n << " rows, formed on " << r.formedRows;
            if (shift > 0) {
                EXPECT_EQ(r.formedRows, 256) << 2 * n << " rows";
            }
        }
    }
}

// The share of a uniform disc of radius `rho` half-widths that falls in the
// square of half-width 1 it is centred on.
double DiscShareInSquare(double rho) {
    constexpr int n = 1000;
    int inside = 0, all = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = (i + 0.5) / n * rho, y = (j + 0.5) / n * rho;
            if (x * x + y * y > rho * rho) continue;
            ++all;
            if (x <= 1 && y <= 1) ++inside;
        }
    return double(inside) / all;
}

// The share of the light a picture of side 4 x the pupil's rows holds: an
// unaberrated image's intensities, in units of its peak, sum to the
// transform's area over the pupil's, (4 rows)^2 / (pi rows^2 / 4).
double ShareInPicture(const std::vector<double>& intensity, int passing) {
    double sum = 0;
    for (const double v : intensity)
        sum += v;
    return sum / (double(passing) * passing) / (64 / std::numbers::pi);
}

// An f/5 paraboloid defocused until its geometric blur is 1.2 to 1.6 times
// the half-width of the picture: the picture holds the share of the blur
// disc that falls in it, where a grid that folds the rest back into it
// would hold it all. The PSF window's "32x32" (half-width 16 lambda F) and
// every pass of the colour image (32 lambda F at the pass's wavelength).
TEST(CoarsePupilGrid, APictureHoldsOnlyTheLightThatFallsInIt) {
    auto d = test::Mirror(-2000, -1, 100);
    d->FocalRatio = 5;
    constexpr double kF = 5, kFocus = -1000;
    // The blur's radius is the defocus over 2F.
    for (const double rho : {1.2, 1.3, 1.5}) {
        DiffractionPsfSettings s;
        s.halfCount = 16;
        s.imageDistance = kFocus + rho * (16 * d->Wavelength[1] / 1000.0 * kF) * 2 * kF;
        const DiffractionPsfResult r = ComputeDiffractionPsf(*d, s);
        ASSERT_EQ(r.size, 128);
        EXPECT_NEAR(ShareInPicture(r.intensity, r.passing), DiscShareInSquare(rho), 0.05)
            << "PSF, blur " << rho << " half-widths";
    }
    constexpr double kRho = 1.3; // at the green pass
    ColourImageSettings c;
    c.imageDistance = kFocus + kRho * (32 * kColourPassWavelengths[0] / 1000.0 * kF) * 2 * kF;
    const ColourImageResult image = ComputeColourImage(*d, c);
    for (std::size_t k = 0; k < image.passes.size(); ++k) {
        const ColourPassResult& p = image.passes[k];
        ASSERT_EQ(p.intensity.size(),
                  std::size_t(ColourImageResult::kSize) * ColourImageResult::kSize);
        const double rho = kRho * kColourPassWavelengths[0] / kColourPassWavelengths[k];
        EXPECT_NEAR(ShareInPicture(p.intensity, p.passing), DiscShareInSquare(rho), 0.05)
            << "colour pass " << k << ", blur " << rho << " half-widths";
    }
}

// A blur a hundred times the picture: no grid up to the finest holds it,
// and every figure is refused with the grid it was asked on; the words
// name the grids a window offers.
TEST(CoarsePupilGrid, AnImageNoGridHoldsIsRefused) {
    auto d = test::Mirror(-2000, -1, 100);
    d->FocalRatio = 5;
    const double far = -1000 + 20;
    DiffractionPsfSettings p;
    p.halfCount = 32;
    p.imageDistance = far;
    DiffractionMtfSettings m;
    m.halfCount = 16;
    m.imageDistance = far;
    DiffractionEnergySettings e;
    e.psf.halfCount = 8;
    e.psf.imageDistance = far;
    ColourImageSettings c;
    c.imageDistance = far;
    struct Case {
        const char* what;
        int rows;
        std::function<void()> compute;
    };
    const Case cases[] = {
        {"PSF", 64, [&] { ComputeDiffractionPsf(*d, p); }},
        {"MTF", 32, [&] { ComputeDiffractionMtf(*d, m); }},
        {"energy", 16, [&] { ComputeDiffractionEnergy(*d, e); }},
        {"colour image", 64, [&] { ComputeColourImage(*d, c); }},
    };
    for (const Case& k : cases) {
        try {
            k.compute();
            ADD_FAILURE() << k.what << " computed";
        } catch (const PupilGridTooCoarse& g) {
            EXPECT_EQ(g.rows(), k.rows) << k.what;
            EXPECT_EQ(g.holdingRows(), 0) << k.what;
        }
    }

    const std::vector<PupilGridChoice> grids = {{"32x32", 16}, {"64x64", 32}, {"256x256", 128}};
    struct Words {
        PupilGridTooCoarse failure;
        const char* text;
    };
    for (const Words& w :
         {Words{PupilGridTooCoarse(16, 3, 32),
                "The 32x32 grid is too small for this image: 64x64 would hold it."},
          Words{PupilGridTooCoarse(16, 3, 64),
                "The 32x32 grid is too small for this image: 256x256 would hold it."},
          Words{PupilGridTooCoarse(32, 3),
                "No grid up to 256x256 holds this image: see the geometric encircled energy."},
          Words{PupilGridTooCoarse(128, 3),
                "No grid up to 256x256 holds this image: see the geometric encircled energy."},
          Words{PupilGridTooCoarse(8, 3),
                "No grid up to 256x256 holds this image: see the geometric encircled energy."}})
        EXPECT_EQ(w.failure.shownAs(grids), w.text);

    // A figure formed on a finer grid than the chosen one says which; a
    // picture cut from a larger PSF says how much of its light it holds.
    struct Note {
        int chosen, formed;
        double kept;
        const char* text;
    };
    for (const Note& n :
         {Note{32, 32, 1, ""},
          Note{16, 128, 1, "Shown from the 256x256 grid: 32x32 is too small for this image."},
          Note{16, 32, 0.62,
               "Shown from the 64x64 grid: 32x32 is too small for this image. The picture "
               "holds its middle, 62 % of the light."},
          Note{16, 32, 0.996, "Shown from the 64x64 grid: 32x32 is too small for this image."},
          // A grid finer than every choice is named as the choices name theirs.
          Note{16, 256, 1, "Shown from the 512x512 grid: 32x32 is too small for this image."}})
        EXPECT_EQ(FinerGridNote(n.chosen, n.formed, n.kept, grids), n.text) << n.formed;

    // Curves formed on grids of their own (the MTF's three fields or focus
    // positions) name one grid only where they share it.
    struct Curves {
        std::vector<int> formed;
        const char* text;
    };
    for (const Curves& c :
         {Curves{{32, 32, 32}, ""},
          Curves{{128, 128, 128},
                 "Shown from the 256x256 grid: 64x64 is too small for this image."},
          Curves{{32, 128, 128},
                 "Shown from grids up to 256x256: 64x64 is too small for some of these images."},
          Curves{{64, 128, 32},
                 "Shown from grids up to 256x256: 64x64 is too small for some of these images."},
          Curves{{64, 128, 256},
                 "Shown from grids up to 512x512: 64x64 is too small for these images."}})
        EXPECT_EQ(FinerGridNote(32, c.formed, grids), c.text) << c.text;
}

} // namespace
} // namespace voran
