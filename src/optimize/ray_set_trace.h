// Traces entries 0..RaySetCount of a ray set (the chief ray first) through
// the kernel's block path, handing each traced ray to the caller in order.
#pragma once

#include <algorithm>
#include <span>
#include <utility>

#include "model/kernel.h"
#include "optimize/ray_sets.h"

namespace voran {

// Calls take(j, block, lane) for ray j = 0..xs.size() - 1 in order, lane
// `lane` of `block` holding its registers; ray j starts at (xs[j], ys[j])
// in the entrance pupil. The kernel's index column is the caller's choice.
// A ray that fails throws its one-ray error.
template <typename Take>
void TracePupilPoints(Kernel& k, std::span<const double> xs, std::span<const double> ys,
                      const RayTraceOptions& opt, BlockEnd end, Take&& take) {
    RayBlock b;
    const int total = static_cast<int>(std::min(xs.size(), ys.size()));
    for (int first = 0; first < total; first += RayBlock::kLanes) {
        b.count = std::min(RayBlock::kLanes, total - first);
        for (int j = 0; j < b.count; ++j) {
            const auto from = static_cast<std::size_t>(first + j);
            b.startX[static_cast<std::size_t>(j)] = xs[from];
            b.startY[static_cast<std::size_t>(j)] = ys[from];
        }
        k.TraceBlock(b, opt, end);
        for (int j = 0; j < b.count; ++j)
            take(first + j, static_cast<const RayBlock&>(b), j);
    }
}

// The same over entries 0..RaySetCount of a ray set, the chief ray first.
template <typename Take>
void TraceRaySet(Kernel& k, const RaySet& set, const RayTraceOptions& opt, BlockEnd end,
                 Take&& take) {
    const auto n = static_cast<std::size_t>(set.RaySetCount + 1);
    TracePupilPoints(k, std::span<const double>(set.PupilGridX.data(), n),
                     std::span<const double>(set.PupilGridY.data(), n), opt, end,
                     std::forward<Take>(take));
}

} // namespace voran
