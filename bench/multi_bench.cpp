// The multi-analysis driver's computations without drawing (layout picture,
// spherical-aberration zones of every slot, spot diagrams at three fields,
// the on-axis diffraction MTF, the field curves and the distortion), on one
// core: the Cooke triplet with three wavelengths and the compact aspheric
// Schmidt-Cassegrain; and the MTF pane's sampling and transforms alone.
#include <benchmark/benchmark.h>

#include "analysis/multi/multi_analysis.h"
#include "common/parallel.h"
#include "model/sheet_fixture.h"
#include "test_designs.h"
#include "wizards/common/commit_predesign.h"
#include "wizards/schmidt/schmidt_cassegrain.h"

namespace {

using voran::Design;

// Times the six pane computations together as one iteration, on one thread so the figure does not
// depend on the machine's core count. The earlier thread count is put back after the loop; a
// failed pane only marks the run and does not return, so that line is still reached.
void Driver(benchmark::State& state, const Design& d, voran::FieldAngles field) {
    const int threads = voran::ParallelThreadCount();
    voran::SetParallelThreadCount(1);
    // Rounded to single precision and widened again, so the cast to float in the field-curvature
    // call loses nothing and the four panes that take a back focus work from the same value.
    const double bfl = static_cast<float>(d.ReferenceBfl);
    voran::DiffractionMtfScratch scratch; // the window keeps one
    for (auto _ : state) {
        // Starts at 1 in each iteration, so nothing the spot call may leave in it reaches the next
        // one.
        float scale = 1;
        const voran::MultiLayoutPane layout =
            voran::ComputeMultiLayout(d, field.y, {5775, 3495}, {3495, 3495});
        const voran::MultiSphericalPane spherical = voran::ComputeMultiSpherical(d, bfl, field);
        const voran::MultiSpotPane spot = voran::ComputeMultiSpot(d, bfl, scale, field);
        const voran::MultiMtfPane mtf = voran::ComputeMultiMtf(d, bfl, 1, scratch);
        const voran::MultiFieldCurvaturePane curvature =
            voran::ComputeMultiFieldCurvature(d, static_cast<float>(bfl), 1, field);
        const voran::MultiDistortionPane distortion = voran::ComputeMultiDistortion(d, field);
        benchmark::DoNotOptimize(layout.picture.points.data());
        benchmark::DoNotOptimize(spherical.halfWidth);
        benchmark::DoNotOptimize(spot.fields[2].rays.data());
        benchmark::DoNotOptimize(mtf.result.tangential.data());
        benchmark::DoNotOptimize(curvature.halfWidth);
        benchmark::DoNotOptimize(distortion.result.scale);
        // The panes signal failure in different ways: four by a flag, the spherical one by a
        // non-empty text, the spot one by tracing fewer than three fields. Without the test a pane
        // that gave up early would pass as a fast run.
        if (!layout.drawn || !spherical.failure.empty() || spot.fieldsTraced != 3 ||
            !mtf.drawn || !curvature.drawn || !distortion.drawn)
            state.SkipWithError("a pane failed");
    }
    voran::SetParallelThreadCount(threads);
}

std::unique_ptr<Design> Triplet() {
    auto d = voran::test::CookeTripletThreeLines();
    d->FocalRatio = 5;
    for (int k = 1; k <= 3; ++k)
        d->WavelengthWeight[k] = 1;
    // d, F and C only.
    for (int k = 4; k <= 6; ++k)
        for (int i = 1; i <= d->SurfaceCount; ++i)
            d->setIndex(k, i, 0);
    return d;
}

// Solves the mirror pair first, then the plate from that pair, and commits both to a sheet, which
// yields the traced design. The index 1.5 is given to the plate solve and again to the commit, and
// the two must agree. Returns null when the commit fails.
std::unique_ptr<Design> CompactSchmidtCassegrain() {
    const voran::TwoMirrorSolution pair =
        voran::SolveTwoMirror({3000, 750, 250, 200, 30}, voran::CompactAsphericLayout());
    const voran::CompactPlateSolution plate = voran::SolveCompactPlate(
        pair, {.plateDistance = 620, .thickness = 10, .neutralZone = 0.866, .index = 1.5});
    voran::test::SheetFixture f({.wavelength = 0.54607f});
    constexpr int kDirect = 4;
    if (voran::CommitPredesign(
            f.sheet, voran::CompactSchmidtCassegrainCommit(
                         pair, plate, voran::CompactDesign::AsphericPrimary, 0, kDirect, 1.5)))
        return nullptr;
    // The fixture dies with this function, so the caller gets its own copy of the design.
    return std::make_unique<Design>(f.d());
}

void BM_MultiAnalysis(benchmark::State& state, std::unique_ptr<Design> (*make)(),
                      voran::FieldAngles field) {
    const auto d = make();
    // SkipWithError does not leave the function; without the return the null design would be
    // dereferenced below.
    if (!d) {
        state.SkipWithError("the design was not committed");
        return;
    }
    Driver(state, *d, field);
}
BENCHMARK_CAPTURE(BM_MultiAnalysis, CookeTriplet, &Triplet, voran::FieldAngles{10, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MultiAnalysis, CompactSchmidtCassegrain, &CompactSchmidtCassegrain,
                  voran::FieldAngles{0.3, 0})
    ->Unit(benchmark::kMillisecond);

// The MTF call of the full driver on the same triplet, so its time can be set against the
// CookeTriplet run.
void BM_MultiMtf(benchmark::State& state) {
    const auto d = Triplet();
    const int threads = voran::ParallelThreadCount();
    voran::SetParallelThreadCount(1);
    // Kept outside the loop, as in Driver, so iterations share one scratch.
    voran::DiffractionMtfScratch scratch;
    for (auto _ : state) {
        const voran::MultiMtfPane pane = voran::ComputeMultiMtf(*d, d->ReferenceBfl, 1, scratch);
        benchmark::DoNotOptimize(pane.result.tangential.data());
        if (!pane.drawn) state.SkipWithError("the MTF failed");
    }
    voran::SetParallelThreadCount(threads);
}
BENCHMARK(BM_MultiMtf)->Unit(benchmark::kMillisecond);

} // namespace
