// The four Schmidt-Cassegrain windows, opened from their menu commands and
// driven offscreen: the worked examples typed, results and committed rows
// read back, the corrector power typed or emptied, and the writers kept
// disabled until a calculation they can commit has succeeded.
#include <QMenuBar>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cmath>

#include "common/number_text.h"
#include "glass/catalog.h"
#include "model/design.h"
#include "model/lens_data_sheet.h"
#include "platform/grid.h"
#include "spectrum/glass_pick.h"
#include "wizards/schmidt/gui/compact_schmidt_cassegrain_window.h"
#include "wizards/schmidt/gui/corrector_fixture.h"
#include "wizards/schmidt/gui/schmidt_cassegrain_window.h"

namespace voran {
namespace {

using test::CorrectorFixture;
using test::Shown;
using test::Typed;

// One window of the group with its inputs and expected outcome. The tables fill it by position, so
// a field added or moved here means changing each entry of SphericalCases.
struct SphericalCase {
    const char* command;
    const char* name;
    const char* title;
    const char* writer;
    const char* helpTitle;
    int helpLines;
    std::vector<Typed> typed;
    // Label28, the reference power, has to stay at index 10 in each table: the commit test reads
    // shown[10] to check that a typed power leaves it alone.
    std::vector<Shown> shown;
    double aperture;        // beam and plate half-diameter, doubled
    // The rows are the two plate faces, the obscuration screen and the two mirrors, in the order
    // the light meets them.
    const char* rows[5][3]; // half-diameter, radius, thickness; null: not checked
};

// Built once and shared by the tests that loop over it. The figures within a case depend on each
// other. In the Baker case, Label42 is the sum of two committed thicknesses, 1978.132 + 655.239 =
// 2633.371, and Label19 adds the typed 200 to 655.239. In the monocentric case the plate stands at
// the mirrors' common centre: 1600 from the primary, whose radius is 1600, and 1600 - 457.143 =
// 1142.857 is the radius of the secondary.
const std::vector<SphericalCase>& SphericalCases() {
    static const std::vector<SphericalCase> cases = {
        {"MnuTelDesBaker",
         "FrmBaker",
         "Flat-field Schmidt-Cassegrain  (Baker-Schmidt type) - PREDESIGN",
         "CommandBakerOK",
         "Non Compact Schmidt-Cassegrain (Baker-Schmidt)Predesign",
         12,
         {{"Text1", "2000"}, {"Text3", "200"}, {"Text4", "200"}, {"Text5", "30"}, {"Text7", "10"}},
         {{"Label23", "-2289.522"},
          {"Label15", "-2289.522"},
          {"Label16", "-655.239"},
          {"Label44", "239.5"},
          {"Label17", "112.24"},
          {"Label18", "1.747"},
          {"Label19", "855.239"},
          {"Label20", "56.12"},
          {"Label21", "10.00"},
          {"Label42", "2633.371"},
          {"Label28", "0.54790"},
          {"Text10", " .5479"}},
         200,
         {{" 100", " 0", " 10"},
          {" 100", nullptr, " 1978.132"},
          {" 56.12", " 0", " 655.239"},
          {" 119.75", "-2289.522", "-655.239"},
          {" 56.12", "-2289.522", nullptr}}},
        {"MnuTelDesMonocentric",
         "FrmMonocentric",
         "Anastigmatic Monocentric  Schmidt-Cassegrain type",
         "CommandMonocentricOK",
         "Monocentric Schmidt-Cassegrain Predesign",
         9,
         {{"Text1", "2000"}, {"Text3", "200"}, {"Text4", "400"}, {"Text5", "30"}, {"Text7", "-10"}},
         {{"Label23", "-1600.000"},
          {"Label15", "-1142.857"},
          {"Label16", "-457.143"},
          {"Label45", "224.00"},
          {"Label17", "102.86"},
          {"Label18", "2.500"},
          {"Label19", "857.143"},
          {"Label20", "51.43"},
          {"Label21", "10.00"},
          {"Label42", "1600.000"},
          {"Label28", "0.49600"},
          {"Text10", " .496"}},
         200,
         {{" 100", " 0", " 10"},
          {" 100", nullptr, " 1142.857"},
          {" 51.43", " 0", " 457.143"},
          {" 112", "-1600", "-457.143"},
          {" 51.43", "-1142.857", nullptr}}},
        {"MnuTelDesCompactSCspherical",
         "FrmSCassSpherical",
         "Conpact Schmidt-Cassegrain with  spherical mirrors",
         "CommandSCsphericalOK",
         "Compact Schmidt-Cassegrain (spherical mirrors) Predesign",
         10,
         {{"Text1", "2000"},
          {"Text2", "-400"},
          {"Text3", "200"},
          {"Text4", "200"},
          {"Text5", "30"},
          {"Text7", "10"}},
         {{"Label23", "-800.000"},
          {"Label15", "-250.000"},
          {"Label16", "-300.000"},
          {"Label44", "200"},
          {"Label17", "54.50"},
          {"Label18", "5.000"},
          {"Label19", "500.000"},
          {"Label20", "27.25"},
          {"Label21", "10.00"},
          {"Label42", "315.000"},
          {"Label28", "0.71200"},
          {"Text10", " .712"}},
         200,
         {{" 100", " 0", " 10"},
          {" 100", nullptr, " 15"},
          {" 27.25", " 0", " 300"},
          {" 100", "-800", "-300"},
          {" 27.25", "-250", nullptr}}},
    };
    return cases;
}

// The half-diameter, radius and thickness cells of the five committed rows;
// null: not checked.
void ExpectRows(test::Program& p, const char* const (&rows)[5][3], const char* window) {
    // Surfaces are numbered from 1 in the grid. The message names window, row and column, since
    // one failure among the many cells would otherwise be hard to place.
    for (int r = 1; r <= 5; ++r)
        for (int col = 0; col < 3; ++col)
            if (rows[r - 1][col]) {
                EXPECT_EQ(p.cell(r, kColHalfDiameter + col), rows[r - 1][col])
                    << window << " " << r << " " << col;
            }
}

// Each window goes through the same course: open, help, calculate, commit, then commit again with
// other powers. The windows share one design, so the rows checked are those of the latest commit.
TEST_F(CorrectorFixture, SphericalSchmidtCassegrainsCommitTheWorkedExamples) {
    for (const SphericalCase& c : SphericalCases()) {
        auto* w = open<SchmidtCassegrainWindow>(c.command, c.name);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->windowTitle(), c.title);
        EXPECT_EQ(test::ControlText(w, "Text6"), "0.866");
        EXPECT_EQ(combo(w, "ComboCatalog")->currentText(), "SCHOTT");
        // Nothing to commit before a calculation.
        EXPECT_FALSE(enabled(w, c.writer)) << c.name;
        test::SaveScreenshot(w->parentWidget(), QStringLiteral("%1_open").arg(c.name));
        {
            // The scripted answer is set before Help is triggered, and its block ends before any
            // calculation, so the script covers the help box alone.
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::Ok);
            w->findChild<QMenuBar*>()->findChild<QAction*>("Help")->trigger();
            ASSERT_EQ(boxes.seen().size(), 1u);
            EXPECT_EQ(boxes.seen()[0].title, c.helpTitle);
            EXPECT_EQ(boxes.seen()[0].prompt.split('\n').size(), c.helpLines) << c.name;
        }
        // Entering the index directly makes the plate independent of catalog data; the committed
        // row then has to say DIRECT with exactly 1.5.
        typeIndex(w, "1.5");
        for (const Typed& t : c.typed)
            type(w, t.box, t.text);
        press(w, "Command1Cass");
        ASSERT_TRUE(enabled(w, c.writer)) << c.name;
        for (const Shown& s : c.shown)
            EXPECT_EQ(test::ControlText(w, s.label), s.text) << c.name << " " << s.label;
        // Everything further down is compared with this solution, so Command1Cass must not be
        // pressed again before the loop moves on to the next window.
        const SchmidtCassegrainSolution& s = *w->solution();
        // These two labels are matched against the solution instead of fixed text: the radius with
        // three decimals, A4 in plain number form. Both come from the scaled profile, the one with
        // the reference power applied.
        EXPECT_EQ(test::ControlText(w, "Label30"),
                  QString::fromStdString(FixedText(s.profile.scaled.radius, 3)));
        EXPECT_EQ(test::ControlText(w, "Label33"),
                  QString::fromStdString(PlainDouble(s.profile.scaled.A4)));
        test::SaveScreenshot(w->parentWidget(), QStringLiteral("%1_solved").arg(c.name));

