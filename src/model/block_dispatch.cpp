// The choice of the block trace by the CPU the program runs on. Every
// target gives the same bits; they differ only in speed.
#include "model/block_trace.h"

#include "model/kernel.h"

namespace voran {

namespace {

bool CpuRuns(BlockTarget target) {
    switch (target) {
    case BlockTarget::Baseline: return true;
#if defined(VORAN_BLOCK_X86)
    case BlockTarget::Avx2: return __builtin_cpu_supports("avx2");
    case BlockTarget::Avx512: return __builtin_cpu_supports("avx512f");
#endif
    default: return false;
    }
}

} // namespace

TraceLanesFn BlockTraceFor(BlockTarget target) {
#if defined(VORAN_BLOCK_X86)
    if (target == BlockTarget::Avx2) return block_avx2::TraceLanes;
    if (target == BlockTarget::Avx512) return block_avx512::TraceLanes;
#else
    (void)target;
#endif
    return block_baseline::TraceLanes;
}

std::vector<BlockTarget> RunnableBlockTargets() {
    std::vector<BlockTarget> targets;
    for (BlockTarget t : {BlockTarget::Baseline, BlockTarget::Avx2, BlockTarget::Avx512})
        if (CpuRuns(t)) targets.push_back(t);
    return targets;
}

// AVX-512 where the CPU has it: it kept the bits and was the fastest.
BlockTarget BestBlockTarget() {
    static const BlockTarget best = CpuRuns(BlockTarget::Avx512) ? BlockTarget::Avx512
                                    : CpuRuns(BlockTarget::Avx2) ? BlockTarget::Avx2
                                                                 : BlockTarget::Baseline;
    return best;
}

const char* BlockTargetName(BlockTarget target) {
    switch (target) {
    case BlockTarget::Avx2: return "avx2";
    case BlockTarget::Avx512: return "avx512";
    default: return "baseline";
    }
}

} // namespace voran
