// The Zernike fit of the Zernike window (812 samples, 37 terms: the normal
// equations and their Gauss-Jordan solve), the same at a 64 x 64 grid with
// its wavefront on one core and on every core, and the wavefront window's 3-D
// surface at its finest grid (256 x 256 samples, 65,025 facets) built and
// painted offscreen, on one core.
#include <benchmark/benchmark.h>

#include "analysis/gui/facet_painter.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "analysis/wavefront/wavefront_stats.h"
#include "analysis/wavefront/wavefront_surface.h"
#include "analysis/wavefront/zernike_fit.h"
#include "bench_application.h"
#include "common/parallel.h"
#include "model/kernel.h"
#include "platform/drawing_surface.h"
#include "test_designs.h"

namespace {

voran::WavefrontSample TripletAtFullField(int gridSize) {
    auto d = voran::test::CookeTriplet();
    voran::WavefrontSettings s;
    s.imageDistance = d->ReferenceBfl;
    s.fieldY = 10 * voran::kRadiansPerDegree;
    s.gridSize = gridSize;
    return voran::SampleWavefront(*d, s);
}

void BM_ZernikeFit(benchmark::State& state) {
    const voran::WavefrontSample w = TripletAtFullField(32);
    voran::ZernikeFit fit;
    for (auto _ : state) {
        fit = voran::FitZernike(w, 5);
        benchmark::DoNotOptimize(fit.coef.data());
    }
    state.counters["samples"] = fit.samples;
}
BENCHMARK(BM_ZernikeFit)->Unit(benchmark::kMillisecond);

// The Zernike window's fit at a 64 x 64 grid (about 3,200 samples, 37
// terms) with the wavefront it needs, as the window runs it: the sample
// kept from run to run. Argument: threads, 0 for every core.
void BM_ZernikeFit_64(benchmark::State& state) {
    auto d = voran::test::CookeTriplet();
    voran::WavefrontSettings s;
    s.imageDistance = d->ReferenceBfl;
    s.fieldY = 10 * voran::kRadiansPerDegree;
    s.gridSize = 64;
    const int all = voran::ParallelThreadCount();
    voran::SetParallelThreadCount(state.range(0) == 0 ? all : static_cast<int>(state.range(0)));
    voran::WavefrontSample w;
    voran::ZernikeFit fit;
    for (auto _ : state) {
        voran::SampleWavefront(*d, s, w);
        fit = voran::FitZernike(w, d->EntranceBeamRadius);
        benchmark::DoNotOptimize(fit.coef.data());
    }
    voran::SetParallelThreadCount(all);
    state.counters["samples"] = fit.samples;
    state.counters["threads"] = state.range(0) == 0 ? all : static_cast<double>(state.range(0));
}
BENCHMARK(BM_ZernikeFit_64)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The picture as large as on screen at the window's designed size.
void BM_WavefrontSurface_256(benchmark::State& state) {
    voran::bench::EnsureApplication();
    const int all = voran::ParallelThreadCount();
    voran::SetParallelThreadCount(1);
    const voran::WavefrontSample w = TripletAtFullField(256);
    const voran::WavefrontStats st = voran::ComputeWavefrontStats(w);
    voran::DrawingSurface picture;
    picture.resize(209, 280);
    const double n = 256;
    picture.Scale(-n / 2 - 0.05 * n, -n / 2 - 0.02 * n, n / 2 + 0.03 * n, n / 2 + 0.005 * n);
    std::vector<voran::ViewFacet> facets;
    voran::FacetLook look;
    look.fill = QColor(Qt::white);
    for (auto _ : state) {
        picture.Cls();
        voran::BuildWavefrontSurface(w, st, voran::WavefrontSurfaceView{}, facets);
        voran::PaintFacets(picture, facets, look);
        benchmark::DoNotOptimize(picture.image().constBits());
    }
    voran::SetParallelThreadCount(all);
    state.counters["facets"] = static_cast<double>(facets.size());
}
BENCHMARK(BM_WavefrontSurface_256)->Unit(benchmark::kMillisecond);

} // namespace
