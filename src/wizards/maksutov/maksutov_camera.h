// The Maksutov camera pre-design: an all-spherical meniscus (surfaces 1 and
// 2, the stop at its front) before one spherical concave mirror. The meniscus
// is solved once; the window's bars then move radii and distances as offsets
// from that solve, so a design is a pure function of the solve and the bar
// positions (and of whether the correction bar has moved since the solve).
// The bar steps every Maksutov window shares are here too.
#pragma once

#include <array>
#include <cstdint>

#include "model/design.h"
#include "wizards/common/commit_predesign.h"
#include "wizards/maksutov/meniscus_solve.h"

namespace voran {

struct Design;

// --- the bars both Maksutov windows share

// The correction-factor bar's range and start (factor = position / 10000).
inline constexpr int kFactorMin = 7000, kFactorMax = 12500, kFactorStart = 9750;

// The meniscus radii at the factor position / 10000, from the solve's index,
// X and k, each to 3 decimals. Throws MathError.
MeniscusRadii MeniscusRadiiAtFactor(double n, const MeniscusSolution& m, int position);
// The meniscus thickness, T + position / 10 mm.
double MeniscusThicknessAt(double T, int position);

// --- the camera

// The boxes as read.
struct MaksutovCameraInputs {
    double focalLength = 0;       // F1 of the mirror, mm (its sign is ignored)
    double correctorDiameter = 0; // DC, mm (its sign is ignored)
    double fieldDiameter = 0;     // Df, mm
    double thickness = 0;         // T, the meniscus's, mm
    double index = 0;             // n at the reference wavelength
};

struct MaksutovCamera {
    MaksutovCameraInputs in; // F1 and DC made positive
    MeniscusSolution meniscus;
};

// The meniscus solved against one mirror (P = 1, A = 2). Throws MathError
// (see SolveMeniscusCorrector); a PredesignInputError naming DC for a
// corrector diameter of 0.
MaksutovCamera SolveMaksutovCamera(const MaksutovCameraInputs& typed);

// Bar positions: HScroll1 .. HScroll4.
struct MaksutovCameraBars {
    int factor = kFactorStart; // HScroll1, 7000..12500
    int mirror = 0;            // HScroll2, mm added to the mirror radius
    int thickness = 0;         // HScroll3, tenths of a mm added to T
    int distance = 0;          // HScroll4, mm added to DP
    // HScroll1 has moved since the solve (back to 9750 or not): the
    // meniscus radii are then the bar's own.
    bool factorMoved = false;
};

// The three surfaces as the window holds, checks and commits them.
struct MaksutovCameraSurfaces {
    // As traced: R1 and R2 (the solve's 3-decimal values; unrounded once the
    // correction bar has moved), the mirror's.
    std::array<double, 3> radius{};
    std::array<double, 3> thickness{}; // T', DP + offset (2 decimals), 0
    // D1 = DC + Df DP / (|R3| / 2), the solve's DP and the mirror's focal
    // length as the bar leaves it, 2 decimals.
    double mirrorDiameter = 0;
    // R1 and R2 as shown and committed: R1 to 3 decimals, R2 to
    // `r2Decimals`, 3 after the solve and the regional default of 2 once
    // the correction bar has moved.
    std::array<double, 2> shownRadius{};
    int r2Decimals = 3;
};

// Throws MathError for a mirror radius of 0 or a factor that gives no radii.
MaksutovCameraSurfaces MaksutovCameraAt(const MaksutovCamera& c, const MaksutovCameraBars& bars);

// Writes SurfaceCount 3, the radii and thicknesses and the air after
// surfaces 2 (+1) and 3 (-1) at slots 1..3 into `d`; surface 1's glass stays.
void WriteMaksutovCamera(Design& d, const MaksutovCameraSurfaces& s);

// The rows the commit writes: the meniscus (stop at its front; surface 1's
// medium `medium`, 4 for a typed index, at slot-1 index `index`; its radii
// as shown) and the mirror.
PredesignCommit MaksutovCameraCommit(const MaksutovCamera& c, const MaksutovCameraSurfaces& s,
                                     int medium, double index);

// A meniscus telescope's commit as far as the meniscus: stop at its front,
// the beam over its half-diameter `h`, its glass (`medium`, 4 for a typed
// index, at slot-1 `index`) and the air behind it; the mirrors follow.
PredesignCommit MeniscusCommit(double h, const std::array<double, 2>& radius,
                               const std::array<double, 2>& thickness, int medium, double index);

// SurfaceCount N, then the radius and thickness of surfaces 1..N.
template <std::size_t N>
void WriteRadiiAndThicknesses(Design& d, const std::array<double, N>& radius,
                              const std::array<double, N>& thickness) {
    d.SurfaceCount = static_cast<std::int16_t>(N);
    for (std::size_t i = 0; i < N; ++i) {
        d.Radius[static_cast<int>(i) + 1] = radius[i];
        d.Thickness[static_cast<int>(i) + 1] = thickness[i];
    }
}

} // namespace voran
