// When a plotted quantity is too small to be told from rounding noise: a
// spot whose largest extent is below the resolution is a point image, and
// its plot takes a nominal scale instead of one stretched over the noise.
// A plot that labels its scale with a fixed number of decimals resolves what
// those labels show: a largest value that reads 0 there is noise too.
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

// One unit of the last decimal of a number written with `decimals`
// decimals (0..15): 3 -> 0.001.
double LabelUnit(int decimals);

// True when `value` is written as 0 (or -0) with `decimals` decimals, as
// FixedText rounds it; a NaN reads as nothing, so as 0 too.
bool ReadsAsZero(double value, int decimals);

// The range of a plot whose scale is labelled with `decimals` decimals:
// `largest` (never negative), or, when that reads 0 in the labels, `nominal`
// but never less than one unit of their last decimal, so that rounding noise
// lies on the axis instead of filling the plot. Where a tick inside the range
// is labelled too, at the fraction `innerTick` of it (0.5 for half the
// range), the range is enough whole units for that label to read at least
// one unit, and another value than the end's.
double LabelledRange(double largest, int decimals, double nominal = 0, double innerTick = 1);

} // namespace voran
