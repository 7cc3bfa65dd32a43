// One glass of the glass data window: 124 index look-ups and an expansion
// look-up, SCHOTT with its temperature model. Runs on every list selection.
#include <benchmark/benchmark.h>

#include "glass/catalog.h"
#include "glassmaps/glass_data.h"

namespace {

using namespace voran;

void BM_GlassData(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeGlassData(SchottCatalog(), "N-BK7", {}));
}
BENCHMARK(BM_GlassData)->Unit(benchmark::kMicrosecond);

} // namespace
