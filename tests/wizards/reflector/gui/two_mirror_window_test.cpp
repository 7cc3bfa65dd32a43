// The two-mirror windows driven as a user drives them: opened from the menu,
// the worked example typed box by box, the calculation and every writer
// pressed, and the lens data read back.
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "gui_test_support.h"
#include "model/design.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"
#include "wizards/common/commit_predesign.h"
#include "wizards/common/gui/design_chooser.h"
#include "wizards/reflector/gui/two_mirror_window.h"

namespace voran {
namespace {

// Three tables of inputs and expected texts drive the tests: each window is opened from its menu
// command, its boxes are filled by keystrokes, and its labels, writer buttons and committed
// surfaces are compared with the table. The fixture's helpers carry that sequence, and it has to
// run in order, because the writer buttons are enabled only by a calculation that yields a layout.
// Further tests feed inputs that fail outright or that give a layout without light shields, and
// check what the window keeps. The last one reaches the same windows through the chooser dialog.
// Design and sheet are global state, so a commit from one window is still there when the next one
// opens.
struct Text {
    const char* name;
    const char* text;
};

// One window under test: how to open it, what it must display, and which buttons write its result
// into the lens data. Captions and label texts are compared exactly, so sign, decimals and
// spelling all count.
struct WindowCase {
    const char* command;
    const char* window;
    const char* caption;
    const char* helpTitle;
    std::vector<Text> example; // typed into the boxes
    // The first entry is read a second time after the commits, to see that the window still shows
    // its results.
    std::vector<Text> shown;   // labels after the calculation
    // Button name and the form whose conics that button must write.
    std::vector<std::pair<const char*, TwoMirrorForm>> writers;
};

// The order matters: the tests below pick windows by position, and the chooser test expects button
// index 0, 1 and 2 to open these same entries. The figures can be checked by hand. In the first
// entry 3000 / 750 gives the magnification 4.000, the primary radius is -2 * 750 = -1500.000, the
// secondary sits (750 + 200) / (4 + 1) = 190 before the primary focus, so the separation is 750 -
// 190 = 560, and the classical secondary conic is -(5/3)^2 = -2.7778.
const WindowCase kWindows[] = {
    {"MnuTelDesCass",
     "Frmcassegrain",
     "Two Mirror Cassegrain type",
     "Two-mirrors Cassegrain-type Predesign",
     {{"Text1", "3000"}, {"Text2", "750"}, {"Text3", "250"}, {"Text4", "200"}, {"Text5", "30"}},
     {{"Label59", "-1500.000"}, {"Label15", "-506.666"}, {"Label16", "-560.000"},
      {"Label17", "68.93"},     {"Label18", "4.000"},    {"Label19", "760.000"},
      {"Label20", "27.57"},     {"Label21", "12.00"},    {"Label52", "71.77"},
      {"Label53", "276.03"},    {"Label54", "96.14"},    {"Label55", "55.14"},
      {"Label29", "-1"},        {"Label30", "-2.7778"},  {"Label31", "-0.7031"},
      {"Label32", "0"},         {"Label33", "-1.0424"},  {"Label34", "-3.1746"},
      {"Label35", "0"},         {"Label36", "6.5789"}},
     {{"CommandCass", TwoMirrorForm::Classical},
      {"CommandDall", TwoMirrorForm::DallKirkham},
      {"CommandRitchey", TwoMirrorForm::RitcheyChretien},
      {"CommandPress", TwoMirrorForm::PressmannCamichel}}},
    {"MnuTelDesGreg",
     "Frmgregory",
     "Two-Mirror Gregory type",
     "Two-mirrors Gregory type Predesign",
     {{"Text1", "2400"}, {"Text2", "600"}, {"Text3", "150"}, {"Text4", "150"}, {"Text5", "15"}},
     {{"Label24", "-1200.000"},
      {"Label15", "400.000"},
      {"Label16", "-850.000"},
      {"Label17", "67.81"},
      {"Label26", "250.00"},
      {"Label18", "-4.000"},
      {"Label19", "1000.000"},
      {"Label20", "45.21"},
      {"Label21", "16.00"},
      {"Label36", "-1"},
      {"Label45", "-0.3600"},
      {"Label46", "-0.9632"},
      {"Label48", "-0.4052"},
      {"Label49", "0"},
      {"Label50", "-1.5888"},
      {"Label51", "-1.2930"},
      {"Label52", "0"}},
     {{"CommandClassic", TwoMirrorForm::Classical},
      {"CommandAplan", TwoMirrorForm::RitcheyChretien},
      {"CommandPrimsfer", TwoMirrorForm::PressmannCamichel},
      {"CommandSecsfer", TwoMirrorForm::DallKirkham}}},
    {"MnuTelDesCouder",
     "FrmCouder",
     "Two-mirror Couder-Schwarschild type",
     "Two-mirrors Schwarzschild-Couder type Predesign",
     {{"Text1", "1000"}, {"Text2", "30"}, {"Text3", "250"}},
     {{"Label59", "-5714.286"},
      {"Label15", "923.078"},
      {"Label16", "-2000"},
      {"Label17", "75"},
      {"Label18", "0.35"},
      {"Label19", "300.000"},
      {"Label20", "30.00"},
      {"Label21", "4.00"},
      {"Label25", "-7.99709"},
      {"Label26", "-0.67228"}},
     {{"CommandCouderanast", TwoMirrorForm::RitcheyChretien}}},
};

// GoogleTest builds a new fixture for each test, so the program starts anew per test but is shared
// by all the cases a test loops over.
struct TwoMirrorFixture : ::testing::Test {
    test::Program p;

