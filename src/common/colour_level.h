// A colour component made from a computed level, the one place a level
// becomes an integer: a NaN from a degenerate scale must not reach the cast.
#pragma once

#include <cmath>

namespace voran {

// The nearest whole number to `v`, halves to even, held within 0..255; a
// level that is not a number is 0. 127.5 -> 128, 300 -> 255, -3 -> 0.
inline int ColourLevel(double v) {
    if (!(v > 0)) return 0;
    return v >= 255 ? 255 : static_cast<int>(std::nearbyint(v));
}

} // namespace voran