        press(w, c.writer);
        QApplication::processEvents();
        EXPECT_TRUE(w->parentWidget()->isMinimized()) << c.name;
        const Design& d = TheDesign();
        EXPECT_EQ(d.SurfaceCount, 5);
        ExpectRows(p, c.rows, c.name);
        const char* types[] = {"SPHERE", "HIGH-ORDER", "OBS.SCREEN", "SPHERE", "SPHERE"};
        for (int r = 1; r <= 5; ++r)
            EXPECT_EQ(p.cell(r, kColType), types[r - 1]) << c.name << " " << r;
        EXPECT_EQ(p.cell(1, kColStop), "AS");
        EXPECT_EQ(p.cell(1, kColMedium), "DIRECT");
        EXPECT_EQ(d.SurfaceIndexWL1[1], 1.5);
        EXPECT_EQ(d.Conic[2], -1);
        // The plate profile holds the coefficients for a power of 1, and the commit multiplies
        // them by the power. The coefficient is compared exactly, the radius only to one part in a
        // million.
        EXPECT_EQ(d.CoefA4[2], s.profile.plate.A4 * s.pair.referencePower) << c.name;
        EXPECT_NEAR(d.Radius[2], s.profile.scaled.radius, 1e-6 * std::fabs(d.Radius[2]));
        // The aperture box of the lens data holds the half-diameter, so a beam of 200 appears
        // there as 100.
        EXPECT_EQ(Val(TheSheet().Text1.text()), c.aperture / 2);
        // The corrector's long radius (the monocentric's -75391.952278) shows
        // whole, and the lens data still shows every column.
        {
            // Layout work may still be queued after the commit; it has to run before the cell
            // widths and the scroll bar are judged.
            QApplication::processEvents();
            const Grid* grid = p.lens()->findChild<Grid*>(QStringLiteral("MSFlexGrid1"));
            ASSERT_NE(grid, nullptr);
            test::ExpectCellsWhole(*grid, c.name);
            EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << c.name;
        }
        test::SaveScreenshot(p.lens()->parentWidget(), QStringLiteral("%1_committed").arg(c.name));

