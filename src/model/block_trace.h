// The block trace of each instruction set it is built for (one translation
// unit each, the same source), and the choice among them by the CPU.
#pragma once

#include <vector>

#include "model/ray_block.h"

namespace voran {

struct RayTraceOptions;

// Traces every lane of `b` (all kLanes of them) from its start point to
// `end`; never throws: a failing lane keeps its first failure code.
using TraceLanesFn = void (*)(const TraceTable&, const RayTraceOptions&, BlockEnd, RayBlock&);

namespace block_baseline {
void TraceLanes(const TraceTable& t, const RayTraceOptions& opt, BlockEnd end, RayBlock& b);
}
namespace block_avx2 {
void TraceLanes(const TraceTable& t, const RayTraceOptions& opt, BlockEnd end, RayBlock& b);
}
namespace block_avx512 {
void TraceLanes(const TraceTable& t, const RayTraceOptions& opt, BlockEnd end, RayBlock& b);
}

// The block trace for `target`; the baseline one for a target not built.
TraceLanesFn BlockTraceFor(BlockTarget target);

} // namespace voran
