// The numbers under a plot's symmetric horizontal scale: each labelled tick
// shows the signed value at its place, so the under-corrected side reads
// negative.
#pragma once

#include <string>
#include <vector>

namespace voran {

struct ScaleLabel {
    double x = 0;     // the tick's place, in the plot's units
    std::string text; // the value there with its sign
};

// Labels at left, left / 2, 0 and right / 2 (the right end has no room for
// one), each value rounded to `decimals` decimals. Left is normally
// negative; a mirrored scale (left > 0) is labelled as it stands.
std::vector<ScaleLabel> SymmetricScaleLabels(double left, double right, int decimals);

} // namespace voran
