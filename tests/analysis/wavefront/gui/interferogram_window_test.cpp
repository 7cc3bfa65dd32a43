// The interferogram window opened from the menu and the toolbar and driven
// through its controls: its defaults and field display, readouts equal to
// the wavefront map's, the fringes in three colours, a tilt that changes
// only the picture, a refused fringe step and its help.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "analysis/program_designs.h"
#include "analysis/wavefront/gui/interferogram_window.h"
#include "analysis/wavefront/gui/wavefront_map_window.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct InterferogramWindow : ::testing::Test, test::Program {
    FrmInterferogram* window() {
        return qobject_cast<FrmInterferogram*>(main.childWindow("FrmInterferogram"));
    }
    FrmInterferogram* open(bool menu = true) {
        if (menu) {
            main.command("MnuAnlInterferogram")->trigger();
        } else {
            for (int p = 1; main.toolbarButton(p); ++p)
                if (main.toolbarButton(p)->objectName() == "Interferogram")
                    main.toolbarButton(p)->trigger();
        }
        QApplication::processEvents();
        return window();
    }
    template <typename W = QWidget> static W* find(QWidget* w, const char* name) {
        return w->findChild<W*>(QString::fromLatin1(name));
    }
};

TEST_F(InterferogramWindow, OpensFromMenuAndToolbarWithItsDefaults) {
    test::CommitCookeTriplet();
    for (bool menu : {true, false}) {
        FrmInterferogram* w = open(menu);
        ASSERT_NE(w, nullptr) << menu;
        EXPECT_EQ(w->windowTitle(), "Interferogram");
        for (const char* name :
             {"CmdInterF", "Cmdsutofocus", "Option1", "Option6",  "Option7",
              "Option10",  "Text1",        "Text2",   "Text3",    "Text4",
              "Text5",     "Combo1",       "Label4",  "Label6",   "Label8",
              "Label15",   "Label19",      "Label21", "Picture5", "ProgressBar1"})
            EXPECT_NE(find(w, name), nullptr) << name;
        EXPECT_TRUE(find<QRadioButton>(w, "Option1")->isChecked());
        EXPECT_TRUE(find<QRadioButton>(w, "Option8")->isChecked()) << "64x64";
        EXPECT_EQ(test::ControlText(w, "Text3"), "0.5");
        EXPECT_EQ(test::ControlText(w, "Text4"), "0");
        EXPECT_EQ(test::ControlText(w, "Text5"), "0");
        EXPECT_EQ(find<QComboBox>(w, "Combo1")->currentText(), "Grey");
        EXPECT_EQ(find<QComboBox>(w, "Combo1")->count(), 3);
        EXPECT_EQ(test::ControlText(w, "Label21"), "10") << "the Y half-field angle";
        const QString bfl = QString::fromStdString(FixedText(TheDesign().ReferenceBfl, 4));
        EXPECT_EQ(test::ControlText(w, "Text1"), bfl);
        EXPECT_EQ(test::ControlText(w, "Label6"), "") << "nothing computed on opening";
        w->Exit_Click();
        QApplication::processEvents();
        EXPECT_EQ(window(), nullptr);
    }
}

// Same design, wavelength, grid and focus: the interferogram's readouts are
// the full-field map's, and a test-plate tilt changes only the picture.
TEST_F(InterferogramWindow, ReadoutsEqualTheMapsAndIgnoreTheTilt) {
    test::CommitCookeTriplet();
    main.resize(1280, 900);
    main.command("MnuWF")->trigger();
    QApplication::processEvents();
    auto* map = qobject_cast<FrmWFront*>(main.childWindow("FrmWFront"));
    ASSERT_NE(map, nullptr);
    find<QComboBox>(map, "ComboField")->setCurrentIndex(1);
    find<QRadioButton>(map, "Option8")->click(); // 64x64
    find<QRadioButton>(map, "Option2")->click();
    test::Click(map, "CmdWF");
    ASSERT_NE(map->result(), nullptr);

    FrmInterferogram* w = open();
    find<QRadioButton>(w, "Option2")->click();
    test::Click(w, "CmdInterF");
    ASSERT_NE(w->result(), nullptr) << test::ControlText(w, "LblStatus").toStdString();
    EXPECT_EQ(test::ControlText(w, "Label6"), test::ControlText(map, "Label19"));
    EXPECT_EQ(test::ControlText(w, "Label8"), test::ControlText(map, "Label20"));
    EXPECT_EQ(test::ControlText(w, "Label19"), test::ControlText(map, "Label21"));
    EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible());
    test::SaveScreenshot(w, QStringLiteral("FrmInterferogram_cooke_triplet"));

    const QImage untilted = w->picture()->image();
    find<QLineEdit>(w, "Text4")->setText("3");
    find<QLineEdit>(w, "Text5")->setText("-2");
    test::Click(w, "CmdInterF");
    ASSERT_NE(w->result(), nullptr);
    EXPECT_EQ(test::ControlText(w, "Label6"), test::ControlText(map, "Label19"));
    EXPECT_EQ(test::ControlText(w, "Label8"), test::ControlText(map, "Label20"));
    EXPECT_EQ(test::ControlText(w, "Label19"), test::ControlText(map, "Label21"));
    EXPECT_NE(w->picture()->image(), untilted);
    test::SaveScreenshot(w, QStringLiteral("FrmInterferogram_cooke_triplet_tilted"));
}

