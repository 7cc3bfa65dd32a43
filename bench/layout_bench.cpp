// The 2-D layout: a full redraw of the Cooke triplet (geometry, full view,
// outlines and three beams of 61 rays) into a LayoutPicture, and painting
// that picture on an 800 x 400 surface; the 3-D layout shaded.
#include <benchmark/benchmark.h>

#include "analysis/layout/gui/layout_painter.h"
#include "analysis/layout/layout3d.h"
#include "analysis/layout/layout_engine.h"
#include "bench_application.h"
#include "platform/drawing_surface.h"
#include "test_designs.h"

namespace {

voran::LayoutSettings ThreeBeams() {
    voran::LayoutSettings s;
    s.raysPerHalfBeam = 30;
    s.fieldAngleY = 10;
    s.bothHalfFields = true;
    return s;
}

void BM_Layout2D(benchmark::State& state) {
    const auto d = voran::test::CookeTriplet();
    const voran::LayoutSettings s = ThreeBeams();
    voran::LayoutPicture picture;
    for (auto _ : state) {
        const voran::LayoutGeometry g = voran::BuildGeometry(*d, d->ReferenceBfl);
        voran::DrawLayout(*d, g, voran::FullView(g), s, picture);
        benchmark::DoNotOptimize(picture.points.data());
    }
    state.counters["rays"] = picture.raysDrawn + picture.raysStopped + picture.raysFailed;
    state.counters["points"] = static_cast<double>(picture.points.size());
}
BENCHMARK(BM_Layout2D)->Unit(benchmark::kMicrosecond);

void BM_Layout2DPaint(benchmark::State& state) {
    voran::bench::EnsureApplication();
    const auto d = voran::test::CookeTriplet();
    voran::LayoutPicture picture;
    const voran::LayoutGeometry g = voran::BuildGeometry(*d, d->ReferenceBfl);
    voran::DrawLayout(*d, g, voran::FullView(g), ThreeBeams(), picture);
    voran::DrawingSurface surface;
    surface.resize(800, 400);
    for (auto _ : state) {
        voran::PaintLayoutPicture(surface, picture);
        benchmark::DoNotOptimize(surface.image().constBits());
    }
}
BENCHMARK(BM_Layout2DPaint)->Unit(benchmark::kMicrosecond);

// The 3-D layout of the triplet at its densest mesh, shaded, drawn and
// painted on a 1000 x 500 surface.
void BM_Layout3D_Shaded(benchmark::State& state) {
    voran::bench::EnsureApplication();
    const auto d = voran::test::CookeTriplet();
    voran::Layout3DSettings s;
    s.armCount = 60;
    s.ringCount = 24;
    s.model = voran::Layout3DModel::Shaded;
    s.fieldAngleY = 10;
    voran::Layout3DPicture picture;
    voran::DrawingSurface surface;
    surface.resize(1000, 500);
    for (auto _ : state) {
        const voran::LayoutGeometry g = voran::BuildGeometry(*d, d->ReferenceBfl);
        voran::DrawLayout3D(*d, g, voran::FullView3D(g), s, picture);
        voran::PaintLayout3DPicture(surface, picture);
        benchmark::DoNotOptimize(surface.image().constBits());
    }
    state.counters["facets"] = static_cast<double>(picture.facets.size());
}
BENCHMARK(BM_Layout3D_Shaded)->Unit(benchmark::kMillisecond);

} // namespace
