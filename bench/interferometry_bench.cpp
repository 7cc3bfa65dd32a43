// The interferometric tests on the Cooke triplet: the ".OPD" export at its
// finest grid (401 x 401 nodes, 125,629 rays) sampled and formatted in
// memory, the Ronchigram at its highest density (280 x 280 cells) with the
// smoothing of a 600 x 600 picture, and the interferogram at 256 x 256.
#include <benchmark/benchmark.h>

#include "analysis/wavefront/interferogram.h"
#include "analysis/wavefront/opd_export.h"
#include "analysis/wavefront/ronchigram.h"
#include "common/parallel.h"
#include "model/kernel.h"
#include "test_designs.h"

namespace {

// Argument: threads, 0 for every core.
struct Threads {
    int all = voran::ParallelThreadCount();
    explicit Threads(const benchmark::State& state) {
        voran::SetParallelThreadCount(state.range(0) == 0 ? all : static_cast<int>(state.range(0)));
    }
    ~Threads() { voran::SetParallelThreadCount(all); }
};

void BM_OpdExport401(benchmark::State& state) {
    const Threads threads(state);
    auto d = voran::test::CookeTriplet();
    voran::OpdExportSettings s;
    s.half = 200;
    s.imageDistance = d->ReferenceBfl;
    s.fieldY = 10 * voran::kRadiansPerDegree;
    std::size_t bytes = 0, rays = 0;
    for (auto _ : state) {
        const voran::OpdExport e = voran::ComputeOpdExport(*d, s);
        const std::string text = voran::OpdFileText(e);
        bytes = text.size();
        rays = e.nodes.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["rays"] = static_cast<double>(rays);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_OpdExport401)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Ronchigram(benchmark::State& state) {
    const Threads threads(state);
    auto d = voran::test::CookeTriplet();
    voran::RonchigramSettings s;
    s.density = 140;
    s.gratingDistance = d->ReferenceBfl + 0.5;
    voran::PixelImage picture;
    picture.width = picture.height = 600;
    picture.bgr.resize(600 * 600);
    int rays = 0;
    for (auto _ : state) {
        const voran::RonchigramResult r = voran::ComputeRonchigram(*d, s);
        rays = r.rays - 1; // the grid's, without the chief ray
        // The picture: one pixel per cell, stretched, as the window paints it.
        for (std::size_t y = 0; y < 600; ++y)
            for (std::size_t x = 0; x < 600; ++x) {
                const std::size_t cell = (y * 280 / 600) * 280 + x * 280 / 600;
                const auto c = static_cast<std::uint32_t>(
                    voran::RonchiCellColour(r.cells[cell], false));
                picture.bgr[y * 600 + x] = {static_cast<std::uint8_t>(c >> 16),
                                            static_cast<std::uint8_t>(c >> 8),
                                            static_cast<std::uint8_t>(c)};
            }
        const voran::PixelImage smooth = voran::SmoothFringes(picture);
        benchmark::DoNotOptimize(smooth.bgr.data());
    }
    state.counters["rays"] = rays;
}
BENCHMARK(BM_Ronchigram)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Interferogram256(benchmark::State& state) {
    const Threads threads(state);
    auto d = voran::test::CookeTriplet();
    voran::InterferogramSettings s;
    s.gridSize = 256;
    s.imageDistance = d->ReferenceBfl;
    s.fieldY = 10 * voran::kRadiansPerDegree;
    s.tiltY = 3;
    voran::InterferogramResult r; // kept, as the window keeps it
    for (auto _ : state) {
        voran::ComputeInterferogram(*d, s, r);
        benchmark::DoNotOptimize(r.brightness.data());
    }
    state.counters["rays"] = r.stats.count;
}
BENCHMARK(BM_Interferogram256)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
