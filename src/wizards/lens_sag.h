// The sag the lens-thickness rules of the wizards use: how far a surface of
// radius R bulges over a lens of diameter D. The term under the root is
// (D / 4R)^2, the form these rules were tuned with, so the thicknesses they
// derive from it are kept as users know them.
#pragma once

#include "common/checked_math.h"

namespace voran {

// s(R) = D^2 / (4 R (1 + sqrt(1 - (D / 4R)^2))), mm, signed like R; a flat
// surface is the caller's to declare (it has no sag). Throws MathError for
// R = 0 and for |D| > 4 |R|.
inline double LensSag(double diameter, double radius) {
    const char* what = "the lens sag";
    const double q = checked::Quotient(diameter, 4 * radius, what);
    return checked::Quotient(diameter * diameter, 4 * radius * (1 + checked::Root(1 - q * q, what)),
                             what);
}

} // namespace voran
