// Best focus of a trial shape for the optimiser's error functions: the
// shift of a flat image plane from a trial back focal distance that gives
// the smallest weighted RMS spot on axis over the ticked wavelengths
// (BestFocusSpot), or that removes the defocus from the on-axis wavefront at
// wavelength 1 (BestFocusWavefront). Both are closed-form least-squares fits
// in one pass; both throw when they cannot focus, so a caller never adds a
// stale shift.
#pragma once

#include <string>

#include "model/design.h"
#include "model/trial_shape.h"
#include "optimize/error_settings.h"

namespace voran {

// Weighted least squares over a 49-point square grid (step R/4, the points
// of a 9 x 9 square inside the pupil) traced on axis without vignetting to
// the plane at `backFocus`, for each ticked slot with its weight. Throws the
// kernel's errors, InputError for no ticked slot or a negative weight, and
// MathError when the weights add up to 0 or every ray is parallel.
float BestFocusSpot(const Design& design, const TrialShape& trial, const ErrorSettings& settings,
                    double backFocus);

// Minus the slope of the OPD against each ray's defocus coefficient over the
// 18 GAUSSIAN points (unweighted; rays vignetted by a half-diameter or a
// screen are left out), on axis at wavelength 1, from the plane at
// `backFocus`, fitted once more from the plane found. Throws the sampler's
// errors, InputError when no ray is left, MathError when nothing can be
// fitted.
float BestFocusWavefront(const Design& design, const TrialShape& trial, double backFocus);

enum class ErrorFunction { Spot, Wavefront };

// Where an error function is evaluated when "best focus" is chosen: the
// paraxial back focal distance plus the best-focus shift, or the paraxial
// distance itself when no best focus is found (`why` then says why).
struct ErrorFocus {
    double backFocus = 0;
    bool focused = false;
    std::string why;
};
ErrorFocus FocusForError(const Design& design, const TrialShape& trial,
                         const ErrorSettings& settings, ErrorFunction function,
                         double paraxialBackFocus);

} // namespace voran
