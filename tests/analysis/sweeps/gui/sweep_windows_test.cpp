// The RMS wavefront windows (against wavelength, focus and field) and the
// Strehl-against-field window, opened from the Analysis menu and driven
// through their controls: controls and menus, an Update that plots and
// lists, the read-out in the caption, help, print and save; then what each
// sweeps: the AutoFocus at the bottom of the focus curve, the field of the
// lens data (angles or a finite object's height), the wavelength range.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include "analysis/program_designs.h"
#include "analysis/spectrum_picture.h"
#include "analysis/sweeps/gui/rms_wavefront_windows.h"
#include "analysis/sweeps/gui/strehl_windows.h"
#include "analysis/sweeps/gui/sweep_window_fixture.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"

namespace voran {
namespace {

struct SweepWindows : test::SweepWindowFixture {};

// What every window shows and does, from its menu item on the Cooke triplet.
TEST_F(SweepWindows, EachWindowFromItsMenu) {
    struct Case {
        const char* command;
        const char* window;
        const char* caption;
        const char* command1;
        const char* table;   // before the first Update
        const char* heading; // after it
        int rows;
        const char* helpTitle;
        const char* helpFirst;
        int helpLines;
        const char* readout;     // at (0.05, 0.5)
        const char* restCaption; // outside the plot
        std::vector<const char*> controls;
    };
    const std::vector<const char*> slotControls = {
        "Frame1",   "Frame2",   "Option1",  "Option6", "Label9",       "Label14",
        "Label1",   "Text1",    "Label3",   "Label4",  "Label8",       "Text4",
        "Command1", "Command2", "Picture1", "Text3",   "ProgressBar1", "Label5"};
    const Case cases[] = {
        {"MnuAnlRmsWFvsWL",
         "FrmRMSwavefrontVSWL",
         "RMS-WaveFront vs. WaveLength",
         "Update RMS",
         "WAVELENGTH         RMS\n",
         "WAVELENGTH      RMS ",
         41,
         "RMS wavefront vs Wavelength Help",
         "This feature calculates the RMS wavefront as a function of wavelength.",
         8,
         "RMS wavefront vs. WaveLength  ----    RMS: 0.500  WaveLength: 0.050000",
         "RMS wavefront vs. Wavelength  ----   ",
         {"Frame1", "Label1", "Text1", "Label2", "Text2", "Label3", "Label4", "Label8", "Text4",
          "Command1", "Command2", "Picture1", "Picture5", "Text3", "Label5", "ProgressBar1"}},
        {"MnuAnlRmsWFvsFocus", "FrmRMSwavefrontVSFocus", "RMS-WaveFront vs. Focus Shift",
         " Update    RMS ", "DEFOCUS       RMS\n", "BFL             RMS ", 21,
         "RMS Wavefront vs. Focus Shift",
         "This feature calculates the RMS Wavefront as a function of Focus position (change in "
         "bfl).",
         10, nullptr, "RMS WaveFront vs Focus Shift  ----   ", slotControls},
        {"MnuAnlStrehlVersusField", "FrmStrehlVSField", "Strehl Ratio vs. Field",
         " Update    Strehl ", "FIELD       STREHL\n", "FIELD        STREHL ", 21,
         "Strehl vs Field", "This feature calculates the Strehl ratio as a function of the Field .",
         10, "Strehl Ratio vs Field  ----    Strehl: 0.500    Field : 0.0500",
         "Strehl Ratio vs Field  ----   ", slotControls},
        {"MnuAnlRmsWFvsField", "FrmRMSwavefrontVSField", "RMS-WaveFront vs. Field",
         " Update    RMS ", "FIELD       RMS\n", "FIELD         RMS ", 21, "RMS vs. Field",
         "This feature calculates the RMS wavefront as a function of the Field .", 9,
         "RMS wavefront vs. Field  ----    RMS: 0.500    Field : 0.0500",
         "RMS wavefront vs. Field  ----   ", slotControls},
    };
    test::CommitCookeTriplet();
    main.resize(1280, 900);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_TRUE(main.command(c.command)->isEnabled());
        SweepWindow* w = open(c.command, c.window);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), c.caption);
        for (const char* name : c.controls)
            EXPECT_NE(find(w, name), nullptr) << name;
        for (const char* name : {"Exit", "Print", "SaveasBitmap", "Help"})
            EXPECT_NE(w->menuBar()->findChild<QAction*>(name), nullptr) << name;
        const auto* windows = w->menuBar()->findChild<QMenu*>("MnuWindow");
        ASSERT_NE(windows, nullptr);
        EXPECT_EQ(windows->title(), "&Window");
        EXPECT_EQ(test::ControlText(w, "Command1"), c.command1);
        EXPECT_EQ(test::ControlText(w, "Command2"), "AutoFocus");
        EXPECT_EQ(test::ControlText(w, "Text3"), c.table);
        EXPECT_EQ(test::ControlText(w, "Text4"), Fixed(TheDesign().ReferenceBfl, 3));
        EXPECT_EQ(w->result(), nullptr) << "nothing computed on opening";