    // Returns null after recording a failure, since a fatal assertion cannot be used in a function
    // that returns a value; callers stop the test themselves with ASSERT_NE.
    TwoMirrorWindow* open(const WindowCase& c) {
        TheSheet().markSaved(); // the design before is given up unasked
        p.main.command(QString::fromLatin1(c.command))->trigger();
        QApplication::processEvents();
        auto* w = qobject_cast<TwoMirrorWindow*>(p.main.childWindow(QString::fromLatin1(c.window)));
        EXPECT_NE(w, nullptr) << c.window;
        return w;
    }
    // Replaces the box's content through key events instead of setText, so the edit sees the input
    // as it would from a keyboard. A missing box ends only this helper; the test goes on with the
    // failure recorded.
    static void type(QWidget* w, const char* box, const char* text) {
        auto* edit = w->findChild<QLineEdit*>(QString::fromLatin1(box));
        ASSERT_NE(edit, nullptr) << box;
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    static void enter(QWidget* w, const std::vector<Text>& boxes) {
        for (const Text& t : boxes)
            type(w, t.name, t.text);
    }
    static QPushButton* button(QWidget* w, const char* name) {
        auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // Gives an empty string for a missing label, after recording the failure, so a comparison can
    // still run.
    static QString label(QWidget* w, const char* name) {
        auto* l = w->findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(l, nullptr) << name;
        return l ? l->text() : QString();
    }
    // Presses "Calculation", answering the message boxes; returns their texts.
    static QStringList calculate(QWidget* w) {
        // Two answers are queued because a layout without shields raises two boxes; an outright
        // failure raises one and a good calculation none.
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        boxes.answer(MsgResult::Ok);
        QTest::mouseClick(button(w, "Command1"), Qt::LeftButton);
        QStringList seen;
        // The captions; the boxes a failure names follow on their own lines.
        for (const auto& b : boxes.seen())
            seen << b.prompt.section('\n', 0, 0);
        return seen;
    }
    // The writers must agree: a mixture of enabled and disabled buttons is recorded as a failure
    // and returned as false.
    static bool writersEnabled(QWidget* w, const WindowCase& c) {
        bool all = true, none = true;
        for (const auto& [name, form] : c.writers) {
            const bool on = button(w, name)->isEnabled();
            all = all && on;
            none = none && !on;
        }
        EXPECT_TRUE(all || none) << c.window;
        return all;
    }
};

TEST_F(TwoMirrorFixture, EachWindowCalculatesTheExampleAndCommitsEveryForm) {
    for (const WindowCase& c : kWindows) {
        TwoMirrorWindow* w = open(c);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), c.caption);
        EXPECT_FALSE(writersEnabled(w, c)) << c.window;
        test::SaveScreenshot(w->parentWidget(), QStringLiteral("%1_open").arg(c.window));
        {
            // The inner block ends the life of these scripted boxes before calculate() sets up its
            // own.
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::Ok);
            w->menuBar()->findChild<QAction*>("Help")->trigger();
            ASSERT_EQ(boxes.seen().size(), 1u);
            EXPECT_EQ(boxes.seen()[0].title, c.helpTitle);
            EXPECT_EQ(boxes.seen()[0].prompt.split('\n').size(), 9);
        }

