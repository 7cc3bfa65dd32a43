// The vignetting plot and the footprint diagram opened from the Analysis
// menu on committed designs and driven through their controls and menus.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "analysis/layout/gui/footprint_window.h"
#include "analysis/layout/gui/layout_test_support.h"
#include "analysis/layout/gui/vignetting_window.h"
#include "analysis/program_designs.h"
#include "gui_test_support.h"
#include "help/gui/help.h"
#include "model/pupil_grid.h"
#include "model/sheet_rows.h"
#include "platform/drawing_surface.h"

namespace voran {
namespace {

using test::Commit;
using test::CommitCookeTriplet;
using test::CountPixels;

// Opens the vignetting plot and the footprint diagram on committed designs and checks their
// results, labels and painted colours. Both windows draw once on opening; after that the tests
// change an option or a field in the lens data sheet and press the window's button, and compare
// the new result with the old. Message boxes are answered by scripts set up before the press, and
// the boxes seen tell a refusal from a press that went through quietly.
struct VignettingWindowFixture : test::LayoutWindowFixture {
    FrmVign* openPlot() { return openWindow<FrmVign>("MnuAnlVign", "FrmVign"); }
    FrmFootPrint* openFootprint() {
        return openWindow<FrmFootPrint>("MnuAnlFootPrint", "FrmFootPrint");
    }
    // Presses "Plot   Foot Print" on surface `surface`; the message shown, if any.
    static QString plot(FrmFootPrint* w, const char* surface, int field = 0) {
        // Surface and field are set before the press, which reads them. An empty return means that
        // no box came up, not that a footprint was drawn.
        control<QLineEdit>(w, "Text1")->setText(surface);
        control<QComboBox>(w, "ComboField")->setCurrentIndex(field);
        // Lives until the return, so that a box raised by the click finds its answer waiting.
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        control<QPushButton>(w, "Command1")->click();
        return boxes.seen().empty() ? QString() : boxes.seen()[0].prompt;
    }
};

TEST_F(VignettingWindowFixture, PlotsOnOpeningRecomputesOnUpdateAndLeavesTheDesignsFlag) {
    // The triplet's beam of 5 with rims of 8 and 6 at 10 degrees.
    CommitCookeTriplet();
    FrmVign* w = openPlot();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Vignetting Plot");
    EXPECT_EQ(menuNames(w), QStringList({"Exit", "Print", "SaveImage", "Help", "MnuWindows"}));
    EXPECT_TRUE(control<QRadioButton>(w, "Option1")->isChecked());
    EXPECT_EQ(control<QPushButton>(w, "Command1")->text(), "Update");
    const VignettingPlotResult first = w->result();
    EXPECT_EQ(first.raysPerStep, 234);
    EXPECT_FALSE(first.wholePupil);
    EXPECT_EQ(first.percent[1], 0) << "nothing clipped on the axis";
    // The axis ends at the triplet's field of 10 degrees.
    EXPECT_EQ(first.axisValue, 10);
    EXPECT_GT(CountPixels(w->plot()->image(), QColor(255, 0, 0)), 20) << "the red curve";

    // A denser grid only on Update; an X field traces the whole pupil and
    // leaves the design's own flag as it was.
    control<QRadioButton>(w, "Option3")->setChecked(true);
    // Still the count of the first plot: choosing the option has recomputed nothing.
    EXPECT_EQ(w->result().raysPerStep, 234);
    TheSheet().TxtangoloX.setText("2");
    control<QPushButton>(w, "Command1")->click();
    // The expected count is built here from the grid itself. The grid holds half the pupil for the
    // beam of 5; the whole pupil takes it twice and one ray more, hence 2 * count + 1.
    PupilGrid half;
    half.GridDensity = 35;
    BuildPupilGrid(half, 5, false);
    EXPECT_EQ(w->result().raysPerStep, 2 * half.count() + 1);
    EXPECT_TRUE(w->result().wholePupil);
    // The whole pupil was traced for this plot alone; the flag in the design stays 0.
    EXPECT_EQ(TheDesign().UncenteredFlag, 0);
    test::SaveScreenshot(w, "vignetting_plot_cooke_triplet");

    // A ray that misses the first lens is said on the plot; no box.
    Commit({{"8", "22.01359", "3.25896", {1.62041, 1.62756, 1.61727}},
            {"8", "-18.39533", "0", {1, 1, 1}}},
           "25", "0");
    // No answer is queued, since no box is expected.
    test::ScriptedBoxes none;
    control<QPushButton>(w, "Command1")->click();
    EXPECT_TRUE(none.seen().empty());
    // The note's red differs from the curve's 255, and CountPixels takes exact matches only, so
    // the curve cannot pass for the note.
    EXPECT_GT(CountPixels(w->plot()->image(), QColor(200, 0, 0)), 0) << "the note";
}

TEST_F(VignettingWindowFixture, PrintsSavesAndShowsItsHelp) {
    CommitCookeTriplet();
    FrmVign* w = openPlot();
    const QImage saved = test::PrintAndSave(w->menuBar()->findChild<QAction*>("Print"),
                                            w->menuBar()->findChild<QAction*>("SaveImage"));
    EXPECT_FALSE(saved.isNull());
    // Set before the trigger, which does not return while the modal viewer is open; the timer
    // closes it from within the viewer's event loop.
    QTimer::singleShot(0, [] {
        if (QWidget* viewer = QApplication::activeModalWidget()) viewer->close();
    });
    w->menuBar()->findChild<QAction*>("Help")->trigger();
    EXPECT_EQ(HelpTopicKey(), "Vignetting");
}

TEST_F(VignettingWindowFixture, FootprintDrawsSurfaceOneOnOpeningAndTheChosenSurfaceOnThePress) {
    CommitCookeTriplet();
    FrmFootPrint* w = openFootprint();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "FOOT PRINT  Diagram");
    EXPECT_EQ(menuNames(w),
              QStringList({"MnuExit", "MnuPrint", "MnuSaveImage", "MnuHelp", "MnuWindows"}));
    EXPECT_EQ(control<QLineEdit>(w, "Text1")->text(), "1");
    EXPECT_EQ(control<QComboBox>(w, "ComboField")->currentText(), "On-axis");
    EXPECT_EQ(w->result().surface, 1);
    // Pins the number of rays traced on opening, so a change to the pupil grid shows up here.
    EXPECT_EQ(w->result().traced, 1258);
    EXPECT_EQ(label(w, "Label4"), "0.00");
    const QSize pic = w->picture()->size();
    // The diagram is square, give or take the rounding to whole pixels.
    EXPECT_NEAR(pic.width(), pic.height(), 1);
    EXPECT_GT(CountPixels(w->picture()->image(), QColor(0, 240, 0)), 100);
    EXPECT_GT(CountPixels(w->picture()->image(), QColor(250, 255, 255)), 100) << "the aperture";

