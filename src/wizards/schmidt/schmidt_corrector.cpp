/*
 * Derives the plate from the ray that meets the mirror at the neutral zone, then scales the whole
 * profile by a power.
 */
#include "wizards/schmidt/schmidt_corrector.h"

#include <cmath>

#include "common/checked_math.h"
#include "wizards/common/predesign_input.h"

namespace voran {

SchmidtCorrector SolveSchmidtCorrector(double f1, double d, double k, double n) {
    using namespace checked;
    const double r = -2 * f1;
    const double w = k * d;
    // Sine of the zone's angle at the centre of curvature: F1 = 1000, D = 400 and k = 0.866 give
    // 346.4 / -4000 = -0.0866. A negative k flips u and g but leaves z, and so the profile,
    // unchanged.
    const double u = Quotient(w, r + r, "the neutral zone's angle");
    // |u| = 1 would put the zone on the mirror's centre of curvature.
    const double v = Root(1 - u * u, "the neutral zone's angle");
    const double g = (2 * u) * v;
    const double z = Quotient(w, 2 * g, "the neutral zone's focus");
    const double a = (1 - Quotient(1, v + v, "the neutral zone's focus")) * r;
    const double b = r - a;
    SchmidtCorrector s;
    // Dividing by 1 - n before the curvature does makes an index of 1 fail with its box named.
    s.q = QuotientBy(((a + r) - b) - v * r, 1 - n, "the plate's depth (index 1)",
                     {PredesignInput::Index});
    s.c = Quotient(z - r / 2, (z * r) * (n - 1), "the plate's curvature (index 1)");
    s.h0 = w / 2;
    const double h2 = s.h0 * s.h0;
    // A4 and A6 make the sag at h0 equal q and the slope there 0: c h0^2 + (3q - 2c h0^2) + (c
    // h0^2 - 2q) = q.
    s.A4 = Quotient(3 * s.q - (2 * h2) * s.c, h2 * h2, "the plate's A4");
    s.A6 = Quotient(h2 * s.c - (s.q + s.q), h2 * h2 * h2, "the plate's A6");
    return s;
}

double CorrectorSag(double c, double A4, double A6, double h) {
    return std::pow(h, 2) * c + std::pow(h, 4) * A4 + std::pow(h, 6) * A6;
}

ScaledCorrector ScaleCorrector(const SchmidtCorrector& s, double p) {
    using namespace checked;
    ScaledCorrector out;
    out.c = Finite(s.c * p, "the corrector power");
    out.A4 = Finite(s.A4 * p, "the corrector power");
    out.A6 = Finite(s.A6 * p, "the corrector power");
    out.radius = Quotient(1, (s.c * 2) * p, "the corrector's radius");
    return out;
}

SchmidtProfile SchmidtCorrectorProfile(double f1, double d1, double k, double n, double pRef) {
    SchmidtProfile p;
    p.plate = SolveSchmidtCorrector(f1, d1, k, n);
    p.scaled = ScaleCorrector(p.plate, pRef);
    return p;
}

} // namespace voran
