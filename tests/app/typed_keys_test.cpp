// Where typed keys go. A child window brought back to the front gives the
// keyboard focus to the control it shows as having it, so digits typed into
// a pre-designer restored from the Windows list land in its highlighted box;
// and a character typed on a grid with no cell editor open does nothing
// there: the current cell stays where the arrow keys or a click left it.
#include <QAction>
#include <QApplication>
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
#include "model/cell_texts.h"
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

} // namespace
} // namespace voran
