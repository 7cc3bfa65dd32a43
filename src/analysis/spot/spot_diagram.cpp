#include "analysis/spot/spot_diagram.h"

#include <algorithm>
#include <cmath>

#include "model/grid_trace.h"
#include "model/kernel.h"

namespace voran {

SpotDiagramResult ComputeSpotDiagram(const Design& design, const SpotSettings& settings) {
    SpotDiagramResult res;
    const double angleY = settings.fullField ? settings.fieldYDegrees * kRadiansPerDegree : 0;
    const double angleX = settings.fullField ? settings.fieldXDegrees * kRadiansPerDegree : 0;
    // The flag is this computation's own: an X field needs the whole pupil,
    // and so does a decentred or tilted design, X field or not.
    res.uncentred = design.UncenteredFlag != 0 || angleX != 0;

    PupilGrid grid;
    grid.GridDensity = static_cast<std::int16_t>(settings.gridDensity);
    BuildPupilGrid(grid, design.EntranceBeamRadius, res.uncentred);

    const Kernel kernel(design);
    RayTraceOptions opt;
    const auto dir = FieldDirection(angleY, angleX);
    opt.fieldL = dir[0];
    opt.fieldM = dir[1];
    opt.fieldN = dir[2];
    opt.imageDistance = settings.imageDistance;
    opt.imageRadius = settings.imageRadius;

    std::array<int, kMaxWavelengths> slots{};
    std::array<float, kMaxWavelengths + 1> weights{};
    std::size_t slotCount = 0;
    for (int slot = 1; slot <= kMaxWavelengths; ++slot) {
        if (!settings.wavelengths[static_cast<std::size_t>(slot - 1)]) continue;
        slots[slotCount++] = slot;
        weights[static_cast<std::size_t>(slot)] = design.WavelengthWeight[slot];
    }
    const int total = static_cast<int>(slotCount) * (grid.count() + 1);
    res.rays.resize(static_cast<std::size_t>(total));
    TraceGridSlots(kernel, grid, std::span<const int>(slots.data(), slotCount), true, opt,
                   [&](int r, int slot, const RayBlock& b, std::size_t j) {
                       res.rays[static_cast<std::size_t>(r)] = {b.RayX[j], b.RayY[j], slot,
                                                                b.RayVignetted[j] > 0};
                   });
    res.raysTraced = total;
    if (total == 0) return res;
    res.referenceX = res.rays[0].x;
    res.referenceY = res.rays[0].y;
    int passed = 0, vignetted = 0;
    for (const SpotRay& r : res.rays)
        r.vignetted ? ++vignetted : ++passed;
    if (passed == 0) return res;
    res.computed = true;

    // A centred system's other half pupil is the mirror image in x: every
    // passed ray, then each again with x negated.
    auto forEachPassed = [&](auto&& f) {
        for (const SpotRay& r : res.rays)
            if (!r.vignetted) f(r.x, r.y, weights[static_cast<std::size_t>(r.slot)]);
        if (!res.uncentred)
            for (const SpotRay& r : res.rays)
                if (!r.vignetted) f(-r.x, r.y, weights[static_cast<std::size_t>(r.slot)]);
    };
    if (!res.uncentred) passed *= 2, vignetted *= 2;
    res.passed = passed;
    res.vignetted = vignetted;

    double maxX = -100000, minX = 100000, maxY = -100000, minY = 100000;
    double sx = 0, sy = 0;
    float weightSum = 0;
    forEachPassed([&](double x, double y, float weight) {
        maxX = std::max(maxX, x);
        minX = std::min(minX, x);
        maxY = std::max(maxY, y);
        minY = std::min(minY, y);
        sx += weight * (x - res.referenceX);
        sy += weight * (y - res.referenceY);
        weightSum += weight;
    });
    res.diameter = std::max(std::fabs(maxX - minX), std::fabs(maxY - minY));
    if (weightSum == 0) throw MathError(MathFailure::DivisionByZero, "wavelength weights of 0");
    res.centroidX = sx / weightSum;
    res.centroidY = sy / weightSum;
    double vx = 0, vy = 0;
    forEachPassed([&](double x, double y, float weight) {
        const double dx = x - res.referenceX - res.centroidX;
        const double dy = y - res.referenceY - res.centroidY;
        vx += weight * dx * dx;
        vy += weight * dy * dy;
    });
    res.varianceX = vx / weightSum;
    res.varianceY = vy / weightSum;
    res.rmsRadius = std::sqrt(res.varianceX + res.varianceY);

    const float height = static_cast<float>(
        std::sqrt(res.referenceX * res.referenceX + res.referenceY * res.referenceY));
    res.imageHeight = res.referenceY < 0 ? -height : height;
    res.vignettedPercent =
        static_cast<float>(res.vignetted) / static_cast<float>(res.passed + res.vignetted) * 100.0f;
    const int extra = res.uncentred ? 1 : 0;
    res.shownTotal = res.passed + res.vignetted + extra;
    res.shownPassed = res.passed + extra;
    res.shownVignetted = res.vignetted;
    return res;
}

} // namespace voran
