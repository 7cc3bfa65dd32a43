// The geometric encircled energy of one field point: the share of the
// passed rays of the chosen wavelengths (each ray counts once, whatever its
// wavelength's weight) that land strictly inside circles of 20 growing radii
// around the chief ray's landing point or the rays' centroid.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "analysis/spot/image_trace.h"
#include "model/design.h"

namespace voran {

enum class EnergyReference { ChiefRay, Centroid };

struct EncircledEnergySettings : ImageTraceSettings {
    EnergyReference reference = EnergyReference::ChiefRay;
};

// The plot and its table write radii with 4 decimals, mm.
constexpr int kEncircledEnergyDecimals = 4;

struct EncircledEnergyResult {
    static constexpr int kRadii = 20;

    // False when no ray passed (no slot chosen, or every ray vignetted):
    // nothing below is computed and a window keeps what it showed.
    bool computed = false;
    // Every passed ray so near the reference that rMax reads 0 in the
    // radius labels: a point image, whose circles span the Airy radius and
    // hold every ray.
    bool pointImage = false;
    bool uncentred = false; // the whole pupil was traced, not the half x >= 0
    int passed = 0, vignetted = 0;
    std::vector<Landing> landings; // the passed rays, slot by slot in grid order
    // The chief ray's landing, stopped by an obstruction or not (the first
    // passed ray when it cannot be traced), or the plain mean of the
    // landings with x 0 for a centred trace, mm.
    double referenceX = 0, referenceY = 0;
    double rMax = 0;                     // largest distance from the reference, mm
    std::array<float, kRadii> radii{};   // mm, accumulated in single precision
    std::array<int, kRadii> counts{};    // rays strictly inside each radius
    std::array<double, kRadii> shares{}; // counts / passed x 100, percent
};

// Traces the pupil grid (the half x >= 0 of a centred system) of `settings`
// and evaluates the encircled energy; a finite object's on-axis point is
// 0.0001 mm above the axis. `progress`, when set, gets the percentage of the
// trace done. Throws the kernel's typed errors when a ray cannot be traced
// and InputError when the grid cannot be built. The design is not written.
EncircledEnergyResult ComputeEncircledEnergy(const Design& design,
                                             const EncircledEnergySettings& settings,
                                             const std::function<void(int)>& progress = {});

// The same into `into`, whose landing buffer is kept.
void ComputeEncircledEnergy(const Design& design, const EncircledEnergySettings& settings,
                            EncircledEnergyResult& into,
                            const std::function<void(int)>& progress = {});

} // namespace voran
