// The objective and Maksutov designers rerun the zonal check at every step of
// their bars, with the thickness rule and the focal-length trace before and
// after it; the Maksutov windows solve their meniscus on every calculation.
#include <benchmark/benchmark.h>

#include "test_designs.h"
#include "wizards/maksutov/meniscus_solve.h"
#include "wizards/objectives/objective_bars.h"
#include "wizards/objectives/objective_designs.h"
#include "wizards/objectives/objective_solve.h"
#include "wizards/objectives/objective_thickness.h"
#include "wizards/objectives/zonal_check.h"

namespace {

using namespace voran;

// A meniscus before a primary, the secondary a spot on the meniscus's back.
Design MaksutovCassegrain() {
    const double n = 1.51872, T = 10, F1 = 600;
    const MeniscusSolution m = SolveMeniscusCorrector(n, T, F1, 150, 0, 1, 2);
    auto d =
        test::MakeDesign({test::Srf{m.R1, T, 75, n}, test::Srf{m.R2, m.DP, 75, 1},
                          test::Srf{-2 * F1, -m.DP, 78, -1}, test::Srf{m.R2, m.DP + 150, 25, 1}});
    // The check traces three slots: the glass without dispersion in each.
    test::SameIndexInSlots(*d, 3);
    return *d;
}

enum class Checked { Doublet, Triplet, MaksutovCassegrain };

void BM_PredesignCheck(benchmark::State& state, Checked which) {
    const Design d = which == Checked::Doublet   ? test::Bk7F2Doublet().d
                     : which == Checked::Triplet ? test::ApochromaticTripletDesign().d
                                                 : MaksutovCassegrain();
    const double h = which == Checked::MaksutovCassegrain ? 75 : 50;
    if (!PredesignCheck(d, h).complete) state.SkipWithError("the check does not complete");
    for (auto _ : state)
        benchmark::DoNotOptimize(PredesignCheck(d, h));
}
BENCHMARK_CAPTURE(BM_PredesignCheck, doublet, Checked::Doublet);
BENCHMARK_CAPTURE(BM_PredesignCheck, triplet, Checked::Triplet);
BENCHMARK_CAPTURE(BM_PredesignCheck, maksutov_cassegrain, Checked::MaksutovCassegrain);

void BM_MeniscusSolve(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(SolveMeniscusCorrector(1.51872, 10, 500, 100, 20, 1, 2));
}
BENCHMARK(BM_MeniscusSolve);

// One step of a triplet bar: the R1 bar's radius chain, thicknesses, check,
// focal length.
void BM_ObjectiveBarStep(benchmark::State& state) {
    test::ObjectiveDesign t = test::ApochromaticTripletDesign();
    ObjectiveBases b;
    b.solution =
        *SolveApochromaticTriplet(800, 100, t.lenses[0], t.lenses[1], t.lenses[2]).solution;
    b.indices = {t.lenses[0][0], t.lenses[1][0], t.lenses[2][0]};
    b.powerSteps = kTripletPowerSteps;
    ObjectiveShape shape = StartShape(b.solution);
    ObjectiveBarPositions at;
    for (auto _ : state) {
        at.r1 = at.r1 == 5 ? 4 : 5;
        shape = MoveObjectiveBar(b, shape, at, {ObjectiveBarKind::R1});
        for (std::size_t i = 0; i < shape.radii.size(); ++i)
            t.d.Radius[static_cast<int>(i) + 1] = shape.radii[i];
        const ObjectiveThicknesses th =
            ComputeObjectiveThicknesses(100, shape.radii, 3, 6, {0.05, 0});
        WriteObjectiveThicknesses(t.d, th);
        benchmark::DoNotOptimize(PredesignCheck(t.d, 50));
        benchmark::DoNotOptimize(TraceFocalLength(t.d));
    }
}
BENCHMARK(BM_ObjectiveBarStep);

} // namespace
