// What a child window shows when the focus leaves the main window and comes
// back. A message box, a common dialog or another program's window taking
// the focus and giving it back (the deactivation and activation a window
// system sends the main window) leaves the window as it was; one of the
// program's own forms closing over it activates it, so the wavelength
// dialog's O.K. still shows in the active window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "analysis/layout/gui/layout_test_support.h"
#include "analysis/layout/gui/layout_window.h"
#include "analysis/program_designs.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "platform/scripted_dialogs.h"

namespace voran {
namespace {

struct FocusRoundTrip : test::LayoutWindowFixture {
    // A box that stands for the system's takes the focus and gives it back
    // to the main window.
    void systemBoxOver() {
        QMessageBox box(QMessageBox::Question, QString(), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No, &main);
        box.setModal(true);
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        box.hide();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }
};

TEST_F(FocusRoundTrip, TheLayoutKeepsItsFieldAndZoomBehindBoxesAndOtherPrograms) {
    test::CommitCookeTriplet();
    auto* w = openWindow<Frmlayout>("MnuAnlLayout", "Frmlayout");
    ASSERT_NE(w, nullptr);
    // Six clicks on the field bar's right arrow.
    auto* field = control<QScrollBar>(w, "HScroll5");
    test::ClickScrollArrow(field, 6);
    ASSERT_EQ(field->value(), 6);
    // A zoom: the mouse drags a box over the picture.
    DrawingSurface* p = w->picture();
    const ViewWindow full = w->view();
    const QPoint from(p->width() / 3, p->height() / 3), to(p->width() / 2, p->height() / 2);
    QTest::mousePress(p, Qt::LeftButton, {}, from);
    QTest::mouseMove(p, to);
    QTest::mouseRelease(p, Qt::LeftButton, {}, to);
    QApplication::processEvents();
    const QImage shown = p->image();
    const ViewWindow zoomed = w->view();
    ASSERT_FALSE(zoomed == full);
    const QString fieldLabel = label(w, "Label13");

    auto expectUntouched = [&](const char* after) {
        EXPECT_EQ(field->value(), 6) << after;
        EXPECT_EQ(label(w, "Label13"), fieldLabel) << after;
        EXPECT_TRUE(w->view() == zoomed) << after;
        EXPECT_TRUE(p->image() == shown) << after;
    };
    {
        // "&Print" answered No: the question is a message box.
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::No);
        test::ClickMenu(w, "Print");
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt, "Do you want to print this window?");
        systemBoxOver();
        expectUntouched("Print answered No");
    }
    systemBoxOver();
    expectUntouched("a message box");
    {
        // "&Save as bmp file" cancelled in the save dialog.
        test::ScriptedDialogs dialogs;
        dialogs.cancel();
        test::ClickMenu(w, "SaveImage");
        systemBoxOver();
        expectUntouched("the save dialog cancelled");
    }
    test::BringMainWindowBack(w);
    expectUntouched("another program's window");

    // Going to the lens data and back is an activation: the view starts afresh.
    test::BringToFront(w);
    EXPECT_EQ(field->value(), 0);
    EXPECT_TRUE(w->view() == full);
}

TEST_F(FocusRoundTrip, TheWavelengthDialogsOKShowsInTheActiveWindow) {
    test::CommitCookeTriplet();
    main.command("MnuAnlSpot")->trigger();
    QWidget* spot = main.childWindow("frmspot");
    ASSERT_NE(spot, nullptr);
    QApplication::processEvents();
    auto* second = spot->findChild<QCheckBox*>("Check_r");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->text(), "0.5000");
    withModal([this] { main.command("MnuEditWL")->trigger(); },
              [](QWidget* dialog) {
                  auto* combo = dialog->findChild<QComboBox*>("ComboWL_1");
                  combo->setFocus();
                  combo->lineEdit()->selectAll();
                  QTest::keyClicks(combo, QStringLiteral("0.5"));
                  QTest::mouseClick(dialog->findChild<QPushButton*>("CmdOK"), Qt::LeftButton);
              });
    QApplication::processEvents();
    EXPECT_EQ(TheDesign().Wavelength[2], 0.5f);
    EXPECT_EQ(second->text(), "0.5000") << "the spot window was activated again";
}

} // namespace
} // namespace voran
