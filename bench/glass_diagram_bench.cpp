// The glass diagrams: a full Nd-vd redraw and a P-P update compute every
// glass of all seven catalogs (3 and 7 look-ups a glass); the read-out scans
// every drawn point on each mouse move.
#include <benchmark/benchmark.h>

#include <vector>

#include "glassmaps/glass_diagram.h"

namespace {

using namespace voran;

std::vector<CatalogPoints> AllCatalogs(DiagramKind kind, const std::array<float, 4>& w = {}) {
    std::vector<CatalogPoints> drawn;
    for (int row = 0; row < 7; ++row)
        drawn.push_back(ComputeCatalogPoints(kind, row, {}, w));
    return drawn;
}

void BM_NdVdRedraw(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(AllCatalogs(DiagramKind::NdVd));
}
BENCHMARK(BM_NdVdRedraw)->Unit(benchmark::kMillisecond);

void BM_PvsPUpdate(benchmark::State& state) {
    const std::array<float, 4> w{0.4358f, 0.546f, 0.546f, 0.6562f};
    for (auto _ : state) {
        auto drawn = AllCatalogs(DiagramKind::PvsP, w);
        benchmark::DoNotOptimize(PvsPFrame(drawn));
    }
}
BENCHMARK(BM_PvsPUpdate)->Unit(benchmark::kMillisecond);

// A cursor over no glass: every point of the seven catalogs is compared.
void BM_GlassPick(benchmark::State& state) {
    const auto drawn = AllCatalogs(DiagramKind::NdVd);
    const DiagramView view = FullView(DiagramKind::NdVd);
    for (auto _ : state)
        benchmark::DoNotOptimize(PickGlass(DiagramKind::NdVd, drawn, view, 99.0, 2.04));
}
BENCHMARK(BM_GlassPick)->Unit(benchmark::kMicrosecond);

} // namespace
