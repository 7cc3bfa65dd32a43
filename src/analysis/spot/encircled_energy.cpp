#include "analysis/spot/encircled_energy.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

#include "analysis/plot_range.h"
#include "model/pupil_grid.h"

namespace voran {

EncircledEnergyResult ComputeEncircledEnergy(const Design& design,
                                             const EncircledEnergySettings& settings,
                                             const std::function<void(int)>& progress) {
    EncircledEnergyResult res;
    ComputeEncircledEnergy(design, settings, res, progress);
    return res;
}

void ComputeEncircledEnergy(const Design& design, const EncircledEnergySettings& settings,
                            EncircledEnergyResult& res, const std::function<void(int)>& progress) {
    std::vector<Landing> buffer = std::move(res.landings);
    res = EncircledEnergyResult{};
    res.landings = std::move(buffer);

    const ImageTrace trace = PrepareImageTrace(design, settings, 0.0001);
    res.uncentred = trace.uncentred;
    thread_local PupilGrid grid; // its buffers are kept from call to call
    grid.GridDensity = static_cast<std::int16_t>(settings.gridDensity);
    BuildPupilGrid(grid, design.EntranceBeamRadius, trace.uncentred);
    const auto n = static_cast<std::size_t>(grid.count() + 1);
    res.vignetted = TraceLandings(design, trace, std::span(grid.PupilGridX.data(), n),
                                  std::span(grid.PupilGridY.data(), n), res.landings, progress);
    res.passed = static_cast<int>(res.landings.size());
    if (res.passed == 0) return;
    res.computed = true;

    if (settings.reference == EnergyReference::ChiefRay) {
        // The chief ray's landing, as the spot diagram finds its centre, also
        // where a central obstruction stops it; a chief ray that cannot be
        // traced at all leaves the first passed ray.
        const Landing ref = UnstoppedLanding(design, trace, grid.PupilGridX[0], grid.PupilGridY[0])
                                .value_or(res.landings.front());
        res.referenceX = ref.x;
        res.referenceY = ref.y;
    } else {
        double sx = 0, sy = 0;
        for (const Landing& l : res.landings)
            sx += l.x, sy += l.y;
        // A centred trace holds the half pupil only; the whole spot is
        // symmetric in x, so its centroid lies on x = 0.
        res.referenceX = trace.uncentred ? sx / res.passed : 0.0;
        res.referenceY = sy / res.passed;
    }
    const double rx = res.referenceX, ry = res.referenceY;
    thread_local std::vector<double> dd; // squared distances from the reference
    dd.resize(res.landings.size());
    double dMax = 0;
    for (std::size_t i = 0; i < dd.size(); ++i) {
        const double dx = res.landings[i].x - rx, dy = res.landings[i].y - ry;
        dd[i] = dx * dx + dy * dy;
        dMax = std::max(dMax, dd[i]);
    }
    res.rMax = std::sqrt(dMax);

    // A spread the radius labels cannot show is rounding noise: a point
    // image, drawn over the Airy radius with every ray inside.
    res.pointImage = ReadsAsZero(res.rMax, kEncircledEnergyDecimals);
    if (res.pointImage) {
        res.rMax = LabelledRange(res.rMax, kEncircledEnergyDecimals, design.AiryRadius);
        const float step = static_cast<float>(res.rMax / EncircledEnergyResult::kRadii);
        float r = step;
        for (int k = 0; k < EncircledEnergyResult::kRadii; ++k, r += step) {
            res.radii[static_cast<std::size_t>(k)] = r;
            res.counts[static_cast<std::size_t>(k)] = res.passed;
            res.shares[static_cast<std::size_t>(k)] = 100.0;
        }
        return;
    }

    // The radii accumulate in single precision, so the ray at exactly rMax
    // may fall outside the last circle.
    const float step = static_cast<float>(res.rMax / EncircledEnergyResult::kRadii);
    std::array<double, EncircledEnergyResult::kRadii> r2{};
    float r = step;
    for (std::size_t k = 0; k < r2.size(); ++k, r += step) {
        res.radii[k] = r;
        r2[k] = static_cast<double>(r) * static_cast<double>(r);
    }
    for (const double d : dd)
        for (std::size_t k = 0; k < r2.size(); ++k)
            res.counts[k] += d < r2[k] ? 1 : 0;
    for (std::size_t k = 0; k < r2.size(); ++k)
        res.shares[k] = static_cast<double>(res.counts[k]) / res.passed * 100;
}

} // namespace voran
