// The diffraction MTF across the field as its window runs it: the Cooke
// triplet on axis, at 0.7 and at the full 10 degrees. /16 is the default
// "64x64  " sampling on one core, /64 the finest "256x256 " on every core.
#include <benchmark/benchmark.h>

#include "analysis/diffraction/mtf.h"
#include "common/parallel.h"
#include "test_designs.h"

namespace {

// Arguments: N, threads (0 for every core).
void RunMtfField(benchmark::State& state, int n, int threads) {
    auto d = voran::test::CookeTriplet();
    d->FocalRatio = 5;
    voran::DiffractionMtfSettings base;
    base.halfCount = n;
    base.imageDistance = d->ReferenceBfl;
    const std::vector<voran::DiffractionMtfSettings> points =
        voran::MtfFieldPoints(*d, base, 10, 0);
    const int all = voran::ParallelThreadCount();
    voran::SetParallelThreadCount(threads == 0 ? all : threads);
    for (auto _ : state) {
        const std::vector<voran::DiffractionMtfResult> r =
            voran::ComputeDiffractionMtfs(*d, points);
        benchmark::DoNotOptimize(r[2].tangential.data());
    }
    voran::SetParallelThreadCount(all);
}

// /16 on one core, /64 on every core, as their targets are set.
void BM_DiffractionMtfField(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RunMtfField(state, n, n == 16 ? 1 : 0);
}
BENCHMARK(BM_DiffractionMtfField)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every sampling on one core: the work itself, whatever the machine's load.
void BM_DiffractionMtfFieldOneCore(benchmark::State& state) {
    RunMtfField(state, static_cast<int>(state.range(0)), 1);
}
BENCHMARK(BM_DiffractionMtfFieldOneCore)
    ->Arg(16)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
