/*
 * Computes the RMS spot radius at a series of points while the field, the image distance or the
 * wavelength changes. Each sweep sets up a Sweep, builds its pupil grid, traces it, drops the
 * vignetted rays and has RadiusOf reduce the rest to one radius; Finish then derives the plot's
 * range from all radii. The field and wavelength sweeps trace anew at each point, while the focus
 * sweep traces once and lands the same rays on every image surface. A point that no ray reaches
 * ends the sweep with an error instead of a radius.
 */
#include "analysis/spot/rms_sweeps.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/plot_range.h"
#include "analysis/spot/spot_spread.h"
#include "common/errors.h"
#include "model/first_order.h"
#include "model/grid_trace.h"
#include "model/kernel.h"
#include "model/medium_index.h"
#include "model/pupil_grid.h"

namespace voran {

// More wavelengths get a coarser grid, which holds down the total of rays. The 0 for no slots is
// not reached from the field sweep, because the Sweep constructor throws first.
int RmsFieldDensity(int checkedSlots) {
    static constexpr int kDensity[] = {0, 6, 5, 5, 4, 3, 3};
    return checkedSlots >= 1 && checkedSlots <= 6 ? kDensity[checkedSlots] : 0;
}

// Finer than the field table at every count from 1 to 6; the focus sweep traces its grid once, not
// once for each point.
int RmsFocusDensity(int checkedSlots) {
    static constexpr int kDensity[] = {0, 10, 8, 7, 6, 5, 4};
    return checkedSlots >= 1 && checkedSlots <= 6 ? kDensity[checkedSlots] : 0;
}

namespace {

// What the three sweeps share: the grid, the kernel, the slots and the
// trace options of one run.
struct Sweep {
    // Held by reference, so the design must outlive the sweep.
    const Design& design;
    Kernel kernel;
    PupilGrid grid;
    // Goes to the grid builder and, negated, to SpreadOf, so that the grid and the statistics
    // agree on whether the pupil is whole.
    bool uncentred = false;
    RayTraceOptions opt;
    std::array<int, kMaxWavelengths> slots{};
    std::size_t slotCount = 0;
    // Indexed by slot number, not by place in `slots`; entry 0 serves the sweep that uses the
    // kernel's own column.
    std::array<float, kMaxWavelengths + 1> weights{};

    Sweep(const Design& d, const RmsSweepSettings& s, bool useSlots) : design(d), kernel(d) {
        uncentred = d.UncenteredFlag != 0 || s.fieldX != 0;
        opt.vignettingMargin = 0.5;
        opt.imageRadius = s.imageRadius;
        opt.imageDistance = s.actualBfl != 0 ? s.actualBfl : d.ReferenceBfl;
        // The focus and wavelength sweeps keep this field throughout; the field sweep replaces it
        // at each point when the object is at infinity.
        setField(s.fieldY * kRadiansPerDegree, s.fieldX * kRadiansPerDegree);
        if (useSlots) {
            for (int slot = 1; slot <= kMaxWavelengths; ++slot)
                if (s.wavelengths[static_cast<std::size_t>(slot - 1)]) {
                    slots[slotCount++] = slot;
                    weights[static_cast<std::size_t>(slot)] = d.WavelengthWeight[slot];
                }
            if (slotCount == 0)
                throw MathError(MathFailure::DivisionByZero, "no wavelength checked");
        } else {
            slotCount = 1; // slot 0: the kernel's own column, unweighted
            weights[0] = 1;
        }
    }

    void setField(double angleY, double angleX) {
        const auto dir = FieldDirection(angleY, angleX);
        opt.setField(dir);
    }

    void buildGrid(int density) {
        grid.GridDensity = static_cast<std::int16_t>(density);
        BuildPupilGrid(grid, design.EntranceBeamRadius, uncentred);
    }

