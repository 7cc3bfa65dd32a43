#include "analysis/spot/spot_diagram.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "analysis/spot/spot_spread.h"
#include "common/parallel.h"
#include "model/grid_trace.h"
#include "model/kernel.h"
#include "model/pupil_grid.h"

namespace voran {

SpotDiagramResult ComputeSpotDiagram(const Design& design, const SpotSettings& settings) {
    SpotDiagramResult res;
    ComputeSpotDiagram(design, settings, res);
    return res;
}

void ComputeSpotDiagram(const Design& design, const SpotSettings& settings,
                        SpotDiagramResult& res) {
    std::vector<SpotRay> buffer = std::move(res.rays);
    res = SpotDiagramResult{};
    res.rays = std::move(buffer);
    const double angleY = settings.fullField ? settings.fieldYDegrees * kRadiansPerDegree : 0;
    const double angleX = settings.fullField ? settings.fieldXDegrees * kRadiansPerDegree : 0;
    // The flag is this computation's own: an X field needs the whole pupil,
    // and so does a decentred or tilted design, X field or not.
    res.uncentred = design.UncenteredFlag != 0 || angleX != 0;

    // The grid is kept from call to call and built again only when it
    // changes: a focus or field sweep traces one grid many times.
    thread_local PupilGrid grid;
    thread_local struct {
        int density = 0;
        double radius = 0;
        bool uncentred = false;
    } built;
    if (built.density != settings.gridDensity || built.radius != design.EntranceBeamRadius ||
        built.uncentred != res.uncentred) {
        built = {};
        grid.GridDensity = static_cast<std::int16_t>(settings.gridDensity);
        BuildPupilGrid(grid, design.EntranceBeamRadius, res.uncentred);
        built = {settings.gridDensity, design.EntranceBeamRadius, res.uncentred};
    }

    const Kernel kernel(design);
    RayTraceOptions opt;
    const auto dir = FieldDirection(angleY, angleX);
    opt.setField(dir);
    opt.imageDistance = settings.imageDistance;
    opt.imageRadius = settings.imageRadius;
    // A finite object's point: on the axis for the on-axis spot.
    if (settings.objectHeight || !settings.fullField) {
        opt.axialObject = true;
        opt.objectHeight = settings.objectHeight.value_or(0.0);
    }

    std::array<int, kMaxWavelengths> slots{};
    std::array<float, kMaxWavelengths + 1> weights{};
    std::size_t slotCount = 0;
    for (int slot = 1; slot <= kMaxWavelengths; ++slot) {
        if (!settings.wavelengths[static_cast<std::size_t>(slot - 1)]) continue;
        slots[slotCount++] = slot;
        weights[static_cast<std::size_t>(slot)] = design.WavelengthWeight[slot];
    }
    const int total = static_cast<int>(slotCount) * (grid.count() + 1);
    res.raysTraced = total;
    if (total == 0) {
        res.rays.clear(); // no ray of an earlier run is left to draw
        return;
    }
    // The first chief ray is the reference of every sum; the one-ray trace
    // gives its bits, and a failure there is the first a serial run meets.
    {
        Kernel k = kernel;
        k.UseIndexSlot(slots[0], true);
        k.TraceRayToImage(grid.PupilGridX[0], grid.PupilGridY[0], opt);
        res.referenceX = k.RayX;
        res.referenceY = k.RayY;
    }
    const double refX = res.referenceX, refY = res.referenceY;

    // The sums run over the traced chunks, each into its own partial, and the
    // partials are added in order: the same bits on any number of threads. A
    // centred system's other half pupil is the mirror image in x: each passed
    // ray counts again with x negated.
    struct alignas(128) Moments { // a cache-line pair each: no sharing between threads
        double maxX = -100000, minX = 100000, maxY = -100000, minY = 100000;
        double sx = 0, sy = 0;
        float weight = 0;
        int passed = 0, vignetted = 0;
        SpotSpread spread; // about the chunk's own mean
    };
    const int chunks = (total - 1) / kGridRaysPerChunk + 1;
    std::vector<Moments> part(static_cast<std::size_t>(chunks));
    auto forPassed = [&](const SpotRay& ray, auto&& g) {
        if (ray.vignetted) return;
        const float w = weights[static_cast<std::size_t>(ray.slot)];
        g(ray.x, ray.y, w);
        if (!res.uncentred) g(-ray.x, ray.y, w);
    };
    res.rays.resize(static_cast<std::size_t>(total)); // every element is written below
    TraceGridSlots(
        kernel, grid, std::span<const int>(slots.data(), slotCount), true, opt,
        [&](int first, int slot, const RayBlock& b) {
            // Sums in locals, stored once a block.
            Moments& part_ = part[static_cast<std::size_t>(first / kGridRaysPerChunk)];
            Moments m = part_;
            for (std::size_t j = 0; j < static_cast<std::size_t>(b.count); ++j) {
                SpotRay& ray = res.rays[static_cast<std::size_t>(first) + j];
                ray = {b.RayX[j], b.RayY[j], slot, b.RayVignetted[j] > 0};
                ray.vignetted ? ++m.vignetted : ++m.passed;
                forPassed(ray, [&](double x, double y, float w) {
                    m.maxX = std::max(m.maxX, x);
                    m.minX = std::min(m.minX, x);
                    m.maxY = std::max(m.maxY, y);
                    m.minY = std::min(m.minY, y);
                    m.sx += w * (x - refX);
                    m.sy += w * (y - refY);
                    m.weight += w;
                });
            }
            part_ = m;
        },
        [&](int begin, int end) {
            // The chunk's spread about its own mean, from rays still in the
            // cache; a second pass over all rays would read them from memory.
            const SpotSpread c = SpreadOf(
                std::span<const SpotRay>(res.rays).subspan(static_cast<std::size_t>(begin),
                                                           static_cast<std::size_t>(end - begin)),
                weights, refX, refY, !res.uncentred);
            part[static_cast<std::size_t>(begin / kGridRaysPerChunk)].spread = c;
        });
    Moments all;
    for (const Moments& m : part) {
        all.maxX = std::max(all.maxX, m.maxX);
        all.minX = std::min(all.minX, m.minX);
        all.maxY = std::max(all.maxY, m.maxY);
        all.minY = std::min(all.minY, m.minY);
        all.sx += m.sx;
        all.sy += m.sy;
        all.weight += m.weight;
        all.passed += m.passed;
        all.vignetted += m.vignetted;
    }
    if (all.passed == 0) return;
    res.computed = true;
    const int mirror = res.uncentred ? 1 : 2;
    res.passed = all.passed * mirror;
    res.vignetted = all.vignetted * mirror;
    res.diameter = std::max(std::fabs(all.maxX - all.minX), std::fabs(all.maxY - all.minY));
    if (all.weight == 0) throw MathError(MathFailure::DivisionByZero, "wavelength weights of 0");
    res.centroidX = all.sx / all.weight;
    res.centroidY = all.sy / all.weight;
    // Each chunk's squared deviations moved from its mean to the centroid.
    const double cx = res.centroidX, cy = res.centroidY;
    double vx = 0, vy = 0;
    for (const Moments& m : part) {
        const SpotSpread& c = m.spread;
        vx += c.qx + c.w * (c.mx - cx) * (c.mx - cx);
        vy += c.qy + c.w * (c.my - cy) * (c.my - cy);
    }
    res.varianceX = vx / all.weight;
    res.varianceY = vy / all.weight;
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
}

} // namespace voran
