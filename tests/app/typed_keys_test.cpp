// Where typed keys go. A child window brought back to the front gives the
// keyboard focus to the control it shows as having it, so digits typed into
// a pre-designer restored from the Windows list land in its highlighted box;
// a character typed on a grid with no cell editor open does nothing there:
// the current cell stays where the arrow keys or a click left it; and a cell
// editor takes an exponent but refuses a comma, with a word.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/flat_plot_support.h"
#include "analysis/program_designs.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "model/cell_texts.h"
#include "model/design.h"
#include "model/tilt_editor.h"
#include "optimize/optimizer_model.h"
#include "platform/grid.h"
#include "program_fixture.h"

namespace voran {
namespace {

using test::Frame;

std::string NameOf(const QWidget* w) {
    return w ? std::string(w->metaObject()->className()) + " " + w->objectName().toStdString()
             : "nothing";
}

// The user chooses `menu` > `entry` of the main window with the mouse.
void Choose(test::Program& p, const char* menu, const char* entry) {
    p.chooseMenu(menu, entry);
    p.toFront();
}

TEST(TypedKeys, DigitsAfterADesignerComesBackFromTheWindowsListLandInItsBox) {
    test::Program p;
    p.toFront();
    Choose(p, "MnuTelDes", "MnuTelDesNewton");
    QWidget* designer = p.main.childWindow("Frmnewton");
    ASSERT_NE(designer, nullptr);
    // Its commit (O.K. ANALYZE) minimises it.
    test::Program::calculateAndCommit(
        designer, {{"Text1", "1200"}, {"Text2", "150"}, {"Text4", "130"}, {"Text3", "20"}});
    ASSERT_TRUE(Frame(designer)->isMinimized());

    // The user picks it from the main window's Windows list with the mouse.
    QMenu* windows = p.openMenu("MnuWindows");
    ASSERT_NE(windows, nullptr);
    QAction* entry = nullptr;
    for (QAction* a : windows->actions())
        if (a->text().endsWith(QStringLiteral(" ") + designer->windowTitle())) entry = a;
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(windows, Qt::LeftButton, {}, windows->actionGeometry(entry).center());
    // The window system may hand the main window the focus again a moment
    // later: the box selects its text as it settles, before the next key.
    EXPECT_TRUE(QTest::qWaitFor(
        [&p] {
            auto* b = qobject_cast<QLineEdit*>(p.main.focusWidget());
            return b && b->hasSelectedText();
        },
        1000));
    ASSERT_EQ(p.main.mdiArea()->activeSubWindow(), Frame(designer));
    ASSERT_FALSE(Frame(designer)->isMinimized());

    // The box it shows highlighted is the one the main window sends keys to.
    auto* box = qobject_cast<QLineEdit*>(p.main.focusWidget());
    ASSERT_TRUE(box && designer->isAncestorOf(box))
        << "the focus is on " << NameOf(p.main.focusWidget());
    EXPECT_EQ(box->objectName(), "Text1") << "the first box";
    EXPECT_EQ(box->selectedText(), box->text());
    p.type("1500");
    EXPECT_EQ(box->text(), "1500");
}

// A grid of the program, reached as a user reaches it, and a key typed on it.
struct GridCase {
    const char* window; // the grid's window
    const char* menu;   // and the command that opens it, if it is not open
    const char* command;
    int row, col;    // a cell whose click opens nothing
    int right, down; // then so many presses of the arrow keys
    const char* typed;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.window; }

// Each typed text starts a cell below the current cell in its column.
const GridCase kGrids[] = {
    {"Frmdati", nullptr, nullptr, 1, kColSurface, 2, 1, "6"}, // surface 2's Half-Diam.
    {"FrmTilt", "MnuEdit", "MnuEditTilt", 1, kTiltColSurface, 0, 1, "4"},
    {"FrmOpt", "MnuTools", "MnuToolsOPT", 1, kOptColHalfDiameter, 1, 0, "-"}, // Curv.Radius
};

class TypedOnAGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(TypedOnAGrid, LeavesTheCurrentCell) {
    const GridCase& c = GetParam();
    test::Program p;
    p.toFront();
    test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
    p.toFront();
    if (c.menu) Choose(p, c.menu, c.command);
    QWidget* window = p.main.childWindow(QString::fromLatin1(c.window));
    ASSERT_NE(window, nullptr);
    auto* grid = window->findChild<Grid*>(QStringLiteral("MSFlexGrid1"));
    ASSERT_NE(grid, nullptr);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(c.row, c.col)).center());
    ASSERT_TRUE(grid->hasFocus());
    p.press(Qt::Key_Right, c.right);
    p.press(Qt::Key_Down, c.down);
    const int row = c.row + c.down, col = c.col + c.right;
    TextTable& table = grid->table();
    ASSERT_EQ(table.row(), row);
    ASSERT_EQ(table.col(), col);
    // A cell below starts with the text, and every text as it stands.
    bool below = false;
    for (int r = row + 1; r < table.rows(); ++r)
        below = below ||
                QString::fromStdString(table.text(r, col)).startsWith(QString::fromLatin1(c.typed));
    ASSERT_TRUE(below);
    std::vector<std::string> texts;
    for (int r = 0; r < table.rows(); ++r)
        for (int k = 0; k < table.cols(); ++k)
            texts.push_back(table.text(r, k));

