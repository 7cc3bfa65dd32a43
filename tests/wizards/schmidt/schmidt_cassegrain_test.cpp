// The Schmidt-Cassegrains: the worked layouts and plates, the rows they
// commit at each power, the refusals, and the optics each promises once
// committed: the Baker's flat field, the monocentric's anastigmatic curved
// field, and the compact aspheric designs' corrected axis and coma.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/errors.h"
#include "common/number_text.h"
#include "wizards/common/committed_design.h"
#include "wizards/schmidt/schmidt_cassegrain.h"

namespace voran {
namespace {

using test::Committed;
constexpr int kDirect = 4;
using Kind = SchmidtCassegrainKind;

// Builds inputs that differ only in their layout: the plate thickness, neutral zone and index are
// fixed, so a change of kind is not mixed with a change of glass or zone. The fourth argument is
// the distance from the primary to the focus, E.
SchmidtCassegrainInputs Inputs(double efl, double f1, double d, double e, double df) {
    return {.focalLength = efl,
            .primaryFocal = f1,
            .diameter = d,
            .primaryToFocus = e,
            .fieldDiameter = df,
            .thickness = 10,
            .neutralZone = 0.866,
            .index = 1.5};
}
const SchmidtCassegrainInputs kCompactSpherical = Inputs(2000, 400, 200, 200, 30);
// F1 is left at 0 because the Baker and monocentric solutions derive it from the focal length and
// E: 1144.761 here and 800 for the monocentric below.
const SchmidtCassegrainInputs kBaker = Inputs(2000, 0, 200, 200, 30);
const SchmidtCassegrainInputs kMonocentric = Inputs(2000, 0, 200, 400, 30);

// The values are focal length, F1, diameter, E and field diameter. They give m = 3000 / 750 = 4
// and a mirror separation S = 750 - (750 + 200) / (4 + 1) = 560.
TwoMirrorSolution CompactPair() {
    return SolveTwoMirror({3000, 750, 250, 200, 30}, CompactAsphericLayout());
}
// The plate stands 620 mm before the primary, which is 60 mm beyond the secondary at 560.
const CompactPlateInputs kCompactPlate{
    .plateDistance = 620, .thickness = 10, .neutralZone = 0.866, .index = 1.5};
constexpr CompactDesign kDesigns[] = {
    CompactDesign::AsphericPrimary, CompactDesign::AsphericSecondary, CompactDesign::BothAspheric};

TEST(SchmidtCassegrain, ShowsTheWorkedLayouts) {
    struct Case {
        Kind kind;
        SchmidtCassegrainInputs in;
        const char *m, *s, *r1, *r2, *d1, *d2, *bfl, *obstruction, *ratio, *pRef, *dp;
        double plateToScreen, screenToPrimary;
    };
    // The compact row can be followed by hand. m = 2000 / 400 = 5 and S = 400 - (400 + 200) / 6 =
    // 300. The secondary needs 200 * 100 / 400 = 50 mm for the axial beam plus 300 * 30 / 2000 =
    // 4.5 for the field. The reference power is what the secondary leaves for the plate to
    // correct: 1 - (50 / 200) * 4 * 36 / 125 = 0.712.
    const Case cases[] = {
        {Kind::CompactSpherical, kCompactSpherical, "5.000", "-300.000", "-800.000", "-250.000",
         "200.00", "54.50", "500.000", "27.25", "10.00", "0.71200", "315.000", 15, 300},
        {Kind::Monocentric, kMonocentric, "2.500", "-457.143", "-1600.000", "-1142.857", "224.00",
         "102.86", "857.143", "51.43", "10.00", "0.49600", "1600.000", 1142.857, 457.143},
        {Kind::Baker, kBaker, "1.747", "-655.239", "-2289.522", "-2289.522", "239.50", "112.24",
         "855.239", "56.12", "10.00", "0.54790", "2633.371", 1978.132, 655.239},
    };
    for (const Case& c : cases) {
        const SchmidtCassegrainSolution s = SolveSchmidtCassegrain(c.kind, c.in);
        const TwoMirrorSolution& p = s.pair;
        const int k = static_cast<int>(c.kind);
        EXPECT_EQ(FixedText(p.magnification, 3), c.m) << k;
        EXPECT_EQ(FixedText(-p.separation, 3), c.s) << k;
        EXPECT_EQ(FixedText(p.primaryRadius(), 3), c.r1) << k;
        EXPECT_EQ(FixedText(p.secondaryRadius(), 3), c.r2) << k;
        EXPECT_EQ(FixedText(p.primaryDiameter, 2), c.d1) << k;
        EXPECT_EQ(FixedText(p.secondaryDiameter, 2), c.d2) << k;
        EXPECT_EQ(FixedText(p.backFocus, 3), c.bfl) << k;
        EXPECT_EQ(FixedText(p.obstruction, 2), c.obstruction) << k;
        EXPECT_EQ(FixedText(p.apertureRatio, 2), c.ratio) << k;
        EXPECT_EQ(FixedText(p.referencePower, 5), c.pRef) << k;
        EXPECT_EQ(FixedText(p.plateDistance, 3), c.dp) << k;
        // Kept as shown.
        EXPECT_EQ(p.referencePower, Val(c.pRef)) << k;
        EXPECT_EQ(p.plateDistance, Val(c.dp)) << k;
        const PredesignCommit commit = SchmidtCassegrainCommit(s, 0, kDirect, 1.5);
        ASSERT_EQ(commit.rows.size(), 5u);
        // The obstruction screen lies at the secondary's place, so the plate's back face is
        // followed by a gap of DP - S (315 - 300 = 15) and the screen by S itself. The tight
        // tolerance holds because both come from the rounded figures.
        EXPECT_NEAR(*commit.rows[1].thickness, c.plateToScreen, 1e-9) << k;
        EXPECT_NEAR(*commit.rows[2].thickness, c.screenToPrimary, 1e-9) << k;
        EXPECT_EQ(commit.beamHalfDiameter, c.in.diameter / 2) << k;
    }
    // The compact design keeps D2 to 3 decimals, the others to 2; the Baker
    // its F1 to 3 and D1 to 2, the monocentric D1 unrounded.
    EXPECT_EQ(
        SolveSchmidtCassegrain(Kind::CompactSpherical, kCompactSpherical).pair.secondaryDiameter,
        54.5);
    // Equal radii lead to (1 - E / EFL) * m^2 - m - 1 = 0. With E = 200 that is 0.9 * m^2 - m - 1
    // = 0, so m = 1.74709 and F1 = 2000 / m = 1144.761. With E = 0 the equation is that of the
    // golden ratio, checked below.
    const TwoMirrorSolution baker = SolveSchmidtCassegrain(Kind::Baker, kBaker).pair;
    EXPECT_EQ(baker.primaryFocal, 1144.761);
    EXPECT_EQ(baker.primaryDiameter, 239.5);
    EXPECT_EQ(baker.secondaryFocal, -baker.primaryFocal);
    // A common centre of curvature requires m = 2 / (1 - E / EFL) = 2 / 0.8 = 2.5, hence F1 = 800.
    // The secondary then follows from S after its rounding: -(2 * 800 - 457.143) / 2 = -571.4285.
    const TwoMirrorSolution mono = SolveSchmidtCassegrain(Kind::Monocentric, kMonocentric).pair;
    EXPECT_EQ(mono.primaryFocal, 800);
    EXPECT_EQ(mono.separation, 457.143);
    EXPECT_EQ(mono.secondaryFocal, -571.4285);
    EXPECT_EQ(mono.primaryDiameter, 200 + 1600 * 30 / 2000.0);
    // E = 0: the golden ratio.
    SchmidtCassegrainInputs e0 = kBaker;
    e0.primaryToFocus = 0;
    EXPECT_EQ(FixedText(SolveSchmidtCassegrain(Kind::Baker, e0).pair.magnification, 3), "1.618");
}

TEST(SchmidtCassegrain, RadiiFollowTheirConditionsForAnyInput) {
    for (double efl : {1500.0, 2000.0, 3333.3}) {
        for (double e : {0.0, 150.0, 420.5}) {
            SchmidtCassegrainInputs in = Inputs(efl, 0, 180, e, 25);
            const TwoMirrorSolution b = SolveSchmidtCassegrain(Kind::Baker, in).pair;
            // Equal radii are what makes the Petzval terms of the concave and the convex mirror
            // cancel, so the comparison is exact and leaves no room for separate rounding of the
            // two.
            EXPECT_EQ(b.primaryRadius(), b.secondaryRadius()) << efl << " " << e;
            const TwoMirrorSolution m = SolveSchmidtCassegrain(Kind::Monocentric, in).pair;
            // Holds to floating-point accuracy although S is rounded to three decimals, because
            // the secondary's radius is taken from the rounded S. Deriving it from the unrounded
            // one would break this.
            EXPECT_NEAR(m.secondaryRadius() - m.primaryRadius(), m.separation, 1e-12 * efl)
                << efl << " " << e;
            // The coma-free plate of a monocentric pair stands at the common
            // centre, 2 F1 away, within what the rounding of S moves it.
            EXPECT_NEAR(m.plateRatio * m.primaryFocal, 2 * m.primaryFocal, 2e-3) << efl << " " << e;
        }
    }
}

TEST(SchmidtCassegrain, PlateFollowsTheTypedPowerOrTheReference) {
    for (Kind kind : {Kind::CompactSpherical, Kind::Baker, Kind::Monocentric}) {
        const SchmidtCassegrainSolution s =
            SolveSchmidtCassegrain(kind, kind == Kind::Baker         ? kBaker
                                         : kind == Kind::Monocentric ? kMonocentric
                                                                     : kCompactSpherical);
        const SchmidtCorrector& plate = s.profile.plate;
        // The profile of the primary, shown at the reference power.
        EXPECT_EQ(s.profile.scaled.A4, plate.A4 * s.pair.referencePower);
        struct Case {
            double typed, power;
        };
        // A typed 0 stands for an empty power box and selects the reference power, while 1 gives
        // the unit profile as solved.
        for (const Case& c : {Case{1, 1}, Case{0, s.pair.referencePower}, Case{0.8, 0.8}}) {
            const PredesignRow row = SchmidtCassegrainCommit(s, c.typed, kDirect, 1.5).rows[1];
            EXPECT_EQ(row.coefA4, plate.A4 * c.power) << c.typed;
            EXPECT_EQ(row.coefA6, plate.A6 * c.power) << c.typed;
            // The vertex curvature scales with the power together with A4 and A6, so doubling the
            // power halves the radius. The commit of the compact aspheric designs differs: there
            // the radius stays at its reference value.
            EXPECT_NEAR(row.radius, 1 / (2 * plate.c * c.power), 1e-9 * std::fabs(row.radius));
            EXPECT_EQ(row.conic, -1);
            EXPECT_EQ(row.type, 3);
        }
    }
}

TEST(SchmidtCassegrain, RefusesIndicesBelowOneAndFailsWithoutADesign) {
    for (Kind kind : {Kind::CompactSpherical, Kind::Baker, Kind::Monocentric}) {
        for (double n : {0.0, 0.99}) {
            SchmidtCassegrainInputs in = kCompactSpherical;
            in.index = n;
            in.focalLength = 0; // would fail later
            try {
                SolveSchmidtCassegrain(kind, in);
                ADD_FAILURE() << n;
            } catch (const InputError& e) {
                EXPECT_STREQ(e.what(), "Invalid Index value!");
            }
        }
    }
    struct Case {
        Kind kind;
        double efl, f1, d, e, k, n;
        const char* why;
    };
    // With m = 1 the secondary has no finite focal length. An F1 of 40 gives a mirror radius of
    // 80, less than the zone height of 0.866 * 100 = 86.6. For the Baker, E = EFL removes the
    // squared term from the equation for m, and E = 5000 makes its discriminant 1 + 4 * (1 - 2.5)
    // = -5. For the monocentric, E = EFL makes the divisor of m zero.
    const Case cases[] = {
        {Kind::CompactSpherical, 2000, 0, 200, 200, 0.866, 1.5, "F1 = 0"},
        {Kind::CompactSpherical, 400, 400, 200, 200, 0.866, 1.5, "m = 1"},
        {Kind::CompactSpherical, 0, 400, 200, 200, 0.866, 1.5, "EFL = 0"},
        {Kind::CompactSpherical, 2000, 400, 0, 200, 0.866, 1.5, "D1 = 0"},
        {Kind::CompactSpherical, 2000, 400, 200, 200, 0, 1.5, "k = 0"},
        {Kind::CompactSpherical, 2000, 400, 200, 200, 0.866, 1, "n = 1"},
        {Kind::CompactSpherical, 2000, 40, 200, 200, 0.866, 1.5, "zone beyond the mirror"},
        {Kind::Baker, 2000, 0, 200, 2000, 0.866, 1.5, "E = EFL"},
        {Kind::Baker, 2000, 0, 200, 5000, 0.866, 1.5, "no real m"},
        {Kind::Baker, 0, 0, 200, 200, 0.866, 1.5, "EFL = 0"},
        {Kind::Baker, 2000, 0, 0, 200, 0.866, 1.5, "DC = 0"},
        {Kind::Monocentric, 2000, 0, 200, 2000, 0.866, 1.5, "E = EFL"},
        {Kind::Monocentric, 2000, 0, 200, 400, 0.866, 1, "n = 1"},
    };
    for (const Case& c : cases) {
        SchmidtCassegrainInputs in = Inputs(c.efl, c.f1, c.d, c.e, 30);
        in.neutralZone = c.k;
        in.index = c.n;
        EXPECT_THROW(SolveSchmidtCassegrain(c.kind, in), MathError) << c.why;
    }
    // A negative F1 is its absolute value; the monocentric's negative k and tc too.
    SchmidtCassegrainInputs negative = kCompactSpherical;
    negative.primaryFocal = -400;
    EXPECT_EQ(SolveSchmidtCassegrain(Kind::CompactSpherical, negative).profile.scaled.A4,
              SolveSchmidtCassegrain(Kind::CompactSpherical, kCompactSpherical).profile.scaled.A4);
    negative = kMonocentric;
    negative.neutralZone = -0.866;
    negative.thickness = -10;
    const SchmidtCassegrainSolution mono = SolveSchmidtCassegrain(Kind::Monocentric, negative);
    // The sign is dropped in the solver and the solution carries the corrected thickness, so the
    // commit needs no rule of its own.
    EXPECT_EQ(mono.inputs.thickness, 10);
    EXPECT_EQ(SchmidtCassegrainCommit(mono, 0, kDirect, 1.5).rows[0].thickness, 10.0);
    // The compact design writes a negative thickness as typed.
    negative = kCompactSpherical;
    negative.thickness = -10;
    EXPECT_EQ(SchmidtCassegrainCommit(SolveSchmidtCassegrain(Kind::CompactSpherical, negative), 0,
                                      kDirect, 1.5)
                  .rows[0]
                  .thickness,
              -10.0);
}

TEST(CompactSchmidtCassegrain, ShowsTheWorkedPair) {
    const TwoMirrorSolution p = CompactPair();
    EXPECT_EQ(FixedText(p.magnification, 3), "4.000");
    EXPECT_EQ(p.separation, 560);
    // With F1 - S = 190, the secondary's focal length is -190 * 4 / 3 = -253.333. Its diameter is
    // 250 * 190 / 750 + 560 * 30 / 3000 = 68.933. Both are held rounded to three decimals, which
    // is why they can be compared exactly.
    EXPECT_EQ(p.secondaryFocal, -253.333);
    EXPECT_EQ(p.secondaryDiameter, 68.933);
    EXPECT_EQ(FixedText(p.secondaryDiameter, 2), "68.93");
    EXPECT_EQ(FixedText(p.obstruction, 2), "27.57");
    EXPECT_EQ(FixedText(p.apertureRatio, 2), "12.00");
    EXPECT_EQ(FixedText(p.backFocus, 3), "760.000");
    // No classic forms with a plate: S = 0 does not fail them.
    EXPECT_FALSE(p.conics(TwoMirrorForm::Classical).primary);
    EXPECT_NO_THROW(SolveTwoMirror({3000, 750, 250, 3000, 30}, CompactAsphericLayout()));
    // S = F1 has no U and V.
    EXPECT_THROW(SolveTwoMirror({3000, 750, 250, -750, 30}, CompactAsphericLayout()), MathError);
}

TEST(CompactSchmidtCassegrain, ShowsTheWorkedPlates) {
    const CompactPlateSolution s = SolveCompactPlate(CompactPair(), kCompactPlate);
    struct Case {
        CompactDesign design;
        const char *power, *k1, *k2, *radius;
    };
    const Case cases[] = {
        {CompactDesign::AsphericPrimary, "1.20968", "0.50655", nullptr, "-118891.782"},
        {CompactDesign::AsphericSecondary, "0.81408", nullptr, "-1.03818", "-176666.437"},
        {CompactDesign::BothAspheric, "1.14715", "0.42648", "-0.16410", "-125372.549"},
    };
    for (const Case& c : cases) {
        const CompactDesignSolution& d = s.design(c.design);
        const int k = static_cast<int>(c.design);
        EXPECT_EQ(FixedText(d.power, 5), c.power) << k;
        // A null k1 or k2 in the table marks a mirror that stays spherical. The solution must then
        // hold no conic constant for it, which is different from holding one of 0.
        EXPECT_EQ(d.conics.primary.has_value(), c.k1 != nullptr) << k;
        EXPECT_EQ(d.conics.secondary.has_value(), c.k2 != nullptr) << k;
        if (c.k1) {
            // The conic constants are held rounded to the five decimals shown, so exact equality
            // is right here; the power is compared only as text because it keeps more digits.
            EXPECT_EQ(*d.conics.primary, Val(c.k1)) << k;
        }
        if (c.k2) {
            EXPECT_EQ(*d.conics.secondary, Val(c.k2)) << k;
        }
        EXPECT_EQ(FixedText(d.atReference.radius, 3), c.radius) << k;
        EXPECT_EQ(d.atReference.A4, s.plate.A4 * d.power) << k;
    }
    EXPECT_NEAR(s.plate.c, -3.476551e-6, 5e-13);
    EXPECT_NEAR(s.plate.A4, 1.465957e-10, 5e-17);
    EXPECT_NEAR(s.plate.A6, 9.932553e-17, 5e-23);
    // A negative DP or k is the same plate.
    CompactPlateInputs negative = kCompactPlate;
    negative.plateDistance = -620;
    negative.neutralZone = -0.866;
    const CompactPlateSolution n = SolveCompactPlate(CompactPair(), negative);
    EXPECT_EQ(n.design(CompactDesign::BothAspheric).power,
              s.design(CompactDesign::BothAspheric).power);
    EXPECT_EQ(n.plate.A6, s.plate.A6);
}

TEST(CompactSchmidtCassegrain, CommitsTheWorkedRowsAtEachPower) {
    const TwoMirrorSolution pair = CompactPair();
    const CompactPlateSolution s = SolveCompactPlate(pair, kCompactPlate);
    const PredesignCommit worked = CompactSchmidtCassegrainCommit(
        pair, s, CompactDesign::AsphericPrimary, 1.20968, kDirect, 1.5);
    // Half-diameter, radius and thickness of each surface; the plate's radius apart.
    const double rows[5][3] = {
        {125, 0, 10}, {125, 0, 60}, {34.4665, 0, 560}, {125, -1500, -560}, {34.4665, -506.666, 0}};
    for (int r = 1; r <= 5; ++r) {
        const PredesignRow& row = worked.rows[static_cast<std::size_t>(r - 1)];
        EXPECT_EQ(row.halfDiameter, rows[r - 1][0]) << r;
        if (r != 2) {
            EXPECT_EQ(row.radius, rows[r - 1][1]) << r;
        }
        // The screen and the secondary share the half-diameter 68.933 / 2 = 34.4665. The gap of 60
        // is 620 - 560, and the secondary's radius is twice its rounded focal length, 2 * -253.333
        // = -506.666.
        EXPECT_NEAR(*row.thickness, rows[r - 1][2], 1e-12) << r;
    }
    Committed f(worked);
    EXPECT_NEAR(Val(f.cell(2, kColRadius)), -118891.7818, 1e-4);
    const char* types[] = {"SPHERE", "HIGH-ORDER", "OBS.SCREEN", "CONIC", "SPHERE"};
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(f.cell(r, kColType), types[r - 1]) << r;
    EXPECT_EQ(f.cell(1, kColStop), "AS");
    EXPECT_EQ(f.d().Conic[2], -1);
    EXPECT_EQ(f.d().Conic[4], 0.50655);
    EXPECT_NEAR(f.d().CoefA4[2], 1.773339e-10, 5e-17);
    EXPECT_NEAR(f.d().CoefA6[2], 1.201521e-16, 5e-23);
    EXPECT_EQ(f.d().CoefA4[2], s.plate.A4 * 1.20968);
    EXPECT_EQ(f.sheet.Text1.text(), " 125");

    // Each design's conics; an empty power box its reference products; any
    // other power scales A4 and A6 but never the radius.
    for (CompactDesign design : kDesigns) {
        const CompactDesignSolution& d = s.design(design);
        for (double typed : {0.0, 1.0, 0.7}) {
            const PredesignCommit c =
                CompactSchmidtCassegrainCommit(pair, s, design, typed, kDirect, 1.5);
            const PredesignRow& plate = c.rows[1];
            EXPECT_NEAR(plate.radius, d.atReference.radius, 1e-9 * std::fabs(plate.radius));
            EXPECT_EQ(plate.coefA4, typed == 0 ? d.atReference.A4 : s.plate.A4 * typed);
            EXPECT_EQ(plate.coefA6, typed == 0 ? d.atReference.A6 : s.plate.A6 * typed);
            // Type 2 is a conic and type 1 a sphere. A mirror without a conic constant is written
            // as a sphere with the constant set to 0, so no value from another design can linger
            // in the row.
            EXPECT_EQ(c.rows[3].type, d.conics.primary ? 2 : 1);
            EXPECT_EQ(c.rows[3].conic, d.conics.primary.value_or(0));
            EXPECT_EQ(c.rows[4].type, d.conics.secondary ? 2 : 1);
            EXPECT_EQ(c.rows[4].conic, d.conics.secondary.value_or(0));
        }
    }
    // The empty box uses the reference power with all its digits and gives 1.773335e-10, whereas
    // the typed 1.20968 gave 1.773339e-10 above. The tolerance is narrow enough to tell the two
    // apart.
    EXPECT_NEAR(
        CompactSchmidtCassegrainCommit(pair, s, CompactDesign::AsphericPrimary, 0, kDirect, 1.5)
            .rows[1]
            .coefA4,
        1.773335e-10, 5e-17);
    // A plate without a radius is refused.
    CompactPlateSolution flat = s;
    // Entry 0 is the design with the aspheric primary. Its radius is taken from the reference
    // profile even though a power of 1 is typed, so a zero curvature there has no finite radius to
    // write.
    flat.designs[0].atReference.c = 0;
    EXPECT_THROW(
        CompactSchmidtCassegrainCommit(pair, flat, CompactDesign::AsphericPrimary, 1, kDirect, 1.5),
        MathError);
}

// The plate typed nearer the primary than the secondary (S 560) puts the
// secondary in front of it: the commit table says so.
TEST(CompactSchmidtCassegrain, APlateNearerThanTheSecondaryCannotBeBuilt) {
    const TwoMirrorSolution pair = CompactPair();
    struct Case {
        double plateDistance;
        const char* why;
    };
    for (const Case& c :
         {Case{620, ""}, Case{560, ""},
          Case{500, "The secondary lies 60.00 mm in front of the corrector: S = 560.000 > "
                    "DP = 500.00"}}) {
        CompactPlateInputs in = kCompactPlate;
        in.plateDistance = c.plateDistance;
        // The commit itself accepts a negative gap; finding it is the task of
        // PredesignBuildProblem. The gap DP - S is 60, 0 and -60 for the three distances, and the
        // message quotes the last as a positive length.
        const PredesignCommit commit = CompactSchmidtCassegrainCommit(
            pair, SolveCompactPlate(pair, in), CompactDesign::AsphericPrimary, 0, kDirect, 1.5);
        EXPECT_EQ(PredesignBuildProblem(commit), c.why) << c.plateDistance;
    }
}

TEST(CompactSchmidtCassegrain, RefusalsComeFirstAndFailuresHaveNoPlate) {
    const TwoMirrorSolution pair = CompactPair();
    struct Refusal {
        double k, n;
        const char* why;
    };
    // The neutral zone is tested before the index, the reverse of the Schmidt camera's order: the
    // first row breaks both rules and expects the zone's message. A caller that shows the first
    // error depends on this order.
    for (const Refusal& r : {Refusal{0.0499, 0, "Min. value of Neutral Zone is 0.05"},
                             Refusal{-0.0499, 1.5, "Min. value of Neutral Zone is 0.05"},
                             Refusal{0.866, 0, "Invalid Index value!"},
                             Refusal{0.866, 0.99, "Invalid Index value!"}}) {
        CompactPlateInputs in = kCompactPlate;
        in.neutralZone = r.k;
        in.index = r.n;
        in.plateDistance = 0; // would fail later
        try {
            SolveCompactPlate(pair, in);
            ADD_FAILURE() << r.why;
        } catch (const InputError& e) {
            EXPECT_STREQ(e.what(), r.why);
        }
    }
    CompactPlateInputs in = kCompactPlate;
    in.neutralZone = 0.05;
    EXPECT_NO_THROW(SolveCompactPlate(pair, in));
    // The unary plus turns each lambda into a plain function pointer; without it the three would
    // have different types and the list could not be deduced. A zone of 13 puts the height at 13 *
    // 125 = 1625, beyond the primary's radius of 1500.
    for (auto change : {+[](CompactPlateInputs& i) { i.plateDistance = 0; },
                        +[](CompactPlateInputs& i) { i.index = 1; },
                        +[](CompactPlateInputs& i) { i.neutralZone = 13; }}) {
        in = kCompactPlate;
        change(in);
        EXPECT_THROW(SolveCompactPlate(pair, in), MathError);
    }
}

// --- the optics of the committed designs

TEST(SchmidtCassegrain, BakerHasAFlatFieldAndTheMonocentricNoAstigmatism) {
    const SchmidtCassegrainSolution baker = SolveSchmidtCassegrain(Kind::Baker, kBaker);
    const SchmidtCassegrainSolution mono = SolveSchmidtCassegrain(Kind::Monocentric, kMonocentric);
    Committed b(SchmidtCassegrainCommit(baker, 0, kDirect, 1.5));
    Committed m(SchmidtCassegrainCommit(mono, 0, kDirect, 1.5));
    EXPECT_EQ(b.d().Radius[4], b.d().Radius[5]);
    EXPECT_NEAR(m.d().Radius[5] - m.d().Radius[4], mono.pair.separation, 1e-9);
    for (Committed* f : {&b, &m})
        EXPECT_NEAR(std::fabs(f->d().FocalLength), 2000, 40);
    // Both have the same aperture and focal length: the same Lagrange
    // invariant at the same field.
    const std::array<double, 5> sb = b.seidel(0.4), sm = m.seidel(0.4);
    // The Petzval sum goes with 1 / F1 + 1 / F2. For the Baker the two terms cancel, leaving only
    // the plate's weak share, while for the monocentric 1 / 800 - 1 / 571.4285 is about -1 / 2000.
    // That makes the monocentric's sum a usable yardstick for the other terms.
    const double petzval = std::fabs(sm[kPetzval]);
    ASSERT_GT(petzval, 0);
    EXPECT_LT(std::fabs(sb[kPetzval]), 1e-3 * petzval) << sb[kPetzval] << " " << sm[kPetzval];
    // The monocentric: no coma, no astigmatism, the curved field of its Petzval sum.
    EXPECT_LT(std::fabs(sm[kComa]), 1e-2 * petzval) << sm[kComa];
    EXPECT_LT(std::fabs(sm[kAstigmatism]), 1e-2 * petzval) << sm[kAstigmatism];
}

TEST(CompactSchmidtCassegrain, EachDesignCorrectsTheAxisAndComaOfTheBarePair) {
    const TwoMirrorSolution pair = CompactPair();
    const CompactPlateSolution s = SolveCompactPlate(pair, kCompactPlate);
    // The pair with spherical mirrors behind a plane plate.
    PredesignCommit bareRows =
        CompactSchmidtCassegrainCommit(pair, s, CompactDesign::AsphericPrimary, 0, kDirect, 1.5);
    // Only the figure is removed. The plane-parallel glass, the stop and the spacings stay, so
    // what the later comparison measures is the effect of the plate's profile and of the conics.
    bareRows.rows[1].radius = bareRows.rows[1].coefA4 = bareRows.rows[1].coefA6 = 0;
    // The secondary of this design is spherical already, so the primary is the one mirror that has
    // to be reset.
    bareRows.rows[3].type = 1;
    bareRows.rows[3].conic = 0;
    Committed bare(bareRows);
    const double bareRms = bare.bestRms();
    EXPECT_NEAR(bareRms, 0.20, 0.02);
    EXPECT_NEAR(bare.d().AiryRadius, 0.0080, 0.0002);
    const std::array<double, 5> bareSum = bare.seidel(0.3);
    for (CompactDesign design : kDesigns) {
        Committed f(CompactSchmidtCassegrainCommit(pair, s, design, 0, kDirect, 1.5));
        const int k = static_cast<int>(design);
        // The limit is less than a fifth of the Airy radius of 0.0080 mm and more than a hundred
        // times below the bare pair's 0.20 mm.
        EXPECT_LT(f.bestRms(), 1.5e-3) << k;
        const std::array<double, 5> sum = f.seidel(0.3);
        EXPECT_LT(std::fabs(sum[kSpherical]), 0.02 * std::fabs(bareSum[kSpherical])) << k;
        EXPECT_LT(std::fabs(sum[kComa]), 0.05 * std::fabs(bareSum[kComa])) << k;
    }
}

} // namespace
} // namespace voran