        // A power of 1 is the true Schmidt plate; an emptied box the reference.
        struct Power {
            // The text put in the power box and the factor the writer must take from it. An empty
            // text is valid here, unlike in the Wright window, where it is refused.
            const char* typed;
            double power;
        };
        for (const Power& pw :
             {Power{"1", 1}, Power{"", s.pair.referencePower}, Power{"0.6", 0.6}}) {
            // Every commit minimizes the window, so it is restored before the next power is typed.
            w->parentWidget()->showNormal();
            type(w, "Text10", pw.typed);
            press(w, c.writer);
            const Design& e = TheDesign();
            EXPECT_EQ(e.CoefA4[2], s.profile.plate.A4 * pw.power) << c.name << " " << pw.typed;
            EXPECT_EQ(e.CoefA6[2], s.profile.plate.A6 * pw.power) << c.name << " " << pw.typed;
            // The curvature grows with the power, so the radius shrinks by the same factor: at 0.6
            // it is 1 / 0.6, about 1.67 times the radius at a power of 1.
            EXPECT_NEAR(e.Radius[2], 1 / (2 * s.profile.plate.c * pw.power),
                        1e-6 * std::fabs(e.Radius[2]));
        }
        // What the window shows stays the reference.
        EXPECT_EQ(test::ControlText(w, "Label28"), c.shown[10].text);
    }
}

// The Baker-Schmidt window opens CORNING and HOYA on their second glass, the
// other windows of the group on their first; the glass chosen is the one
// shown, indexed and stored for the plate.
TEST_F(CorrectorFixture, BakerOpensCorningAndHoyaOnTheirSecondGlass) {
    struct Case {
        const char* command;
        const char* name;
        const char* corning;
        const char* hoya;
    };
    // The monocentric window stands for the others of the group: it opens on A63-65 and ADC1,
    // where the Baker window opens on A86-82 and ADF10.
    for (const Case& c : {Case{"MnuTelDesBaker", "FrmBaker", "A86-82", "ADF10"},
                          Case{"MnuTelDesMonocentric", "FrmMonocentric", "A63-65", "ADC1"}}) {
        auto* w = open<SchmidtCassegrainWindow>(c.command, c.name);
        ASSERT_NE(w, nullptr);
        // Held by reference, so each check below sees the design as the latest pick left it.
        const Design& d = w->design();
        for (const auto& [catalog, glass] :
             {std::pair{"CORNING", c.corning}, std::pair{"HOYA", c.hoya}}) {
            SCOPED_TRACE(std::string(c.name) + " " + catalog);
            clickEntry(w, "ComboCatalog", QString::fromLatin1(catalog));
            EXPECT_EQ(combo(w, "ComboCatalog")->currentText().toStdString(), catalog);
            EXPECT_EQ(combo(w, "ComboGlass")->currentText().toStdString(), glass);
            // The line is left at its default, so the index is expected at 0.54607 in the box and
            // in the design alike.
            const double n = CatalogGlassIndex(d, *CatalogNamed(catalog), glass, 0.54607f);
            EXPECT_EQ(test::ControlText(w, "TextInd").toStdString(), StrDouble(n));
            EXPECT_EQ(d.SurfaceIndexWL1[1], n);
        }
        // Checked after both picks: each catalog has a name field of its own, so choosing HOYA
        // must not disturb the CORNING glass stored before it.
        EXPECT_EQ(d.SurfaceGlassNameCorning[1].toText(), c.corning);
        EXPECT_EQ(d.SurfaceGlassNameHoya[1].toText(), c.hoya);
    }
}

TEST_F(CorrectorFixture, SphericalSchmidtCassegrainsRefuseAndForget) {
    for (const SphericalCase& c : SphericalCases()) {
        auto* w = open<SchmidtCassegrainWindow>(c.command, c.name);
        ASSERT_NE(w, nullptr) << c.name;
        // Switches to a directly entered index and leaves the box empty, while the other inputs
        // are valid, so that only the index can be the cause of the refusal.
        typeIndex(w, "");
        for (const Typed& t : c.typed)
            type(w, t.box, t.text);
        // An empty index box is refused before anything is computed.
        EXPECT_EQ(pressExpectingBox(w, "Command1Cass"), "Invalid Index value!") << c.name;
        EXPECT_FALSE(enabled(w, c.writer));
        EXPECT_TRUE(test::ControlText(w, "Label30").isEmpty());
        type(w, "TextInd", "1.5");
        // A success comes first, so there is a solution for the failure below to discard;
        // otherwise the checks after it would pass without proving anything.
        press(w, "Command1Cass");
        ASSERT_TRUE(enabled(w, c.writer));
        // A failure keeps nothing: no half-replaced plate can be committed.
        const Design before = TheDesign();
        type(w, "Text1", "");
        const QString failure = pressExpectingBox(w, "Command1Cass").section('\n', 0, 0);
        // The two wordings differ by a blank before the exclamation mark and one after it.
        // Building a std::string makes the name compare by content and not by address.
        EXPECT_EQ(failure, c.name == std::string("FrmMonocentric") ? "Data input ERROR!"
                                                                   : "Data input ERROR ! ");
        EXPECT_FALSE(enabled(w, c.writer)) << c.name;
        EXPECT_FALSE(w->solution()) << c.name;
        EXPECT_TRUE(test::ControlText(w, "Label30").isEmpty());
        w->WriteSchmidtCassegrain(); // as a click that reached the disabled writer
        // The writer must check for a solution itself and not rely on its button being disabled.
        // The whole design is compared, so a single changed field would show.
        EXPECT_TRUE(TheDesign() == before) << c.name;
    }
}

// --- the compact design with aspheric mirrors

void TypePair(QWidget* w) {
    // Inputs of the first step, the mirror pair. The expected labels follow from them: the
    // primary's radius is 2 * 750 = 1500, 3000 / 750 gives 4.000 in Label18 and 3000 / 250 gives
    // 12.00 in Label21.
    const Typed pair[] = {
        {"Text1", "3000"}, {"Text2", "750"}, {"Text3", "250"}, {"Text4", "200"}, {"Text5", "30"}};
    for (const Typed& t : pair)
        CorrectorFixture::type(w, t.box, t.text);
}
// Inputs of the second step, except the index, which callers enter separately. The distance of 620
// leaves 620 - 560 = 60 between plate and screen, the thickness committed in the second row.
void TypePlate(QWidget* w) {
    CorrectorFixture::type(w, "Text8", "620");
    CorrectorFixture::type(w, "Text7", "10");
}
// The writers for an aspheric primary, an aspheric secondary and both. They all draw on the same
// plate solution, so they are enabled and disabled together.
constexpr const char* kWriters[] = {"CommandOKAsfPrim", "CommandOKAsfSec", "CommandBothAsf"};

TEST_F(CorrectorFixture, CompactAsphericCommitsTheWorkedDesigns) {
    auto* w = open<FrmSchCass>("MnuTelDesCompactSC", "FrmSchCass");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Compact Schmidt-Cassegrain type  - Predesign -");
    EXPECT_FALSE(enabled(w, "Command4Corr"));
    for (const char* writer : kWriters)
        EXPECT_FALSE(enabled(w, writer)) << writer;
    test::SaveScreenshot(w->parentWidget(), QStringLiteral("FrmSchCass_open"));
    TypePair(w);
    press(w, "Command1Cass");
    const Shown pair[] = {{"Label23", "-1500.000"}, {"Label15", "-506.666"},
                          {"Label16", "-560.000"},  {"Label17", "68.93"},
                          {"Label18", "4.000"},     {"Label19", "760.000"},
                          {"Label20", "27.57"},     {"Label21", "12.00"}};
    for (const Shown& s : pair)
        EXPECT_EQ(test::ControlText(w, s.label), s.text) << s.label;
    // The pair alone opens the plate step but no writer, because a commit needs the plate too.
    ASSERT_TRUE(enabled(w, "Command4Corr"));
    EXPECT_FALSE(enabled(w, "CommandOKAsfPrim"));

    TypePlate(w);
    typeIndex(w, "1.5");
    press(w, "Command4Corr");
    // Each line holds one quantity for the three designs, in the order of kWriters: plate radius,
    // power, power box, then the conics of primary and secondary. Radius times power is about
    // 143821 in each design, as the three plates are one profile at different powers. A mirror
    // left spherical shows the word Sphere.
    const Shown table[] = {
        {"Label54", "-118891.782"}, {"Label30", "-176666.437"}, {"Label45", "-125372.549"},
        {"Label59", "1.20968"},     {"Label28", "0.81408"},     {"Label66", "1.14715"},
        {"Text11", " 1.20968"},     {"Text10", " .81408"},      {"Text12", " 1.14715"},
        {"Label52", "0.50655"},     {"Label50", "Sphere"},      {"Label67", "0.42648"},
        {"Label53", "Sphere"},      {"Label51", "-1.03818"},    {"Label68", "-0.16410"}};
    for (const Shown& s : table)
        EXPECT_EQ(test::ControlText(w, s.label), s.text) << s.label;
    EXPECT_NEAR(test::ControlText(w, "Label55").toDouble(), 1.465957e-10 * 1.2096774, 1e-15);
    for (const char* writer : kWriters)
        ASSERT_TRUE(enabled(w, writer)) << writer;
    test::SaveScreenshot(w->parentWidget(), QStringLiteral("FrmSchCass_solved"));

    press(w, "CommandOKAsfPrim");
    QApplication::processEvents();
    EXPECT_TRUE(w->parentWidget()->isMinimized());
    // The half-diameter 34.4665 has more digits than the 68.93 in Label17 would give when halved,
    // so the commit does not go through that label.
    const char* cells[5][3] = {{" 125", " 0", " 10"},
                               {" 125", nullptr, " 60"},
                               {" 34.4665", " 0", " 560"},
                               {" 125", "-1500", "-560"},
                               {" 34.4665", "-506.666", nullptr}};
    ExpectRows(p, cells, "FrmSchCass");
    const Design& d = TheDesign();
    EXPECT_NEAR(d.Radius[2], -118891.7818, 1e-4);
    EXPECT_EQ(p.cell(4, kColType), "CONIC");
    EXPECT_EQ(p.cell(5, kColType), "SPHERE");
    // The conic is committed with the five decimals the table shows, which is why it can be
    // compared exactly.
    EXPECT_EQ(d.Conic[4], 0.50655);
    // The power box holds the rounded 1.20968, and 1.465957e-10 * 1.20968 gives 1.773339e-10. An
    // emptied box uses the unrounded power 1.2096774 and gives 1.773335e-10, checked below. The
    // tolerance of 5e-17 is tight enough to tell the two apart.
    EXPECT_NEAR(d.CoefA4[2], 1.773339e-10, 5e-17);
    EXPECT_NEAR(d.CoefA6[2], 1.201521e-16, 5e-23);
    test::SaveScreenshot(p.lens()->parentWidget(), QStringLiteral("FrmSchCass_committed"));

    // Emptied: the reference products; another power: A4 and A6 only.
    w->parentWidget()->showNormal();
    type(w, "Text11", "");
    press(w, "CommandOKAsfPrim");
    EXPECT_NEAR(TheDesign().CoefA4[2], 1.773335e-10, 5e-17);
    const CompactPlateSolution& plate = *w->plate();
    for (const char* typed : {"1", "0.9"}) {
        w->parentWidget()->showNormal();
        type(w, "Text10", typed);
        press(w, "CommandOKAsfSec");
        const Design& e = TheDesign();
        // Here the radius stays at the design's reference value whatever power is typed. The
        // windows with spherical mirrors differ: there the radius changes with the power as well.
        EXPECT_NEAR(e.Radius[2], -176666.437, 1e-3) << typed;
        EXPECT_EQ(e.CoefA4[2], plate.plate.A4 * Val(typed)) << typed;
        EXPECT_EQ(e.CoefA6[2], plate.plate.A6 * Val(typed)) << typed;
        EXPECT_EQ(p.cell(4, kColType), "SPHERE");
        EXPECT_EQ(e.Conic[5], -1.03818);
    }
    w->parentWidget()->showNormal();
    // The last writer makes both mirrors conic, so neither value may be left over from the
    // single-mirror commits before it.
    press(w, "CommandBothAsf");
    EXPECT_EQ(TheDesign().Conic[4], 0.42648);
    EXPECT_EQ(TheDesign().Conic[5], -0.1641);
}

