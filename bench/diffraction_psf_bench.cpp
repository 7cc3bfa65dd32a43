// The diffraction PSF window's update and redraw: the whole computation for
// the Cooke triplet at full field (sampling, pupil function, transform,
// intensity) at the default 64 x 64 grid and the finest 256 x 256 one, and
// the drawing of the 256 x 256 map and the 16,384 facets of the relief.
#include <benchmark/benchmark.h>

#include "analysis/diffraction/gui/psf_window.h"
#include "analysis/diffraction/psf.h"
#include "bench_application.h"
#include "common/parallel.h"
#include "platform/drawing_surface.h"
#include "test_designs.h"

namespace {

voran::DiffractionPsfSettings TripletAtFullField(const voran::Design& d, int halfCount) {
    voran::DiffractionPsfSettings s;
    s.halfCount = halfCount;
    s.imageDistance = d.ReferenceBfl;
    s.fullField = true;
    s.fieldYDegrees = 10;
    return s;
}

// Arguments: N (the pupil grid is 2N square), threads (0 for every core),
// and 1 for the triplet with every length a tenth (its beam 0.5 mm).
void BM_DiffractionPsf(benchmark::State& state) {
    auto d = voran::test::CookeTriplet();
    if (state.range(2) == 1) d = voran::test::ScaledDesign(*d, 0.1);
    const voran::DiffractionPsfSettings s =
        TripletAtFullField(*d, static_cast<int>(state.range(0)));
    const int all = voran::ParallelThreadCount();
    voran::SetParallelThreadCount(state.range(1) == 0 ? all : static_cast<int>(state.range(1)));
    // As the window runs it: its working storage and a spare result kept
    // from update to update.
    voran::DiffractionPsfScratch scratch;
    voran::DiffractionPsfResult p;
    for (auto _ : state) {
        voran::ComputeDiffractionPsf(*d, s, scratch, p);
        benchmark::DoNotOptimize(p.max);
    }
    voran::SetParallelThreadCount(all);
}
BENCHMARK(BM_DiffractionPsf)
    ->Args({32, 1, 0})
    ->Args({32, 2, 0})
    ->Args({32, 0, 0})
    ->Args({128, 1, 0})
    ->Args({128, 0, 0})
    ->Args({32, 1, 1})
    ->Args({32, 0, 1})
    ->Args({128, 1, 1})
    ->Args({128, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The map of the default update and its relief, solid in false colour, at
// the pictures' sizes in the window.
void BM_DrawPsf(benchmark::State& state) {
    voran::bench::EnsureApplication();
    auto d = voran::test::CookeTriplet();
    const voran::DiffractionPsfResult p =
        voran::ComputeDiffractionPsf(*d, TripletAtFullField(*d, 32));
    voran::DrawingSurface map, surface;
    map.resize(260, 220);
    surface.resize(484, 220);
    map.Scale(0, 0, p.size - 1, p.size - 1);
    const double h = p.size / 8.0 + 0.18 * p.size;
    surface.Scale(-h, -(p.size / 8.0 + 0.15 * p.size), h, 0.15 * p.size);
    voran::PsfLook look;
    look.falseColour = true;
    look.solid = state.range(0) == 1;
    for (auto _ : state) {
        voran::PaintPsfMap(map, p, look);
        voran::PaintPsfSurface(surface, p, look);
    }
}
BENCHMARK(BM_DrawPsf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
