// The vignetting plot: the Cooke triplet's pupil grid at density 35 ("2000")
// with an X field, so the whole pupil (about 3,900 rays) at nine field
// points, on one core and on all.
#include <benchmark/benchmark.h>

#include "analysis/layout/vignetting.h"
#include "common/parallel.h"
#include "test_designs.h"

namespace {

void BM_VignettingPlot(benchmark::State& state) {
    const auto d = voran::test::CookeTriplet();
    const voran::VignettingSettings s{.gridDensity = 35, .fieldYDegrees = 10, .fieldXDegrees = 3};
    const int threads = voran::ParallelThreadCount();
    // Argument 0: every core the pool has.
    voran::SetParallelThreadCount(state.range(0) > 0 ? static_cast<int>(state.range(0)) : threads);
    float edge = 0;
    int rays = 0;
    for (auto _ : state) {
        const voran::VignettingPlotResult r = voran::ComputeVignettingPlot(*d, s);
        edge = r.percent[9];
        rays = r.raysPerStep;
        benchmark::DoNotOptimize(r.percent.data());
    }
    voran::SetParallelThreadCount(threads);
    state.counters["rays"] = 9.0 * rays;
    state.counters["edge%"] = edge;
}
BENCHMARK(BM_VignettingPlot)->Arg(1)->Arg(0)->ArgName("threads")->Unit(benchmark::kMillisecond);

} // namespace