    p.type(c.typed);
    EXPECT_EQ(table.row(), row);
    EXPECT_EQ(table.col(), col);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(row, col));
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_FALSE(window->findChild<QLineEdit*>(QStringLiteral("txtDataEntry"))->isVisible())
        << "no editor opens";
    std::size_t i = 0;
    for (int r = 0; r < table.rows(); ++r)
        for (int k = 0; k < table.cols(); ++k)
            EXPECT_EQ(table.text(r, k), texts[i++]) << "cell " << r << ", " << k;
}

INSTANTIATE_TEST_SUITE_P(EveryEditingGrid, TypedOnAGrid, ::testing::ValuesIn(kGrids),
                         [](const ::testing::TestParamInfo<GridCase>& i) {
                             return std::string(i.param.window);
                         });

// Tab on a grid hands the keys to the window's next control, as it does on
// any control, and leaves the current cell: the lens data's boxes and O.K.
// are reached from the keyboard.
TEST_P(TypedOnAGrid, TabGoesOnToTheNextControl) {
    const GridCase& c = GetParam();
    test::Program p;
    p.toFront();
    test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
    p.toFront();
    if (c.menu) Choose(p, c.menu, c.command);
    QWidget* window = p.main.childWindow(QString::fromLatin1(c.window));
    ASSERT_NE(window, nullptr);
    auto* grid = window->findChild<Grid*>(QStringLiteral("MSFlexGrid1"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(c.row, c.col)).center());
    ASSERT_TRUE(grid->hasFocus());
    std::vector<QWidget*> reached;
    for (int k = 0; k < 40 && (reached.empty() || reached.back() != grid); ++k) {
        p.press(Qt::Key_Tab);
        reached.push_back(p.main.focusWidget());
        EXPECT_EQ(grid->table().row(), c.row) << "the current cell stays";
        EXPECT_EQ(grid->table().col(), c.col);
    }
    ASSERT_NE(reached.front(), grid) << "the first Tab leaves the grid";
    EXPECT_TRUE(window->isAncestorOf(reached.front())) << NameOf(reached.front());
    if (std::string(c.window) == "Frmdati") {
        QWidget* ok = window->findChild<QWidget*>(QStringLiteral("cmdupdate"));
        QWidget* angle = window->findChild<QWidget*>(QStringLiteral("Txtangolo"));
        EXPECT_NE(std::find(reached.begin(), reached.end(), ok), reached.end()) << "O.K.";
        EXPECT_NE(std::find(reached.begin(), reached.end(), angle), reached.end());
    }
}

