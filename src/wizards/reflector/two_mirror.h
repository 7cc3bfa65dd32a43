// Two-mirror telescopes: the first-order layout of a Cassegrain, Gregorian or
// Schwarzschild-Couder from a few typed values, the third-order conic
// constants of the four classic forms, the Cassegrain's light shields, and
// the three-surface design a writer commits. The Schmidt-Cassegrains lay out
// their pair here too, with the plate's third-order terms in place of the
// classic forms, and the Houghton-Cassegrains with their doublet placed by
// hand or by their own condition. Values the windows show rounded (S, f2, D2, DP, P, and the
// Couder's and Baker's F1 and conics) are rounded here and used rounded from
// then on, so the lens data receives what the user reads.
#pragma once

#include <array>
#include <optional>

#include "wizards/common/commit_predesign.h"

namespace voran {

enum class TwoMirrorLayout {
    Cassegrain, // convex secondary inside the primary focus: m = EFL / F1
    Gregorian,  // concave secondary beyond the primary focus: m = -EFL / F1
    Couder,     // concave secondary, m = (1 - eps) / 2 from the obstruction, F1 = EFL / m
    // Cassegrains whose F1 follows from EFL and E:
    Monocentric, // both mirrors about one centre: F1 = (EFL - E) / 2, f2 = (S - 2 F1) / 2
    FlatField,   // equal radii (no Petzval curvature): m solves (1 - E/EFL) m^2 - m - 1 = 0,
                 // F1 = EFL / m kept to 3 decimals, f2 = -F1
};

// A Schmidt plate in front of a Cassegrain pair, and where it stands (DP,
// from the plate to the primary). With a plate the classic forms are not
// solved; the plate's power P = 1 - M Q(1 - rho) is (1 for a true Schmidt).
enum class SchmidtPlate {
    None,
    Typed,         // DP typed (or placed later): U and V for the aspheric-mirror solutions
    NearSecondary, // DP = 1.05 S, just in front of the secondary
    ThirdOrder,    // DP = t F1 with t = (T + M Q(rho)) / P: the plate that leaves no coma
    // Placed afterwards by the corrector's own solve (the Maksutov meniscus):
    // only P here, DP 0 until then, so a primary sized from the corrector is DC.
    PlacedLater,
};

struct TwoMirrorOptions {
    TwoMirrorLayout layout = TwoMirrorLayout::Cassegrain;
    int secondaryDecimals = 2;          // D2 is kept rounded to these
    std::optional<int> conicDecimals{}; // conics kept rounded to these; none: unrounded
    bool lightShields = false;          // the Cassegrain's baffles
    SchmidtPlate plate = SchmidtPlate::None;
    // The primary sized from the plate, D1 = DC + DP Df / EFL, so that the
    // field's edge beams, spread over DP, are not cut; the obstruction and the
    // aperture ratio then refer to DC. Kept rounded to `primaryDecimals`.
    bool primaryFromCorrector = false;
    std::optional<int> primaryDecimals{};
    // The obstruction as a share of that D1 all the same (the Houghton-Cassegrains).
    bool obstructionOfPrimary = false;
};

struct TwoMirrorInputs {
    double focalLength = 0;    // EFL of the telescope, mm
    double primaryFocal = 0;   // F1, mm; its sign is ignored. Unused by the Couder
    double diameter = 0;       // D1, the primary's, mm
    double primaryToFocus = 0; // E, from the primary to the focal plane, mm. Unused by the Couder
    double fieldDiameter = 0;  // Df, mm. Unused by the Couder
    double obstruction = 0;    // the Couder's linear obstruction D2 / D1 (0.3 for 30 %)
    double correctorDiameter = 0; // DC, the aperture when the primary is sized from the plate
    double correctorDistance = 0; // DP, a Typed plate's, kept as typed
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
    TwoMirrorInputs inputs;     // as typed, F1 made positive
    double primaryFocal = 0;    // F1 in use (the Couder's, Baker's and monocentric's derived)
    double primaryDiameter = 0; // D1 in use: typed, or sized from the plate
    double magnification = 0;   // m, unrounded
    double separation = 0;      // S, primary to secondary
    // f2, with the secondary's radius 2 f2 in the lens data (negative:
    // convex). The Couder's own formula gives it with the other sign.
    double secondaryFocal = 0;
    double secondaryDiameter = 0; // D2
    double backFocus = 0;         // BFL, from the secondary to the focal plane
    double obstruction = 0;       // 100 D2 / D1 (DC with the primary sized from the plate), percent
    double apertureRatio = 0;     // EFL / D1 (or DC)
    double focusToSecondary = 0;  // A = S - F1, the Gregorian's
    // Terms of the conic constants.
    double M = 0;                      // ((m + 1) / (m - 1))^2
    double rho = 0;                    // S / F1
    double qOuter = 0;                 // Q(1 - rho), Q(t) = (m - 1)^3 t / m^3
    double qInner = 0;                 // Q(rho)
    double T = 0;                      // 2 / m^2
    std::array<MirrorConics, 4> forms; // by TwoMirrorForm; none with a plate
    // The plate's terms (with a plate).
    double platePower = 0;     // P = 1 - M Q(1 - rho), unrounded
    double referencePower = 0; // P kept to 5 decimals: the plate's reference power
    double plateRatio = 0;     // t = DP / F1 before rounding (ThirdOrder)
    double plateDistance = 0;  // DP kept to 3 decimals (NearSecondary, ThirdOrder)
    double U = 0;              // 4 (m - rho) / (m^2 (1 - rho))  (Typed)
    double V = 0;              // Q(rho) rho / (1 - rho)          (Typed)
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
// +-100 %, an overflow; with a plate: m = 1, E = EFL, P = 0 for t, S = F1
// for U and V, DC = 0 for a primary sized from the plate), a
// PredesignInputError naming the typed values where they alone cause it;
// nothing is returned then.
TwoMirrorSolution SolveTwoMirror(const TwoMirrorInputs& in, const TwoMirrorOptions& options);

// `s` with its corrector moved to `plateDistance`: the primary sized from it
// (with `primaryFromCorrector`), then D2, the obstruction and the aperture
// ratio. Throws MathError as SolveTwoMirror does for these steps.
TwoMirrorSolution WithCorrectorAt(const TwoMirrorSolution& s, double plateDistance,
                                  const TwoMirrorOptions& options);

// Obstruction screen S + D2/4 in front of the primary, the primary (the
// stop), the secondary S in front of it, in the form `form`.
PredesignCommit TwoMirrorCommit(const TwoMirrorSolution& s, TwoMirrorForm form);

} // namespace voran
