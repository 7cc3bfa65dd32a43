// The 2-D layout window opened from the main window's menu on committed
// designs, driven through its controls, menus and mouse.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include "analysis/layout/gui/layout_test_support.h"
#include "analysis/layout/gui/layout_window.h"
#include "analysis/layout/gui/zoom_controller.h"
#include "analysis/program_designs.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "help/gui/help.h"
#include "model/sheet_rows.h"
#include "platform/drawing_surface.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"

namespace voran {
namespace {

using test::Commit;
using test::CommitCookeTriplet;
using test::CountPixels;

// Commits small designs, opens the 2-D layout window on them and compares what it shows with the
// design: labels, counted lines, the view and single colours of the picture. A design has to be
// committed before the window is opened, since the menu command draws from it. The tests then act
// through the window's own controls or through the lens data sheet, and read the outcome from the
// drawing's record of lines and rays as well as from the painted image.
constexpr double kDegree = 3.14159265358979 / 180;

// A Newtonian of 1000 mm focal length: a paraboloid and a flat at 45 degrees
// 800 mm in front of it, which turns the light up to the focus.
void Newtonian() {
    // A mirror of radius -2000 has a focal length of 2000 / 2 = 1000. After it the light runs
    // backwards, so the distance to the flat is -800 and the indices are -1; the second reflection
    // turns them to 1 again.
    Commit({{"100", "-2000", "-800", {-1, -1, -1}}, {"30", "0", "0", {1, 1, 1}}}, "100", "0.3");
    Design& d = TheDesign();
    // A conic constant of -1 makes the surface a paraboloid. The type goes into the design and
    // into the sheet's cell alike, so that the two agree when the update runs.
    d.SurfaceType[1] = 2;
    d.Conic[1] = -1;
    TheSheet().MSFlexGrid1.setText(1, kColType, "CONIC");
    // The tilt is held in radians. A flat at 45 degrees turns the beam by twice that, 90 degrees,
    // which sends it off along Y.
    d.TiltA[2] = 45 * kDegree;
    d.TiltOrder[2] = 1;
    TheSheet().cmdupdate_Click();
}

struct LayoutFixture : test::LayoutWindowFixture {
    Frmlayout* open() { return openWindow<Frmlayout>("MnuAnlLayout", "Frmlayout"); }
    static int count(const LayoutPicture& p, LayoutLineKind kind) {
        int n = 0;
        // Each comparison adds 1 or 0, so the sum is the number of lines of that kind, and 0 for
        // an empty drawing.
        for (const auto& l : p.lines)
            n += l.kind == kind;
        return n;
    }
};

TEST_F(LayoutFixture, OpensFromTheMenuAndToolbarWithItsControlsAndLeavesTheDesignAlone) {
    CommitCookeTriplet();
    ASSERT_TRUE(main.command("MnuAnlLayout")->isEnabled());
    ASSERT_TRUE(main.command("MnuVolume")->isEnabled());
    Frmlayout* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "2D- LAYOUT");
    for (const char* name :
         {"Combo1", "HScroll4", "HScroll5", "CheckVIGN", "CheckFullField", "CmdZoomOut", "Command3",
          "Label13", "Label14", "Label16", "Lbllunghmassima", "Picture1"})
        EXPECT_NE(w->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(menuNames(w),
              QStringList({"MnuUpdate", "Exit", "Print", "SaveImage", "Help", "MnuWindows"}));

    const Design& d = TheDesign();
    EXPECT_EQ(label(w, "Label13"), " 10");
    EXPECT_EQ(label(w, "Label14"), "5");
    EXPECT_EQ(label(w, "Label16"), QString::fromStdString(FixedText(d.FocalLength, 3)));
    EXPECT_EQ(label(w, "Lbllunghmassima"),
              QString::fromStdString(FixedText(w->geometry().TotalTrack, 2)));
    // The last surface, 6, has no thickness of its own; the window places the image behind it by
    // the back focal length, in its own geometry only.
    EXPECT_DOUBLE_EQ(w->geometry().VertexZ[6], w->geometry().VertexZ[5] + d.ReferenceBfl);
    EXPECT_EQ(d.Thickness[6], 0) << "the drawn image distance is not written into the design";
    // One outline for each of the triplet's six surfaces.
    EXPECT_EQ(count(w->drawing(), LayoutLineKind::Outline), 6);
    EXPECT_GT(w->drawing().raysDrawn, 5);
    EXPECT_EQ(w->drawing().raysFailed, 0);
    const QSize pic = w->picture()->size();
    // The sizes are whole pixels, so the 2 to 1 shape can be off by one.
    EXPECT_NEAR(pic.width(), 2 * pic.height(), 1);

    // The toolbar's button opens a fresh window.
    QAction* button = main.findChild<QAction*>("2DLayout");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->trigger();
    QApplication::processEvents();
    auto* again = qobject_cast<Frmlayout*>(main.childWindow("Frmlayout"));
    ASSERT_NE(again, nullptr);
    // The window just found must stand in the MDI area's list, and only once.
    EXPECT_EQ(
        main.mdiArea()->subWindowList().count(qobject_cast<QMdiSubWindow*>(again->parentWidget())),
        1);
}

TEST_F(LayoutFixture, TheScrollBarsAndChecksRedrawTheRays) {
    CommitCookeTriplet();
    Frmlayout* w = open();
    const QColor green(0, 200, 0), red(200, 0, 0);
    EXPECT_GT(CountPixels(w->picture()->image(), green), 0);
    auto* rays = control<QScrollBar>(w, "HScroll4");
    // Setting the value from code reports the change at once, with no drag to wait for, so the
    // drawing can be checked on the next line.
    rays->setValue(0);
    EXPECT_EQ(label(w, "Label14"), "0");
    EXPECT_EQ(count(w->drawing(), LayoutLineKind::Ray), 0) << "outlines only";
    EXPECT_EQ(count(w->drawing(), LayoutLineKind::Outline), 6);
    EXPECT_EQ(CountPixels(w->picture()->image(), green), 0);
    EXPECT_GT(CountPixels(w->picture()->image(), QColor(0, 0, 255)), 0) << "the lenses";
    rays->setValue(1);
    EXPECT_EQ(label(w, "Label14"), "3");
    // Activated again, the count still says what is drawn.
    main.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(lens()->parentWidget()));
    main.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    QApplication::processEvents();
    EXPECT_EQ(label(w, "Label14"), "3");
    EXPECT_EQ(count(w->drawing(), LayoutLineKind::Ray), 6) << "three rays in each of two beams";
    QTest::mouseClick(control<QCheckBox>(w, "CheckFullField"), Qt::LeftButton);
    // The opposite field adds a third beam of three rays: 3 x 3 = 9.
    EXPECT_EQ(count(w->drawing(), LayoutLineKind::Ray), 9) << "and the opposite field";
    control<QScrollBar>(w, "HScroll5")->setValue(5);
    // The triplet's field is 10 degrees, so 5 is half of it.
    EXPECT_EQ(label(w, "Label13"), " 5") << "half the field";
    control<QComboBox>(w, "Combo1")->setCurrentIndex(1);
    // The pixel lies 2 from the left edge and 3 from the bottom, in the corner, where it shows the
    // background and not the drawing.
    EXPECT_EQ(w->picture()->image().pixelColor(2, w->picture()->height() - 3), QColor(Qt::black));
    EXPECT_GT(CountPixels(w->picture()->image(), red), 0);
}

TEST_F(LayoutFixture, ZoomsWithTheMouseAndBackWithUnzoomOrUpdate) {
    CommitCookeTriplet();
    Frmlayout* w = open();
    DrawingSurface* p = w->picture();
    const ViewWindow full = w->view();
    // A wide drag from the upper left towards the lower right.
    const QPoint from(p->width() / 4, p->height() / 4), to(p->width() * 3 / 4, p->height() / 2);
    // The corners are converted before the release, while the picture still has the scale of the
    // full view; the new view is compared with them below.
    const QPointF a = p->FromPixels(from), b = p->FromPixels(to);
    QTest::mousePress(p, Qt::LeftButton, {}, from);
    QTest::mouseMove(p, to);
    EXPECT_TRUE(w->windowTitle().startsWith("2D-Layout   X:  ")) << w->windowTitle().toStdString();
    EXPECT_TRUE(p->findChild<QWidget*>("Shape1")->isVisible());
    QTest::mouseRelease(p, Qt::LeftButton, {}, to);
    EXPECT_FALSE(p->findChild<QWidget*>("Shape1")->isVisible());
    // Over the window beside the picture, the caption loses the coordinates.
    // The motion goes to the main window as the window system sends it: with
    // no button down, a move given to the widget only puts the system's
    // pointer there, which on X sends nothing where the pointer already is.
    QWidget* body = p->parentWidget();
    QWindow* top = main.windowHandle();
    const QPoint beside(p->geometry().right() + 4, p->geometry().top() + 20);
    // The point is given in the body's coordinates, so it goes through global ones to reach those
    // of the main window.
    QTest::mouseMove(top, top->mapFromGlobal(body->mapToGlobal(beside)));
    EXPECT_EQ(w->windowTitle(), "2D-Layout   ");
    const ViewWindow zoomed = w->view();
    EXPECT_NEAR(zoomed.ViewLeft, a.x(), 1e-4);
    EXPECT_NEAR(zoomed.ViewTop, a.y(), 1e-4);
    // The drag sets the left, the top and the width; the height follows from the picture's shape.
    // On a picture of 800 x 400 the drag covers 400 x 100 pixels, and the view takes the room of
    // 400 x 200.
    EXPECT_NEAR(zoomed.width(), b.x() - a.x(), 1e-4);
    // The height is negative because Y grows upwards in the view, its top lying above its bottom.
    EXPECT_NEAR(zoomed.width(), -2 * zoomed.height(), 1e-4) << "twice as wide as high";
    EXPECT_EQ(w->drawing().view, zoomed) << "drawn in the new view";

    QTest::mouseClick(control<QPushButton>(w, "CmdZoomOut"), Qt::LeftButton);
    // One press widens the view by 1.21, so a width of 100 becomes 121 and the drawing shrinks.
    EXPECT_NEAR(w->view().width(), 1.21 * zoomed.width(), 1e-9);
    QTest::mouseClick(control<QPushButton>(w, "Command3"), Qt::LeftButton);
    EXPECT_EQ(w->view(), full) << "UNZOOM";

    // A click keeps the view.
    QTest::mouseClick(p, Qt::LeftButton, {}, from);
    EXPECT_EQ(w->view(), full);

    // Update reads the field again and goes back to the full view.
    QTest::mouseClick(control<QPushButton>(w, "CmdZoomOut"), Qt::LeftButton);
    // The field is only typed into the sheet, with no update of the lens data; the window's own
    // Update must pick it up from there.
    TheSheet().Txtangolo.setText("7");
    w->menuBar()->findChild<QAction*>("MnuUpdate")->trigger();
    EXPECT_EQ(label(w, "Label13"), " 7");
    EXPECT_EQ(w->view(), full);
}

TEST_F(LayoutFixture, KeepsItsPictureTwiceAsWideAsHigh) {
    CommitCookeTriplet();
    Frmlayout* w = open();
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    // Only the width grows, so a picture that simply filled the window would lose its shape.
    sub->resize(sub->width() + 400, sub->height());
    QApplication::processEvents();
    const QSize pic = w->picture()->size();
    EXPECT_NEAR(pic.width(), 2 * pic.height(), 1);
    EXPECT_EQ(w->drawing().view, w->view());
    // An image of the widget's new size shows that the surface was remade and not stretched.
    EXPECT_EQ(w->picture()->image().size(), pic);
}

TEST_F(LayoutFixture, PrintsSavesAndShowsItsHelp) {
    CommitCookeTriplet();
    Frmlayout* w = open();
    QTemporaryDir dir;
    const QImage saved = test::PrintAndSave(w->menuBar()->findChild<QAction*>("Print"),
                                            w->menuBar()->findChild<QAction*>("SaveImage"));
    ASSERT_FALSE(saved.isNull());
    EXPECT_GE(saved.width(), w->width());
    {
        // A file that cannot be written is said, not passed over.
        test::ScriptedBoxes boxes;
        // The answer is queued before the call, since the message box comes up inside
        // SaveImage_Click.
        boxes.answer(MsgResult::Ok);
        test::ScriptedDialogs dialogs;
        // The temporary folder exists but the one named below it does not, so the write must fail.
        dialogs.chooseFile(dir.filePath("no such folder/layout.bmp"));
        w->SaveImage_Click();
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_TRUE(boxes.seen()[0].prompt.startsWith("The picture could not be saved"));
    }
    {
        QString helpCaption;
        // The help viewer is modal and holds up the trigger below until it closes. The timer is
        // therefore set first; it fires in the viewer's own event loop, reads the caption and
        // closes it.
        QTimer::singleShot(0, [&] {
            QWidget* viewer = QApplication::activeModalWidget();
            ASSERT_NE(viewer, nullptr);
            helpCaption = viewer->windowTitle();
            viewer->close();
        });
        w->menuBar()->findChild<QAction*>("Help")->trigger();
        EXPECT_EQ(HelpTopicKey(), "Layout2D");
        EXPECT_EQ(helpCaption, " The 2 D Layout icon & window.");
    }
}

TEST_F(LayoutFixture, ARayThatMissesIsCountedAndTheRestDrawn) {
    // A beam wider than the first lens's sphere: its marginal rays miss it.
    Commit({{"8", "22.01359", "3.25896", {1.62041, 1.62756, 1.61727}},
            {"8", "-435.76044", "6.00755", {1, 1, 1}},
            {"8", "-18.39533", "0", {1, 1, 1}}},
           "25", "0");
    Frmlayout* w = open();
    control<QCheckBox>(w, "CheckVIGN")->click();
    // A ray 25 from the axis finds no point on a sphere of radius 22.01359, while rays near the
    // axis do, so both counts must be above zero.
    EXPECT_GT(w->drawing().raysFailed, 0);
    EXPECT_GT(w->drawing().raysDrawn, 0);
    EXPECT_TRUE(label(w, "LblRayFailures").contains("missed a surface"));
}

TEST_F(LayoutFixture, AFiniteObjectShowsItsHeightAndKeepsItThroughUpdate) {
    CommitCookeTriplet();
    WriteFiniteObject(TheSheet(), 300, 12);
    TheSheet().cmdupdate_Click();
    // Makes sure that the sheet's finite object has reached the design, or the labels below would
    // be checked on an object at infinity.
    ASSERT_NE(TheDesign().ObjectDistance, 0);
    Frmlayout* w = open();
    EXPECT_EQ(label(w, "Label12"), "Obj. Height");
    EXPECT_EQ(label(w, "Label13"), " 12");
    // Update writes the labels anew, so the caption and the height are checked a second time.
    w->MnuUpdate_Click();
    EXPECT_EQ(label(w, "Label12"), "Obj. Height");
    EXPECT_EQ(label(w, "Label13"), " 12");
    EXPECT_GT(w->drawing().raysDrawn, 0);
    EXPECT_EQ(w->drawing().raysFailed, 0);
}

TEST_F(LayoutFixture, Screenshots) {
    CommitCookeTriplet();
    Frmlayout* w = open();
    QTest::mouseClick(control<QCheckBox>(w, "CheckFullField"), Qt::LeftButton);
    test::SaveScreenshot(w, "layout2d_cooke_triplet");
    Newtonian();
    // The design has changed since the first window was opened, so the command is given again and
    // the pointer replaced.
    w = open();
    // Behind the flat the light runs along Y, so the image distance shows as a difference in Y:
    // about 1000 - 800 = 200. Its sign depends on the way the beam is turned, hence the absolute
    // values.
    EXPECT_NEAR(std::fabs(w->geometry().VertexY[3] - w->geometry().VertexY[2]),
                std::fabs(TheDesign().ReferenceBfl), 1e-9);
    EXPECT_EQ(w->drawing().raysFailed, 0);
    test::SaveScreenshot(w, "layout2d_newtonian");
}

} // namespace
} // namespace voran
