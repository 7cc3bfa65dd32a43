// The ghost analysis window opened from the main window's menu on committed
// designs and driven through its controls.
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "analysis/layout/gui/ghost_window.h"
#include "analysis/layout/gui/zoom_controller.h"
#include "analysis/program_designs.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"

namespace voran {
namespace {

using test::Commit;
using test::CommitCookeTriplet;

// Each test builds a new fixture, and with it a new program and main window, so no design or box
// text carries over between tests. The window is reached through its menu entry, and the static
// helpers work on whatever window or picture they are handed.
struct GhostFixture : ::testing::Test, test::Program {
    // Gives null when the command produced no child of that name or the child is of another type.
    // Pending events run before the window is returned, so that the checks see it laid out and
    // drawn.
    FrmGhost* open() {
        main.command("MnuAnlGhost")->trigger();
        auto* w = qobject_cast<FrmGhost*>(main.childWindow("FrmGhost"));
        if (w) QApplication::processEvents();
        return w;
    }
    // A missing control is reported by name but does not stop the test, since EXPECT_NE goes on
    // and null is returned. The caller's next call through the pointer then fails, with the name
    // already in the log.
    template <typename T> static T* control(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Types the two surface numbers and presses "PLOT Ghost Raytrace"; the
    // message shown, if any.
    static QString plot(FrmGhost* w, const char* first, const char* second) {
        control<QLineEdit>(w, "Text1")->setText(first);
        control<QLineEdit>(w, "Text2")->setText(second);
        // The scripted answer has to be in place before the click, because a refusal shows its
        // message while click() is still running. An empty result means that no message came up,
        // which the tests read as an accepted pair.
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        control<QPushButton>(w, "Command1")->click();
        EXPECT_LE(boxes.seen().size(), 1u);
        return boxes.seen().empty() ? QString() : boxes.seen()[0].prompt;
    }
    static int rays(const LayoutPicture& p) {
        int n = 0;
        for (const auto& l : p.lines) n += l.kind == LayoutLineKind::Ray;
        return n;
    }
    // The surfaces a ray of the picture turns back at: points where its
    // axial coordinate stops growing.
    static int turns(const LayoutPicture& p, std::size_t line) {
        // Two steps with opposite signs have a negative product. Axial coordinates 0, 10, 4, 12
        // give steps 10, -6, 8 and products -60 and -48, hence two turns. A step of zero makes the
        // product zero and counts as no turn, and a line of fewer than three points has none.
        const LayoutPoint* q = p.linePoints(line);
        int n = 0;
        for (std::size_t k = 2; k < p.lines[line].count; ++k)
            n += (q[k].x - q[k - 1].x) * (q[k - 1].x - q[k - 2].x) < 0;
        return n;
    }
};

TEST_F(GhostFixture, FillsOneRowPerPairInOrderAndLeavesTheDesignAlone) {
    CommitCookeTriplet();
    // A copy, not a reference, so that the values from before the calculation are still there to
    // compare with afterwards.
    const Design before = TheDesign();
    FrmGhost* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Ghost  Analysis  (double-bounce)");
    const QString bfl = QString::fromStdString(FixedText(TheDesign().ReferenceBfl, 3));
    EXPECT_EQ(control<QLineEdit>(w, "TxtBfl")->text(), bfl);
    EXPECT_EQ(control<QLabel>(w, "Label7")->text(), "Refer. BFL    " + bfl);
    EXPECT_TRUE(control<QRadioButton>(w, "Option1")->isChecked());
    // The table has 13 rows with an empty first cell until CmdGhost is pressed; the headings and
    // the real row count come with the calculation.
    EXPECT_EQ(w->table().rows(), 13);
    EXPECT_EQ(w->table().text(0, 0), "");

    control<QPushButton>(w, "CmdGhost")->click();
    const TextTable& t = w->table();
    // Six surfaces make 6 * 5 / 2 = 15 pairs; the other two rows are the headings and an empty
    // last one.
    ASSERT_EQ(t.rows(), 15 + 2);
    EXPECT_EQ(t.text(0, 2), " Blur Diam.     on focal plane");
    EXPECT_EQ(t.text(0, 6), "% Rays Passed");
    EXPECT_EQ(t.rowHeight(0), 450);
    EXPECT_EQ(t.colWidth(0), 500);
    int row = 1;
    // The higher surface leads and falls from 6 to 2 while the lower one climbs: 6/1 to 6/5 fill
    // rows 1 to 5, 5/1 follows in row 6, and 2/1 ends in row 15.
    for (int i = 6; i >= 2; --i)
        for (int j = 1; j < i; ++j, ++row) {
            EXPECT_EQ(t.text(row, 0), std::to_string(i));
            EXPECT_EQ(t.text(row, 1), std::to_string(j));
            // Centred, on axis: the ghost's chief ray stays on the axis.
            EXPECT_EQ(t.text(row, 3), "0.000");
        }
    for (int c = 0; c < 7; ++c) EXPECT_EQ(t.text(16, c), "") << "the last row stays empty";
    test::SaveScreenshot(w, "ghost_table_cooke_triplet");

    // Nothing of the design moved: thicknesses, image distance, indices.
    const Design& after = TheDesign();
    // The comparison is exact, without a tolerance, so a value that is changed for the trace has
    // to be put back as it was, not recomputed. Indices 0 and 7 take in the spaces on either side
    // of the six surfaces.
    for (int s = 0; s <= 7; ++s) {
        EXPECT_EQ(after.Thickness[s], before.Thickness[s]) << s;
        EXPECT_EQ(after.SurfaceIndexWL1[s], before.SurfaceIndexWL1[s]) << s;
    }
    EXPECT_EQ(after.ReferenceBfl, before.ReferenceBfl);
}

// The menu bar reads as its entries are named and captioned, and its save
// entry saves the window as a bitmap.
TEST_F(GhostFixture, ItsMenuSavesAsBitmap) {
    CommitCookeTriplet();
    FrmGhost* w = open();
    ASSERT_NE(w, nullptr);
    QStringList entries;
    // An entry that opens a menu carries its name on the menu, a plain entry on the action itself,
    // so the name is taken from whichever applies. Joining all of them in one string checks order,
    // names and captions together.
    for (QAction* a : w->menuBar()->actions()) {
        const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
        entries << name + QLatin1Char('=') + a->text();
    }
    EXPECT_EQ(entries.join(QLatin1Char('|')).toStdString(),
              "Exit=&Exit|Print=&Print|Save=&Save as Bitmap|Help=&Help|MnuWindows=&Windows");
    QAction* save = w->menuBar()->findChild<QAction*>("Save");
    ASSERT_NE(save, nullptr);
    const QImage saved = test::PrintAndSave(w->menuBar()->findChild<QAction*>("Print"), save);
    EXPECT_FALSE(saved.isNull());
}

TEST_F(GhostFixture, FullFieldMovesTheGhostsOffTheAxisAndAnEmptyBflMeansTheLastVertex) {
    CommitCookeTriplet();
    FrmGhost* w = open();
    // The field option is set before the button is pressed, as the rows are read only after that
    // calculation.
    control<QRadioButton>(w, "Option2")->setChecked(true);
    control<QPushButton>(w, "CmdGhost")->click();
    ASSERT_EQ(w->rows().size(), 15u);
    int offAxis = 0;
    // A row without a blur height adds nothing, so the optional is tested before it is read. More
    // than 10 of the 15 ghosts must lie beyond 0.01.
    for (const GhostRow& r : w->rows()) offAxis += r.blurHeight && *r.blurHeight > 0.01;
    EXPECT_GT(offAxis, 10);

    // An empty box puts the image plane at the last vertex, not at the reference BFL.
    const std::vector<GhostRow> atFocus = w->rows();
    // The rows were copied just above because the second press fills them anew; a reference would
    // compare the new rows with themselves.
    control<QLineEdit>(w, "TxtBfl")->setText("");
    control<QPushButton>(w, "CmdGhost")->click();
    ASSERT_EQ(w->rows().size(), 15u);
    EXPECT_NE(*w->rows()[0].blurHeight, *atFocus[0].blurHeight);
}

// With a single surface there is no lower one to pair it with, so the table shrinks to the
// headings and the empty last row, 0 + 2.
TEST_F(GhostFixture, OneSurfaceHasNoPairs) {
    test::CommitMirror("-1000", 0, "50");
    FrmGhost* w = open();
    control<QPushButton>(w, "CmdGhost")->click();
    EXPECT_EQ(w->table().rows(), 2);
    EXPECT_EQ(w->table().text(0, 0), "Mirror Surf.");
    EXPECT_EQ(w->table().text(1, 0), "");
}

TEST_F(GhostFixture, PlotRefusesNumbersThatMakeNoPairAndRoundsTheOthers) {
    CommitCookeTriplet();
    FrmGhost* w = open();
    // The first drawing, boxes empty: both beams forward, 13 rays each.
    EXPECT_EQ(w->plottedPair(), std::make_pair(0, 0));
    EXPECT_EQ(rays(w->drawing()), 26);
    const QString higher =
        "Invalid Entry !The first mirror surface number must be higher than the second one !";
    struct Case {
        const char *first, *second;
        QString message;
    };
    // Six surfaces make 7 too high and 0 too low. Order is judged after rounding: 2.5 and 2.4 both
    // become 2, so they are refused as equal and not accepted as falling.
    const Case refused[] = {
        {"", "2", "Enter the number of the mirror surfaces!"},
        {"3", "", "Enter the number of the mirror surfaces!"},
        {"3", "3", higher},
        {"2", "4", higher},
        {"7", "2", "Invalid Entry !"},
        {"3", "0", "Invalid Entry !"},  // there is no surface 0
        {"3", "-1", "Invalid Entry !"},
        {"2.5", "2.4", higher},         // both round to surface 2
    };
    // These run before any pair is accepted, so the plotted pair must still be the initial 0, 0
    // after each refusal.
    for (const Case& c : refused) {
        EXPECT_EQ(plot(w, c.first, c.second), c.message) << c.first << " / " << c.second;
        EXPECT_EQ(w->plottedPair(), std::make_pair(0, 0)) << "nothing redrawn";
    }
    // Halves round to the even number: 4.5 goes down to 4 but 5.5 goes up to 6, while 3.6 simply
    // becomes 4.
    const Case drawn[] = {{"3.6", "2", {}}, {"4.5", "2", {}}, {"5.5", "1", {}}};
    const std::pair<int, int> pairs[] = {{4, 2}, {4, 2}, {6, 1}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(plot(w, drawn[k].first, drawn[k].second), "");
        EXPECT_EQ(w->plottedPair(), pairs[k]) << drawn[k].first;
    }
    // A ray of the ghost turns back twice.
    int twice = 0;
    // The picture is now that of pair 6, 1. Rays that do not turn exactly twice are allowed, and
    // one that does is enough.
    for (std::size_t l = 0; l < w->drawing().lines.size(); ++l)
        if (w->drawing().lines[l].kind == LayoutLineKind::Ray) twice += turns(w->drawing(), l) == 2;
    EXPECT_GT(twice, 0);

    // A redraw that does not pass the checks (the field bar) still traces
    // only a real pair: bad numbers give the forward trace.
    control<QLineEdit>(w, "Text2")->setText("0");
    control<QScrollBar>(w, "HScroll5")->setValue(3);
    EXPECT_EQ(w->plottedPair(), std::make_pair(0, 0));
    EXPECT_EQ(rays(w->drawing()), 26);
}

TEST_F(GhostFixture, PlotKeepsTheDesignAndPutsTheImagePlaneAtTheActualBfl) {
    CommitCookeTriplet();
    const Design before = TheDesign();
    FrmGhost* w = open();
    control<QLineEdit>(w, "TxtBfl")->setText("");
    EXPECT_EQ(plot(w, "6", "5"), "");
    // Index 5 is the last of the six vertices and index 6 the image plane; with the box empty the
    // two coincide, and with 30 in it they lie 30 apart.
    EXPECT_DOUBLE_EQ(w->geometry().VertexZ[6], w->geometry().VertexZ[5]);
    control<QLineEdit>(w, "TxtBfl")->setText("30");
    w->Command3_Click();
    EXPECT_DOUBLE_EQ(w->geometry().VertexZ[6], w->geometry().VertexZ[5] + 30);
    // Zooming, changing the field and resizing reach the drawing by other ways than the plot
    // button, so the design is compared only after all of them.
    w->zoom()->ZoomOutView();
    control<QScrollBar>(w, "HScroll5")->setValue(5);
    w->resize(w->size() + QSize(40, 20));
    QApplication::processEvents();
    for (int s = 0; s <= 7; ++s)
        EXPECT_EQ(TheDesign().Thickness[s], before.Thickness[s]) << "thickness " << s;
    EXPECT_EQ(TheDesign().SurfaceIndexWL1[0], before.SurfaceIndexWL1[0]);

    // Puts back the reference distance and the field position, so that the screenshot shows the 6,
    // 5 ghost at its usual image plane and not at the 30 tried above.
    control<QLineEdit>(w, "TxtBfl")->setText(QString::fromStdString(FixedText(before.ReferenceBfl, 3)));
    control<QScrollBar>(w, "HScroll5")->setValue(0);
    EXPECT_EQ(plot(w, "6", "5"), "");
    control<QPushButton>(w, "CmdGhost")->click();
    test::SaveScreenshot(w, "ghost_plot_cooke_triplet_6_5");
}

} // namespace
} // namespace voran
