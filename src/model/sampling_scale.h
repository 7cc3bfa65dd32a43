// The ray sampling's own lengths: the pupil grids' tolerances and rows kept
// off the axis, the margin beyond a half-diameter, the heights of near-axis
// rays and the offsets, zones and steps of the analyses. They are written in
// mm for an entrance beam of kFullSamplingBeam half-diameter and more; a
// narrower beam takes them in proportion, so that a design and its copy
// scaled by any factor are sampled alike and give the same figures at that
// scale. Every such length goes through here.
#pragma once

#include "model/design.h"

namespace voran {

// The entrance-beam half-diameter, mm, from which the lengths stand as written.
constexpr double kFullSamplingBeam = 5;

// The factor of the sampling lengths for an entrance beam of half-diameter
// `beamRadius` (mm): 1 from kFullSamplingBeam up, and for a beam of 0 or
// less, which samples nothing; beamRadius / kFullSamplingBeam below it.
inline double SamplingScale(double beamRadius) {
    return beamRadius > 0 && beamRadius < kFullSamplingBeam ? beamRadius / kFullSamplingBeam : 1.0;
}
inline double SamplingScale(const Design& d) { return SamplingScale(d.EntranceBeamRadius); }

// A length written as `mm`, for the design's beam: exactly `mm` from
// kFullSamplingBeam up.
inline double SamplingLength(const Design& d, double mm) { return mm * SamplingScale(d); }

// An area written as `mm2` (mm²), for a beam of half-diameter `beamRadius`.
inline double SamplingArea(double beamRadius, double mm2) {
    const double s = SamplingScale(beamRadius);
    return mm2 * s * s;
}

} // namespace voran
