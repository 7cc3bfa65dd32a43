// One point of a wavefront sweep (Strehl ratio or RMS wavefront against
// focus, wavelength or field): the wavefront of a 32 x 32 pupil grid of real
// rays against the reference sphere centred on the chief ray's image point,
// on a flat image plane at the point's distance, reduced to its RMS about the
// mean and its Strehl ratio (of the error without its tilt). A sweep
// evaluates its points on every core.
#pragma once

#include <optional>
#include <vector>

#include "analysis/wavefront/wavefront_sampler.h"
#include "model/design.h"
#include "model/paraxial_trace.h"

namespace voran {

struct SweepPoint {
    // The index column traced: a wavelength slot's, or one computed at
    // `wavelength` micrometres from every surface's medium.
    int slot = 1;
    std::optional<float> wavelength{};
    double imageDistance = 0;      // flat image plane, mm behind the last vertex
    double fieldY = 0, fieldX = 0; // radians, object at infinity
    double objectHeight = 0;       // finite object, mm
};

struct SweepPointResult {
    double rms = 0;    // waves, about the mean
    double strehl = 1; // of the error with piston and tilt out (WavefrontStats)
    int count = 0;     // samples whose ray passed
};

// The signed index after every surface at `wavelength` micrometres, from each
// surface's medium; element 0 (object space) is 1. A wavelength that is not
// positive, or a medium without an index, throws InputError; an unknown glass
// throws the catalog's error.
IndexColumn SweepIndexColumn(const Design& design, float wavelength);

// How a point samples its wavefront: a 32 x 32 grid against the chief ray's
// reference sphere on a flat image plane, rays ending where they are
// clipped, indices in double precision. Throws InputError for a slot with no
// wavelength or an index of 0, and the catalog's errors of
// SweepIndexColumn.
WavefrontSettings SweepPointSampling(const Design& design, const SweepPoint& point);

// One point. A ray that misses a surface or the reference sphere, or no ray
// passing at all, throws (the kernel's typed errors, InputError); an index of
// 0 in the traced column of a defined surface throws InputError.
SweepPointResult EvaluateSweepPoint(const Design& design, const SweepPoint& point);

// Every point, on every core; the results are those of a serial run, and the
// first failing point's error (in point order) is thrown.
std::vector<SweepPointResult> EvaluateSweep(const Design& design,
                                            const std::vector<SweepPoint>& points);

} // namespace voran
