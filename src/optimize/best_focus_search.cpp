/*
 * Finds the back focal distance by a one-variable Gauss-Newton iteration with damping.
 * BestFocusErrorSettings turns the mode into settings for SpotResiduals, and BestFocusSearch
 * changes only their backFocus between evaluations. Each iteration takes the slope of the
 * residuals from a small shift of the focus, raises the damping until the spot is no worse, then
 * lowers it while that still pays. Focus and damping carry over from one iteration to the next.
 */
#include "optimize/best_focus_search.h"

#include <vector>

#include "model/sampling_scale.h"
#include "model/trial_shape.h"
#include "optimize/dls_solver.h"
#include "optimize/spot_error.h"

namespace voran {

// backFocus is left to the caller, who must set it before an evaluation.
ErrorSettings BestFocusErrorSettings(const Design& d, const BestFocusSearchSettings& s) {
    ErrorSettings e;
    const bool full = s.mode == BestFocusMode::FullFieldMonochromatic ||
                      s.mode == BestFocusMode::FullFieldPolychromatic;
    const bool poly = s.mode == BestFocusMode::AxisPolychromatic ||
                      s.mode == BestFocusMode::FullFieldPolychromatic;
    e.fieldPointCount = 1;
    e.fieldPoints[0] = {full ? 1.0 : 0.0, 1};
    e.fieldAngleY = s.fieldAngleY;
    e.fieldAngleX = s.fieldAngleX;
    e.wavelengthWeight = {1, 1, 1, 1, 1, 1};
    e.ticked = {true, false, false, false, false, false};
    // Every other slot of the design.
    if (poly)
        for (int k = 2; k <= kMaxWavelengths; ++k)
            e.ticked[static_cast<std::size_t>(k - 1)] = WavelengthSlotDefined(d, k);
    e.imageRadius = 0;
    e.raySet = RaySetGaussian(d.EntranceBeamRadius);
    return e;
}

double BestFocusSearch(const Design& d, const BestFocusSearchSettings& settings) {
    ErrorSettings e = BestFocusErrorSettings(d, settings);
    const TrialShape shape = ShapeOf(d);
    auto residuals = [&](double focus) {
        e.backFocus = focus;
        return SpotResiduals(d, shape, e).residuals;
    };
    auto merit = [](const std::vector<double>& r) {
        double s = 0;
        for (const double v : r)
            s += v * v;
        return s;
    };
    constexpr int kIterations = 10;
    const double probe = SamplingLength(d, 1e-7); // mm
    double focus = d.ReferenceBfl, best = focus;
    double lambda = 1e-8;
    for (int iteration = 1; iteration <= kIterations; ++iteration) {
        const std::vector<double> base = residuals(focus);
        const double baseMerit = merit(base);
        const std::vector<double> shifted = residuals(focus + probe);
        Matrix J(static_cast<int>(base.size()), 1);
        for (std::size_t j = 0; j < base.size(); ++j) {
            const double derivative = (shifted[j] - base[j]) / probe;
            // A residual the focus does not move still keeps A above 0.
            J(static_cast<int>(j), 0) = derivative == 0 ? 1e-15 : derivative;
        }
        const NormalSystem normal = NormalEquations(J, base);
        // The diagonal is damped by 1 + λ², λ growing tenfold per failure.
        auto trialAt = [&] { return focus + DampedSolve(normal, lambda * lambda)[0]; };
        double trial = trialAt();
        double trialMerit = merit(residuals(trial));
        // An equal merit passes, so a focus already at the minimum does not climb to the ceiling.
        while (trialMerit > baseMerit) {
            // focus is the distance the last iteration accepted, or ReferenceBfl in the first.
            if (!(lambda < 1e4)) return focus; // no damping lowers the spot
            lambda *= 10;
            trial = trialAt();
            trialMerit = merit(residuals(trial));
        }
        // A gain: go on while the merit keeps falling by more than 1e-5 %.
        for (;;) {
            best = trial;
            lambda *= 0.65;
            // Measured from focus, where J was taken: a new lambda replaces the earlier step and
            // does not add to it.
            const double next = trialAt();
            const double nextMerit = merit(residuals(next));
            // At a merit of 0 the quotient is 0/0, and the NaN fails the test, which ends the
            // loop.
            if (!(nextMerit <= trialMerit && (1 - nextMerit / trialMerit) * 100 > 1e-5)) break;
            trial = next;
            trialMerit = nextMerit;
        }
        focus = best;
        // Undoes the last cut, which won too little: after gains at 1e-8 and 6.5e-9 and none at
        // 4.225e-9, the next iteration starts at 6.5e-9.
        if (iteration < kIterations) lambda /= 0.65;
    }
    return best;
}

} // namespace voran
