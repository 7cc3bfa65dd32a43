// The best focus of the error functions against closed-form optics: a
// defocused paraboloid is brought back to its focus, and a sphere's best
// RMS spot and best RMS wavefront lie 2/3 and 1/2 of the way from the
// paraxial to the marginal focus. Failures are reported, never a stale shift.
#include <gtest/gtest.h>

#include <cmath>

#include "common/errors.h"
#include "model/trial_shape.h"
#include "optimize/best_focus.h"
#include "test_designs.h"

namespace voran {
namespace {

// Where the marginal ray of a sphere of radius |R| at height h crosses the
// axis, minus the paraxial focus R/2: toward the mirror, so positive in the
// design's (reflected, negative) image distances.
double MarginalLsa(double radius, double h) {
    const double r = std::fabs(radius);
    return r / (2 * std::sqrt(1 - h * h / (r * r))) - r / 2;
}

ErrorSettings OneSlot() {
    ErrorSettings s;
    s.raySet = RaySetGaussian(100);
    return s;
}

TEST(BestFocus, BringsADefocusedParaboloidBackToItsFocus) {
    const auto d = test::Mirror(-2000, -1, 100);
    const TrialShape shape = ShapeOf(*d);
    for (const double delta : {0.02, -0.015, 0.0}) {
        const double bfl = -1000 + delta;
        EXPECT_NEAR(BestFocusSpot(*d, shape, OneSlot(), bfl), -delta, 1e-6) << delta;
        EXPECT_NEAR(BestFocusWavefront(*d, shape, bfl), -delta, 1e-6) << delta;
    }
}

TEST(BestFocus, PutsASpheresSpotAtTwoThirdsAndItsWavefrontAtHalfTheMarginalAberration) {
    const auto d = test::Mirror(-2000, 0, 100);
    const TrialShape shape = ShapeOf(*d);
    const double lsa = MarginalLsa(-2000, 100);
    EXPECT_NEAR(BestFocusSpot(*d, shape, OneSlot(), -1000) / lsa, 2.0 / 3, 2.0 / 3 * 0.02);
    EXPECT_NEAR(BestFocusWavefront(*d, shape, -1000) / lsa, 0.5, 0.5 * 0.02);
    // From another trial plane the same focus is found.
    EXPECT_NEAR(-999 + BestFocusSpot(*d, shape, OneSlot(), -999),
                -1000 + BestFocusSpot(*d, shape, OneSlot(), -1000), 1e-4);
}

// A weight counts once, as if its wavelength's rays were traced that many
// times: slot 1 at weight 2 equals slot 1 and an identical slot 3 at 1 each.
TEST(BestFocus, WeighsEachWavelengthOnceAroundTheWeightedCentroid) {
    auto d = test::CookeTripletThreeLines();
    for (int i = 1; i <= 6; ++i)
        d->setIndex(3, i, d->index(1, i));
    const TrialShape shape = ShapeOf(*d);
    ErrorSettings weighted;
    weighted.ticked = {true, true, false, false, false, false};
    weighted.wavelengthWeight = {2, 1, 1, 1, 1, 1};
    ErrorSettings repeated;
    repeated.ticked = {true, true, true, false, false, false};
    const float a = BestFocusSpot(*d, shape, weighted, d->ReferenceBfl);
    const float b = BestFocusSpot(*d, shape, repeated, d->ReferenceBfl);
    EXPECT_NEAR(a, b, 1e-6);
    // ... and differs from either wavelength alone.
    ErrorSettings first;
    EXPECT_GT(std::fabs(a - BestFocusSpot(*d, shape, first, d->ReferenceBfl)), 1e-4);
}

TEST(BestFocus, ReportsFailuresAndLeavesTheParaxialFocus) {
    const auto d = test::Mirror(-2000, 0, 100);
    const TrialShape shape = ShapeOf(*d);
    ErrorSettings none;
    none.ticked = {};
    EXPECT_THROW(BestFocusSpot(*d, shape, none, -1000), InputError);
    ErrorSettings zero;
    zero.wavelengthWeight = {};
    EXPECT_THROW(BestFocusSpot(*d, shape, zero, -1000), MathError);
    const ErrorFocus f = FocusForError(*d, shape, zero, ErrorFunction::Spot, -1000);
    EXPECT_FALSE(f.focused);
    EXPECT_EQ(f.backFocus, -1000);
    EXPECT_FALSE(f.why.empty());
    const ErrorFocus good = FocusForError(*d, shape, OneSlot(), ErrorFunction::Wavefront, -1000);
    EXPECT_TRUE(good.focused);
    EXPECT_NEAR(good.backFocus, -1000 + 0.5 * MarginalLsa(-2000, 100), 0.02);

    // A mirror too steep for the beam: the marginal rays miss it.
    const auto steep = test::Mirror(-50, 0, 100);
    EXPECT_THROW(BestFocusSpot(*steep, ShapeOf(*steep), OneSlot(), -25), RayError);
    EXPECT_THROW(BestFocusWavefront(*steep, ShapeOf(*steep), -25), RayError);
}

// The wavefront focus leaves out rays a half-diameter or a screen stops.
TEST(BestFocus, TheWavefrontFocusLeavesVignettedRaysOut) {
    auto d = test::Mirror(-2000, 0, 100);
    d->HalfDiameter[1] = Tagged::number(50); // only the inner ring passes
    const TrialShape shape = ShapeOf(*d);
    EXPECT_THROW(BestFocusWavefront(*d, shape, -1000), MathError); // one ring: nothing to fit
    d->HalfDiameter[1] = Tagged::number(80);                       // two rings
    const double lsa = MarginalLsa(-2000, 100);
    const float shift = BestFocusWavefront(*d, shape, -1000);
    EXPECT_GT(shift, 0);
    EXPECT_LT(shift, 0.45 * lsa); // the outer ring's stronger aberration is gone
}

} // namespace
} // namespace voran
