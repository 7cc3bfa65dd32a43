// The wavefront map window opened from the main window's menu and toolbar
// on committed designs and driven through its controls: the focus boxes on
// activation, the update with its readouts, bar and map, AutoFocus, the
// failures, print and save.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "analysis/program_designs.h"
#include "analysis/wavefront/gui/wavefront_map_window.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "help/gui/help.h"
#include "model/sheet_rows.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"

namespace voran {
namespace {

// Program supplies the main window. The helpers find the map window and its controls by object
// name on each call, so window() yields null once the window is closed. Each test commits a design
// first, opens the window, sets controls, clicks CmdWF or Command1, then reads the labels, the
// images and result().
struct WavefrontMapWindow : ::testing::Test, test::Program {
    FrmWFront* window() { return qobject_cast<FrmWFront*>(main.childWindow("FrmWFront")); }
    FrmWFront* open(bool menu = true) {
        if (menu) {
            main.command("MnuWF")->trigger();
        } else {
            // Buttons are numbered from 1 and the walk ends at the first number that gives null. A
            // button matches by object name or by tooltip, and the loop goes on after a match.
            for (int p = 1; main.toolbarButton(p); ++p)
                if (main.toolbarButton(p)->objectName() == "WaveFront" ||
                    main.toolbarButton(p)->toolTip() == "WaveFront plot")
                    main.toolbarButton(p)->trigger();
        }
        QApplication::processEvents();
        return window();
    }
    // findChild matches the type as well as the name and gives null otherwise, so asking for a
    // QRadioButton also checks what kind of control carries the name.
    template <typename W = QWidget> static W* find(FrmWFront* w, const char* name) {
        return w->findChild<W*>(QString::fromLatin1(name));
    }
    static int pixels(DrawingSurface* s, QRgb c) { return test::CountPixels(s->image(), c); }
};

TEST_F(WavefrontMapWindow, OpensFromMenuAndToolbarWithItsControls) {
    test::CommitCookeTriplet();
    // The body closes the window at its end, so the toolbar pass cannot be satisfied by the window
    // the menu opened.
    for (bool menu : {true, false}) {
        FrmWFront* w = open(menu);
        ASSERT_NE(w, nullptr) << menu;
        EXPECT_EQ(w->windowTitle(), "Wave Front  ( Optical Path Difference )");
        for (const char* name :
             {"CmdWF",    "Command1", "Option1",    "Option6",      "Label9",       "Label14",
              "Option7",  "Option10", "ComboField", "CheckReverse", "ProgressBar1", "Label4",
              "Text1",    "Text2",    "Label15",    "Label19",      "Label20",      "Label21",
              "Label22",  "Label23",  "Label26",    "Label27",      "Label31",      "Label32",
              "Picture1", "Picture4", "Picture5"})
            EXPECT_NE(find(w, name), nullptr) << name;
        EXPECT_TRUE(find<QRadioButton>(w, "Option1")->isChecked());
        EXPECT_TRUE(find<QRadioButton>(w, "Option7")->isChecked());
        EXPECT_EQ(find<QComboBox>(w, "ComboField")->currentText(), "On-Axis");
        EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible());
        EXPECT_EQ(test::ControlText(w, "Label9"), "0.58756");
        EXPECT_EQ(test::ControlText(w, "Label14"), "") << "slot 6 is not defined";
        EXPECT_FALSE(find<QRadioButton>(w, "Option4")->isEnabled());
        // The label and the box are compared as text with four decimals, so the format is checked
        // along with the value.
        const QString bfl = QString::fromStdString(FixedText(TheDesign().ReferenceBfl, 4));
        EXPECT_EQ(test::ControlText(w, "Label4"), bfl);
        EXPECT_EQ(test::ControlText(w, "Text1"), bfl) << "an actual BFL of 0 becomes the reference";
        EXPECT_EQ(test::ControlText(w, "Text2"), "0");
        EXPECT_EQ(test::ControlText(w, "Label19"), "") << "nothing computed on opening";
        auto* exportOpd = w->menuBar()->findChild<QAction*>("ExportOPD");
        ASSERT_NE(exportOpd, nullptr);
        EXPECT_TRUE(exportOpd->isEnabled());
        QStringList entries;
        for (QAction* a : w->menuBar()->actions())
            entries << a->text();
        // Index 4 is the fifth menu. Action texts keep their ampersand, so it belongs to the name
        // looked up.
        EXPECT_EQ(entries.indexOf("&Windows"), 4) << entries.join('|').toStdString();
        EXPECT_EQ(entries.last(), "&Help");
        // Closing and reopening starts afresh.
        find<QLineEdit>(w, "Text2")->setText("-50");
        // Events run before the lookup so that any closing work left to the event loop is done.
        // The -50 typed above would show in Text2 on the next pass if the old window came back.
        w->Exit_Click();
        QApplication::processEvents();
        EXPECT_EQ(window(), nullptr);
    }
    // The last pass of the loop closes its window with no opening after it, so one more is needed
    // to check that reopening.
    FrmWFront* again = open();
    EXPECT_EQ(test::ControlText(again, "Text2"), "0");
}

// The activation examples: the reference 1523.45678 shows as "1523.4568"
// and a box that reads 0 takes it on the next activation; a typed value
// stays. A chosen slot that loses its wavelength gives way to slot 1.
TEST_F(WavefrontMapWindow, ActivationFillsTheFocusBoxes) {
    // A mirror focuses at half its radius: -3046.91356 / 2 = -1523.45678, which four decimals
    // round to -1523.4568.
    test::CommitMirror("-3046.91356", 0, "100");
    FrmWFront* w = open();
    ASSERT_NE(w, nullptr);
    // The activation a form of the program closing over the window sends.
    auto reactivate = [w] { test::CloseAFormOver(w); };
    EXPECT_EQ(test::ControlText(w, "Label4"), "-1523.4568");
    // The mirror made convex: its focus lies behind it.
    TheSheet().MSFlexGrid1.setText(1, kColRadius, "3046.91356");
    // The new radius has to be committed from the sheet before the design's reference is read.
    // Half of 3046.91356 gives the same figure as before with its sign changed.
    ASSERT_TRUE(TheSheet().cmdupdate_Click());
    ASSERT_NEAR(TheDesign().ReferenceBfl, 1523.45678, 1e-6);
    struct Case {
        const char* typed;
        const char* after;
    };
    // Empty text and "abc" count as 0 and are replaced just as "0" is. Only 12.5, a nonzero
    // number, survives the activation, while Label4 shows the reference in all four cases.
    for (const Case& c : {Case{"0", "1523.4568"}, Case{"", "1523.4568"}, Case{"abc", "1523.4568"},
                          Case{"12.5", "12.5"}}) {
        find<QLineEdit>(w, "Text1")->setText(c.typed);
        reactivate();
        EXPECT_EQ(test::ControlText(w, "Text1"), c.after) << c.typed;
        EXPECT_EQ(test::ControlText(w, "Label4"), "1523.4568");
    }
    find<QRadioButton>(w, "Option3")->click();
    // Slot 3 is emptied on each surface, from 0 up, directly in the design. The window takes
    // notice at the activation that follows, which disables Option3 and moves the choice to
    // Option1.
    for (int i = 0; i <= TheDesign().SurfaceCount; ++i)
        TheDesign().setIndex(3, i, 0);
    reactivate();
    EXPECT_FALSE(find<QRadioButton>(w, "Option3")->isEnabled());
    EXPECT_TRUE(find<QRadioButton>(w, "Option1")->isChecked()) << "no computation at an empty slot";
}

TEST_F(WavefrontMapWindow, UpdateShowsTheSphereOnAxis) {
    test::CommitMirror("-1000", 0, "50");
    main.resize(1280, 900); // room for the whole window in the screenshot
    FrmWFront* w = open();
    ASSERT_NE(w, nullptr);
    test::Click(w, "CmdWF");
    ASSERT_NE(w->result(), nullptr) << test::ControlText(w, "LblStatus").toStdString();
    const auto& r = *w->result();
    EXPECT_EQ(r.sample.size, 32);
    // Counting the cell centres of a 32 x 32 grid that lie within a circle of radius 16 cells
    // gives 203 in each quarter, 812 in all, close to pi * 16^2 = 804.
    EXPECT_EQ(r.stats.count, 812);
    // W040 = h^4 / (4 |R|^3) at the first wavelength, 0.58756 um.
    const double w040 = std::pow(50.0, 4) / (4e9) / 0.58756e-3;
    // W040 is 6.25e6 / 4e9 = 1.5625e-3 mm, about 2.66 waves. The 5% leaves room for the higher
    // terms and for grid points that stop short of the exact rim.
    EXPECT_NEAR(r.stats.pv / w040, 1, 0.05);
    EXPECT_EQ(test::ControlText(w, "Label19"), QString::fromStdString(FixedText(r.stats.pv, 4)));
    EXPECT_EQ(test::ControlText(w, "Label20"), QString::fromStdString(FixedText(r.stats.rms, 4)));
    EXPECT_EQ(test::ControlText(w, "Label21"),
              QString::fromStdString(FixedText(r.stats.strehl, 4)));
    EXPECT_EQ(test::ControlText(w, "Label22"), QString::fromStdString(FixedText(r.stats.max, 4)));
    EXPECT_EQ(test::ControlText(w, "Label23"), QString::fromStdString(FixedText(r.stats.min, 4)));
    EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible());
    // The bar is hidden but still holds 100, which shows that the run reached its end before the
    // bar was put away.
    EXPECT_EQ(find<QProgressBar>(w, "ProgressBar1")->value(), 100);
    // The corners are outside the pupil: white; the rim is red (the sphere's
    // OPD is largest there with this sign), the centre black.
    const QImage map = w->map()->image();
    EXPECT_EQ(map.pixel(1, 1), qRgb(255, 255, 255));
    const QRgb centre = map.pixel(map.width() / 2, map.height() / 2);
    EXPECT_LT(qRed(centre) + qGreen(centre), 60) << "the valley is dark";
    const QImage bar = w->colourBar()->image();
    EXPECT_EQ(bar.pixel(bar.width() / 2, 0), qRgb(255, 0, 0)) << "PEAK at the top";
    EXPECT_EQ(bar.pixel(bar.width() / 2, bar.height() - 1), qRgb(0, 0, 0)) << "VALLEY below";
    test::SaveScreenshot(w, QStringLiteral("FrmWFront_sphere_on_axis"));

