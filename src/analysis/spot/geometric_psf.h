// The geometric point-spread function of one field point: a cell-centred
// square grid of rays over the entrance pupil, for each chosen wavelength,
// and the passed rays' landing points counted in 30 x 30 square cells laid
// over the spot.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "analysis/spot/image_trace.h"
#include "model/design.h"

namespace voran {

using GeometricPsfSettings = ImageTraceSettings;

// The window writes the side of the counted square with 4 decimals, mm.
constexpr int kPsfSideDecimals = 4;

// The counted square and its counts. The cell size and the column edges
// are single-precision numbers, the row edges double; a cell holds the
// points on its closed edges, so a point on an edge two cells share counts
// in both, and a point just past the last edge in none.
struct PsfCells {
    static constexpr int kCells = 30;

    float side = 0; // side of the square, mm: the spot's larger extent
    float cell = 0; // side / 30
    double top = 0; // upper edge of row 1, mm
    float left = 0; // left edge of column 1, mm
    std::array<double, kCells + 1> columnEdges{}; // left to right
    std::array<double, kCells + 1> rowEdges{};    // top down
    // counts[i][j]: landing points in row i (from the top), column j (from
    // the left).
    std::array<std::array<int, kCells>, kCells> counts{};
    int maxCount = 0;
    // The side reads 0 with kPsfSideDecimals: a flat plateau, every cell
    // holding every point.
    bool pointImage = false;
};

// Counts `points` (at least one) in the 30 x 30 cells over their extent:
// the square starts at the leftmost and topmost point and is centred on
// the spot across its smaller extent.
PsfCells CountPsfCells(std::span<const Landing> points);

struct GeometricPsfResult {
    // No ray passed (no slot chosen, or every ray vignetted): nothing was
    // counted, and a window warns once and keeps what it showed.
    bool allVignetted = false;
    int traced = 0;                // grid points inside the pupil, over all slots
    std::vector<Landing> landings; // slot by slot, row by row from the top
    PsfCells cells;
};

// Traces the square grid of 2 N x 2 N cell-centred points over the pupil
// (points outside it skipped; both halves, centred or not) and counts the
// landings. A finite object's on-axis point is 0.001 mm above the axis.
// `progress`, when set, gets the percentage of the trace done. Throws the
// kernel's typed errors when a ray cannot be traced and InputError for a
// zero beam radius or grid density. The design is not written.
GeometricPsfResult ComputeGeometricPsf(const Design& design, const GeometricPsfSettings& settings,
                                       const std::function<void(int)>& progress = {});

// The same into `into`, whose landing buffer is kept.
void ComputeGeometricPsf(const Design& design, const GeometricPsfSettings& settings,
                         GeometricPsfResult& into, const std::function<void(int)>& progress = {});

} // namespace voran