        enter(w, c.example);
        EXPECT_TRUE(calculate(w).isEmpty()) << c.window;
        for (const Text& t : c.shown)
            EXPECT_EQ(label(w, t.name), t.text) << c.window << " " << t.name;
        ASSERT_TRUE(writersEnabled(w, c)) << c.window;
        ASSERT_TRUE(w->solution());
        test::SaveScreenshot(w->parentWidget(), QStringLiteral("%1_solved").arg(c.window));

        for (const auto& [name, form] : c.writers) {
            // Each writer leaves the window minimised, as checked below, so it is restored before
            // the next button is clicked.
            w->parentWidget()->showNormal();
            QTest::mouseClick(button(w, name), Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_TRUE(w->parentWidget()->isMinimized()) << name;
            const Design& d = TheDesign();
            // A form without a conic for a mirror means a sphere there: the type cell must read
            // SPHERE and the stored conic must be 0. Surface 1 is the obscuration screen, 2 the
            // primary, which is also the stop, and 3 the secondary.
            const MirrorConics& k = w->solution()->conics(form);
            EXPECT_EQ(d.SurfaceCount, 3) << name;
            EXPECT_EQ(p.cell(1, kColType), "OBS.SCREEN") << name;
            EXPECT_EQ(p.cell(2, kColStop), "AS") << name;
            EXPECT_EQ(p.cell(2, kColType), k.primary ? "CONIC" : "SPHERE") << name;
            EXPECT_EQ(p.cell(3, kColType), k.secondary ? "CONIC" : "SPHERE") << name;
            // Compared exactly, so the commit has to store the solved conic itself and not the
            // four decimals of the label: -25/9, for instance, where -2.7778 is shown.
            EXPECT_EQ(d.Conic[2], k.primary.value_or(0)) << name;
            EXPECT_EQ(d.Conic[3], k.secondary.value_or(0)) << name;
            EXPECT_EQ(d.Wavelength[1], kMirrorWavelength);
        }
        // The window stays, minimised, with everything it showed.
        EXPECT_EQ(label(w, c.shown[0].name), c.shown[0].text);
        EXPECT_TRUE(writersEnabled(w, c));
        test::SaveScreenshot(p.lens()->parentWidget(),
                             QStringLiteral("%1_committed").arg(c.window));
    }
}

TEST_F(TwoMirrorFixture, FailedCalculationKeepsTheLabelsAndDisablesTheWriters) {
    struct Case {
        int window; // in kWindows
        // Typed over the worked example, so boxes not named here keep their example values.
        std::vector<Text> typed;
    };
    // Each case removes a quantity the layout divides by or needs. EFL = F1 gives magnification 1,
    // where the secondary radius, with M - 1 in its denominator, has no finite value; Text4 = -750
    // gives (750 - 750) / 5 = 0 between secondary and primary focus.
    const Case cases[] = {
        {0, {{"Text1", "750"}, {"Text2", "750"}}}, // EFL = F1
        {0, {{"Text2", "0"}}},                     // F1 = 0
        {0, {{"Text4", "-750"}}},                  // S = F1
        {0, {{"Text1", "-"}}},                     // no number
        {1, {{"Text1", "600"}, {"Text2", "600"}}}, // EFL = F1
        {2, {{"Text2", "0"}}},                     // no obstruction
        {2, {{"Text2", "100"}}},                   // all obstruction
    };
    for (const Case& c : cases) {
        const WindowCase& wc = kWindows[c.window];
        TwoMirrorWindow* w = open(wc);
        ASSERT_NE(w, nullptr);
        enter(w, wc.example);
        ASSERT_TRUE(calculate(w).isEmpty());
        // Copied before the failing calculation, so that the comparison below is with the earlier
        // result and not with whatever the window holds by then.
        const TwoMirrorSolution kept = *w->solution();
        enter(w, c.typed);
        EXPECT_EQ(calculate(w), QStringList({"Data Input ERROR! "})) << wc.window;
        for (const Text& t : wc.shown)
            EXPECT_EQ(label(w, t.name), t.text) << wc.window << " " << t.name;
        // The labels still show the last good result, but it can no longer be committed, because
        // the boxes no longer match it.
        EXPECT_FALSE(writersEnabled(w, wc)) << wc.window << " " << c.typed[0].text;
        EXPECT_EQ(w->solution()->separation, kept.separation);
        // The next good calculation enables them again.
        enter(w, wc.example);
        EXPECT_TRUE(calculate(w).isEmpty());
        EXPECT_TRUE(writersEnabled(w, wc)) << wc.window;
    }
}

// A middle case between success and failure: the mirrors can be laid out but the shields cannot,
// so two messages appear, yet the new layout replaces the old one.
TEST_F(TwoMirrorFixture, NoLightShieldsSaysSoAndKeepsTheLayout) {
    const WindowCase& c = kWindows[0];
    TwoMirrorWindow* w = open(c);
    ASSERT_NE(w, nullptr);
    const std::vector<Text> noShields = {
        {"Text1", "3000"}, {"Text2", "200"}, {"Text3", "250"}, {"Text4", "-500"}, {"Text5", "300"}};
    // Never calculated: the writers stay disabled.
    enter(w, noShields);
    EXPECT_EQ(calculate(w), QStringList({"Error!", "Data Input ERROR! "}));
    EXPECT_FALSE(writersEnabled(w, c));
    // 3000 / 200 = 15: the layout labels are filled in even though the writers remain disabled.
    EXPECT_EQ(label(w, "Label18"), "15.000");
    // After a good calculation: the new layout is shown, kept and
    // committable; the old shields are gone.
    enter(w, c.example);
    ASSERT_TRUE(calculate(w).isEmpty());
    enter(w, noShields);
    EXPECT_EQ(calculate(w), QStringList({"Error!", "Data Input ERROR! "}));
    // Unlike an outright failure, this outcome leaves writers that were already enabled as they
    // were.
    EXPECT_TRUE(writersEnabled(w, c));
    EXPECT_EQ(label(w, "Label18"), "15.000");
    for (const char* shield : {"Label52", "Label53", "Label54", "Label55"})
        EXPECT_TRUE(label(w, shield).isEmpty()) << shield;
    QTest::mouseClick(button(w, "CommandRitchey"), Qt::LeftButton);
    // Twice the new focal length of 200, negative. The worked example would have given -1500, so
    // this shows that the new layout is the one committed.
    EXPECT_EQ(p.cell(2, kColRadius), "-400");
}

TEST_F(TwoMirrorFixture, ChooserOpensTheTwoMirrorWindows) {
    for (int index = 0; index < 3; ++index) {
        bool pressed = false;
        // The first function opens the modal dialog and the second acts on it while it is up.
        p.withModal([&] { p.main.findChild<QAction*>(QStringLiteral("TelDes"))->trigger(); },
                    [&](QWidget* modal) {
                        auto* chooser = qobject_cast<FrmTelDes*>(modal);
                        // Inside the lambda this leaves only the lambda; the check of pressed
                        // after the dialog is what then reports that no button was clicked.
                        ASSERT_NE(chooser, nullptr);
                        // The chooser's buttons share one object name and are told apart by their
                        // index property.
                        for (QPushButton* b : chooser->findChildren<QPushButton*>("Command2")) {
                            EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
                            if (b->property("index").toInt() == index) {
                                pressed = true;
                                QTest::mouseClick(b, Qt::LeftButton);
                                // The search stops at once, since the click has done its work and
                                // the dialog may be closing.
                                break;
                            }
                        }
                    });
        QApplication::processEvents();
        EXPECT_TRUE(pressed);
        EXPECT_NE(p.main.childWindow(QString::fromLatin1(kWindows[index].window)), nullptr)
            << kWindows[index].window;
    }
}

} // namespace
} // namespace voran
