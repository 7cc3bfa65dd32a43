// Where a ray meets the image surface, the unit of every spot analysis.
#pragma once

namespace voran {

// A landing point on the image surface, mm.
struct Landing {
    double x, y;
};

} // namespace voran
