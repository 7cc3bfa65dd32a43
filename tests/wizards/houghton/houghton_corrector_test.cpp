// The Houghton-family pre-designs: the corrector's radii and lens
// thicknesses, the four windows' worked examples label by label and row by
// row, the identities of the third-order solution, what a failed calculation
// leaves, and the optics each design promises once committed and traced.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "analysis/aberrations/spherical_zones.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "wizards/common/committed_design.h"
#include "wizards/houghton/houghton_corrector.h"
#include "wizards/lens_sag.h"

namespace voran {
namespace {

using test::Committed;
// The glass catalog codes these tests pass to HoughtonCommit. The commit hands the code on in
// glassCatalog, which the Lurie test checks with kSchott.
constexpr int kDirect = 4, kSchott = 2;

// Keyed by label name, so the order of writing is lost and a label written twice keeps its last
// text. Tests that care about the order read c.shown itself.
std::map<std::string, std::string> Texts(const HoughtonCalculation& c) {
    std::map<std::string, std::string> t;
    for (const HoughtonLabel& l : c.shown)
        t[std::string(l.name)] = l.text();
    return t;
}

// Every `expected` label shows its text.
void ExpectShown(const HoughtonCalculation& c,
                 std::initializer_list<std::pair<const char*, const char*>> expected) {
    const auto t = Texts(c);
    for (const auto& [name, text] : expected) {
        const auto it = t.find(name);
        // ASSERT_NE returns from this helper only. The labels after a missing one go unchecked,
        // but the calling test runs on.
        ASSERT_NE(it, t.end()) << name << " not shown";
        EXPECT_EQ(it->second, text) << name;
    }
}

// True as soon as one name is found. EXPECT_FALSE on a list therefore proves that none is shown,
// while EXPECT_TRUE on a list would prove just one, so callers that need several ask name by name.
bool ShowsAny(const HoughtonCalculation& c, std::initializer_list<const char*> names) {
    const auto t = Texts(c);
    for (const char* n : names)
        if (t.count(n)) return true;
    return false;
}

// An empty thickness means that the row must leave it unset, as the last mirror does. That is not
// the same as a thickness of 0.
struct RowCells {
    double halfDiameter, radius;
    std::optional<double> thickness;
};

void ExpectRows(const PredesignCommit& c, const std::vector<RowCells>& rows) {
    // A wrong row count has to end the helper here, because the loop indexes c.rows with the
    // positions of the expected rows.
    ASSERT_EQ(c.rows.size(), rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const PredesignRow& r = c.rows[k];
        // The numbers are compared as StrDouble writes them, so two doubles that print alike count
        // as equal.
        EXPECT_EQ(StrDouble(r.halfDiameter), StrDouble(rows[k].halfDiameter)) << "row " << k + 1;
        EXPECT_EQ(StrDouble(r.radius), StrDouble(rows[k].radius)) << "row " << k + 1;
        EXPECT_EQ(r.thickness.has_value(), rows[k].thickness.has_value()) << "row " << k + 1;
        // The EXPECT above does not stop the loop, so both optionals are tested again before
        // either is read.
        if (r.thickness && rows[k].thickness) {
            EXPECT_EQ(StrDouble(*r.thickness), StrDouble(*rows[k].thickness)) << "row " << k + 1;
        }
    }
}

// The marginal ray's longitudinal aberration at the paraxial focus, mm.
double MarginalLsa(Committed& c) {
    // The sign is kept, so callers that want the size take the absolute value.
    return SphericalAberrationAllWL(c.d(), c.d().ReferenceBfl, {0, 0}).slot(1).lsa[20];
}

// --- the corrector

TEST(HoughtonCorrector, GlassTermsAndRadii) {
    // Both texts agree with B = 2(n + 1) / (n(n - 1)) and A = -2B. At n = 1.5168 that is 5.0336 /
    // 0.783882 = 6.42137. The expression divides by zero at n = 0 and n = 1, the two indices
    // refused further down.
    const HoughtonGlass g = HoughtonGlassTerms(1.5168);
    EXPECT_EQ(FixedText(g.A, 5), "-12.84275");
    EXPECT_EQ(FixedText(g.B, 5), "6.42137");
    // The identity A = -2B does not depend on the glass, so it is also tried on an index below 1.
    // The tolerance scales with B, which grows quickly as n nears 1.
    for (double n : {1.2, 1.4585, 1.5168, 1.62, 1.9, 2.4, 0.5})
        EXPECT_NEAR(HoughtonGlassTerms(n).A, -2 * HoughtonGlassTerms(n).B,
                    1e-12 * std::fabs(HoughtonGlassTerms(n).B))
            << n;

    // An r2 of 0 is a mark, not an expected radius: it sends the case to the tolerance check
    // instead of the exact one.
    struct Case {
        double y;
        double r1, r2;
    };
    // With F = 1000 and X = 2.8 both radii start from 2(n - 1)FX = 2 * 0.5168 * 2800 = 2894.08. R1
    // is that over 1 + Y and R2 is that over Y - 1. Y = 0.85 gives 2894.08 / 1.85 = 1564.368 and
    // 2894.08 / -0.15 = -19293.867.
    for (const Case& c : {Case{0.85, 1564.368, -19293.867}, Case{1, 1447.039, 0}}) {
        const HoughtonRadii r = HoughtonCorrectorRadii(1.5168, 1000, 2.8, c.y, kLurieGuard);
        EXPECT_EQ(r.R[0], c.r1) << c.y;
        if (c.r2 != 0) {
            EXPECT_EQ(r.R[1], c.r2);
        } else {
            // At Y = 1 the divisor Y - 1 would be 0. The expected size is 2894.08 / 1e-6, and the
            // same small shift explains R1: 2894.08 / 2.000001 is 1447.039, where an unshifted Y
            // would give 1447.040.
            EXPECT_NEAR(r.R[1], 2.894e9, 1e6); // the guarded Y: nearly flat, not infinite
        }
        // The second lens repeats the first with its signs turned, which gives it the opposite
        // power. The comparison is exact, so the radii must be rounded before they are negated or
        // rounded alike for both signs.
        EXPECT_EQ(r.R[2], -r.R[0]);
        EXPECT_EQ(r.R[3], -r.R[1]);
    }
}

TEST(HoughtonCorrector, LensThicknessesFollowTheSags) {
    const HoughtonRadii r{{1564.368, -19293.867, -1564.368, 19293.867}};
    // The first argument is the full diameter, not the half. The sag takes the sign of its radius,
    // and the thickness sums below rely on that.
    EXPECT_EQ(FixedText(LensSag(200, r.R[0]), 5), "3.19700");
    EXPECT_EQ(FixedText(LensSag(200, r.R[1]), 5), "-0.25915");
    EXPECT_EQ(LensSag(200, -r.R[0]), -LensSag(200, r.R[0]));
    struct Case {
        int decimals;
        double t1, s12, t3;
    };
    // The arguments 3 and 8 are the edge thickness of the converging lens and the centre thickness
    // of the diverging one. Here the first lens converges: T1 = 3 + 3.19700 + 0.25915 = 6.45615.
    // The inner faces touch at the rim, so the centre gap is S12 = 3.19700 - 0.25915 = 2.93785.
    // The diverging lens simply takes its 8.
    for (const Case& c : {Case{3, 6.456, 2.938, 8}, Case{5, 6.45615, 2.93785, 8}}) {
        const HoughtonThicknesses t = HoughtonLensThicknesses(200, r, 3, 8, c.decimals, {});
        EXPECT_EQ(t.T1, c.t1) << c.decimals;
        EXPECT_EQ(t.S12, c.s12) << c.decimals;
        EXPECT_EQ(t.T3, c.t3) << c.decimals;
    }
    // Equal sags decide nothing: the previous commit's value stays.
    const HoughtonRadii equal{{1000, 1000, -1000, -1000}};
    const HoughtonThicknesses kept =
        HoughtonLensThicknesses(200, equal, 3, 8, 3, {.T1 = 6.5, .S12 = 1.25, .T3 = 7});
    EXPECT_EQ(kept.T1, 6.5);
    EXPECT_EQ(kept.T3, 7);
    // A negative centre thickness with 5 decimals is kept to 5 as well.
    EXPECT_EQ(HoughtonLensThicknesses(200, r, 3, 8.123456, 5, {}).T3, 8.12346);
    // With 3 decimals the rounding applies to calculated thicknesses; a given centre thickness
    // passes through with all its digits.
    EXPECT_EQ(HoughtonLensThicknesses(200, r, 3, 8.123456, 3, {}).T3, 8.123456);
    // A declared plane has no sag; an undeclared radius 0 has no thickness.
    HoughtonRadii flat{{437.517, 657.763, -1306.642, 0}, true};
    EXPECT_NO_THROW(HoughtonLensThicknesses(200, flat, 3, 8, 3, {}));
    flat.flatLast = false;
    EXPECT_THROW(HoughtonLensThicknesses(200, flat, 3, 8, 3, {}), MathError);
    // For a diameter of 200 a radius needs a size of at least 200 / 4 = 50, so the 40 of the first
    // face already stops the calculation.
    EXPECT_THROW(HoughtonLensThicknesses(200, {{40, -60, -40, 60}}, 3, 8, 3, {}), MathError);
    EXPECT_THROW(HoughtonLensThicknesses(0, {}, 3, 8, 3, {}), MathError);
}

TEST(HoughtonCorrector, RefusesWhatHasNoValue) {
    EXPECT_THROW(HoughtonGlassTerms(0), MathError);
    EXPECT_THROW(HoughtonGlassTerms(1), MathError);
    // Y = -1 makes 1 + Y, the divisor of R1, zero. The guard that turns Y = 1 into a nearly flat
    // face does not rescue this end.
    EXPECT_THROW(HoughtonCorrectorRadii(1.5, 1000, 2, -1, kLurieGuard), MathError);
    EXPECT_THROW(LensSag(200, 49.9), MathError);
    // The limit itself is allowed: 50 is exactly a quarter of the diameter, while 49.9 above is
    // just under it.
    EXPECT_NO_THROW(LensSag(200, 50));
    EXPECT_THROW(LensSag(200, 0), MathError);
}

// --- the all-spherical Lurie-Houghton

const HoughtonInputs kLurie{.focalLength = 1000,
                            .correctorDiameter = 200,
                            .focusDistance = 150,
                            .fieldDiameter = 20,
                            .correctorDistance = 600,
                            .index = 1.5168};

TEST(LurieHoughton, ShowsAndCommitsTheWorkedExample) {
    const HoughtonCalculation c = CalculateLurieHoughton(kLurie);
    ASSERT_TRUE(c.state);
    EXPECT_TRUE(c.messages.empty());
    // The texts are gathered straight from c.shown, since Texts would sort them by label name and
    // hide a change in the order of writing.
    std::vector<std::string> order;
    for (const HoughtonLabel& l : c.shown)
        order.push_back(l.text());
    EXPECT_EQ(order, (std::vector<std::string>{"5.00", "212.00", "47.00", "2.28", "1560.449",
                                               "-19910.553", "-1560.449", "19910.553"}));
    EXPECT_EQ(c.shown[1].name, "Label21");
    // Design 0 is the only one this calculation is asked for. The edge thickness 3, the centre
    // thickness 8 and the glass enter here, at the commit, so they can change without a new
    // calculation.
    const HoughtonCommitPlan plan = HoughtonCommit(*c.state, 0, 3, 8, {}, kSchott, 1.5168);
    ExpectRows(plan.commit, {{100, 1560.449, 6.456},
                             {100, -19910.553, 2.954},
                             {100, -1560.449, 8},
                             {100, 19910.553, 600},
                             {106, -2000, std::nullopt}});
    // The beam fills the corrector, 200 / 2. The mirror is larger, 212 / 2 = 106, to catch the
    // oblique beams of the field.
    EXPECT_EQ(plan.commit.beamHalfDiameter, 100);
    EXPECT_EQ(plan.commit.glassCatalog, kSchott);
    EXPECT_EQ(plan.commit.rows[0].medium, PredesignMedium::Glass);
    EXPECT_EQ(plan.commit.rows[2].medium, PredesignMedium::Glass);
    EXPECT_EQ(plan.commit.rows[4].medium, PredesignMedium::AirBackward);
    for (const PredesignRow& r : plan.commit.rows)
        EXPECT_EQ(r.type, 1);
    // The plan returns its thicknesses so that the next commit can receive them as the previous
    // ones, which matters when a lens has equal sags.
    EXPECT_EQ(plan.thicknesses.T1, 6.456);
}

TEST(LurieHoughton, CorrectorIsAfocalAndItsFirstLensHasFocalLengthFX) {
    for (double dp : {300.0, 600.0, 900.0, 1400.0}) {
        HoughtonInputs in = kLurie;
        in.correctorDistance = dp;
        const HoughtonCalculation c = CalculateLurieHoughton(in);
        ASSERT_TRUE(c.state) << dp;
        // t is the corrector distance in units of F. At DP = 600 it is 0.6, X is 2.8 and the first
        // lens must have a focal length of 2800 mm.
        const double t = dp / 1000, x = 4 - 2 * t; // X = (t - 2) A / B with A = -2B
        const auto& R = c.state->designs[0].radii.R;
        // The thin lens formula leaves out the thickness, as the third-order solution does. What
        // remains within the 0.1 percent allowed is the rounding of the radii.
        const double thinLens = 1 / ((1.5168 - 1) * (1 / R[0] - 1 / R[1]));
        EXPECT_NEAR(thinLens, 1000 * x, 1e-3 * 1000 * x) << dp;
        // The corrector alone: the two lenses cancel.
        PredesignCommit corrector = HoughtonCommit(*c.state, 0, 3, 8, {}, kDirect, 1.5168).commit;
        // Dropping the fifth row removes the mirror. The fourth row still holds the distance to
        // it, so that is replaced with a short 10 mm of air.
        corrector.rows.resize(4);
        corrector.rows[3].thickness = 10;
        Committed lenses(corrector);
        // Real thicknesses leave a trace of power, so the test asks for a focal length over 100
        // times the mirror's 1000 mm rather than an infinite one.
        EXPECT_GT(std::fabs(lenses.d().FocalLength), 100 * 1000) << dp;
    }
}

TEST(LurieHoughton, CommittedDesignHasNoMarginalSphericalAberration) {
    const HoughtonCalculation c = CalculateLurieHoughton(kLurie);
    ASSERT_TRUE(c.state);
    Committed lh(HoughtonCommit(*c.state, 0, 3, 8, {}, kDirect, 1.5168).commit);
    EXPECT_LT(std::fabs(MarginalLsa(lh)), 0.05);
    EXPECT_NEAR(std::fabs(lh.d().FocalLength), 1000, 30);
    // The bare mirror, for scale: y^2 / 4R.
    PredesignCommit bare;
    // The beam must be the same 100 mm as in the corrected design, or the two aberrations could
    // not be compared. The formula gives 100 * 100 / (4 * 2000) = 1.25 mm, against the 0.05 mm
    // allowed with the corrector.
    bare.beamHalfDiameter = 100;
    bare.rows = {{.halfDiameter = 106,
                  .radius = -2000,
                  .thickness = 0,
                  .medium = PredesignMedium::AirBackward}};
    Committed sphere(bare);
    EXPECT_NEAR(std::fabs(MarginalLsa(sphere)), 1.25, 0.02);
}

TEST(LurieHoughton, FailuresKeepTheLabelsWrittenAndNoState) {
    struct Case {
        const char* what;
        HoughtonInputs in;
        std::initializer_list<const char*> shown, notShown;
    };
    // Each copy has a single input spoiled, so the labels that remain show how far the calculation
    // came before that input stopped it.
    HoughtonInputs noFocal = kLurie, glassOne = kLurie, atFocus = kLurie, noDiameter = kLurie;
    noFocal.focalLength = 0;
    glassOne.index = 1;
    atFocus.focusDistance = 1000;
    noDiameter.correctorDiameter = 0;
    // Read downwards, the cases fix the order of the steps: Label20 and Label21 first, then
    // Label27, then Label22, and the radii last. Moving a step changes what the user still sees
    // after a failure.
    const Case cases[] = {
        {"F = 0", noFocal, {}, {"Label20", "Label21"}},
        {"DC = 0", noDiameter, {}, {"Label20", "Label21"}},
        {"E = F", atFocus, {"Label20", "Label21", "Label27"}, {"Label22", "Label32"}},
        {"n = 1", glassOne, {"Label20", "Label21", "Label27", "Label22"}, {"Label32"}},
    };
    for (const Case& c : cases) {
        const HoughtonCalculation r = CalculateLurieHoughton(c.in);
        EXPECT_FALSE(r.state) << c.what;
        EXPECT_EQ(r.messages, std::vector<std::string_view>{kHoughtonCalculationFailure}) << c.what;
        // One name at a time, because ShowsAny would accept the whole list on its first match.
        for (const char* n : c.shown)
            EXPECT_TRUE(ShowsAny(r, {n})) << c.what << " " << n;
        EXPECT_FALSE(ShowsAny(r, c.notShown)) << c.what;
    }
    // At DP = 2F the corrector vanishes: the calculation stands, the commit does not.
    HoughtonInputs twoF = kLurie;
    // With t = 2 the factor X = 4 - 2t is 0, so all four radii become 0. Such a radius can be
    // shown, but it has no sag, and the commit throws when it works out the thicknesses.
    twoF.correctorDistance = 2000;
    const HoughtonCalculation c = CalculateLurieHoughton(twoF);
    ASSERT_TRUE(c.state);
    ExpectShown(c, {{"Label32", "0.000"}, {"Label35", "0.000"}});
    EXPECT_THROW(HoughtonCommit(*c.state, 0, 3, 8, {}, kDirect, 1.5), MathError);
    // A negative F or DP is taken as its size.
    HoughtonInputs negative = kLurie;
    negative.focalLength = -1000;
    negative.correctorDistance = -600;
    EXPECT_EQ(Texts(CalculateLurieHoughton(negative)), Texts(CalculateLurieHoughton(kLurie)));
}

// --- the aspheric Lurie-Houghton

const HoughtonInputs kAsphericLurie{.focalLength = 1000,
                                    .correctorDiameter = 200,
                                    .focusDistance = 150,
                                    .fieldDiameter = 30,
                                    .correctorDistance = 500,
                                    .index = 1.5168};

// The conic -9 agrees with -(2F / DP - 1)^2 = -(4 - 1)^2 for DP = F / 2. The Different design ends
// in a plane, shown and committed as radius 0. This is the declared plane that the thickness
// calculation accepts.
TEST(AsphericLurieHoughton, ShowsAndCommitsBothDesigns) {
    const HoughtonCalculation c = CalculateAsphericLurieHoughton(kAsphericLurie);
    ASSERT_TRUE(c.state);
    ExpectShown(c, {{"Label20", "5.00"},
                    {"Label21", "215.00"},
                    {"Label27", "55.50"},
                    {"Label22", "2.60"},
                    {"Label38", "-9.0000"},
                    {"Label32", "-755.859"},
                    {"Label33", "-30294.792"},
                    {"Label34", "755.859"},
                    {"Label35", "30294.792"},
                    {"Label46", "437.517"},
                    {"Label47", "657.763"},
                    {"Label48", "-1306.642"},
                    {"Label49", "0.000"}});
    EXPECT_EQ(c.shown.front().name, "Label21"); // D1 before the aperture ratio
    struct Case {
        std::size_t design;
        double t1, s12, t3, r1, r4;
    };
    // Matching starts with the diverging lens, so T1 is the given 8 and T3 is 3 plus its sags,
    // 9.457. Its inner faces bulge towards each other and touch at the centre, hence S12 = 0.
    // Different starts with the converging lens: T1 = 3 + 11.466 - 7.613 = 6.853, and the gap is
    // 7.613 + 3.828 = 11.441.
    for (const Case& k : {Case{kMatchingCurvatures, 8, 0, 9.457, -755.859, 30294.792},
                          Case{kDifferentCurvatures, 6.853, 11.441, 8, 437.517, 0}}) {
        // The index 1.5 differs from the 1.5168 of the calculation on purpose or not, the radii do
        // not follow it: they come from the state.
        const HoughtonCommitPlan plan = HoughtonCommit(*c.state, k.design, 3, 8, {}, kDirect, 1.5);
        const auto& rows = plan.commit.rows;
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(*rows[0].thickness, k.t1) << k.design;
        EXPECT_EQ(*rows[1].thickness, k.s12) << k.design;
        EXPECT_EQ(*rows[2].thickness, k.t3) << k.design;
        EXPECT_EQ(*rows[3].thickness, 500) << k.design;
        EXPECT_EQ(rows[0].radius, k.r1) << k.design;
        EXPECT_EQ(rows[3].radius, k.r4) << k.design;
        // Type 2 is the mirror that carries a conic; the spherical surfaces in these tests have
        // type 1.
        EXPECT_EQ(rows[4].type, 2);
        EXPECT_EQ(rows[4].conic, -9);
        EXPECT_EQ(rows[4].halfDiameter, 107.5);
        EXPECT_FALSE(rows[4].thickness);
    }
}

TEST(AsphericLurieHoughton, MirrorAtTheFocusAndTheFailures) {
    // DP = F moves the corrector off the focus.
    HoughtonInputs atFocus = kAsphericLurie;
    atFocus.correctorDistance = 1000;
    const HoughtonCalculation c = CalculateAsphericLurieHoughton(atFocus);
    ASSERT_TRUE(c.state);
    ExpectShown(c, {{"Label38", "-0.9998"}});
    // The state keeps the distance actually used, not the one typed. With 1000.05 the conic is -(2
    // / 1.00005 - 1)^2 = -0.9998, clear of -1.
    EXPECT_EQ(c.state->designs[0].plateDistance, 1000.05);
    // Its radii are far shorter than DC / 4: no lens can be made of them.
    EXPECT_LT(std::fabs(c.state->designs[0].radii.R[0]), 50);
    EXPECT_THROW(HoughtonCommit(*c.state, 0, 3, 8, {}, kDirect, 1.5), MathError);
    // K rounding to -1: no radius.
    atFocus.correctorDistance = 1000.001;
    // This distance is not moved. The conic would be -0.999996, which is -1.0000 at four decimals,
    // and the calculation stops before it writes the conic or a radius.
    const HoughtonCalculation k1 = CalculateAsphericLurieHoughton(atFocus);
    EXPECT_FALSE(k1.state);
    EXPECT_FALSE(ShowsAny(k1, {"Label32", "Label38"}));
    // At DP = 2F: the Matching radii 0, then the failure before the Different ones.
    atFocus.correctorDistance = 2000;
    const HoughtonCalculation w0 = CalculateAsphericLurieHoughton(atFocus);
    EXPECT_FALSE(w0.state);
    ExpectShown(w0, {{"Label32", "0.000"}, {"Label35", "0.000"}});
    EXPECT_FALSE(ShowsAny(w0, {"Label46", "Label49"}));
    EXPECT_EQ(w0.messages, std::vector<std::string_view>{kHoughtonCalculationFailure});
    // Negative F, DC, Df and DP are their sizes.
    HoughtonInputs negative = kAsphericLurie;
    negative.focalLength = -1000;
    negative.correctorDiameter = -200;
    negative.fieldDiameter = -30;
    negative.correctorDistance = -500;
    EXPECT_EQ(Texts(CalculateAsphericLurieHoughton(negative)),
              Texts(CalculateAsphericLurieHoughton(kAsphericLurie)));
}

// --- the all-spherical Houghton-Cassegrain

const HoughtonInputs kHCass{.focalLength = 3000,
                            .primaryFocal = 1000,
                            .correctorDiameter = 200,
                            .focusDistance = 200,
                            .fieldDiameter = 30,
                            .index = 1.5168};

TEST(HoughtonCassegrain, ShowsTheWorkedLayoutAndBothDesigns) {
    const HoughtonCalculation c = CalculateHoughtonCassegrain(kHCass);
    ASSERT_TRUE(c.state);
    // The magnification is 3000 / 1000 = 3, so the mirrors stand (3 * 1000 - 200) / 4 = 700 apart
    // and the secondary lies 700 + 200 = 900 before the focus. Label48 and Label60 are the
    // corrector distances of the two designs.
    ExpectShown(c, {{"Label23", "-900.000"},  {"Label16", "-700.000"}, {"Label18", "3.000"},
                    {"Label19", "900.000"},   {"Label21", "15.00"},    {"Label15", "-2000.000"},
                    {"Label48", "1015.338"},  {"Label32", "1217.775"}, {"Label33", "-1338.188"},
                    {"Label34", "-1217.775"}, {"Label35", "1338.188"}, {"Label25", "210.15"},
                    {"Label17", "70.05"},     {"Label20", "33.33"},    {"Label60", "2249.03"},
                    {"Label53", "-1338.188"}, {"Label54", "1217.775"}, {"Label55", "1338.188"},
                    {"Label57", "-1217.775"}, {"Label61", "222.49"},   {"Label62", "73.75"},
                    {"Label63", "33.15"}});
    // The state holds three decimals where the label shows 70.05. The commit halves the finer
    // value, so the grid gets 35.0225.
    EXPECT_EQ(c.state->designs[0].secondaryDiameter, 70.045);
    EXPECT_EQ(c.state->designs[1].secondaryDiameter, 73.747);
    const TwoMirrorSolution pair = SolveTwoMirror({.focalLength = 3000,
                                                   .primaryFocal = 1000,
                                                   .primaryToFocus = 200,
                                                   .fieldDiameter = 30,
                                                   .correctorDiameter = 200},
                                                  HoughtonCassegrainLayout());
    // The corrector distances, in units of the primary's focal length, are the roots of P d^2 - 2a
    // d + b = 0. With a^2 - Pb = 0.158025 the roots are (1.051852 - 0.397524) / 0.644444 = 1.01534
    // and (1.051852 + 0.397524) / 0.644444 = 2.24903.
    const HoughtonCassegrainCoefficients k = HoughtonCassegrainTerms(pair);
    EXPECT_EQ(FixedText(k.P, 6), "0.644444");
    EXPECT_EQ(FixedText(k.a, 6), "1.051852");
    EXPECT_EQ(FixedText(k.b, 6), "1.471605");
    EXPECT_EQ(FixedText(k.a * k.a - k.P * k.b, 6), "0.158025");
}

TEST(HoughtonCassegrain, TheTwoDesignsMirrorEachOther) {
    for (double efl : {2000.0, 3000.0, 4000.0})
        for (double e : {100.0, 200.0, 300.0}) {
            HoughtonInputs in = kHCass;
            in.focalLength = efl;
            in.focusDistance = e;
            const HoughtonCalculation c = CalculateHoughtonCassegrain(in);
            ASSERT_TRUE(c.state) << efl << " " << e;
            const HoughtonDesign &compact = c.state->designs[kCompactDesign],
                                 &far = c.state->designs[kNonCompactDesign];
            const TwoMirrorSolution pair = SolveTwoMirror({.focalLength = efl,
                                                           .primaryFocal = 1000,
                                                           .primaryToFocus = e,
                                                           .fieldDiameter = 30,
                                                           .correctorDiameter = 200},
                                                          HoughtonCassegrainLayout());
            const HoughtonCassegrainCoefficients k = HoughtonCassegrainTerms(pair);
            // The two roots add up to 2a / P, and 1000 turns the sum into millimetres. The
            // tolerance covers the rounding of both distances.
            EXPECT_NEAR(compact.plateDistance + far.plateDistance, 2 * k.a / k.P * 1000, 0.002);
            EXPECT_LT(compact.plateDistance, far.plateDistance);
            // Opposite X and Y: R1 <-> R2 and R3 <-> R4.
            EXPECT_EQ(far.radii.R[0], compact.radii.R[1]) << efl << " " << e;
            EXPECT_EQ(far.radii.R[1], compact.radii.R[0]) << efl << " " << e;
            EXPECT_EQ(far.radii.R[2], compact.radii.R[3]) << efl << " " << e;
            EXPECT_EQ(far.radii.R[3], compact.radii.R[2]) << efl << " " << e;
        }
}

TEST(HoughtonCassegrain, CommitsTheWorkedGrids) {
    const HoughtonCalculation c = CalculateHoughtonCassegrain(kHCass);
    ASSERT_TRUE(c.state);
    const HoughtonCommitPlan compact =
        HoughtonCommit(*c.state, kCompactDesign, 5, 6, {}, kSchott, 1.5168);
    // T1 = 5 + 4.10758 + 3.73770 = 12.84528 and the gap is 4.10758 - 3.73770 = 0.36988. The
    // corrector stands 1015.338 from the primary, so 315.338 remains to the secondary's place,
    // where the fifth row sits before the light goes on 700 to the primary.
    ExpectRows(compact.commit, {{100, 1217.775, 12.84528},
                                {100, -1338.188, 0.36988},
                                {100, -1217.775, 6},
                                {100, 1338.188, 315.338},
                                {35.0225, 0, 700},
                                {105.075, -2000, -700},
                                {35.0225, -900, std::nullopt}});
    // The fifth row, type 4, has the secondary's half-diameter and no radius. It stands for the
    // secondary on the way in; the mirror itself is the seventh row, reached after the primary.
    const int types[7] = {1, 1, 1, 1, 4, 1, 1};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(compact.commit.rows[static_cast<std::size_t>(k)].type, types[k]) << k;
    EXPECT_EQ(compact.commit.rows[5].medium, PredesignMedium::AirBackward);
    EXPECT_EQ(compact.commit.beamHalfDiameter, 100);
    // The compact design's thicknesses go in as the previous ones but must not show through. Both
    // lenses have unequal sags, so 6 and 12.84528 are decided anew and change places.
    const HoughtonCommitPlan far =
        HoughtonCommit(*c.state, kNonCompactDesign, 5, 6, compact.thicknesses, kSchott, 1.5168);
    ExpectRows(far.commit, {{100, -1338.188, 6},
                            {100, 1217.775, 0.36988},
                            {100, 1338.188, 12.84528},
                            {100, -1217.775, 1549.03},
                            {36.8735, 0, 700},
                            {111.245, -2000, -700},
                            {36.8735, -900, std::nullopt}});
}

TEST(HoughtonCassegrain, CommittedCompactDesignHasNoMarginalSphericalAberration) {
    const HoughtonCalculation c = CalculateHoughtonCassegrain(kHCass);
    ASSERT_TRUE(c.state);
    Committed hc(HoughtonCommit(*c.state, kCompactDesign, 5, 6, {}, kDirect, 1.5168).commit);
    EXPECT_LT(std::fabs(MarginalLsa(hc)), 0.05);
    EXPECT_NEAR(std::fabs(hc.d().FocalLength), 3000, 100);
    // The bare spherical Cassegrain, for scale.
    PredesignCommit bare =
        HoughtonCommit(*c.state, kCompactDesign, 5, 6, {}, kDirect, 1.5168).commit;
    // The first four rows are the corrector's faces. What stays is the secondary's shadow, the
    // primary and the secondary, lit by the same beam.
    bare.rows.erase(bare.rows.begin(), bare.rows.begin() + 4);
    Committed pair(bare);
    EXPECT_GT(std::fabs(MarginalLsa(pair)), 5);
}

TEST(HoughtonCassegrain, FailuresKeepTheLayoutShownAndNoState) {
    // No real corrector place: both messages, the new layout, no design.
    HoughtonInputs slow = kHCass;
    // The magnification is now 0.5, which puts the mirrors 500 / 1.5 = 333.333 apart and turns the
    // sign of the secondary's radius. That layout has values, so it is shown before the
    // corrector's place proves impossible.
    slow.focalLength = 500;
    slow.focusDistance = 0;
    const HoughtonCalculation c = CalculateHoughtonCassegrain(slow);
    EXPECT_FALSE(c.state);
    EXPECT_EQ(c.messages,
              (std::vector<std::string_view>{kHoughtonImpossible, kHoughtonCalculationFailure}));
    ExpectShown(c, {{"Label16", "-333.333"}, {"Label23", "1333.332"}});
    EXPECT_FALSE(ShowsAny(c, {"Label48", "Label32", "Label60"}));
    // Inputs without a layout show nothing.
    for (double f1 : {0.0, 3000.0}) {
        HoughtonInputs in = kHCass;
        in.primaryFocal = f1;
        const HoughtonCalculation r = CalculateHoughtonCassegrain(in);
        EXPECT_FALSE(r.state) << f1;
        EXPECT_TRUE(r.shown.empty()) << f1;
    }
    HoughtonInputs glassOne = kHCass;
    glassOne.index = 1;
    const HoughtonCalculation n1 = CalculateHoughtonCassegrain(glassOne);
    EXPECT_FALSE(n1.state);
    EXPECT_FALSE(ShowsAny(n1, {"Label32"}));
}

// --- the aspheric Houghton-Cassegrain

const HoughtonInputs kHCassAsf{.focalLength = 3000,
                               .primaryFocal = 900,
                               .correctorDiameter = 250,
                               .focusDistance = 200,
                               .fieldDiameter = 30,
                               .correctorDistance = 700,
                               .index = 1.5187};

TEST(AsphericHoughtonCassegrain, ShowsAndCommitsTheWorkedExample) {
    const HoughtonCalculation c = CalculateAsphericHoughtonCassegrain(kHCassAsf);
    ASSERT_TRUE(c.state);
    ExpectShown(c, {{"Label15", "-1800.000"},
                    {"Label23", "-725.274"},
                    {"Label16", "-646.154"},
                    {"Label25", "257.00"},
                    {"Label17", "78.95"},
                    {"Label18", "3.333"},
                    {"Label19", "846.154"},
                    {"Label20", "30.72"},
                    {"Label21", "12.00"},
                    {"Label48", "-0.02045"},
                    {"Label32", "1293.324"},
                    {"Label33", "-1548.883"},
                    {"Label34", "-1293.324"},
                    {"Label51", "1548.883"},
                    {"Label60", "0.03612"},
                    {"Label53", "1198.326"},
                    {"Label54", "-1382.635"},
                    {"Label55", "-1198.326"},
                    {"Label52", "1382.635"}});
    EXPECT_EQ(c.state->designs[0].secondaryDiameter, 78.949);
    const TwoMirrorSolution pair = SolveTwoMirror({.focalLength = 3000,
                                                   .primaryFocal = 900,
                                                   .primaryToFocus = 200,
                                                   .fieldDiameter = 30,
                                                   .correctorDiameter = 250,
                                                   .correctorDistance = 700},
                                                  HoughtonCassegrainLayout());
    // The argument is the corrector distance in units of the primary's focal length, 700 / 900,
    // not millimetres.
    EXPECT_EQ(FixedText(HoughtonCassegrainTerms(pair).N(700.0 / 900), 7), "-0.0218530");

    // One calculation serves both choices. Each has its own radii and one conic, and the design
    // index decides which mirror receives it.
    const HoughtonCommitPlan primary =
        HoughtonCommit(*c.state, kAsphericPrimary, 3, 8, {}, kSchott, 1.5187);
    ExpectRows(primary.commit, {{125, 1198.326, 15.17728},
                                {125, -1382.635, 0.87062},
                                {125, -1198.326, 8},
                                {125, 1382.635, 53.846},
                                {39.4745, 0, 646.154},
                                {128.5, -1800, -646.154},
                                {39.4745, -725.274, std::nullopt}});
    EXPECT_EQ(primary.commit.rows[5].type, 2);
    EXPECT_EQ(primary.commit.rows[5].conic, 0.03612);
    EXPECT_EQ(primary.commit.rows[6].type, 1);
    EXPECT_EQ(primary.commit.beamHalfDiameter, 125);
    const HoughtonCommitPlan secondary =
        HoughtonCommit(*c.state, kAsphericSecondary, 3, 8, {}, kSchott, 1.5187);
    // Now the primary must be back to a plain sphere: a conic on both mirrors would correct twice.
    EXPECT_EQ(secondary.commit.rows[5].type, 1);
    EXPECT_EQ(secondary.commit.rows[6].type, 2);
    EXPECT_EQ(secondary.commit.rows[6].conic, -0.02045);
    EXPECT_EQ(secondary.commit.rows[0].radius, 1293.324);
}

TEST(AsphericHoughtonCassegrain, FailuresKeepWhatWasShown) {
    // DP = 0: the aspheric-secondary column and the diameters, then K1 fails.
    HoughtonInputs atPrimary = kHCassAsf;
    atPrimary.correctorDistance = 0;
    const HoughtonCalculation c = CalculateAsphericHoughtonCassegrain(atPrimary);
    EXPECT_FALSE(c.state);
    // Three separate calls, so that each of the labels is proved present.
    EXPECT_TRUE(ShowsAny(c, {"Label48"}));
    EXPECT_TRUE(ShowsAny(c, {"Label51"}));
    EXPECT_TRUE(ShowsAny(c, {"Label20"}));
    EXPECT_FALSE(ShowsAny(c, {"Label53", "Label60"}));
    // No F1: nothing.
    HoughtonInputs noPrimary = kHCassAsf;
    noPrimary.primaryFocal = 0;
    const HoughtonCalculation none = CalculateAsphericHoughtonCassegrain(noPrimary);
    EXPECT_FALSE(none.state);
    EXPECT_TRUE(none.shown.empty());
    EXPECT_EQ(none.messages, std::vector<std::string_view>{kHoughtonCalculationFailure});
}

} // namespace
} // namespace voran
