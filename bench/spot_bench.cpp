// The detailed spot diagram at its densest grid with six wavelengths, and
// the two automatic focusings, through a lens and through an aspheric
// catadioptric system.
#include <benchmark/benchmark.h>

#include "analysis/spot/autofocus.h"
#include "analysis/spot/spot_diagram.h"
#include "test_designs.h"

namespace {

using voran::Design;

void SixWavelengths(Design& d) {
    d.WavelengthCount = 6;
    for (int k = 1; k <= 6; ++k) {
        d.Wavelength[k] = 0.45f + 0.05f * static_cast<float>(k);
        d.WavelengthWeight[k] = 1;
        for (int i = 1; i <= d.SurfaceCount; ++i) {
            const double n = d.index(1, i);
            // A little dispersion in the glasses, none in air or mirrors.
            d.setIndex(k, i, std::abs(n) == 1 ? n : n + 0.002 * (3 - k));
        }
    }
}

std::unique_ptr<Design> Lens() {
    auto d = voran::test::CookeTriplet();
    SixWavelengths(*d);
    return d;
}

std::unique_ptr<Design> Catadioptric() {
    auto d = voran::test::SchmidtCamera();
    SixWavelengths(*d);
    return d;
}

void SpotBench(benchmark::State& state, const Design& d) {
    voran::SpotSettings s;
    s.gridDensity = 40;
    s.fullField = true;
    s.fieldYDegrees = 0.5;
    s.imageDistance = d.ReferenceBfl;
    s.wavelengths.fill(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(voran::ComputeSpotDiagram(d, s).rmsRadius);
}

void BM_SpotDiagram_Triplet(benchmark::State& state) { SpotBench(state, *Lens()); }
BENCHMARK(BM_SpotDiagram_Triplet)->Unit(benchmark::kMillisecond);

void BM_SpotDiagram_SchmidtCamera(benchmark::State& state) { SpotBench(state, *Catadioptric()); }
BENCHMARK(BM_SpotDiagram_SchmidtCamera)->Unit(benchmark::kMillisecond);

void BM_AutoFocusGeometric(benchmark::State& state) {
    auto d = Lens();
    std::array<bool, 6> all{};
    all.fill(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(voran::AutoFocusGeometric(*d, all));
}
BENCHMARK(BM_AutoFocusGeometric)->Unit(benchmark::kMillisecond);

void BM_AutoFocusWavefront(benchmark::State& state) {
    auto d = Catadioptric();
    for (auto _ : state)
        benchmark::DoNotOptimize(voran::AutoFocusWavefront(*d, 1, d->ReferenceBfl));
}
BENCHMARK(BM_AutoFocusWavefront)->Unit(benchmark::kMillisecond);

} // namespace
