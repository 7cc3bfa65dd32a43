// The Schmidt-Cassegrains: a Schmidt plate in front of a concave primary and
// a convex secondary. Three have spherical mirrors and one plate of the
// reference power P (compact, Baker-Schmidt flat field, monocentric); the
// compact aspheric design keeps DP free and offers three plate powers, each
// with the mirror conics that make the system aplanatic (one conic) or
// anastigmatic (two). All commit the same five surfaces: the plate's plane
// front (the stop), its aspheric back, the secondary's shadow, the primary
// and the secondary.
#pragma once

#include <array>
#include <string_view>

#include "wizards/common/commit_predesign.h"
#include "wizards/reflector/two_mirror.h"
#include "wizards/schmidt/schmidt_corrector.h"

namespace voran {

// --- spherical mirrors

enum class SchmidtCassegrainKind {
    CompactSpherical, // F1 and D1 typed, the plate at 1.05 S
    Baker,            // flat field: equal radii, the plate where it leaves no coma
    Monocentric,      // one centre of curvature: anastigmatic, the plate at that centre
};

struct SchmidtCassegrainInputs {
    double focalLength = 0;     // EFL
    double primaryFocal = 0;    // F1, typed by the compact design only; its sign is ignored
    double diameter = 0;        // D1 (compact) or DC, the plate's (Baker, monocentric)
    double primaryToFocus = 0;  // E, from the primary to the focal plane
    double fieldDiameter = 0;   // Df
    double thickness = 0;       // tc, the plate's
    double neutralZone = 0.866; // k, a fraction of D1 / 2 (the primary's, in every design)
    double index = 0;           // n of the plate at the design wavelength
};

struct SchmidtCassegrainSolution {
    SchmidtCassegrainKind kind = SchmidtCassegrainKind::CompactSpherical;
    SchmidtCassegrainInputs inputs; // as used: the monocentric's k and tc made positive
    TwoMirrorSolution pair;         // with P, P_ref and DP
    SchmidtProfile profile;         // for the primary, scaled by P_ref
    // The plate's clear aperture and the entrance beam: D1 (compact) or DC.
    double aperture() const { return inputs.diameter; }
};

// The layout of `kind` (its TwoMirrorOptions).
TwoMirrorOptions SchmidtCassegrainLayout(SchmidtCassegrainKind kind);

// Throws InputError(kCorrectorIndexRefusal) for an index below 1, before
// anything else; MathError for inputs without a design (F1 = 0, m = 1,
// EFL = 0, E = EFL for the derived layouts, a zone beyond the mirror's reach,
// n = 1, k = 0, D1 = 0, P_ref rounding to 0), a PredesignInputError naming
// the boxes where they alone cause it.
SchmidtCassegrainSolution SolveSchmidtCassegrain(SchmidtCassegrainKind kind,
                                                 const SchmidtCassegrainInputs& in);

// The plate's profile at the effective power: `typedPower`, or P_ref when it
// is 0. Throws MathError for a power out of range.
ScaledCorrector EffectivePlate(const SchmidtCassegrainSolution& s, double typedPower);

// The five surfaces with the plate at the effective power (radius and
// coefficients alike). `medium` and `index` as for CorrectorCommit.
PredesignCommit SchmidtCassegrainCommit(const SchmidtCassegrainSolution& s, double typedPower,
                                        int medium, double index);

// --- the compact design with aspheric mirrors

inline constexpr std::string_view kCompactMirrorsFailure = "Data Input ERROR! ";
inline constexpr std::string_view kCompactPlateFailure = "ERROR! ";

// The pair's layout: a Cassegrain with D2 kept to 3 decimals and U and V.
TwoMirrorOptions CompactAsphericLayout();

enum class CompactDesign { AsphericPrimary, AsphericSecondary, BothAspheric };

struct CompactPlateInputs {
    double plateDistance = 0;   // DP, plate to primary; its sign is ignored
    double thickness = 0;       // tc
    double neutralZone = 0.866; // k, a fraction of D1 / 2
    double index = 0;           // n
};

struct CompactDesignSolution {
    double power = 0;            // its reference power P, unrounded
    MirrorConics conics;         // kept to 5 decimals; none: a sphere
    ScaledCorrector atReference; // c P, A4 P, A6 P and the radius 1 / (2 c P)
};

struct CompactPlateSolution {
    CompactPlateInputs inputs;                    // DP made positive
    SchmidtCorrector plate;                       // the true Schmidt plate of the primary (P = 1)
    std::array<CompactDesignSolution, 3> designs; // by CompactDesign
    const CompactDesignSolution& design(CompactDesign d) const {
        return designs[static_cast<std::size_t>(d)];
    }
};

// The three solutions for the plate at DP in front of `pair` (solved with
// CompactAsphericLayout). Throws InputError for a neutral zone below 0.05
// (checked first) or an index below 1; MathError for DP = 0, n = 1, a zone
// beyond the mirror's reach or a power without a plate radius (c P = 0), a
// PredesignInputError naming the box for the first two.
CompactPlateSolution SolveCompactPlate(const TwoMirrorSolution& pair, const CompactPlateInputs& in);

// The five surfaces of `design`. The plate's radius is always that of the
// design's reference power; its A4 and A6 are the true Schmidt terms times
// `typedPower`, or the reference products when it is 0. Throws MathError for
// a plate without a radius (c P = 0) or a power out of range.
PredesignCommit CompactSchmidtCassegrainCommit(const TwoMirrorSolution& pair,
                                               const CompactPlateSolution& plate,
                                               CompactDesign design, double typedPower, int medium,
                                               double index);

} // namespace voran
