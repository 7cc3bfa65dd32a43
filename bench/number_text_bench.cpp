// Number text is on every commit and every label; it must stay cheap.
#include <benchmark/benchmark.h>

#include "common/number_text.h"

namespace {

void BM_Val(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(voran::Val(" -1234.56789E-2 mm"));
}
BENCHMARK(BM_Val);

void BM_LabelText(benchmark::State& state) {
    double v = 1234.56789;
    for (auto _ : state)
        benchmark::DoNotOptimize(voran::LabelText(v, 3));
}
BENCHMARK(BM_LabelText);

} // namespace
