// Boxes that select their whole text when entered. A press on the window
// being typed in that gives the focus to no other control (its title bar, an
// empty spot, a label, its maximise box and back) leaves the box as the user
// left it, so the next key goes on after the digits typed; coming into the
// box from another control, another child window or the keyboard still
// selects the whole text, so the next key replaces it.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionComplex>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <tuple>

#include "analysis/flat_plot_support.h"
#include "gui_test_support.h"
#include "model/cell_texts.h"
#include "model/tilt_editor.h"
#include "optimize/optimizer_model.h"
#include "platform/grid.h"
#include "program_fixture.h"
#include "window_presses.h"

namespace voran {
namespace {

using test::ChooseWindow;
using test::ClickAt;
using test::ClickTitleBar;
using test::Frame;
using test::Press;
using test::PressOn;

// A box that selects its text when entered, reached as a user reaches it.
struct BoxCase {
    const char* name;
    const char* window;
    const char* box;
    // The menu, submenu and entry that open the window, unless it is the
    // lens data.
    const char* menu = nullptr;
    const char* submenu = nullptr;
    const char* command = nullptr;
    int row = -1, col = -1; // a cell editor: the cell clicked to open it
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

const BoxCase kTiltCell{.name = "TiltCell",
                        .window = "FrmTilt",
                        .box = "txtDataEntry",
                        .menu = "MnuEdit",
                        .command = "MnuEditTilt",
                        .row = 2,
                        .col = kTiltColDecenterX};
const BoxCase kLensDataCell{.name = "LensDataCell",
                            .window = "Frmdati",
                            .box = "txtDataEntry",
                            .row = 2,
                            .col = kColThickness};
const BoxCase kHalfField{.name = "HalfField", .window = "Frmdati", .box = "Txtangolo"};
const BoxCase kSpotZoom{.name = "SpotZoom",
                        .window = "frmspot",
                        .box = "TxtScala",
                        .menu = "MnuAnl",
                        .command = "MnuAnlSpot"};
const BoxCase kSchmidtZone{.name = "SchmidtZone",
                           .window = "FrmSchmidt",
                           .box = "Text5",
                           .menu = "MnuTelDes",
                           .submenu = "MnuTelDesSchmidt",
                           .command = "MnuTelDesClassicSchmidt"};
const BoxCase kOptimiserCell{.name = "OptimiserCell",
                             .window = "FrmOpt",
                             .box = "txtDataEntry",
                             .menu = "MnuTools",
                             .command = "MnuToolsOPT",
                             .row = 6, // the triplet's back focal length
                             .col = kOptColThickness};
const BoxCase kBoxes[] = {kTiltCell, kLensDataCell, kHalfField, kSpotZoom, kSchmidtZone};

// The program with the Cooke triplet open and the window of `c` in front.
struct BoxFixture : test::Program {
    QWidget* window = nullptr;

    explicit BoxFixture(const BoxCase& c) {
        toFront();
        test::OpenExample(main, "cooke_triplet_50_f5.vrn");
        toFront();
        if (c.menu) {
            chooseMenu(c.menu, c.submenu, c.command);
            toFront();
        }
        window = main.childWindow(QString::fromLatin1(c.window));
        EXPECT_NE(window, nullptr);
    }

