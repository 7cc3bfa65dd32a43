#include "analysis/layout/footprint.h"

#include <algorithm>
#include <cmath>

#include "analysis/layout/vignetting.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "model/kernel.h"
#include "model/pupil_grid.h"
#include "model/sampling_scale.h"

namespace voran {

namespace {
constexpr int kFootprintDensity = 20;
// The object point of an on-axis finite object, just off the axis, mm
// (times the design's SamplingScale).
constexpr double kOnAxisObjectHeight = 0.0001;
} // namespace

FootprintGrid BuildFootprintGrid(double beamRadius) {
    // A radius of 0 would step by 0 for ever.
    if (!(beamRadius > 0) || !std::isfinite(beamRadius))
        throw InputError("The entrance beam radius must be greater than 0 !");
    FootprintGrid g;
    const double r = beamRadius;
    const double offset = static_cast<float>(-r);
    const double step = std::fabs(r / kFootprintDensity);
    const double scale = SamplingScale(r);
    const double rr = r * r + SamplingArea(r, 0.00001);
    // 2N + 1 rows and columns from rim to rim, counted; the offset starts at
    // the radius in single precision, so a rim point is kept whichever way
    // that rounds.
    constexpr int n = kFootprintDensity;
    double y = r;
    for (int row = 0; row <= 2 * n; ++row, y -= step) {
        const double py = OffAxisRow(y, scale);
        double u = 0;
        for (int c = 0; c <= 2 * n; ++c, u += step) {
            const double px = u + offset;
            if (OnOrInsideRim(c - n, n - row, n) || px * px + py * py <= rr) {
                g.x.push_back(px);
                g.y.push_back(py);
            }
        }
    }
    return g;
}

std::optional<int> FootprintSurface(const Design& design, double typed) {
    const int n = design.SurfaceCount;
    if (typed < 0) throw InputError("The surface number cannot be negative !");
    if (typed == 0 || typed > n) return std::nullopt;
    const int s = static_cast<int>(RoundHalfEven(typed));
    if (s < 1) return std::nullopt; // below one half: no surface
    if (!(design.HalfDiameter[s].toNumber() > 0))
        throw InputError("Surface " + std::to_string(s) + " has no half-diameter !");
    if (!(design.EntranceBeamRadius > 0))
        throw InputError("The entrance beam radius must be greater than 0 !");
    return s;
}

FootprintResult ComputeFootprint(const Design& design, const FootprintSettings& settings) {
    FootprintResult res;
    const std::optional<int> surface = FootprintSurface(design, settings.surface);
    if (!surface) return res;
    const int s = *surface;
    const FootprintGrid grid = BuildFootprintGrid(design.EntranceBeamRadius);

    VignettingField field;
    if (settings.fullField) {
        field.angleY = settings.fieldYDegrees * kRadiansPerDegree;
        field.angleX = settings.fieldXDegrees * kRadiansPerDegree;
        field.objectHeight = design.ObjectHeight;
    } else {
        field.objectHeight = SamplingLength(design, kOnAxisObjectHeight);
    }
    Kernel kernel(design);
    kernel.UseIndexSlot(1, true); // the working column is single precision
    const RayTraceOptions opt = VignettingTraceOptions(field, s);
    RayTraceOptions stopping = opt;
    stopping.stopAtClip = true;

    const int total = grid.count() + 1;
    res.dots.reserve(static_cast<std::size_t>(total));
    const BlockTarget target = BestBlockTarget();
    RayBlock b;
    for (int first = 0; first < total; first += RayBlock::kLanes) {
        b.count = std::min(RayBlock::kLanes, total - first);
        for (int j = 0; j < b.count; ++j) {
            b.startX[static_cast<std::size_t>(j)] = grid.x[static_cast<std::size_t>(first + j)];
            b.startY[static_cast<std::size_t>(j)] = grid.y[static_cast<std::size_t>(first + j)];
        }
        kernel.TraceBlockLanes(b, opt, BlockEnd::LastSurface, target);
        for (int j = 0; j < b.count; ++j) {
            const auto lane = static_cast<std::size_t>(j);
            ++res.traced;
            if (b.failure[lane] != steps::kTraced) {
                // Traced again to its first clip: a ray clipped before it
                // failed has no dot and counts as clipped; one that was not
                // throws its error.
                kernel.RetraceLane(b, j, stopping, BlockEnd::LastSurface);
                ++res.clipped;
                continue;
            }
            const bool clipped = b.RayVignetted[lane] > 0;
            res.clipped += clipped;
            res.dots.push_back({b.RayX[lane], b.RayY[lane], clipped});
        }
    }
    res.surface = s;
    res.halfDiameter = design.HalfDiameter[s].toNumber();
    res.clippedPercent = static_cast<float>(100.0 * res.clipped / res.traced);
    return res;
}

} // namespace voran
