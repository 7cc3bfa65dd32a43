// Ray-trace throughput. BM_ReferenceSphereStep is a bare scalar sphere
// intersect-and-refract loop written here, one ray at a time, and
// BM_ReferenceBlockStep (reference_block_bench.cpp) the same interleaved over
// 8 rays: the machine's practical limits. The kernel benchmarks trace a full
// pupil grid through real systems with every frame, vignetting and image
// step included, one ray at a time (BM_Trace*) and in blocks on one core
// (BM_TraceBlock*, on the CPU's best instruction set unless named). All
// report ray_surfaces_per_s (optical surfaces only; the image step is
// overhead).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "kernel_bench.h"
#include "model/kernel.h"
#include "model/pupil_grid.h"
#include "test_designs.h"

namespace {

using voran::Design;
using voran::Kernel;
using voran::bench::Bundle;
using voran::bench::Report;

} // namespace

namespace voran::bench {

Bundle GridFor(const Design& d, int density) {
    voran::PupilGrid g;
    g.GridDensity = static_cast<std::int16_t>(density);
    voran::BuildPupilGrid(g, d);
    Bundle b;
    for (int k = 1; k <= g.count(); ++k) {
        b.x.push_back(g.PupilGridX[static_cast<std::size_t>(k)]);
        b.y.push_back(g.PupilGridY[static_cast<std::size_t>(k)]);
    }
    return b;
}

void Report(benchmark::State& state, std::size_t rays, int surfaces) {
    state.counters["ray_surfaces_per_s"] = benchmark::Counter(
        static_cast<double>(rays) * surfaces * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

} // namespace voran::bench

namespace {

using voran::bench::GridFor;
using voran::bench::kField;

void BM_ReferenceSphereStep(benchmark::State& state) {
    auto d = voran::test::CookeTriplet();
    const Bundle b = GridFor(*d, 40);
    const int n = d->SurfaceCount;
    double c[8], dist[8], mu[8];
    for (int i = 1; i <= n; ++i) {
        c[i] = 1 / d->Radius[i];
        dist[i] = i == 1 ? 0 : d->Thickness[i - 1];
        const double before = i == 1 ? 1 : d->SurfaceIndexWL1[i - 1];
        mu[i] = before / d->SurfaceIndexWL1[i];
    }
    for (auto _ : state) {
        double sum = 0;
        for (std::size_t r = 0; r < b.x.size(); ++r) {
            double x = b.x[r], y = b.y[r], z = 0;
            double l = 0, m = std::sin(kField), nn = std::cos(kField);
            for (int i = 1; i <= n; ++i) {
                const double k = (dist[i] - z) / nn;
                const double x0 = x + k * l, y0 = y + k * m;
                const double f = c[i] * (x0 * x0 + y0 * y0);
                const double g0 = nn - c[i] * (l * x0 + m * y0);
                const double s = std::sqrt(g0 * g0 - c[i] * f);
                const double t = f / (g0 + s);
                x = x0 + l * t, y = y0 + m * t, z = nn * t;
                const double g = std::sqrt(1 - mu[i] * mu[i] * (1 - s * s)) - mu[i] * s;
                nn = mu[i] * nn - g * (c[i] * z - 1);
                m = mu[i] * m - g * c[i] * y;
                l = mu[i] * l - g * c[i] * x;
            }
            sum += x + y;
        }
        benchmark::DoNotOptimize(sum);
    }
    Report(state, b.x.size(), n);
}
BENCHMARK(BM_ReferenceSphereStep);

// The benchmarks' field point, landing at `imageDistance`.
voran::RayTraceOptions FieldOptions(double imageDistance) {
    voran::RayTraceOptions opt;
    opt.fieldM = std::sin(kField);
    opt.fieldN = std::cos(kField);
    opt.imageDistance = imageDistance;
    return opt;
}

void TraceGrid(benchmark::State& state, const Design& d, double imageDistance) {
    const Bundle b = GridFor(d, 40);
    Kernel k(d);
    const voran::RayTraceOptions opt = FieldOptions(imageDistance);
    for (auto _ : state) {
        double sum = 0;
        for (std::size_t r = 0; r < b.x.size(); ++r) {
            k.TraceRayToImage(b.x[r], b.y[r], opt);
            sum += k.RayX + k.RayY;
        }
        benchmark::DoNotOptimize(sum);
    }
    Report(state, b.x.size(), d.SurfaceCount);
}

// The triplet with its stop inside, so the transfer from the entrance pupil
// is part of every ray's trace.
void BM_TraceSpheres(benchmark::State& state) {
    auto d = voran::test::CookeTripletInnerStop();
    TraceGrid(state, *d, d->ReferenceBfl);
}
BENCHMARK(BM_TraceSpheres);

void BM_TraceAspheres(benchmark::State& state) {
    auto d = voran::test::SchmidtCamera();
    TraceGrid(state, *d, d->ReferenceBfl);
}
BENCHMARK(BM_TraceAspheres);

void TraceGridInBlocks(benchmark::State& state, const Design& d, double imageDistance,
                       voran::BlockTarget target) {
    const Bundle b = GridFor(d, 40);
    Kernel k(d);
    const voran::RayTraceOptions opt = FieldOptions(imageDistance);
    voran::RayBlock block;
    for (auto _ : state) {
        double sum = 0;
        for (std::size_t r = 0; r < b.x.size(); r += voran::RayBlock::kLanes) {
            block.count =
                static_cast<int>(std::min<std::size_t>(voran::RayBlock::kLanes, b.x.size() - r));
            for (int j = 0; j < block.count; ++j) {
                block.startX[static_cast<std::size_t>(j)] = b.x[r + static_cast<std::size_t>(j)];
                block.startY[static_cast<std::size_t>(j)] = b.y[r + static_cast<std::size_t>(j)];
            }
            k.TraceBlockLanes(block, opt, voran::BlockEnd::Image, target);
            for (int j = 0; j < block.count; ++j)
                if (block.failure[static_cast<std::size_t>(j)] != 0)
                    k.RetraceLane(block, j, opt, voran::BlockEnd::Image);
            sum += block.RayX[0] + block.RayY[0];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel(voran::BlockTargetName(target));
    Report(state, b.x.size(), d.SurfaceCount);
}

void BM_TraceBlock(benchmark::State& state) {
    auto d = voran::test::CookeTripletInnerStop();
    TraceGridInBlocks(state, *d, d->ReferenceBfl, voran::BestBlockTarget());
}
BENCHMARK(BM_TraceBlock);

void BM_TraceBlockAspheres(benchmark::State& state) {
    auto d = voran::test::SchmidtCamera();
    TraceGridInBlocks(state, *d, d->ReferenceBfl, voran::BestBlockTarget());
}
BENCHMARK(BM_TraceBlockAspheres);

// Every instruction set this CPU runs, the baseline being what a CPU
// without AVX2 gets.
void BM_TraceBlockOn(benchmark::State& state) {
    const auto target = static_cast<voran::BlockTarget>(state.range(0));
    auto d =
        state.range(1) == 0 ? voran::test::CookeTripletInnerStop() : voran::test::SchmidtCamera();
    TraceGridInBlocks(state, *d, d->ReferenceBfl, target);
}
void BlockTargets(benchmark::internal::Benchmark* b) {
    b->ArgNames({"target", "aspheres"});
    for (voran::BlockTarget t : voran::RunnableBlockTargets())
        for (int aspheres : {0, 1})
            b->Args({static_cast<int>(t), aspheres});
}
BENCHMARK(BM_TraceBlockOn)->Apply(BlockTargets);

} // namespace
