// The field-curvature window driven from the main window: opened by its menu
// item and its toolbar button on the spherical mirror, the image plane and
// scale boxes, the wavelength options and their fallback when a slot loses
// its wavelength, and the note a failed computation leaves.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include "analysis/aberrations/gui/field_curvature_window.h"
#include "analysis/program_designs.h"
#include "gui_test_support.h"
#include "model/kernel.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"

namespace voran {
namespace {

// Drives the window through its real controls and judges it by three outputs: the stored result,
// the control texts and the colours painted on its plot and table. A design goes into the shared
// TheDesign and TheSheet first, because opening the window computes at once. After that a test
// changes a box, the sheet or the design, and asks for a new computation either with the Command1
// button (update) or by bringing the window to the front (activate). Controls are looked up by
// object name, so those names are part of what the tests fix.
struct FieldCurvatureWindow : ::testing::Test, test::Program {
    Frmcodding* window() { return qobject_cast<Frmcodding*>(main.childWindow("Frmcodding")); }
    Frmcodding* openFromMenu() {
        main.command("MnuAnlCurv")->trigger();
        QApplication::processEvents();
        return window();
    }
    Frmcodding* openFromToolbar() {
        // Buttons count from 1 and the walk ends at the first position without one. Matching the
        // tooltip keeps the test independent of the button's place in the bar.
        for (int p = 1; main.toolbarButton(p); ++p)
            if (main.toolbarButton(p)->toolTip() == "Field Curvature") {
                main.toolbarButton(p)->trigger();
                QApplication::processEvents();
                return window();
            }
        ADD_FAILURE() << "no Field Curvature button";
        return nullptr;
    }
    // The default QWidget finds a control of any class, which suits checks for existence. With a
    // specific class the name and the class must both match, or the result is null.
    template <typename W = QWidget> static W* find(Frmcodding* w, const char* name) {
        return w->findChild<W*>(QString::fromLatin1(name));
    }
    static void activate(Frmcodding* w) { test::BringToFront(w); }
    static void type(Frmcodding* w, const char* box, const char* text) {
        find<QLineEdit>(w, box)->setText(QString::fromLatin1(text));
    }
    static void update(Frmcodding* w) {
        QTest::mouseClick(find<QPushButton>(w, "Command1"), Qt::LeftButton);
    }
    static int pixels(DrawingSurface* s, QRgb colour) {
        return test::CountPixels(s->image(), colour);
    }
};

TEST_F(FieldCurvatureWindow, MenuAndToolbarShowTheMirrorsField) {
    test::CommitMirror("-1000", 0, "50");
    TheSheet().Txtangolo.setText("0.5");
    // Nothing closes the window between the passes, so the toolbar pass runs after the menu has
    // already opened one.
    for (bool menu : {true, false}) {
        Frmcodding* w = menu ? openFromMenu() : openFromToolbar();
        ASSERT_NE(w, nullptr) << menu;
        EXPECT_EQ(w->windowTitle(), "Field Curvature /Astigmatism");
        for (const char* name :
             {"Option1", "Option2", "Option3", "Option4", "Option5", "Option6", "Label8", "Label13",
              "Text1", "TxtScala", "Command1", "Picture1", "Picture2", "Label15"})
            EXPECT_NE(find(w, name), nullptr) << name;
        // A mirror of radius -1000 focuses at half its radius, -500.
        EXPECT_EQ(find<QLineEdit>(w, "Text1")->text(), "-500.0000");
        EXPECT_EQ(find<QLabel>(w, "Label15")->text(), "-500.0000");
        EXPECT_EQ(find<QLabel>(w, "Label1")->text(), "ANGLE");
        EXPECT_EQ(find<QLabel>(w, "Label8")->text(), "0.58756");
        EXPECT_TRUE(find<QRadioButton>(w, "Option1")->isChecked());
        EXPECT_TRUE(find<QRadioButton>(w, "Option3")->isEnabled());
        EXPECT_FALSE(find<QRadioButton>(w, "Option4")->isEnabled());
        EXPECT_EQ(find<QLabel>(w, "Label11")->text(), "");
        EXPECT_GE(w->computations(), 2) << "activation and the command";
        ASSERT_TRUE(w->result().has_value());
        // At 0.5 degrees the tangential focus of the mirror lies at 500 cos², which is 500
        // sin²(0.5°) = 0.03808 short of the plane. The sagittal focus stays on the plane, hence
        // the zero below.
        EXPECT_NEAR(w->result()->zT[10], 0.03807, 1e-5);
        EXPECT_NEAR(w->result()->zS[10], 0, 1e-6);
        EXPECT_GT(pixels(w->plot(), qRgb(255, 0, 0)), 0) << "the tangential curve";
        EXPECT_GT(pixels(w->plot(), qRgb(0, 0, 255)), 0) << "the sagittal curve";
        EXPECT_EQ(w->frame().print, FramePrint::Plain);
    }
}

TEST_F(FieldCurvatureWindow, ImagePlaneAndScaleBoxes) {
    test::CommitMirror("-1000", 0, "50");
    TheSheet().Txtangolo.setText("0.5");
    Frmcodding* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    // A copy, because the next update replaces the window's result.
    const FieldCurvatureResult at = *w->result();
    type(w, "Text1", "-499.75");
    update(w);
    ASSERT_TRUE(w->result().has_value());
    // Foci are measured from the plane in Text1, so moving it from -500 to -499.75 takes 0.25 off
    // both: about 0.038 becomes -0.212.
    EXPECT_NEAR(w->result()->zT[10], at.zT[10] - 0.25, 1e-6) << "the plane moved by +0.25";
    EXPECT_NEAR(w->result()->zS[10], at.zS[10] - 0.25, 1e-6);
    EXPECT_EQ(find<QLabel>(w, "Label15")->text(), "-500.0000") << "the reference stays";
    const int automatic = pixels(w->plot(), qRgb(255, 0, 0));
    // The curves span a few hundredths of a millimetre, so on this axis they shrink to almost a
    // straight line and cover a different number of pixels.
    type(w, "TxtScala", "100");
    update(w);
    EXPECT_NE(pixels(w->plot(), qRgb(255, 0, 0)), automatic) << "a fixed axis of +-100 mm";
}

TEST_F(FieldCurvatureWindow, OptionsChooseTheWavelengthAndFallBack) {
    test::CommitCookeTriplet();
    Frmcodding* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    const double d = w->result()->zS[10];
    QTest::mouseClick(find<QRadioButton>(w, "Option2"), Qt::LeftButton);
    ASSERT_TRUE(find<QRadioButton>(w, "Option2")->isChecked());
    ASSERT_TRUE(w->result().has_value());
    EXPECT_NE(w->result()->zS[10], d) << "the F line focuses elsewhere";
    test::SaveScreenshot(w, QStringLiteral("Frmcodding"));

    // Slot 2 loses its wavelength while chosen.
    for (int i = 1; i <= TheDesign().SurfaceCount; ++i)
        TheDesign().setIndex(2, i, 0);
    // The indices were zeroed straight in the design, so activation is what makes the window look
    // at them again.
    activate(w);
    EXPECT_TRUE(find<QRadioButton>(w, "Option1")->isChecked());
    EXPECT_FALSE(find<QRadioButton>(w, "Option2")->isEnabled());
    EXPECT_EQ(find<QLabel>(w, "Label9")->text(), "");
    ASSERT_TRUE(w->result().has_value()) << "computed at slot 1, not failed silently";
    // Exact equality holds because slot 1 is computed from the same data as on opening.
    EXPECT_DOUBLE_EQ(w->result()->zS[10], d);
}

TEST_F(FieldCurvatureWindow, AFailureClearsTheTableAndSaysSo) {
    test::CommitCookeTriplet();
    Frmcodding* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->result().has_value());
    // Set in the sheet without calling cmdupdate_Click; the window's own update is enough to meet
    // the new angle.
    TheSheet().Txtangolo.setText("80"); // the chief ray misses a lens
    update(w);
    EXPECT_FALSE(w->result().has_value());
    // The note's red is 200, the tangential curve's 255, so an exact colour count tells them
    // apart.
    EXPECT_GT(pixels(w->table(), qRgb(200, 0, 0)), 0) << "the note";
    EXPECT_EQ(pixels(w->plot(), qRgb(255, 0, 0)), 0) << "no stale curves";
    EXPECT_EQ(pixels(w->plot(), qRgb(0, 0, 255)), 0);
    // Recovery goes through activation, not the button, and must also wipe the note.
    TheSheet().Txtangolo.setText("10");
    activate(w);
    EXPECT_TRUE(w->result().has_value());
    EXPECT_EQ(pixels(w->table(), qRgb(200, 0, 0)), 0);
}

} // namespace
} // namespace voran
