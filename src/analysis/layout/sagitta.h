// Two reports on the current design: the sagitta of every surface at its
// rim, and the aberration allowances of a quarter-wave wavefront error (the
// Rayleigh limit) for every design wavelength, from the slope of the
// marginal ray in image space.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/design.h"

namespace voran {

struct SagittaRow {
    int surface;
    float type;                // the surface's type code
    Tagged halfDiameter;       // as stored
    std::optional<double> sag; // mm; empty when the surface cannot reach its rim
};

// One row per surface, 1..N; a surface whose rim its shape cannot reach
// has no sag and the table goes on.
std::vector<SagittaRow> SagittaTable(const Design& design);

// "SPHERE", "CONIC", "HIGH-ORD.", "Obs.Screen." for types 1..4; else empty.
const char* SagittaTypeText(float type);

// The seven allowances, in the order the report lists them.
enum class Allowance {
    Focus,        // out of focus
    LongMarginal, // longitudinal marginal spherical aberration
    TransMarginal,
    LongZonal,
    Coma, // tangential coma
    AxialColor,
    LateralColor,
};
constexpr int kAllowances = 7;
constexpr double kAfocalSlope = 1e-6;

struct AllowanceResult {
    // The marginal ray could not be traced: the surface and the reason.
    bool failed = false;
    int failedAt = 0;
    std::string failure;
    double imageSlope = 0; // sine of the marginal ray's slope after the last surface
    // The marginal ray leaves parallel to the axis (|slope| below
    // kAfocalSlope, f/500000): no allowance exists.
    bool afocal = false;
    // [allowance][slot], mm: slots 1..WavelengthCount, 0 elsewhere.
    std::array<std::array<double, kMaxWavelengths + 1>, kAllowances> value{};
};

// Traces the marginal ray (height EntranceBeamRadius, parallel to the axis,
// indices of slot 1) with the meridional steps and turns its image-space
// slope s into the allowances at each wavelength l (mm, in the image-space
// medium: the vacuum wavelength over ImageSpaceIndex): l / 2s^2, 4l / s^2,
// 4l / s, 6l / s^2, 1.5l / s, l / s^2, 0.5l / s, all as magnitudes.
AllowanceResult ComputeAllowances(const Design& design);

} // namespace voran
