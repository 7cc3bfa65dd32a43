// Sweep points against textbook optics: defocus of a perfect mirror, the
// chromatic indifference of mirrors, the counts of a clear and an obstructed
// pupil, and the refusals.
#include "analysis/sweeps/sweep_point.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/errors.h"
#include "test_designs.h"

namespace voran {
namespace {

// An f/5 paraboloid: R -1000 (focal length 500), beam radius 50.
std::unique_ptr<Design> Paraboloid() { return test::Mirror(-1000, -1, 50); }

TEST(SweepPoint, DefocusOfAPerfectMirror) {
    auto d = Paraboloid();
    const double lambdaMm = 0.55e-3, F = 5;
    const SweepPointResult focused = EvaluateSweepPoint(*d, {.imageDistance = -500});
    EXPECT_LT(focused.rms, 1e-6);
    EXPECT_NEAR(focused.strehl, 1, 1e-9);
    EXPECT_EQ(focused.count, 812);
    // Defocus delta: RMS = delta / (8 F^2 sqrt(12) lambda), either side of focus.
    for (const double delta : {0.02, 0.05, 0.1, -0.1}) {
        const SweepPointResult r = EvaluateSweepPoint(*d, {.imageDistance = -500 + delta});
        const double want = std::fabs(delta) / (8 * F * F * std::sqrt(12.0) * lambdaMm);
        EXPECT_NEAR(r.rms, want, 0.02 * want) << delta;
        EXPECT_NEAR(r.strehl, std::exp(-std::pow(2 * 3.14159265358979 * r.rms, 2)), 1e-12);
    }
}

// A mirror's path differences do not depend on the wavelength: the RMS in
// waves falls as 1/lambda. The column is taken from each surface's medium.
TEST(SweepPoint, MirrorsAreAchromatic) {
    auto d = test::Mirror(-1000, 0, 50);
    double first = 0;
    for (const float wl : {0.45f, 0.55f, 0.65f, 1.0f}) {
        const SweepPointResult r = EvaluateSweepPoint(*d, {.wavelength = wl, .imageDistance = -500});
        EXPECT_GT(r.rms, 0.1);
        const double rmsTimesWl = r.rms * wl;
        if (first == 0) first = rmsTimesWl;
        EXPECT_NEAR(rmsTimesWl, first, 1e-9 * first) << wl;
    }
    EXPECT_EQ(SweepIndexColumn(*d, 0.55f)[1], -1);
}

// A screen of 0.3 R in front of the mirror takes the 76 central samples out.
TEST(SweepPoint, ObstructionLeavesTheAnnulus) {
    auto d = test::MakeDesign({{0, 100, 15, 1, 4}, {-1000, 0, 60, -1, 2, -1}});
    d->EntranceBeamRadius = 50;
    d->Wavelength[1] = 0.55f;
    const SweepPointResult r = EvaluateSweepPoint(*d, {.imageDistance = -500});
    EXPECT_EQ(r.count, 736);
    EXPECT_LT(r.rms, 1e-6);
    // A screen larger than the beam leaves nothing to measure.
    d->HalfDiameter[1] = Tagged::number(80);
    EXPECT_THROW(EvaluateSweepPoint(*d, {.imageDistance = -500}), InputError);
}

TEST(SweepPoint, RefusesWhatCannotBeTraced) {
    auto d = Paraboloid();
    EXPECT_THROW(EvaluateSweepPoint(*d, {.wavelength = 0.0f, .imageDistance = -500}), InputError);
    EXPECT_THROW(EvaluateSweepPoint(*d, {.slot = 2, .imageDistance = -500}), InputError)
        << "slot 2 holds no wavelength";
    d->Wavelength[2] = 0.65f;
    d->setIndex(2, 1, 0);
    EXPECT_THROW(EvaluateSweepPoint(*d, {.slot = 2, .imageDistance = -500}), InputError)
        << "an index of 0";
}

// The points of a sweep on every core give what they give one by one, and the
// first failing point's error comes out.
TEST(SweepPoint, SweepMatchesSerialPoints) {
    auto d = test::CookeTriplet();
    std::vector<SweepPoint> points;
    for (int k = 0; k < 21; ++k)
        points.push_back({.imageDistance = d->ReferenceBfl - 0.2 + 0.02 * k});
    const std::vector<SweepPointResult> all = EvaluateSweep(*d, points);
    ASSERT_EQ(all.size(), points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        const SweepPointResult one = EvaluateSweepPoint(*d, points[k]);
        EXPECT_EQ(all[k].rms, one.rms) << k;
        EXPECT_EQ(all[k].count, one.count) << k;
    }
    points[5].slot = 6;
    EXPECT_THROW(EvaluateSweep(*d, points), InputError);
}

} // namespace
} // namespace voran
