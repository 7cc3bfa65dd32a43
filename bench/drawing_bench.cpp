// Every plot draws through the drawing surface: a spot diagram sets thousands
// of points, a layout draws thousands of ray segments, the isometric PSF
// fills 870 quadrilaterals per redraw.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

#include "bench_application.h"
#include "platform/drawing_surface.h"

namespace {

using voran::bench::EnsureApplication;

// Points of a sunflower spiral: the square root spreads them evenly by area inside radius 120, and
// steps of about 137.5 degrees (2.39996 radians) keep them from lining up. With n = 10200, i = 0
// lies at the centre and i = 2550 at radius 60.
std::vector<QPointF> SpotPoints(int n) {
    std::vector<QPointF> p(n);
    for (int i = 0; i < n; ++i) {
        const double r = std::sqrt(i / double(n)) * 120, a = i * 2.39996;
        p[i] = {r * std::cos(a), r * std::sin(a)};
    }
    return p;
}

void BM_PSet(benchmark::State& state) {
    EnsureApplication();
    voran::DrawingSurface s;
    s.resize(760, 536);
    // Four units wider than the spiral's radius at top and bottom, so every point lands on the
    // surface.
    s.Scale(-190, 144, 190, -124);
    const auto pts = SpotPoints(static_cast<int>(state.range(0)));
    const QColor colours[] = {QColor(0, 0, 255), QColor(0, 160, 0), QColor(255, 0, 0)};
    for (auto _ : state) {
        // Neighbouring points differ in colour, so no two calls in a row can share one.
        for (std::size_t i = 0; i < pts.size(); ++i)
            s.PSet(pts[i].x(), pts[i].y(), colours[i % 3]);
    }
    state.SetItemsProcessed(state.iterations() * pts.size());
}
BENCHMARK(BM_PSet)->Arg(10200);

void BM_Line(benchmark::State& state) {
    EnsureApplication();
    voran::DrawingSurface s;
    s.resize(800, 400);
    s.Scale(-10, 50, 190, -50);
    const int width = static_cast<int>(state.range(0));
    s.setDrawWidth(width);
    const auto pts = SpotPoints(4000);
    const QColor colours[] = {QColor(0, 0, 255), QColor(0, 160, 0), QColor(255, 0, 0)};
    for (auto _ : state) {
        // Successive spiral points lie about 137.5 degrees apart, so most segments cut right
        // across the disc, unlike the short ones of BM_LineShort. Shrunk by 0.3 and moved by 80,
        // they span at most 44 to 116 in x and -36 to 36 in y, inside the scale.
        for (std::size_t i = 1; i < pts.size(); ++i)
            s.Line(pts[i - 1].x() * 0.3 + 80, pts[i - 1].y() * 0.3, pts[i].x() * 0.3 + 80,
                   pts[i].y() * 0.3, colours[i % 3]);
    }
    // 4000 points joined in order make 3999 segments.
    state.SetItemsProcessed(state.iterations() * (pts.size() - 1));
}
BENCHMARK(BM_Line)->Arg(1)->Arg(2);

// Short segments (curves drawn point to point): the cost per call.
void BM_LineShort(benchmark::State& state) {
    EnsureApplication();
    voran::DrawingSurface s;
    s.resize(800, 400);
    // One unit to the pixel.
    s.Scale(0, 0, 800, 400);
    const QColor colours[] = {QColor(0, 0, 255), QColor(0, 160, 0), QColor(255, 0, 0)};
    for (auto _ : state) {
        // The remainders scatter the starts yet leave room for the 5 by 3 step, so no segment
        // leaves the surface. The colour holds for 500 calls: i = 499 is blue, i = 500 green.
        for (int i = 0; i < 4000; ++i) {
            const double x = (i * 7) % 780, y = (i * 13) % 380;
            s.Line(x, y, x + 5, y + 3, colours[(i / 500) % 3]);
        }
    }
    state.SetItemsProcessed(state.iterations() * 4000);
}
BENCHMARK(BM_LineShort);

void BM_Polygon(benchmark::State& state) {
    EnsureApplication();
    voran::DrawingSurface s;
    s.resize(600, 600);
    s.Scale(-21, -21, 21, 21);
    s.setFillStyle(voran::DrawingSurface::FillStyle::Solid);
    for (auto _ : state) {
        for (int i = 0; i < 30; ++i)
            for (int j = 0; j < 29; ++j) {
                // Each quadrilateral is slightly skewed and reaches past its neighbour's corner,
                // so later fills overlap earlier ones.
                const double x = j - 15, y = i - 15;
                const QPointF quad[] = {
                    {x, y}, {x + 1, y + 0.3}, {x + 1.2, y + 1.1}, {x + 0.1, y + 1}};
                // Every quadrilateral gets its own fill colour, so the cost of changing it is part
                // of each item.
                s.setFillColor(QColor(0, (i * 8) % 256, 255 - (j * 8) % 256));
                s.Polygon(quad, 4);
            }
    }
    state.SetItemsProcessed(state.iterations() * 870);
}
BENCHMARK(BM_Polygon);

} // namespace