// Follows the two steps through failures and changed inputs. The rule checked is that a plate
// counts only for the pair it was solved with: a new or failed pair drops the plate, and a failed
// plate leaves the pair usable.
TEST_F(CorrectorFixture, CompactAsphericStepsNeverCommitStaleOrHalfValues) {
    auto* w = open<FrmSchCass>("MnuTelDesCompactSC", "FrmSchCass");
    ASSERT_NE(w, nullptr);
    TypePair(w);
    press(w, "Command1Cass");
    TypePlate(w);
    typeIndex(w, "");
    // An empty DIRECT box would give a plate of the wrong sign.
    EXPECT_EQ(pressExpectingBox(w, "Command4Corr"), "Invalid Index value!");
    EXPECT_FALSE(enabled(w, "CommandOKAsfPrim"));
    type(w, "TextInd", "1.5");
    // Just under the limit of 0.05. The neutral zone is in Text6 here, while the Schmidt and
    // Wright windows have it in Text5.
    type(w, "Text6", "0.0499");
    EXPECT_EQ(pressExpectingBox(w, "Command4Corr"), "Min. value of Neutral Zone is 0.05");
    type(w, "Text6", "0.866");
    press(w, "Command4Corr");
    ASSERT_TRUE(enabled(w, "CommandBothAsf"));

    // A new pair: the plate waits for its step again.
    type(w, "Text2", "700");
    press(w, "Command1Cass");
    // The old plate belongs to a primary of 750, so none of the writers may stay enabled once the
    // pair is solved for 700.
    for (const char* writer : kWriters)
        EXPECT_FALSE(enabled(w, writer)) << writer;
    EXPECT_TRUE(test::ControlText(w, "Label54").isEmpty());
    EXPECT_FALSE(w->plate());
    EXPECT_TRUE(enabled(w, "Command4Corr"));
    press(w, "Command4Corr");
    ASSERT_TRUE(enabled(w, "CommandBothAsf"));
    // Solves the plate directly from the current pair and the values in the boxes. An equal power
    // shows that the window worked from the new pair and not from the earlier one.
    EXPECT_EQ(
        w->plate()->designs[0].power,
        SolveCompactPlate(
            *w->pair(), {.plateDistance = 620, .thickness = 10, .neutralZone = 0.866, .index = 1.5})
            .designs[0]
            .power);

    // A failed plate step keeps no plate.
    type(w, "Text8", "0");
    EXPECT_EQ(pressExpectingBox(w, "Command4Corr").section('\n', 0, 0), "ERROR! ");
    for (const char* writer : kWriters)
        EXPECT_FALSE(enabled(w, writer)) << writer;
    EXPECT_FALSE(w->plate());
    // A failed pair step keeps neither.
    type(w, "Text8", "620");
    // Solves a plate again, so that the failing pair step has both a pair and a plate to discard.
    press(w, "Command4Corr");
    type(w, "Text2", "0");
    EXPECT_EQ(pressExpectingBox(w, "Command1Cass").section('\n', 0, 0), "Data Input ERROR! ");
    // The plate step is closed as well, because it works from the pair and there is none now.
    EXPECT_FALSE(enabled(w, "Command4Corr"));
    EXPECT_FALSE(enabled(w, "CommandOKAsfPrim"));
    EXPECT_FALSE(w->pair());
    EXPECT_TRUE(test::ControlText(w, "Label23").isEmpty());
}

} // namespace
} // namespace voran
