// The ghost table: every double-bounce pair of a design, each with its
// paraxial focus and the chief ray plus a density-16 pupil grid traced along
// its path, the pairs spread over the cores.
#include <benchmark/benchmark.h>

#include "analysis/layout/ghost.h"
#include "test_designs.h"

namespace {

void BM_GhostTable(benchmark::State& state) {
    const auto d = voran::test::CookeTriplet();
    const voran::GhostSettings s{.imageDistance = d->ReferenceBfl};
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto table = voran::GhostTable(*d, s);
        rows = table.size();
        benchmark::DoNotOptimize(table.data());
    }
    state.counters["pairs"] = static_cast<double>(rows);
}
BENCHMARK(BM_GhostTable)->Unit(benchmark::kMillisecond);

// Thirty surfaces: five triplets one behind the other, 435 pairs.
void BM_GhostTable30(benchmark::State& state) {
    using voran::test::Srf;
    const Srf triplet[] = {{22.01359, 3.25896, 8, 1.62041}, {-435.76044, 6.00755, 8, 1},
                           {-22.21328, 0.99997, 6, 1.62004}, {20.29192, 4.75041, 6, 1},
                           {79.68360, 2.95208, 8, 1.62041}, {-18.39533, 10, 8, 1}};
    auto d = voran::test::MakeDesign({});
    int s = 0;
    for (int k = 0; k < 5; ++k)
        for (const Srf& t : triplet) {
            ++s;
            d->Radius[s] = t.radius;
            d->Thickness[s] = t.thickness;
            d->HalfDiameter[s] = voran::Tagged::number(t.halfDiameter * 3);
            d->SurfaceType[s] = 1;
            for (int w = 1; w <= voran::kMaxWavelengths; ++w) d->setIndex(w, s, t.indexAfter);
        }
    d->SurfaceCount = static_cast<std::int16_t>(s);
    d->EntranceBeamRadius = 5;
    const voran::GhostSettings settings{.imageDistance = 40};
    double rays = 0;
    for (auto _ : state) {
        const auto table = voran::GhostTable(*d, settings);
        benchmark::DoNotOptimize(table.data());
        rays = static_cast<double>(table.size());
    }
    state.counters["pairs"] = rays;
}
BENCHMARK(BM_GhostTable30)->Unit(benchmark::kMillisecond);

} // namespace
