// Vignetting by pupil grid: one grid ray traced from the entrance pupil up
// to a chosen last surface with its clipping marked (the step the vignetting
// plot and the footprint share), and the vignetting plot's share of clipped
// rays at nine field points from the axis to the full field.
#pragma once

#include <array>

#include "model/design.h"
#include "model/kernel.h"

namespace voran {

// The field point of a grid-ray trace.
struct VignettingField {
    double angleY = 0, angleX = 0; // half-field angles, radians (object at infinity)
    double objectHeight = 0;       // object point's height, mm (finite object)
};

// A grid ray counts as clipped this far beyond a half-diameter, mm.
constexpr double kVignettingMargin = 0.1;

// The kernel options of a grid-ray trace of `field` that stops after
// `lastSurface` (1..N): rims with the margin, screens inside their
// half-diameter, the clipped ray traced on.
RayTraceOptions VignettingTraceOptions(const VignettingField& field, int lastSurface);

// Traces the ray from (x, y) in the entrance-pupil plane through surfaces
// 1..lastSurface with the index column `kernel` holds; true when it was
// clipped on the way. The kernel's registers then hold the ray at
// `lastSurface`, in that surface's frame (a tilted mirror's tilt undone).
// A ray that cannot be traced throws the kernel's error.
bool TraceVignettingRay(Kernel& kernel, double x, double y, const VignettingField& field,
                        int lastSurface);

struct VignettingSettings {
    int gridDensity = 12;     // pupil-grid steps across the beam radius ("250")
    double fieldYDegrees = 0; // the lens data's half-field angles
    double fieldXDegrees = 0;
};

struct VignettingPlotResult {
    static constexpr int kSteps = 9;
    // Element k (1..9): per cent of the grid's rays clipped anywhere in the
    // system at field step k, the axis (k = 1) to the full field (k = 9).
    std::array<float, kSteps + 1> percent{};
    // Element k: the field of step k as the table shows it, degrees (object
    // at infinity) or mm of object height (finite object).
    std::array<double, kSteps + 1> fieldValue{};
    bool finiteObject = false;
    // The axis's full-field label: the larger half-field angle by magnitude
    // (X on a tie), signed, degrees; or the object height, mm.
    double axisValue = 0;
    int raysPerStep = 0;     // grid points, the centre included
    bool wholePupil = false; // the design is uncentred or the field has an X part
};

// Traces the pupil grid of wavelength slot 1 at the nine field steps (equal
// steps of angle, or of object height) and counts the clipped rays. A ray
// clipped before a surface it then misses counts as clipped; any other
// failure throws the kernel's error. The design is not written.
VignettingPlotResult ComputeVignettingPlot(const Design& design,
                                           const VignettingSettings& settings);

} // namespace voran
