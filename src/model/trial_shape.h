// A trial shape of the design: the radius, thickness and conic constant of
// each surface that an optimiser or a focus search tries, while everything
// else (types, coefficients, indices, frames, object, pupil) stays the
// design's. Traces take it in place of the design's three columns, so no
// design is copied per trial.
#pragma once

#include <array>

#include "model/design.h"

namespace voran {

struct TrialShape {
    int surfaces = 0; // 1..surfaces are used
    // Element i: surface i's radius (0 or kPlaneRadius a plane), mm; the
    // thickness from surface i to surface i + 1, mm (element 0 unused);
    // the conic constant.
    std::array<double, 103> radius{}, thickness{}, conic{};
};

// The design's own shape: its radii, thicknesses and conic constants.
inline TrialShape ShapeOf(const Design& d) {
    TrialShape s;
    const int n = d.SurfaceCount;
    if (n < 0 || n > kMaxSurfaces) throw IndexError(n, 0, kMaxSurfaces);
    s.surfaces = n;
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        s.radius[k] = d.Radius[i];
        s.thickness[k] = d.Thickness[i];
        s.conic[k] = d.Conic[i];
    }
    return s;
}

} // namespace voran
