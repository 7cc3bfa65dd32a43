// The two Strehl windows opened from the Analysis menu and driven through
// their controls: the opening state, an update that plots and lists, the
// AutoFocus of a spherical mirror, a design whose rays miss (a message, the
// previous plot kept), typed values that survive switching windows, and the
// help boxes.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include "analysis/program_designs.h"
#include "analysis/spectrum_picture.h"
#include "analysis/sweeps/gui/strehl_windows.h"
#include "analysis/sweeps/gui/sweep_window_fixture.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"

namespace voran {
namespace {

struct StrehlWindows : test::SweepWindowFixture {
    FrmStrehlVSFocus* focus() {
        return open<FrmStrehlVSFocus>("MnuAnlStrehlVersusFocus", "FrmStrehlVSFocus");
    }
    FrmStrehlVSWaveL* wavelength() {
        return open<FrmStrehlVSWaveL>("MnuAnlStrehlVersusWl", "FrmStrehlVSWaveL");
    }
};

TEST_F(StrehlWindows, FocusWindowPlotsAndListsTheSweep) {
    test::CommitCookeTriplet();
    main.resize(1280, 900);
    ASSERT_TRUE(main.command("MnuAnlStrehlVersusFocus")->isEnabled());
    FrmStrehlVSFocus* w = focus();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Strehl Ratio versus Focus Shift");
    for (const char* name : {"Frame1", "Frame2", "Option1", "Option6", "Label9", "Label14",
                             "Label3", "Label4", "Label8", "Text4", "Label1", "Text1", "Command1",
                             "Command2", "Picture1", "Text3", "ProgressBar1", "Label5"})
        EXPECT_NE(find(w, name), nullptr) << name;
    for (const char* name : {"Exit", "Print", "SaveasBitmap", "Help"})
        EXPECT_NE(w->menuBar()->findChild<QAction*>(name), nullptr) << name;
    const double ref = TheDesign().ReferenceBfl;
    EXPECT_EQ(test::ControlText(w, "Text1"), "0.100");
    EXPECT_EQ(test::ControlText(w, "Text4"), Fixed(ref, 3));
    EXPECT_EQ(test::ControlText(w, "Label4"), Fixed(ref, 3));
    EXPECT_EQ(test::ControlText(w, "Command1"), " Update    Strehl ");
    EXPECT_EQ(test::ControlText(w, "Text3"), "DEFOCUS       STREHL\n");
    EXPECT_EQ(test::ControlText(w, "Label9"), "0.58756");
    EXPECT_FALSE(find<QRadioButton>(w, "Option4")->isEnabled());
    EXPECT_EQ(w->result(), nullptr) << "nothing computed on opening";

    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible());
    const QStringList lines = test::ControlText(w, "Text3").split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 23) << "heading, 21 rows, the last line break";
    EXPECT_EQ(lines[0], "BFL      STREHL ");
    EXPECT_TRUE(lines[11].startsWith(Fixed(ref, 3) + "        ")) << lines[11].toStdString();
    // The paraxial focus lies well outside the best one: AutoFocus brings the
    // curve into the frame.
    find<QLineEdit>(w, "Text1")->setText("0.1");
    test::Click(w, "Command2");
    EXPECT_GT(test::CountPixels(w->plot()->image(), qRgb(0, 0, 255)), 100) << "the curve";
    test::SaveScreenshot(w, "FrmStrehlVSFocus_cooke_triplet");

    // The read-out in the caption, at the pointer's place in the plot's units.
    emit w->plot()->MouseMove(Qt::NoButton, Qt::NoModifier, 0.05, 0.8);
    const QString centre = test::ControlText(w, "Text4");
    EXPECT_EQ(w->windowTitle(), "Strehl Ratio vs Focus Shift  ----    Strehl: 0.800    Defocus : "
                                "0.0500   BFL: " +
                                    Fixed(centre.toDouble() + 0.05, 3));
}

