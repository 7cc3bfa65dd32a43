// The diffraction energy window's update: sampling, PSF, NA and the
// encircled curve of the Cooke triplet on axis, at the default "32x32" grid
// on one core and at "256x256" on every core.
#include <benchmark/benchmark.h>

#include "analysis/diffraction/energy.h"
#include "common/parallel.h"
#include "model/first_order.h"
#include "test_designs.h"

namespace {

// Argument: N (the pupil grid is 2N square, the PSF 4N).
void BM_DiffractionEnergy(benchmark::State& state) {
    auto d = voran::test::CookeTriplet();
    voran::ComputeFirstOrder(*d, {}, true).assignTo(*d);
    voran::DiffractionEnergySettings s;
    s.psf.halfCount = static_cast<int>(state.range(0));
    s.psf.imageDistance = d->ReferenceBfl;
    const int all = voran::ParallelThreadCount();
    // The default grid is measured on one core; the finest on all of them.
    voran::SetParallelThreadCount(s.psf.halfCount <= 8 ? 1 : all);
    // As the window runs it: its working storage kept from update to update.
    voran::DiffractionPsfScratch scratch;
    for (auto _ : state) {
        const voran::DiffractionEnergyResult r = voran::ComputeDiffractionEnergy(*d, s, scratch);
        benchmark::DoNotOptimize(r.energy.back());
    }
    voran::SetParallelThreadCount(all);
}
BENCHMARK(BM_DiffractionEnergy)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
