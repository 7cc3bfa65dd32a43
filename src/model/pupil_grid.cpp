#include "model/pupil_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/errors.h"

namespace voran {

void BuildPupilGrid(PupilGrid& grid, const Design& design) {
    BuildPupilGrid(grid, design.EntranceBeamRadius, design.UncenteredFlag != 0);
}

void BuildPupilGrid(PupilGrid& grid, double beamRadius, bool uncentred) {
    const int density = grid.GridDensity;
    const float radius = static_cast<float>(beamRadius);
    const float step = density >= 1 ? static_cast<float>(radius / density) : 0.0f;
    if (density < 1 || step == 0 || !std::isfinite(step)) throw InputError("Error ! Check data ");

    // The points are gathered in this thread's own buffers, kept from call
    // to call, and copied into the grid only when the whole grid fits.
    thread_local std::vector<double> xs, ys;
    xs.assign(1, 0.0);
    ys.assign(1, 0.0);
    xs.reserve(PupilGrid::kCapacity + 1);
    ys.reserve(PupilGrid::kCapacity + 1);
    // A point may stand 0.1 mm beyond the rim, and 0.1 mm^2 beyond its
    // square, and no row lies within 0.05 mm of the axis: lengths that
    // follow a narrow beam.
    const double scale = SamplingScale(beamRadius);
    const double reach = 0.1 * scale;
    const double rr = static_cast<double>(radius) * radius + SamplingArea(beamRadius, 0.1);
    const double axisRow = 0.05 * scale;
    // The candidates are counted on the grid's lattice: row i and column j
    // stand at y = (N - i) h and x = j h, h = R / N. The positions come from
    // single-precision steps, whose rounding grows with the radius and from
    // about 300 mm on passes the 0.1 mm^2 that absorbs it at the rim; so a
    // candidate on or inside the rim (OnOrInsideRim) is kept at any radius,
    // and only one beyond it is left to the tolerance. The rows, the columns
    // and the row moved off the axis are counted on the lattice too.
    const double h = beamRadius / density;
    const int beyond = static_cast<int>(std::floor(reach / h));
    // A negative beam gives no points.
    const int lastRow = beamRadius > 0 ? 2 * density + beyond : -1;
    const int lastColumn = density + beyond;
    double y = beamRadius;
    for (int i = 0; i <= lastRow; ++i, y -= step) {
        const long long fromAxis = density - i;
        const bool moved = static_cast<double>(std::llabs(fromAxis)) * h < axisRow;
        const double py = moved ? axisRow : y;
        float x = 0;
        for (long long j = 0; j <= lastColumn; ++j, x += step) {
            const double px = x;
            if (OnOrInsideRim(j, moved ? 0 : fromAxis, density) || px * px + py * py <= rr) {
                if (static_cast<int>(xs.size()) > PupilGrid::kCapacity)
                    throw InputError("Error ! Check data ");
                xs.push_back(px);
                ys.push_back(py);
            }
        }
    }
    int count = static_cast<int>(xs.size()) - 1;
    if (uncentred) {
        if (2 * count > PupilGrid::kCapacity) throw InputError("Error ! Check data ");
        for (int k = 1; k <= count; ++k) {
            xs.push_back(-xs[static_cast<std::size_t>(k)]);
            ys.push_back(ys[static_cast<std::size_t>(k)]);
        }
        count *= 2;
    }
    grid.PupilGridX.assign(xs.begin(), xs.end());
    grid.PupilGridY.assign(ys.begin(), ys.end());
    grid.PupilRadiusWork = radius;
    grid.GridRayCount = static_cast<float>(count);
}

SquareGrid SquarePupilGrid(double beamRadius, int size) {
    SquareGrid g;
    g.size = size;
    g.radius = beamRadius;
    g.step = beamRadius / (size / 2);
    g.scale = SamplingScale(beamRadius);
    // The first column in single precision, the others one step apart.
    double x = static_cast<float>(-(beamRadius - g.step / 2));
    g.columnX.resize(static_cast<std::size_t>(std::max(size, 0)));
    for (double& c : g.columnX) {
        c = x;
        x += g.step;
    }
    return g;
}

void SquareGrid::InsidePoints(std::vector<double>& xs, std::vector<double>& ys) const {
    xs.clear();
    ys.clear();
    for (int i = 0; i < size; ++i) {
        const double y = RowY(i);
        for (const double x : columnX) {
            if (!Inside(x, y)) continue;
            xs.push_back(x);
            ys.push_back(y);
        }
    }
}

} // namespace voran
