// The keys stay with the box being typed in until the user really moves
// the focus. A window taken out of the front by a command and entered again
// by a click into one of its controls keeps the keys in that control
// through a press on its frame; a menu opened and closed over a box, the
// menu bar walked with the keys, or Alt alone, leave the box, its text,
// caret and selection as they were, and run no focus handler: the real-ray
// window's pupil boxes, which pull a coordinate back into the beam when the
// focus leaves them, keep the digits typed.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <tuple>

#include "analysis/flat_plot_support.h"
#include "gui_test_support.h"
#include "model/cell_texts.h"
#include "model/tilt_editor.h"
#include "platform/grid.h"
#include "program_fixture.h"
#include "window_presses.h"

namespace voran {
namespace {

using test::ClickAt;
using test::Frame;
using test::Press;
using test::PressOn;

// Clicks `w` at the first spot of `r` (in `w`) that no other window covers.
void ClickWhereSeen(QWidget* main, QWidget* w, QRect r) {
    for (int y = r.center().y(); y < r.bottom(); y += 3)
        for (int x = r.center().x(); x > r.left(); x -= 3) {
            QWidget* at = main->childAt(main->mapFromGlobal(w->mapToGlobal(QPoint(x, y))));
            if (at == w || w->isAncestorOf(at)) {
                ClickAt(main, w, {x, y});
                return;
            }
        }
    ADD_FAILURE() << w->objectName().toStdString() << " is covered";
}

// The program on the Cooke triplet, and its window `window`, opened by
// `menu` > `command` (none for the lens data, which is open).
QWidget* OpenOnTheCooke(test::Program& p, const char* window, const char* menu = nullptr,
                        const char* command = nullptr) {
    p.toFront();
    test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
    p.toFront();
    if (menu) {
        p.chooseMenu(menu, command);
        p.toFront();
    }
    QWidget* w = p.main.childWindow(QString::fromLatin1(window));
    EXPECT_NE(w, nullptr) << window;
    return w;
}

// Every cell text of the lens-data grid.
std::vector<std::string> Cells() {
    std::vector<std::string> cells;
    const TextTable& g = TheSheet().MSFlexGrid1;
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c)
            cells.push_back(g.text(r, c));
    return cells;
}

// What had the focus in the lens data when a menu command took it out of
// the front.
enum class Left { HalfFieldBox, Grid };

struct LeftCase {
    Left left;
    Press press;
};

void PrintTo(const LeftCase& c, std::ostream* os) {
    *os << (c.left == Left::HalfFieldBox ? "HalfFieldBox" : "Grid");
    test::PrintTo(c.press, os);
}

class LensDataLeftByACommand : public ::testing::TestWithParam<LeftCase> {};

TEST_P(LensDataLeftByACommand, APressOnItsFrameLeavesTheKeysInTheCellEntered) {
    const LeftCase c = GetParam();
    test::Program p;
    ASSERT_NE(OpenOnTheCooke(p, "Frmdati"), nullptr);
    Frmdati* lens = p.lens();
    auto* halfField = lens->findChild<QLineEdit*>(QStringLiteral("Txtangolo"));
    ASSERT_NE(halfField, nullptr);
    const QString angle = halfField->text();
    if (c.left == Left::HalfFieldBox) {
        ClickAt(&p.main, halfField, halfField->rect().center());
        ASSERT_EQ(p.main.focusWidget(), halfField);
    } else {
        // The surface numbers open no editor.
        ClickAt(&p.main, p.grid()->viewport(),
                p.grid()->visualRect(p.grid()->model()->index(1, kColSurface)).center());
        ASSERT_EQ(p.main.focusWidget(), p.grid());
    }
    p.chooseMenu("MnuEdit", "MnuEditTilt");
    p.toFront();
    ASSERT_NE(p.main.mdiArea()->activeSubWindow(), Frame(lens));

    // Straight into a cell of the lens data behind, which comes to the front.
    ClickWhereSeen(&p.main, p.grid()->viewport(),
                   p.grid()->visualRect(p.grid()->model()->index(3, kColHalfDiameter)));
    ASSERT_EQ(p.main.mdiArea()->activeSubWindow(), Frame(lens));
    auto* editor = lens->findChild<QLineEdit*>(QStringLiteral("txtDataEntry"));
    ASSERT_TRUE(editor->isVisible());
    ASSERT_EQ(p.main.focusWidget(), editor);
    p.type("75");
    // Each key first writes the text before it into the cell: "2" then
    // writes "75", and no other cell changes.
    std::vector<std::string> cells = Cells();
    cells[3 * TheSheet().MSFlexGrid1.cols() + kColHalfDiameter] = "75";

    PressOn(&p.main, lens, c.press);
    EXPECT_EQ(p.main.focusWidget(), editor);
    p.type("2");
    EXPECT_TRUE(editor->isVisible()) << "the cell is still being edited";
    EXPECT_EQ(editor->text().toStdString(), "752");
    EXPECT_EQ(halfField->text(), angle);
    EXPECT_EQ(Cells(), cells) << "no cell changed";
}

INSTANTIATE_TEST_SUITE_P(EveryPress, LensDataLeftByACommand,
                         ::testing::Values(LeftCase{Left::HalfFieldBox, Press::TitleBar},
                                           LeftCase{Left::HalfFieldBox, Press::EmptySpot},
                                           LeftCase{Left::HalfFieldBox, Press::MaximiseAndBack},
                                           LeftCase{Left::Grid, Press::TitleBar},
                                           LeftCase{Left::Grid, Press::EmptySpot},
                                           LeftCase{Left::Grid, Press::MaximiseAndBack}),
                         [](const ::testing::TestParamInfo<LeftCase>& i) {
                             std::ostringstream name;
                             PrintTo(i.param, &name);
                             return name.str();
                         });

// The real-ray window left by a command while its wavelength list had the
// focus, entered again by a click into its pupil box: a press on its frame
// neither pulls the typed coordinate back into the beam nor hands the next
// key to the list.
TEST(RealRayLeftByACommand, APressOnItsFrameLeavesTheKeysInThePupilBox) {
    // (The table fills the window below its header: it has no empty spot.)
    for (const Press press : {Press::TitleBar, Press::Label, Press::MaximiseAndBack}) {
        std::ostringstream name;
        test::PrintTo(press, &name);
        SCOPED_TRACE(name.str());
        test::Program p;
        QWidget* ray = OpenOnTheCooke(p, "FrmRealRay", "MnuAnl", "MnuAnlReal");
        ASSERT_NE(ray, nullptr);
        auto* list = ray->findChild<QComboBox*>(QStringLiteral("Combo1"));
        auto* x = ray->findChild<QLineEdit*>(QStringLiteral("Text1"));
        ASSERT_TRUE(list && x);
        list->setFocus(Qt::MouseFocusReason); // as a click on it, without its list opening
        ASSERT_EQ(p.main.focusWidget(), list);
        const int wavelength = list->currentIndex();
        p.chooseMenu("MnuEdit", "MnuEditTilt");
        p.toFront();
        ASSERT_NE(p.main.mdiArea()->activeSubWindow(), Frame(ray));

        ClickWhereSeen(&p.main, x, x->rect());
        ASSERT_EQ(p.main.mdiArea()->activeSubWindow(), Frame(ray));
        ASSERT_EQ(p.main.focusWidget(), x);
        p.type("9"); // the Cooke triplet's beam is 5 mm
        PressOn(&p.main, ray, press);
        EXPECT_EQ(p.main.focusWidget(), x);
        p.type("9");
        EXPECT_EQ(x->text().toStdString(), "99");
        EXPECT_EQ(list->currentIndex(), wavelength);
    }
}

// How the user opens and closes a menu of the main window while typing.
enum class MenuWay { MouseThenEscapeTwice, MouseThenClickAgain, AltKeyThenEscapeTwice, AltTwice };

void PrintTo(MenuWay w, std::ostream* os) {
    const char* names[] = {"MouseThenEscapeTwice", "MouseThenClickAgain", "AltKeyThenEscapeTwice",
                           "AltTwice"};
    *os << names[static_cast<int>(w)];
}

// A box being typed in, reached as a user reaches it.
struct TypedBox {
    const char* name;
    const char* window;
    const char* box;
    const char* menu = nullptr; // the menu and entry that open the window
    const char* command = nullptr;
    int row = -1, col = -1; // a cell editor: the cell clicked to open it
};

void PrintTo(const TypedBox& b, std::ostream* os) { *os << b.name; }

const TypedBox kTypedBoxes[] = {
    {.name = "LensDataCell",
     .window = "Frmdati",
     .box = "txtDataEntry",
     .row = 2,
     .col = kColRadius},
    {.name = "HalfField", .window = "Frmdati", .box = "Txtangolo"},
    {.name = "TiltCell",
     .window = "FrmTilt",
     .box = "txtDataEntry",
     .menu = "MnuEdit",
     .command = "MnuEditTilt",
     .row = 2,
     .col = kTiltColDecenterX},
    {.name = "RealRayY",
     .window = "FrmRealRay",
     .box = "Text2",
     .menu = "MnuAnl",
     .command = "MnuAnlReal"},
};

// The user walks through one of the main window's menus in `way`, and
// `during` checks the box while a list or the menu bar holds the keys.
void WalkAMenu(test::Program& p, MenuWay way, const std::function<void()>& during) {
    QMenuBar* bar = p.main.menuBar();
    QMenu* edit = test::Program::SubMenu(bar->actions(), "MnuEdit");
    QMenu* tools = test::Program::SubMenu(bar->actions(), "MnuTools");
    ASSERT_TRUE(edit && tools);
    switch (way) {
    case MenuWay::MouseThenEscapeTwice:
    case MenuWay::MouseThenClickAgain:
        ASSERT_NE(p.openMenu("MnuEdit"), nullptr);
        during();
        if (way == MenuWay::MouseThenEscapeTwice) {
            p.press(Qt::Key_Escape);
            during();
            p.press(Qt::Key_Escape);
        } else {
            // The open list has the mouse: the press reaches it, over its
            // own title in the bar, as the window system sends it, once the
            // list is up.
            QApplication::processEvents();
            QWidget* list = QApplication::activePopupWidget();
            ASSERT_NE(list, nullptr);
            const QPoint title = bar->mapToGlobal(bar->actionGeometry(edit->menuAction()).center());
            QTest::mouseClick(list, Qt::LeftButton, {}, list->mapFromGlobal(title));
        }
        break;
    case MenuWay::AltKeyThenEscapeTwice:
        // Alt+T: the tilt window's own "&Exit" shares Alt+E with "&Edit".
        p.press(Qt::Key_T, 1, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([tools] { return tools->isVisible(); }, 1000));
        p.press(Qt::Key_Down, 2);
        during();
        p.press(Qt::Key_Escape);
        during();
        p.press(Qt::Key_Escape);
        break;
    case MenuWay::AltTwice:
        p.press(Qt::Key_Alt);
        during();
        p.press(Qt::Key_Right); // the bar walked with the keys, no list opened
        during();
        p.press(Qt::Key_Alt);
        break;
    }
    ASSERT_FALSE(edit->isVisible() || tools->isVisible());
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    p.toFront();
}

class MenuOverABox : public ::testing::TestWithParam<std::tuple<TypedBox, MenuWay>> {};

TEST_P(MenuOverABox, LeavesTheTextTheCaretAndTheSelection) {
    const auto& [b, way] = GetParam();
    test::Program p;
    QWidget* window = OpenOnTheCooke(p, b.window, b.menu, b.command);
    ASSERT_NE(window, nullptr);
    auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(b.box));
    ASSERT_NE(box, nullptr);
    if (b.row >= 0) {
        auto* grid = window->findChild<Grid*>(QStringLiteral("MSFlexGrid1"));
        ClickAt(&p.main, grid->viewport(),
                grid->visualRect(grid->model()->index(b.row, b.col)).center());
    } else {
        ClickAt(&p.main, box, box->rect().center());
    }
    p.type("");
    ASSERT_EQ(p.main.focusWidget(), box);
    ASSERT_EQ(box->selectedText(), box->text());

