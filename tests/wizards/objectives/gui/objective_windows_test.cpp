// The doublet and triplet designers driven as the user drives them: opened
// from their menu commands, wavelengths and glasses picked in their dialogs,
// the objective calculated, tuned with the bars and committed into the lens
// data; and what a failed calculation leaves.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenuBar>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <tuple>

#include "common/number_text.h"
#include "model/design.h"
#include "model/lens_data_sheet.h"
#include "wizards/objectives/gui/objective_window.h"
#include "wizards/objectives/gui/zonal_check_view.h"
#include "wizards/schmidt/gui/corrector_fixture.h"

namespace voran {
namespace {

using test::Typed;

struct ObjectiveFixture : test::CorrectorFixture {
    // Room for the whole window in its pictures.
    ObjectiveFixture() { p.main.resize(1280, 800); }
    FrmDoublet* doublet() { return open<FrmDoublet>("MnuTelDesDoubl", "FrmDoublet"); }
    FrmTriplet* triplet() { return open<FrmTriplet>("MnuTelDesTripl", "FrmTriplet"); }

    // Fills the boxes in list order through the same typing helper a single edit uses. It does not
    // start a calculation, so a test presses CommandCalc itself afterwards.
    static void enter(QWidget* w, const std::vector<Typed>& boxes) {
        for (const Typed& t : boxes)
            type(w, t.box, QString::fromLatin1(t.text));
    }
    // Reads more than labels: the tests also pass a lens button (CmdLensA, whose caption is the
    // glass name) and a text box (Text7).
    static QString label(QWidget* w, const char* name) { return test::ControlText(w, name); }
    static QStringList labels(QWidget* w, const std::vector<const char*>& names) {
        QStringList t;
        for (const char* n : names)
            t << label(w, n);
        return t;
    }
    // Moves bar `name` to `value` as the user does, answering any message.
    static QStringList move(ObjectiveWindow* w, const char* name, int value) {
        // One Ok is scripted, enough for the single message a bar may raise. The prompts are
        // handed back rather than checked here, so a caller expecting silence tests for an empty
        // list and one expecting a message compares the exact text.
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        QScrollBar* b = w->bar(name);
        EXPECT_NE(b, nullptr) << name;
        // The missing bar is reported with EXPECT and then skipped, because ASSERT cannot be used
        // in a function that returns a value. setValue takes an absolute position, not a step, and
        // signals only when the value really changes, so moving a bar to where it already stands
        // does nothing.
        if (b) b->setValue(value);
        QStringList seen;
        for (const auto& s : boxes.seen())
            seen << s.prompt;
        return seen;
    }
    // k counts surfaces from 1, as Design does, while the arrays of ObjectiveSolution count from
    // 0: R(w, 1) belongs with radii[0].
    static double R(ObjectiveWindow* w, int k) { return w->design().Radius[k]; }
    // The help box's title, its number of lines and line `line`.
    static std::tuple<QString, int, QString> help(ObjectiveWindow* w, int line) {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        // The menu action is found by its object name, so renaming that object breaks this helper
        // even if the menu still reads the same.
        w->findChild<QMenuBar*>()->findChild<QAction*>("Help")->trigger();
        EXPECT_EQ(boxes.seen().size(), 1u);
        // EXPECT lets the function run on, so without this return the next lines would index an
        // empty list.
        if (boxes.seen().empty()) return {};
        const QStringList lines = boxes.seen()[0].prompt.split('\n');
        // line counts from 0, so 12 asks for the thirteenth line. value() gives an empty string
        // past the end, which makes a shortened help text fail the comparison instead of crashing
        // the test.
        return {boxes.seen()[0].title, static_cast<int>(lines.size()), lines.value(line)};
    }
};

// Focal length 800, then diameter 100, then the two remaining inputs. The focal length has to stay
// first: the triplet test leaves it out by starting at begin() + 1.
const std::vector<Typed> kInputs = {
    {"Text13", "800"}, {"Text14", "100"}, {"Text15", "3"}, {"Text16", "6"}};
// In surface order, R1 to R4, so the texts can be compared with a list of radii as a whole.
const std::vector<const char*> kDoubletRadii = {"Label19", "Label20", "Label24", "Label25"};
// The doublet's four labels followed by R5 and R6. In a cemented triplet Label54 repeats Label25.
const std::vector<const char*> kTripletRadii = {"Label19", "Label20", "Label24",
                                                "Label25", "Label54", "Label55"};

TEST_F(ObjectiveFixture, DoubletDesignedEndToEndThroughItsDialogsAndCommitted) {
    FrmDoublet* w = doublet();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Aplanatic Doublet -Predesign");
    EXPECT_EQ(w->design().WavelengthCount, 3);
    // Slot 2 holds the F line. The value is compared as a float without tolerance, since the slot
    // stores exactly this single-precision number.
    EXPECT_EQ(w->design().Wavelength[2], 0.48613f);
    EXPECT_EQ(help(w, 12),
              std::make_tuple(QStringLiteral("Aplanatic Doublet Design"), 15,
                              QStringLiteral("Step 7 -Click on OK button to analyze the design "
                                             "with VORAN (spotdiagram,etc..)")));
    // Nothing has been calculated yet, so there is nothing to commit; the button is enabled only
    // once a calculation has succeeded.
    EXPECT_FALSE(enabled(w, "CommandOK"));
    glass(w, "CmdLensA", "BK7");
    glass(w, "CmdLensB", "F2");
    EXPECT_EQ(label(w, "CmdLensA"), "BK7");
    EXPECT_EQ(label(w, "Text7").left(6), " 1.624");
    enter(w, kInputs);
    // No answers are scripted, so this only records. Checking that it has seen nothing proves that
    // neither the calculation nor the commit further down raised a message.
    test::ScriptedBoxes quiet;
    press(w, "CommandCalc");
    EXPECT_TRUE(quiet.seen().empty());
    EXPECT_EQ(labels(w, kDoubletRadii),
              QStringList({"485.998", "-283.71", "-287.42", "-1187.292"}));
    // The focal lengths of lens A and lens B. Their powers add up to the one asked for: 1/345.34 -
    // 1/607.65 = 0.00125 = 1/800.
    EXPECT_EQ(labels(w, {"Label21", "Label34"}), QStringList({"345.34", "-607.65"}));
    EXPECT_EQ(labels(w, {"Label22", "Label37", "Label35"}), QStringList({"9.9882", "0", "6.0000"}));
    // The focal length of the lens with its real thicknesses, which is why it differs slightly
    // from the 800 typed in.
    EXPECT_EQ(label(w, "Label26"), "801.727");
    EXPECT_TRUE(w->check().complete);
    EXPECT_TRUE(enabled(w, "CommandOK"));
    test::SaveScreenshot(w, "doublet_window");

    press(w, "CommandOK");
    EXPECT_TRUE(quiet.seen().empty());
    EXPECT_TRUE(w->parentWidget()->isMinimized()); // stepped aside, still open
    LensDataSheet& s = TheSheet();
    EXPECT_EQ(s.design().SurfaceCount, 4);
    // Column 2 is the half-diameter, 100 / 2 = 50 on every surface. The leading space is the sign
    // position of the number format, so the texts must be compared with it.
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(s.MSFlexGrid1.text(r, 2), " 50") << r;
        EXPECT_EQ(s.MSFlexGrid1.text(r, 7), "SPHERE") << r;
    }
    // The medium of a row is what follows that surface: glass after surfaces 1 and 3, air after 2
    // and 4. Column 5 names the source and column 6 the glass.
    EXPECT_EQ(s.MSFlexGrid1.text(1, 5), "SCHOTT");
    EXPECT_EQ(s.MSFlexGrid1.text(1, 6), "+ BK7");
    EXPECT_EQ(s.MSFlexGrid1.text(3, 6), "+ F2");
    EXPECT_EQ(s.MSFlexGrid1.text(2, 5), "AIR (Posit)");
    EXPECT_EQ(s.MSFlexGrid1.text(4, 6), "+ 1");
    EXPECT_EQ(s.MSFlexGrid1.text(1, 3), " 485.998");
    EXPECT_EQ(s.MSFlexGrid1.text(1, 4), " 9.9882");
    // The sheet works out the focal length from the committed surfaces. The tolerance is half a
    // unit of the third decimal, the last one the window shows.
    EXPECT_NEAR(s.design().FocalLength, 801.727, 5e-4);
    // The window's wavelengths travel with the surfaces; indices committed without them would
    // belong to other lines.
    EXPECT_EQ(s.design().Wavelength[3], 0.65627f);
}

// Starts each test from a calculated BK7/F2 doublet of 800 mm focal length and 100 mm diameter,
// the one whose numbers the end-to-end test pins: R1 485.998, R2 -283.71, R3 -287.42, R4
// -1187.292.
struct DoubletBars : ObjectiveFixture {
    FrmDoublet* w = nullptr;
    void SetUp() override {
        w = doublet();
        ASSERT_NE(w, nullptr);
        glass(w, "CmdLensA", "BK7");
        glass(w, "CmdLensB", "F2");
        enter(w, kInputs);
        press(w, "CommandCalc");
        // base() dereferences bases(), so its presence is settled here. A fatal failure in SetUp
        // keeps the test body from running.
        ASSERT_TRUE(w->bases());
    }
    // Refers to the window's current solution, which the bars leave alone but a new calculation
    // may replace. A test that needs the old one across a calculation has to copy it.
    const ObjectiveSolution& base() const { return w->bases()->solution; }
};

TEST_F(DoubletBars, R1KeepsBothLensPowersAndRestoreUndoesIt) {
    EXPECT_TRUE(move(w, "HScrollR1", 5).isEmpty());
    // One step of this bar is 1 mm on R1, counted from the calculated radius: 485.998 + 5 =
    // 490.998. R2 then becomes about -282.03 to hold lens A's curvature.
    EXPECT_EQ(R(w, 1), base().radii[0] + 5);
    EXPECT_EQ(label(w, "Label19"), QString::fromStdString(PlainDouble(base().radii[0] + 5)));
    // Each lens is bent, not changed: its total curvature stays within the
    // rounding of its radii to 3 decimals.
    for (int lens = 0; lens < 2; ++lens)
        EXPECT_NEAR(1 / R(w, 2 * lens + 1) - 1 / R(w, 2 * lens + 2), base().curvatures[lens], 1e-7);
    // R3 keeps the calculated ratio to the new R2.
    EXPECT_EQ(R(w, 3), RoundDecimals(base().radiusRatios[0] * R(w, 2), 3));
    // Only near the old value: bending keeps the thin-lens powers, but with real thicknesses the
    // focal length still shifts a little.
    EXPECT_NEAR(Val(label(w, "Label26").toStdString()), 801.7, 0.5);

    const QString efl = label(w, "Label26");
    test::ScriptedBoxes none;
    press(w, "Command2"); // the air-gap bar is at 0: nothing to undo
    EXPECT_EQ(label(w, "Label26"), efl);
    // Undoes the R1 bar, putting both the bar and the radius back. Command2 above belongs to the
    // air gap only.
    press(w, "Command3");
    EXPECT_TRUE(none.seen().empty());
    EXPECT_EQ(w->bar("HScrollR1")->value(), 0);
    EXPECT_EQ(R(w, 1), base().radii[0]);
}

TEST_F(DoubletBars, PowerBarBendsOnlyR4AndShowsLensBsNewFocalLength) {
    const double r1 = R(w, 1), r2 = R(w, 2), r3 = R(w, 3), r4 = R(w, 4);
    EXPECT_EQ(label(w, "Label34"), "-607.65");
    EXPECT_TRUE(move(w, "HScrollPower", 30).isEmpty());
    // The first three radii must be exactly unchanged, so the whole change of lens B's power falls
    // on its last surface.
    EXPECT_EQ(std::make_tuple(R(w, 1), R(w, 2), R(w, 3)), std::make_tuple(r1, r2, r3));
    EXPECT_NE(R(w, 4), r4);
    // phiB/phiA + 0.01: lens B's focal length follows.
    const double phiB = (base().powerRatios[0] + 0.01) * base().powers[0];
    // Thirty steps add 0.01, so one step is 1/3000. From about -0.5683 the ratio goes to -0.5583,
    // and lens B's focal length from -607.65 to about -618.5.
    EXPECT_EQ(label(w, "Label34"), QString::fromStdString(FixedText(1 / phiB, 2)));
    EXPECT_NE(label(w, "Label34"), "-607.65");
    EXPECT_EQ(label(w, "Label21"), "345.34");
    // The R3/R2 bar afterwards keeps the new lens B.
    EXPECT_TRUE(move(w, "HScrollR3R2", 10).isEmpty());
    // For a given glass, power is proportional to total curvature, so the calculated curvature is
    // scaled by new power over old. This shows that a later bar builds on the power bar's lens B
    // and does not fall back to the calculated one.
    EXPECT_NEAR(1 / R(w, 3) - 1 / R(w, 4), phiB / base().powers[1] * base().curvatures[1], 1e-7);

    // Each step of the air-gap bar opens the gap 0.05 mm.
    EXPECT_TRUE(move(w, "HScrollAir", 20).isEmpty());
    EXPECT_EQ(label(w, "Label37"), "1");
    EXPECT_EQ(w->design().Thickness[2], 1);
}

TEST_F(DoubletBars, ALensOfTypedIndicesIsCommittedAsDirect) {
    const QStringList radii = labels(w, kDoubletRadii);
    // F2's indices kept as typed ones: the same doublet.
    modal(w, "CmdLensB", [](QWidget* dialog) {
        choose(dialog, "ComboCatalog", QStringLiteral("DIRECT"));
        press(dialog, "CommandOK");
    });
    EXPECT_EQ(label(w, "CmdLensB"), "Direct");
    press(w, "CommandCalc");
    // Compared as texts with the radii taken before the switch: only the source of the indices has
    // changed, so no shown digit may move.
    EXPECT_EQ(labels(w, kDoubletRadii), radii);
    press(w, "CommandOK");
    const LensDataSheet& s = TheSheet();
    EXPECT_EQ(s.MSFlexGrid1.text(3, 5), "DIRECT");
    EXPECT_EQ(s.MSFlexGrid1.text(3, 6), " 1.6240808");
    EXPECT_EQ(s.design().MediumSource[3], static_cast<int>(MediumCode::Direct));
    EXPECT_EQ(s.design().SurfaceIndexWL3[3], 1.61503184); // its series came across
    EXPECT_EQ(s.MSFlexGrid1.text(1, 6), "+ BK7");
}

TEST_F(DoubletBars, RadiiTooShortAreSaidAndTheCheckGoesOn) {
    // Within this test the name hides the fixture's base(); it is the calculated R1, 485.998.
    const double base = w->bases()->solution.radii[0];
    // Below the diameter: a warning; below a quarter of it: no thickness.
    EXPECT_EQ(move(w, "HScrollR1", -400), QStringList({"Error! Curvature radius are too short"}));
    // 485.998 - 400 = 85.998, shorter than the 100 mm diameter. The radius is taken over despite
    // the warning.
    EXPECT_EQ(R(w, 1), base - 400);
    // Read after the first move, so it is the thickness belonging to R1 = 85.998 that the next
    // move has to leave standing.
    const QString thickness = label(w, "Label22");
    // 485.998 - 466 = 19.998, below the quarter of 25 mm. Positions count from the calculated
    // radius, so this is not a further 466 after the 400.
    EXPECT_EQ(move(w, "HScrollR1", -466), QStringList({"ERROR!"}));
    EXPECT_EQ(R(w, 1), base - 466);
    EXPECT_EQ(label(w, "Label19"), QString::fromStdString(PlainDouble(base - 466)));
    EXPECT_EQ(label(w, "Label22"), thickness); // the last thicknesses stay
}

TEST_F(DoubletBars, AFailedSecondCalculationLeavesTheFirstToTuneAndCommit) {
    // A copy, because base() refers to the window's own solution and a reference would later be
    // compared with itself.
    const ObjectiveSolution first = base();
    type(w, "Text13", {});
    // The caption, then the box to mend by its caption.
    const QStringList lines = pressExpectingBox(w, "CommandCalc").split('\n');
    EXPECT_EQ(lines[0], " Data Input ERROR! ");
    // Fatal, since the next line reads lines[1].
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(": no number")) << lines[1].toStdString();
    EXPECT_EQ(base().radii, first.radii);
    EXPECT_EQ(base().powers, first.powers);
    // The bar still works from the first solution after the failure, and the commit below takes
    // the tuned radius, not the calculated one.
    EXPECT_TRUE(move(w, "HScrollR1", 5).isEmpty());
    EXPECT_EQ(R(w, 1), first.radii[0] + 5);
    EXPECT_NEAR(1 / R(w, 1) - 1 / R(w, 2), first.curvatures[0], 1e-7);
    test::ScriptedBoxes none;
    press(w, "CommandOK");
    EXPECT_TRUE(none.seen().empty());
    EXPECT_EQ(TheSheet().MSFlexGrid1.text(1, 3),
              QString::fromStdString(StrDouble(first.radii[0] + 5)).toStdString());
    EXPECT_NEAR(TheSheet().design().FocalLength, 801.7, 0.5);

