// The RMS wavefront error or the Strehl ratio of a design swept over the
// image-plane position (21 planes either side of a centre, on axis), the
// wavelength (41 wavelengths with every surface's index looked up afresh, on
// axis) or the field (21 points from the axis to the full field). The swept
// values are formed one after the other in single or double precision as the
// windows form them, then the points are evaluated on every core; the result
// is what the sweep windows plot and list.
#pragma once

#include <vector>

#include "analysis/sweeps/sweep_plot.h"
#include "analysis/sweeps/sweep_point.h"
#include "model/design.h"

namespace voran {

constexpr int kFocusSweepPoints = 21;
constexpr int kFieldSweepPoints = 21;
constexpr int kWavelengthSweepPoints = 41;

struct WavefrontSweepResult {
    // The plot and table input: the Strehl ratios or the RMS errors (waves,
    // single precision, by the kind) and the sweep's ends.
    SweepPlotInput plot;
    std::vector<double> rms; // waves, point k at index k - 1
};

// The 21 points against focus at wavelength `slot`: flat image planes from
// centre - defocus to centre + defocus (mm behind the last vertex) in single-
// precision steps of defocus / 10; a negative defocus runs the other way.
// On axis: an object at infinity along the axis, a finite one at its axial
// point.
std::vector<SweepPoint> FocusSweepPoints(int slot, double centre, double defocus);

// The 41 points against wavelength: from |shortWl| to |longWl| micrometres
// (a long end below the short one runs downwards), each wavelength the last
// plus the step; the RMS sweep holds step and sum in single precision, the
// Strehl sweep steps in double and rounds each sum. The image plane at
// `imageDistance` mm (single precision), on axis.
std::vector<SweepPoint> WavelengthSweepPoints(SweepKind kind, float shortWl, float longWl,
                                              double imageDistance);

// The 21 points against field at wavelength `slot`, the image plane at
// `imageDistance` mm (single precision): for an object at infinity both
// half-field angles (degrees, signed) stepped together from 0 to the full
// field by repeated addition of a twentieth, in radians; for a finite object
// the height from 0 to the design's ObjectHeight in twentieths, with its
// sign.
std::vector<SweepPoint> FieldSweepPoints(const Design& design, int slot, double imageDistance,
                                         double fieldYDeg, double fieldXDeg);

// The right end of the field axis: the larger magnitude of the two angles
// (degrees), or |ObjectHeight| (mm) for a finite object; an axis of no length
// gets 0.0001 (RMS) or 0.000001 (Strehl).
float PlotFieldMax(const Design& design, SweepKind kind, double fieldYDeg, double fieldXDeg);

// The sweeps; `kind` says which value is plotted. A point that cannot be
// evaluated throws its error (the kernel's typed errors, InputError for a
// wavelength or index of 0 or no ray passing, GlassLookupError for a glass
// its catalog does not hold); nothing is returned then. The wavelength sweep
// throws InputError for a wavelength end of 0.
WavefrontSweepResult SweepAgainstFocus(const Design& design, SweepKind kind, int slot,
                                       double centre, double defocus);
WavefrontSweepResult SweepAgainstWavelength(const Design& design, SweepKind kind, float shortWl,
                                            float longWl, double imageDistance);
WavefrontSweepResult SweepAgainstField(const Design& design, SweepKind kind, int slot,
                                       double imageDistance, double fieldYDeg, double fieldXDeg);

} // namespace voran
