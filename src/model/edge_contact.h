// The thickness that brings the rims of two consecutive surfaces into
// contact: zero edge thickness for a lens, or two elements touching at their
// edges.
#pragma once

#include <string>

#include "model/design.h"

namespace voran {

class LensDataSheet;

// The sag of surface s at its rim as a sphere of its radius (type, conic and
// aspheric terms play no part). Throws MathError for a radius of 0 or a rim
// beyond the sphere (half-diameter above |radius|).
double SphericalRimSag(const Design& d, int s);

// The sag of surface s at height h from the axis, mm from its vertex plane,
// of the shape the trace meets: a sphere (types 1 and 4); the base conic
// with A4 h^4 + A6 h^6 + A8 h^8 (types 2 and 3), plus any stored A2 h^2,
// which the trace does not see. A radius of 0 is a plane; a type the trace
// steps over has no sag (0). Throws MathError(Domain) when the surface does
// not reach h.
double SurfaceSag(const Design& d, int s, double h);

enum class EdgeContactResult {
    Solved,     // the thickness cell is written and the design committed
    OneSurface, // "One surface system!"
    Error,      // "ERROR!"
    Refused,    // the cell editor left open could not be committed (its message shown)
};

// The solve of the dialog's two boxes: surfaces a and b (the typed numbers
// rounded, halves to even) must follow each other (b = a + 1), lie within
// 1..20 and within the design. The thickness of surface a becomes the rim sag
// of a minus that of b, rounded to 4 decimals ("0" when negative), written
// into the grid and committed. A cell editor left open is committed first.
// Nothing changes unless it is Solved.
EdgeContactResult SolveEdgeContact(LensDataSheet& sheet, const std::string& first,
                                   const std::string& second);

} // namespace voran
