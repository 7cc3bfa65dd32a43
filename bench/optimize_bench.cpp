// The optimiser's evaluations on the Cooke triplet (three wavelengths, the
// RADAU set, two field points) on one core: the spot and wavefront
// residuals, the spot best focus, the damped solve at the largest variable
// count, a whole best-focus search at full field over every wavelength, and
// one iteration of the damped-least-squares run.
#include <benchmark/benchmark.h>

#include <cmath>

#include "common/parallel.h"
#include "model/sheet_fixture.h"
#include "model/trial_shape.h"
#include "optimize/best_focus.h"
#include "optimize/best_focus_search.h"
#include "optimize/dls_run.h"
#include "optimize/dls_solver.h"
#include "optimize/spot_error.h"
#include "optimize/wavefront_error.h"
#include "test_designs.h"

namespace {

std::unique_ptr<voran::Design> Triplet() { return voran::test::CookeTripletThreeLines(); }

voran::ErrorSettings Settings(const voran::Design& d) {
    voran::ErrorSettings s;
    s.ticked = {true, true, true, false, false, false};
    s.fieldAngleY = 10;
    s.backFocus = d.ReferenceBfl;
    s.raySet = voran::RaySetRadau(d.EntranceBeamRadius);
    return s;
}

// One core, as the figures promise; restored afterwards.
struct OneCore {
    int all = voran::ParallelThreadCount();
    OneCore() { voran::SetParallelThreadCount(1); }
    ~OneCore() { voran::SetParallelThreadCount(all); }
};

void BM_SpotResiduals(benchmark::State& state) {
    const OneCore one;
    auto d = Triplet();
    const voran::TrialShape shape = voran::ShapeOf(*d);
    const voran::ErrorSettings s = Settings(*d);
    for (auto _ : state)
        benchmark::DoNotOptimize(voran::SpotResiduals(*d, shape, s).residuals.data());
}
BENCHMARK(BM_SpotResiduals)->Unit(benchmark::kMicrosecond);

void BM_WavefrontResiduals(benchmark::State& state) {
    const OneCore one;
    auto d = Triplet();
    const voran::TrialShape shape = voran::ShapeOf(*d);
    const voran::ErrorSettings s = Settings(*d);
    for (auto _ : state)
        benchmark::DoNotOptimize(voran::WavefrontResiduals(*d, shape, s).residuals.data());
}
BENCHMARK(BM_WavefrontResiduals)->Unit(benchmark::kMicrosecond);

void BM_BestFocusSpot(benchmark::State& state) {
    const OneCore one;
    auto d = Triplet();
    const voran::TrialShape shape = voran::ShapeOf(*d);
    const voran::ErrorSettings s = Settings(*d);
    for (auto _ : state)
        benchmark::DoNotOptimize(voran::BestFocusSpot(*d, shape, s, d->ReferenceBfl));
}
BENCHMARK(BM_BestFocusSpot)->Unit(benchmark::kMicrosecond);

// A damped solve of n variables from 250 merit rows.
void BM_DampedSolve(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    voran::Matrix j(250, n);
    for (int i = 0; i < 250; ++i)
        for (int k = 0; k < n; ++k)
            j(i, k) = std::sin(0.37 * i + 1.3 * k) + (i == k ? 2 : 0);
    std::vector<double> f(250);
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i] = std::cos(0.1 * static_cast<double>(i));
    const voran::NormalSystem system = voran::NormalEquations(j, f);
    for (auto _ : state)
        benchmark::DoNotOptimize(voran::DampedSolve(system, 1e-5).data());
}
BENCHMARK(BM_DampedSolve)->Arg(6)->Arg(105)->Unit(benchmark::kMicrosecond);

void BM_BestFocusSearch(benchmark::State& state) {
    const OneCore one;
    auto d = Triplet();
    const voran::BestFocusSearchSettings s{voran::BestFocusMode::FullFieldPolychromatic, 10, 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(voran::BestFocusSearch(*d, s));
}
BENCHMARK(BM_BestFocusSearch)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// One iteration of the optimiser's run on the triplet as the window starts
// it: six radii and the two air spaces variable, three wavelengths, the
// GAUSSIAN set at the best focus, written back into the lens data and
// committed. Arg 0: the spot (0) or wavefront (1) error; arg 1: the threads
// of the Jacobian (0 for every core).
void BM_OptimizerIteration(benchmark::State& state) {
    const int all = voran::ParallelThreadCount();
    if (state.range(1) > 0) voran::SetParallelThreadCount(static_cast<int>(state.range(1)));
    voran::test::SheetFixture f;
    f.load(*voran::test::CookeTripletThreeLines(), "5", "10");
    voran::OptimizerModel model;
    voran::PickupTables tables;
    model.Form_Load(f.d());
    model.Refresh(f.d());
    for (int s = 1; s <= 6; ++s)
        model.setMark(s, voran::kOptColRadiusVar, voran::VarMark::Variable);
    for (int s : {2, 4})
        model.setMark(s, voran::kOptColThicknessVar, voran::VarMark::Variable);
    voran::OptimizerSettings settings;
    settings.function =
        state.range(0) == 0 ? voran::ErrorFunction::Spot : voran::ErrorFunction::Wavefront;
    settings.ticked = {true, true, true, false, false, false};
    settings.FocalTarget = f.d().FocalLength;
    settings.IterationLimit = 1;
    const voran::Design start = f.d();
    const voran::TextTable cells = f.sheet.MSFlexGrid1;
    voran::Optimizer run(f.sheet, model, tables);
    for (auto _ : state) {
        state.PauseTiming();
        f.d() = start;
        f.sheet.MSFlexGrid1 = cells;
        run.Prepare(settings);
        state.ResumeTiming();
        benchmark::DoNotOptimize(run.Iterate());
    }
    voran::SetParallelThreadCount(all);
}
BENCHMARK(BM_OptimizerIteration)
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace
