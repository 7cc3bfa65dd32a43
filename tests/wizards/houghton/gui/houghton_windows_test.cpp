// The four Houghton-corrector windows driven as the user drives them: opened
// from their menu commands, the worked examples typed and calculated, each
// design committed into the lens-data grid; and what a failed calculation or
// an early commit leaves.
#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "common/number_text.h"
#include "model/design.h"
#include "model/lens_data_sheet.h"
#include "platform/drawing_surface.h"
#include "wizards/houghton/gui/houghton_window.h"
#include "wizards/schmidt/gui/corrector_fixture.h"

namespace voran {
namespace {

using test::CorrectorFixture;
using test::Shown;
using test::Typed;
// A committed row's half-diameter, radius and thickness cells; none: the
// cell keeps what it held.
struct Cells {
    // Compared as exact text: a positive number has a blank where the minus sign would stand, and
    // a fraction below one has no zero before its point, as in " .36988".
    const char *halfDiameter, *radius, *thickness;
};
// What one ANALYZE button must write. The number of rows is also the surface count expected of the
// design: 5 for the single-mirror types, 7 for the Cassegrain ones.
struct Commit {
    const char* writer;
    std::vector<Cells> rows;
    // Counted from 1 like the grid's rows, not from 0 like the rows vector.
    int conicRow; // 0: no conic mirror
    double conic;
};
// One window with its worked example: how it is opened, what is typed, what the labels then show
// and what each commit writes. The tests below share these cases and some pick them by position,
// so the order of the table matters.
struct WindowCase {
    const char* command;
    const char* window;
    const char* caption;
    const char* calculation;
    const char* helpTitle;
    // Counts the prompt's lines as split at each newline, blank ones included.
    int helpLines;
    // Typed as text into the index box and read back with Val for the comparison with the
    // committed index.
    const char* index;
    std::vector<Typed> inputs; // the thickness boxes included
    std::vector<Shown> shown;
    std::vector<Commit> commits;
};

// The committed figures can be checked against the labels. In the first case the mirror's
// half-diameter 106 is half of 212.00 and its radius -2000 is twice the 1000 typed. In the third,
// 1015.338 - 700 leaves the 315.338 behind the corrector, and 2249.03 - 700 the 1549.03 of the
// long form. Cells may carry more digits than labels: 35.0225 is half of 70.045, which Label17
// shows as 70.05.
const WindowCase kWindows[] = {
    {"MnuTelDesLurieSpher",
     "FrmLurie",
     "Lurie-Houghton (single mirror) type  - PREDESIGN",
     "Command1Lurie",
     "Lurie-Houghton Predesign",
     9,
     "1.5168",
     {{"Text1", "1000"},
      {"Text2", "200"},
      {"Text6", "150"},
      {"Text3", "20"},
      {"Text4", "600"},
      {"Text7", "3"},
      {"Text8", "8"}},
     {{"Label20", "5.00"},
      {"Label21", "212.00"},
      {"Label27", "47.00"},
      {"Label22", "2.28"},
      {"Label32", "1560.449"},
      {"Label33", "-19910.553"},
      {"Label34", "-1560.449"},
      {"Label35", "19910.553"}},
     {{"CommandOK",
       {{" 100", " 1560.449", " 6.456"},
        {" 100", "-19910.553", " 2.954"},
        {" 100", "-1560.449", " 8"},
        {" 100", " 19910.553", " 600"},
        {" 106", "-2000", nullptr}},
       0,
       0}}},
    {"MnuTelDesLurieAspheric",
     "FrmLurieAspheric",
     "Aspheric  Lurie-Houghton type - PREDESIGN -",
     "Command1Lurie",
     "Aspheric Lurie-Houghton Predesign",
     12,
     "1.5168",
     {{"Text1", "1000"},
      {"Text2", "200"},
      {"Text6", "150"},
      {"Text3", "30"},
      {"Text4", "500"},
      {"Text7", "-3"},
      {"Text8", "8"}},
     {{"Label20", "5.00"},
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
      {"Label49", "0.000"}},
     {{"CommandOK1",
       {{" 100", "-755.859", " 8"},
        {" 100", "-30294.792", " 0"},
        {" 100", " 755.859", " 9.457"},
        {" 100", " 30294.792", " 500"},
        {" 107.5", "-2000", nullptr}},
       5,
       -9},
      {"CommandOK2",
       {{" 100", " 437.517", " 6.853"},
        {" 100", " 657.763", " 11.441"},
        {" 100", "-1306.642", " 8"},
        {" 100", " 0", " 500"},
        {" 107.5", "-2000", nullptr}},
       5,
       -9}}},
    {"MnuTelDesHCassSpher",
     "FrmHCass",
     "Anastigmatic All Spherical Houghton-Cassegrain type - Predesign",
     "Command1HCass",
     "All spherical Houghton-Cassegrain Predesign",
     12,
     "1.5168",
     {{"Text1", "3000"},
      {"Text2", "1000"},
      {"Text3", "200"},
      {"Text4", "200"},
      {"Text5", "30"},
      {"Text7", "5"},
      {"Text8", "6"}},
     {{"Label15", "-2000.000"},
      {"Label23", "-900.000"},
      {"Label16", "-700.000"},
      {"Label18", "3.000"},
      {"Label19", "900.000"},
      {"Label21", "15.00"},
      {"Label48", "1015.338"},
      {"Label32", "1217.775"},
      {"Label35", "1338.188"},
      {"Label25", "210.15"},
      {"Label17", "70.05"},
      {"Label20", "33.33"},
      {"Label60", "2249.03"},
      {"Label53", "-1338.188"},
      {"Label57", "-1217.775"},
      {"Label61", "222.49"},
      {"Label62", "73.75"},
      {"Label63", "33.15"}},
     {{"Command4HCcorto",
       {{" 100", " 1217.775", " 12.84528"},
        {" 100", "-1338.188", " .36988"},
        {" 100", "-1217.775", " 6"},
        {" 100", " 1338.188", " 315.338"},
        {" 35.0225", " 0", " 700"},
        {" 105.075", "-2000", "-700"},
        {" 35.0225", "-900", nullptr}},
       0,
       0},
      {"Command5HClungo",
       {{" 100", "-1338.188", " 6"},
        {" 100", " 1217.775", " .36988"},
        {" 100", " 1338.188", " 12.84528"},
        {" 100", "-1217.775", " 1549.03"},
        {" 36.8735", " 0", " 700"},
        {" 111.245", "-2000", "-700"},
        {" 36.8735", "-900", nullptr}},
       0,
       0}}},
    {"MnuTelDesHCassAspher",
     "FrmHCassAsf",
     "Anastigmatic Aspheric  Houghton-Cassegrain type -Predesign",
     "Command1HCassAsf",
     "Asheric Houghton-Cassegrain Predesign",
     14,
     "1.5187",
     {{"Text1", "3000"},
      {"Text2", "900"},
      {"Text3", "250"},
      {"Text4", "200"},
      {"Text5", "30"},
      {"Text9", "700"},
      {"Text7", "3"},
      {"Text8", "8"}},
     {{"Label15", "-1800.000"},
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
      {"Label51", "1548.883"},
      {"Label60", "0.03612"},
      {"Label53", "1198.326"},
      {"Label52", "1382.635"}},
     {{"Command4HCAsfprim",
       {{" 125", " 1198.326", " 15.17728"},
        {" 125", "-1382.635", " .87062"},
        {" 125", "-1198.326", " 8"},
        {" 125", " 1382.635", " 53.846"},
        {" 39.4745", " 0", " 646.154"},
        {" 128.5", "-1800", "-646.154"},
        {" 39.4745", "-725.274", nullptr}},
       6,
       0.03612},
      {"Command5HCAsfsec",
       {{" 125", " 1293.324", nullptr},
        {" 125", "-1548.883", nullptr},
        {" 125", "-1293.324", nullptr},
        {" 125", " 1548.883", " 53.846"},
        {" 39.4745", " 0", " 646.154"},
        {" 128.5", "-1800", "-646.154"},
        {" 39.4745", "-725.274", nullptr}},
       7,
       -0.02045}}},
};

// Adds to the corrector fixture what the Houghton windows share: opening by table entry, typing a
// whole example and reading the whole grid for comparison.
struct HoughtonFixture : CorrectorFixture {
    HoughtonWindow* open(const WindowCase& c) {
        // The base's name is needed: this open hides the template of the same name.
        return CorrectorFixture::open<HoughtonWindow>(c.command, c.window);
    }
    // Sets the index and every box of the example, so a second call also undoes what a test
    // changed in between; the failure test relies on this to get back to a good calculation.
    static void enter(QWidget* w, const WindowCase& c) {
        typeIndex(w, QString::fromLatin1(c.index));
        for (const Typed& t : c.inputs)
            type(w, t.box, QString::fromLatin1(t.text));
    }
    // Every grid cell, to see that nothing was written.
    QStringList grid() {
        QStringList cells;
        // Row 0 is left out, as surfaces count from 1. The cells go row by row into one flat list,
        // so two lists are equal only when the row count and every cell from kColStop to kColType
        // agree.
        for (int r = 1; r < TheSheet().MSFlexGrid1.rows(); ++r)
            for (int col = kColStop; col <= kColType; ++col)
                cells << p.cell(r, col);
        return cells;
    }
};

// Each window goes through one full round: title and buttons, help box, calculation, labels, then
// every commit in turn from that single calculation. A commit must therefore leave the window's
// results fit for the next one.
TEST_F(HoughtonFixture, EachWindowCalculatesAndCommitsItsWorkedExample) {
    for (const WindowCase& c : kWindows) {
        HoughtonWindow* w = open(c);
        ASSERT_NE(w, nullptr) << c.window;
        EXPECT_EQ(w->windowTitle(), c.caption);
        for (const Commit& k : c.commits)
            EXPECT_TRUE(enabled(w, k.writer)) << k.writer;
        {
            // The block ends the scripted boxes with the help check. The answer is given before
            // the trigger, because the box opens and closes within that call.
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::Ok);
            w->menuBar()->findChild<QAction*>("Help")->trigger();
            ASSERT_EQ(boxes.seen().size(), 1u);
            EXPECT_EQ(boxes.seen()[0].title, c.helpTitle);
            EXPECT_EQ(boxes.seen()[0].prompt.split('\n').size(), c.helpLines) << c.window;
            EXPECT_TRUE(boxes.seen()[0].prompt.startsWith("Step 1 - Enter")) << c.window;
        }

        enter(w, c);
        press(w, c.calculation);
        for (const Shown& s : c.shown)
            EXPECT_EQ(test::ControlText(w, s.label), s.text) << c.window << " " << s.label;
        test::SaveScreenshot(w->parentWidget(), QStringLiteral("%1_solved").arg(c.window));

        // The glass chosen now is what the lens rows get; the index is the calculation's.
        choose(w, "ComboCatalog", "SCHOTT");
        for (const Commit& k : c.commits) {
            // The commit before has minimized the window. It is brought back first, so that the
            // minimized state found below is the work of this press.
            w->parentWidget()->showNormal();
            press(w, k.writer);
            QApplication::processEvents();
            EXPECT_TRUE(w->parentWidget()->isMinimized()) << k.writer;
            const Design& d = TheDesign();
            const int n = static_cast<int>(k.rows.size());
            EXPECT_EQ(d.SurfaceCount, n) << k.writer;
            // The grid's rows and the design's surfaces count from 1, the expected rows from 0,
            // hence r - 1.
            for (int r = 1; r <= n; ++r) {
                const Cells& e = k.rows[static_cast<std::size_t>(r - 1)];
                EXPECT_EQ(p.cell(r, kColHalfDiameter), e.halfDiameter) << k.writer << " " << r;
                EXPECT_EQ(p.cell(r, kColRadius), e.radius) << k.writer << " " << r;
                // Without a value the thickness is not checked, as on the last row, which has no
                // surface after it.
                if (e.thickness) {
                    EXPECT_EQ(p.cell(r, kColThickness), e.thickness) << k.writer << " " << r;
                }
            }
            // Rows 1 and 3 are the front surfaces of the corrector's two lenses, so these carry
            // the glass. The glass name comes from the catalogue choice, while the index must
            // equal the typed one exactly.
            for (int r : {1, 3}) {
                EXPECT_EQ(p.cell(r, kColMedium), "SCHOTT") << k.writer;
                EXPECT_EQ(p.cell(r, kColGlass), "+ N-BK7") << k.writer;
                EXPECT_EQ(d.SurfaceIndexWL1[r], Val(c.index)) << k.writer;
                EXPECT_EQ(d.MediumSource[r], 2) << k.writer;
            }
            EXPECT_EQ(p.cell(2, kColGlass), "+ 1");
            // The row of the main mirror: the last of 5, or the sixth of 7, where the screen and
            // the secondary stand on either side of it. Light runs backwards after it, which is
            // why the sixth row's thickness is negative.
            EXPECT_EQ(p.cell(n == 5 ? 5 : 6, kColMedium), "AIR (Negat)") << k.writer;
            if (n == 7) {
                // Only the seven-row designs have this flat screen before the mirror. Its
                // half-diameter equals that of the secondary in row 7, as with 35.0225 in both
                // rows.
                EXPECT_EQ(p.cell(5, kColType), "OBS.SCREEN");
            }
            // The conic may sit on the main mirror or on the secondary: the last window's two
            // commits put it in row 6 and in row 7. Without a conic, the main mirror must be a
            // sphere.
            if (k.conicRow) {
                EXPECT_EQ(p.cell(k.conicRow, kColType), "CONIC") << k.writer;
                EXPECT_EQ(d.Conic[k.conicRow], k.conic) << k.writer;
            } else {
                EXPECT_EQ(p.cell(n == 5 ? 5 : 6, kColType), "SPHERE") << k.writer;
            }
            // All commits of one window share the half-diameter of their first row, so the first
            // commit's value serves for each of them.
            EXPECT_EQ(TheSheet().Text1.text(), c.commits[0].rows[0].halfDiameter);
        }
        test::SaveScreenshot(p.lens()->parentWidget(),
                             QStringLiteral("%1_committed").arg(c.window));
        // The last commit left the window minimized; it is restored for its picture.
        w->parentWidget()->showNormal();
        test::SaveScreenshot(w->parentWidget(), QString::fromLatin1(c.window));
    }
}

// The aspheric Lurie-Houghton window as it is laid out: its sketch at the top
// left naming the corrector and the aspheric mirror, the two ANALYZE buttons
// side by side beside it, the inputs under the sketch, the calculation
// between the inputs and the results, the results on the right.
TEST_F(HoughtonFixture, TheAsphericLurieWindowStandsAsDesigned) {
    HoughtonWindow* w = open(kWindows[1]);
    ASSERT_NE(w, nullptr);
    // The window is picked by its position in the table, so a reordered table stops here instead
    // of measuring another layout.
    ASSERT_EQ(w->objectName(), "FrmLurieAspheric");
    // Lets pending layout work finish before positions are read.
    QApplication::processEvents();
    auto* sketch = w->findChild<QWidget*>("Picture1");
    ASSERT_NE(sketch, nullptr);
    sketch->grab(); // painted, it logs what it writes
    QStringList written;
    for (const DrawnText& t : DrawnTextLog::Of(sketch).texts())
        written << t.text;
    // QStringList::contains compares whole entries, so the caption must have been written in one
    // piece and exactly like this.
    EXPECT_TRUE(written.contains("(Two-lens) Houghton-corrector"))
        << written.join('|').toStdString();
    EXPECT_TRUE(written.contains("Aspheric mirror")) << written.join('|').toStdString();
    for (const char* symbol : {"Df", "DC", "D1", "F1", "D2", "E", "DP"})
        EXPECT_TRUE(written.contains(QString::fromLatin1(symbol))) << symbol;

    // Gives a control's rectangle in the window's own coordinates, so that controls with different
    // parents can be compared. A missing control is reported and gives an empty rectangle, and the
    // checks go on without a null pointer.
    auto place = [w](const char* name) {
        auto* c = w->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c ? QRect(c->mapTo(w, QPoint(0, 0)), c->size()) : QRect();
    };
    const QRect picture = place("Picture1"), ok1 = place("CommandOK1"), ok2 = place("CommandOK2");
    const QRect input = place("LabelInput"), first = place("Text1"), last = place("Text8");
    const QRect calculation = place("Command1Lurie"), results = place("LabelResults");
    const QRect table = place("LabelTable"), value = place("Label32");
    // Left edges need only agree roughly: the sketch may begin up to 19 pixels further right than
    // the input heading.
    EXPECT_LT(picture.left(), input.left() + 20) << "the sketch at the left";
    EXPECT_LT(picture.bottom(), input.top()) << "the inputs under the sketch";
    // Right of the sketch and starting above its lower edge, which together put each button beside
    // it and not below.
    for (const QRect& ok : {ok1, ok2}) {
        EXPECT_GT(ok.left(), picture.right()) << "an ANALYZE button right of the sketch";
        EXPECT_LT(ok.top(), picture.bottom());
    }
    EXPECT_EQ(ok1.top(), ok2.top()) << "side by side";
    EXPECT_GT(ok2.left(), ok1.right());
    // The first and last input boxes stand for the whole column; the wider reach of the two is the
    // limit.
    EXPECT_GT(calculation.left(), std::max(first.right(), last.right()))
        << "the calculation right of the inputs";
    EXPECT_LT(calculation.right(), results.left()) << "and left of the results";
    // The results may begin a little above the sketch's lower edge, by less than 20 pixels.
    EXPECT_GT(results.top(), picture.bottom() - 20);
    EXPECT_GT(table.top(), results.top());
    EXPECT_GT(value.top(), table.top()) << "the radius table under its heading";
}

TEST_F(HoughtonFixture, CommitBeforeAnyCalculationWritesNothing) {
    for (const WindowCase& c : kWindows) {
        HoughtonWindow* w = open(c);
        ASSERT_NE(w, nullptr);
        enter(w, c);
        // Taken after the typing, so the comparison below speaks of the commits alone. It is made
        // once all the window's buttons have been pressed, so a write by any of them shows.
        const QStringList before = grid();
        for (const Commit& k : c.commits) {
            EXPECT_EQ(pressExpectingBox(w, k.writer), "ERROR!") << k.writer;
            // A commit that succeeds minimizes the window; a refused one must leave it open for
            // the user to go on.
            EXPECT_FALSE(w->parentWidget()->isMinimized()) << k.writer;
        }
        EXPECT_EQ(grid(), before) << c.window;
    }
}

TEST_F(HoughtonFixture, FailedCalculationsLeaveNothingToCommit) {
    // A change to the worked example that makes the calculation fail, with the boxes it must
    // raise, in order. How far the calculation got before failing decides which labels are new and
    // which still show the good result.
    struct Case {
        const WindowCase* window;
        std::vector<Typed> change;
        std::vector<QString> messages;
        std::vector<const char*> changed, kept; // labels, against the good calculation
    };
    const Case cases[] = {
        // An empty focal length: no label changes.
        {&kWindows[0], {{"Text1", ""}}, {"Data Input ERROR!"}, {}, {"Label20", "Label32"}},
        // n = 1: the new diagonal, the old radii.
        {&kWindows[0],
         {{"Text1", "800"}, {"TextInd", "1"}},
         {"Data Input ERROR!"},
         {"Label20", "Label21"},
         {"Label32", "Label35"}},
        // DP = 2F: the Matching radii 0, the Different column as it was.
        {&kWindows[1],
         {{"Text4", "2000"}},
         {"Data Input ERROR!"},
         {"Label32", "Label35"},
         {"Label46", "Label49"}},
        // No place for the corrector: the new layout, the old designs.
        {&kWindows[2],
         {{"Text1", "500"}, {"Text4", "0"}},
         {"ERROR:Impossible calculation- Change parameters", "Data Input ERROR!"},
         {"Label16", "Label23"},
         {"Label48", "Label32", "Label60", "Label53"}},
        {&kWindows[3], {{"Text2", ""}}, {"Data Input ERROR!"}, {}, {"Label15", "Label60"}},
    };
    for (const Case& c : cases) {
        const WindowCase& wc = *c.window;
        // Each case begins with a complete calculation. Without it there would be no old design
        // that a later commit could wrongly write.
        HoughtonWindow* w = open(wc);
        ASSERT_NE(w, nullptr);
        enter(w, wc);
        press(w, wc.calculation);
        // The state is what a commit draws on: set once a calculation completes, and empty again
        // after the failure below.
        ASSERT_TRUE(w->state()) << wc.window;
        // Keyed by std::string so that labels are found by their text; const char* keys would
        // compare addresses.
        std::map<std::string, QString> good;
        for (const char* l : c.changed)
            good[l] = test::ControlText(w, l);
        for (const char* l : c.kept)
            good[l] = test::ControlText(w, l);
        for (const Typed& t : c.change)
            type(w, t.box, QString::fromLatin1(t.text));
        {
            test::ScriptedBoxes boxes;
            // One answer for each expected box. The count is asserted after the press, before the
            // boxes are indexed.
            for (std::size_t k = 0; k < c.messages.size(); ++k)
                boxes.answer(MsgResult::Ok);
            press(w, wc.calculation);
            ASSERT_EQ(boxes.seen().size(), c.messages.size()) << wc.window;
            // Only the first line of each prompt is compared; whatever follows it is left open.
            for (std::size_t k = 0; k < c.messages.size(); ++k)
                EXPECT_EQ(boxes.seen()[k].prompt.section('\n', 0, 0), c.messages[k]) << wc.window;
        }
        for (const char* l : c.changed)
            EXPECT_NE(test::ControlText(w, l), good[l]) << wc.window << " " << l;
        for (const char* l : c.kept)
            EXPECT_EQ(test::ControlText(w, l), good[l]) << wc.window << " " << l;
        EXPECT_FALSE(w->state()) << wc.window;
        // The commits write nothing, neither the old design nor a mixture.
        const QStringList before = grid();
        // Some labels still show the good design at this point, yet every button must refuse: what
        // counts is the empty state, not what the window displays.
        for (const Commit& k : wc.commits)
            EXPECT_EQ(pressExpectingBox(w, k.writer), "ERROR!") << k.writer;
        EXPECT_EQ(grid(), before) << wc.window;
        // Until a calculation completes again.
        enter(w, wc);
        press(w, wc.calculation);
        ASSERT_TRUE(w->state()) << wc.window;
        // The same window must recover without being reopened. One button is enough to show it,
        // its first radius being that of the worked example.
        press(w, wc.commits[0].writer);
        EXPECT_EQ(p.cell(1, kColRadius), wc.commits[0].rows[0].radius) << wc.window;
    }
}

// A corrector radius shorter than the semi-aperture gives a surface that
// cannot span the lens. The figures stay as calculated; the commit names each
// such surface with its radius and half-diameter, after the secondary's place
// when that is wrong too, and asks: No leaves the lens data as it was, Yes
// commits the figures. The worked example then commits unasked.
TEST_F(HoughtonFixture, ACorrectorThatCannotReachItsRimIsNamedAndAskedAbout) {
    const WindowCase& asf = kWindows[3];
    HoughtonWindow* w = open(asf);
    ASSERT_NE(w, nullptr);
    // The index is not typed in the cases below, so their radii rest on the glass the window opens
    // with. Another preset would change every expected figure.
    ASSERT_EQ(combo(w, "ComboGlass")->currentText(), "N-BK7");
    struct Case {
        const char* dp;
        const char* writer;
        const char *front, *back; // the corrector's first two radii, as shown
        const char *frontLabel, *backLabel;
        // The whole reason shown above the question, line by line, in the order the commit must
        // give it.
        const char* why;
    };
    // The aperture of 200 typed below gives a half-diameter of 100, and a sphere reaches no
    // further from the axis than its radius, here 51 to 56. The second lens has the first one's
    // radii with the signs turned, so all four surfaces are named. With DP = 300 and S = 380 the
    // secondary stands 80 in front of the corrector; with DP = 600 that line is absent.
    const Case cases[] = {
        {"300", "Command4HCAsfprim", "-51.266", "51.259", "Label53", "Label54",
         "The secondary lies 80.00 mm in front of the corrector: S = 380.000 > DP = 300.00\n"
         "Surface 1 (radius -51.266 mm) cannot reach its half-diameter of 100.00 mm\n"
         "Surface 2 (radius 51.259 mm) cannot reach its half-diameter of 100.00 mm\n"
         "Surface 3 (radius 51.266 mm) cannot reach its half-diameter of 100.00 mm\n"
         "Surface 4 (radius -51.259 mm) cannot reach its half-diameter of 100.00 mm"},
        {"600", "Command5HCAsfsec", "-55.774", "55.770", "Label32", "Label33",
         "Surface 1 (radius -55.774 mm) cannot reach its half-diameter of 100.00 mm\n"
         "Surface 2 (radius 55.770 mm) cannot reach its half-diameter of 100.00 mm\n"
         "Surface 3 (radius 55.774 mm) cannot reach its half-diameter of 100.00 mm\n"
         "Surface 4 (radius -55.770 mm) cannot reach its half-diameter of 100.00 mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        for (const Typed& t : std::vector<Typed>{{"Text1", "2000"},
                                                 {"Text2", "500"},
                                                 {"Text3", "200"},
                                                 {"Text4", "100"},
                                                 {"Text5", "20"},
                                                 {"Text9", c.dp},
                                                 {"Text7", "3"},
                                                 {"Text8", "8"}})
            type(w, t.box, QString::fromLatin1(t.text));
        press(w, asf.calculation);
        // The labels show the unbuildable radii without any question; that comes only with the
        // commit.
        EXPECT_EQ(test::ControlText(w, c.frontLabel), c.front);
        EXPECT_EQ(test::ControlText(w, c.backLabel), c.back);

        const Design before = TheDesign();
        // No has to come first: it is checked against an untouched design and an open window, and
        // Yes would change both.
        for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
            test::ScriptedBoxes boxes;
            boxes.answer(answer);
            press(w, c.writer);
            QApplication::processEvents();
            // One box for everything: the secondary's place and all the surfaces are gathered into
            // a single question.
            ASSERT_EQ(boxes.seen().size(), 1u);
            EXPECT_EQ(boxes.seen()[0].prompt.toStdString(),
                      std::string(c.why) +
                          "\n\nThis design cannot be built. Commit it all the same?");
            EXPECT_EQ(boxes.seen()[0].buttons, MsgButtons::YesNo);
            if (answer == MsgResult::No) {
                // The whole design is compared, so a commit that wrote part of it before asking
                // would fail here.
                EXPECT_TRUE(TheDesign() == before) << "No leaves the design as it was";
                EXPECT_FALSE(w->parentWidget()->isMinimized());
            }
        }
        EXPECT_TRUE(w->parentWidget()->isMinimized());
        // The design holds the radius as the label shows it, rounded to three decimals, which is
        // why an exact comparison works.
        EXPECT_EQ(TheDesign().Radius[1], Val(c.front));
        EXPECT_EQ(TheDesign().Radius[2], Val(c.back));
        EXPECT_EQ(p.cell(1, kColHalfDiameter), " 100");
        // The second case expects an open window after its No, so the one minimized by this Yes is
        // restored.
        w->parentWidget()->showNormal();
    }

    // A corrector that spans its aperture commits unasked.
    enter(w, asf);
    press(w, asf.calculation);
    for (const Commit& k : asf.commits) {
        // No answer is prepared, as no box may appear; anything recorded here fails the test.
        test::ScriptedBoxes none;
        press(w, k.writer);
        QApplication::processEvents();
        EXPECT_TRUE(none.seen().empty()) << k.writer;
        EXPECT_EQ(p.cell(1, kColRadius), k.rows[0].radius) << k.writer;
        w->parentWidget()->showNormal();
    }
}

} // namespace
} // namespace voran
