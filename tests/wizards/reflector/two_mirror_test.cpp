// Two-mirror telescopes: the worked layouts, the conic constants against the
// textbook's closed forms, and the committed designs against the optics they
// promise (no spherical aberration, no coma for the aplanats, a point image
// for the classical forms, a flat-free anastigmat for the Couder).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/aberrations/paraxial_analysis.h"
#include "analysis/spot/spot_diagram.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "model/kernel.h"
#include "model/sheet_fixture.h"
#include "wizards/common/commit_predesign.h"
#include "wizards/reflector/two_mirror.h"

namespace voran {
namespace {

constexpr double kPi = 3.14159265358979323846;

const TwoMirrorOptions kCassegrain{.layout = TwoMirrorLayout::Cassegrain, .lightShields = true};
const TwoMirrorOptions kGregorian{.layout = TwoMirrorLayout::Gregorian};
const TwoMirrorOptions kCouder{.layout = TwoMirrorLayout::Couder, .conicDecimals = 5};

constexpr TwoMirrorForm kForms[] = {TwoMirrorForm::Classical, TwoMirrorForm::DallKirkham,
                                    TwoMirrorForm::RitcheyChretien,
                                    TwoMirrorForm::PressmannCamichel};

TwoMirrorSolution CassegrainExample() {
    return SolveTwoMirror({3000, 750, 250, 200, 30}, kCassegrain);
}
TwoMirrorSolution GregorianExample() {
    return SolveTwoMirror({2400, 600, 150, 150, 15}, kGregorian);
}
TwoMirrorSolution CouderExample() {
    return SolveTwoMirror({.focalLength = 1000, .diameter = 250, .obstruction = 0.3}, kCouder);
}

std::string Shown(std::optional<double> v, int decimals) { return FixedText(v.value(), decimals); }

TEST(TwoMirror, ShowsTheWorkedCassegrain) {
    const TwoMirrorSolution s = CassegrainExample();
    EXPECT_EQ(FixedText(s.magnification, 3), "4.000");
    EXPECT_EQ(FixedText(-s.separation, 3), "-560.000");
    EXPECT_EQ(FixedText(s.secondaryRadius(), 3), "-506.666");
    EXPECT_EQ(s.secondaryFocal, -253.333);
    EXPECT_EQ(FixedText(s.secondaryDiameter, 2), "68.93");
    EXPECT_EQ(FixedText(s.backFocus, 3), "760.000");
    EXPECT_EQ(FixedText(s.obstruction, 2), "27.57");
    EXPECT_EQ(FixedText(s.apertureRatio, 2), "12.00");
    EXPECT_EQ(FixedText(s.primaryRadius(), 3), "-1500.000");
    EXPECT_EQ(s.conics(TwoMirrorForm::Classical).primary, -1.0);
    EXPECT_EQ(Shown(s.conics(TwoMirrorForm::Classical).secondary, 4), "-2.7778");
    EXPECT_EQ(Shown(s.conics(TwoMirrorForm::DallKirkham).primary, 4), "-0.7031");
    EXPECT_FALSE(s.conics(TwoMirrorForm::DallKirkham).secondary);
    EXPECT_EQ(Shown(s.conics(TwoMirrorForm::RitcheyChretien).primary, 4), "-1.0424");
    EXPECT_EQ(Shown(s.conics(TwoMirrorForm::RitcheyChretien).secondary, 4), "-3.1746");
    EXPECT_FALSE(s.conics(TwoMirrorForm::PressmannCamichel).primary);
    EXPECT_EQ(Shown(s.conics(TwoMirrorForm::PressmannCamichel).secondary, 4), "6.5789");
    ASSERT_TRUE(s.shields);
    EXPECT_EQ(s.shieldFailure, ShieldFailure::None);
    EXPECT_EQ(FixedText(s.shields->secondaryDiameter, 2), "96.14");
    EXPECT_EQ(FixedText(s.shields->primaryLength, 2), "276.03");
    EXPECT_EQ(FixedText(s.shields->primaryDiameter, 2), "55.14");
    EXPECT_EQ(FixedText(s.shields->secondaryLength, 2), "71.77");
    // The primary focal length's sign is ignored.
    const TwoMirrorSolution negative = SolveTwoMirror({3000, -750, 250, 200, 30}, kCassegrain);
    EXPECT_EQ(negative.separation, s.separation);
    EXPECT_EQ(negative.secondaryFocal, s.secondaryFocal);
    EXPECT_EQ(negative.shields->secondaryLength, s.shields->secondaryLength);
}

TEST(TwoMirror, ShowsTheWorkedGregorianAndCouder) {
    const TwoMirrorSolution g = GregorianExample();
    EXPECT_EQ(FixedText(g.magnification, 3), "-4.000");
    EXPECT_EQ(g.separation, 850);
    EXPECT_EQ(g.secondaryFocal, 200);
    EXPECT_EQ(FixedText(g.secondaryRadius(), 3), "400.000");
    EXPECT_EQ(FixedText(g.focusToSecondary, 2), "250.00");
    EXPECT_EQ(g.secondaryDiameter, 67.81); // from 67.8125
    EXPECT_EQ(FixedText(g.backFocus, 3), "1000.000");
    EXPECT_EQ(FixedText(g.obstruction, 2), "45.21");
    EXPECT_EQ(FixedText(g.apertureRatio, 2), "16.00");
    EXPECT_EQ(FixedText(g.primaryRadius(), 3), "-1200.000");
    EXPECT_EQ(Shown(g.conics(TwoMirrorForm::Classical).secondary, 4), "-0.3600");
    EXPECT_EQ(Shown(g.conics(TwoMirrorForm::RitcheyChretien).primary, 4), "-0.9632");
    EXPECT_EQ(Shown(g.conics(TwoMirrorForm::RitcheyChretien).secondary, 4), "-0.4052");
    EXPECT_EQ(Shown(g.conics(TwoMirrorForm::PressmannCamichel).secondary, 4), "-1.5888");
    EXPECT_EQ(Shown(g.conics(TwoMirrorForm::DallKirkham).primary, 4), "-1.2930");
    EXPECT_FALSE(g.shields);
    // A negative EFL turns it into a Cassegrain-like layout, without a word.
    const TwoMirrorSolution flipped = SolveTwoMirror({-2400, 600, 150, 150, 15}, kGregorian);
    EXPECT_EQ(flipped.magnification, 4);
    EXPECT_EQ(flipped.separation, 450);

    // The Couder is laid out from its obstruction; F1, S and f2 are rounded
    // to 3 decimals and the conics to 5 before anything uses them.
    const TwoMirrorSolution c = CouderExample();
    EXPECT_EQ(PlainDouble(c.magnification), "0.35");
    EXPECT_EQ(c.primaryFocal, 2857.143);
    EXPECT_EQ(c.separation, 2000);
    EXPECT_EQ(c.secondaryDiameter, 75);
    EXPECT_EQ(c.secondaryFocal, 461.539); // a concave secondary: radius 2 f2 > 0
    EXPECT_EQ(FixedText(c.backFocus, 3), "300.000");
    EXPECT_EQ(FixedText(c.primaryRadius(), 3), "-5714.286");
    EXPECT_EQ(FixedText(c.secondaryRadius(), 3), "923.078");
    // The linear obstruction typed, not its square.
    EXPECT_EQ(FixedText(c.obstruction, 2), "30.00");
    EXPECT_EQ(FixedText(c.apertureRatio, 2), "4.00");
    EXPECT_EQ(c.conics(TwoMirrorForm::RitcheyChretien).primary, -7.99709);
    EXPECT_EQ(c.conics(TwoMirrorForm::RitcheyChretien).secondary, -0.67228);
}

TEST(TwoMirror, EverythingFollowsFromTheRoundedSeparation) {
    const TwoMirrorSolution s = SolveTwoMirror({3001, 750, 250, 200, 30}, kCassegrain);
    const double m = 3001.0 / 750, unrounded = (m * 750 - 200) / (m + 1);
    EXPECT_EQ(s.separation, 560.051);
    EXPECT_NE(unrounded, s.separation);
    EXPECT_EQ(s.secondaryFocal, RoundDecimals(-(560.051 + 200) / (m - 1), 3));
    EXPECT_DOUBLE_EQ(s.backFocus, 760.051);
    EXPECT_DOUBLE_EQ(s.rho, 560.051 / 750);
    EXPECT_DOUBLE_EQ(*s.conics(TwoMirrorForm::Classical).secondary,
                     -std::pow((m + 1) / (m - 1), 2));
    // D2 rounded to 2 decimals before the obstruction.
    EXPECT_DOUBLE_EQ(s.obstruction, 100 * s.secondaryDiameter / 250);
    // The secondary shield ends Ls + L = S + E from the primary, with S
    // unrounded; L follows from the shield sizes (Ds, Dp, Lp).
    const LightShields& sh = *s.shields;
    const double beta = 200.0 / 750, x = sh.primaryDiameter * 750 / (2 * (750 - sh.primaryLength));
    const double l = 750 * ((sh.secondaryDiameter / 2 - x) * m / 15 - beta);
    EXPECT_NEAR(sh.secondaryLength + l, unrounded + 200, 1e-9);
    // The compact Schmidt-Cassegrain's D2 keeps 3 decimals.
    TwoMirrorOptions three = kCassegrain;
    three.secondaryDecimals = 3;
    EXPECT_EQ(SolveTwoMirror({2400, 600, 150, 150, 15}, three).secondaryDiameter, 40.313);
}

// Inputs whose separation and secondary focal length need no rounding, so
// that the closed forms hold exactly.
struct ExactCase {
    TwoMirrorInputs in;
    TwoMirrorOptions options;
};
const ExactCase kExact[] = {
    {{3000, 600, 200, 0, 20}, kCassegrain},    // m 5, S 500, f2 -125
    {{3000, 1000, 250, 200, 30}, kCassegrain}, // m 3, S 700, f2 -450
    {{2400, 600, 200, 150, 20}, kCassegrain},  // m 4, S 450, f2 -200
    {{2000, 1000, 300, 200, 30}, kCassegrain}, // m 2, S 600, f2 -800
    {{2400, 600, 150, 150, 15}, kGregorian},   // m -4, S 850, f2 200
};

TEST(TwoMirror, ConicsAreTheTextbookForms) {
    for (const ExactCase& c : kExact) {
        const TwoMirrorSolution s = SolveTwoMirror(c.in, c.options);
        const double m = s.magnification, beta = c.in.primaryToFocus / c.in.primaryFocal;
        const std::string label = std::to_string(c.in.focalLength) + " m " + std::to_string(m);
        // Layout: the secondary images the primary focus at the focal plane.
        ASSERT_EQ(s.separation, (m * c.in.primaryFocal - c.in.primaryToFocus) / (m + 1)) << label;
        EXPECT_NEAR(m, s.backFocus / (c.in.primaryFocal - s.separation), 1e-12) << label;
        EXPECT_NEAR(1 / s.secondaryFocal, 1 / s.backFocus + 1 / (s.separation - c.in.primaryFocal),
                    1e-12)
            << label;
        const double classical = -std::pow((m + 1) / (m - 1), 2);
        const double k1 = -1 - 2 * (1 + beta) / (m * m * (m - beta));
        const double k2 = classical - 2 * m * (m + 1) / ((m - beta) * std::pow(m - 1, 3));
        EXPECT_NEAR(*s.conics(TwoMirrorForm::Classical).secondary, classical, 1e-12) << label;
        EXPECT_NEAR(*s.conics(TwoMirrorForm::RitcheyChretien).primary, k1, 1e-12) << label;
        EXPECT_NEAR(*s.conics(TwoMirrorForm::RitcheyChretien).secondary, k2, 1e-12) << label;
    }
}

TEST(TwoMirror, InputsWithoutALayoutThrow) {
    struct Case {
        const char* what;
        TwoMirrorInputs in;
        TwoMirrorOptions options;
    };
    const Case cases[] = {
        {"empty boxes", {}, kCassegrain},
        {"F1 = 0", {3000, 0, 250, 200, 30}, kCassegrain},
        {"EFL = F1", {750, 750, 250, 200, 30}, kCassegrain},
        {"EFL = -F1", {-750, 750, 250, 200, 30}, kCassegrain},
        {"EFL = 0", {0, 750, 250, 200, 30}, kCassegrain},
        {"D1 = 0", {3000, 750, 0, 200, 30}, kCassegrain},
        {"S = 0", {3000, 750, 250, 3000, 30}, kCassegrain},
        {"S = F1", {3000, 750, 250, -750, 30}, kCassegrain},
        {"overflow", {1e300, 1e-300, 250, 200, 30}, kCassegrain},
        {"Gregorian EFL = F1", {600, 600, 150, 150, 15}, kGregorian},
        {"Gregorian S = F1", {2400, 600, 150, -600, 15}, kGregorian},
        {"Couder 100 %", {.focalLength = 1000, .diameter = 250, .obstruction = 1}, kCouder},
        {"Couder 0 %", {.focalLength = 1000, .diameter = 250, .obstruction = 0}, kCouder},
        {"Couder -100 %", {.focalLength = 1000, .diameter = 250, .obstruction = -1}, kCouder},
        {"Couder EFL = 0", {.focalLength = 0, .diameter = 250, .obstruction = 0.3}, kCouder},
        {"Couder D1 = 0", {.focalLength = 1000, .diameter = 0, .obstruction = 0.3}, kCouder},
    };
    for (const Case& c : cases)
        EXPECT_THROW(SolveTwoMirror(c.in, c.options), MathError) << c.what;
}

TEST(TwoMirror, LightShieldFailureLeavesTheLayoutWhole) {
    // A focus far in front of the primary with a wide field: no baffle pair.
    const TwoMirrorSolution s = SolveTwoMirror({3000, 200, 250, -500, 300}, kCassegrain);
    EXPECT_EQ(s.shieldFailure, ShieldFailure::NegativeDiscriminant);
    EXPECT_FALSE(s.shields);
    EXPECT_TRUE(std::isfinite(s.separation) && std::isfinite(s.secondaryFocal));
    for (TwoMirrorForm f : kForms) {
        const MirrorConics& k = s.conics(f);
        EXPECT_TRUE(k.primary || k.secondary);
        EXPECT_TRUE(std::isfinite(k.primary.value_or(0)) && std::isfinite(k.secondary.value_or(0)));
    }
    TwoMirrorOptions none = kCassegrain;
    none.lightShields = false;
    const TwoMirrorSolution plain = SolveTwoMirror({3000, 200, 250, -500, 300}, none);
    EXPECT_EQ(plain.shieldFailure, ShieldFailure::None);
    EXPECT_EQ(plain.separation, s.separation);
}

// --- committed designs

struct Committed : test::SheetFixture {
    Committed(const TwoMirrorSolution& s, TwoMirrorForm form, double fieldDegrees = 0.1)
        : SheetFixture({.wavelength = test::kHeliumD}) {
        sheet.Txtangolo.setText(PlainDouble(fieldDegrees));
        EXPECT_FALSE(CommitPredesign(sheet, TwoMirrorCommit(s, form)));
        EXPECT_TRUE(messages.empty());
    }
    ThirdOrderResult seidel(double fieldDegrees = 0.1) {
        return ComputeThirdOrder(d(), TraceParaxialAnalysis(d(), {fieldDegrees, 0}, 0),
                                 ThirdOrderTable::Seidel);
    }
    // On axis, at `focus` behind the secondary (0: the reference focus).
    double rms(double focus = 0) {
        SpotSettings s;
        s.gridDensity = 20;
        s.wavelengths[0] = true;
        s.imageDistance = focus != 0 ? focus : d().ReferenceBfl;
        return ComputeSpotDiagram(d(), s).rmsRadius;
    }
    // Mean landing of the two meridional rim rays minus the chief ray's, at
    // the reference focus, for a field of `degrees`.
    double tangentialComa(double degrees) {
        Kernel k(d());
        k.UseIndexSlot(1);
        const double theta = degrees * kPi / 180;
        RayTraceOptions opt;
        opt.vignetting = false;
        opt.imageDistance = d().ReferenceBfl;
        opt.fieldM = std::sin(theta);
        opt.fieldN = std::cos(theta);
        const double rim = d().EntranceBeamRadius;
        double y[3];
        const double heights[3] = {0, rim, -rim};
        for (int i = 0; i < 3; ++i) {
            k.TraceRayToImage(0, heights[i], opt);
            y[i] = k.RayY;
        }
        return std::fabs((y[1] + y[2]) / 2 - y[0]);
    }
};

// The spherical contribution of the primary alone, as a scale for sums that vanish.
double PrimaryScale(const ThirdOrderResult& r, int column) {
    for (const ThirdOrderRow& row : r.rows)
        if (row.surface == 2) return std::fabs(row.term[static_cast<std::size_t>(column)]);
    return 0;
}

TEST(TwoMirror, WritersCommitTheScreenThePrimaryAndTheSecondary) {
    struct Case {
        const char* what;
        TwoMirrorSolution s;
        TwoMirrorForm form;
        const char* cells[3][3]; // half-diameter, radius, thickness of rows 1..3
    };
    const Case cases[] = {
        {"Ritchey-Chretien",
         CassegrainExample(),
         TwoMirrorForm::RitcheyChretien,
         {{" 34.465", " 0", " 577.2325"}, {" 125", "-1500", "-560"}, {" 34.465", "-506.666", "0"}}},
        {"aplanatic Gregorian",
         GregorianExample(),
         TwoMirrorForm::RitcheyChretien,
         {{" 33.905", " 0", " 866.9525"}, {" 75", "-1200", "-850"}, {" 33.905", " 400", "0"}}},
        {"Couder",
         CouderExample(),
         TwoMirrorForm::RitcheyChretien,
         {{" 37.5", " 0", " 2018.75"}, {" 125", "-5714.286", "-2000"}, {" 37.5", " 923.078", "0"}}},
    };
    for (const Case& c : cases) {
        Committed f(c.s, c.form);
        EXPECT_EQ(f.d().SurfaceCount, 3) << c.what;
        for (int r = 1; r <= 3; ++r) {
            EXPECT_EQ(f.cell(r, kColHalfDiameter), c.cells[r - 1][0]) << c.what << " row " << r;
            EXPECT_EQ(f.cell(r, kColRadius), c.cells[r - 1][1]) << c.what << " row " << r;
            EXPECT_EQ(f.cell(r, kColThickness), c.cells[r - 1][2]) << c.what << " row " << r;
        }
        EXPECT_EQ(f.markedRows(), std::vector<int>{2}) << c.what;
        EXPECT_EQ(f.d().StopSurface, 2);
        EXPECT_EQ(f.sheet.Text1.text(), c.cells[1][0]) << c.what; // the beam: D1 / 2
        EXPECT_EQ(f.d().Wavelength[1], kMirrorWavelength);
        EXPECT_EQ(f.d().MediumSource[2], 1);
        EXPECT_EQ(f.d().SurfaceType[1], 4);
        // The constants at full precision (the Couder's as it keeps them).
        EXPECT_EQ(f.d().Conic[2], *c.s.conics(c.form).primary) << c.what;
        EXPECT_EQ(f.d().Conic[3], *c.s.conics(c.form).secondary) << c.what;
    }
    // Each form marks its spheres; a second commit leaves only itself.
    const TwoMirrorSolution s = CassegrainExample();
    Committed f(s, TwoMirrorForm::RitcheyChretien);
    for (TwoMirrorForm form : kForms) {
        EXPECT_FALSE(CommitPredesign(f.sheet, TwoMirrorCommit(s, form)));
        const MirrorConics& k = s.conics(form);
        EXPECT_EQ(f.cell(2, kColType), k.primary ? "CONIC" : "SPHERE");
        EXPECT_EQ(f.cell(3, kColType), k.secondary ? "CONIC" : "SPHERE");
        EXPECT_EQ(f.d().SurfaceType[2], k.primary ? 2 : 1);
        EXPECT_EQ(f.d().SurfaceType[3], k.secondary ? 2 : 1);
        EXPECT_EQ(f.d().Conic[2], k.primary.value_or(0));
        EXPECT_EQ(f.d().Conic[3], k.secondary.value_or(0));
    }
}

TEST(TwoMirror, EveryFormIsFreeOfSphericalAberration) {
    for (const ExactCase& c : kExact) {
        const TwoMirrorSolution s = SolveTwoMirror(c.in, c.options);
        for (TwoMirrorForm form : kForms) {
            Committed f(s, form);
            const ThirdOrderResult r = f.seidel();
            const double scale = PrimaryScale(r, kSpherical);
            ASSERT_GT(scale, 0);
            EXPECT_LT(std::fabs(r.sum[kSpherical]), 1e-10 * scale)
                << c.in.focalLength << " m " << s.magnification << " form "
                << static_cast<int>(form);
            if (form == TwoMirrorForm::RitcheyChretien) {
                EXPECT_LT(std::fabs(r.sum[kComa]), 1e-10 * PrimaryScale(r, kComa))
                    << c.in.focalLength << " m " << s.magnification;
            }
        }
    }
}

TEST(TwoMirror, CassegrainExampleFocusesWhereItSays) {
    const TwoMirrorSolution s = CassegrainExample();
    Committed classical(s, TwoMirrorForm::Classical);
    // f2 rounded to 3 decimals moves the focal length by a few hundredths.
    EXPECT_NEAR(std::fabs(classical.d().FocalLength), 3000, 0.02);
    EXPECT_NEAR(classical.d().ReferenceBfl, 760, 0.01);
    // Far inside the Airy radius of f/12 at 0.546 micrometres (0.0080 mm).
    EXPECT_LT(classical.rms(), 1e-5);

    // Coma at 0.1 degree: the classical's is the paraboloid's,
    // 3 f theta / (16 N^2); the Ritchey-Chretien has none.
    const double theta = 0.1 * kPi / 180, expected = 3 * 3000 * theta / (16 * 12.0 * 12.0);
    EXPECT_NEAR(expected, 0.00682, 1e-5);
    const double coma = classical.tangentialComa(0.1);
    EXPECT_NEAR(coma, expected, 0.01 * expected);
    Committed rc(s, TwoMirrorForm::RitcheyChretien);
    EXPECT_LT(rc.tangentialComa(0.1), 0.01 * coma);
    EXPECT_LT(std::fabs(rc.seidel().sum[kComa]), 1e-3 * std::fabs(classical.seidel().sum[kComa]));
}

TEST(TwoMirror, GregorianAndCouderImageAsPromised) {
    const TwoMirrorSolution g = GregorianExample();
    // Paraboloid and ellipsoid share the primary focus: a point image, at
    // the back focus the window gives (S + E, exact here).
    Committed classic(g, TwoMirrorForm::Classical);
    EXPECT_NEAR(std::fabs(classic.d().FocalLength), 2400, 1e-5);
    EXPECT_NEAR(classic.d().ReferenceBfl, 1000, 1e-5);
    EXPECT_EQ(g.backFocus, 1000);
    EXPECT_LT(classic.rms(g.backFocus), 1e-9);
    Committed aplanatic(g, TwoMirrorForm::RitcheyChretien);
    EXPECT_LT(std::fabs(aplanatic.seidel().sum[kComa]),
              1e-10 * std::fabs(classic.seidel().sum[kComa]));

    // The Couder: corrected for spherical aberration, coma and astigmatism,
    // its field curved by the Petzval sum alone; at a 1 degree half field,
    // where the curvature is what limits it.
    Committed couder(CouderExample(), TwoMirrorForm::RitcheyChretien);
    EXPECT_NEAR(std::fabs(couder.d().FocalLength), 1000, 0.005);
    EXPECT_NEAR(couder.d().ReferenceBfl, 300, 0.005);
    const ThirdOrderResult r = couder.seidel(1);
    const double petzval = std::fabs(r.sum[kPetzval]);
    ASSERT_GT(petzval, 0);
    for (int column : {kSpherical, kComa, kAstigmatism})
        EXPECT_LT(std::fabs(r.sum[column]), 1e-4 * petzval) << column;
}

} // namespace
} // namespace voran