// A typed defocus and focus stay when the user switches to the lens data
// and back, also after the reference focus moved; new wavelengths refill
// the wavelength range.
TEST_F(StrehlWindows, TypedValuesSurviveSwitchingWindows) {
    test::CommitCookeTriplet();
    FrmStrehlVSFocus* w = focus();
    ASSERT_NE(w, nullptr);
    find<QLineEdit>(w, "Text1")->setText("0.250");
    find<QLineEdit>(w, "Text4")->setText("42.5");
    switchAway(w);
    EXPECT_EQ(test::ControlText(w, "Text1"), "0.250");
    EXPECT_EQ(test::ControlText(w, "Text4"), "42.5");
    {
        test::ScriptedBoxes boxes; // a message box over the window changes nothing either
        boxes.answer(MsgResult::Ok);
        w->Help_Click();
    }
    switchAway(w);
    EXPECT_EQ(test::ControlText(w, "Text4"), "42.5");
    TheDesign().ReferenceBfl = 41.5;
    switchAway(w);
    EXPECT_EQ(test::ControlText(w, "Text4"), "42.5") << "a typed focus outlives a new reference";
    EXPECT_EQ(test::ControlText(w, "Text1"), "0.250");

    FrmStrehlVSWaveL* l = wavelength();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(test::ControlText(l, "Text1"), "0.4861");
    EXPECT_EQ(test::ControlText(l, "Text2"), "0.6563");
    find<QLineEdit>(l, "Text1")->setText("0.5");
    switchAway(l);
    EXPECT_EQ(test::ControlText(l, "Text1"), "0.5");
    TheDesign().Wavelength[2] = 0.45f;
    switchAway(l);
    EXPECT_EQ(test::ControlText(l, "Text1"), "0.4500") << "new wavelengths refill the range";
}

// AutoFocus on a sphere R -2000 (beam radius 100) centres the sweep 0.625 mm
// inside the paraxial focus, where the curve peaks.
TEST_F(StrehlWindows, AutoFocusCentresTheCurveOnTheBestFocus) {
    test::CommitMirror("-2000", 0, "100");
    FrmStrehlVSFocus* w = focus();
    ASSERT_NE(w, nullptr);
    test::Click(w, "Command2");
    ASSERT_NE(w->result(), nullptr);
    const double ref = TheDesign().ReferenceBfl;
    EXPECT_NEAR(test::ControlText(w, "Text4").toDouble() - ref, 0.625, 0.0125);
    EXPECT_EQ(test::ControlText(w, "Text4").section('.', 1).size(), 4) << "four decimals";
    const std::vector<float>& s = w->result()->plot.values;
    EXPECT_EQ(std::max_element(s.begin(), s.end()) - s.begin(), 10);
}

// Rays that miss a surface: a message says why, the plot and the table keep
// the previous sweep, the progress bar goes.
TEST_F(StrehlWindows, AFailedSweepKeepsThePreviousPlot) {
    test::CommitCookeTriplet();
    for (bool focusWindow : {true, false}) {
        SweepWindow* w = focusWindow ? static_cast<SweepWindow*>(focus())
                                     : static_cast<SweepWindow*>(wavelength());
        ASSERT_NE(w, nullptr);
        test::Click(w, "Command1");
        ASSERT_NE(w->result(), nullptr);
        const QImage before = w->plot()->image();
        const QString table = test::ControlText(w, "Text3");
        const double beam = TheDesign().EntranceBeamRadius;
        TheDesign().EntranceBeamRadius = 30; // wider than the first lens's radius
        {
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::Ok);
            test::Click(w, "Command1");
            ASSERT_EQ(boxes.seen().size(), 1u);
            EXPECT_TRUE(boxes.seen().front().prompt.startsWith("Strehl ratio not computed"))
                << boxes.seen().front().prompt.toStdString();
            boxes.answer(MsgResult::Ok);
            test::Click(w, "Command2");
            ASSERT_EQ(boxes.seen().size(), 2u);
            EXPECT_TRUE(boxes.seen().back().prompt.startsWith("AutoFocus failed"));
        }
        EXPECT_EQ(w->plot()->image(), before);
        EXPECT_EQ(test::ControlText(w, "Text3"), table);
        EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible());
        TheDesign().EntranceBeamRadius = beam;
    }
    // An empty range box says so instead of sweeping a wavelength of 0.
    FrmStrehlVSWaveL* l = wavelength();
    find<QLineEdit>(l, "Text1")->clear();
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    test::Click(l, "Command1");
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_TRUE(boxes.seen().front().prompt.contains("greater than 0"));
    EXPECT_EQ(l->result(), nullptr);
}