        test::Click(w, "Command2");
        ASSERT_NE(w->result(), nullptr);
        EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible());
        const QStringList table = lines(w);
        ASSERT_EQ(table.size(), c.rows + 1);
        EXPECT_EQ(table.front(), c.heading);
        EXPECT_GT(test::InkedPixels(w->plot()->image()), 1000) << "a plot";
        test::SaveScreenshot(w, QString::fromLatin1(c.window) + "_cooke_triplet");

        emit w->plot()->MouseMove(Qt::NoButton, Qt::NoModifier, 0.05, 0.5);
        if (c.readout)
            EXPECT_EQ(w->windowTitle(), c.readout);
        else
            EXPECT_EQ(w->windowTitle(),
                      "RMS WaveFront vs Focus Shift  ----    RMS: 0.500    Defocus : 0.0500   "
                      "BFL: " +
                          Fixed(test::ControlText(w, "Text4").toDouble() + 0.05, 3));
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w->plot()->parentWidget(), &move);
        EXPECT_EQ(w->windowTitle(), c.restCaption);

        {
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::Ok);
            w->menuBar()->findChild<QAction*>("Help")->trigger();
            ASSERT_EQ(boxes.seen().size(), 1u);
            const BoxRequest& help = boxes.seen().front();
            EXPECT_EQ(help.title, c.helpTitle);
            EXPECT_EQ(help.icon, MsgIcon::Information);
            const QStringList helpLines = help.prompt.split('\n');
            EXPECT_EQ(helpLines.size(), c.helpLines);
            EXPECT_EQ(helpLines.front(), c.helpFirst);
        }
        const QImage saved = test::PrintAndSave(w->menuBar()->findChild<QAction*>("Print"),
                                                w->menuBar()->findChild<QAction*>("SaveasBitmap"));
        EXPECT_GE(saved.width(), w->width());
    }
}

// AutoFocus on a sphere R -2000 (beam radius 100) moves the focus 0.625 mm
// inside the paraxial one; the focus curve around it bottoms in its middle,
// and the table lists A - D .. A + D. A negative defocus runs the table
// downwards.
TEST_F(SweepWindows, FocusWindowBottomsAtTheAutoFocus) {
    test::CommitMirror("-2000", 0, "100");
    SweepWindow* w = open("MnuAnlRmsWFvsFocus", "FrmRMSwavefrontVSFocus");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(test::ControlText(w, "Text1"), "0.100");
    test::Click(w, "Command2");
    ASSERT_NE(w->result(), nullptr);
    const double ref = TheDesign().ReferenceBfl;
    const double best = test::ControlText(w, "Text4").toDouble();
    EXPECT_NEAR(best - ref, 0.625, 0.0125);
    EXPECT_EQ(test::ControlText(w, "Text4").section('.', 1).size(), 4) << "four decimals";
    const std::vector<float>& v = w->result()->plot.values;
    EXPECT_EQ(std::min_element(v.begin(), v.end()) - v.begin(), 10);
    QStringList table = lines(w);
    ASSERT_EQ(table.size(), 22);
    EXPECT_TRUE(table[1].startsWith(Fixed(best - 0.1, 3) + " ")) << table[1].toStdString();
    EXPECT_TRUE(table[11].startsWith(Fixed(best, 3) + " "));
    EXPECT_TRUE(table[21].startsWith(Fixed(best + 0.1, 3) + " "));
    EXPECT_GT(test::CountPixels(w->plot()->image(), qRgb(0, 0, 0)), 20) << "the centre line";

    find<QLineEdit>(w, "Text1")->setText("-0.1");
    test::Click(w, "Command1");
    table = lines(w);
    EXPECT_TRUE(table[1].startsWith(Fixed(best + 0.1, 3) + " ")) << table[1].toStdString();
    EXPECT_TRUE(table[21].startsWith(Fixed(best - 0.1, 3) + " "));

    // No defocus: 21 equal values still plot, over a widened scale.
    find<QLineEdit>(w, "Text1")->setText("0");
    test::Click(w, "Command1");
    table = lines(w);
    EXPECT_TRUE(table[1].startsWith(Fixed(best, 3) + " "));
    EXPECT_GT(test::InkedPixels(w->plot()->image()), 1000) << "a grid, not a cleared plot";
    test::SaveScreenshot(w, "FrmRMSwavefrontVSFocus_no_defocus");
}