    // "9" typed over the whole text: beyond the triplet's 5 mm beam for a
    // pupil box, which keeps it while only a menu holds the keys.
    p.type("9");
    const auto untouched = [&] { EXPECT_EQ(box->text().toStdString(), "9"); };
    WalkAMenu(p, way, untouched);
    EXPECT_EQ(p.main.focusWidget(), box);
    p.type("2");
    EXPECT_EQ(box->text().toStdString(), "92");

    // A selection made with the keys is still the selection afterwards.
    p.press(Qt::Key_Left, 1, Qt::ShiftModifier);
    ASSERT_EQ(box->selectedText().toStdString(), "2");
    WalkAMenu(p, way, [&] { EXPECT_EQ(box->text().toStdString(), "92"); });
    p.type("3");
    EXPECT_EQ(box->text().toStdString(), "93");
    EXPECT_TRUE(box->isVisible());
}

INSTANTIATE_TEST_SUITE_P(EveryBoxAndMenu, MenuOverABox,
                         ::testing::Combine(::testing::ValuesIn(kTypedBoxes),
                                            ::testing::Values(MenuWay::MouseThenEscapeTwice,
                                                              MenuWay::MouseThenClickAgain,
                                                              MenuWay::AltKeyThenEscapeTwice,
                                                              MenuWay::AltTwice)),
                         [](const ::testing::TestParamInfo<std::tuple<TypedBox, MenuWay>>& i) {
                             std::ostringstream name;
                             PrintTo(std::get<0>(i.param), &name);
                             PrintTo(std::get<1>(i.param), &name);
                             return name.str();
                         });

