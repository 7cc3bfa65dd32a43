// A Strehl-against-focus sweep on the Cooke triplet: 21 image planes either
// side of the paraxial focus, 812 rays each, on one core and on every core.
#include <benchmark/benchmark.h>

#include "analysis/sweeps/sweep_point.h"
#include "common/parallel.h"
#include "test_designs.h"

namespace {

void BM_StrehlVsFocus(benchmark::State& state) {
    auto d = voran::test::CookeTriplet();
    std::vector<voran::SweepPoint> points;
    for (int k = 0; k < 21; ++k)
        points.push_back({.imageDistance = d->ReferenceBfl - 0.1 + 0.01 * k});
    const int threads = voran::ParallelThreadCount();
    if (state.range(0) == 1) voran::SetParallelThreadCount(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(voran::EvaluateSweep(*d, points).back().strehl);
    voran::SetParallelThreadCount(threads);
}
BENCHMARK(BM_StrehlVsFocus)->Arg(1)->Arg(0)->ArgName("one_core")->Unit(benchmark::kMillisecond);

} // namespace
