// The geometric MTF across the field as its window runs it, on one core: the
// Cooke triplet, three wavelengths, on axis, at 0.7 and at the full 10
// degrees; the Schmidt camera at 0, 1.4 and 2 degrees, whose field's image
// asks a finer pattern; a singlet of 50 mm beam radius 2 mm inside focus,
// whose blur asks more rays than a call traces (a jittered pattern at every
// point). And the diffraction MTF through focus at three image planes: /16
// the default "64x64  " sampling on one core, /64 "256x256 " on every core.
#include <benchmark/benchmark.h>

#include "analysis/diffraction/geometric_mtf.h"
#include "analysis/diffraction/mtf.h"
#include "common/parallel.h"
#include "model/first_order.h"
#include "model/kernel.h"
#include "test_designs.h"

namespace {

// The three field points of the window up to `degrees`, at `focusShift` from
// the reference focus.
std::vector<voran::GeometricMtfSettings> FieldPoints(const voran::Design& d, double degrees,
                                                     double focusShift,
                                                     const std::array<bool, 6>& slots) {
    std::vector<voran::GeometricMtfSettings> points;
    for (const double f : voran::kMtfFieldFactors) {
        voran::GeometricMtfSettings s;
        s.wavelengths = slots;
        s.fieldY = f * degrees * voran::kRadiansPerDegree;
        s.imageDistance = d.ReferenceBfl + focusShift;
        points.push_back(s);
    }
    return points;
}

std::unique_ptr<voran::Design> BenchDesign(int which) {
    if (which == 0) {
        auto d = voran::test::CookeTripletThreeLines();
        d->FocalRatio = 5;
        return d;
    }
    if (which == 1) {
        auto d = voran::test::SchmidtCamera();
        d->FocalRatio = 2.5;
        return d;
    }
    auto d = voran::test::MakeDesign(
        {voran::test::Srf{519, 10, 52, 1.51872}, voran::test::Srf{-519, 0, 52, 1}});
    d->EntranceBeamRadius = 50;
    voran::ComputeFirstOrder(*d, {0, 0}, true).assignTo(*d);
    return d;
}

void BM_GeometricMtfField(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    auto d = BenchDesign(which);
    const std::vector<voran::GeometricMtfSettings> points =
        which == 0   ? FieldPoints(*d, 10, 0, {true, true, true, false, false, false})
        : which == 1 ? FieldPoints(*d, 2, 0, {true})
                     : FieldPoints(*d, 0, -2, {true});
    const int all = voran::ParallelThreadCount();
    voran::SetParallelThreadCount(1);
    for (auto _ : state) {
        const std::vector<voran::GeometricMtfResult> r = voran::ComputeGeometricMtfs(*d, points);
        benchmark::DoNotOptimize(r[2].tangential.data());
    }
    voran::SetParallelThreadCount(all);
}
BENCHMARK(BM_GeometricMtfField)
    ->ArgName("cooke_schmidt_singlet")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_DiffractionMtfThroughFocus(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto d = voran::test::CookeTriplet();
    d->FocalRatio = 5;
    voran::DiffractionMtfSettings base;
    base.halfCount = n;
    base.fieldY = 10 * voran::kRadiansPerDegree;
    std::vector<voran::DiffractionMtfSettings> positions(3, base);
    for (int k = 0; k < 3; ++k)
        positions[static_cast<std::size_t>(k)].imageDistance = d->ReferenceBfl + 0.1 * (1 - k);
    const int all = voran::ParallelThreadCount();
    voran::SetParallelThreadCount(n == 16 ? 1 : all);
    for (auto _ : state) {
        const std::vector<voran::DiffractionMtfResult> r =
            voran::ComputeDiffractionMtfs(*d, positions);
        benchmark::DoNotOptimize(r[2].tangential.data());
    }
    voran::SetParallelThreadCount(all);
}
BENCHMARK(BM_DiffractionMtfThroughFocus)
    ->Arg(16)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