// Boxes without a focus rule of their own, and the text of a drop-down list
// the user may type into, keep their selection through a menu too: the next
// key replaces it.
struct PlainBox {
    const char* name;
    const char* box;   // a box, or
    const char* list;  // a list's own text
    const char* typed; // after the box's text is cleared (a box) or after its end
    const char* next;  // typed over the last two characters, selected
    const char* after; // the text then
};

void PrintTo(const PlainBox& b, std::ostream* os) { *os << b.name; }

class MenuOverAPlainBox : public ::testing::TestWithParam<std::tuple<PlainBox, MenuWay>> {};

TEST_P(MenuOverAPlainBox, KeepsTheSelection) {
    const auto& [b, way] = GetParam();
    test::Program p;
    p.toFront();
    test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
    p.toFront();
    p.chooseMenu("MnuAnl", "MnuAnlPSF", "MnuAnlGeoPSF");
    p.toFront();
    QWidget* psf = p.main.childWindow(QStringLiteral("Frmpsf"));
    ASSERT_NE(psf, nullptr);
    QLineEdit* box = nullptr;
    if (b.box) {
        box = psf->findChild<QLineEdit*>(QString::fromLatin1(b.box));
        ASSERT_NE(box, nullptr);
        ClickAt(&p.main, box, box->rect().center());
        p.press(Qt::Key_A, 1, Qt::ControlModifier);
        p.press(Qt::Key_Delete);
    } else {
        auto* list = psf->findChild<QComboBox*>(QString::fromLatin1(b.list));
        ASSERT_TRUE(list && list->lineEdit());
        box = list->lineEdit();
        ClickAt(&p.main, box, box->rect().center());
        p.press(Qt::Key_End);
    }
    p.type(b.typed);
    p.press(Qt::Key_Left, 2, Qt::ShiftModifier);
    const QString text = box->text();
    ASSERT_EQ(box->selectedText().size(), 2) << box->text().toStdString();
    WalkAMenu(p, way, [&] { EXPECT_EQ(box->text(), text); });
    EXPECT_TRUE(box->hasFocus());
    p.type(b.next);
    EXPECT_EQ(box->text().toStdString(), b.after);
}