    // Clicks the box of `c` (or the cell that opens it) from the control
    // that has the focus; returns it, its whole text selected.
    QLineEdit* enter(const BoxCase& c) {
        auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(c.box));
        EXPECT_NE(box, nullptr);
        if (!box) return nullptr;
        if (c.row >= 0) {
            auto* grid = window->findChild<Grid*>(QStringLiteral("MSFlexGrid1"));
            ClickAt(&main, grid->viewport(),
                    grid->visualRect(grid->model()->index(c.row, c.col)).center());
        } else {
            ClickAt(&main, box, box->rect().center());
        }
        type("");
        EXPECT_EQ(main.focusWidget(), box);
        EXPECT_FALSE(box->text().isEmpty());
        EXPECT_EQ(box->selectedText(), box->text()) << "entered, the box selects its text";
        return box;
    }
};

class PressMovingNoFocus : public ::testing::TestWithParam<std::tuple<BoxCase, Press>> {};

TEST_P(PressMovingNoFocus, LeavesTheTypedDigitsTheCaretAndTheSelection) {
    const auto& [c, press] = GetParam();
    BoxFixture p(c);
    ASSERT_NE(p.window, nullptr);
    QLineEdit* box = p.enter(c);
    ASSERT_NE(box, nullptr);
    const QString shown = box->text();

    // Digits typed after the text, a press, and more digits: they follow.
    p.press(Qt::Key_End);
    p.type("1");
    ASSERT_EQ(box->text().toStdString(), (shown + "1").toStdString());
    PressOn(&p.main, p.window, press);
    EXPECT_EQ(p.main.focusWidget(), box);
    p.type("2");
    EXPECT_EQ(box->text().toStdString(), (shown + "12").toStdString());

    // A selection made with the keyboard stays selected: the next key
    // replaces it alone.
    p.press(Qt::Key_Left, 1, Qt::ShiftModifier);
    ASSERT_EQ(box->selectedText().toStdString(), "2");
    PressOn(&p.main, p.window, press);
    EXPECT_EQ(p.main.focusWidget(), box);
    p.type("3");
    EXPECT_EQ(box->text().toStdString(), (shown + "13").toStdString());

    // And the caret where the keys left it, inside the text.
    p.press(Qt::Key_Home);
    p.press(Qt::Key_Right);
    PressOn(&p.main, p.window, press);
    p.type("4");
    EXPECT_EQ(box->text().toStdString(), (shown.left(1) + "4" + shown.mid(1) + "13").toStdString());
}

INSTANTIATE_TEST_SUITE_P(EveryBoxAndPress, PressMovingNoFocus,
                         ::testing::Combine(::testing::ValuesIn(kBoxes),
                                            ::testing::Values(Press::TitleBar, Press::EmptySpot,
                                                              Press::Label,
                                                              Press::MaximiseAndBack)),
                         [](const ::testing::TestParamInfo<std::tuple<BoxCase, Press>>& i) {
                             std::ostringstream name;
                             name << std::get<0>(i.param).name;
                             PrintTo(std::get<1>(i.param), &name);
                             return name.str();
                         });

// The real-ray window's pupil boxes pull a coordinate beyond the beam back
// to its rim when the focus leaves them for another control: a press on
// their own window takes no focus, and the typed digits stay as typed.
TEST(PressMovingNoFocusOnARealRayBox, LeavesACoordinateBeyondTheBeamAsTyped) {
    // (The table fills the window below its header: it has no empty spot.)
    for (const Press press : {Press::TitleBar, Press::Label, Press::MaximiseAndBack}) {
        std::ostringstream name;
        PrintTo(press, &name);
        SCOPED_TRACE(name.str());
        BoxFixture p({.name = "RealRayX",
                      .window = "FrmRealRay",
                      .box = "Text1",
                      .menu = "MnuAnl",
                      .command = "MnuAnlReal"});
        ASSERT_NE(p.window, nullptr);
        auto* box = p.window->findChild<QLineEdit*>(QStringLiteral("Text1"));
        ASSERT_NE(box, nullptr);
        ClickAt(&p.main, box, box->rect().center());
        ASSERT_EQ(p.main.focusWidget(), box);
        p.type("9"); // the Cooke triplet's beam is 5 mm
        PressOn(&p.main, p.window, press);
        EXPECT_EQ(p.main.focusWidget(), box);
        p.type("9");
        EXPECT_EQ(box->text().toStdString(), "99");
        // Leaving it for the next box keeps the coordinate within the beam.
        p.press(Qt::Key_Tab);
        EXPECT_EQ(box->text().toStdString(), "5");
    }
}

// How the focus comes into a box that it had left. A box selects its whole
// text; a cell editor from its caret to the end.
enum class Way { Keyboard, AnotherControl, AnotherChildWindow, AnotherProgram };

void PrintTo(Way w, std::ostream* os) {
    const char* names[] = {"Keyboard", "AnotherControl", "AnotherChildWindow", "AnotherProgram"};
    *os << names[static_cast<int>(w)];
}

struct EnterCase {
    BoxCase box;
    Way way;
};

void PrintTo(const EnterCase& c, std::ostream* os) {
    PrintTo(c.box, os);
    PrintTo(c.way, os);
}

// Another text box of `w` than `box`, to click into.
QLineEdit* OtherBox(QWidget* w, QLineEdit* box) {
    for (QLineEdit* other : w->findChildren<QLineEdit*>())
        if (other != box && other->isVisible() && other->isEnabled()) return other;
    return nullptr;
}

// A cell editor is left by Tab or a click elsewhere only as its cell is
// committed, and the tilt editor's and the optimiser's cells are filled
// afresh whenever their window comes to the front: opening the editor again
// is entering it.
const EnterCase kEntries[] = {
    {kHalfField, Way::Keyboard},
    {kSpotZoom, Way::Keyboard},
    {kSchmidtZone, Way::Keyboard},
    {kHalfField, Way::AnotherControl},
    {kSpotZoom, Way::AnotherControl},
    {kSchmidtZone, Way::AnotherControl},
    {kLensDataCell, Way::AnotherChildWindow},
    {kHalfField, Way::AnotherChildWindow},
    {kSpotZoom, Way::AnotherChildWindow},
    {kSchmidtZone, Way::AnotherChildWindow},
    {kTiltCell, Way::AnotherProgram},
    {kOptimiserCell, Way::AnotherProgram},
    {kLensDataCell, Way::AnotherProgram},
    {kHalfField, Way::AnotherProgram},
    {kSpotZoom, Way::AnotherProgram},
    {kSchmidtZone, Way::AnotherProgram},
};

class FocusFromElsewhere : public ::testing::TestWithParam<EnterCase> {};

TEST_P(FocusFromElsewhere, SelectsTheWholeText) {
    const BoxCase& c = GetParam().box;
    const Way way = GetParam().way;
    BoxFixture p(c);
    ASSERT_NE(p.window, nullptr);
    QWidget* otherWindow = nullptr;
    if (way == Way::AnotherChildWindow) {
        // A smaller window, which leaves part of the title bar of this one
        // in sight.
        p.chooseMenu("MnuEdit", "MnuEditTilt");
        p.toFront();
        otherWindow = p.main.childWindow(QStringLiteral("FrmTilt"));
        ASSERT_NE(otherWindow, nullptr);
        ChooseWindow(p, p.window);
    }
    QLineEdit* box = p.enter(c);
    ASSERT_NE(box, nullptr);
    const QString shown = box->text();
    p.press(Qt::Key_End);
    p.type("1");
    ASSERT_FALSE(box->hasSelectedText());

    switch (way) {
    case Way::Keyboard:
        p.press(Qt::Key_Tab);
        ASSERT_NE(p.main.focusWidget(), box);
        p.press(Qt::Key_Backtab, 1, Qt::ShiftModifier);
        break;
    case Way::AnotherControl: {
        QLineEdit* other = OtherBox(p.window, box);
        ASSERT_NE(other, nullptr);
        ClickAt(&p.main, other, other->rect().center());
        ASSERT_EQ(p.main.focusWidget(), other);
        ClickAt(&p.main, box, box->rect().center());
        break;
    }
    case Way::AnotherChildWindow:
        ChooseWindow(p, otherWindow);
        ASSERT_EQ(p.main.mdiArea()->activeSubWindow(), Frame(otherWindow));
        ASSERT_TRUE(otherWindow->isAncestorOf(p.main.focusWidget()));
        ClickTitleBar(&p.main, p.window);
        ASSERT_EQ(p.main.mdiArea()->activeSubWindow(), Frame(p.window));
        break;
    case Way::AnotherProgram: test::BringMainWindowBack(p.window); break;
    }
    ASSERT_EQ(p.main.focusWidget(), box);
    p.type("");
    if (c.row >= 0) {
        // A cell editor selects from its caret to the end: here nothing, and
        // the next key goes on after the digits typed.
        EXPECT_FALSE(box->hasSelectedText());
        p.type("7");
        EXPECT_EQ(box->text().toStdString(), (shown + "17").toStdString());
        return;
    }
    EXPECT_EQ(box->selectedText().toStdString(), box->text().toStdString());
    p.type("2");
    EXPECT_EQ(box->text().toStdString(), "2");
}

INSTANTIATE_TEST_SUITE_P(EveryWay, FocusFromElsewhere, ::testing::ValuesIn(kEntries),
                         [](const ::testing::TestParamInfo<EnterCase>& i) {
                             std::ostringstream name;
                             PrintTo(i.param, &name);
                             return name.str();
                         });

} // namespace
} // namespace voran