    // Reverse WF swaps the extremes and keeps PV, RMS and Strehl.
    find<QCheckBox>(w, "CheckReverse")->setChecked(true);
    // A copy is needed because r refers into the result that the next update replaces.
    const WavefrontStats before = r.stats;
    test::Click(w, "CmdWF");
    ASSERT_NE(w->result(), nullptr);
    EXPECT_NEAR(w->result()->stats.max, -before.min, 1e-12);
    // With every OPD negated the new maximum is -min and the new minimum is -max, so their
    // difference is again max - min.
    EXPECT_NEAR(w->result()->stats.pv, before.pv, 1e-12);
    EXPECT_EQ(test::ControlText(w, "Label21"), QString::fromStdString(FixedText(before.strehl, 4)));
}

TEST_F(WavefrontMapWindow, TripletAtFullFieldOnAFinerGrid) {
    test::CommitCookeTriplet();
    main.resize(1280, 900);
    FrmWFront* w = open(false);
    ASSERT_NE(w, nullptr);
    find<QComboBox>(w, "ComboField")->setCurrentIndex(1);
    find<QRadioButton>(w, "Option9")->click(); // 128x128
    find<QRadioButton>(w, "Option2")->click(); // F line
    test::Click(w, "CmdWF");
    ASSERT_NE(w->result(), nullptr) << test::ControlText(w, "LblStatus").toStdString();
    EXPECT_EQ(w->result()->sample.size, 128);
    EXPECT_NEAR(w->result()->sample.wavelengthMm, 0.48613e-3, 1e-9);
    // PV is in waves. The triplet has no simple closed formula to compare with, so only a lower
    // bound is set: at full field the wavefront must be visibly aberrated.
    EXPECT_GT(w->result()->stats.pv, 0.1);
    test::SaveScreenshot(w, QStringLiteral("FrmWFront_cooke_full_field"));
}

