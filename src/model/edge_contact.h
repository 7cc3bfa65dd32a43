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

enum class EdgeContactResult {
    Solved,     // the thickness cell is written and the design committed
    OneSurface, // "One surface system!"
    Error,      // "ERROR!"
};

// The solve of the dialog's two boxes: surfaces a and b (the typed numbers
// rounded, halves to even) must follow each other (b = a + 1), lie within
// 1..20 and within the design. The thickness of surface a becomes the rim sag
// of a minus that of b, rounded to 4 decimals ("0" when negative), written
// into the grid and committed. Nothing changes unless it is Solved.
EdgeContactResult SolveEdgeContact(LensDataSheet& sheet, const std::string& first,
                                   const std::string& second);

} // namespace voran
