// The third-order solve of an all-spherical Maksutov meniscus in front of a
// mirror system: the shape parameter k is searched coarse (k = 2..1000) and
// fine (steps of 0.01 about the coarse best) for the smallest residual of the
// spherical-aberration balance, then the radii, the meniscus-to-mirror
// distance and the primary diameter follow in closed form. Shared by the
// Maksutov camera and the Maksutov-Cassegrain.
#pragma once

#include <functional>
#include <string_view>

namespace voran {

inline constexpr std::string_view kMeniscusFailure = "Data Input ERROR!";
// Shown with the result when the coarse search ends at its bound.
inline constexpr std::string_view kMeniscusNoBalance =
    "No meniscus shape balances the mirror: the nearest one (k = 1000) is shown";

// The radius factor of a fresh solve; the windows' correction bars vary it.
inline constexpr double kMeniscusRadiusFactor = 0.975;
// The decimals of a value shown in the regional default form (DP, and R2
// once the camera's correction bar has moved it).
inline constexpr int kDefaultDecimals = 2;
// The coarse search range of k.
inline constexpr double kMeniscusFirstK = 2, kMeniscusLastK = 1000;

struct MeniscusSolution {
    double k = 0;          // shape parameter
    double coarseK = 0;    // the coarse search's best, 2..1000
    double residual = 0;   // signed residual at k
    double X = 0;          // curvature scale, 1/mm
    double R1 = 0, R2 = 0; // front and back radius, mm, 3 decimals
    double w = 0;          // position coefficient: DP = w F1
    double DPexact = 0;    // w F1 unrounded, mm (what the camera writes as the air space)
    double DP = 0;         // w F1 to 2 decimals, mm (what is shown and reused)
    double D1 = 0;         // primary-mirror diameter, mm, 2 decimals
    // The coarse search ended at k = 1000: no shape in range balanced the
    // mirror, and the result is only the nearest (kMeniscusNoBalance).
    bool atSearchBound = false;
};

// The residual of the balance at a trial k (k > 1) for the meniscus index
// `n`, r = F1 / T and the mirror system's aberration `P`. Throws MathError
// for a division by zero or an overflow.
double MeniscusResidual(double n, double r, double P, double k);

// The two-pass search over a residual of k: the coarse pass keeps the first
// k = 2..1000 of smallest |residual| (the smaller k on a tie), the fine pass
// the first of smallest |residual| over k0 - 1 .. k0 + 1 by running sums of
// 0.01, skipping k <= 1. Throws what `residual` throws.
struct MeniscusSearch {
    double coarseK = 0, k = 0, residual = 0;
};
MeniscusSearch SearchMeniscusShape(const std::function<double(double)>& residual);

// R1 = 2 (n - 1) / (c X (k + 1)) and R2 = 2 (n - 1) / (c X (k - 1)) for a
// radius factor `c`, unrounded. Throws MathError.
struct MeniscusRadii {
    double R1 = 0, R2 = 0;
};
MeniscusRadii ExactMeniscusRadii(double n, double X, double k, double c);
// The same, each to 3 decimals.
MeniscusRadii MeniscusRadiiFor(double n, double X, double k, double c);

// n: meniscus index at slot 1; T: axial thickness, mm (as typed); F1: mirror
// (primary) focal length, mm, and DC: corrector diameter, mm (absolute values
// taken); Df: field diameter, mm (as typed); P, A: the mirror system's
// third-order aberration and position constant (1 and 2 for one mirror); c:
// the radius factor. Only k > 1 is searched (k = 1 is a pole of the
// balance). Throws MathError for T, F1 or n - 1 of 0, an index of 0, a
// residual that matches P (no position), or an overflow; a
// PredesignInputError naming T, F1 (PrimaryFocal) or the index for the first
// four.
MeniscusSolution SolveMeniscusCorrector(double n, double T, double F1, double DC, double Df,
                                        double P, double A, double c = kMeniscusRadiusFactor);

} // namespace voran
