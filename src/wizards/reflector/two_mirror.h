// Two-mirror telescopes: the first-order layout of a Cassegrain, Gregorian or
// Schwarzschild-Couder from a few typed values, the third-order conic
// constants of the four classic forms, the Cassegrain's light shields, and
// the three-surface design a writer commits. Values the windows show rounded
// (S, f2, D2, and the Couder's F1 and conics) are rounded here and used
// rounded from then on, so the lens data receives what the user reads.
#pragma once

#include <array>
#include <optional>

#include "wizards/common/commit_predesign.h"

namespace voran {

enum class TwoMirrorLayout {
    Cassegrain, // convex secondary inside the primary focus: m = EFL / F1
    Gregorian,  // concave secondary beyond the primary focus: m = -EFL / F1
    Couder,     // concave secondary, m = (1 - eps) / 2 from the obstruction, F1 = EFL / m
};

struct TwoMirrorOptions {
    TwoMirrorLayout layout = TwoMirrorLayout::Cassegrain;
    int secondaryDecimals = 2;          // D2 is kept rounded to these
    std::optional<int> conicDecimals{}; // conics kept rounded to these; none: unrounded
    bool lightShields = false;          // the Cassegrain's baffles
};

struct TwoMirrorInputs {
    double focalLength = 0;    // EFL of the telescope, mm
    double primaryFocal = 0;   // F1, mm; its sign is ignored. Unused by the Couder
    double diameter = 0;       // D1, the primary's, mm
    double primaryToFocus = 0; // E, from the primary to the focal plane, mm. Unused by the Couder
    double fieldDiameter = 0;  // Df, mm. Unused by the Couder
    double obstruction = 0;    // the Couder's linear obstruction D2 / D1 (0.3 for 30 %)
};

// The classic forms. The Gregorian's classic, spherical-secondary, aplanatic
// and spherical-primary forms use the same formulas in this order, and the
// Couder is the aplanatic (Ritchey-Chretien) pair of its own layout.
enum class TwoMirrorForm { Classical, DallKirkham, RitcheyChretien, PressmannCamichel };

// Conic constants of the two mirrors; none marks a sphere.
struct MirrorConics {
    std::optional<double> primary, secondary;
};

// Diameters and lengths of the baffles around the secondary (Ds, Ls) and
// in the primary's hole (Dp, Lp), mm.
struct LightShields {
    double secondaryDiameter = 0, primaryLength = 0, primaryDiameter = 0, secondaryLength = 0;
};

enum class ShieldFailure {
    None,
    NegativeDiscriminant, // no baffle pair shades the field: "Error!" first
    Arithmetic,           // a zero divisor on the way
};

struct TwoMirrorSolution {
    TwoMirrorInputs inputs;   // as typed, F1 made positive
    double primaryFocal = 0;  // F1 in use (the Couder's derived and rounded)
    double magnification = 0; // m, unrounded
    double separation = 0;    // S, primary to secondary
    // f2, with the secondary's radius 2 f2 in the lens data (negative:
    // convex). The Couder's own formula gives it with the other sign.
    double secondaryFocal = 0;
    double secondaryDiameter = 0; // D2
    double backFocus = 0;         // BFL, from the secondary to the focal plane
    double obstruction = 0;       // 100 D2 / D1, percent
    double apertureRatio = 0;     // EFL / D1
    double focusToSecondary = 0;  // A = S - F1, the Gregorian's
    // Terms of the conic constants.
    double M = 0;                      // ((m + 1) / (m - 1))^2
    double rho = 0;                    // S / F1
    double qOuter = 0;                 // Q(1 - rho), Q(t) = (m - 1)^3 t / m^3
    double qInner = 0;                 // Q(rho)
    double T = 0;                      // 2 / m^2
    std::array<MirrorConics, 4> forms; // by TwoMirrorForm
    // The light shields when asked for and computed; a failure there leaves
    // the layout and the conics above whole.
    std::optional<LightShields> shields;
    ShieldFailure shieldFailure = ShieldFailure::None;

    double primaryRadius() const { return -2 * primaryFocal; }
    double secondaryRadius() const { return 2 * secondaryFocal; }
    const MirrorConics& conics(TwoMirrorForm f) const { return forms[static_cast<int>(f)]; }
};

// Throws MathError when the layout or a conic constant has no value (F1 = 0,
// EFL = +-F1, EFL = 0, D1 = 0, S = 0, S = F1, an obstruction of 0 or
// +-100 %, an overflow); nothing is returned then.
TwoMirrorSolution SolveTwoMirror(const TwoMirrorInputs& in, const TwoMirrorOptions& options);

// Obstruction screen S + D2/4 in front of the primary, the primary (the
// stop), the secondary S in front of it, in the form `form`.
PredesignCommit TwoMirrorCommit(const TwoMirrorSolution& s, TwoMirrorForm form);

} // namespace voran
