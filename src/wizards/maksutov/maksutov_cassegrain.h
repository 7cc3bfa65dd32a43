// The Maksutov-Cassegrain pre-design: the Cassegrain pair laid out from the
// typed system (F1 typed, the primary first as large as the meniscus), the
// meniscus solved against the pair's third-order terms, the five surfaces
// (meniscus, the secondary's shadow, primary, secondary) and the six bars as
// offsets from the last meniscus calculation: a design is a pure function of
// that calculation and the bar positions.
#pragma once

#include <array>

#include "wizards/maksutov/maksutov_camera.h"
#include "wizards/reflector/two_mirror.h"

namespace voran {

// The boxes as read.
struct MakCassInputs {
    double focalLength = 0;       // EFL of the telescope, mm (its sign is ignored)
    double primaryFocal = 0;      // F1, mm (its sign is ignored)
    double correctorDiameter = 0; // DC, the meniscus's, mm (its sign is ignored)
    double primaryToFocus = 0;    // E, from the primary to the focal plane, mm
    double fieldDiameter = 0;     // Df, mm (its sign is ignored)
};

// The two-mirror routine's Cassegrain with F1 typed, D2 to 3 decimals and the
// primary sized from the meniscus, which the meniscus solve places later.
TwoMirrorOptions MaksutovCassegrainLayout();

struct MakCassPair {
    TwoMirrorSolution pair; // m, S and f2 (3 decimals), D1 = DC, D2, obstruction, EFL / DC
    // The pair's third-order terms the meniscus balances: P = 1 - M'(1 - rho)
    // and A = 2 / m^2 + M' rho, M' = (m + 1)^2 (m - 1) / m^3.
    double P = 0, A = 0;
};

// Throws MathError for F1 = 0, EFL = 0, DC = 0, EFL = F1 (m = 1) or an overflow.
MakCassPair SolveMakCassPair(const MakCassInputs& typed);

struct MakCassMeniscus {
    MakCassPair pair;
    double index = 0;     // n the meniscus was solved with
    double thickness = 0; // T, mm
    MeniscusSolution meniscus;
    double secondaryDiameter = 0; // D2 from the meniscus's D1, 2 decimals
    double obstruction = 0;       // 100 D2 / D1, percent
    double primaryDiameter() const { return meniscus.D1; }
};

// The meniscus of index `n` and thickness `T` against `pair`, then D2 and the
// obstruction from the primary it needs. Throws MathError.
MakCassMeniscus SolveMakCassMeniscus(const MakCassPair& pair, double n, double T);

// Bar positions, HScroll1 .. HScroll6.
struct MakCassBars {
    int factor = kFactorStart; // HScroll1: the meniscus correction factor
    int distance = 0;          // HScroll2: mm added to the meniscus-primary distance
    int thickness = 0;         // HScroll3: tenths of a mm added to T
    int primary = 0;           // HScroll4: mm added to the primary radius
    int separation = 0;        // HScroll5: half-mm steps of the secondary towards the primary
    int secondary = 0;         // HScroll6: mm added to the secondary radius
    // HScroll1 has moved since the meniscus calculation (back to its start
    // or not): the meniscus radii are then the bar's own.
    bool factorMoved = false;
};

// Surfaces 1..5 as the window holds, checks and commits them.
struct MakCassSurfaces {
    // As traced: R1 and R2 (the solve's 3-decimal values; unrounded once the
    // correction bar has moved), 0, primary, secondary.
    std::array<double, 5> radius{};
    std::array<double, 5> thickness{}; // T', to the screen, S', -S', 0
    // The meniscus-primary distance the window shows (2 decimals).
    double meniscusDistance() const { return RoundedSum(thickness[1], thickness[2]); }
    static double RoundedSum(double a, double b);
    // R1 and R2 as shown and committed: R1 to 3 decimals, R2 to
    // `r2Decimals`, 3 after the calculation and the regional default of 2
    // once the correction bar has moved.
    std::array<double, 2> shownRadius{};
    int r2Decimals = 3;
};

// The spacing bars: the secondary (and its shadow, which moves with it) at
// -S + separation / 2 from the primary, the meniscus at DP + distance.
struct MakCassSpacing {
    double toScreen = 0, screenToPrimary = 0, primaryToSecondary = 0;
};
MakCassSpacing MakCassSpacingAt(double DP, double S, int distance, int separation);

// Throws MathError for a factor that gives no radii.
MakCassSurfaces MakCassAt(const MakCassMeniscus& c, const MakCassBars& bars);

// Writes SurfaceCount 5, the radii and thicknesses and the air after surfaces
// 2..5 (+1, +1, -1, +1) at slots 1..3 into `d`; surface 1's glass stays.
void WriteMakCass(Design& d, const MakCassSurfaces& s);

// The rows the commit writes: the meniscus (stop at its front; surface 1's
// medium `medium`, 4 for a typed index, at slot-1 index `index`; its radii as
// shown), the secondary's shadow, the primary and the secondary.
PredesignCommit MakCassCommit(const MakCassMeniscus& c, const MakCassSurfaces& s, int medium,
                              double index);

} // namespace voran
