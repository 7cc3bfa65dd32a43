// The Schmidt corrector plate: a plane front face and a weak aspheric back
// face z(h) = c h^2 + A4 h^4 + A6 h^6 that cancels the third-order spherical
// aberration of a spherical mirror of radius -2 F1, with its neutral zone
// (zero slope) at the height h0 = k D / 2. Every corrector window (Schmidt,
// Wright, the Schmidt-Cassegrains) solves the plate here and scales the
// whole profile by its corrector power P.
#pragma once

namespace voran {

struct SchmidtCorrector {
    double h0 = 0; // neutral-zone height, mm (negative for a negative k)
    double q = 0;  // sag at the neutral zone, mm
    double c = 0;  // profile coefficients of the true Schmidt plate (P = 1), mm^-1, mm^-3, mm^-5
    double A4 = 0;
    double A6 = 0;
};

// The closed-form third-order plate for a mirror of focal length `f1`, a
// neutral zone at the fraction `k` of `d` / 2 and a plate of index `n`.
// Throws MathError for inputs without a plate: f1 = 0, d = 0 or k = 0
// (no neutral zone), |k d| >= 4 |f1| (the zone beyond the mirror's reach),
// n = 1 (a plate without power, a PredesignInputError naming the index), or
// a result out of range.
SchmidtCorrector SolveSchmidtCorrector(double f1, double d, double k, double n);

// z(h) of the profile, mm: the h^2, h^4 and h^6 terms added in that order.
double CorrectorSag(double c, double A4, double A6, double h);

// The profile a corrector of power `p` commits: every term times p.
struct ScaledCorrector {
    double c = 0, A4 = 0, A6 = 0;
    double radius = 0; // vertex radius of the committed HIGH-ORDER face, 1 / (2 c p)
};
// Throws MathError for p = 0 (no vertex radius) or a result out of range.
ScaledCorrector ScaleCorrector(const SchmidtCorrector& s, double p);

// The plate and its scaling by a reference power `pRef`, as the
// Schmidt-Cassegrain windows show it. Throws as the two steps do.
struct SchmidtProfile {
    SchmidtCorrector plate; // P = 1, kept for a commit at another power
    ScaledCorrector scaled; // at pRef
};
SchmidtProfile SchmidtCorrectorProfile(double f1, double d1, double k, double n, double pRef);

} // namespace voran
