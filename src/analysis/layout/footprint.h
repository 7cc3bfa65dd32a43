// The footprint of the beam on one surface: a full-pupil grid of its own
// traced at wavelength slot 1 up to the chosen surface, where each ray meets
// that surface (in its frame) and whether it was clipped there or before.
#pragma once

#include <optional>
#include <vector>

#include "model/design.h"

namespace voran {

// The footprint's grid: the square lattice of step R / 20 inside the pupil
// circle, whole pupil, rows from y = R down, each from x = -R across, with
// point 0 the centre. The x offset -R is held in single precision, so the
// ends of the middle row pass the circle test or not with R's rounding.
// Throws InputError unless R > 0.
struct FootprintGrid {
    std::vector<double> x{0.0}, y{0.0};
    int count() const { return static_cast<int>(x.size()) - 1; }
};
FootprintGrid BuildFootprintGrid(double beamRadius);

struct FootprintSettings {
    double surface = 1;       // the typed surface number
    bool fullField = false;   // false: on axis
    double fieldYDegrees = 0; // the lens data's half-field angles, for the full field
    double fieldXDegrees = 0;
};

struct FootprintDot {
    double x, y;  // where the ray meets the surface, mm, in the surface's frame
    bool clipped; // clipped at this surface or at one before it
};

struct FootprintResult {
    int surface = 0;         // the surface shown
    double halfDiameter = 0; // its clear half-diameter, mm
    std::vector<FootprintDot> dots;
    int traced = 0, clipped = 0;
    float clippedPercent = 0;
};

// The surface a typed number shows: the nearest whole number (halves to
// even); empty when the number is 0 or above N, where the command does
// nothing. Throws InputError for a negative number, a surface without a
// half-diameter and a beam radius that is not positive.
std::optional<int> FootprintSurface(const Design& design, double typed);

// Traces the footprint. Throws InputError as FootprintSurface does (empty:
// an empty result with surface 0). A ray clipped before a surface it then
// misses counts as clipped and has no dot; any other failure throws the
// kernel's error.
FootprintResult ComputeFootprint(const Design& design, const FootprintSettings& settings);

} // namespace voran
