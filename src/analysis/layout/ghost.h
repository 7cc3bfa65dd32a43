// Double-bounce ghosts: light reflected back at a later surface i, forward
// again at an earlier surface j, then on through the rest of the design to
// the image plane. The path is built once per pair and serves the real-ray
// trace (through the kernel's one surface loop) and the paraxial trace.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/design.h"
#include "model/kernel.h"
#include "model/paraxial_trace.h"

namespace voran {

// The surfaces of ghost pair (first, second), N >= first > second >= 1: 1..first
// forward with the reflection at first, first-1 down to second backwards with
// the reflection at second, second+1..N forward. Distances are those before
// each step along the path; the indices are `index`'s (negative backwards).
// Throws InputError unless 1 <= second < first <= N.
std::vector<PathStep> GhostPath(const Design& d, const IndexColumn& index, int first, int second);

// Whether (first, second) is a ghost pair of an N-surface design.
bool IsGhostPair(int surfaceCount, int first, int second);

// First-order data of one ghost, mm; empty when a step of the near-axis
// trace fails (sine of incidence or refraction beyond 1).
struct GhostFirstOrder {
    std::optional<float> efl, bfl;
};
// The near-axis Q-U trace along the ghost path at wavelength slot 1. A ghost
// that leaves parallel to the axis gets U' = 1e-7 (1e-6 for a finite object).
// The focal length does not depend on the object, so for a finite object it
// comes from a second ray parallel to the axis along the same path.
GhostFirstOrder TraceGhostParaxial(const Design& d, int first, int second);

// The beam and image plane of the ghost table.
struct GhostSettings {
    bool fullField = false;  // false: on axis
    double fieldAngleY = 0;  // degrees, the lens data's half-field angles
    double fieldAngleX = 0;  // used with fullField
    double imageDistance = 0; // "Actual BFL": from the last vertex to the flat image plane
};

// One ghost pair's real-ray spot on the image plane.
struct GhostSpot {
    int raysTraced = 0, passed = 0;
    // The chief ray's landing point; empty when it failed on the way.
    std::optional<double> chiefX, chiefY;
    std::vector<double> landX, landY; // the rays that passed, in tracing order
};

// Traces the chief ray and the pupil grid `xs`, `ys` (element 0 the chief
// ray) along the ghost path `path`. A ray outside a rim (+0.1 mm) or inside
// an obstruction screen is vignetted but traced on, so the chief ray still
// lands; a ray that fails anywhere, the image plane included, ends there and
// counts as vignetted.
GhostSpot TraceGhostSpot(Kernel& kernel, const std::vector<PathStep>& path,
                         const std::vector<double>& xs, const std::vector<double>& ys,
                         const RayTraceOptions& opt);

struct GhostRow {
    int first = 0, second = 0;
    // Empty when no ghost ray reaches the image plane.
    std::optional<double> blurDiameter;
    // Distance of the chief ray's landing point from the axis; empty when it failed.
    std::optional<double> blurHeight;
    GhostFirstOrder firstOrder;
    float passedPercent = 0;
};

// Every pair in the table's order (N, 1), (N, 2), .., (N, N-1), (N-1, 1), .., (2, 1).
std::vector<std::pair<int, int>> GhostPairs(int surfaceCount);

// The whole table: the pupil grid of density 16 (the half pupil of a centred
// system, whose x extent is then doubled), the pairs spread over the cores.
// `progress(rows, done)` is called on the calling thread after each batch
// of pairs; rows[0..done) are then final. Throws InputError("Error ! Check
// data ") when the beam gives no pupil grid.
using GhostProgress = std::function<void(const std::vector<GhostRow>& rows, int done)>;
std::vector<GhostRow> GhostTable(const Design& d, const GhostSettings& settings,
                                 const GhostProgress& progress = {});

// The seven cells of a row: i, j, blur diameter, blur height, EFL, BFL with 3
// decimals ("n/a" when empty) and the per cent passed with 2.
std::vector<std::string> GhostRowTexts(const GhostRow& row);

} // namespace voran
