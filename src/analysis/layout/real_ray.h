// One real ray traced through the design and listed surface by surface:
// where it meets each surface in that surface's own frame, whether it is
// clipped there, and where it lands on the image plane.
#pragma once

#include <string>
#include <vector>

#include "model/design.h"

namespace voran {

struct RealRaySettings {
    int slot = 1;      // wavelength slot 1..6
    double pupilX = 0; // the ray's start in the entrance pupil, mm
    double pupilY = 0;
    double imageDistance = 0; // the flat image plane behind the last vertex, mm
};

struct RealRayRow {
    int surface;    // 1..N
    double x, y, z; // the intersection in the surface's frame, mm (z the sag)
    bool clipped;   // beyond the half-diameter (+0.1 mm), or inside a screen
};

struct RealRayResult {
    std::vector<RealRayRow> rows; // the surfaces the ray reached
    bool landed = false;          // the ray reached the image plane
    double imageX = 0, imageY = 0, imageZ = 0;
    // When the ray could not go on: the surface (0 on the way from the
    // pupil to the first vertex, N + 1 the image plane) and the kernel's
    // reason; the rows before it stand.
    bool failed = false;
    int failedAt = 0;
    std::string failure;
    bool uncentred = false; // the design is decentred or tilted: frames are local
};

// Traces the ray from the full field of the design (object at infinity) or
// from the top of the object (finite object), with the index column of
// `slot` as it is now, rounded to single precision. Throws InputError for a
// slot without indices; a ray that fails ends the rows (failed).
RealRayResult TraceRealRay(const Design& design, const RealRaySettings& settings);

// A pupil coordinate kept within the beam: beyond +R it becomes R, below
// -R it becomes -R.
double ClampToBeam(double coordinate, double beamRadius);

} // namespace voran
