// When a plotted quantity is too small to be told from rounding noise: a
// spot whose largest extent is below the resolution is a point image, and
// its plot takes a nominal scale instead of one stretched over the noise.
#pragma once

namespace voran {

// Smallest spot extent, mm, that a spot plot resolves.
constexpr double kSpotResolution = 1e-6;

// True when `largest` (a largest value or extent, never negative) is below
// `resolution`; a NaN is no image at all and counts as a point too.
constexpr bool IsPointImage(double largest, double resolution = kSpotResolution) {
    return !(largest >= resolution);
}

// The range a plot spans: `largest`, or `nominal` for a point image.
constexpr double PlotRange(double largest, double nominal, double resolution = kSpotResolution) {
    return IsPointImage(largest, resolution) ? nominal : largest;
}

} // namespace voran
