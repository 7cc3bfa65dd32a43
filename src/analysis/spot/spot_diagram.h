// The polychromatic spot diagram of one field point: every ray of a pupil
// grid, for each chosen wavelength, traced to the image surface; where the
// rays land relative to the chief ray of the first wavelength, and the
// spot's diameter, centroid, RMS radius, image height and vignetted share.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "model/design.h"

namespace voran {

struct SpotSettings {
    int gridDensity = 10;     // grid steps across the pupil radius
    bool fullField = false;   // false: on axis
    double fieldYDegrees = 0; // half-field angles used for the full field
    double fieldXDegrees = 0;
    double imageRadius = 0;                          // radius of the image surface; 0 is flat
    double imageDistance = 0;                        // from the last vertex; 0 is the vertex itself
    std::array<bool, kMaxWavelengths> wavelengths{}; // wavelength slots 1..6 to trace
    // A finite object's point, mm along y; when not set, the design's
    // ObjectHeight for the full field and the axis on axis.
    std::optional<double> objectHeight;
};

struct SpotRay {
    double x, y; // landing point on the image surface, mm
    int slot;    // wavelength slot 1..6
    bool vignetted;
};

struct SpotDiagramResult {
    // False when no ray passed (no slot chosen, or all vignetted): the
    // statistics below are not computed.
    bool computed = false;
    // The whole pupil was traced (the design is uncentred or the field has
    // an X component); otherwise the half x >= 0 was, and the other half is
    // its mirror image.
    bool uncentred = false;
    double referenceX = 0, referenceY = 0; // landing of the first chief ray
    std::vector<SpotRay> rays;             // every traced ray once, in order
    int raysTraced = 0;
    int passed = 0, vignetted = 0;       // counts, doubled for a mirrored half pupil
    double diameter = 0;                 // the larger extent in x or y, mm
    double centroidX = 0, centroidY = 0; // weighted, relative to the reference
    double varianceX = 0, varianceY = 0;
    double rmsRadius = 0;
    float imageHeight = 0; // signed distance of the reference from the axis
    float vignettedPercent = 0;
    // The counts the window shows (the traced chief ray of an uncentred
    // system counts once more).
    int shownTotal = 0, shownPassed = 0, shownVignetted = 0;
};

// Traces and evaluates the spot diagram. Failures of the trace throw the
// kernel's typed errors (the window shows "Ray-Trace ERROR! ").
SpotDiagramResult ComputeSpotDiagram(const Design& design, const SpotSettings& settings);

// The same into `into`, whose ray buffer is kept: a caller that computes
// again and again into one result allocates nothing after the first time.
// After a throw `into` holds no valid result.
void ComputeSpotDiagram(const Design& design, const SpotSettings& settings,
                        SpotDiagramResult& into);

} // namespace voran
