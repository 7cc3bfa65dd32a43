// The diffraction core: one 2-D transform of 256 x 256 points, the pupil
// sampling of the Cooke triplet at full field and the point-spread function
// of a 64 x 64 pupil, on one core and on every core.
#include <benchmark/benchmark.h>

#include <cmath>

#include "analysis/diffraction/fft.h"
#include "analysis/diffraction/pupil_function.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "common/parallel.h"
#include "model/kernel.h"
#include "test_designs.h"

namespace {

// Arguments: side, threads (0 for every core).
void BM_Fft2D(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    voran::ComplexGrid in(n);
    for (std::size_t c = 0; c < in.re.size(); ++c) {
        in.re[c] = std::sin(0.01 * static_cast<double>(c));
        in.im[c] = std::cos(0.03 * static_cast<double>(c));
    }
    const int all = voran::ParallelThreadCount();
    voran::SetParallelThreadCount(state.range(1) == 0 ? all : static_cast<int>(state.range(1)));
    voran::ComplexGrid g = in;
    for (auto _ : state) {
        state.PauseTiming();
        g = in;
        state.ResumeTiming();
        voran::Fourier2d(g);
        benchmark::DoNotOptimize(g.re.data());
    }
    voran::SetParallelThreadCount(all);
}
BENCHMARK(BM_Fft2D)->Args({256, 1})->Args({256, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

// Transform, squared modulus and quadrant swap of the f/5 paraboloid's
// 64 x 64 pupil in a 128 x 128 grid.
void BM_PointSpreadFunction(benchmark::State& state) {
    auto d = voran::test::Mirror(-2000, -1, 100);
    voran::WavefrontSettings s;
    s.imageDistance = -1000;
    s.gridSize = 64;
    const voran::WavefrontSample w = voran::SampleWavefront(*d, s);
    const int all = voran::ParallelThreadCount();
    voran::SetParallelThreadCount(state.range(0) == 0 ? all : static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const voran::PointSpreadFunction p = voran::FormPointSpreadFunction(w, 100);
        benchmark::DoNotOptimize(p.max);
    }
    voran::SetParallelThreadCount(all);
}
BENCHMARK(BM_PointSpreadFunction)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arguments: N (the grid is 2N square), threads (0 for every core).
void BM_SamplePupil(benchmark::State& state) {
    auto d = voran::test::CookeTriplet();
    voran::WavefrontSettings s;
    s.imageDistance = d->ReferenceBfl;
    s.fieldY = 10 * voran::kRadiansPerDegree;
    s.gridSize = 2 * static_cast<int>(state.range(0));
    s.reference = voran::ChiefReference::ExitPupilPlane;
    const int all = voran::ParallelThreadCount();
    voran::SetParallelThreadCount(state.range(1) == 0 ? all : static_cast<int>(state.range(1)));
    voran::WavefrontSample w;
    for (auto _ : state) {
        voran::SampleWavefront(*d, s, w);
        benchmark::DoNotOptimize(w.opd.data());
    }
    voran::SetParallelThreadCount(all);
    state.counters["rays"] = w.validCount;
}
BENCHMARK(BM_SamplePupil)
    ->Args({64, 1})
    ->Args({64, 0})
    ->Args({128, 1})
    ->Args({128, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