// A flat wavefront with a Y tilt: straight fringes in the chosen colour;
// the corners, outside the pupil, white in every mode.
TEST_F(InterferogramWindow, FringesInThreeColours) {
    test::CommitMirror("-2000", -1, "50");
    FrmInterferogram* w = open();
    find<QLineEdit>(w, "Text4")->setText("2");
    find<QRadioButton>(w, "Option7")->click(); // 32x32
    struct Case {
        int index;
        int r, g, b; // 1 where the channel carries the brightness
    };
    for (const Case& c : {Case{0, 1, 1, 1}, Case{1, 1, 0, 0}, Case{2, 0, 1, 0}}) {
        find<QComboBox>(w, "Combo1")->setCurrentIndex(c.index);
        test::Click(w, "CmdInterF");
        ASSERT_NE(w->result(), nullptr);
        const QImage img = w->picture()->image();
        EXPECT_EQ(img.pixel(1, 1), qRgb(255, 255, 255)) << c.index;
        EXPECT_EQ(img.pixel(img.width() - 2, img.height() - 2), qRgb(255, 255, 255)) << c.index;
        // Down the middle column: brightness by row, on the chosen channels only.
        int brightest = 0, darkest = 255;
        for (int y = img.height() / 10; y < img.height() * 9 / 10; ++y) {
            const QRgb p = img.pixel(img.width() / 2, y);
            const int v = std::max({qRed(p), qGreen(p), qBlue(p)});
            EXPECT_EQ(qRed(p), c.r * v) << c.index << " row " << y;
            EXPECT_EQ(qGreen(p), c.g * v) << c.index << " row " << y;
            EXPECT_EQ(qBlue(p), c.b * v) << c.index << " row " << y;
            // The same along the row (to the rounding of a flat wavefront's
            // last bits): straight fringes.
            const QRgb q = img.pixel(img.width() / 2 + img.width() / 10, y);
            EXPECT_LE(std::abs(qRed(q) - qRed(p)) + std::abs(qGreen(q) - qGreen(p)) +
                          std::abs(qBlue(q) - qBlue(p)),
                      3)
                << c.index << " row " << y;
            brightest = std::max(brightest, v);
            darkest = std::min(darkest, v);
        }
        EXPECT_GE(brightest, 240) << c.index;
        EXPECT_LE(darkest, 15) << c.index;
    }
}

// A fringe step below 0 is refused with its reason before anything is
// traced: no picture, no readouts. One that reads as 0 (typed, or not a
// number) shows the wavefront's readouts and a blank picture.
TEST_F(InterferogramWindow, RefusesAFringeStepThatDrawsNoFringes) {
    test::CommitCookeTriplet();
    FrmInterferogram* w = open();
    test::Click(w, "CmdInterF");
    ASSERT_NE(w->result(), nullptr);
    const QString pv = test::ControlText(w, "Label6");
    const struct {
        const char* step;
        bool readouts;
    } cases[] = {{"-0.5", false}, {"0", true}, {"abc", true}, {"", true}};
    for (const auto& c : cases) {
        find<QLineEdit>(w, "Text3")->setText(c.step);
        test::Click(w, "CmdInterF");
        EXPECT_EQ(w->result(), nullptr) << c.step;
        EXPECT_TRUE(test::ControlText(w, "LblStatus").contains("OPD per Fringe")) << c.step;
        EXPECT_EQ(test::ControlText(w, "Label6"), c.readouts ? pv : QString()) << c.step;
        const QImage img = w->picture()->image();
        EXPECT_EQ(test::CountPixels(img, qRgb(255, 255, 255)), img.width() * img.height())
            << c.step;
    }
    find<QLineEdit>(w, "Text3")->setText("0.5");
    test::Click(w, "CmdInterF");
    ASSERT_NE(w->result(), nullptr);
    // At most the grid its fringes are shown from is named.
    EXPECT_FALSE(test::ControlText(w, "LblStatus").contains("OPD per Fringe"));
}

TEST_F(InterferogramWindow, HelpIsAMessageBox) {
    test::CommitCookeTriplet();
    FrmInterferogram* w = open();
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    w->menuBar()->findChild<QAction*>("Help")->trigger();
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].title, "INTERFEROGRAM");
    EXPECT_EQ(boxes.seen()[0].prompt.count(QLatin1Char('\n')), 11);
    EXPECT_TRUE(boxes.seen()[0].prompt.startsWith("This window displays the wavefront aberration"));
}

} // namespace
} // namespace voran
