// The spot error function: for each field point and ticked wavelength the
// ray set is traced through a trial shape of the design to the image
// surface, and each ray gives the residual sqrt(w) d, d its landing's
// distance from its field point's weighted centroid and w its wavelength
// weight x ray weight x field weight. The sum of squares is the weighted
// spot variance the optimiser lowers.
#pragma once

#include <array>
#include <vector>

#include "model/design.h"
#include "model/trial_shape.h"
#include "optimize/error_settings.h"

namespace voran {

// A landing for the spot picture, relative to its field point's reference
// (the chief ray of the first ticked wavelength), mm.
struct SpotLanding {
    double x = 0, y = 0;
    int slot = 1;
    bool chief = false; // drawn, never a residual
};

struct SpotResidualsResult {
    // Field point 1's rays, then field point 2's; within a field point the
    // ticked slots in order; within a slot rays 1..RaySetCount. mm.
    std::vector<double> residuals;
    std::array<std::vector<SpotLanding>, 2> landings; // each field point's, chief rays included
    std::array<double, 2> centroidX{}, centroidY{};   // relative to the reference, mm
};

// Evaluates the spot residuals of `trial` (the design's shape or a trial of
// it). Throws CheckErrorSettings' errors, the kernel's RayError or MathError
// for a ray that cannot be traced, and MathError when a field point's
// weights add up to 0 (no slot ticked, or every ticked weight 0).
SpotResidualsResult SpotResiduals(const Design& design, const TrialShape& trial,
                                  const ErrorSettings& settings);

} // namespace voran
