// The detailed spot diagram at its densest grid with six wavelengths, and
// the two automatic focusings, through a lens and through an aspheric
// catadioptric system, on every core; and about a million rays of spot
// diagrams on one core and on every core; the geometric encircled energy and
// PSF at their densest grid on one core, and the isometric PSF view with
// and without its painting.
#include <benchmark/benchmark.h>

#include "analysis/spot/autofocus.h"
#include "analysis/spot/encircled_energy.h"
#include "analysis/spot/geometric_psf.h"
#include "analysis/spot/gui/psf_view_painter.h"
#include "analysis/spot/psf_view.h"
#include "analysis/spot/rms_sweeps.h"
#include "analysis/spot/spot_cells.h"
#include "analysis/spot/spot_diagram.h"
#include "bench_application.h"
#include "common/parallel.h"
#include "model/kernel.h"
#include "model/pupil_grid.h"
#include "platform/drawing_surface.h"
#include "test_designs.h"

namespace {

using voran::Design;

void SixWavelengths(Design& d) {
    d.WavelengthCount = 6;
    for (int k = 1; k <= 6; ++k) {
        d.Wavelength[k] = 0.45f + 0.05f * static_cast<float>(k);
        d.WavelengthWeight[k] = 1;
        for (int i = 1; i <= d.SurfaceCount; ++i) {
            const double n = d.index(1, i);
            // A little dispersion in the glasses, none in air or mirrors.
            d.setIndex(k, i, std::abs(n) == 1 ? n : n + 0.002 * (3 - k));
        }
    }
}

std::unique_ptr<Design> Lens() {
    auto d = voran::test::CookeTriplet();
    SixWavelengths(*d);
    return d;
}

std::unique_ptr<Design> Catadioptric() {
    auto d = voran::test::SchmidtCamera();
    SixWavelengths(*d);
    return d;
}

void SpotBench(benchmark::State& state, const Design& d) {
    voran::SpotSettings s;
    s.gridDensity = 40;
    s.fullField = true;
    s.fieldYDegrees = 0.5;
    s.imageDistance = d.ReferenceBfl;
    s.wavelengths.fill(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(voran::ComputeSpotDiagram(d, s).rmsRadius);
}

void BM_SpotDiagram_Triplet(benchmark::State& state) { SpotBench(state, *Lens()); }
BENCHMARK(BM_SpotDiagram_Triplet)->Unit(benchmark::kMillisecond);

// The triplet with every length a tenth: a beam of 0.5 mm, sampled as the
// triplet is, at the same cost.
void BM_SpotDiagram_TripletTenth(benchmark::State& state) {
    SpotBench(state, *voran::test::ScaledDesign(*Lens(), 0.1));
}
BENCHMARK(BM_SpotDiagram_TripletTenth)->Unit(benchmark::kMillisecond);

void BM_SpotDiagram_SchmidtCamera(benchmark::State& state) { SpotBench(state, *Catadioptric()); }
BENCHMARK(BM_SpotDiagram_SchmidtCamera)->Unit(benchmark::kMillisecond);

void BM_AutoFocusGeometric(benchmark::State& state) {
    auto d = Lens();
    std::array<bool, 6> all{};
    all.fill(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(voran::AutoFocusGeometric(*d, all));
}
BENCHMARK(BM_AutoFocusGeometric)->Unit(benchmark::kMillisecond);

void BM_AutoFocusWavefront(benchmark::State& state) {
    auto d = Catadioptric();
    for (auto _ : state)
        benchmark::DoNotOptimize(voran::AutoFocusWavefront(*d, 1, d->ReferenceBfl));
}
BENCHMARK(BM_AutoFocusWavefront)->Unit(benchmark::kMillisecond);

// The triplet's full field, "5100" (density 40), six wavelengths, on one core.
template <typename Settings> Settings DensestFullField(const Design& d) {
    Settings s;
    s.gridDensity = 40;
    s.fullField = true;
    s.fieldYDegrees = 0.5;
    s.imageDistance = d.ReferenceBfl;
    s.wavelengths.fill(true);
    return s;
}

void BM_EncircledEnergy(benchmark::State& state) {
    auto d = Lens();
    const auto s = DensestFullField<voran::EncircledEnergySettings>(*d);
    const int all = voran::ParallelThreadCount();
    voran::SetParallelThreadCount(1);
    voran::EncircledEnergyResult r; // kept, as a window keeps its result
    for (auto _ : state) {
        voran::ComputeEncircledEnergy(*d, s, r);
        benchmark::DoNotOptimize(r.shares);
    }
    voran::SetParallelThreadCount(all);
    state.counters["rays"] = r.passed + r.vignetted;
}
BENCHMARK(BM_EncircledEnergy)->Unit(benchmark::kMillisecond);

// Argument: 1 for the triplet with every length a tenth.
void BM_GeometricPsf(benchmark::State& state) {
    auto d = state.range(0) == 1 ? voran::test::ScaledDesign(*Lens(), 0.1) : Lens();
    const auto s = DensestFullField<voran::GeometricPsfSettings>(*d);
    const int all = voran::ParallelThreadCount();
    voran::SetParallelThreadCount(1);
    voran::GeometricPsfResult r;
    for (auto _ : state) {
        voran::ComputeGeometricPsf(*d, s, r);
        benchmark::DoNotOptimize(r.cells.maxCount);
    }
    voran::SetParallelThreadCount(all);
    state.counters["rays"] = r.traced;
}
BENCHMARK(BM_GeometricPsf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The view's quadrilaterals at the opening angles (the painting is the
// drawing surface's).
void BM_PsfIsometricViewCells(benchmark::State& state) {
    auto d = Lens();
    const auto r =
        voran::ComputeGeometricPsf(*d, DensestFullField<voran::GeometricPsfSettings>(*d));
    for (auto _ : state)
        benchmark::DoNotOptimize(voran::BuildPsfView(r.cells, 25, 30, -10).data());
}
BENCHMARK(BM_PsfIsometricViewCells)->Unit(benchmark::kMicrosecond);

// What every scroll step of the view costs: the cells painted on a shown
// 600 x 450 picture, refreshed after each of the 30 rows.
void BM_PsfIsometricView(benchmark::State& state) {
    voran::bench::EnsureApplication();
    auto d = Lens();
    const auto r =
        voran::ComputeGeometricPsf(*d, DensestFullField<voran::GeometricPsfSettings>(*d));
    voran::DrawingSurface picture;
    picture.resize(600, 450);
    picture.show();
    voran::PsfViewLook look;
    for (auto _ : state) {
        voran::PaintPsfView(picture, r.cells, look);
        benchmark::DoNotOptimize(picture.image().constBits());
    }
}
BENCHMARK(BM_PsfIsometricView)->Unit(benchmark::kMillisecond);

// Five field points of the triplet, six wavelengths, the whole pupil at the
// densest grid it holds: about a million rays. Argument: the threads, 0 for
// every core; the counters say how many and the rays per second.
void BM_SpotDiagram_Parallel(benchmark::State& state) {
    auto d = Lens();
    const int all = voran::ParallelThreadCount();
    const int threads = state.range(0) == 0 ? all : static_cast<int>(state.range(0));
    voran::SpotSettings s;
    s.fullField = true;
    s.fieldXDegrees = 0.2; // a field off the meridian: the whole pupil is traced
    s.imageDistance = d->ReferenceBfl;
    s.wavelengths.fill(true);
    for (s.gridDensity = 110;; --s.gridDensity) {
        voran::PupilGrid g;
        g.GridDensity = static_cast<std::int16_t>(s.gridDensity);
        try {
            voran::BuildPupilGrid(g, d->EntranceBeamRadius, true);
            break;
        } catch (const voran::InputError&) {
        }
    }
    voran::SetParallelThreadCount(threads);
    double rays = 0;
    voran::SpotDiagramResult r; // kept, as a window keeps its result
    for (auto _ : state) {
        for (int field = 0; field < 5; ++field) {
            s.fieldYDegrees = 2.0 * field;
            voran::ComputeSpotDiagram(*d, s, r);
            rays += r.raysTraced;
            benchmark::DoNotOptimize(r.rmsRadius);
        }
    }
    voran::SetParallelThreadCount(all);
    state.counters["threads"] = threads;
    state.counters["rays_per_s"] = benchmark::Counter(rays, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpotDiagram_Parallel)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The triplet at "5100" (density 40) in three wavelengths.
std::unique_ptr<Design> ThreeColourTriplet() {
    auto d = voran::test::CookeTriplet();
    SixWavelengths(*d);
    d->WavelengthCount = 3;
    return d;
}

// The total field: nine spots over the whole pupil, on every core.
void BM_TotalFieldSpot(benchmark::State& state) {
    auto d = ThreeColourTriplet();
    voran::SpotCellsSettings s;
    s.gridDensity = 40;
    s.wholePupil = true;
    s.wavelengthSlots = {1, 2, 3};
    s.imageDistances = {d->ReferenceBfl};
    s.fields = voran::TotalFieldPoints(*d, 10, 0);
    voran::SpotCellsResult r; // kept, as a window keeps its result
    for (auto _ : state) {
        voran::ComputeSpotCells(*d, s, r);
        benchmark::DoNotOptimize(r.landings.data());
    }
    state.counters["rays"] = static_cast<double>(r.vignetted.size());
}
BENCHMARK(BM_TotalFieldSpot)->Unit(benchmark::kMillisecond)->UseRealTime();

// The multi-spot: three rows, each ray traced once and landed on five image
// surfaces (fifteen cells), on one core.
void BM_MultiSpot(benchmark::State& state) {
    auto d = ThreeColourTriplet();
    voran::SpotCellsSettings s;
    s.gridDensity = 40;
    s.wavelengthSlots = {1, 2, 3};
    const double bfl = d->ReferenceBfl, step = 0.1;
    s.imageDistances = {bfl, bfl + step / 2, bfl + step, bfl - step / 2, bfl - step};
    s.fields = voran::ThreeRowFields(*d, 10, 0);
    const int all = voran::ParallelThreadCount();
    voran::SetParallelThreadCount(1);
    voran::SpotCellsResult r;
    for (auto _ : state) {
        voran::ComputeSpotCells(*d, s, r);
        benchmark::DoNotOptimize(r.landings.data());
    }
    voran::SetParallelThreadCount(all);
    state.counters["landings"] = static_cast<double>(r.landings.size());
}
BENCHMARK(BM_MultiSpot)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The triplet's glasses named in the SCHOTT catalog, so the wavelength sweep
// looks every index up; six wavelengths for the field and focus sweeps.
std::unique_ptr<Design> CatalogLens() {
    auto d = Lens();
    for (int i = 1; i <= d->SurfaceCount; ++i) {
        if (std::abs(d->index(1, i)) == 1) continue;
        d->MediumSource[i] = 2;
        d->SurfaceGlassNameSchott[i] = voran::Tagged::text(i == 3 ? "F2" : "N-SK16");
    }
    d->FocalRatio = 5;
    d->AiryRadius = 0.0034;
    return d;
}

// Argument: 0 field, 1 focus, 2 wavelength; one core.
void BM_RmsSweeps(benchmark::State& state) {
    auto d = CatalogLens();
    voran::RmsSweepSettings s;
    s.fieldY = 20;
    s.wavelengths.fill(true);
    s.shortWavelength = 0.45;
    s.longWavelength = 0.70;
    const int all = voran::ParallelThreadCount();
    voran::SetParallelThreadCount(1);
    using Sweep = voran::RmsSweepResult (*)(const Design&, const voran::RmsSweepSettings&);
    const Sweep sweeps[] = {voran::RmsSpotAgainstField, voran::RmsSpotAgainstFocus,
                            voran::RmsSpotAgainstWavelength};
    const Sweep sweep = sweeps[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(sweep(*d, s).plotMax);
    voran::SetParallelThreadCount(all);
}
BENCHMARK(BM_RmsSweeps)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