// A text typed key by key into a grid's cell editor, or pasted there, and
// what the window then makes of the cell.
struct CellCase {
    const char* name;
    const char* menu; // the command that opens the grid's window; nullptr: the lens data
    const char* command;
    const char* window;
    int row, col; // row 0: the design's last surface
    const char* typed;
    bool paste;
    const char* told;  // the message, or nullptr for none
    const char* shown; // the editor's text after, or nullptr for the text it opened with
    // The window takes the edit as a user makes it take it; the value the
    // design or the cell then holds.
    double (*taken)(QWidget* window, int row, int col);
    double value;
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

double LensDataTaken(QWidget* window, int row, int col) {
    test::Click(window, QStringLiteral("cmdupdate"));
    return col == kColRadius ? TheDesign().Radius[row] : TheDesign().Thickness[row];
}
double TiltTaken(QWidget* window, int row, int) {
    test::Click(window, QStringLiteral("Command1"));
    return TheDesign().TiltA[row] * (180 / 3.14159265358979);
}
// The optimiser keeps the back focal length in its cell: the edit lands
// there as the user leaves the cell for one whose click opens nothing.
double OptimiserTaken(QWidget* window, int row, int col) {
    auto* grid = window->findChild<Grid*>(QStringLiteral("MSFlexGrid1"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, kOptColHalfDiameter)).center());
    return Val(grid->table().text(row, col));
}

// The Cooke triplet's surface 1 is 3.25896 thick.
const CellCase kCells[] = {
    {"LensDataComma", nullptr, nullptr, "Frmdati", 1, kColThickness, "22,", false,
     "Surface 1, Thickness: '22,' is not a number", "22", LensDataTaken, 22},
    {"LensDataExponent", nullptr, nullptr, "Frmdati", 1, kColRadius, "1e5", false, nullptr, "1e5",
     LensDataTaken, 100000},
    {"LensDataPastedComma", nullptr, nullptr, "Frmdati", 1, kColThickness, "22,5", true,
     "Surface 1, Thickness: '22,5' is not a number", nullptr, LensDataTaken, 3.25896},
    {"TiltComma", "MnuEdit", "MnuEditTilt", "FrmTilt", 2, kTiltColTiltA, "5,", false,
     "Surface 2, Tilt A: '5,' is not a number", "5", TiltTaken, 5},
    {"OptimiserComma", "MnuTools", "MnuToolsOPT", "FrmOpt", 0, kOptColThickness, "42,", false,
     "Back focal length: '42,' is not a number", "42", OptimiserTaken, 42},
};

class TypedIntoACell : public ::testing::TestWithParam<CellCase> {};

// Keys the editor refuses are told, naming the cell and the text they would
// have made, and change nothing: the cell holds what was typed without them.
TEST_P(TypedIntoACell, AnExponentGoesInACommaIsRefusedWithAWord) {
    const CellCase& c = GetParam();
    test::Program p;
    p.toFront();
    test::CommitCookeTriplet();
    p.toFront();
    if (c.menu) Choose(p, c.menu, c.command);
    QWidget* window = c.menu ? p.main.childWindow(QString::fromLatin1(c.window)) : p.lens();
    ASSERT_NE(window, nullptr);
    const int row = c.row ? c.row : TheDesign().SurfaceCount;
    QLineEdit* editor = test::OpenCellEditor(
        window, window->findChild<Grid*>(QStringLiteral("MSFlexGrid1")), row, c.col);
    ASSERT_NE(editor, nullptr);
    const QString opened = editor->text();
    const Design before = TheDesign();

    test::ScriptedBoxes boxes;
    if (c.told) boxes.answer(MsgResult::Ok);
    if (c.paste) {
        QApplication::clipboard()->setText(QString::fromLatin1(c.typed));
        p.press(Qt::Key_V, 1, Qt::ControlModifier);
    } else {
        p.type(c.typed);
    }
    std::vector<std::string> told;
    for (const BoxRequest& seen : boxes.seen())
        told.push_back(seen.prompt.toStdString());
    EXPECT_EQ(told, c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{});
    EXPECT_EQ(editor->text(), c.shown ? QString::fromLatin1(c.shown) : opened);
    EXPECT_TRUE(TheDesign() == before) << "typing changes the design only once it is taken";

    EXPECT_NEAR(c.taken(window, row, c.col), c.value, 1e-9 * c.value);
    EXPECT_TRUE(boxes.allAnswered());
}

INSTANTIATE_TEST_SUITE_P(EveryEditingGrid, TypedIntoACell, ::testing::ValuesIn(kCells),
                         [](const ::testing::TestParamInfo<CellCase>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
} // namespace voran
