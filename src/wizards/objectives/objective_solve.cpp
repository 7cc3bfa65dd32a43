/*
 * Computes thin-lens powers and face radii for an objective of two or three lenses. Both
 * calculations split the total power among the lenses by the dispersions of their glasses, pass
 * each lens's index, power and front-face rule to the shared bending solver, and turn its
 * curvatures into rounded radii and ratios. The solution is stored as the last step of each try
 * block, so an arithmetic failure on the way returns a message and no solution.
 */
#include "wizards/objectives/objective_solve.h"

#include <cmath>

#include "common/checked_math.h"
#include "common/number_text.h"
#include "wizards/common/predesign_input.h"

namespace voran {

namespace {

constexpr const char* kWhat = "the objective solution";

double Div(double a, double b) { return checked::Quotient(a, b, kWhat); }

double Radius(double curvature) { return RoundDecimals(Div(1, curvature), 3); }

} // namespace

GlassSums GlassSumsOf(double n) {
    GlassSums g;
    g.G1 = n * n * (n - 1) / 2;
    g.G2 = (2 * n + 1) * (n - 1) / 2;
    g.G3 = (3 * n + 1) * (n - 1) / 2;
    g.G4 = Div((n + 2) * (n - 1), 2 * n);
    g.G5 = Div(2 * (n + 1) * (n - 1), n);
    g.G6 = Div((3 * n + 2) * (n - 1), 2 * n);
    g.G7 = Div((2 * n + 1) * (n - 1), 2 * n);
    g.G8 = n * (n - 1) / 2;
    return g;
}

Bending SolveBending(double diameter, const std::vector<BendingLens>& lenses) {
    const double y = diameter / 2;
    // The paraxial marginal ray through the lenses in contact: each lens sees
    // the vergence the ones before it left.
    std::vector<double> v(lenses.size());
    double u = 0;
    for (std::size_t i = 0; i < lenses.size(); ++i) {
        // v is minus the summed power of the lenses in front, and 0 for the first because the
        // object is at infinity. With y = 50 and powers 0.02 and -0.01, u runs 0, -1, -0.5 and v
        // is 0, -0.02.
        v[i] = i == 0 ? 0 : QuotientBy(u, y, kWhat, {PredesignInput::Diameter});
        u = u - y * lenses[i].power;
    }
    // u = -y / F: 0 only for a diameter of 0.
    const double ws = QuotientBy(y * y * y * y, u, kWhat, {PredesignInput::Diameter});
    const double wc = -10 * y * y; // coma weight

    Bending r;
    double comaFree = 0, comaX = 0, comaA = 0;
    double a = 0, b = 0, c = 0;
    std::vector<GlassSums> g(lenses.size());
    for (std::size_t i = 0; i < lenses.size(); ++i) {
        const BendingLens& l = lenses[i];
        g[i] = GlassSumsOf(l.n);
        const double ci = Div(l.power, l.n - 1);
        r.curvatures.push_back(ci);
        comaFree += wc * (g[i].G8 * ci * ci - g[i].G7 * ci * v[i]);
        if (i == 0)
            comaA = wc * 0.25 * g[i].G5 * ci;
        else {
            // The front curvature is alpha + beta x here, so alpha joins the constant and beta the
            // coefficient of x. comaX leaves out the factor 0.25; the 4 in J makes up for it.
            comaFree -= wc * 0.25 * g[i].G5 * ci * l.alpha;
            comaX += wc * g[i].G5 * ci * l.beta;
        }
    }
    // Zero coma: c1 = K - J x.
    const double K = Div(comaFree, comaA);
    const double J = Div(comaX, 4 * comaA);
    // Zero spherical aberration: sum of S0 + S1 c1 + S2 c1^2 over the lenses.
    for (std::size_t i = 0; i < lenses.size(); ++i) {
        const double ci = r.curvatures[i], vi = v[i];
        const GlassSums& s = g[i];
        const double s0 = ws * (s.G1 * ci * ci * ci - s.G3 * ci * ci * vi + s.G6 * ci * vi * vi);
        const double s1 = ws * (s.G5 * ci * vi - s.G2 * ci * ci);
        const double s2 = ws * s.G4 * ci;
        // Each front curvature is put into the sum and the terms sorted by powers of x: K - J x
        // for the first lens, alpha + beta x for the others.
        if (i == 0) {
            a += J * J * s2;
            b += -2 * K * J * s2 - J * s1;
            c += K * K * s2 + K * s1 + s0;
        } else {
            const double al = lenses[i].alpha, be = lenses[i].beta;
            a += s2 * be * be;
            b += 2 * s2 * al * be + s1 * be;
            c += s2 * al * al + s1 * al + s0;
        }
    }
    r.a = checked::Finite(a, kWhat);
    r.b = checked::Finite(b, kWhat);
    r.c = checked::Finite(c, kWhat);
    const double q = b * b - 4 * a * c;
    if (q < 0) throw NegativeDiscriminantError();
    const double root = checked::Root(q, kWhat);
    // a, b and c all carry the weight ws, which is negative when the total power is positive.
    // Cancelling it as a common factor would keep both roots but swap the one picked here.
    r.x = lenses[0].power > 0 ? Div(-b - root, 2 * a) : Div(-b + root, 2 * a);
    r.K = K;
    r.J = J;
    r.c1 = K - J * r.x;
    return r;
}

ObjectiveCalculation SolveAplanaticDoublet(double F, double D, const LensIndices& A,
                                           const LensIndices& B) {
    ObjectiveCalculation out;
    try {
        const double phi = QuotientBy(1, F, kWhat, {PredesignInput::FocalLength});
        const double vA = Div(A[0] - 1, A[2] - A[1]);
        const double vB = Div(B[0] - 1, B[2] - B[1]);
        // The two powers add up to phi and bring slots 2 and 3 to one focus. With phi = 0.001, V
        // values of 60 and 36 give 0.0025 and -0.0015; equal V values make the divisor 0 and end
        // in kDoubletFailure.
        const double phiA = Div(phi * vA, vA - vB);
        const double phiB = Div(phi * vB, vB - vA);
        const Bending bend = SolveBending(D, {{A[0], phiA}, {B[0], phiB, 0, 1}});
        ObjectiveSolution s;
        s.totalPower = phi;
        s.powers = {phiA, phiB};
        s.curvatures = bend.curvatures;
        s.radii = {Radius(bend.c1), Radius(bend.c1 - bend.curvatures[0]), Radius(bend.x),
                   Radius(bend.x - bend.curvatures[1])};
        s.powerRatios = {Div(phiB, phiA)};
        s.radiusRatios = {Div(s.radii[2], s.radii[1])};
        out.solution = std::move(s);
    } catch (const NegativeDiscriminantError&) {
        // This handler has to precede the one for its base class MathError, or a missing real root
        // would show kDoubletFailure.
        out.message = kDoubletImpossible;
    } catch (const MathError& e) {
        out.message = kDoubletFailure;
        out.failure = BlameOf(e);
    }
    return out;
}

ObjectiveCalculation SolveApochromaticTriplet(double F, double D, const LensIndices& A,
                                              const LensIndices& B, const LensIndices& C) {
    ObjectiveCalculation out;
    if (C[0] == A[0]) {
        out.message = kTripletSameGlass;
        return out;
    }
    try {
        const double K = QuotientBy(1, F, kWhat, {PredesignInput::FocalLength});
        // Relative dispersions of slot 2 and slot 3 against slot 1.
        const auto p = [](const LensIndices& n) { return Div(n[0] - n[1], n[0] - 1); };
        const auto q = [](const LensIndices& n) { return Div(n[2] - n[0], n[0] - 1); };
        const double pA = p(A), pB = p(B), pC = p(C), qA = q(A), qB = q(B), qC = q(C);
        // Determinant of three conditions: the powers sum to K, and the sums of power times p and
        // of power times q are both 0. It vanishes when the glasses' (p, q) points lie on one
        // line.
        const double det = pB * qC - pC * qB + pC * qA - pA * qC + pA * qB - pB * qA;
        const double phiA = Div(K * (pB * qC - pC * qB), det);
        const double phiB = Div(phiA * pC - K * pC - phiA * pA, pB - pC);
        const double phiC = K - phiB - phiA;
        const double cB = Div(phiB, B[0] - 1);
        // Lens C's front face is lens B's back face: c1C = x - cB.
        const Bending bend =
            SolveBending(D, {{A[0], phiA}, {B[0], phiB, 0, 1}, {C[0], phiC, -cB, 1}});
        ObjectiveSolution s;
        s.totalPower = K;
        s.powers = {phiA, phiB, phiC};
        s.curvatures = bend.curvatures;
        // Rounded once and used for both R4 and R5, so the cemented faces match exactly and their
        // ratio is 1. R6 is taken from this rounded radius to keep lens C's total curvature.
        const double r4 = Radius(bend.x - cB);
        s.radii = {Radius(bend.c1),
                   Radius(bend.c1 - bend.curvatures[0]),
                   Radius(bend.x),
                   r4,
                   r4,
                   Radius(Div(1, r4) - bend.curvatures[2])};
        s.powerRatios = {Div(phiB, phiA), Div(phiC, phiB)};
        s.radiusRatios = {Div(s.radii[2], s.radii[1]), Div(s.radii[4], s.radii[3])};
        out.solution = std::move(s);
    } catch (const MathError& e) {
        out.message = kTripletFailure;
        out.failure = BlameOf(e);
    }
    return out;
}

} // namespace voran
