// The diffraction PSF of whole designs against diffraction theory: the Airy
// pattern of a perfect f/5 paraboloid at every sampling, the first dark ring,
// the peak of all phasors in phase, the Strehl ratio of a defocus and the
// fall of the peak with it; then the failures, the progress and repeatability.
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

#include "analysis/diffraction/psf.h"
#include "common/errors.h"
#include "common/parallel.h"
#include "test_designs.h"

namespace voran {
namespace {

// f/5: focal length 1000 mm, beam 200 mm across, focus 1000 mm before the mirror.
constexpr double kBeam = 100, kFocalRatio = 5, kFocus = -1000;

DiffractionPsfSettings At(int halfCount, double imageDistance = kFocus) {
    DiffractionPsfSettings s;
    s.halfCount = halfCount;
    s.imageDistance = imageDistance;
    return s;
}

// [2 J1(v) / v]^2 with v = pi r / (lambda F).
double Airy(double rInLambdaF) {
    const double v = std::numbers::pi * rInLambdaF;
    return v == 0 ? 1 : std::pow(2 * std::cyl_bessel_j(1.0, v) / v, 2);
}

TEST(DiffractionPsf, PerfectParaboloidGivesTheAiryPatternAtEverySampling) {
    struct Case {
        int halfCount, size, passing;
        double pitch; // one transform sample in the image, lambda F: the pupil's 2N of M
        double tolerance;
    };
    const Case cases[] = {{16, 128, 812, 0.25, 0.01},
                          {32, 256, 3228, 0.25, 0.005},
                          {64, 256, 12892, 0.5, 0.005},
                          {128, 256, 51468, 1, 0.005}};
    auto d = test::Mirror(2 * kFocus, -1, kBeam);
    for (const Case& c : cases) {
        const DiffractionPsfResult p = ComputeDiffractionPsf(*d, At(c.halfCount));
        ASSERT_EQ(p.size, c.size) << c.halfCount;
        EXPECT_EQ(p.pupilRows, 2 * c.halfCount);
        EXPECT_EQ(p.passing, c.passing) << c.halfCount;
        EXPECT_NEAR(p.rms, 0, 1e-6) << c.halfCount;
        EXPECT_NEAR(p.strehl, 1, 1e-6) << c.halfCount;
        // Every phasor in phase at the centre.
        const int h = c.size / 2;
        const double peak = double(c.passing) * c.passing;
        EXPECT_NEAR(p.At(h, h), peak, 1e-9 * peak) << c.halfCount;
        EXPECT_EQ(p.max, static_cast<float>(p.At(h, h))) << c.halfCount;
        EXPECT_EQ(p.range, p.max - p.min);
        for (const double r : {0.5, 1.0, 1.5}) {
            const double k = r / c.pitch;
            if (k != std::floor(k)) continue;
            const int s = static_cast<int>(k);
            for (const double got :
                 {p.At(h + s, h), p.At(h - s, h), p.At(h, h + s), p.At(h, h - s)})
                EXPECT_NEAR(got / p.At(h, h), Airy(r), c.tolerance) << c.halfCount << " r " << r;
        }
    }
}

// With the 64 x 64 grid a sample is lambda F / 4, so the first zero,
// 1.22 lambda F out, lies 4.88 samples from the peak.
TEST(DiffractionPsf, FirstDarkRingAtTheAiryRadius) {
    auto d = test::Mirror(2 * kFocus, -1, kBeam);
    const DiffractionPsfResult p = ComputeDiffractionPsf(*d, At(32));
    const int h = p.size / 2;
    std::vector<double> cut;
    for (int k = 0; k < 10; ++k)
        cut.push_back(p.At(h, h + k));
    int low = 1;
    while (low + 1 < 10 &&
           cut[static_cast<std::size_t>(low + 1)] < cut[static_cast<std::size_t>(low)])
        ++low;
    ASSERT_EQ(low, 5);
    // The amplitude changes sign at the zero and is nearly straight there:
    // its crossing between the samples on either side.
    const double a = std::sqrt(cut[4]), b = std::sqrt(cut[5]);
    EXPECT_NEAR(4 + a / (a + b), 4.88, 0.05);
    EXPECT_LT(cut[5] / p.At(h, h), 0.005);
}

// A defocus of delta at f/F gives W020 = delta / (8 F^2), an RMS of
// W020 / sqrt(12); the PSF's Strehl ratio, its peak over the focused one,
// follows Marechal's exp(-(2 pi sigma)^2) while it is above 0.5.
TEST(DiffractionPsf, DefocusLowersThePeakByTheStrehlRatio) {
    auto d = test::Mirror(2 * kFocus, -1, kBeam);
    const DiffractionPsfResult focused = ComputeDiffractionPsf(*d, At(32));
    const double lambda = focused.wavelengthMm;
    for (const double sigma : {0.02, 0.05, 0.08, 0.1}) {
        const double delta = sigma * 8 * kFocalRatio * kFocalRatio * std::sqrt(12.0) * lambda;
        for (const double shift : {delta, -delta}) {
            const DiffractionPsfResult p = ComputeDiffractionPsf(*d, At(32, kFocus + shift));
            const double strehl = std::exp(-std::pow(2 * std::numbers::pi * sigma, 2));
            EXPECT_NEAR(p.rms / sigma, 1, 0.02) << sigma << " " << shift;
            EXPECT_NEAR(p.strehl / strehl, 1, 0.02) << sigma << " " << shift;
            const double peakRatio = p.max / focused.max;
            ASSERT_GT(peakRatio, 0.5);
            EXPECT_NEAR(peakRatio / p.strehl, 1, 0.02) << sigma << " " << shift;
            EXPECT_EQ(p.max, static_cast<float>(p.At(p.size / 2, p.size / 2))) << "still centred";
        }
    }
}

TEST(DiffractionPsf, FailuresThrowAndNeverDivideByZero) {
    struct Case {
        const char* what;
        std::unique_ptr<Design> design;
        DiffractionPsfSettings settings;
    };
    std::vector<Case> cases;
    cases.push_back({"a grid of 40 rows", test::Mirror(-2000, -1, 100), At(20)});
    {
        DiffractionPsfSettings s = At(32, 42.2);
        s.fullField = true;
        s.fieldYDegrees = 80;
        cases.push_back({"rays that miss a lens at 80 degrees", test::CookeTriplet(), s});
    }
    {
        // A screen larger than the beam stops every ray before the mirror.
        auto blocked =
            test::MakeDesign({test::Srf{0, 10, 150, 1, 4}, test::Srf{-2000, 0, 100, -1, 2, -1}});
        blocked->EntranceBeamRadius = 100;
        cases.push_back({"a fully vignetted pupil", std::move(blocked), At(32, -1000)});
    }
    {
        auto undefined = test::Mirror(-2000, -1, 100);
        DiffractionPsfSettings s = At(32);
        s.slot = 3;
        for (int i = 0; i <= undefined->SurfaceCount; ++i)
            undefined->setIndex(3, i, 0);
        cases.push_back({"an undefined wavelength", std::move(undefined), s});
    }
    for (const Case& c : cases)
        EXPECT_THROW(ComputeDiffractionPsf(*c.design, c.settings), VoranError) << c.what;
}

// The progress rises to 100; with it, without it, with reused storage and
// on one core the intensities are the same to the bit.
TEST(DiffractionPsf, ProgressAndRepeatability) {
    auto d = test::CookeTriplet();
    DiffractionPsfSettings s = At(64, d->ReferenceBfl);
    s.fullField = true;
    s.fieldYDegrees = 10;
    const DiffractionPsfResult plain = ComputeDiffractionPsf(*d, s);
    EXPECT_LT(plain.strehl, 1);
    EXPECT_GT(plain.rms, 0);
    std::vector<int> seen;
    s.progress = [&seen](int percent) { seen.push_back(percent); };
    const DiffractionPsfResult reported = ComputeDiffractionPsf(*d, s);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    for (std::size_t k = 1; k < seen.size(); ++k)
        EXPECT_LE(seen[k - 1], seen[k]);
    EXPECT_EQ(reported.intensity, plain.intensity);
    // Storage kept from another run, a coarser one and a failed one, changes nothing.
    DiffractionPsfScratch scratch;
    ComputeDiffractionPsf(*d, At(16, d->ReferenceBfl), scratch);
    DiffractionPsfSettings missing = s;
    missing.fieldYDegrees = 80;
    EXPECT_THROW(ComputeDiffractionPsf(*d, missing, scratch), VoranError);
    EXPECT_EQ(ComputeDiffractionPsf(*d, s, scratch).intensity, plain.intensity);
    const int all = ParallelThreadCount();
    SetParallelThreadCount(1);
    const DiffractionPsfResult serial = ComputeDiffractionPsf(*d, s);
    SetParallelThreadCount(all);
    EXPECT_EQ(serial.intensity, plain.intensity);
    EXPECT_EQ(serial.strehl, plain.strehl);
}

} // namespace
} // namespace voran
