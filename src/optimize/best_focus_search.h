// The best-focus search: the back focal distance of a flat image plane at
// which the RMS spot of the GAUSSIAN ray set is smallest, on axis or at the
// full field, at wavelength 1 or at every defined wavelength, found by a
// damped least-squares iteration on the focus alone from ReferenceBfl. The
// design is only read.
#pragma once

#include "model/design.h"
#include "optimize/error_settings.h"

namespace voran {

enum class BestFocusMode {
    AxisMonochromatic = 1,
    AxisPolychromatic = 2,
    FullFieldMonochromatic = 3,
    FullFieldPolychromatic = 4,
};

struct BestFocusSearchSettings {
    BestFocusMode mode = BestFocusMode::AxisMonochromatic;
    // The full half-field angles (the lens-data sheet's), degrees.
    double fieldAngleY = 0, fieldAngleX = 0;
};

// The residuals the search lowers, for the focus `backFocus`: over the
// mode's one field point and wavelengths (each weight 1), sqrt(ray weight)
// times the landing's distance from the weighted centroid of every traced
// ray, as the spot error function measures a spot.
ErrorSettings BestFocusErrorSettings(const Design& design, const BestFocusSearchSettings& settings);

// Runs the search: ten iterations from ReferenceBfl with a damping that
// starts at 1e-8, ending early when no damping up to 1e4 lowers the RMS.
// Returns the best back focal distance, mm. Throws the kernel's RayError or
// MathError when a ray cannot be traced, and whatever the spot error
// function throws.
double BestFocusSearch(const Design& design, const BestFocusSearchSettings& settings);

} // namespace voran
