/*
 * Lays out a mirror pair from typed values and turns it into a three-surface design. The solver
 * fixes magnification, focal lengths and separation per layout, then derives the conic terms,
 * places any plate, sizes the mirrors, and only without a plate goes on to the four conic forms
 * and the baffles. The order matters because each stage reads fields of the shared solution that
 * earlier ones filled, often already rounded. A corrector placed later needs only the sizing stage
 * again.
 */
#include "wizards/reflector/two_mirror.h"

#include <cmath>

#include "common/checked_math.h"
#include "common/number_text.h"
#include "wizards/common/predesign_input.h"

namespace voran {

namespace {

using namespace checked;
using enum PredesignInput;

// Q(t) = (m - 1)^3 t / m^3; m = 0 comes from the typed values `zero`.
double Q(double m, double t, const std::vector<PredesignInput>& zero) {
    return QuotientBy((m - 1) * (m - 1) * (m - 1) * t, m * m * m, "the conic constants", zero);
}

// The finite check comes before the rounding, so an overflow is reported under the name in `what`.
double Rounded(double v, int decimals, const char* what) {
    return RoundDecimals(Finite(v, what), decimals);
}

// The baffles that keep sky light from the focal plane while passing the
// whole field: x solves their quadratic, the other sizes follow from it.
LightShields SolveLightShields(const TwoMirrorSolution& s, ShieldFailure& failure) {
    const double m = s.magnification, f1 = s.primaryFocal, d1 = s.primaryDiameter;
    const double e = s.inputs.primaryToFocus, df = s.inputs.fieldDiameter;
    const char* what = "the light shields";
    const double f1sq = f1 * f1;
    // E as a share of F1; the quadratic's coefficients are written in this, m, D1 and Df.
    const double beta = Quotient(e, f1, what);
    const double a = -d1 * f1sq * (m + 1) * (1 + beta) -
                     2 * f1sq * (m - 1 - beta * (Quotient(1, m, what) + 1)) * df / 4;
    const double b1 = d1 * d1 * f1sq * (1 + beta) * (1 + beta) / 2;
    const double b2 = (f1sq * df / 2) *
                      (-3 + beta + Quotient((1 + beta / m) * (beta + m * m), m * (1 + beta), what));
    const double b3 = -d1 * f1sq * (beta / m + beta * beta / (2 * m) + beta - m / 2 + 1) * df / 2;
    const double b = Finite(b1 + b2 + b3, what);
    const double c1 = d1 * d1 * f1sq * (1 + beta) * (beta / m + 1) * df / 4;
    const double c2 =
        2 * d1 * f1sq * (1.5 - (beta / m) * (1 + beta / (2 * m))) * (df / 2) * (df / 2);
    const double c = Finite(c1 + c2, what);
    const double disc = Finite(b * b - 4 * a * c, what);
    // Checked here rather than left to the square root, which would raise
    // the same failure without saying which one it is.
    if (disc < 0) {
        failure = ShieldFailure::NegativeDiscriminant;
        throw MathError(MathFailure::Domain, "no light shields for this field");
    }
    // For Df = 0, c vanishes and this root is D1 (1 + beta) / (2 (m + 1)), while the other would
    // be 0. With D1 = 200, m = 4 and beta = 0.25 that is x = 25.
    const double x = Quotient(-b - std::sqrt(disc), 2 * a, what);
    // Measured from the focal plane, as the secondary baffle's length below shows: it is S + E
    // less this. In the Df = 0 example l equals F1, so that baffle has diameter 50 and length 0.
    const double l = f1 * (1 + beta - Quotient(2 * x, d1, what));
    LightShields sh;
    sh.secondaryDiameter = Finite(2 * ((l / f1 + beta) * (df / 2) / m + x), what);
    sh.primaryLength =
        Quotient(2 * m * f1 * (1 + beta) * (x * m * (1 + beta) + (beta - m) * df / 2),
                 m * (2 * x * m + d1) * (1 + beta) - ((m - 1) * m + beta * (m + 1)) * df, what) -
        e;
    sh.primaryDiameter = Finite(2 * (f1 - sh.primaryLength) * x / f1, what);
    // The separation before its rounding.
    sh.secondaryLength = Finite(Quotient(f1 * (m - beta), m + 1, what) + e - l, what);
    return sh;
}

// D1 (from the plate when asked), D2, the obstruction and the aperture ratio
// of a laid-out pair with its plate at `s.plateDistance`.
void SizeMirrors(TwoMirrorSolution& s, const TwoMirrorOptions& o) {
    const char* layout = "the layout";
    const double efl = s.inputs.focalLength, e = s.inputs.primaryToFocus;
    const double df = s.inputs.fieldDiameter;
    double& d1 = s.primaryDiameter;
    // The Couder skips this block: its D1 is typed and its D2 already follows from the
    // obstruction.
    if (o.layout != TwoMirrorLayout::Couder) {
        if (o.primaryFromCorrector) {
            // With DC = 200, DP = 800, Df = 20 and EFL = 2000 the primary becomes 200 + 8 = 208.
            // D1 is rounded before D2 is computed from it, so both agree with the value shown.
            d1 = Finite(s.inputs.correctorDiameter +
                            QuotientBy(s.plateDistance * df, efl, layout, {FocalLength}),
                        layout);
            if (o.primaryDecimals) d1 = Rounded(d1, *o.primaryDecimals, layout);
        }
        s.secondaryDiameter =
            Rounded(QuotientBy(d1 * (s.separation + e), efl, layout, {FocalLength}) +
                        QuotientBy(df * s.separation, efl, layout, {FocalLength}),
                    o.secondaryDecimals, layout);
    }
    const double aperture = o.primaryFromCorrector ? s.inputs.correctorDiameter : d1;
    // The ratio first: a zero aperture is the typed diameter's.
    s.apertureRatio =
        QuotientBy(efl, aperture, layout, {o.primaryFromCorrector ? CorrectorDiameter : Diameter});
    s.obstruction =
        Quotient(100 * s.secondaryDiameter, o.obstructionOfPrimary ? d1 : aperture, layout);
}

} // namespace

TwoMirrorSolution WithCorrectorAt(const TwoMirrorSolution& s, double plateDistance,
                                  const TwoMirrorOptions& o) {
    // Works on a copy, so a throw leaves the caller's solution untouched. Separation, focal
    // lengths and plate terms carry over. A primary sized from the corrector is recomputed from
    // DC, not from the old D1, so repeated moves do not accumulate.
    TwoMirrorSolution moved = s;
    moved.plateDistance = plateDistance;
    SizeMirrors(moved, o);
    return moved;
}

TwoMirrorSolution SolveTwoMirror(const TwoMirrorInputs& typed, const TwoMirrorOptions& o) {
    TwoMirrorSolution s;
    s.inputs = typed;
    s.inputs.primaryFocal = std::fabs(typed.primaryFocal);
    const double efl = typed.focalLength, e = typed.primaryToFocus;
    const char* layout = "the layout";
    // These are references into the solution: assigning m, f1 or d1 below fills the result
    // directly.
    double& m = s.magnification;
    double& f1 = s.primaryFocal;
    double& d1 = s.primaryDiameter;
    d1 = typed.diameter;
    // The typed values m is made of: m = 1 or -1 is theirs, m = 0 `mZero`'s.
    std::vector<PredesignInput> mOne = {FocalLength, PrimaryFocal}, mZero = {FocalLength};
    if (o.layout == TwoMirrorLayout::Couder) {
        // Here m comes from the obstruction alone, so eps = 1 (m = 0) and eps = -1 (m = 1) are
        // both blamed on it.
        mOne = mZero = {Obstruction};
        // Laid out backwards: the obstruction fixes m, m fixes F1, and the
        // secondary sits where it shades exactly that share of the beam.
        const double eps = typed.obstruction;
        // With eps = 0.3 and EFL = 1000, m = 0.35, F1 = 2857.143, S = 2000 and BFL comes to about
        // 300.
        m = (1 - eps) / 2;
        f1 = Rounded(QuotientBy(efl, m, layout, mZero), 3, layout);
        // F1 cancels in the value, but dividing by it makes EFL = 0 fail here, naming the focal
        // length.
        s.separation =
            Rounded(f1 - QuotientBy(f1 * (eps * f1), f1, layout, {FocalLength}), 3, layout);
        s.secondaryDiameter = Rounded(eps * d1, o.secondaryDecimals, layout);
        // This form's f2 and BFL carry the other sign.
        const double f2 =
            Rounded(QuotientBy((f1 - s.separation) * m, m - 1, layout, mOne), 3, layout);
        // Flipped to the sign the other layouts use, so secondaryRadius() works for all of them;
        // the BFL formula below still needs the unflipped f2.
        s.secondaryFocal = -f2;
        // (F1 - f2) - S = eps F1 / (1 - m): 0 without an obstruction.
        s.backFocus =
            -QuotientBy((f1 - s.separation) * f2, (f1 - f2) - s.separation, layout, {Obstruction});
    } else {
        switch (o.layout) {
        case TwoMirrorLayout::Monocentric:
            mOne = {FocalLength, FocusDistance};
            // F1 stays unrounded in this layout, unlike S. EFL = 2000 and E = 200 give F1 = 900, S
            // = 558.621 and m = 2.222.
            f1 = Finite((efl - e) / 2, layout);
            s.separation =
                Rounded(QuotientBy(f1 * (efl - e), efl + f1, layout, {FocalLength, FocusDistance}),
                        3, layout);
            // R2 = R1 + S: the secondary's centre is the primary's.
            s.secondaryFocal = (s.separation - 2 * f1) / 2;
            m = QuotientBy(efl, f1, layout, {FocalLength, FocusDistance});
            break;
        case TwoMirrorLayout::FlatField: {
            mOne = {FocalLength, FocusDistance};
            const double q = 1 - QuotientBy(e, efl, layout, {FocalLength});
            // The root with the plus sign, positive for q > 0. E / EFL = 0.25 gives q = 0.75 and m
            // = (2 + 1) / 1.5 = 2. Both a negative radicand and q = 0 (E = EFL) come from the two
            // typed values named here.
            m = Blaming({FocalLength, FocusDistance},
                        [&] { return Quotient(Root(1 + 4 * q, layout) + 1, 2 * q, layout); });
            f1 = Rounded(Quotient(efl, m, layout), 3, layout);
            s.separation = Rounded(Quotient(m * f1 - e, m + 1, layout), 3, layout);
            s.secondaryFocal = -f1;
            break;
        }
        default:
            // Serves the Cassegrain and the Gregorian, which differ only in the sign of m. EFL =
            // 2000, F1 = 500 and E = 125 give m = 4, S = 375, f2 = -166.667 for the first, and m =
            // -4, S = 708.333, f2 = 166.667 for the second.
            f1 = s.inputs.primaryFocal;
            m = QuotientBy(o.layout == TwoMirrorLayout::Gregorian ? -efl : efl, f1, layout,
                           {PrimaryFocal});
            s.separation = Rounded(QuotientBy(m * f1 - e, m + 1, layout, mOne), 3, layout);
            s.secondaryFocal =
                Rounded(QuotientBy(-(s.separation + e), m - 1, layout, mOne), 3, layout);
            break;
        }
        s.backFocus = Finite(s.separation + e, layout);
    }
    s.focusToSecondary = s.separation - f1;

    const char* conics = "the conic constants";
    // The Cassegrain example (m = 4, S / F1 = 0.75) gives M = 25 / 9, qOuter = 0.1055, qInner =
    // 0.3164 and T = 0.125.
    const double ratio = QuotientBy(m + 1, m - 1, conics, mOne);
    s.M = ratio * ratio;
    s.rho = Quotient(s.separation, f1, conics);
    s.qOuter = Q(m, 1 - s.rho, mZero);
    s.qInner = Q(m, s.rho, mZero);
    s.T = QuotientBy(2, m * m, conics, mZero);

    const char* plate = "the corrector's place";
    if (o.plate != SchmidtPlate::None) {
        s.platePower = Finite(1 - s.M * s.qOuter, plate);
        s.referencePower = Rounded(s.platePower, 5, plate);
    }
    if (o.plate == SchmidtPlate::NearSecondary) {
        s.plateDistance = Rounded(1.05 * s.separation, 3, plate);
    } else if (o.plate == SchmidtPlate::ThirdOrder) {
        // Divides by the unrounded power; the 5-decimal one is only stored.
        s.plateRatio = Quotient(s.T + s.M * s.qInner, s.platePower, plate);
        s.plateDistance = Rounded(s.plateRatio * f1, 3, plate);
    }
    if (o.plate == SchmidtPlate::Typed) s.plateDistance = typed.correctorDistance;
    // The plate distance must be settled by now, since a primary sized from the corrector depends
    // on it.
    SizeMirrors(s, o);

    if (o.plate == SchmidtPlate::Typed) {
        const double rho = s.rho;
        s.U = Quotient(4 * (m - rho), m * m * (1 - rho), plate);
        s.V = Quotient(s.qInner * rho, 1 - rho, plate);
    }
    // With a plate the forms stay empty and the light shields are not attempted, even when asked
    // for.
    if (o.plate != SchmidtPlate::None) return s;

    const double tOverInner = Quotient(s.T, s.qInner, conics);
    // The order must match TwoMirrorForm, whose value indexes this array in conics(). For m = 4
    // and S / F1 = 0.75 the third pair is about -1.042 and -3.173.
    MirrorConics forms[4] = {
        {-1.0, -s.M},
        {s.M * s.qOuter - 1, std::nullopt},
        {-(1 + s.qOuter * tOverInner), -(s.M + tOverInner)},
        {std::nullopt, Quotient(1, s.qOuter, conics) - s.M},
    };
    for (int f = 0; f < 4; ++f) {
        // An empty entry is skipped, so a sphere stays empty instead of becoming a conic of 0.
        for (std::optional<double>* k : {&forms[f].primary, &forms[f].secondary})
            if (*k && o.conicDecimals) **k = Rounded(**k, *o.conicDecimals, conics);
        s.forms[static_cast<std::size_t>(f)] = forms[f];
    }

    if (o.lightShields) {
        try {
            // On a throw the assignment never happens and `shields` stays empty. The failure field
            // is set before the discriminant's throw, so the handler fills in Arithmetic only when
            // no reason was recorded.
            s.shields = SolveLightShields(s, s.shieldFailure);
        } catch (const MathError&) {
            if (s.shieldFailure == ShieldFailure::None) s.shieldFailure = ShieldFailure::Arithmetic;
        }
    }
    return s;
}

PredesignCommit TwoMirrorCommit(const TwoMirrorSolution& s, TwoMirrorForm form) {
    // An empty conic becomes a plain sphere, type 1 with conic 0. A solution made with a plate has
    // only empty ones, so either mirror would be committed as a sphere.
    const MirrorConics& k = s.conics(form);
    const double d1 = s.primaryDiameter, d2 = s.secondaryDiameter, sep = s.separation;
    PredesignCommit c;
    c.mirrorsOnly = true;
    // Rows count from 1 here: the screen is the first, the primary the second.
    c.stopRow = 2;
    c.beamHalfDiameter = d1 / 2;
    c.rows = {
        // The secondary's shadow, a quarter of its diameter in front of it.
        {.halfDiameter = d2 / 2,
         .radius = 0,
         .thickness = sep + d2 / 4,
         .medium = PredesignMedium::AirForward,
         .type = 4},
        {.halfDiameter = d1 / 2,
         .radius = s.primaryRadius(),
         .thickness = -sep,
         .medium = PredesignMedium::AirBackward,
         .type = k.primary ? 2 : 1,
         .conic = k.primary.value_or(0)},
        {.halfDiameter = d2 / 2,
         .radius = s.secondaryRadius(),
         .thickness = 0,
         .medium = PredesignMedium::AirForward,
         .type = k.secondary ? 2 : 1,
         .conic = k.secondary.value_or(0)},
    };
    return c;
}

} // namespace voran