    // The flint in front: the other root.
    type(w, "Text13", QStringLiteral("800"));
    glass(w, "CmdLensA", "F2");
    glass(w, "CmdLensB", "BK7");
    press(w, "CommandCalc");
    // BK7 keeps its total curvature in either place: 1/485.998 + 1/283.71 in front and 1/180.868 +
    // 1/18705.157 behind both give 0.0055823. Only the bending is different.
    EXPECT_EQ(labels(w, kDoubletRadii),
              QStringList({"348.833", "181.697", "180.868", "-18705.157"}));
    EXPECT_EQ(w->bar("HScrollR1")->value(), 0); // set back by the calculation
}

TEST_F(ObjectiveFixture, TripletDesignedTunedAndCommitted) {
    FrmTriplet* w = triplet();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Apochromatic Triplet design");
    EXPECT_EQ(help(w, 1),
              std::make_tuple(QStringLiteral("Aplanatic APO-Triplet Design"), 14,
                              QStringLiteral("For Apo Pre-Design each glass must be different "
                                             "from the other two!")));
    glass(w, "CmdLensA", "N-PK52A");
    glass(w, "CmdLensB", "N-KZFS11");
    glass(w, "CmdLensC", "N-F2");
    // Skips the first entry of kInputs, leaving Text13 unfilled, so the calculation must refuse.
    enter(w, {kInputs.begin() + 1, kInputs.end()}); // no focal length
    EXPECT_EQ(pressExpectingBox(w, "CommandCalc").section('\n', 0, 0),
              "ERROR! Third-Order computation is impossible:Check Data Input or change Glasses");
    // Unlike a failure after a good calculation, which leaves the earlier objective to commit,
    // here there is none and the button stays disabled.
    EXPECT_FALSE(enabled(w, "CommandOK"));
    enter(w, kInputs);
    test::ScriptedBoxes quiet;
    press(w, "CommandCalc");
    EXPECT_TRUE(quiet.seen().empty());
    ASSERT_TRUE(w->bases());
    // Copied, since it is still compared after the bars, the commit and a further calculation.
    const ObjectiveSolution base = w->bases()->solution;
    // The powers of the three thin lenses must add up to that of the whole, to within double
    // rounding.
    EXPECT_NEAR(base.powers[0] + base.powers[1] + base.powers[2], 1.0 / 800, 1e-15);
    EXPECT_EQ(label(w, "Label54"), label(w, "Label25")); // R5 = R4: B and C cemented
    EXPECT_EQ(label(w, "Label60"), "0");
    EXPECT_TRUE(w->check().complete);
    test::SaveScreenshot(w, "triplet_window");

    // R5/R4 + 0.01, kept through a later power bar.
    EXPECT_TRUE(move(w, "HScrollR5R4", 30).isEmpty());
    // The cemented triplet starts at a ratio of 1, and 30 steps of 1/3000 make it 1.01. The
    // product uses the rounded R4, then is rounded to 3 decimals itself.
    EXPECT_EQ(R(w, 5), RoundDecimals(1.01 * R(w, 4), 3));
    const double r1 = R(w, 1), r2 = R(w, 2), r3 = R(w, 3), r4 = R(w, 4);
    EXPECT_TRUE(move(w, "HScrollPower1", 100).isEmpty());
    EXPECT_EQ(std::make_tuple(R(w, 1), R(w, 2), R(w, 3)), std::make_tuple(r1, r2, r3));
    EXPECT_NE(R(w, 4), r4);
    EXPECT_EQ(R(w, 5), RoundDecimals(1.01 * R(w, 4), 3));
    // This bar is coarser than the doublet's: 100 steps add 0.05, so one step is 1/2000.
    const double phiB = (base.powerRatios[0] + 0.05) * base.powers[0];
    EXPECT_EQ(label(w, "Label34"), QString::fromStdString(FixedText(1 / phiB, 2)));
    // R5/R4 of 0 is no lens C: said, and the bar goes back.
    const double r5 = R(w, 5);
    // 1 - 3000/3000 = 0, which would make R5 zero. The bar returns to 30, its last valid position,
    // not to 0.
    EXPECT_EQ(move(w, "HScrollR5R4", -3000), QStringList({"Error ! change parameters"}));
    EXPECT_EQ(w->bar("HScrollR5R4")->value(), 30);
    EXPECT_EQ(R(w, 5), r5);
    // The two undo buttons are separate. Command8 takes back the R5/R4 ratio, so R5 equals an R4
    // still altered by the power bar; Command4 then brings R4 itself back.
    press(w, "Command8");
    EXPECT_EQ(R(w, 5), R(w, 4));
    press(w, "Command4");
    EXPECT_EQ(R(w, 4), base.radii[3]);

    press(w, "CommandOK");
    EXPECT_TRUE(quiet.seen().empty());
    LensDataSheet& s = TheSheet();
    ASSERT_EQ(s.design().SurfaceCount, 6);
    const char* names[3] = {"+ N-PK52A", "+ N-KZFS11", "+ N-F2"};
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(s.MSFlexGrid1.text(r, 2), " 50") << r;
        EXPECT_EQ(s.MSFlexGrid1.text(r, 7), "SPHERE") << r;
        // Odd rows carry the glasses, by integer division: r = 1, 3, 5 picks names 0, 1, 2. Even
        // rows are air.
        EXPECT_EQ(s.MSFlexGrid1.text(r, 6), r % 2 ? names[r / 2] : "+ 1") << r;
        // Exact equality holds only because both bars were undone before the commit.
        EXPECT_EQ(s.design().Radius[r], base.radii[static_cast<std::size_t>(r - 1)]) << r;
    }
    EXPECT_NEAR(s.design().FocalLength, Val(label(w, "Label26").toStdString()), 5e-4);

    // Lens C in lens A's glass: no apochromat, and the last one stays.
    glass(w, "CmdLensC", "N-PK52A");
    // A and C are the pair tested here, which do not touch each other, so the rule covers more
    // than neighbouring lenses.
    EXPECT_EQ(pressExpectingBox(w, "CommandCalc"),
              "Error! Lens A and C have same Glass: third-order predesign is not possible");
    EXPECT_EQ(w->bases()->solution.radii, base.radii);
    EXPECT_EQ(label(w, "Label19"), QString::fromStdString(PlainDouble(base.radii[0])));
}

