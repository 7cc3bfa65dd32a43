// The colours of the wavefront map: five equal bands from the smallest OPD
// (black) through blue, cyan, green and yellow to the largest (red); a cell
// without a ray is white. The colour bar beside the map runs the same ramp.
#pragma once

#include <cstdint>
#include <vector>

namespace voran {

struct WavefrontSample;
struct WavefrontStats;

// The window writes the peak-to-valley and the colour bar's marks with 4
// decimals, waves.
constexpr int kWavefrontLabelDecimals = 4;

// True when a wavefront's peak-to-valley `pv` (waves) reads 0 in those
// labels: it is drawn in one colour and without relief, since its bands
// would only show rounding noise.
bool IsFlatWavefront(double pv);

// The colour (red in the low byte) of an OPD `w` (waves) on a map whose
// valid values run from `min` to min + `pv`. A value on a band limit
// belongs to the lower band; `min` itself is black, the largest red.
// A flat wavefront is green throughout.
std::int32_t WavefrontMapColour(double w, double min, double pv);

// The colour of ramp step `level` 0..1279 of the colour bar, bottom (black)
// to top (red).
std::int32_t WavefrontBarColour(int level);

// Every cell of a sample, row by row: its band colour, white without a ray.
// `stats` are the sample's, in waves.
std::vector<std::int32_t> WavefrontMapColours(const WavefrontSample& sample,
                                              const WavefrontStats& stats);

} // namespace voran
