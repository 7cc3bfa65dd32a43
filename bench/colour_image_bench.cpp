// The simulated colour image's update: the Cooke triplet on axis, four
// passes of 3,228 rays and 512 transforms of 256 points each, summed into
// 65,536 cells; on every core and on one. Then its painting at the window's
// picture size, at zoom 1 and 4.
#include <benchmark/benchmark.h>

#include "analysis/diffraction/colour_image.h"
#include "analysis/wavefront/gui/cell_picture.h"
#include "bench_application.h"
#include "common/parallel.h"
#include "model/first_order.h"
#include "platform/drawing_surface.h"
#include "test_designs.h"

namespace {

// Argument: threads, 0 for every core.
void BM_ColourImage(benchmark::State& state) {
    auto d = voran::test::CookeTripletTyped();
    voran::ComputeFirstOrder(*d, {}, true).assignTo(*d);
    voran::ColourImageSettings s;
    s.imageDistance = d->ReferenceBfl;
    const int all = voran::ParallelThreadCount();
    voran::SetParallelThreadCount(state.range(0) == 0 ? all : static_cast<int>(state.range(0)));
    // As the window runs it: its working storage kept from update to update.
    voran::ColourImageScratch scratch;
    for (auto _ : state) {
        const voran::ColourImageResult r = voran::ComputeColourImage(*d, s, scratch);
        benchmark::DoNotOptimize(r.rgb.data());
    }
    voran::SetParallelThreadCount(all);
}
BENCHMARK(BM_ColourImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument: zoom. The picture is the window's, 4335 twips square.
void BM_ColourImagePaint(benchmark::State& state) {
    voran::bench::EnsureApplication();
    auto d = voran::test::CookeTripletTyped();
    voran::ComputeFirstOrder(*d, {}, true).assignTo(*d);
    voran::ColourImageSettings s;
    s.imageDistance = d->ReferenceBfl;
    const voran::ColourImageResult r = voran::ComputeColourImage(*d, s);
    const voran::ColourImageView v = voran::ColourImageViewFor(static_cast<double>(state.range(0)));
    voran::DrawingSurface p;
    p.resize(289, 289);
    constexpr int n = voran::ColourImageResult::kSize;
    for (auto _ : state) {
        p.Cls();
        p.Scale(v.left, v.top, v.right, v.bottom);
        voran::PaintCells(&p, n, r.rgb, 0, 0, n, n);
        benchmark::DoNotOptimize(p.image().constBits());
    }
}
BENCHMARK(BM_ColourImagePaint)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
