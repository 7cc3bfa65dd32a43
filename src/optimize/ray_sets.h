// The small weighted pupil samplings the optimiser's error functions and the
// best-focus search trace in place of a spot-diagram grid: SQUARE (13 rays),
// GAUSSIAN (18) and RADAU (20). Entry 0 is the pupil centre, traced as the
// chief ray and not counted; mirrored points are exact copies.
#pragma once

#include <array>

namespace voran {

enum class RaySetKind { Square, Gaussian, Radau };

struct RaySet {
    int RaySetCount = 0; // weighted rays, entries 1..RaySetCount
    // Entry k: ray k in the entrance pupil, mm (x sagittal, y meridional).
    std::array<double, 31> PupilGridX{}, PupilGridY{};
    std::array<float, 31> RaySetWeight{}; // entry 0 carries no weight
};

// The sets for an entrance beam of radius `r` (mm). The weights are the
// tabled constants, which add up to 1 only within their rounding.
RaySet RaySetSquare(double r);
RaySet RaySetGaussian(double r);
RaySet RaySetRadau(double r);
RaySet BuildRaySet(RaySetKind kind, double r);

} // namespace voran
