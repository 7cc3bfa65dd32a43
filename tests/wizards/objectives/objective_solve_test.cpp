// The doublet and triplet pre-designs: the worked doublets radius by radius,
// the other root of the bending as the badly corrected lens it is, the
// triplet's colour and correction once thick and traced, the thickness rule
// and the designers' messages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/errors.h"
#include "common/number_text.h"
#include "wizards/lens_sag.h"
#include "wizards/objectives/objective_designs.h"
#include "wizards/objectives/objective_solve.h"
#include "wizards/objectives/objective_thickness.h"
#include "wizards/objectives/zonal_check.h"

namespace voran {
namespace {

using test::SchottIndices;

// Radii become three-decimal strings here, so a whole set compares in one EXPECT_EQ and a failure
// prints every radius in the form the expected tables use.
std::vector<std::string> Texts(const std::vector<double>& radii) {
    std::vector<std::string> t;
    for (double r : radii)
        t.push_back(FixedText(r, 3));
    return t;
}

// A thick objective (objective_designs.h), checked and traced.
struct Traced {
    // Kept beside the results because the tests also read the thicknesses written into the design.
    test::ObjectiveDesign o;
    PredesignCheckResult check;
    ObjectiveFocus focus;
};

// ThickObjective builds for D 100, edge 3 and centre 6, so only radii solved for that diameter
// belong here. The check takes its height from surface 1 of the built design, and the focal length
// is traced through the same thick lenses rather than derived from the thin-lens powers.
Traced Trace(const std::vector<LensIndices>& lenses, const std::vector<double>& radii) {
    Traced t{test::ThickObjective(lenses, radii), {}, {}};
    t.check = PredesignCheck(t.o.d, t.o.d.HalfDiameter[1].toNumber());
    t.focus = TraceFocalLength(t.o.d);
    return t;
}

// BK7 and F2 at e, F, C, F 800, D 100, edge 3, centre 6. The same
// formulas evaluated apart in double precision give these radii; traced,
// the lenses have the focal lengths and marginal LSA the designs promise.
TEST(AplanaticDoublet, WorkedDoublets) {
    const LensIndices bk7 = SchottIndices("BK7"), f2 = SchottIndices("F2");
    struct Case {
        const char* form;
        LensIndices A, B;
        std::vector<std::string> radii;
        const char* efl;
        double lsa; // zone 10, slot 1, mm
    };
    const Case cases[] = {
        {"crown in front",
         bk7,
         f2,
         {"485.998", "-283.710", "-287.420", "-1187.292"},
         "801.73",
         0.037},
        {"flint in front",
         f2,
         bk7,
         {"348.833", "181.697", "180.868", "-18705.157"},
         "797.86",
         -0.049},
    };
    for (const Case& c : cases) {
        const ObjectiveCalculation calc = SolveAplanaticDoublet(800, 100, c.A, c.B);
        ASSERT_TRUE(calc.solution) << c.form << ": " << calc.message;
        const ObjectiveSolution& s = *calc.solution;
        EXPECT_EQ(Texts(s.radii), c.radii) << c.form;
        // The powers are those of thin lenses and add up to 1/F, here 0.00125. The focal length
        // traced below is not exactly 800, since there the lenses have thickness.
        EXPECT_NEAR(s.powers[0] + s.powers[1], 1.0 / 800, 1e-15) << c.form;
        // The BK7 lens is the positive one in either order, so lens A has positive power only with
        // the crown in front.
        EXPECT_EQ(s.powers[0] > 0, c.A == bk7) << c.form;
        // Exact equality calls for a ratio formed from the rounded radii: with the crown in front
        // -287.420 / -283.710, about 1.0131.
        EXPECT_EQ(s.radiusRatios[0], s.radii[2] / s.radii[1]) << c.form;
        const Traced t = Trace({c.A, c.B}, s.radii);
        ASSERT_TRUE(t.check.complete) << t.check.failure;
        EXPECT_EQ(FixedText(t.focus.FocalLength, 2), c.efl) << c.form;
        EXPECT_NEAR(t.check.slot(1).lsa[10], c.lsa, 0.0005) << c.form;
        EXPECT_LT(std::fabs(t.check.slot(1).osc[10]), 1e-4) << c.form;
        EXPECT_NEAR(t.focus.FocalRatio, std::fabs(t.focus.FocalLength) / 100, 1e-12);
    }
}

// The same quadratic's other root is the literal reading's lens: it is
// free of third-order aberrations only on paper, and badly corrected.
TEST(AplanaticDoublet, OtherRootIsTheBadlyCorrectedLens) {
    const LensIndices bk7 = SchottIndices("BK7"), f2 = SchottIndices("F2");
    const ObjectiveSolution s = *SolveAplanaticDoublet(800, 100, bk7, f2).solution;
    const double phiA = s.powers[0], phiB = s.powers[1];
    // The bending is solved again from the powers the solver returned, so this lens differs from
    // the good one in shape alone.
    const Bending b = SolveBending(100, {{bk7[0], phiA}, {f2[0], phiB, 0, 1}});
    // Here x is the curvature of the third surface, taken from the root with the plus sign. The
    // first surface's curvature follows from it as K - J x, and each back curvature is the front
    // one less that lens's total curvature.
    const double x = (-b.b + std::sqrt(b.b * b.b - 4 * b.a * b.c)) / (2 * b.a);
    const double c1 = b.K - b.J * x;
    const std::vector<double> literal = {
        RoundDecimals(1 / c1, 3), RoundDecimals(1 / (c1 - b.curvatures[0]), 3),
        RoundDecimals(1 / x, 3), RoundDecimals(1 / (x - b.curvatures[1]), 3)};
    // Both roots keep each lens's total curvature: 1/126.469 - 1/430.155 and, for the solver's
    // lens, 1/485.998 + 1/283.710 are both about 0.005582.
    EXPECT_EQ(Texts(literal),
              (std::vector<std::string>{"126.469", "430.155", "141.136", "102.856"}));
    const Traced t = Trace({bk7, f2}, literal);
    // The solver's own root gives 801.73 mm and a marginal LSA of 0.037 mm for the same glasses.
    EXPECT_EQ(FixedText(t.focus.FocalLength, 1), "671.3");
    EXPECT_EQ(FixedText(t.check.slot(1).lsa[10], 1), "-23.7");
}

TEST(AplanaticDoublet, Messages) {
    const LensIndices bk7 = SchottIndices("BK7"), f2 = SchottIndices("F2");
    struct Case {
        const char* what;
        double F, D;
        LensIndices A, B;
        std::string_view message;
    };
    // An empty box reaches the solver as 0. In the last case (n - 1) / (nF - nC) is 90 for A and
    // about 91.7 for B: the dispersions differ, so it is not refused as equal dispersions are, but
    // it has its own message.
    const Case cases[] = {
        {"empty focal length", 0, 100, bk7, f2, kDoubletFailure},
        {"empty diameter", 800, 0, bk7, f2, kDoubletFailure},
        {"equal dispersions", 800, 100, bk7, bk7, kDoubletFailure},
        {"no real bending",
         800,
         100,
         {1.45, 1.4525, 1.4475},
         {1.55, 1.553, 1.547},
         kDoubletImpossible},
    };
    for (const Case& c : cases) {
        const ObjectiveCalculation calc = SolveAplanaticDoublet(c.F, c.D, c.A, c.B);
        EXPECT_FALSE(calc.solution) << c.what;
        EXPECT_EQ(calc.message, c.message) << c.what;
    }
}

// N-PK52A, N-KZFS11, N-F2 at e, F, C; F 800, D 100.
TEST(ApochromaticTriplet, ColourAndCorrection) {
    const LensIndices A = SchottIndices("N-PK52A"), B = SchottIndices("N-KZFS11"),
                      C = SchottIndices("N-F2");
    const ObjectiveCalculation calc = SolveApochromaticTriplet(800, 100, A, B, C);
    ASSERT_TRUE(calc.solution) << calc.message;
    const ObjectiveSolution& s = *calc.solution;
    EXPECT_NEAR(s.powers[0] + s.powers[1] + s.powers[2], 1.0 / 800, 1e-16);
    EXPECT_GT(s.powers[0], 0);
    ASSERT_EQ(s.radii.size(), 6u);
    EXPECT_EQ(s.radii[4], s.radii[3]);
    // R6 must be computed from R5 as already rounded, not from its unrounded value, and only then
    // rounded itself; another order could change the last decimal.
    EXPECT_EQ(s.radii[5], RoundDecimals(1 / (1 / s.radii[4] - s.curvatures[2]), 3));
    for (double r : s.radii)
        EXPECT_EQ(r, RoundDecimals(r, 3));
    // Each lens brings slots 1..3 together as the split intends: the sums of
    // power times relative dispersion vanish.
    double blue = 0, red = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const LensIndices& n = i == 0 ? A : i == 1 ? B : C;
        // A thin lens's power is proportional to n - 1, so each term is the change in that lens's
        // power between line e and line F, and in the next line between e and C. Index 0 is e, 1
        // is F and 2 is C.
        blue += s.powers[i] * (n[0] - n[1]) / (n[0] - 1);
        red += s.powers[i] * (n[2] - n[0]) / (n[0] - 1);
    }
    EXPECT_NEAR(blue, 0, 1e-18);
    EXPECT_NEAR(red, 0, 1e-18);