INSTANTIATE_TEST_SUITE_P(
    EveryBoxAndMenu, MenuOverAPlainBox,
    ::testing::Combine(
        ::testing::Values(PlainBox{"PsfImageRadius", "Txtrcpf", nullptr, "0123", "5", "015"},
                          PlainBox{"PsfFieldList", nullptr, "ComboField", "x", "Q", "On-axiQ"}),
        ::testing::Values(MenuWay::MouseThenEscapeTwice, MenuWay::MouseThenClickAgain,
                          MenuWay::AltKeyThenEscapeTwice, MenuWay::AltTwice)),
    [](const ::testing::TestParamInfo<std::tuple<PlainBox, MenuWay>>& i) {
        std::ostringstream name;
        PrintTo(std::get<0>(i.param), &name);
        PrintTo(std::get<1>(i.param), &name);
        return name.str();
    });

// A command chosen from a menu that opens a window takes the focus from the
// box: the pupil box then pulls the coordinate back into the beam.
TEST(MenuCommandOverABox, OpeningAWindowIsARealMove) {
    test::Program p;
    QWidget* ray = OpenOnTheCooke(p, "FrmRealRay", "MnuAnl", "MnuAnlReal");
    ASSERT_NE(ray, nullptr);
    auto* y = ray->findChild<QLineEdit*>(QStringLiteral("Text2"));
    ASSERT_NE(y, nullptr);
    ClickAt(&p.main, y, y->rect().center());
    p.type("9");
    p.chooseMenu("MnuEdit", "MnuEditTilt");
    p.toFront();
    EXPECT_NE(p.main.mdiArea()->activeSubWindow(), Frame(ray));
    EXPECT_EQ(y->text().toStdString(), "5");
}