// The wavelength window: the range from the design's wavelengths, 41 rows,
// the curve in the strip's colours, a perfect mirror at Strehl 1.
TEST_F(StrehlWindows, WavelengthWindowColoursTheCurve) {
    test::CommitMirror("-1000", -1, "50");
    main.resize(1280, 900);
    ASSERT_TRUE(main.command("MnuAnlStrehlVersusWl")->isEnabled());
    FrmStrehlVSWaveL* w = wavelength();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Strehl  Ratio versus WaveLength");
    for (const char* name :
         {"Frame1", "Label1", "Text1", "Label2", "Text2", "Label3", "Label4", "Label8", "Text4",
          "Command1", "Command2", "Text3", "Picture1", "Picture5", "Label5", "ProgressBar1"})
        EXPECT_NE(find(w, name), nullptr) << name;
    EXPECT_EQ(test::ControlText(w, "Text1"), "0.4861");
    EXPECT_EQ(test::ControlText(w, "Text2"), "0.6563");
    EXPECT_EQ(test::ControlText(w, "Text4"), Fixed(TheDesign().ReferenceBfl, 3));
    EXPECT_EQ(test::ControlText(w, "Text3"), "WAVELENGTH         STREHL \n");
    EXPECT_GT(test::CountPixels(w->strip()->image(), qRgb(64, 247, 15)), 10) << "the green";

    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    for (const float s : w->result()->plot.values)
        EXPECT_NEAR(s, 1, 1e-5);
    const QStringList lines = test::ControlText(w, "Text3").split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 43);
    EXPECT_EQ(lines[0], "WAVELENGTH      STREHL ");
    EXPECT_EQ(lines[1], "0.486100        1.000");
    const SpectrumRgb first = StrehlSpectrum().colourOf(0.4861f);
    EXPECT_GT(test::CountPixels(w->plot()->image(), qRgb(first.r, first.g, first.b)), 10);
    EXPECT_GT(test::CountPixels(w->plot()->image(), qRgb(10, 10, 10)), 50) << "the 0.8 line";
    test::SaveScreenshot(w, "FrmStrehlVSWaveL_paraboloid");

    // One design wavelength: equal ends still plot.
    find<QLineEdit>(w, "Text2")->setText("0.4861");
    test::Click(w, "Command1");
    EXPECT_EQ(w->result()->plot.x1, w->result()->plot.x0);
    test::SaveScreenshot(w, "FrmStrehlVSWaveL_one_wavelength");
}

TEST_F(StrehlWindows, HelpBoxes) {
    test::CommitCookeTriplet();
    struct Case {
        bool focusWindow;
        const char* title;
        const char* first;
        int lines;
    };
    for (const Case& c : {Case{true, "Strehl vs Focus Shift",
                               "This feature calculates the Strehl ratio as a function of Focus "
                               "position (change in bfl).",
                               10},
                          Case{false, "Strehl vs Wavelength Help",
                               "This feature calculates the Strehl ratio as a function of "
                               "wavelength.",
                               9}}) {
        QWidget* w =
            c.focusWindow ? static_cast<QWidget*>(focus()) : static_cast<QWidget*>(wavelength());
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        w->findChild<QMenuBar*>()->findChild<QAction*>("Help")->trigger();
        ASSERT_EQ(boxes.seen().size(), 1u);
        const BoxRequest& help = boxes.seen().front();
        EXPECT_EQ(help.title, c.title);
        EXPECT_EQ(help.icon, MsgIcon::Information);
        const QStringList lines = help.prompt.split('\n');
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.front(), c.first);
    }
}

} // namespace
} // namespace voran
