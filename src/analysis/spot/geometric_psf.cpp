/*
 * Traces a square grid of pupil points to the image and counts how many landings fall in each cell
 * of a square laid over them. ComputeGeometricPsf checks the input, traces, and hands the landings
 * to CountPsfCells, which fits the square, steps out its edges and then counts.
 */
#include "analysis/spot/geometric_psf.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "analysis/plot_range.h"
#include "common/errors.h"
#include "model/pupil_grid.h"

namespace voran {

// Needs at least one point: with none, the extents keep their starting values and the square means
// nothing. ComputeGeometricPsf returns before that case.
PsfCells CountPsfCells(std::span<const Landing> points) {
    constexpr int n = PsfCells::kCells;
    PsfCells c;
    double maxY = -1000000, minY = 1000000, maxX = -1000000, minX = 1000000;
    for (const Landing& p : points) {
        maxY = std::max(maxY, p.y);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        minX = std::min(minX, p.x);
    }
    const double dX = std::fabs(maxX - minX), dY = std::fabs(maxY - minY);
    // The longer extent sets the side and the shorter one is centred in it. Landings with x from 0
    // to 3 and y from 0 to 1 give side 3 and top 1.5 + 0.5 = 2, so the rows run from 2 down to -1.
    c.side = static_cast<float>(dY < dX ? dX : dY);
    // The 30 has to agree with kCells, or the edges stepped below would not span the side.
    c.cell = c.side / 30.0f;
    c.top = maxY;
    c.left = static_cast<float>(minX);
    if (dY < dX) c.top = c.side / 2.0f + (maxY + minY) / 2;
    if (dY > dX) c.left = static_cast<float>((maxX + minX) / 2 - c.side / 2.0f);

    // Column edges advance in single precision, row edges in double.
    float a = c.left;
    double t = c.top;
    for (std::size_t k = 0; k <= n; ++k) {
        c.columnEdges[k] = a;
        c.rowEdges[k] = t;
        a += c.cell;
        t -= c.cell;
    }
    c.pointImage = ReadsAsZero(c.side, kPsfSideDecimals);
    if (c.pointImage) {
        for (auto& row : c.counts)
            row.fill(static_cast<int>(points.size()));
        c.maxCount = static_cast<int>(points.size());
        return c;
    }

    // Each point goes to the run of cells whose closed intervals hold it:
    // column c spans [e[c], e[c + 1]], row r spans [t[r + 1], t[r]].
    const double* e = c.columnEdges.data();
    const double* r = c.rowEdges.data();
    for (const Landing& p : points) {
        // Finds the first column whose right edge reaches x and, next, one past the last whose
        // left edge does not exceed it. With edges 0, 1, 2, 3, x = 1.5 gives column 1 alone, while
        // x = 1 gives columns 0 and 1. A point on a shared edge therefore counts in each cell it
        // touches, and one beyond the outer edges gets an empty run.
        const auto c0 = std::lower_bound(e + 1, e + n + 1, p.x) - (e + 1);
        const auto c1 = std::upper_bound(e, e + n, p.x) - e;
        // Row edges descend, so the same searches use the reversed comparison.
        const auto r0 = std::lower_bound(r + 1, r + n + 1, p.y, std::greater<>()) - (r + 1);
        const auto r1 = std::upper_bound(r, r + n, p.y, std::greater<>()) - r;
        for (auto i = r0; i < r1; ++i)
            for (auto j = c0; j < c1; ++j)
                ++c.counts[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    }
    for (const auto& row : c.counts)
        for (const int v : row)
            c.maxCount = std::max(c.maxCount, v);
    return c;
}

GeometricPsfResult ComputeGeometricPsf(const Design& design, const GeometricPsfSettings& settings,
                                       const std::function<void(int)>& progress) {
    GeometricPsfResult res;
    ComputeGeometricPsf(design, settings, res, progress);
    return res;
}

void ComputeGeometricPsf(const Design& design, const GeometricPsfSettings& settings,
                         GeometricPsfResult& res, const std::function<void(int)>& progress) {
    // Moved out before the reset so that the allocation survives it.
    std::vector<Landing> buffer = std::move(res.landings);
    res = GeometricPsfResult{};
    res.landings = std::move(buffer);
    const double radius = design.EntranceBeamRadius;
    // Written as !(radius > 0) so that NaN is refused too.
    if (settings.gridDensity < 1 || !(radius > 0) || !std::isfinite(radius))
        throw InputError("Error ! Check data ");

    const ImageTrace trace = PrepareImageTrace(design, settings, 0.001);
    const SquareGrid grid = SquarePupilGrid(radius, 2 * settings.gridDensity);
    thread_local std::vector<double> xs, ys;
    grid.InsidePoints(xs, ys);
    res.traced = static_cast<int>(xs.size() * trace.slotCount);
    TraceLandings(design, trace, xs, ys, res.landings, progress);
    if (res.landings.empty()) {
        res.allVignetted = true;
        return;
    }
    res.cells = CountPsfCells(res.landings);
}

} // namespace voran