// A radius shorter than the semi-aperture gives a surface that cannot span
// the lens. The objective is calculated as ever, the results say why it
// cannot be built, and "OK. Analyze" asks first, naming each such surface:
// No leaves the design as it was, Yes commits the numbers as calculated. A
// calculation that can be built clears the warning and commits unasked.
TEST_F(ObjectiveFixture, AnObjectiveThatCannotBeBuiltIsSaidAndAskedAbout) {
    struct Case {
        bool triplet;
        std::vector<const char*> glasses;
        std::vector<Typed> inputs;
        QStringList calculationBoxes; // what the calculation says besides
        const char* why;              // the results' warning
        const char* rims;             // the question's lines after it: each surface by its radius
        const char* buildableDiameter;
    };
    // The doublet has the same radii as at 100 mm, only the aperture grew: R2 = -283.71 and R3 =
    // -287.42 fall short of 300, while R1 = 485.998 and R4 = -1187.292 do not. R2 is also below
    // the diameter of 600, hence its extra message box.
    const Case cases[] = {
        {true,
         {"N-FK51A", "N-KZFS4", "N-SK2"},
         {{"Text13", "900"}, {"Text14", "130"}, {"Text15", "4"}, {"Text16", "8"}},
         {},
         "Error! Curvature radius are too short: R2, R3, R4 and R5 are shorter than the "
         "semi-aperture 65 mm",
         "Surface 2 (radius -52.519 mm) cannot reach its half-diameter of 65.00 mm\n"
         "Surface 3 (radius -54.534 mm) cannot reach its half-diameter of 65.00 mm\n"
         "Surface 4 (radius -33.681 mm) cannot reach its half-diameter of 65.00 mm\n"
         "Surface 5 (radius -33.681 mm) cannot reach its half-diameter of 65.00 mm",
         "60"},
        {false,
         {"BK7", "F2"},
         {{"Text13", "800"}, {"Text14", "600"}, {"Text15", "3"}, {"Text16", "6"}},
         {"Error! Curvature radius are too short"},
         "Error! Curvature radius are too short: R2 and R3 are shorter than the semi-aperture "
         "300 mm",
         "Surface 2 (radius -283.710 mm) cannot reach its half-diameter of 300.00 mm\n"
         "Surface 3 (radius -287.420 mm) cannot reach its half-diameter of 300.00 mm",
         "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.triplet ? "triplet" : "doublet");
        // The cast gives both branches a common type; pointers to two different derived classes
        // have none of their own.
        ObjectiveWindow* w = c.triplet ? static_cast<ObjectiveWindow*>(triplet()) : doublet();
        ASSERT_NE(w, nullptr);
        const char* lenses[3] = {"CmdLensA", "CmdLensB", "CmdLensC"};
        for (std::size_t i = 0; i < c.glasses.size(); ++i)
            glass(w, lenses[i], c.glasses[i]);
        enter(w, c.inputs);
        {
            test::ScriptedBoxes boxes;
            // One Ok for each expected box. The full list of prompts is compared afterwards, so an
            // extra or missing box fails the test.
            for (int i = 0; i < c.calculationBoxes.size(); ++i)
                boxes.answer(MsgResult::Ok);
            press(w, "CommandCalc");
            QStringList seen;
            for (const auto& b : boxes.seen())
                seen << b.prompt;
            EXPECT_EQ(seen, c.calculationBoxes);
        }
        ASSERT_TRUE(w->bases());
        EXPECT_EQ(label(w, "LabelBuild").toStdString(), c.why);
        test::SaveScreenshot(w, QStringLiteral("%1_cannot_be_built").arg(w->objectName()));
        const int lensCount = static_cast<int>(c.glasses.size());
        // Taken before the question is answered, as the reference for what Yes must commit.
        std::vector<double> radii;
        for (int k = 1; k <= 2 * lensCount; ++k)
            radii.push_back(R(w, k));

        const Design before = TheDesign();
        // No has to come first: it must leave the design and the window as they were, so that the
        // same button can ask again. Yes changes the design and minimizes the window.
        for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
            test::ScriptedBoxes boxes;
            boxes.answer(answer);
            press(w, "CommandOK");
            ASSERT_EQ(boxes.seen().size(), 1u);
            EXPECT_EQ(boxes.seen()[0].prompt.toStdString(),
                      std::string(c.why) + "\n" + c.rims +
                          "\n\nThis design cannot be built. Commit it all the same?");
            EXPECT_EQ(boxes.seen()[0].buttons, MsgButtons::YesNo);
            if (answer == MsgResult::No) {
                EXPECT_TRUE(TheDesign() == before) << "No leaves the design as it was";
                EXPECT_FALSE(w->parentWidget()->isMinimized());
            }
        }
        // Yes: the objective as calculated.
        ASSERT_EQ(TheDesign().SurfaceCount, 2 * lensCount);
        for (int r = 1; r <= 2 * lensCount; ++r) {
            EXPECT_EQ(TheDesign().Radius[r], radii[static_cast<std::size_t>(r - 1)]) << r;
            EXPECT_EQ(p.cell(r, kColRadius).toStdString(),
                      StrDouble(radii[static_cast<std::size_t>(r - 1)]))
                << r;
        }
        EXPECT_TRUE(w->parentWidget()->isMinimized());

        // The commit minimized the window, so it is brought back before the next input.
        w->parentWidget()->showNormal();
        // Half of the new diameter lies under the shortest radius: 30 against 33.681 for the
        // triplet, 50 against 283.71 for the doublet.
        type(w, "Text14", QString::fromLatin1(c.buildableDiameter));
        test::ScriptedBoxes none;
        press(w, "CommandCalc");
        EXPECT_EQ(label(w, "LabelBuild"), "");
        press(w, "CommandOK");
        EXPECT_TRUE(none.seen().empty());
        EXPECT_EQ(TheDesign().HalfDiameter[1].toNumber(), Val(c.buildableDiameter) / 2);
    }
}

} // namespace
} // namespace voran
