// The trace every pupil-grid analysis runs: each point of a pupil grid, for
// each of several wavelength slots, through the kernel's block path on all
// cores. Ray r (slot by slot, grid order within a slot, element 0 first)
// reaches the caller's `take` with its place, so callers that write only
// that place, or sum in fixed stretches of places, get the same results
// whatever the number of threads.
#pragma once

#include <algorithm>
#include <span>
#include <type_traits>
#include <utility>

#include "common/parallel.h"
#include "model/kernel.h"
#include "model/pupil_grid.h"

namespace voran {

// Rays a thread takes at a time: enough work to be worth waking it.
constexpr int kGridRaysPerChunk = 1024;

// Traces the start points (xs[i], ys[i]) for each slot to `end` and calls
// take(r, slot, block) for every traced block, where lane j of `block`
// holds the registers of ray r + j (j < block.count); a `take` that also
// takes a Kernel& gets the chunk's own kernel, to land the lanes of a block
// traced to the last surface (Kernel::LaneRegisters). The rays of one call
// share a slot and a chunk of kGridRaysPerChunk places; the calls of a
// chunk come in ray order on one thread. The index column of each slot is
// rounded to single precision when `singleIndex`; slot 0 traces with the
// column `kernel` holds. After a chunk's last block, done(begin, end) runs
// on the same thread, while what `take` wrote for rays begin..end-1 is
// still in its cache. A failing ray throws its one-ray error; of several,
// the first in ray order.
template <typename Take, typename Done>
void TraceGridSlotsTo(BlockEnd end, const Kernel& kernel, std::span<const double> xs,
                      std::span<const double> ys, std::span<const int> slots, bool singleIndex,
                      const RayTraceOptions& opt, Take&& take, Done&& done) {
    const int perSlot = static_cast<int>(std::min(xs.size(), ys.size()));
    const int total = static_cast<int>(slots.size()) * perSlot;
    ParallelFor(total, kGridRaysPerChunk, [&](int begin, int stop) {
        Kernel k = kernel;
        RayBlock b;
        int tracedSlot = 0;
        for (int r = begin; r < stop; r += b.count) {
            const int s = r / perSlot, p = r - s * perSlot;
            const int slot = slots[static_cast<std::size_t>(s)];
            if (slot != tracedSlot) k.UseIndexSlot(slot, singleIndex), tracedSlot = slot;
            b.count = std::min({stop - r, perSlot - p, RayBlock::kLanes});
            for (int j = 0; j < b.count; ++j) {
                const auto from = static_cast<std::size_t>(p + j);
                b.startX[static_cast<std::size_t>(j)] = xs[from];
                b.startY[static_cast<std::size_t>(j)] = ys[from];
            }
            k.TraceBlock(b, opt, end);
            if constexpr (std::is_invocable_v<Take&, int, int, const RayBlock&, Kernel&>)
                take(r, slot, static_cast<const RayBlock&>(b), k);
            else
                take(r, slot, static_cast<const RayBlock&>(b));
        }
        done(begin, stop);
    });
}

// The same to the image surface.
template <typename Take, typename Done>
void TraceGridSlots(const Kernel& kernel, std::span<const double> xs, std::span<const double> ys,
                    std::span<const int> slots, bool singleIndex, const RayTraceOptions& opt,
                    Take&& take, Done&& done) {
    TraceGridSlotsTo(BlockEnd::Image, kernel, xs, ys, slots, singleIndex, opt,
                     std::forward<Take>(take), std::forward<Done>(done));
}

template <typename Take>
void TraceGridSlots(const Kernel& kernel, std::span<const double> xs, std::span<const double> ys,
                    std::span<const int> slots, bool singleIndex, const RayTraceOptions& opt,
                    Take&& take) {
    TraceGridSlots(kernel, xs, ys, slots, singleIndex, opt, std::forward<Take>(take),
                   [](int, int) {});
}

// The same over the points 0..GridRayCount of a pupil grid.
template <typename Take, typename... Done>
void TraceGridSlots(const Kernel& kernel, const PupilGrid& grid, std::span<const int> slots,
                    bool singleIndex, const RayTraceOptions& opt, Take&& take, Done&&... done) {
    static_assert(sizeof...(Done) <= 1, "one chunk-end callback at most");
    const auto n = static_cast<std::size_t>(grid.count() + 1);
    TraceGridSlots(kernel, std::span<const double>(grid.PupilGridX.data(), n),
                   std::span<const double>(grid.PupilGridY.data(), n), slots, singleIndex, opt,
                   std::forward<Take>(take), std::forward<Done>(done)...);
}

} // namespace voran
