// The wavefront map's work at its finest grid (256 x 256 cells, 51,468 rays)
// on the Cooke triplet at full field, on one core and on every core, and
// the painting of its map and colour bar.
#include <benchmark/benchmark.h>

#include "analysis/wavefront/gui/wavefront_map_window.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "analysis/wavefront/wavefront_stats.h"
#include "bench_application.h"
#include "common/parallel.h"
#include "model/kernel.h"
#include "platform/drawing_surface.h"
#include "test_designs.h"

namespace {

voran::WavefrontSettings FullField256(const voran::Design& d) {
    voran::WavefrontSettings s;
    s.imageDistance = d.ReferenceBfl;
    s.fieldY = 10 * voran::kRadiansPerDegree;
    s.gridSize = 256;
    return s;
}

// Argument: threads, 0 for every core.
void BM_WavefrontMap_256(benchmark::State& state) {
    auto d = voran::test::CookeTriplet();
    const voran::WavefrontSettings s = FullField256(*d);
    const int all = voran::ParallelThreadCount();
    voran::SetParallelThreadCount(state.range(0) == 0 ? all : static_cast<int>(state.range(0)));
    voran::WavefrontSample w; // kept, as the window keeps its sample
    for (auto _ : state) {
        voran::SampleWavefront(*d, s, w);
        const voran::WavefrontStats st = voran::ComputeWavefrontStats(w);
        benchmark::DoNotOptimize(st.rms);
    }
    voran::SetParallelThreadCount(all);
    state.counters["rays"] = w.validCount;
    state.counters["threads"] = state.range(0) == 0 ? all : static_cast<double>(state.range(0));
}
BENCHMARK(BM_WavefrontMap_256)->Arg(1)->Arg(2)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The map (280 pixels square, as on screen) and the colour bar.
void BM_WavefrontMapPaint_256(benchmark::State& state) {
    voran::bench::EnsureApplication();
    auto d = voran::test::CookeTriplet();
    const voran::WavefrontSample w = voran::SampleWavefront(*d, FullField256(*d));
    const voran::WavefrontStats st = voran::ComputeWavefrontStats(w);
    voran::DrawingSurface map, bar;
    map.resize(280, 280);
    bar.resize(27, 280);
    for (auto _ : state) {
        voran::PaintWavefrontMap(&map, w, st);
        voran::PaintWavefrontBar(&bar);
        benchmark::DoNotOptimize(map.image().constBits());
    }
}
BENCHMARK(BM_WavefrontMapPaint_256)->Unit(benchmark::kMillisecond);

} // namespace