// The field windows sweep the lens data's field: the angles of an object at
// infinity (a paraboloid's coma rising from 0), or the height of a finite
// object on its own side.
TEST_F(SweepWindows, FieldWindowsFollowTheLensDataField) {
    test::CommitMirror("-1000", -1, "50");
    TheSheet().Txtangolo.setText("0.1");
    for (const auto& [command, window] :
         {std::pair{"MnuAnlRmsWFvsField", "FrmRMSwavefrontVSField"},
          std::pair{"MnuAnlStrehlVersusField", "FrmStrehlVSField"}}) {
        SCOPED_TRACE(window);
        SweepWindow* w = open(command, window);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(test::ControlText(w, "Label1"), "Field Angle");
        EXPECT_EQ(test::ControlText(w, "Text1"), "0.1");
        test::Click(w, "Command1");
        ASSERT_NE(w->result(), nullptr);
        const std::vector<double>& rms = w->result()->rms;
        EXPECT_LT(rms.front(), 1e-6);
        for (std::size_t k = 1; k < rms.size(); ++k)
            EXPECT_GT(rms[k], rms[k - 1]) << k;
        const QStringList table = lines(w);
        ASSERT_EQ(table.size(), 22);
        EXPECT_TRUE(table[1].startsWith("0.000        ")) << table[1].toStdString();
        EXPECT_TRUE(table[21].startsWith("0.100        ")) << table[21].toStdString();
        if (w->kind() == SweepKind::StrehlVsField) {
            EXPECT_TRUE(table[1].endsWith("1.000"));
        }
        test::SaveScreenshot(w, QString::fromLatin1(window) + "_paraboloid");
    }

    // A finite object of negative height: its height shown, its side traced.
    TheDesign().ObjectDistance = 5000;
    TheDesign().ObjectHeight = -10;
    SweepWindow* w = open("MnuAnlStrehlVersusField", "FrmStrehlVSField");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(test::ControlText(w, "Label1"), "Object Height");
    EXPECT_EQ(test::ControlText(w, "Text1"), "-10");
    find<QLineEdit>(w, "Text4")->setText("-555.6");
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    EXPECT_EQ(w->result()->plot.x1, 10.0f);
    EXPECT_TRUE(lines(w)[21].startsWith("10.000        "));
}

// The wavelength window: the range from the design's wavelengths, 41 rows
// from the rounded ends, the curve in the strip's colours with the
// diffraction limit marked; one wavelength or a perfect mirror still plot.
TEST_F(SweepWindows, WavelengthWindowPlotsTheRange) {
    test::CommitCookeTriplet();
    SweepWindow* w = open("MnuAnlRmsWFvsWL", "FrmRMSwavefrontVSWL");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(test::ControlText(w, "Text1"), "0.4861");
    EXPECT_EQ(test::ControlText(w, "Text2"), "0.6563");
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    QStringList table = lines(w);
    ASSERT_EQ(table.size(), 42);
    EXPECT_TRUE(table[1].startsWith("0.486100        "));
    EXPECT_TRUE(table[41].startsWith("0.656300        "));
    const SpectrumRgb first = RmsSpectrum().colourOf(0.4861f);
    EXPECT_GT(test::CountPixels(w->plot()->image(), qRgb(first.r, first.g, first.b)), 10);

    // A perfect mirror: RMS 0 everywhere, the 0.072 line over a nominal scale.
    test::CommitMirror("-1000", -1, "50");
    w = open("MnuAnlRmsWFvsWL", "FrmRMSwavefrontVSWL");
    ASSERT_NE(w, nullptr);
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    EXPECT_GT(test::CountPixels(w->plot()->image(), qRgb(10, 10, 10)), 50) << "Diffr.L.";
    test::SaveScreenshot(w, "FrmRMSwavefrontVSWL_paraboloid");

    // One wavelength: equal ends still plot and list.
    find<QLineEdit>(w, "Text2")->setText(test::ControlText(w, "Text1"));
    test::Click(w, "Command1");
    EXPECT_EQ(w->result()->plot.x1, w->result()->plot.x0);
    table = lines(w);
    EXPECT_EQ(table[1].left(8), table[41].left(8));
}

