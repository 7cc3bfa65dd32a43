// The trace under the geometric energy analyses: a field point, a set of
// wavelength slots and a focus, and the landing points of every start point
// that passes every surface, slot by slot and in point order, through the
// one grid trace the spot diagram runs.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "analysis/spot/landing.h"
#include "model/design.h"
#include "model/kernel.h"

namespace voran {

struct ImageTraceSettings {
    int gridDensity = 16;     // grid steps across the pupil radius
    bool fullField = false;   // false: on axis
    double fieldYDegrees = 0; // half-field angles used for the full field
    double fieldXDegrees = 0;
    double imageRadius = 0;   // radius of the image surface, mm; 0 is flat
    double imageDistance = 0; // last vertex to image, mm; 0 is ReferenceBfl
    std::array<bool, kMaxWavelengths> wavelengths{true}; // slots 1..6 to trace
};

struct ImageTrace {
    RayTraceOptions opt;
    // The whole pupil is needed: the design is uncentred or the field has an
    // X component. The computation's own flag; the design's is not written.
    bool uncentred = false;
    // The slots to trace, in order (not named `slots`: Qt takes that word).
    std::array<int, kMaxWavelengths> tracedSlots{};
    std::size_t slotCount = 0;
};

// The trace of `settings`. On axis a finite object's point stands
// `axialHeight` mm (times the design's SamplingScale) above the axis.
ImageTrace PrepareImageTrace(const Design& design, const ImageTraceSettings& settings,
                             double axialHeight);

// Traces (xs[i], ys[i]) for every slot of `trace` and writes the passed
// rays' landing points into `passed` (slot by slot, in point order; its
// storage is kept); returns the number of vignetted rays. `progress`, when
// set, gets the percentage done after each slot. A ray that cannot be
// traced throws the kernel's typed error.
int TraceLandings(const Design& design, const ImageTrace& trace, std::span<const double> xs,
                  std::span<const double> ys, std::vector<Landing>& passed,
                  const std::function<void(int)>& progress = {});

// Where the ray from pupil point (x, y) of the first slot of `trace` lands,
// traced through every surface whether or not a clear aperture or a central
// obstruction stops it: the chief ray (the grid's element 0) that centres a
// spot diagram. Nothing when it cannot be traced at all (it misses a
// surface).
std::optional<Landing> UnstoppedLanding(const Design& design, const ImageTrace& trace, double x,
                                        double y);

} // namespace voran