    std::span<const int> tracedSlots() const {
        return std::span<const int>(slots.data(), slotCount);
    }
    // The grid's element 0 is traced as well, so a count of 100 means 101 start points.
    std::size_t perSlot() const { return static_cast<std::size_t>(grid.count() + 1); }
};

// The RMS radius of one point's passed landings (slot by slot, in grid
// order) about their weighted centroid; the first is the reference.
double RadiusOf(const std::vector<SpotRay>& passed, const Sweep& sweep) {
    // Has to come before front() is read below, which needs at least one landing.
    if (passed.empty()) throw MathError(MathFailure::DivisionByZero, "no ray passes");
    const SpotSpread s =
        SpreadOf(passed, sweep.weights, passed.front().x, passed.front().y, !sweep.uncentred);
    // Rays may pass and still all carry weight 0, which leaves no centroid to divide out.
    if (s.weight == 0) throw MathError(MathFailure::DivisionByZero, "wavelength weights of 0");
    return RmsRadius(s);
}

// Traces the grid for every slot of `sweep` (or with the kernel's column)
// and gathers the passed landings in order.
void TracePoint(const Sweep& sweep, const Kernel& kernel, std::vector<SpotRay>& passed) {
    const std::size_t total = sweep.slotCount * sweep.perSlot();
    thread_local std::vector<SpotRay> all;
    all.resize(total);
    // Workers write through this pointer; on another thread the name `all` would mean that
    // thread's own vector.
    SpotRay* const place = all.data();
    // All slots go in one call, so `first` runs on across them: with 101 points for each slot, the
    // second slot starts at place 101.
    TraceGridSlots(kernel, sweep.grid, sweep.tracedSlots(), true, sweep.opt,
                   [&](int first, int slot, const RayBlock& b) {
                       for (std::size_t j = 0; j < static_cast<std::size_t>(b.count); ++j)
                           place[static_cast<std::size_t>(first) + j] = {b.RayX[j], b.RayY[j], slot,
                                                                         b.RayVignetted[j] > 0};
                   });
    passed.clear();
    // Gathered only after the trace, in place order, so the result does not depend on how threads
    // shared the work.
    for (std::size_t r = 0; r < total; ++r)
        if (!place[r].vignetted) passed.push_back(place[r]);
}

void Finish(RmsSweepResult& r, double nominal) {
    double m = 0;
    for (double v : r.radius)
        if (std::fabs(v) > m) m = std::fabs(v);
    // True when even the largest radius would read as zero at the plot's decimals.
    r.pointImage = ReadsAsZero(m, kRmsPlotDecimals);
    // A nominal size that is not positive is replaced by 1e-3, so the range always has something
    // to fall back on.
    r.plotMax = LabelledRange(m, kRmsPlotDecimals, nominal > 0 ? nominal : 1e-3);
}

int CheckedCount(const RmsSweepSettings& s) {
    int n = 0;
    for (bool b : s.wavelengths)
        n += b ? 1 : 0;
    return n;
}

} // namespace

RmsSweepResult RmsSpotAgainstField(const Design& design, const RmsSweepSettings& settings) {
    Sweep sweep(design, settings, true);
    RmsSweepResult r;
    r.gridDensity = RmsFieldDensity(CheckedCount(settings));
    r.actualBfl = sweep.opt.imageDistance;
    sweep.buildGrid(r.gridDensity);
    const bool finite = design.ObjectDistance != 0;
    const double angleY = settings.fieldY * kRadiansPerDegree;
    const double angleX = settings.fieldX * kRadiansPerDegree;
    // Nine points have eight steps between them: a field of 8 degrees is sampled at 0, 1, 2 and so
    // on up to 8.
    const double stepY = angleY / 8, stepX = angleX / 8;
    const float heightStep = static_cast<float>(design.ObjectHeight / 8);
    // For an object at infinity the axis ends at the angle of larger size, sign kept: Y = 3 with X
    // = -5 gives -5. Equal sizes take X.
    r.fieldLast = finite
                      ? design.ObjectHeight
                      : (std::fabs(settings.fieldY) > std::fabs(settings.fieldX) ? settings.fieldY
                                                                                 : settings.fieldX);
    double curY = 0, curX = 0; // running sums, as the points step out
    std::vector<SpotRay> passed;
    for (int j = 0; j < kRmsSweepPoints; ++j) {
        if (finite) {
            // A finite object is stepped by height instead of angle: for 10 mm the step is 1.25
            // and point 4 stands at 5.
            sweep.opt.axialObject = true;
            sweep.opt.objectHeight = j * static_cast<double>(heightStep);
        } else {
            sweep.setField(curY, curX);
        }
        TracePoint(sweep, sweep.kernel, passed);
        r.radius[static_cast<std::size_t>(j)] = RadiusOf(passed, sweep);
        // Advanced after the trace, so the first point is the axis.
        curY += stepY;
        curX += stepX;
    }
    r.airyFirst = r.airyLast = design.AiryRadius;
    Finish(r, design.AiryRadius);
    return r;
}

RmsSweepResult RmsSpotAgainstFocus(const Design& design, const RmsSweepSettings& settings) {
    Sweep sweep(design, settings, true);
    RmsSweepResult r;
    r.gridDensity = RmsFocusDensity(CheckedCount(settings));
    r.actualBfl = sweep.opt.imageDistance;
    sweep.buildGrid(r.gridDensity);
    // The sign of the defocus does not matter; the range is laid evenly about the actual distance.
    // With 50 and 0.2 it starts at 49.8 and goes by 0.05 to 50.2, within single precision.
    const double d = std::fabs(settings.defocus);
    const float step = static_cast<float>(d / 4);
    float distance = static_cast<float>(r.actualBfl - d);
    for (double& at : r.imageDistance) {
        at = distance;
        distance += step;
    }
    // Vignetting does not depend on where the image surface stands: each ray
    // goes through the surfaces once and lands on the nine surfaces.
    const std::size_t total = sweep.slotCount * sweep.perSlot();
    std::array<std::vector<SpotRay>, kRmsSweepPoints> all;
    for (auto& point : all)
        point.resize(total);
    // Stops at the last surface, so the callback can place the image surface itself at each
    // distance.
    TraceGridSlotsTo(
        BlockEnd::LastSurface, sweep.kernel,
        std::span<const double>(sweep.grid.PupilGridX.data(), sweep.perSlot()),
        std::span<const double>(sweep.grid.PupilGridY.data(), sweep.perSlot()), sweep.tracedSlots(),
        true, sweep.opt,
        [&](int first, int slot, const RayBlock& b, Kernel& k) {
            for (int j = 0; j < b.count; ++j) {
                const bool vignetted = b.RayVignetted[static_cast<std::size_t>(j)] > 0;
                for (std::size_t p = 0; p < all.size(); ++p) {
                    // Restored for each distance, because landing overwrites the ray's position in
                    // the kernel and the next landing must start from the last surface again.
                    k.RestoreRay(Kernel::LaneRegisters(b, j));
                    k.LandOnImage(r.imageDistance[p], sweep.opt.imageRadius);
                    all[p][static_cast<std::size_t>(first + j)] = {k.RayX, k.RayY, slot, vignetted};
                }
            }
        },
        [](int, int) {});
    std::vector<SpotRay> passed;
    for (std::size_t p = 0; p < all.size(); ++p) {
        passed.clear();
        for (const SpotRay& ray : all[p])
            if (!ray.vignetted) passed.push_back(ray);
        r.radius[p] = RadiusOf(passed, sweep);
    }
    r.airyFirst = r.airyLast = design.AiryRadius;
    Finish(r, design.AiryRadius);
    return r;
}

RmsSweepResult RmsSpotAgainstWavelength(const Design& design, const RmsSweepSettings& settings) {
    // Without slots: the checked wavelengths and their weights play no part, and each point is
    // traced in one wavelength of weight 1.
    Sweep sweep(design, settings, false);
    RmsSweepResult r;
    r.gridDensity = 6;
    r.actualBfl = sweep.opt.imageDistance;
    sweep.buildGrid(r.gridDensity);
    const double shortest = std::fabs(settings.shortWavelength);
    const double longest = std::fabs(settings.longWavelength);
    // Signed, so a first wavelength above the last one makes the sweep run downwards. From 0.4 to
    // 0.8 the step is 0.05.
    const double step = (longest - shortest) / 8;
    float wavelength = static_cast<float>(shortest);
    // Indexed by surface number from 1, which limits SurfaceCount to 102.
    std::array<double, 103> column{};
    column[0] = 1;
    std::vector<SpotRay> passed;
    for (int j = 0; j < kRmsSweepPoints; ++j) {
        r.wavelength[static_cast<std::size_t>(j)] = wavelength;
        // Every medium at this wavelength, in the sweep's own column; the
        // design's index columns stay as they are.
        for (int i = 1; i <= design.SurfaceCount; ++i) {
            const auto index = MediumIndexAt(design, i, wavelength);
            // One medium without an index ends the whole sweep, and the message names its surface.
            if (!index) throw InputError("Surface " + std::to_string(i) + ": unknown medium");
            column[static_cast<std::size_t>(i)] = *index;
        }
        // A fresh copy for each point takes the new column, so the sweep's own kernel stays
        // unchanged.
        Kernel k = sweep.kernel;
        k.UseIndexColumn(column);
        TracePoint(sweep, k, passed);
        r.radius[static_cast<std::size_t>(j)] = RadiusOf(passed, sweep);
        wavelength = static_cast<float>(wavelength + step);
    }
    // The Airy radius changes with wavelength, so the two ends differ here, while the other sweeps
    // use one value for both.
    r.airyFirst = AiryRadiusAt(design, shortest);
    r.airyLast = AiryRadiusAt(design, longest);
    Finish(r, design.AiryRadius);
    return r;
}

} // namespace voran
