/*
 * Solves four Houghton corrector pre-designs, two Lurie-Houghton and two Houghton-Cassegrain, and
 * turns a chosen one into surface rows. Each calculation runs inside Calculate, which gathers
 * label values in the order they are reached and keeps a state only when all steps finish. The
 * common path runs from the distance ratio t and the glass terms A and B to the shape terms X and
 * Y, and from those to four radii rounded to 3 decimals. A state holds its designs by position,
 * and HoughtonCommit takes one of those positions with the typed thicknesses, so a calculation has
 * to complete before a commit.
 */
#include "wizards/houghton/houghton_corrector.h"

#include <cmath>

#include "common/checked_math.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "wizards/common/predesign_input.h"
#include "wizards/lens_sag.h"
#include "wizards/schmidt/schmidt_camera.h"

namespace voran {

namespace {

using namespace checked;
using enum PredesignInput;

double Rounded(double v, int decimals, const char* what) {
    return RoundDecimals(Finite(v, what), decimals);
}

// A calculation under way: the labels it has written, in order.
struct Shown {
    // A reference, so labels pushed here are already in the caller's result if a later step
    // throws.
    HoughtonCalculation& out;
    // Finite runs before the push, so a value it rejects adds no label. Negative decimals ask for
    // plain text, see HoughtonLabel::text().
    void operator()(std::string_view name, double value, int decimals) {
        out.shown.push_back({name, Finite(value, "a result"), decimals});
    }
    void radii(const HoughtonRadii& r, const std::array<std::string_view, 4>& names) {
        for (std::size_t k = 0; k < 4; ++k)
            (*this)(names[k], r.R[k], 3);
    }
};

// Runs `steps`; a failure ends them with the window's message, the labels
// written so far standing and no state.
template <typename Steps> HoughtonCalculation Calculate(Steps steps) {
    // Declared outside the try so that labels and messages gathered before a throw survive it.
    HoughtonCalculation out;
    Shown shown{out};
    try {
        // The steps build their state locally and it is assigned here in one go, so a half-filled
        // state cannot reach the commits.
        out.state = steps(shown);
    } catch (const MathError& e) {
        out.state.reset();
        out.messages.push_back(kHoughtonCalculationFailure);
        out.failure = BlameOf(e);
    }
    return out;
}

// The aperture ratio, D1, and the diagonal's minor axis D2 and offset of the
// Lurie-Houghtons, shown in each window's order: the ratio first or D1 first.
struct DiagonalSizes {
    double d1 = 0, d2 = 0;
};

// Order matters because a failure keeps what was shown before it. D1 is the field's spread over dp
// plus the corrector's diameter. With f = 1000, dc = 200, df = 20, dp = 1000 and e = 100: D1 =
// 220, ratio = 5, D2 = 100/5 + 20 - 2 = 38, and the offset is 38 * 182 / 3600 = 1.92.
DiagonalSizes ShowDiagonal(Shown& shown, double f, double dc, double df, double dp, double e,
                           bool ratioFirst) {
    const char* what = "the diagonal";
    DiagonalSizes s;
    // A lambda so the same step can run at either of two points; D2 does not depend on it.
    const auto d1 = [&] {
        s.d1 = Rounded(2 * (QuotientBy(df / 2, f, what, {FocalLength}) * dp + dc / 2), 2, what);
        shown("Label21", s.d1, 2);
    };
    if (!ratioFirst) d1();
    const double ratio = QuotientBy(f, dc, what, {CorrectorDiameter});
    shown("Label20", ratio, 2);
    // The ratio is 0 only for F = 0.
    s.d2 = Rounded(QuotientBy(e, ratio, what, {FocalLength}) + df -
                       QuotientBy(e * df, f, what, {FocalLength}),
                   2, what);
    if (ratioFirst) d1();
    shown("Label27", s.d2, 2);
    // Needs both diameters, so it comes last, and it works from their rounded values. The divisor
    // is zero when the focus distance equals the focal length, hence both inputs are named.
    shown("Label22",
          QuotientBy(s.d2 * (s.d1 - s.d2), 4 * (f - e), what, {FocalLength, FocusDistance}), 2);
    return s;
}

// X and Y of a Cassegrain corrector at t with the (primed) terms P and a.
std::pair<double, double> CassegrainXY(const HoughtonGlass& g, double t, double P, double a) {
    // P is a divisor here, and the caller passes it already changed by a mirror's conic where
    // there is one. Y is built from the X just found, so the two must come from the same P and a.
    const char* what = "the corrector terms";
    const double x = Quotient(g.A * (t * P - a), g.B * P, what);
    return {x, Quotient(-P * x * x * x, 2 * g.A, what)};
}

} // namespace

std::string HoughtonLabel::text() const {
    return decimals < 0 ? PlainDouble(value) : FixedText(value, decimals);
}

// --- the corrector

HoughtonGlass HoughtonGlassTerms(double n) {
    // For n = 1.5, A = 18.67 - 32 = -13.33 and B = 5 / 0.75 = 6.67, so A/B = -2. Both divisors
    // vanish at n = 1 and A's and B's also at n = 0, which is why failures are put down to the
    // index.
    const char* what = "the glass terms";
    const double n1 = n - 1;
    return Blaming({Index}, [&] {
        return HoughtonGlass{Quotient(2 * (n + 2), n * n1 * n1, what) -
                                 Quotient(2 * (2 * n + 1), n1 * n1, what),
                             Quotient(2 * (n + 1), n * n1, what)};
    });
}

// Each radius is 2FX(n - 1) over Y + 1 or Y - 1. With n = 1.5, F = 1000, X = 0.5 and Y = 0.25 the
// power is 500 and the radii are 400, -666.667, -400 and 666.667.
HoughtonRadii HoughtonCorrectorRadii(double n, double F, double X, double Y, double guard) {
    const char* what = "the corrector radii";
    // Y = 1 would make the second divisor zero, so exactly that value is swapped for the caller's
    // guard; values merely near 1 pass unchanged.
    if (Y == 1) Y = guard;
    const double power = Finite(2 * F * X * (n - 1), what);
    HoughtonRadii r;
    r.R[0] = Rounded(Quotient(power, Y + 1, what), 3, what);
    r.R[1] = Rounded(Quotient(power, Y - 1, what), 3, what);
    // Negating the rounded values keeps the second lens an exact mirror of the first, as committed
    // and as shown.
    r.R[2] = -r.R[0];
    r.R[3] = -r.R[1];
    return r;
}

// Compares surface sags at the corrector's diameter. A lens whose front sag is larger gets te plus
// the difference, so its edge stays te: sags 1.2 and -0.8 with te = 5 give 7. With the smaller sag
// in front it gets tc. A flat last surface counts as sag 0 without calling LensSag.
HoughtonThicknesses HoughtonLensThicknesses(double dc, const HoughtonRadii& r, double te, double tc,
                                            int decimals, const HoughtonThicknesses& previous) {
    std::array<double, 4> s{};
    for (std::size_t k = 0; k < 4; ++k)
        s[k] = k == 3 && r.flatLast ? 0 : LensSag(dc, r.R[k]);
    // Computed values are kept as shown; with 5 decimals every value is.
    const auto kept = [decimals](double v) {
        return RoundDecimals(Finite(v, "the lens thicknesses"), decimals);
    };
    const double negative = decimals == 5 ? kept(tc) : tc;
    const double touching = decimals == 5 ? kept(0) : 0;
    // Starting from the previous set means that equal sags, which match neither branch, leave that
    // thickness or gap at its earlier value.
    HoughtonThicknesses t = previous;
    const auto lens = [&](double front, double back, double& thickness) {
        if (front < back)
            thickness = negative;
        else if (front > back)
            thickness = kept(te + front - back);
    };
    lens(s[0], s[1], t.T1);
    lens(s[2], s[3], t.T3);
    // The gap is measured on the axis. Sags of -0.8 and -1.2 need 0.4 for the rims to meet; when
    // the second sag is the larger, the surfaces meet at the centre.
    if (s[1] < s[2])
        t.S12 = touching;
    else if (s[1] > s[2])
        t.S12 = kept(s[1] - s[2]);
    return t;
}

// M enters both a and b, while P is taken as it comes from the solution. The aspheric calculation
// relies on this when it moves the terms by a conic.
HoughtonCassegrainCoefficients HoughtonCassegrainTerms(const TwoMirrorSolution& p) {
    const char* what = "the Houghton-Cassegrain terms";
    // U and V are the pair's b split at M: b = U - M V.
    return {Finite(p.platePower, what), Finite(p.T + p.M * p.qInner, what),
            Finite(p.U - p.M * p.V, what)};
}

// Used both to solve the pair and to resize it with WithCorrectorAt; keeping one definition makes
// the two apply the same rules.
TwoMirrorOptions HoughtonCassegrainLayout() {
    return {.layout = TwoMirrorLayout::Cassegrain,
            .secondaryDecimals = 3,
            .plate = SchmidtPlate::Typed,
            .primaryFromCorrector = true,
            .primaryDecimals = 2,
            .obstructionOfPrimary = true};
}

// --- the Lurie-Houghtons

HoughtonCalculation CalculateLurieHoughton(const HoughtonInputs& typed) {
    return Calculate([&](Shown& shown) {
        HoughtonState st;
        st.focal = std::fabs(typed.focalLength);
        st.correctorDiameter = typed.correctorDiameter;
        st.index = typed.index;
        const double f = st.focal, dp = std::fabs(typed.correctorDistance);
        // Taken before the first label, so a zero focal length leaves none showing.
        const double t = QuotientBy(dp, f, "t", {FocalLength});
        const DiagonalSizes sizes = ShowDiagonal(
            shown, f, st.correctorDiameter, typed.fieldDiameter, dp, typed.focusDistance, true);
        const HoughtonGlass g = HoughtonGlassTerms(st.index);
        // With n = 1.5 and t = 1, X = (-1)(-2) = 2 and Y = 4 / 13.33 = 0.3. For F = 1000 the power
        // is 2000, giving R1 = 1538.462 and R2 = -2857.143.
        const double x = Quotient((t - 2) * g.A, g.B, "X");
        const double y = Quotient(x * x * (2 - t), 2 * g.B, "Y");
        HoughtonDesign d;
        d.radii = HoughtonCorrectorRadii(st.index, f, x, y, kLurieGuard);
        shown.radii(d.radii, {"Label32", "Label33", "Label34", "Label35"});
        d.plateDistance = dp;
        d.primaryDiameter = sizes.d1;
        // The single design sits at position 0, the one FrmLurie commits.
        st.designs = {d};
        return st;
    });
}

HoughtonCalculation CalculateAsphericLurieHoughton(const HoughtonInputs& typed) {
    return Calculate([&](Shown& shown) {
        HoughtonState st;
        st.focal = std::fabs(typed.focalLength);
        st.correctorDiameter = std::fabs(typed.correctorDiameter);
        st.index = typed.index;
        const double f = st.focal, n = st.index;
        double dp = std::fabs(typed.correctorDistance);
        // At the mirror's focus K would be -1 exactly: moved off it.
        if (dp == f) dp += 0.05;
        // Uses dp after the shift, as do the diagonal and the committed distance, so all three
        // describe the same corrector position.
        const double t = QuotientBy(dp, f, "t", {FocalLength});
        const DiagonalSizes sizes =
            ShowDiagonal(shown, f, st.correctorDiameter, std::fabs(typed.fieldDiameter), dp,
                         typed.focusDistance, false);
        // Equals -(2 - t)² / t². For t = 0.8 that is -1.44 / 0.64 = -2.25, and w below becomes 1.2
        // + 1.8 = 3. The rounded K feeds every later step, so the radii belong to the conic that
        // is committed.
        const double k =
            Rounded(QuotientBy((4 * t - 4) - t * t, t * t, "K", {CorrectorDistance}), 5, "K");
        const HoughtonGlass g = HoughtonGlassTerms(n);
        const double w = (2 - t) - t * k;

        HoughtonDesign matching;
        matching.plateDistance = dp;
        matching.primaryDiameter = sizes.d1;
        matching.conics.primary = k;
        // 1 + K is the divisor, the reason dp is kept off the focus above. With n = 1.5 and t =
        // 0.8, X = 40 / -8.33 = -4.8.
        const double x = Quotient(-g.A * w, g.B * (1 + k), "X");
        const double y = Quotient(w * x * x, 2 * g.B, "Y");
        matching.radii = HoughtonCorrectorRadii(n, f, x, y, kLurieGuard);
        shown.radii(matching.radii, {"Label32", "Label33", "Label34", "Label35"});
        shown("Label38", k, 4);

        // The last surface flat: X from a quadratic, no guard on Y.
        const char* what = "the flat-backed corrector";
        const double n1 = n - 1;
        const double u2 = Quotient(n + 2, n * n1 * n1, what) * w * w;
        const double u1 = g.B * g.B * (1 + k);
        const double u0 = -Quotient(2 * (2 * n + 1), n1 * n1, what) * g.B * w;
        // The + root of u2 X² + u1 X + u0 = 0. For n > 1 and w > 0, u2 is positive and u0
        // negative, so the roots are real with opposite signs and this is the positive one.
        const double x2 = Quotient(-u1 + Root(u1 * u1 - 4 * u2 * u0, what), 2 * u2, what);
        // The matching design has 2Y = X²w / B. Here the second lens is fixed at shape 1, so the
        // first takes the remainder, X²w / B - 1.
        const double y2 = Quotient(x2 * x2 * w, g.B, what) - 1;
        const double power = Finite(2 * f * x2 * n1, what);
        // Copied to share the plate distance, primary diameter and conic; just the radii are
        // replaced.
        HoughtonDesign different = matching;
        // The third radius is the general formula at Y = 1, that is -power / 2. The fourth would
        // be infinite there and is stored as 0, which needs flatLast set to be read as a plane.
        different.radii.R = {Rounded(Quotient(power, y2 + 1, what), 3, what),
                             Rounded(Quotient(power, y2 - 1, what), 3, what),
                             -Rounded(power / 2, 3, what), 0};
        different.radii.flatLast = true;
        shown.radii(different.radii, {"Label46", "Label47", "Label48", "Label49"});
        // The order is part of the contract: kMatchingCurvatures and kDifferentCurvatures are used
        // as positions in this list.
        st.designs = {matching, different};
        return st;
    });
}

// --- the Houghton-Cassegrains

namespace {

// The pair's layout labels, in the windows' order; S and f2 into the state.
TwoMirrorSolution ShowPair(Shown& shown, HoughtonState& st, const HoughtonInputs& typed,
                           double dp) {
    // Fills the state's common fields before solving, and the callers read st.focal and st.index
    // from it afterwards, so this must run before the radii are worked out.
    st.family = HoughtonFamily::HoughtonCassegrain;
    st.focal = std::fabs(typed.primaryFocal);
    st.correctorDiameter = typed.correctorDiameter;
    st.index = typed.index;
    const TwoMirrorSolution pair = SolveTwoMirror({.focalLength = typed.focalLength,
                                                   .primaryFocal = st.focal,
                                                   .primaryToFocus = typed.focusDistance,
                                                   .fieldDiameter = typed.fieldDiameter,
                                                   .correctorDiameter = typed.correctorDiameter,
                                                   .correctorDistance = dp},
                                                  HoughtonCassegrainLayout());
    st.separation = pair.separation;
    st.secondaryFocal = pair.secondaryFocal;
    shown("Label23", pair.secondaryRadius(), 3);
    shown("Label16", -pair.separation, 3);
    shown("Label18", pair.magnification, 3);
    shown("Label19", pair.backFocus, 3);
    shown("Label21", pair.apertureRatio, 2);
    shown("Label15", pair.primaryRadius(), 3);
    return pair;
}

void ShowDiameters(Shown& shown, const TwoMirrorSolution& p,
                   const std::array<std::string_view, 3>& names) {
    shown(names[0], p.primaryDiameter, 2);
    shown(names[1], p.secondaryDiameter, 2);
    shown(names[2], p.obstruction, 2);
}

} // namespace

HoughtonCalculation CalculateHoughtonCassegrain(const HoughtonInputs& typed) {
    return Calculate([&](Shown& shown) {
        HoughtonState st;
        // The corrector's place is not known yet, so the pair is solved with distance 0 and
        // resized for each root below.
        const TwoMirrorSolution pair = ShowPair(shown, st, typed, 0);
        const HoughtonCassegrainCoefficients c = HoughtonCassegrainTerms(pair);
        // The designs sit at the two roots of P t² - 2a t + b = 0. With P = 2, a = 3 and b = 4 the
        // discriminant is 1 and t is 1 or 2.
        const double disc = Finite(c.a * c.a - c.P * c.b, "N(t)");
        // Queued before Root sees the same value, so this message comes ahead of the general
        // failure one.
        if (disc < 0) shown.out.messages.push_back(kHoughtonImpossible);
        const double root = Root(disc, "N(t)");
        struct Column {
            double t;
            std::array<std::string_view, 4> radii;
            std::string_view dp;
            std::array<std::string_view, 3> diameters;
        };
        // Both roots are worked out while the table is built, so a failure in either leaves both
        // columns blank. Column order becomes design order.
        const Column columns[2] = {
            {Quotient(c.a - root, c.P, "t"),
             {"Label32", "Label33", "Label34", "Label35"},
             "Label48",
             {"Label25", "Label17", "Label20"}},
            {Quotient(c.a + root, c.P, "t"),
             {"Label53", "Label54", "Label55", "Label57"},
             "Label60",
             {"Label61", "Label62", "Label63"}},
        };
        std::optional<HoughtonGlass> g;
        for (const Column& col : columns) {
            HoughtonDesign d;
            // The rounded distance is shown, sized and committed, while X and Y below use the
            // unrounded t.
            d.plateDistance = Rounded(col.t * st.focal, 3, "DP");
            shown(col.dp, d.plateDistance, -1);
            // Left until the first distance is shown, so an index that fails still leaves that
            // label standing; the second column reuses the result.
            if (!g) g = HoughtonGlassTerms(st.index);
            const auto [x, y] = CassegrainXY(*g, col.t, c.P, c.a);
            d.radii = HoughtonCorrectorRadii(st.index, st.focal, x, y, kHoughtonCassegrainGuard);
            shown.radii(d.radii, col.radii);
            const TwoMirrorSolution sized =
                WithCorrectorAt(pair, d.plateDistance, HoughtonCassegrainLayout());
            d.primaryDiameter = sized.primaryDiameter;
            d.secondaryDiameter = sized.secondaryDiameter;
            ShowDiameters(shown, sized, col.diameters);
            st.designs.push_back(d);
        }
        return st;
    });
}

HoughtonCalculation CalculateAsphericHoughtonCassegrain(const HoughtonInputs& typed) {
    return Calculate([&](Shown& shown) {
        HoughtonState st;
        const double dp = typed.correctorDistance;
        const double t = QuotientBy(dp, std::fabs(typed.primaryFocal), "t", {PrimaryFocal});
        const TwoMirrorSolution pair = ShowPair(shown, st, typed, dp);
        const HoughtonCassegrainCoefficients c = HoughtonCassegrainTerms(pair);
        const HoughtonGlass g = HoughtonGlassTerms(st.index);
        // What the spherical system leaves over at the typed distance. Each design below cancels
        // it with one conic, on one mirror.
        const double residual = c.N(t);
        const double qo = pair.qOuter, qi = pair.qInner;
        HoughtonDesign base;
        base.plateDistance = dp;
        base.primaryDiameter = pair.primaryDiameter;
        base.secondaryDiameter = pair.secondaryDiameter;

        // The secondary's conic adds to M wherever M multiplies a Q term.
        HoughtonDesign secondary = base;
        // The divisor gathers how much a unit of conic changes the t², t and constant terms, so
        // the quotient is the conic that brings the residual to zero.
        const double k2 = Rounded(
            Quotient(residual,
                     t * t * qo + 2 * t * qi + Quotient(qi * pair.rho, 1 - pair.rho, "K2"), "K2"),
            5, "K2");
        secondary.conics.secondary = k2;
        // P and a take the same conic shift used in the divisor above, after rounding, so the
        // radii suit the conic as committed.
        const auto [x2, y2] = CassegrainXY(g, t, c.P - k2 * qo, c.a + k2 * qi);
        secondary.radii =
            HoughtonCorrectorRadii(st.index, st.focal, x2, y2, kHoughtonCassegrainGuard);
        shown.radii(secondary.radii, {"Label32", "Label33", "Label34", "Label51"});
        shown("Label48", k2, -1);
        // Shown once for both designs, which share the typed corrector distance and therefore the
        // mirror sizes.
        ShowDiameters(shown, pair, {"Label25", "Label17", "Label20"});

        // The primary's conic adds to P.
        HoughtonDesign primary = base;
        // Adding K1 to P changes the sum by K1 t². A residual of 0.32 at t = 0.8 gives K1 = -0.32
        // / 0.64 = -0.5.
        const double k1 = Rounded(QuotientBy(-residual, t * t, "K1", {CorrectorDistance}), 5, "K1");
        primary.conics.primary = k1;
        const auto [x1, y1] = CassegrainXY(g, t, c.P + k1, c.a);
        primary.radii =
            HoughtonCorrectorRadii(st.index, st.focal, x1, y1, kHoughtonCassegrainGuard);
        shown.radii(primary.radii, {"Label53", "Label54", "Label55", "Label52"});
        shown("Label60", k1, -1);
        // Secondary first: kAsphericSecondary and kAsphericPrimary pick from this list by
        // position.
        st.designs = {secondary, primary};
        return st;
    });
}

// --- the commits

HoughtonCommitPlan HoughtonCommit(const HoughtonState& st, std::size_t design, double te, double tc,
                                  const HoughtonThicknesses& previous, int medium, double index) {
    // at() throws for a position beyond the stored designs, before anything is built.
    const HoughtonDesign& d = st.designs.at(design);
    const bool cassegrain = st.family == HoughtonFamily::HoughtonCassegrain;
    const double dc = st.correctorDiameter;
    HoughtonCommitPlan plan;
    // Everything a commit can fail on is here, before a row is built.
    plan.thicknesses = HoughtonLensThicknesses(dc, d.radii, te, tc, cassegrain ? 5 : 3, previous);
    const HoughtonThicknesses& t = plan.thicknesses;
    const double sep = st.separation;
    PredesignCommit& c = plan.commit = CorrectorCommit(dc, t.T1, medium, index);
    c.stopRow = 0;
    // A reference into c.rows, which the insert below may reallocate; it must not be used after
    // that.
    PredesignRow& front = c.rows[0];
    front.radius = d.radii.R[0];
    const PredesignRow air{.halfDiameter = dc / 2, .medium = PredesignMedium::AirForward};
    // r3 is copied from the front row to carry the same glass and aperture, then gets its own
    // radius and thickness.
    PredesignRow r2 = air, r3 = front, r4 = air;
    r2.radius = d.radii.R[1];
    r2.thickness = t.S12;
    r3.radius = d.radii.R[2];
    r3.thickness = t.T3;
    r4.radius = d.radii.R[3];
    // In a Cassegrain the next row stands at the secondary's place, so the distance to the primary
    // is split: 900 with a separation of 600 gives 300 here and 600 on that row.
    r4.thickness = cassegrain ? d.plateDistance - sep : d.plateDistance;
    c.rows.insert(c.rows.end(), {r2, r3, r4});
    // The type follows from whether a conic was set, not from its value, so a conic that rounds to
    // 0 still gives type 2.
    const auto mirror = [](double halfDiameter, double radius, std::optional<double> thickness,
                           PredesignMedium medium, std::optional<double> conic) {
        return PredesignRow{.halfDiameter = halfDiameter,
                            .radius = radius,
                            .thickness = thickness,
                            .medium = medium,
                            .type = conic ? 2 : 1,
                            .conic = conic.value_or(0)};
    };
    // st.focal is stored as an absolute value, so 1000 gives -2000. For the Cassegrains it holds
    // the primary's focal length, not the system's.
    const double primaryRadius = -2 * st.focal;
    if (!cassegrain) {
        c.rows.push_back(mirror(d.primaryDiameter / 2, primaryRadius, std::nullopt,
                                PredesignMedium::AirBackward, d.conics.primary));
        return plan;
    }
    // A plane row of the secondary's size, crossed on the way to the primary. Its sep and the
    // primary's -sep cancel, which puts the secondary mirror back at this same place.
    c.rows.push_back({.halfDiameter = d.secondaryDiameter / 2,
                      .radius = 0,
                      .thickness = sep,
                      .medium = PredesignMedium::AirForward,
                      .type = 4});
    c.rows.push_back(mirror(d.primaryDiameter / 2, primaryRadius, -sep,
                            PredesignMedium::AirBackward, d.conics.primary));
    c.rows.push_back(mirror(d.secondaryDiameter / 2, 2 * st.secondaryFocal, std::nullopt,
                            PredesignMedium::AirForward, d.conics.secondary));
    return plan;
}

} // namespace voran
