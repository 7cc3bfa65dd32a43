// The Strehl ratio of a design on axis swept over the image-plane position
// (21 planes either side of a centre) or over the wavelength (41 wavelengths
// with every surface's index looked up afresh). The swept values are formed
// one after the other in single precision, then the points are evaluated on
// every core; the result is what the Strehl windows plot and list.
#pragma once

#include <vector>

#include "analysis/sweeps/sweep_plot.h"
#include "analysis/sweeps/sweep_point.h"
#include "model/design.h"

namespace voran {

constexpr int kStrehlFocusPoints = 21;
constexpr int kStrehlWavelengthPoints = 41;

struct StrehlSweepResult {
    // The plot and table input: the Strehl ratios (single precision) and the
    // sweep's ends.
    SweepPlotInput plot;
    std::vector<double> rms; // waves, point k at index k - 1
};

// The 21 points against focus at wavelength `slot`: flat image planes from
// centre - defocus to centre + defocus (mm behind the last vertex) in single-
// precision steps of defocus / 10; a negative defocus runs the other way.
// On axis: an object at infinity along the axis, a finite one at its axial
// point.
std::vector<SweepPoint> StrehlFocusPoints(int slot, double centre, double defocus);

// The 41 points against wavelength: from |shortWl| to |longWl| micrometres
// (a long end below the short one runs downwards), each wavelength the last
// plus the step, rounded to single precision; the image plane at
// `imageDistance` mm (single precision).
std::vector<SweepPoint> StrehlWavelengthPoints(float shortWl, float longWl, double imageDistance);

// The sweeps. A point that cannot be evaluated throws its error (the
// kernel's typed errors, InputError for a wavelength or index of 0 or no ray
// passing, GlassLookupError for a glass its catalog does not hold); nothing
// is returned then. Throws InputError for a wavelength end of 0.
StrehlSweepResult StrehlAgainstFocus(const Design& design, int slot, double centre,
                                     double defocus);
StrehlSweepResult StrehlAgainstWavelength(const Design& design, float shortWl, float longWl,
                                          double imageDistance);

} // namespace voran
