// The keys through a window's minimise, the program's minimise, a switch over
// a maximised window, the window in front closing, and Cascade and Tile. A
// window minimised and brought back, by the Windows list or its icon's
// restore box, or the whole program minimised and brought back by the window
// manager, gives the keys to the control that had them: no other control of
// it gets them while it hides or shows, so no grid commits the cell being
// edited and no list takes the next keys. So does a window that comes back
// to the front because the one in front of it closed, however that one
// closed. A switch from a maximised window moves the focus once, out of the
// window left and into the one entered, which is maximised in its turn; no
// control of the window going behind gets it. After Cascade and Tile the
// window with the keys stands in front.
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/flat_plot_support.h"
#include "gui_test_support.h"
#include "model/cell_texts.h"
#include "optimize/optimizer_model.h"
#include "platform/child_window.h"
#include "platform/focus_rules.h"
#include "platform/grid.h"
#include "program_fixture.h"
#include "window_presses.h"

namespace voran {
namespace {

using test::ClickAt;
using test::Frame;
using test::TitleBarPart;

// Every control that the focus really moves into, in order (a menu
// closing hands it back to the control that had it: no move).
class FocusIns : public QObject {
public:
    FocusIns() { qApp->installEventFilter(this); }
    ~FocusIns() override { qApp->removeEventFilter(this); }
    // The controls of `window` that got the focus.
    std::vector<std::string> in(const QWidget* window) const {
        std::vector<std::string> names;
        for (const QPointer<QWidget>& w : got_)
            if (w && window->isAncestorOf(w)) names.push_back(w->objectName().toStdString());
        return names;
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The frames pass the keys on at once: only the controls count.
        if (e->type() == QEvent::FocusIn && watched->isWidgetType() &&
            !qobject_cast<QMdiSubWindow*>(watched) &&
            IsRealFocusMove(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(e)))
            got_.push_back(static_cast<QWidget*>(watched));
        return false;
    }

private:
    std::vector<QPointer<QWidget>> got_;
};

// Every cell text of a grid but the current cell's, which the keys typed
// in its editor write.
std::vector<std::string> OtherCells(Grid* grid) {
    std::vector<std::string> cells;
    const TextTable& t = grid->table();
    for (int r = 0; r < t.rows(); ++r)
        for (int c = 0; c < t.cols(); ++c)
            cells.push_back(r == t.row() && c == t.col() ? "(edited)" : t.text(r, c));
    return cells;
}

// A box or cell being typed in, reached as a user reaches it, and what the
// next keys give after the window's return.
struct TypedIn {
    const char* name;
    const char* window;
    const char* menu = nullptr; // the menu and entry that open the window
    const char* command = nullptr;
    const char* box = nullptr; // a box clicked, or
    int row = 0, col = -1;     // a cell clicked (row 0: the last row)
    const char* typed = "";
    const char* next = "";
    const char* after = ""; // the text then
};

const TypedIn kTyped[] = {
    // The whole text selected as the box is entered again.
    {.name = "RealRayPupilBox",
     .window = "FrmRealRay",
     .menu = "MnuAnl",
     .command = "MnuAnlReal",
     .box = "Text1",
     .typed = "3",
     .next = "0.4",
     .after = "0.4"},
    // A cell editor goes on from its caret.
    {.name = "LensDataCell",
     .window = "Frmdati",
     .row = 3,
     .col = kColHalfDiameter,
     .typed = "75",
     .next = "2",
     .after = "752"},
    {.name = "OptimiserImageRadius",
     .window = "FrmOpt",
     .menu = "MnuTools",
     .command = "MnuToolsOPT",
     .col = kOptColRadius,
     .typed = "051",
     .next = "7",
     .after = "0517"},
};

void PrintTo(const TypedIn& c, std::ostream* os) { *os << c.name; }

enum class Back;
void PrintTo(Back b, std::ostream* os);

// The program on the Cooke triplet with the window of `c` open and `c.typed`
// typed into its box or cell, which is returned.
QLineEdit* TypeInto(test::Program& p, const TypedIn& c) {
    p.toFront();
    test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
    p.toFront();
    if (c.menu) {
        p.chooseMenu(c.menu, c.command);
        p.toFront();
    }
    QWidget* window = p.main.childWindow(QString::fromLatin1(c.window));
    EXPECT_NE(window, nullptr) << c.window;
    if (!window) return nullptr;
    QLineEdit* box = nullptr;
    if (c.box) {
        box = window->findChild<QLineEdit*>(QString::fromLatin1(c.box));
        ClickAt(&p.main, box, box->rect().center());
    } else {
        auto* grid = window->findChild<Grid*>(QStringLiteral("MSFlexGrid1"));
        const int row = c.row > 0 ? c.row : grid->table().rows() - 1;
        ClickAt(&p.main, grid->viewport(),
                grid->visualRect(grid->model()->index(row, c.col)).center());
        box = window->findChild<QLineEdit*>(QStringLiteral("txtDataEntry"));
    }
    p.type(c.typed);
    EXPECT_EQ(p.main.focusWidget(), box);
    EXPECT_EQ(box->text().toStdString(), c.typed);
    return box;
}

// The keys and texts of the window of `c` as they stand before the window
// is left, and the checks that the next keys go on in the box or cell typed
// in, which alone got the focus meanwhile, with nothing else changed.
class KeysGoOn {
public:
    KeysGoOn(test::Program& p, const TypedIn& c, QLineEdit* box)
        : p_(p), c_(c), box_(box), window_(p.main.childWindow(QString::fromLatin1(c.window))) {
        grid_ = window_->findChild<Grid*>(QStringLiteral("MSFlexGrid1"));
        list_ = window_->findChild<QComboBox*>(QStringLiteral("Combo1"));
        if (grid_) cells_ = OtherCells(grid_);
        if (list_) listed_ = list_->currentIndex();
    }
    QWidget* window() const { return window_; }
    // Starts noting the controls the focus moves into.
    void watch() { focus_ = std::make_unique<FocusIns>(); }
    void check() {
        ASSERT_TRUE(focus_);
        for (const std::string& name : focus_->in(window_))
            EXPECT_EQ(name, box_->objectName().toStdString()) << "no other control got the keys";
        EXPECT_EQ(p_.main.focusWidget(), box_);
        p_.type(c_.next);
        EXPECT_TRUE(box_->isVisible()) << "the cell is still being edited";
        EXPECT_EQ(box_->text().toStdString(), c_.after);
        if (grid_) {
            EXPECT_EQ(OtherCells(grid_), cells_) << "no cell changed";
        }
        if (list_) {
            EXPECT_EQ(list_->currentIndex(), listed_) << "the wavelength stays";
        }
    }

private:
    test::Program& p_;
    const TypedIn& c_;
    QLineEdit* box_;
    QWidget* window_;
    Grid* grid_ = nullptr;
    QComboBox* list_ = nullptr;
    std::vector<std::string> cells_;
    int listed_ = -1;
    std::unique_ptr<FocusIns> focus_;
};

// How a minimised window is brought back.
enum class Back { WindowsList, IconRestoreBox };

void PrintTo(Back b, std::ostream* os) {
    *os << (b == Back::WindowsList ? "WindowsList" : "IconRestoreBox");
}

class MinimisedAndBack : public ::testing::TestWithParam<std::tuple<TypedIn, Back>> {};

TEST_P(MinimisedAndBack, TheKeysGoOnInTheBoxTypedIn) {
    const auto& [c, back] = GetParam();
    test::Program p;
    QLineEdit* box = TypeInto(p, c);
    ASSERT_NE(box, nullptr);
    KeysGoOn keys(p, c, box);
    keys.watch();
    QMdiSubWindow* frame = Frame(keys.window());
    ClickAt(&p.main, frame, TitleBarPart(frame, QStyle::SC_TitleBarMinButton).center());
    ASSERT_TRUE(frame->isMinimized());
    if (back == Back::WindowsList) {
        test::ChooseWindow(p, keys.window());
    } else {
        ClickAt(&p.main, frame, TitleBarPart(frame, QStyle::SC_TitleBarNormalButton).center());
        p.toFront();
    }
    ASSERT_FALSE(frame->isMinimized());
    ASSERT_EQ(p.main.mdiArea()->activeSubWindow(), frame);
    keys.check();
}

INSTANTIATE_TEST_SUITE_P(EveryBox, MinimisedAndBack,
                         ::testing::Combine(::testing::ValuesIn(kTyped),
                                            ::testing::Values(Back::WindowsList,
                                                              Back::IconRestoreBox)),
                         [](const ::testing::TestParamInfo<std::tuple<TypedIn, Back>>& i) {
                             std::ostringstream name;
                             PrintTo(std::get<0>(i.param), &name);
                             PrintTo(std::get<1>(i.param), &name);
                             return name.str();
                         });

// How the user goes from one child window to another.
enum class Switch { WindowsList, CtrlTab };

void PrintTo(Switch w, std::ostream* os) {
    *os << (w == Switch::WindowsList ? "WindowsList" : "CtrlTab");
}

class SwitchFromAMaximisedWindow : public ::testing::TestWithParam<Switch> {};

TEST_P(SwitchFromAMaximisedWindow, MovesTheFocusOnceAndNoneIntoTheWindowBehind) {
    const Switch way = GetParam();
    test::Program p;
    QLineEdit* editor = TypeInto(p, kTyped[1]);
    ASSERT_NE(editor, nullptr);
    Frmdati* lens = p.lens();
    p.chooseMenu("MnuAnl", "MnuAnlReal");
    p.toFront();
    QWidget* ray = p.main.childWindow(QStringLiteral("FrmRealRay"));
    ASSERT_NE(ray, nullptr);
    test::ChooseWindow(p, lens);
    ASSERT_EQ(p.main.focusWidget(), editor);
    Frame(lens)->showMaximized();
    QApplication::processEvents();
    ASSERT_EQ(p.main.focusWidget(), editor);
    const std::vector<std::string> cells = OtherCells(p.grid());

    auto go = [&](QWidget* to) {
        if (way == Switch::WindowsList)
            test::ChooseWindow(p, to);
        else
            p.press(Qt::Key_Tab, 1, Qt::ControlModifier);
        ASSERT_EQ(p.main.mdiArea()->activeSubWindow(), Frame(to));
    };
    {
        FocusIns focus;
        go(ray);
        EXPECT_EQ(focus.in(lens), std::vector<std::string>{}) << "into the lens data behind";
        EXPECT_TRUE(Frame(ray)->isMaximized());
        EXPECT_FALSE(Frame(lens)->isMaximized());
        EXPECT_TRUE(ray->isAncestorOf(p.main.focusWidget()));
        EXPECT_FALSE(editor->isHidden()) << "the grid committed nothing";
        EXPECT_EQ(OtherCells(p.grid()), cells);
    }
    FocusIns focus;
    go(lens);
    EXPECT_EQ(focus.in(ray), std::vector<std::string>{}) << "into the real rays behind";
    EXPECT_TRUE(Frame(lens)->isMaximized());
    EXPECT_EQ(p.main.focusWidget(), editor);
    p.type("2");
    EXPECT_EQ(editor->text().toStdString(), "752");
    EXPECT_EQ(OtherCells(p.grid()), cells);
    EXPECT_EQ(p.cell(3, kColHalfDiameter).toStdString(), "75") << "the text before the key";
}

INSTANTIATE_TEST_SUITE_P(EveryWay, SwitchFromAMaximisedWindow,
                         ::testing::Values(Switch::WindowsList, Switch::CtrlTab),
                         [](const ::testing::TestParamInfo<Switch>& i) {
                             std::ostringstream name;
                             PrintTo(i.param, &name);
                             return name.str();
                         });

// How the program's window stands when the window manager minimises it.
enum class Look { Normal, WindowMaximised, ProgramMaximised };

void PrintTo(Look l, std::ostream* os) {
    const char* names[] = {"Normal", "WindowMaximised", "ProgramMaximised"};
    *os << names[static_cast<int>(l)];
}

class ProgramMinimisedAndBack : public ::testing::TestWithParam<std::tuple<TypedIn, Look>> {};

TEST_P(ProgramMinimisedAndBack, TheKeysGoOnInTheBoxTypedIn) {
    const auto& [c, look] = GetParam();
    test::Program p;
    if (look == Look::ProgramMaximised) {
        p.main.showMaximized();
        p.toFront();
    }
    QLineEdit* box = TypeInto(p, c);
    ASSERT_NE(box, nullptr);
    KeysGoOn keys(p, c, box);
    if (look == Look::WindowMaximised) {
        Frame(keys.window())->showMaximized();
        QApplication::processEvents();
        ASSERT_EQ(p.main.focusWidget(), box);
    }
    keys.watch();
    test::MinimiseProgramAndBack(&p.main);
    ASSERT_FALSE(p.main.isMinimized());
    EXPECT_EQ(Frame(keys.window())->isMaximized(), look == Look::WindowMaximised);
    keys.check();
}

INSTANTIATE_TEST_SUITE_P(EveryBox, ProgramMinimisedAndBack,
                         ::testing::Combine(::testing::Values(kTyped[0], kTyped[1]),
                                            ::testing::Values(Look::Normal, Look::WindowMaximised,
                                                              Look::ProgramMaximised)),
                         [](const ::testing::TestParamInfo<std::tuple<TypedIn, Look>>& i) {
                             std::ostringstream name;
                             PrintTo(std::get<0>(i.param), &name);
                             PrintTo(std::get<1>(i.param), &name);
                             return name.str();
                         });

// A window opened over the window typed in, by a command chosen with the
// mouse from the main window's menu.
struct OpenedOver {
    const char* name;
    const TypedIn& typed;
    const char* menu;
    const char* command;
    const char* window;
};

const OpenedOver kOpenedOver[] = {
    {"SpotOverRealRays", kTyped[0], "MnuAnl", "MnuAnlSpot", "frmspot"},
    {"ParaxialOverRealRays", kTyped[0], "MnuAnl", "MnuAnlParax", "Frmseidel1"},
    {"RealRaysOverLensData", kTyped[1], "MnuAnl", "MnuAnlReal", "FrmRealRay"},
    {"TiltOverLensData", kTyped[1], "MnuEdit", "MnuEditTilt", "FrmTilt"},
};

void PrintTo(const OpenedOver& o, std::ostream* os) { *os << o.name; }

// How the window in front is closed.
enum class Close { CtrlW, CloseBox, ExitEntry };

void PrintTo(Close c, std::ostream* os) {
    const char* names[] = {"CtrlW", "CloseBox", "ExitEntry"};
    *os << names[static_cast<int>(c)];
}

class WindowInFrontCloses : public ::testing::TestWithParam<std::tuple<OpenedOver, Close>> {};

TEST_P(WindowInFrontCloses, TheKeysComeBackToTheBoxTypedIn) {
    const auto& [o, close] = GetParam();
    test::Program p;
    QLineEdit* box = TypeInto(p, o.typed);
    ASSERT_NE(box, nullptr);
    KeysGoOn keys(p, o.typed, box);
    p.chooseMenu(o.menu, o.command);
    p.toFront();
    auto* front = qobject_cast<ChildWindow*>(p.main.childWindow(QString::fromLatin1(o.window)));
    ASSERT_NE(front, nullptr) << o.window;
    ASSERT_EQ(p.main.mdiArea()->activeSubWindow(), Frame(front));

    keys.watch();
    switch (close) {
    case Close::CtrlW: p.press(Qt::Key_W, 1, Qt::ControlModifier); break;
    case Close::CloseBox:
        ClickAt(&p.main, Frame(front),
                TitleBarPart(Frame(front), QStyle::SC_TitleBarCloseButton).center());
        break;
    case Close::ExitEntry: test::ClickMenu(front, "Exit"); break;
    }
    p.toFront();
    ASSERT_EQ(p.main.childWindow(QString::fromLatin1(o.window)), nullptr) << "closed";
    ASSERT_EQ(p.main.mdiArea()->activeSubWindow(), Frame(keys.window()));
    keys.check();
}

INSTANTIATE_TEST_SUITE_P(EveryWay, WindowInFrontCloses,
                         ::testing::Combine(::testing::ValuesIn(kOpenedOver),
                                            ::testing::Values(Close::CtrlW, Close::CloseBox,
                                                              Close::ExitEntry)),
                         [](const ::testing::TestParamInfo<std::tuple<OpenedOver, Close>>& i) {
                             std::ostringstream name;
                             PrintTo(std::get<0>(i.param), &name);
                             PrintTo(std::get<1>(i.param), &name);
                             return name.str();
                         });

// The lens data with a cell being edited, the real-ray window opened after
// it and the lens data chosen again; then Windows > Cascade or Tile.
class ArrangedWindows : public ::testing::TestWithParam<const char*> {};

TEST_P(ArrangedWindows, TheWindowWithTheKeysStandsInFront) {
    test::Program p;
    QLineEdit* editor = TypeInto(p, kTyped[1]);
    ASSERT_NE(editor, nullptr);
    KeysGoOn keys(p, kTyped[1], editor);
    p.chooseMenu("MnuAnl", "MnuAnlReal");
    p.toFront();
    ASSERT_NE(p.main.childWindow(QStringLiteral("FrmRealRay")), nullptr);
    test::ChooseWindow(p, keys.window());
    ASSERT_EQ(p.main.focusWidget(), editor);

    keys.watch();
    p.chooseMenu("MnuWindows", GetParam());
    p.toFront();
    const QList<QMdiSubWindow*> stacked = p.main.mdiArea()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_FALSE(stacked.isEmpty());
    EXPECT_EQ(stacked.last(), Frame(keys.window())) << "the lens data in front";
    EXPECT_EQ(p.main.mdiArea()->activeSubWindow(), Frame(keys.window()));
    keys.check();
}

INSTANTIATE_TEST_SUITE_P(Both, ArrangedWindows, ::testing::Values("MnuWinCascade", "MnuWinTile"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             return std::string(i.param).substr(6);
                         });

} // namespace
} // namespace voran
