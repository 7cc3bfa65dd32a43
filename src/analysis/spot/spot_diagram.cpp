#include "analysis/spot/spot_diagram.h"

#include <algorithm>
#include <cmath>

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

    Kernel k(design);
    RayTraceOptions opt;
    const auto dir = FieldDirection(angleY, angleX);
    opt.fieldL = dir[0];
    opt.fieldM = dir[1];
    opt.fieldN = dir[2];
    opt.imageDistance = settings.imageDistance;
    opt.imageRadius = settings.imageRadius;

    struct Landing {
        double x, y;
        float weight;
    };
    std::vector<Landing> passed;
    const int count = grid.count();
    res.rays.reserve(static_cast<std::size_t>(kMaxWavelengths * (count + 1)));
    int vignetted = 0;
    for (int slot = 1; slot <= kMaxWavelengths; ++slot) {
        if (!settings.wavelengths[static_cast<std::size_t>(slot - 1)]) continue;
        k.UseIndexSlot(slot, true);
        const float weight = design.WavelengthWeight[slot];
        for (int p = 0; p <= count; ++p) {
            k.TraceRayToImage(grid.PupilGridX[static_cast<std::size_t>(p)],
                              grid.PupilGridY[static_cast<std::size_t>(p)], opt);
            const bool clipped = k.RayVignetted > 0;
            if (++res.raysTraced == 1) {
                res.referenceX = k.RayX;
                res.referenceY = k.RayY;
            }
            res.rays.push_back({k.RayX, k.RayY, slot, clipped});
            if (clipped)
                ++vignetted;
            else
                passed.push_back({k.RayX, k.RayY, weight});
        }
    }
    if (passed.empty()) return res;
    res.computed = true;

    // A centred system's other half pupil is the mirror image in x.
    if (!res.uncentred) {
        const std::size_t half = passed.size();
        for (std::size_t i = 0; i < half; ++i)
            passed.push_back({-passed[i].x, passed[i].y, passed[i].weight});
        vignetted *= 2;
    }
    res.passed = static_cast<int>(passed.size());
    res.vignetted = vignetted;

    double maxX = -100000, minX = 100000, maxY = -100000, minY = 100000;
    double sx = 0, sy = 0;
    float weightSum = 0;
    for (const Landing& l : passed) {
        maxX = std::max(maxX, l.x);
        minX = std::min(minX, l.x);
        maxY = std::max(maxY, l.y);
        minY = std::min(minY, l.y);
        sx += l.weight * (l.x - res.referenceX);
        sy += l.weight * (l.y - res.referenceY);
        weightSum += l.weight;
    }
    res.diameter = std::max(std::fabs(maxX - minX), std::fabs(maxY - minY));
    if (weightSum == 0) throw MathError(MathFailure::DivisionByZero, "wavelength weights of 0");
    res.centroidX = sx / weightSum;
    res.centroidY = sy / weightSum;
    double vx = 0, vy = 0;
    for (const Landing& l : passed) {
        const double dx = l.x - res.referenceX - res.centroidX;
        const double dy = l.y - res.referenceY - res.centroidY;
        vx += l.weight * dx * dx;
        vy += l.weight * dy * dy;
    }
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

double AiryDiscDiameter(const Design& design) {
    const double lambda = design.Wavelength[1] / 1000; // mm
    if (design.ObjectDistance != 0)
        return design.ImageNA != 0 ? 1.22 * lambda / design.ImageNA : 0.0;
    return 2.44 * lambda * std::fabs(design.FocalRatio);
}

} // namespace voran
