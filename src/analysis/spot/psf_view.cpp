/*
 * Turns a square array of ray counts into the coloured quadrilaterals of a rotated relief, listed
 * in the order they are to be painted. BuildPsfView makes heights of the counts, rotates and
 * projects the corners of each cell, and takes the colour from PsfBandColour. It hands in the
 * colour of the cell before as the fallback, so the colours depend on the order of the loops.
 */
#include "analysis/spot/psf_view.h"

#include <algorithm>
#include <cmath>

#include "common/view3d.h"
#include "model/design.h"
#include "model/kernel.h"

namespace voran {

namespace {

// Nearest whole number, halves to even, above 255 taken as 255.
int Component(double v) { return std::min(255, static_cast<int>(std::nearbyint(v))); }

} // namespace

std::int32_t PsfBandColour(double v, double maxCount, std::int32_t previous) {
    const double s = maxCount / 5;
    std::array<double, 5> t{};
    for (std::size_t k = 0; k < t.size(); ++k)
        t[k] = static_cast<float>(static_cast<double>(k + 1) * s);
    // Blue starts at 50 and meets the cap before the band ends: with s = 2, v = 1 gives 177.5,
    // rounded to 178, and v = 2 gives 305, cut to 255.
    if (v >= 0 && v <= t[0]) return Rgb(0, 0, Component(255 * v / s + 50));
    if (v > t[0] && v <= t[1]) return Rgb(0, Component(255 * (v - t[0]) / s), 255);
    if (v > t[1] && v <= t[2]) return Rgb(0, 255, Component(255 - 255 * (v - t[1]) / s));
    if (v > t[2] && v <= t[3]) return Rgb(Component(255 * (v - t[2]) / s), 255, 0);
    if (v > t[3] && v <= t[4]) return Rgb(255, Component(255 - 255 * (v - t[3]) / s), 0);
    return previous;
}

std::vector<PsfViewCell> BuildPsfView(const PsfCells& cells, double xDegrees, double yDegrees,
                                      double zDegrees) {
    constexpr int n = PsfCells::kCells;
    std::vector<PsfViewCell> view;
    // Also keeps the division by maxCount in `corner` away from zero.
    if (cells.maxCount <= 0) return view;
    const double maxCount = cells.maxCount;
    // Counts with the empty row and column 31 around them.
    auto count = [&](int i, int j) -> double {
        return i > n || j > n
                   ? 0
                   : cells.counts[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
    };
    const Mat3 m = ViewRotation(
        {Axis::X, Axis::Y, Axis::Z},
        {xDegrees * kRadiansPerDegree, yDegrees * kRadiansPerDegree, zDegrees * kRadiansPerDegree});
    const double half = n / 2.0;
    auto corner = [&](int i, int j) {
        // Heights are negative because the picture's y runs downwards. Rows and columns are
        // shifted by 15, so column 1 lies at -14 and column 30 at 15.
        return ProjectOrthographic(m * Vec3{j - half, -half * count(i, j) / maxCount, i - half});
    };
    view.reserve(static_cast<std::size_t>(n * (n - 1)));
    // The colour carries from cell to cell (a count in no band keeps it),
    // column 30 included, though no quadrilateral starts there.
    std::int32_t colour = 0;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            colour = PsfBandColour(count(i, j), maxCount, colour);
            // A cell with four empty corners lies flat on the base and gets one plain blue in
            // place of the dark blue of a zero count.
            if (count(i, j) == 0 && count(i, j + 1) == 0 && count(i + 1, j) == 0 &&
                count(i + 1, j + 1) == 0)
                colour = Rgb(0, 100, 250);
            if (j == n) continue;
            view.push_back(
                {i,
                 j,
                 {corner(i, j), corner(i, j + 1), corner(i + 1, j + 1), corner(i + 1, j)},
                 colour});
        }
    }
    return view;
}

} // namespace voran
