// The pupil function and the FFT point-spread function against diffraction
// theory: a perfect f/5 paraboloid gives the Airy pattern (peak in the
// centre, first dark ring at 1.22 lambda N), the energy of the transform,
// piston that changes nothing, a tilt that moves the peak, and the pupil's
// placement and mask.
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

#include "analysis/diffraction/pupil_function.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "common/errors.h"
#include "test_designs.h"

namespace voran {
namespace {

// f/5: focal length 1000 mm, beam 200 mm across.
constexpr double kBeam = 100, kFocalRatio = 5;

WavefrontSample PerfectPupil(int gridSize) {
    auto d = test::Mirror(-2000, -1, kBeam);
    WavefrontSettings s;
    s.imageDistance = -1000;
    s.gridSize = gridSize;
    return SampleWavefront(*d, s);
}

double At(const PointSpreadFunction& p, int e, int f) {
    return p.intensity[static_cast<std::size_t>(e) * static_cast<std::size_t>(p.size) +
                       static_cast<std::size_t>(f)];
}

TEST(PointSpreadFunction, PerfectPupilPeaksInTheCentreAndKeepsItsEnergy) {
    struct Case {
        int gridSize, passing;
    };
    for (const Case c : {Case{8, 52}, Case{32, 812}, Case{64, 3228}}) {
        WavefrontSample w = PerfectPupil(c.gridSize);
        const PointSpreadFunction psf = FormPointSpreadFunction(w, kBeam);
        const int m = 2 * c.gridSize;
        ASSERT_EQ(psf.size, m);
        EXPECT_EQ(psf.passing, c.passing);
        const double peak = double(c.passing) * c.passing; // 3228^2 = 10419984
        EXPECT_NEAR(At(psf, m / 2, m / 2), peak, 1e-9 * peak) << c.gridSize;
        EXPECT_EQ(psf.max, At(psf, m / 2, m / 2)) << c.gridSize;
        EXPECT_GE(psf.min, 0);
        EXPECT_NEAR(psf.total, double(m) * m * c.passing, 1e-9 * psf.total) << c.gridSize;

        // Piston is no aberration.
        for (std::size_t k = 0; k < w.opd.size(); ++k)
            w.opd[k] += 0.37 * w.wavelengthMm;
        const PointSpreadFunction shifted = FormPointSpreadFunction(w, kBeam);
        for (std::size_t k = 0; k < psf.intensity.size(); ++k)
            ASSERT_NEAR(shifted.intensity[k], psf.intensity[k], 1e-9 * peak) << c.gridSize;
    }
}

// [2 J1(v) / v]^2 with v = pi r / (lambda N).
double Airy(double v) { return v == 0 ? 1 : std::pow(2 * std::cyl_bessel_j(1.0, v) / v, 2); }

TEST(PointSpreadFunction, PerfectPupilGivesTheAiryPattern) {
    const int grid = 64, m = 512;
    const WavefrontSample w = PerfectPupil(grid);
    PsfSettings s;
    s.transformSize = m;
    const PointSpreadFunction psf = FormPointSpreadFunction(w, kBeam, s);
    const double peak = At(psf, m / 2, m / 2);
    // One cell in the image: the pupil spans `grid` cells, padded to m.
    const double lambdaN = w.wavelengthMm * kFocalRatio;
    const double pitch = lambdaN * grid / m;
    int darkest = 0;
    for (int k = 1; k < 16; ++k) {
        const double v = std::numbers::pi * k * pitch / lambdaN;
        // Along y and x, on both sides of the peak.
        for (const double got : {At(psf, m / 2 + k, m / 2), At(psf, m / 2 - k, m / 2),
                                 At(psf, m / 2, m / 2 + k), At(psf, m / 2, m / 2 - k)})
            EXPECT_NEAR(got / peak, Airy(v), 0.005) << k;
        if (At(psf, m / 2 + k, m / 2) < At(psf, m / 2 + darkest, m / 2) || darkest == 0)
            darkest = k;
    }
    EXPECT_NEAR(darkest * pitch, 1.22 * lambdaN, pitch / 2);
    EXPECT_LT(At(psf, m / 2 + darkest, m / 2) / peak, 1e-3);
}

TEST(PointSpreadFunction, TiltMovesThePeak) {
    const int grid = 32, m = 64, cells = 3;
    const WavefrontSample perfect = PerfectPupil(grid);
    const double step = kBeam / (grid / 2);
    // A tilt of `cells` / (step m) waves per mm moves the peak by `cells` cells.
    const double tilt = cells / (step * m) * perfect.wavelengthMm;
    struct Case {
        double alongY, alongX;
        int e, f;
    };
    const Case cases[] = {{tilt, 0, m / 2 + cells, m / 2},
                          {-tilt, 0, m / 2 - cells, m / 2},
                          {0, tilt, m / 2, m / 2 - cells},
                          {tilt, tilt, m / 2 + cells, m / 2 - cells}};
    for (const Case& c : cases) {
        WavefrontSample w = perfect;
        for (std::size_t k = 0; k < w.opd.size(); ++k)
            w.opd[k] += c.alongY * w.y[k] + c.alongX * w.x[k];
        const PointSpreadFunction psf = FormPointSpreadFunction(w, kBeam);
        EXPECT_NEAR(At(psf, c.e, c.f), psf.max, 1e-9 * psf.max) << c.e << " " << c.f;
        EXPECT_NEAR(psf.max, 812.0 * 812.0, 1e-6 * psf.max) << c.e << " " << c.f;
    }
}

TEST(PupilFunction, PlacementMaskAndRefusals) {
    WavefrontSample w = PerfectPupil(8);
    const int m = 16;
    // Row 1, column 3 (y = 0.625 R, x = -0.125 R) lies in the pupil.
    const std::size_t c = 1 * 8 + 3;
    // A tenth of a turn, a step the 8-row grid holds: sin 0.2 pi, cos 0.2 pi.
    w.opd[c] = 0.1 * w.wavelengthMm;
    const double re = std::sin(0.2 * std::numbers::pi), im = std::cos(0.2 * std::numbers::pi);
    ComplexGrid g;
    PlacePupilFunction(w, kBeam, m, true, g);
    EXPECT_NEAR(g.re[g.At(10, 8)], re, 1e-12); // reversed: e = m-1-4-1, f = m-1-4-3
    EXPECT_NEAR(g.im[g.At(10, 8)], im, 1e-12);
    PlacePupilFunction(w, kBeam, m, false, g);
    EXPECT_NEAR(g.re[g.At(5, 7)], re, 1e-12);
    // Outside the 8 x 8 block in the middle everything is 0.
    for (int e = 0; e < m; ++e)
        for (int f = 0; f < m; ++f)
            if (e < 4 || e > 11 || f < 4 || f > 11) {
                ASSERT_EQ(g.re[g.At(e, f)] + g.im[g.At(e, f)], 0);
            }

    // A sample without a ray is dark; a sample with an OPD of exactly 0 is not.
    w.valid[c] = 0;
    w.opd[1 * 8 + 4] = 0;
    EXPECT_EQ(FormPointSpreadFunction(w, kBeam).passing, 51);
    // Lying beyond the rim, even by less than the sampler's tolerance, is dark.
    w.valid[c] = 1;
    w.x[c] = std::sqrt(kBeam * kBeam - w.y[c] * w.y[c]) + 1e-9;
    EXPECT_EQ(FormPointSpreadFunction(w, kBeam).passing, 51);

    PsfSettings bad;
    for (int size : {0 + 12, 100, -16}) {
        bad.transformSize = size;
        EXPECT_THROW(FormPointSpreadFunction(w, kBeam, bad), FftLengthError) << size;
    }
    bad.transformSize = 4; // smaller than the pupil grid
    EXPECT_THROW(FormPointSpreadFunction(w, kBeam, bad), InputError);
    WavefrontSample list = w;
    list.size = 0;
    EXPECT_THROW(FormPointSpreadFunction(list, kBeam), InputError);
}

} // namespace
} // namespace voran