// Ends that coincide (one wavelength typed at both ends, a defocus of 0):
// the widened plot stands, and none of its texts (the range title, the
// labels of the ends, the values) is written over another.
TEST_F(SweepWindows, EqualEndsKeepEveryTextApart) {
    test::CommitCookeTriplet();
    const struct {
        const char* command;
        const char* window;
        std::vector<std::pair<const char*, const char*>> typed;
    } cases[] = {
        {"MnuAnlRmsWFvsWL", "FrmRMSwavefrontVSWL", {{"Text1", "0.5876"}, {"Text2", "0.5876"}}},
        {"MnuAnlStrehlVersusWl", "FrmStrehlVSWaveL", {{"Text1", "0.5876"}, {"Text2", "0.5876"}}},
        {"MnuAnlRmsWFvsFocus", "FrmRMSwavefrontVSFocus", {{"Text1", "0"}}},
        {"MnuAnlStrehlVersusFocus", "FrmStrehlVSFocus", {{"Text1", "0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        SweepWindow* w = open(c.command, c.window);
        ASSERT_NE(w, nullptr);
        for (const auto& [box, text] : c.typed)
            test::Program::retype(find<QLineEdit>(w, box), QString::fromLatin1(text));
        test::Click(w, "Command1");
        ASSERT_NE(w->result(), nullptr);
        ASSERT_EQ(w->result()->plot.x0, w->result()->plot.x1);
        const std::vector<DrawnText>& texts = w->plot()->drawnTexts();
        ASSERT_GT(texts.size(), 3u);
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(texts[i].box.intersects(texts[j].box))
                    << texts[i].text.toStdString() << " over " << texts[j].text.toStdString();
        test::SaveScreenshot(w, QStringLiteral("%1_equal_ends").arg(c.window));
    }
}

// "Diffr.L." names the line of 0.072 waves beside its right end, where that
// line is in the picture: over a perfect mirror's nominal scale; over a
// small sphere's hundredth of a wave the line lies far above the picture,
// and its name is left out with it.
TEST_F(SweepWindows, TheDiffractionLimitIsNamedOnlyWhereItsLineIs) {
    const struct {
        const char* name;
        double conic;
        const char* beam;
        bool named;
    } cases[] = {{"paraboloid", -1, "50", true}, {"small_sphere", 0, "25", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::CommitMirror("-1000", c.conic, c.beam);
        SweepWindow* w = open("MnuAnlRmsWFvsWL", "FrmRMSwavefrontVSWL");
        ASSERT_NE(w, nullptr);
        test::Click(w, "Command1");
        ASSERT_NE(w->result(), nullptr);
        const std::vector<float>& rms = w->result()->plot.values;
        EXPECT_LT(*std::max_element(rms.begin(), rms.end()), 0.072) << "both beat the limit";
        const DrawingSurface& p = *w->plot();
        const QPointF end = p.ToPixels(w->result()->plot.x1, 0.072);
        EXPECT_EQ(QRectF(0, 0, p.width(), p.height()).contains(end), c.named);
        const DrawnText* name = test::DrawnTextNamed(p, QStringLiteral("Diffr.L."));
        ASSERT_EQ(name != nullptr, c.named);
        if (c.named) {
            EXPECT_GE(name->box.left(), end.x());
            EXPECT_NEAR(name->box.center().y(), end.y(), 2);
        }
        test::SaveScreenshot(w, QStringLiteral("FrmRMSwavefrontVSWL_limit_%1").arg(c.name));
    }
}

// Rays that miss a surface: a message says why, the previous plot and table
// stay; the activation keeps a typed focus.
TEST_F(SweepWindows, AFailedUpdateSaysSoAndKeepsThePlot) {
    test::CommitCookeTriplet();
    SweepWindow* w = open("MnuAnlRmsWFvsField", "FrmRMSwavefrontVSField");
    ASSERT_NE(w, nullptr);
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    const QImage before = w->plot()->image();
    const QString table = test::ControlText(w, "Text3");
    TheDesign().EntranceBeamRadius = 30;
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok).answer(MsgResult::Ok);
        test::Click(w, "Command1");
        test::Click(w, "Command2");
        ASSERT_EQ(boxes.seen().size(), 2u);
        EXPECT_TRUE(boxes.seen().front().prompt.startsWith("RMS wavefront not computed"));
        EXPECT_TRUE(boxes.seen().back().prompt.startsWith("AutoFocus failed"));
    }
    EXPECT_EQ(w->plot()->image(), before);
    EXPECT_EQ(test::ControlText(w, "Text3"), table);
    EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible());
}

} // namespace
} // namespace voran
