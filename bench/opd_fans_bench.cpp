// The OPD fan plot's trace on the Cooke triplet: six wavelength slots, two
// runs (full field, then on axis) of 42 zones each.
#include <benchmark/benchmark.h>

#include "analysis/wavefront/opd_fans.h"
#include "model/kernel.h"
#include "test_designs.h"

namespace {

void BM_OpdFans(benchmark::State& state) {
    auto d = voran::test::CookeTriplet();
    const float waves[] = {0.58756f, 0.48613f, 0.65627f, 0.43584f, 0.54607f, 0.70652f};
    d->WavelengthCount = 6;
    for (int k = 1; k <= voran::kMaxWavelengths; ++k)
        d->Wavelength[k] = waves[k - 1];
    voran::OpdFanData f;
    voran::LayOpdFanZones(f, d->EntranceBeamRadius);
    f.imageDistance = d->ReferenceBfl;
    for (auto _ : state) {
        f.fieldY = 10 * voran::kRadiansPerDegree;
        voran::ComputeOpdFans(*d, f);
        f.fieldY = 0;
        voran::ComputeOpdFans(*d, f);
        benchmark::DoNotOptimize(f.slotFans[6].peak);
    }
}
BENCHMARK(BM_OpdFans)->Unit(benchmark::kMicrosecond);

} // namespace