// A paraboloid on axis is flat to rounding: one colour, readouts 0, 0, 1.
TEST_F(WavefrontMapWindow, AFlatWavefrontIsOneColour) {
    // Radius and beam are those of the sphere test. Only the conic constant changes, to -1, which
    // removes the spherical aberration on axis.
    test::CommitMirror("-1000", -1, "50");
    FrmWFront* w = open();
    test::Click(w, "CmdWF");
    ASSERT_NE(w->result(), nullptr);
    EXPECT_EQ(test::ControlText(w, "Label19"), "0.0000");
    EXPECT_EQ(test::ControlText(w, "Label20"), "0.0000");
    EXPECT_EQ(test::ControlText(w, "Label21"), "1.0000");
    const QImage map = w->map()->image();
    const int green = test::CountPixels(map, qRgb(0, 255, 0));
    const int white = test::CountPixels(map, qRgb(255, 255, 255));
    // Green and white together fill the map, so there is no third colour: rounding noise has not
    // been stretched over the colour scale. Green must also outnumber white, as a circle covers
    // about 79% of its square.
    EXPECT_EQ(green + white, map.width() * map.height());
    EXPECT_GT(green, white);
}

TEST_F(WavefrontMapWindow, AutoFocusWritesFourDecimalsAndUpdates) {
    test::CommitMirror("-1000", 0, "50");
    FrmWFront* w = open();
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    // W040 is 1.5625e-3 mm and NA is 50 / 500 = 0.1, so the shift is 0.003125 / 0.01 = 0.3125 and
    // the box should read close to -499.6875.
    const QString bfl = test::ControlText(w, "Text1");
    // Toward the mirror by 2 W040 / NA^2 = 0.3125 mm.
    EXPECT_NEAR(bfl.toDouble(), -500 + 0.3125, 0.005);
    // For "-499.6875" the size is 9 and the point is at index 4, so 9 - 4 - 1 leaves 4 decimals.
    EXPECT_EQ(bfl.size() - bfl.indexOf('.') - 1, 4) << bfl.toStdString();
    // Equality is exact on purpose: a run made with the unrounded focus would differ from the
    // number parsed from the box.
    EXPECT_EQ(w->result()->sample.refZ, Val(bfl.toStdString())) << "the update read the box back";
}

