// Designs whose diffraction image peaks off the chief ray's point, between
// the cells of the PSF window's lattice, and the image's peak ratio from a
// finely padded transform of the same wavefront.
#pragma once

#include <algorithm>
#include <cstddef>

#include "analysis/diffraction/pupil_function.h"

namespace voran::test {

struct PeakCase {
    const char* example;
    double fieldY;    // degrees, at full field; 0 on axis
    double decenterY; // of surface 3, mm
};
// The Newtonian at half its field and at its field, the Cooke triplet at
// 7 degrees, the Cassegrain on axis with its secondary decentred 0.5 mm.
inline constexpr PeakCase kPeakCases[] = {{"newtonian_150_f8.vrn", 0.25, 0},
                                          {"newtonian_150_f8.vrn", 0.5, 0},
                                          {"cooke_triplet_50_f5.vrn", 7, 0},
                                          {"cassegrain_250_f12.vrn", 0, 0.5}};
// The peak ratio the figure must meet at every grid.
inline constexpr double kPeakTolerance = 0.02;

// The image's peak against passing^2 from a transform 8 times as wide as
// the pupil grid (cells of lambda F / 8), the highest cell refined by a
// parabola through its neighbours along each index.
inline double FinePeakRatio(const WavefrontSample& sample, double beamRadius) {
    PsfSettings s;
    s.transformSize = 8 * sample.size;
    const PointSpreadFunction fine = FormPointSpreadFunction(sample, beamRadius, s);
    const auto side = static_cast<std::size_t>(fine.size);
    const std::size_t top = static_cast<std::size_t>(
        std::max_element(fine.intensity.begin(), fine.intensity.end()) - fine.intensity.begin());
    const std::size_t u = top / side, v = top % side;
    auto at = [&](std::size_t a, std::size_t b) { return fine.intensity[a * side + b]; };
    const double b = at(u, v);
    double peak = b;
    if (u > 0 && v > 0 && u + 1 < side && v + 1 < side) {
        for (const auto& [lo, hi] :
             {std::pair{at(u - 1, v), at(u + 1, v)}, std::pair{at(u, v - 1), at(u, v + 1)}}) {
            const double curve = lo - 2 * b + hi;
            if (curve < 0) peak -= (lo - hi) * (lo - hi) / (8 * curve);
        }
    }
    return peak / (double(fine.passing) * fine.passing);
}

} // namespace voran::test
