/*
 * Finds which pupil rays are clipped, for one ray or for a whole grid at nine field steps. Both
 * start from the same trace options, so they judge clipping by the same margin. They part after a
 * clip: the single ray is traced on to the chosen surface, while the plot gives the ray up. The
 * plot builds its grid once and reuses one kernel and one set of counters for the nine steps.
 */
#include "analysis/layout/vignetting.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <vector>

#include "model/grid_trace.h"
#include "model/pupil_grid.h"

namespace voran {

RayTraceOptions VignettingTraceOptions(const VignettingField& field, int lastSurface) {
    RayTraceOptions opt;
    const auto dir = FieldDirection(field.angleY, field.angleX);
    opt.setField(dir);
    opt.axialObject = true; // a finite object's point is the field's own
    opt.objectHeight = field.objectHeight;
    opt.vignetting = true;
    opt.vignettingMargin = kVignettingMargin;
    opt.lastSurface = lastSurface;
    return opt;
}

bool TraceVignettingRay(Kernel& kernel, double x, double y, const VignettingField& field,
                        int lastSurface) {
    if (lastSurface < 1) throw IndexError(lastSurface, 1, kernel.surfaceCount());
    const RayTraceOptions opt = VignettingTraceOptions(field, lastSurface);
    kernel.StartRay(x, y, opt);
    kernel.TraceSurfaces(opt);
    return kernel.RayVignetted > 0;
}

VignettingPlotResult ComputeVignettingPlot(const Design& design,
                                           const VignettingSettings& settings) {
    VignettingPlotResult res;
    const double ay = settings.fieldYDegrees, ax = settings.fieldXDegrees;
    // The whole pupil for an X field or an uncentred design; the design's
    // own flag is left alone.
    res.wholePupil = design.UncenteredFlag != 0 || ax != 0;
    PupilGrid grid;
    grid.GridDensity = static_cast<std::int16_t>(settings.gridDensity);
    BuildPupilGrid(grid, design.EntranceBeamRadius, res.wholePupil);
    // The count leaves out the centre point, so one is added; the spans below take this many
    // elements from index 0.
    const auto points = static_cast<std::size_t>(grid.count() + 1);
    res.raysPerStep = static_cast<int>(points);

    res.finiteObject = design.ObjectDistance != 0;
    // Nine steps have eight gaps between them: a field of 20 degrees advances by 2.5 degrees.
    const double angleStepY = ay * kRadiansPerDegree / 8, angleStepX = ax * kRadiansPerDegree / 8;
    const double heightStep = design.ObjectHeight / 8;
    res.axisValue = res.finiteObject                ? design.ObjectHeight
                    : std::fabs(ay) > std::fabs(ax) ? ay
                                                    : ax;
    const double tableStep = res.axisValue / 8;
    double shown = 0;
    // The shown fields are a running sum, while the traced ones are (k - 1) times the step, so the
    // last digits may differ.
    for (int k = 1; k <= VignettingPlotResult::kSteps; ++k) {
        res.fieldValue[static_cast<std::size_t>(k)] = shown;
        shown += tableStep;
    }

    Kernel kernel(design);
    const int n = design.SurfaceCount;
    const int slot[] = {1};
    // Rounds up: 1001 rays in chunks of 500 would need 1000 / 500 + 1 = 3.
    const int chunks = (res.raysPerStep - 1) / kGridRaysPerChunk + 1;
    // One counter per chunk keeps the callbacks of different chunks from writing the same element;
    // they are added up after the trace returns.
    std::vector<int> clipped(static_cast<std::size_t>(chunks));
    for (int k = 1; k <= VignettingPlotResult::kSteps; ++k) {
        VignettingField field;
        field.angleY = (k - 1) * angleStepY;
        field.angleX = (k - 1) * angleStepX;
        field.objectHeight = (k - 1) * heightStep;
        RayTraceOptions opt = VignettingTraceOptions(field, n);
        // A clipped ray is done with: one that would miss a later surface
        // is still just clipped.
        opt.stopAtClip = true;
        // Without this the clipped rays of the earlier field steps would be counted again.
        std::fill(clipped.begin(), clipped.end(), 0);
        TraceGridSlotsTo(
            BlockEnd::LastSurface, kernel, std::span<const double>(grid.PupilGridX.data(), points),
            std::span<const double>(grid.PupilGridY.data(), points), slot, false, opt,
            [&](int first, int, const RayBlock& b) {
                int c = 0;
                for (int j = 0; j < b.count; ++j)
                    c += b.RayVignetted[static_cast<std::size_t>(j)] > 0;
                clipped[static_cast<std::size_t>(first / kGridRaysPerChunk)] += c;
            },
            [](int, int) {});
        const int total = std::accumulate(clipped.begin(), clipped.end(), 0);
        res.percent[static_cast<std::size_t>(k)] =
            static_cast<float>(100.0 * total / res.raysPerStep);
    }
    return res;
}

} // namespace voran
