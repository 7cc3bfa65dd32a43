/*
 * Finds the meniscus shape number k by a two-stage grid search for the smallest absolute residual,
 * then derives the radii, the distance DP to the mirror and the mirror diameter D1 from it. The
 * residual left at the chosen k is carried into the distance formula, so the search has to come
 * first. Divisions go through checked helpers that are given a label for the calculation.
 */
#include "wizards/maksutov/meniscus_solve.h"

#include <cmath>

#include "common/checked_math.h"
#include "common/number_text.h"
#include "wizards/common/predesign_input.h"

namespace voran {

namespace {

constexpr const char* kWhat = "the meniscus solve";

double Div(double a, double b) { return checked::Quotient(a, b, kWhat); }

// The shape terms of a trial k.
struct ShapeTerms {
    double Q = 0, G = 0, H = 0;
};

ShapeTerms Shape(double n, double k) {
    ShapeTerms s;
    // The divisor vanishes at k = 1, which is why trial shapes must stay above it.
    s.Q = 1 + Div(2 * n, (k - 1) * (n + 1));
    s.G = n * n * s.Q * (k - 1) - (n * n - 1) * (k + 1);
    s.H = s.Q * n * (k - 1) - (k + 1) * (n - 1);
    return s;
}

} // namespace

double MeniscusResidual(double n, double r, double P, double k) {
    const ShapeTerms s = Shape(n, k);
    const double k21 = k * k - 1, n21 = n * n - 1;
    const double t1 = Div(-32 * std::pow(n, 4) * r * r * r, k21 * k21 * k21 * n21 * n21 * (n + 1));
    const double t2 = (k + 1) * (k + 1) * (k + 1) - s.Q * s.G * s.H * s.H;
    return checked::Finite(P + t1 * t2, kWhat);
}

MeniscusSearch SearchMeniscusShape(const std::function<double(double)>& residual) {
    MeniscusSearch m;
    // Coarse: the smaller k wins a tie.
    double best = 999999999999.0;
    m.coarseK = kMeniscusFirstK;
    for (double k = kMeniscusFirstK; k <= kMeniscusLastK; k += 1) {
        const double v = std::fabs(residual(k));
        // The commas keep both assignments under the condition; the strict comparison makes the
        // earlier k win.
        if (v < best) best = v, m.coarseK = k;
    }
    // Fine, by running sums of 0.01 about the coarse k; the earlier k wins a
    // tie. k = 1 is a pole of the balance, so the search keeps to k > 1.
    best = 999999999;
    bool found = false;
    // A coarse k of 2 starts this walk at 1, which is skipped, so the first trial is 1.01.
    for (double k = m.coarseK - 1; k <= m.coarseK + 1; k += 0.01) {
        if (!(k > 1)) continue;
        const double v = residual(k);
        if (std::fabs(v) < best) best = std::fabs(v), m.k = k, m.residual = v, found = true;
    }
    // Reached when no trial above 1 had an absolute residual under 999999999.
    if (!found) throw MathError(MathFailure::Domain, "no meniscus shape in the search range");
    return m;
}

// The radii stand in the ratio R2 / R1 = (k + 1) / (k - 1), so k > 1 gives them the same sign.
// With n 1.5, X -0.001, k 9 and c 1 they are -100 and -125; a larger c shortens both in
// proportion.
MeniscusRadii ExactMeniscusRadii(double n, double X, double k, double c) {
    return {Div(2 * (n - 1), c * X * (k + 1)), Div(2 * (n - 1), c * X * (k - 1))};
}

MeniscusRadii MeniscusRadiiFor(double n, double X, double k, double c) {
    const MeniscusRadii exact = ExactMeniscusRadii(n, X, k, c);
    return {RoundDecimals(exact.R1, 3), RoundDecimals(exact.R2, 3)};
}

MeniscusSolution SolveMeniscusCorrector(double n, double T, double F1, double DC, double Df,
                                        double P, double A, double c) {
    F1 = std::fabs(F1);
    DC = std::fabs(DC);
    using enum PredesignInput;
    const double r = QuotientBy(F1, T, kWhat, {Thickness});
    MeniscusSolution m;

    // n^2 - 1 divides every residual: an index of 1 has none.
    const MeniscusSearch found = Blaming(IfZero(n - 1, {Index}), [&] {
        return SearchMeniscusShape([&](double k) { return MeniscusResidual(n, r, P, k); });
    });
    // A coarse minimum on the last k tried may mean that the balance still improves beyond the
    // range.
    m.atSearchBound = found.coarseK == kMeniscusLastK;
    m.k = found.k;
    m.coarseK = found.coarseK;
    m.residual = found.residual;
    const double rho = found.residual;

    const double k = found.k, n2 = n * n, k21 = k * k - 1;
    const ShapeTerms s = Shape(n, k);
    // For a positive thickness and an index above 1, X is negative, and so are both radii at a
    // positive c.
    m.X = QuotientBy(-4 * r * n2, F1 * (n + 1) * k21, kWhat, {PrimaryFocal});
    // X is 0 for an index of 0: no radii.
    const MeniscusRadii radii =
        Blaming(IfZero(n, {Index}), [&] { return MeniscusRadiiFor(n, m.X, k, c); });
    m.R1 = radii.R1;
    m.R2 = radii.R2;

    const double u1 = Div(-16 * n2 * r * r, (n2 - 1) * (n + 1) * k21 * k21);
    const double u2 = (k + 1) * (k + 1) - s.Q * s.G * s.H * (1 - Div(2 * n2, (n2 - 1) * (k + 1)));
    // The residual already contains P, so subtracting it leaves the meniscus's own term as the
    // divisor. The result w is the distance in units of F1.
    m.w = Div(-A - u1 * u2, rho - P);
    m.DPexact = checked::Finite(m.w * F1, kWhat);
    m.DP = RoundDecimals(m.DPexact, kDefaultDecimals);
    // Uses the rounded DP, so D1 agrees with the distance reported: Df 20, F1 500, DP 900 and DC
    // 150 give 2 * (18 + 75) = 186.
    m.D1 = RoundDecimals(checked::Finite(2 * (Df / 2 / F1 * m.DP + DC / 2), kWhat), 2);
    return m;
}

} // namespace voran
