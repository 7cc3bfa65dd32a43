// The geometric MTF across the field as its window runs it (the Cooke
// triplet, three wavelengths, on axis, at 0.7 and at the full 10 degrees),
// and the diffraction MTF through focus at three image planes: /16 the
// default "64x64  " sampling on one core, /64 "256x256 " on every core.
#include <benchmark/benchmark.h>

#include "analysis/diffraction/geometric_mtf.h"
#include "analysis/diffraction/mtf.h"
#include "common/parallel.h"
#include "model/kernel.h"
#include "test_designs.h"

namespace {

void BM_GeometricMtfField(benchmark::State& state) {
    auto d = voran::test::CookeTripletThreeLines();
    d->FocalRatio = 5;
    std::vector<voran::GeometricMtfSettings> points;
    for (const double f : voran::kMtfFieldFactors) {
        voran::GeometricMtfSettings s;
        s.wavelengths = {true, true, true, false, false, false};
        s.fieldY = f * 10 * voran::kRadiansPerDegree;
        s.imageDistance = d->ReferenceBfl;
        points.push_back(s);
    }
    const int all = voran::ParallelThreadCount();
    voran::SetParallelThreadCount(1);
    for (auto _ : state) {
        const std::vector<voran::GeometricMtfResult> r = voran::ComputeGeometricMtfs(*d, points);
        benchmark::DoNotOptimize(r[2].tangential.data());
    }
    voran::SetParallelThreadCount(all);
}
BENCHMARK(BM_GeometricMtfField)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DiffractionMtfThroughFocus(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto d = voran::test::CookeTriplet();
    d->FocalRatio = 5;
    voran::DiffractionMtfSettings base;
    base.halfCount = n;
    base.fieldY = 10 * voran::kRadiansPerDegree;
    std::vector<voran::DiffractionMtfSettings> positions(3, base);
    for (int k = 0; k < 3; ++k)
        positions[static_cast<std::size_t>(k)].imageDistance = d->ReferenceBfl + 0.1 * (1 - k);
    const int all = voran::ParallelThreadCount();
    voran::SetParallelThreadCount(n == 16 ? 1 : all);
    for (auto _ : state) {
        const std::vector<voran::DiffractionMtfResult> r =
            voran::ComputeDiffractionMtfs(*d, positions);
        benchmark::DoNotOptimize(r[2].tangential.data());
    }
    voran::SetParallelThreadCount(all);
}
BENCHMARK(BM_DiffractionMtfThroughFocus)
    ->Arg(16)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
