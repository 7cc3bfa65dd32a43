// The wavefront error function: for each field point and ticked wavelength
// the ray set's optical path differences through a trial shape, from the
// wavefront sampler (reference sphere through the paraxial exit pupil,
// centred on the wavelength-1 chief ray's image point, so lateral colour
// shows as tilt). Each ray gives sqrt(w) (OPD - mean), the mean weighted by
// wavelength x ray weight over its field point: piston removed per field
// point. Residuals are in mm, not waves.
#pragma once

#include <vector>

#include "model/design.h"
#include "model/trial_shape.h"
#include "optimize/error_settings.h"

namespace voran {

struct WavefrontResidualsResult {
    // In the order of the spot residuals: field point, ticked slot, ray.
    std::vector<double> residuals; // mm
    std::vector<double> opd;       // each ray's OPD against its slot's chief ray, mm
};

// Throws CheckErrorSettings' errors, the sampler's and the kernel's typed
// errors for a ray that cannot be traced or misses the reference sphere,
// and MathError when a field point's weights add up to 0.
WavefrontResidualsResult WavefrontResiduals(const Design& design, const TrialShape& trial,
                                            const ErrorSettings& settings);

} // namespace voran
