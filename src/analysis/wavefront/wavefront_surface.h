// The wavefront as a relief: every grid cell a facet whose corners stand at
// the OPD of four neighbouring samples, coloured as the map colours the
// cell, turned about z, y and x and projected orthographically. Facets go
// in a fixed order, row 0 (the top of the pupil) first and each row from
// the left, whatever the rotation; there is no depth sorting.
#pragma once

#include <vector>

#include "common/view3d.h"

namespace voran {

struct WavefrontSample;
struct WavefrontStats;

struct WavefrontSurfaceView {
    // The turns, degrees, applied about z first, then y, then x: a point
    // (x, y, z) becomes x1 = x cos c - y sin c, y1 = x sin c + y cos c;
    // x2 = x1 cos b + z sin b, z2 = z cos b - x1 sin b; y3 = y1 cos a + z2 sin a.
    double xDegrees = 40, yDegrees = 30, zDegrees = 10; // a, b, c
    int relief = 3; // 1..10: a whole peak-to-valley stands N / relief high
};

// A facet with a corner outside the pupil or without a ray.
constexpr std::int32_t kSurfaceApronColour = 210 | (210 << 8) | (210 << 16);

// The facets of a grid `sample` (n x n, n = 2N) for the view, in painting
// order into `facets` (its storage reused): (n - 1)² of them, facet (i, j)
// with the corners of samples (i, j), (i, j + 1), (i + 1, j + 1), (i + 1, j).
// Sample (i, j) stands at x = j - n/2, z = i - n/2 and height
// y = -(OPD / PV)·N / relief, in waves of the sample's statistics `stats`, so
// a larger OPD is drawn higher on a picture whose y runs down. A flat
// wavefront (IsFlatWavefront) is drawn flat; a cell without a ray stands at
// height 0. A sample that is not a grid gives no facet.
void BuildWavefrontSurface(const WavefrontSample& sample, const WavefrontStats& stats,
                           const WavefrontSurfaceView& view, std::vector<ViewFacet>& facets);

} // namespace voran
