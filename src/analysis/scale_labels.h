// The numbers under a longitudinal spherical-aberration plot's symmetric
// scale. They give the size of the scale, not the sign of the place: the two
// on the left half read positive although they stand on the negative side,
// and the right half has ticks and no numbers.
#pragma once

#include <string>
#include <vector>

namespace voran {

struct ScaleLabel {
    double x = 0;     // the tick's place, in the plot's units
    std::string text; // what is printed there
};

// Labels at left, left / 2 and 0: -left and -left / 2 rounded to `decimals`
// decimals, then "0". Left is normally negative, so both numbers read
// positive; a mirrored scale (left > 0) shows them negative on the right.
std::vector<ScaleLabel> ScaleSizeLabels(double left, int decimals);

} // namespace voran