    const Traced t = Trace({A, B, C}, s.radii);
    ASSERT_TRUE(t.check.complete) << t.check.failure;
    // Thickness[4] is the gap between surfaces 4 and 5, which stay two surfaces of equal radius
    // with nothing between them.
    EXPECT_EQ(t.o.d.Thickness[4], 0); // cemented
    // The thin-lens solution may shift by half a percent, 4 mm, once the lenses are thick.
    EXPECT_NEAR(t.focus.FocalLength, 800, 0.005 * 800);
    EXPECT_LT(std::fabs(t.check.slot(1).lsa[10]), 0.1);
    EXPECT_LT(std::fabs(t.check.slot(2).lsa[0]), 0.02); // F focus against e
    EXPECT_LT(std::fabs(t.check.slot(3).lsa[0]), 0.02); // C focus against e
}

TEST(ApochromaticTriplet, Messages) {
    const LensIndices A = SchottIndices("N-PK52A"), B = SchottIndices("N-KZFS11"),
                      C = SchottIndices("N-F2");
    struct Case {
        const char* what;
        double F;
        LensIndices A, B, C;
        std::string_view message;
    };
    // Only the index at e is made equal to lens A's; F and C keep the other glass's values. The
    // match at e alone must bring the same-glass message, while B and C of identical indices bring
    // the general one.
    LensIndices sameAsA = C;
    sameAsA[0] = A[0];
    const Case cases[] = {
        {"lens C of lens A's glass", 800, A, B, sameAsA, kTripletSameGlass},
        {"empty focal length", 0, A, B, C, kTripletFailure},
        {"B and C of one dispersion", 800, A, C, C, kTripletFailure},
    };
    for (const Case& c : cases) {
        const ObjectiveCalculation calc = SolveApochromaticTriplet(c.F, 100, c.A, c.B, c.C);
        EXPECT_FALSE(calc.solution) << c.what;
        EXPECT_EQ(calc.message, c.message) << c.what;
    }
}

// The thickness rule over a doublet's and a triplet's radii, D 100, edge 3,
// centre 6.
TEST(ObjectiveThickness, LensesAndGapsFromTheSags) {
    const double D = 100;
    // Sags are signed, negative for a negative radius. For R 485.998 and -283.711 they are about
    // 2.579 and -4.441, so the positive lens is 3 + 2.579 + 4.441, about 10.02 mm, thick at its
    // centre.
    const auto s = [&](double r) { return LensSag(D, r); };
    struct Case {
        const char* what;
        std::vector<double> radii, offsets, lenses, gaps;
        int shortRadius;
    };
    // A lens whose front sag is less than its back sag takes the centre thickness 6; equal sags
    // still count as the edge case and give 3. A gap is the sag before it less the sag behind it,
    // and 0 where that is negative: for -300 and -290 it is about 0.147, to which the offset 0.15
    // is added after rounding. shortRadius is the number of the first surface whose radius is
    // below D, so R2 is reported and R3 = -95 is not.
    const Case cases[] = {
        {"biconvex then negative, touching on the axis",
         {485.998, -283.711, -287.420, -1187.292},
         {0},
         {RoundDecimals(3 + s(485.998) - s(-283.711), 4), 6},
         {0},
         0},
        {"rims touch, and the bar's three steps of 0.05 mm add",
         {300, -300, -290, 900},
         {0.15},
         {RoundDecimals(3 + s(300) - s(-300), 4), 6},
         {RoundDecimals(s(-300) - s(-290), 4) + 0.15},
         0},
        {"equal sags: the edge thickness and axis contact",
         {400, 400, 400, 400},
         {0},
         {3, 3},
         {0},
         0},
        {"cemented triplet",
         {500, -300, -300, 400, 400, -900},
         {0, 0},
         {RoundDecimals(3 + s(500) - s(-300), 4), 6, RoundDecimals(3 + s(400) - s(-900), 4)},
         {0, 0},
         0},
        {"a radius shorter than the diameter",
         {200, -90, -95, 1000},
         {0},
         {RoundDecimals(3 + s(200) - s(-90), 4), 6},
         {0},
         2},
    };
    for (const Case& c : cases) {
        const ObjectiveThicknesses t = ComputeObjectiveThicknesses(D, c.radii, 3, 6, c.offsets);
        // The doubles are compared exactly, so the expected values above must round and add in the
        // same order as the rule does.
        EXPECT_EQ(t.lenses, c.lenses) << c.what;
        EXPECT_EQ(t.gaps, c.gaps) << c.what;
        EXPECT_EQ(t.shortRadius, c.shortRadius) << c.what;
        // The column holds one thickness per surface, and the last surface has none behind it.
        const std::vector<double> col = t.column();
        ASSERT_EQ(col.size(), c.radii.size()) << c.what;
        EXPECT_EQ(col.back(), 0) << c.what;
    }
    // These radii lie below the semi-aperture 50 and must throw, unlike the -90 above, which is
    // only reported through shortRadius.
    for (double bad : {0.0, 24.9, -20.0})
        EXPECT_THROW(ComputeObjectiveThicknesses(D, {300, bad, -300, 900}, 3, 6, {0}), MathError)
            << bad;
}

// A surface whose radius is shorter than the semi-aperture cannot span the
// lens; one of exactly the semi-aperture is a hemisphere, which can.
TEST(ObjectiveThickness, RadiiShorterThanTheSemiApertureCannotBeBuilt) {
    struct Case {
        double D;
        std::vector<double> radii;
        const char* why;
    };
    // The limit is D / 2 with the sign ignored: 50 passes at D 100 and 49.999 does not, and at D
    // 130 the limit is 65. The surfaces are named in order, and the wording changes from singular
    // to plural.
    const Case cases[] = {
        {100, {485.998, -283.711, -287.420, -1187.292}, ""},
        {100, {50, -50, -60, 900}, ""},
        {100, {49.999, -50, -60, 900},
         "Error! Curvature radius are too short: R1 is shorter than the semi-aperture 50 mm"},
        {130, {300, -52.5, -200, -33.7, -33.7, -64.999},
         "Error! Curvature radius are too short: R2, R4, R5 and R6 are shorter than the "
         "semi-aperture 65 mm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObjectiveBuildProblem(c.D, c.radii), c.why) << c.radii.back();
}

TEST(ObjectiveFocalLength, ThinLensAndMiss) {
    Design d;
    WriteObjectiveSurfaces(d, 50, {{1.5, 1.5, 1.5}}, {1000, -1000});
    // A nearly zero thickness makes the thin-lens formula hold within the tolerance.
    d.Thickness[1] = 0.001;
    const ObjectiveFocus f = TraceFocalLength(d);
    EXPECT_NEAR(f.FocalLength, 1000, 0.01); // 1/f = (n - 1) 2 / R
    EXPECT_NEAR(f.ReferenceBfl, 1000, 0.01);
    EXPECT_NEAR(f.FocalRatio, 20, 1e-3); // D 50
    WriteObjectiveSurfaces(d, 50, {{1.5, 1.5, 1.5}}, {0.5, -1000});
    try {
        TraceFocalLength(d);
        ADD_FAILURE() << "a ray of height 1 cannot meet a sphere of radius 0.5";
    } catch (const RayError& e) {
        // The error carries the number of the surface that was missed, counted from 1.
        EXPECT_EQ(e.surface(), 1);
    }
}

} // namespace
} // namespace voran
