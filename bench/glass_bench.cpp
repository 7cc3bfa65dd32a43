// Glass look-ups run for every surface and wavelength on each index
// recomputation and in every wavelength sweep; keep them cheap.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "glass/catalog.h"
#include "model/medium_index.h"

namespace {

using namespace voran;

void BM_FindGlass(benchmark::State& state) {
    // Fetched ahead of the loop, which then times the search by name alone.
    const Catalog& c = SchottCatalog();
    for (auto _ : state)
        benchmark::DoNotOptimize(FindGlass(c, std::string_view("N-SF11")));
}
BENCHMARK(BM_FindGlass);

void BM_SchottIndex(benchmark::State& state) {
    GlassRegisters r;
    r.GlassKey = Tagged::text("N-SF11");
    r.CalcWavelength = 0.58756f;
    r.AmbientTemperature = 25;
    for (auto _ : state) {
        // The registers carry the inputs in and the index out, so the same set serves every pass
        // and the result is read back from CalcIndex.
        SchottIndex(r);
        benchmark::DoNotOptimize(r.CalcIndex);
    }
}
BENCHMARK(BM_SchottIndex);

// A 100-surface design of alternating glass and air at six wavelengths.
void BM_RefreshSurfaceMedia(benchmark::State& state) {
    auto d = std::make_unique<Design>();
    d->SurfaceCount = 100;
    d->AmbientTemperature = 20;
    d->AmbientPressure = 1;
    d->WavelengthCount = 6;
    const float wl[] = {0.58756f, 0.4861327f, 0.6562725f, 0.4358f, 0.7065f, 1.014f};
    for (int k = 1; k <= 6; ++k)
        d->Wavelength[k] = wl[k - 1];
    // Surfaces count from 1, so 101 entries leave row 0 unused.
    std::vector<std::string> grid(101);
    for (int s = 1; s <= 100; ++s) {
        bool glass = s % 2 == 1;
        // The row's text and its source number are set together and must describe the same medium:
        // odd surfaces are glass, even ones air.
        grid[static_cast<std::size_t>(s)] = glass ? "SCHOTT" : "AIR (Posit)";
        d->MediumSource[s] = glass ? 2 : 0;
        // Since 7 and 297 share no factor, the hundred positions all differ and stay within 1 to
        // 297: s = 1 gives 8, s = 43 gives 5.
        std::string name(GlassAt(SchottCatalog(), 1 + (s * 7) % 297)->key);
        d->SurfaceGlassNameSchott[s] = Tagged::text(name);
    }
    // Holds grid by reference, so grid must outlive the loop.
    MediumTextOfRow text = [&](int row) { return grid[static_cast<std::size_t>(row)]; };
    for (auto _ : state)
        benchmark::DoNotOptimize(RefreshSurfaceMedia(*d, text));
}
BENCHMARK(BM_RefreshSurfaceMedia);

} // namespace