// A number typed into a box narrower than it shows from its start once the
// user leaves the box: with Tab, a click on another box, or a command that
// opens another window. (A menu over the box leaves its caret where the
// keys left it: MenuOverABox.)
enum class Leave { Tab, ClickOnAnotherBox, CommandOpeningAWindow };

const char* LeaveName(Leave leave) {
    switch (leave) {
    case Leave::Tab: return "Tab";
    case Leave::ClickOnAnotherBox: return "ClickOnAnotherBox";
    case Leave::CommandOpeningAWindow: return "CommandOpeningAWindow";
    }
    return "";
}

struct LeftBox {
    const char* name;
    const char *window, *menu, *command; // the lens data when no command
    const char *box, *other;
};

void PrintTo(const LeftBox& b, std::ostream* os) { *os << b.name; }

class LeavingATypedBox : public ::testing::TestWithParam<std::tuple<LeftBox, Leave>> {};

TEST_P(LeavingATypedBox, ShowsItsNumberFromItsStart) {
    const auto& [b, leave] = GetParam();
    test::Program p;
    QWidget* window = OpenOnTheCooke(p, b.window, b.menu, b.command);
    ASSERT_NE(window, nullptr);
    auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(b.box));
    auto* other = window->findChild<QLineEdit*>(QString::fromLatin1(b.other));
    ASSERT_TRUE(box && other);
    ClickAt(&p.main, box, box->rect().center());
    p.press(Qt::Key_A, 1, Qt::ControlModifier);
    p.type("12.3456789012345678");
    ASSERT_EQ(box->text().toStdString(), "12.3456789012345678");
    ASSERT_LT(box->width(), box->fontMetrics().horizontalAdvance(box->text()))
        << "a number wider than its box";
    ASSERT_FALSE(test::ShowsFromStart(box)) << "typed, the box shows the digits at its caret";
    switch (leave) {
    case Leave::Tab: p.press(Qt::Key_Tab); break;
    case Leave::ClickOnAnotherBox: ClickAt(&p.main, other, other->rect().center()); break;
    case Leave::CommandOpeningAWindow:
        p.chooseMenu("MnuEdit", "MnuEditTilt");
        p.toFront();
        break;
    }
    ASSERT_FALSE(box->hasFocus());
    EXPECT_TRUE(test::ShowsFromStart(box));
    EXPECT_EQ(box->text().toStdString(), "12.3456789012345678") << "as typed";
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, LeavingATypedBox,
    ::testing::Combine(
        ::testing::Values(LeftBox{"HalfField", "Frmdati", nullptr, nullptr, "Txtangolo", "Text1"},
                          LeftBox{"SpotZoom", "frmspot", "MnuAnl", "MnuAnlSpot", "TxtScala",
                                  "Txtrcpf"}),
        ::testing::Values(Leave::Tab, Leave::ClickOnAnotherBox, Leave::CommandOpeningAWindow)),
    [](const ::testing::TestParamInfo<std::tuple<LeftBox, Leave>>& i) {
        return std::string(std::get<0>(i.param).name) + LeaveName(std::get<1>(i.param));
    });

} // namespace
} // namespace voran
