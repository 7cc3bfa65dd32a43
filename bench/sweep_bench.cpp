// The wavefront sweeps on the Cooke triplet, on one core and on every core:
// 21 image planes either side of the paraxial focus, 41 wavelengths with
// every glass looked up in its catalog, and 21 field points to 20 degrees;
// 812 rays a point.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "analysis/sweeps/wavefront_sweep.h"
#include "analysis/sweeps/sweep_point.h"
#include "common/parallel.h"
#include "test_designs.h"

namespace {

// The sweep points are built before the timed loop, so that only EvaluateSweep is measured.
// Argument 1 limits the pool to one thread, and argument 0 leaves the count as it was found.
void BM_StrehlVsFocus(benchmark::State& state) {
    auto d = voran::test::CookeTriplet();
    std::vector<voran::SweepPoint> points;
    // Steps of 0.01 centred on the reference focus: k = 0 gives -0.1, k = 10 the focus itself and
    // k = 20 gives +0.1.
    for (int k = 0; k < 21; ++k)
        points.push_back({.imageDistance = d->ReferenceBfl - 0.1 + 0.01 * k});
    const int threads = voran::ParallelThreadCount();
    if (state.range(0) == 1) voran::SetParallelThreadCount(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(voran::EvaluateSweep(*d, points).back().strehl);
    // The thread count is shared by the whole program. Without this the run with argument 0, which
    // comes next, would still be held to one core.
    voran::SetParallelThreadCount(threads);
}
BENCHMARK(BM_StrehlVsFocus)->Arg(1)->Arg(0)->ArgName("one_core")->Unit(benchmark::kMillisecond);

// The triplet with its glasses named in the SCHOTT catalog.
std::unique_ptr<voran::Design> CatalogTriplet() {
    auto d = voran::test::CookeTriplet();
    for (int i = 1; i <= d->SurfaceCount; ++i) {
        // An index of 1 or -1 marks air or a mirror, which has no glass to name and keeps its
        // stored index.
        if (std::abs(d->index(1, i)) == 1) continue;
        d->MediumSource[i] = 2;
        d->SurfaceGlassNameSchott[i] = voran::Tagged::text(i == 3 ? "F2" : "N-SK16");
    }
    return d;
}

// Shared body of the two wavelength benchmarks, which differ only in the kind of sweep. The design
// is prepared once, outside the loop, while the sweep itself is repeated in full on each pass.
void BM_Wavelength(benchmark::State& state, voran::SweepKind kind) {
    auto d = CatalogTriplet();
    const int threads = voran::ParallelThreadCount();
    if (state.range(0) == 1) voran::SetParallelThreadCount(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            voran::SweepAgainstWavelength(*d, kind, 0.45f, 0.65f, d->ReferenceBfl)
                .plot.values.back());
    voran::SetParallelThreadCount(threads);
}
void BM_StrehlVsWavelength(benchmark::State& state) {
    BM_Wavelength(state, voran::SweepKind::StrehlVsWavelength);
}
void BM_RmsVsWavelength(benchmark::State& state) {
    BM_Wavelength(state, voran::SweepKind::RmsVsWavelength);
}
BENCHMARK(BM_StrehlVsWavelength)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("one_core")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RmsVsWavelength)->Arg(1)->Arg(0)->ArgName("one_core")->Unit(benchmark::kMillisecond);

// Runs in wavelength slot 1 at the reference focus, with the same one-core switch and restore as
// the other sweeps.
void BM_RmsVsField(benchmark::State& state) {
    auto d = voran::test::CookeTriplet();
    const int threads = voran::ParallelThreadCount();
    if (state.range(0) == 1) voran::SetParallelThreadCount(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            voran::SweepAgainstField(*d, voran::SweepKind::RmsVsField, 1, d->ReferenceBfl, 20, 0)
                .plot.values.back());
    voran::SetParallelThreadCount(threads);
}
BENCHMARK(BM_RmsVsField)->Arg(1)->Arg(0)->ArgName("one_core")->Unit(benchmark::kMillisecond);

} // namespace
