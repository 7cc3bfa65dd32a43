// The square grid of ray start points over the entrance pupil that spot
// diagrams, focusing and the other geometric analyses trace.
#pragma once

#include <cstdint>
#include <vector>

#include "model/design.h"
#include "model/sampling_scale.h"

namespace voran {

// The pupil grid: ray start points over the entrance pupil. Element 0 is the
// centre (the chief ray); elements 1..GridRayCount the points, rows from the
// top down, x from 0 outwards. A centred system gets the x >= 0 half only;
// an uncentred one both halves (the second a mirror copy of the first).
struct PupilGrid {
    static constexpr int kCapacity = 32000; // highest element index

    std::vector<double> PupilGridX{0.0};
    std::vector<double> PupilGridY{0.0};
    std::int16_t GridDensity = 0; // grid steps across the pupil radius
    float GridRayCount = 0;
    float PupilRadiusWork = 0;

    int count() const { return static_cast<int>(GridRayCount); }
};

// Builds `grid` over an entrance beam of `beamRadius` at grid.GridDensity,
// the whole pupil when `uncentred`, else the half x >= 0; its tolerances
// and the row kept off the axis follow a narrow beam (SamplingScale). Every
// point on or inside the rim is kept, at any radius. A
// density below 1, a zero radius or a grid beyond the capacity throws
// InputError("Error ! Check data ") and leaves the grid as it was, so no
// caller traces a stale grid.
void BuildPupilGrid(PupilGrid& grid, double beamRadius, bool uncentred);
// The same for the design's beam and centring.
void BuildPupilGrid(PupilGrid& grid, const Design& design);

// Whether the point of a square lattice `across` and `down` steps from the
// pupil's centre lies on or inside a rim `steps` steps from it, in whole
// numbers: a rim point counts at any radius, where its position, summed from
// rounded steps, may stand a rounding outside the rim.
constexpr bool OnOrInsideRim(long long across, long long down, long long steps) {
    return across * across + down * down <= steps * steps;
}

// A start point's y kept off the x axis: a row within 0.005 mm of it is
// traced at y = 0.0000005 mm, both lengths times the sampling scale `scale`.
inline double OffAxisRow(double y, double scale) {
    const double band = 0.005 * scale;
    return y > -band && y < band ? 0.0000005 * scale : y;
}

// The cell-centred square grid over the square that holds the pupil: `size`
// rows (from the top) and columns (from the left) spaced radius / (size / 2),
// every point kept, so that a caller lays its own cells on it. A row that
// would pass near the axis is moved off it (OffAxisRow).
struct SquareGrid {
    int size = 0;
    double radius = 0, step = 0;
    double scale = 1;            // SamplingScale of the radius
    std::vector<double> columnX; // left to right, by repeated addition of the step

    double RowY(int row) const { return OffAxisRow(radius - step / 2 - row * step, scale); }
    // Within the pupil, with a tolerance of 0.0001 mm^2 times the scale squared.
    bool Inside(double x, double y) const {
        return x * x + y * y <= radius * radius + 0.0001 * scale * scale;
    }
    // The points inside the pupil, row by row, into xs and ys.
    void InsidePoints(std::vector<double>& xs, std::vector<double>& ys) const;
};

SquareGrid SquarePupilGrid(double beamRadius, int size);

} // namespace voran