    // A full field of 20 degrees on the small middle lens clips part of the beam.
    TheSheet().Txtangolo.setText("20");
    EXPECT_EQ(plot(w, "3", 1), "");
    EXPECT_EQ(w->result().surface, 3);
    EXPECT_GT(w->result().clipped, 0);
    // The label repeats the result's percentage to two decimals, so the figure shown and the rays
    // counted belong to the same press.
    EXPECT_EQ(label(w, "Label4"), QString::fromStdString(FixedText(w->result().clippedPercent, 2)));
    EXPECT_GT(CountPixels(w->picture()->image(), QColor(150, 150, 150)), 10);
    test::SaveScreenshot(w, "footprint_cooke_triplet_surface3_20_degrees");

    // 0 and numbers past the last surface do nothing; a negative number is refused.
    const QImage before = w->picture()->image();
    // The triplet has six surfaces, so 7 is the first number past the end. An empty box and
    // letters are passed over in the same way, and surface 3 stays as the result.
    for (const char* nothing : {"0", "7", "", "abc"}) {
        EXPECT_EQ(plot(w, nothing), "") << nothing;
        EXPECT_EQ(w->result().surface, 3) << nothing;
    }
    EXPECT_FALSE(plot(w, "-2").isEmpty());
    // The image was taken before the whole series, so this also shows that the four presses
    // without effect painted nothing.
    EXPECT_EQ(w->picture()->image(), before) << "refused before anything is cleared";
}

// However the window is stretched, the square diagram and its texts stay
// inside the window's client area, drawn anew at the picture's size.
TEST_F(VignettingWindowFixture, FootprintFitsAWideOrTallWindow) {
    CommitCookeTriplet();
    FrmFootPrint* w = openFootprint();
    ASSERT_NE(w, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    // Two wide windows, one taller than it is wide and a small one, so that height and width each
    // get to limit the square.
    const struct {
        int width, height;
    } sizes[] = {{1250, 420}, {1250, 700}, {700, 760}, {500, 330}};
    for (const auto& s : sizes) {
        sub->resize(s.width, s.height);
        // The resize has to be worked through first, or the picture's size and texts would still
        // be those of the last window.
        QApplication::processEvents();
        const std::string at = std::to_string(s.width) + "x" + std::to_string(s.height);
        DrawingSurface* pic = w->picture();
        // The picture's corner is mapped into the window's coordinates, so the check holds
        // whatever widgets lie between the two.
        const QRect inWindow(pic->mapTo(w, QPoint(0, 0)), pic->size());
        EXPECT_TRUE(w->rect().contains(inWindow))
            << at << ": the diagram " << inWindow.x() << "," << inWindow.y() << " "
            << inWindow.width() << "x" << inWindow.height() << " leaves the window "
            << w->width() << "x" << w->height();
        EXPECT_NEAR(pic->width(), pic->height(), 1) << at;
        EXPECT_GT(CountPixels(pic->image(), QColor(0, 240, 0)), 100) << at << ": drawn anew";
        // Stops here if the texts are not there, as the loop below would pass on an empty list.
        ASSERT_EQ(pic->drawnTexts().size(), 3u) << at;
        // Text boxes have fractional edges, so half a pixel beyond the picture is let through on
        // each side.
        for (const DrawnText& t : pic->drawnTexts())
            EXPECT_TRUE(QRectF(pic->rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(t.box))
                << at << ": \"" << t.text.toStdString() << "\" leaves the diagram";
        test::SaveScreenshot(sub, QStringLiteral("footprint_%1").arg(QString::fromStdString(at)));
    }
}

TEST_F(VignettingWindowFixture, FootprintHelpIsAMessageBoxAndItPrintsOnWhite) {
    CommitCookeTriplet();
    FrmFootPrint* w = openFootprint();
    {
        test::ScriptedBoxes boxes;
        // Help is a message box here and not the viewer, so a queued answer lets the trigger
        // return and no timer is needed.
        boxes.answer(MsgResult::Ok);
        w->menuBar()->findChild<QAction*>("MnuHelp")->trigger();
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].title, "FOOTPRINT DIAGRAM");
        // Eight line breaks make nine lines of text.
        EXPECT_EQ(boxes.seen()[0].prompt.count('\n'), 8);
        EXPECT_TRUE(boxes.seen()[0].prompt.startsWith(" Displays the Footprint of the beam"));
    }
    // The entries of this menu bar carry the prefix Mnu, unlike those of the plot's window, so
    // they are looked up by other names.
    const QImage saved = test::PrintAndSave(w->menuBar()->findChild<QAction*>("MnuPrint"),
                                            w->menuBar()->findChild<QAction*>("MnuSaveImage"));
    EXPECT_FALSE(saved.isNull());
}

} // namespace
} // namespace voran
