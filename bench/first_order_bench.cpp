// Every commit ("UPDATE PARAMETERS") computes the first-order data, and the
// optimiser and best focus commit again and again.
#include <benchmark/benchmark.h>

#include "model/first_order.h"
#include "test_designs.h"

namespace {

void BM_ComputeFirstOrder(benchmark::State& state) {
    const auto d = voran::test::CookeTriplet();
    d->StopSurface = 3;
    for (auto _ : state)
        benchmark::DoNotOptimize(voran::ComputeFirstOrder(*d, {10, 0}, false));
}
BENCHMARK(BM_ComputeFirstOrder);

} // namespace