// A failure blanks the readouts, the bar and the map and says why; the old
// figures never look current.
TEST_F(WavefrontMapWindow, FailuresBlankTheReadoutsAndSayWhy) {
    test::CommitCookeTriplet();
    FrmWFront* w = open();
    // A good run comes first so that the readouts hold figures. Otherwise blank labels after a
    // failure would prove nothing.
    test::Click(w, "CmdWF");
    ASSERT_NE(w->result(), nullptr);
    ASSERT_FALSE(test::ControlText(w, "Label19").isEmpty());
    struct Case {
        const char* what;
        std::function<void()> setUp;
    };
    // The cases run in order on one window and their changes add up, so each must undo whatever
    // would make it fail for the earlier reason.
    const Case cases[] = {
        {"a ray misses a lens at 80 degrees",
         [&] {
             TheSheet().Txtangolo.setText("80");
             find<QComboBox>(w, "ComboField")->setCurrentIndex(1);
         }},
        {"a chosen slot whose indices were removed",
         [&] {
             // Back on axis the 80 degrees no longer matter, so this failure comes from the
             // missing indices alone.
             find<QComboBox>(w, "ComboField")->setCurrentIndex(0);
             find<QRadioButton>(w, "Option2")->click();
             // Slot 2 is chosen before it is emptied, because a slot found empty on activation is
             // disabled. No activation is sent here, so Option2 stays chosen and the update itself
             // has to fail.
             for (int i = 1; i <= TheDesign().SurfaceCount; ++i)
                 TheDesign().setIndex(2, i, 0);
         }},
    };
    for (const Case& c : cases) {
        c.setUp();
        test::Click(w, "CmdWF");
        EXPECT_EQ(w->result(), nullptr) << c.what;
        for (const char* name : {"Label19", "Label20", "Label21", "Label22", "Label23"})
            EXPECT_EQ(test::ControlText(w, name), "") << c.what << " " << name;
        EXPECT_FALSE(test::ControlText(w, "LblStatus").isEmpty()) << c.what;
        EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible()) << c.what;
        const QImage map = w->map()->image();
        EXPECT_EQ(test::CountPixels(map, qRgb(255, 255, 255)), map.width() * map.height())
            << c.what;
    }
    // Back to sound settings: the status line clears.
    find<QRadioButton>(w, "Option1")->click();
    // Neither case touched the indices of slot 1 and the field is still on axis, so this run
    // succeeds.
    test::Click(w, "CmdWF");
    ASSERT_NE(w->result(), nullptr);
    EXPECT_EQ(test::ControlText(w, "LblStatus"), "");

    // A focusing that fails keeps the box and says why.
    find<QLineEdit>(w, "Text1")->setText("41.5");
    // Slot 1 is now emptied as well, so focusing has nothing to trace. The 41.5 is neither 0 nor
    // the reference, so any rewriting of the box would show.
    for (int i = 1; i <= TheDesign().SurfaceCount; ++i)
        TheDesign().setIndex(1, i, 0);
    test::Click(w, "Command1");
    EXPECT_EQ(test::ControlText(w, "Text1"), "41.5");
    EXPECT_FALSE(test::ControlText(w, "LblStatus").isEmpty());
}

TEST_F(WavefrontMapWindow, PrintsSavesAndShowsItsHelp) {
    test::CommitCookeTriplet();
    FrmWFront* w = open();
    test::Click(w, "CmdWF");
    const QImage saved = test::PrintAndSave(w->menuBar()->findChild<QAction*>("WFPrint"),
                                            w->menuBar()->findChild<QAction*>("SaveImage"));
    // The saved picture is at least as wide as the window, so it cannot be the map alone.
    EXPECT_GE(saved.width(), w->width());
    // Help opens the wavefront page in the help viewer, modal.
    QString viewer;
    // The timer must be set before the action is triggered: a modal viewer holds trigger() until
    // it closes, and this callback runs in the viewer's own event loop. Name and title are kept as
    // text because the viewer is closed here.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        viewer = modal->objectName() + " " + modal->windowTitle();
        modal->close();
    });
    w->menuBar()->findChild<QAction*>("Help")->trigger();
    EXPECT_EQ(HelpTopicKey(), "WaveFront");
    EXPECT_TRUE(viewer.startsWith("FrmGuida ")) << viewer.toStdString();
    // "FrmGuida " with its space is 9 characters, so anything longer means the title is not empty.
    EXPECT_GT(viewer.size(), 9) << "the page has its caption";
}

} // namespace
} // namespace voran
