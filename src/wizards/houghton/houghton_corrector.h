// The Houghton-family pre-designs: a two-lens corrector of one glass in front
// of a single concave mirror (Lurie-Houghton) or of a Cassegrain pair
// (Houghton-Cassegrain). The third-order corrector radii, the lens
// thicknesses a commit derives from them, the Houghton-Cassegrain conditions,
// and one calculation per window returning what it shows, in order, and the
// state its commits use. A calculation replaces the state only when it
// completes; a failed one returns the labels it wrote before failing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wizards/common/commit_predesign.h"
#include "wizards/common/predesign_input.h"
#include "wizards/reflector/two_mirror.h"

namespace voran {

inline constexpr std::string_view kHoughtonCalculationFailure = "Data Input ERROR!";
inline constexpr std::string_view kHoughtonCommitFailure = "ERROR!";
inline constexpr std::string_view kHoughtonImpossible =
    "ERROR:Impossible calculation- Change parameters";

// What replaces a Y of exactly 1 (which would make R2 infinite).
inline constexpr double kLurieGuard = 1.000001;
inline constexpr double kHoughtonCassegrainGuard = 1.00001;

// --- the corrector

// The glass terms of the index n: A = 2(n+2)/(n(n-1)^2) - 2(2n+1)/(n-1)^2 and
// B = 2(n+1)/(n(n-1)), so that A = -2B. Throws PredesignInputError naming
// the index for n = 0 or 1.
struct HoughtonGlass {
    double A = 0, B = 0;
};
HoughtonGlass HoughtonGlassTerms(double n);

// R1..R4 of the corrector, mm, each kept to 3 decimals. `flatLast`: the
// fourth surface is a plane (R4 = 0 by design, not a missing radius).
struct HoughtonRadii {
    std::array<double, 4> R{};
    bool flatLast = false;
};

// R1 = 2 F X (n - 1) / (Y + 1), R2 = 2 F X (n - 1) / (Y - 1), R3 = -R1,
// R4 = -R2, with a Y of exactly 1 taken as `guard`. F is the focal length t
// refers to (the mirror's, or the primary's F1), mm. Throws MathError for
// n = 1 reached through X, Y = -1, or an overflow.
HoughtonRadii HoughtonCorrectorRadii(double n, double F, double X, double Y, double guard);

// Centre thicknesses of the two lenses and the air space between them, mm.
// A value the rule leaves unassigned keeps the previous commit's.
struct HoughtonThicknesses {
    double T1 = 0, S12 = 0, T3 = 0;
};

// From the sags over the corrector diameter `dc` (LensSag): a positive lens
// gets the edge thickness `te` plus its sags, a negative one the centre
// thickness `tc`; the lenses touch on the axis or at the rim. Computed
// values are kept to `decimals`; with 5 decimals `tc` and 0 too. Throws
// MathError for a radius 0 that is not the declared plane and for |dc| > 4|R|.
HoughtonThicknesses HoughtonLensThicknesses(double dc, const HoughtonRadii& r, double te, double tc,
                                            int decimals, const HoughtonThicknesses& previous);

// The Houghton-Cassegrain conditions of a laid-out pair, unrounded:
// P = 1 - M Q(1 - rho), a = 2/m^2 + M Q(rho),
// b = 4 (m - rho) / (m^2 (1 - rho)) - M Q(rho) rho / (1 - rho); the corrector
// ratio t = DP / F1 that cancels the third-order terms solves N(t) = 0.
struct HoughtonCassegrainCoefficients {
    double P = 0, a = 0, b = 0;
    double N(double t) const { return P * t * t - 2 * a * t + b; }
};
// `pair` solved with HoughtonCassegrainLayout(). Throws MathError for an overflow.
HoughtonCassegrainCoefficients HoughtonCassegrainTerms(const TwoMirrorSolution& pair);

// The pair of the Houghton-Cassegrains: F1 typed, D1 sized from the
// corrector (2 decimals), D2 kept to 3, the obstruction a share of D1 and
// the aperture ratio EFL / DC.
TwoMirrorOptions HoughtonCassegrainLayout();

// --- the four windows' calculations

// The boxes as read; each calculation takes the absolute values its window does.
struct HoughtonInputs {
    double focalLength = 0;       // F of the mirror (Lurie-Houghton) or EFL (Cassegrain), mm
    double primaryFocal = 0;      // F1 (Cassegrain), mm
    double correctorDiameter = 0; // DC, mm
    double focusDistance = 0;     // E: axis to focal plane (Lurie), primary to focal plane, mm
    double fieldDiameter = 0;     // Df, mm
    double correctorDistance = 0; // DP, corrector to mirror (typed windows), mm
    double index = 0;             // n at the design wavelength
};

// One result label: its name, the value as held, and how it is shown.
struct HoughtonLabel {
    std::string_view name;
    double value = 0;
    int decimals = 0; // -1: the plain number form
    std::string text() const;
};

// A design the window offers, as its commit writes it.
struct HoughtonDesign {
    HoughtonRadii radii;
    double plateDistance = 0;     // DP, the last corrector surface to the primary, mm
    double primaryDiameter = 0;   // D1, 2 decimals
    double secondaryDiameter = 0; // D2 (Cassegrain), 3 decimals
    MirrorConics conics;          // none: a sphere
};

enum class HoughtonFamily { LurieHoughton, HoughtonCassegrain };

struct HoughtonState {
    HoughtonFamily family = HoughtonFamily::LurieHoughton;
    double focal = 0;             // F of the mirror or F1, mm
    double correctorDiameter = 0; // DC, mm
    double index = 0;             // n the radii were computed with
    double separation = 0;        // S (Cassegrain), 3 decimals
    double secondaryFocal = 0;    // f2 (Cassegrain), 3 decimals
    std::vector<HoughtonDesign> designs;
};

struct HoughtonCalculation {
    std::vector<HoughtonLabel> shown;           // in the order written; up to a failure
    std::vector<std::string_view> messages;     // in the order shown; a failure's last
    std::optional<HoughtonState> state;         // only when the calculation completed
    std::optional<PredesignInputError> failure; // what ended one that did not
};

// All-spherical Lurie-Houghton: one design, K = 0.
HoughtonCalculation CalculateLurieHoughton(const HoughtonInputs& in);
// Aspheric Lurie-Houghton: the conic mirror, designs Matching (R3 = -R1,
// R4 = -R2) and Different (R4 plane).
HoughtonCalculation CalculateAsphericLurieHoughton(const HoughtonInputs& in);
// All-spherical Houghton-Cassegrain: the compact and the non-compact design,
// the roots of N(t) = 0.
HoughtonCalculation CalculateHoughtonCassegrain(const HoughtonInputs& in);
// Aspheric Houghton-Cassegrain at the typed DP: the aspheric-secondary (K2)
// and the aspheric-primary (K1) design.
HoughtonCalculation CalculateAsphericHoughtonCassegrain(const HoughtonInputs& in);

// Design positions in HoughtonState::designs.
inline constexpr std::size_t kMatchingCurvatures = 0, kDifferentCurvatures = 1;
inline constexpr std::size_t kCompactDesign = 0, kNonCompactDesign = 1;
inline constexpr std::size_t kAsphericSecondary = 0, kAsphericPrimary = 1;

struct HoughtonCommitPlan {
    PredesignCommit commit;
    HoughtonThicknesses thicknesses; // the commit's, to keep for the next
};

// The rows of `design`: the two lenses (glass rows 1 and 3 of `medium`, with
// `index`), then the mirror, or the secondary's shadow, the primary and the
// secondary. Thicknesses as HoughtonLensThicknesses from `te`, `tc` and
// `previous`, to 3 decimals (Lurie-Houghton) or 5 (Cassegrain). Throws
// MathError for radii without lens thicknesses; nothing is returned then.
HoughtonCommitPlan HoughtonCommit(const HoughtonState& state, std::size_t design, double te,
                                  double tc, const HoughtonThicknesses& previous, int medium,
                                  double index);

} // namespace voran
