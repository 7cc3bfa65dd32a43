// The paraxial (first-order) y-u trace of one meridional ray through every
// surface: refraction u' = (n u - (n' - n) y c) / n' with c = 1/R (a radius of
// 0 is a plane, as in the real-ray trace) and transfer y += t u'. Decenters,
// tilts and half-diameters play no part. The paraxial analysis, the exit
// pupil of the wavefront sampler and every other first-order figure of an
// analysis trace through here.
#pragma once

#include <array>

#include "model/design.h"
#include "model/trial_shape.h"

namespace voran {

// An index column: element k the index after surface k (negative after a
// mirror), element 0 object space.
using IndexColumn = std::array<double, 103>;

// The column of wavelength slot 1..6 of `d`, with object space taken as 1.
IndexColumn DesignIndexColumn(const Design& d, int slot);

// One traced ray, indexed by surface number like the design's arrays.
struct ParaxialRay {
    int surfaces = 0;
    // y[k]: height at surface k, k = 1..N; y[N+1] the height Thickness(N)
    // behind surface N. mm.
    std::array<double, 103> y{};
    // u[k]: slope in the space before surface k, k = 1..N+1 (u[1] object
    // space, u[N+1] image space). Radians, positive when the ray rises.
    std::array<double, 103> u{};
};

// Traces from height `y1` at surface 1 with the object-space slope `u1`
// through surfaces 1..SurfaceCount of `d`, with the indices of `index`.
// Throws MathError for an index of 0 or a value that overflows; `d` is only
// read.
ParaxialRay TraceParaxialRay(const Design& d, const IndexColumn& index, double y1, double u1);
// The same through the radii and thicknesses of `shape`.
ParaxialRay TraceParaxialRay(const TrialShape& shape, const IndexColumn& index, double y1,
                             double u1);

} // namespace voran
