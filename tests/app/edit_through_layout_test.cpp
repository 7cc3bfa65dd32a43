// A cell edit through whatever the window's layout does meanwhile, driven
// with the mouse and the keys through the main window: the window made
// smaller until it scrolls its controls, arranged, made narrower, maximised
// and restored. The editor stands over its own cell, which the user sees
// whole, or the edit has ended and a key typed then goes into no cell; a
// grid back at its size is scrolled as it was.
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "grid_windows.h"
#include "gui_test_support.h"
#include "model/cell_texts.h"
#include "model/tilt_editor.h"
#include "optimize/optimizer_model.h"
#include "platform/grid.h"
#include "program_fixture.h"
#include "window_presses.h"

namespace voran {
namespace {

using test::ClickAt;

// Every cell's text of `grid`.
std::vector<std::string> Texts(Grid* grid) {
    std::vector<std::string> all;
    for (int r = 0; r < grid->table().rows(); ++r)
        for (int c = 0; c < grid->table().cols(); ++c)
            all.push_back(grid->table().text(r, c));
    return all;
}

// Whether the user sees all of `editor`: what the main window shows at each
// of its corners is the editor, nothing over it and no edge cutting it.
bool SeenWhole(QWidget* main, QWidget* editor) {
    if (!editor->isVisible()) return false;
    const QRect r = editor->rect();
    for (const QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        const QPoint inMain = main->mapFromGlobal(editor->mapToGlobal(corner));
        if (main->childAt(inMain) != editor) return false;
    }
    return true;
}

// The editor of `grid` is either open over cell (row, col) and seen whole,
// taking the next key, or closed, the key then going into no cell.
// `typed` is what the editor holds; the key typed is `key`.
void ExpectKeyShownOrNowhere(test::Program& p, Grid* grid, QLineEdit* editor, int row, int col,
                             QString& typed, const char* key) {
    const std::vector<std::string> before = Texts(grid);
    const bool open = editor->isVisible();
    if (open) {
        EXPECT_EQ(editor->geometry().topLeft(), grid->cellRect(row, col).topLeft())
            << "the editor over its own cell";
        EXPECT_TRUE(SeenWhole(&p.main, editor)) << "the edited cell seen whole";
    }
    p.type(key);
    if (open && editor->isVisible()) {
        typed += QString::fromLatin1(key);
        EXPECT_EQ(editor->text().toStdString(), typed.toStdString())
            << "the key lands in the editor";
    } else {
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(Texts(grid), before) << "the key went into no cell";
    }
}

// The Cooke's lens data at their designed size in a 1280 x 800 main window,
// the thickness of row `row` the cell edited.
struct LensThickness {
    test::Program p;
    Grid* grid = nullptr;
    QWidget* lens = nullptr;
    QMdiSubWindow* frame = nullptr;
    const int row;

    explicit LensThickness(int r) : row(r) {
        p.main.resize(1280, 800);
        test::OpenCooke(p);
        grid = p.grid();
        lens = p.lens();
        frame = test::Frame(lens);
    }
    QRect cell() const { return grid->visualRect(grid->model()->index(row, kColThickness)); }
    QLineEdit* editor() const {
        return lens->findChild<QLineEdit*>(QStringLiteral("txtDataEntry"));
    }
    // Whether what the main window shows at `at` of the grid's body is the grid.
    bool showsGrid(QPoint at) {
        return p.main.childAt(p.main.mapFromGlobal(grid->viewport()->mapToGlobal(at))) ==
               grid->viewport();
    }
    // A click on `at`, a point of the cell that shows, opens its editor over
    // the whole cell, seen whole (`why` what had to scroll), and a key typed
    // after End lands in it.
    void clickOpensTheEditorSeenWhole(QPoint at, const char* why) {
        ClickAt(&p.main, grid->viewport(), at);
        QLineEdit* box = editor();
        ASSERT_TRUE(box && box->isVisible());
        EXPECT_EQ(box->geometry(), grid->cellRect(row, kColThickness));
        EXPECT_TRUE(SeenWhole(&p.main, box)) << why;
        p.press(Qt::Key_End);
        QString typed = box->text();
        ExpectKeyShownOrNowhere(p, grid, box, row, kColThickness, typed, "5");
        EXPECT_TRUE(typed.endsWith(QLatin1Char('5'))) << "the key landed in the cell";
    }
};

// Row 3's thickness edited; the window's bottom edge dragged up until it
// scrolls its controls and rows 2 to 6 are out of sight. A key typed then
// goes into a cell the user sees, or nowhere; dragged back, the cell holds
// what was typed where it showed.
TEST(EditHiddenByTheWindow, AKeyGoesIntoACellShownOrNowhere) {
    LensThickness l(3);
    test::Program& p = l.p;
    ClickAt(&p.main, l.grid->viewport(), l.cell().center());
    QLineEdit* editor = l.editor();
    ASSERT_TRUE(editor && editor->isVisible());
    const std::string original = l.grid->table().text(l.row, kColThickness);
    p.press(Qt::Key_End);
    p.type("1");
    QString typed = QString::fromStdString(original) + "1";
    ASSERT_EQ(editor->text(), typed);

    // Up until row 2's top is above the frame's bottom.
    const int rowTwo =
        l.grid->viewport()
            ->mapTo(l.frame, l.grid->visualRect(l.grid->model()->index(2, 0)).topLeft())
            .y();
    const int up = rowTwo - l.frame->height();
    bool scrolled = false;
    test::DragFrameEdge(&p.main, l.lens, Qt::BottomEdge, up, [&] {
        for (QScrollBar* bar : l.lens->findChildren<QScrollBar*>())
            scrolled =
                scrolled || (bar->property("voranFormScrollBar").toBool() && bar->isVisible());
    });
    ASSERT_TRUE(scrolled) << "the window scrolls its controls";
    ExpectKeyShownOrNowhere(p, l.grid, editor, l.row, kColThickness, typed, "2");

    test::DragFrameEdge(&p.main, l.lens, Qt::BottomEdge, -up);
    QApplication::processEvents();
    if (editor->isVisible()) ClickAt(&p.main, l.grid->viewport(), {3, 3}); // the edit ends
    EXPECT_EQ(QString::fromStdString(l.grid->table().text(l.row, kColThickness)), typed);
    test::SaveScreenshot(l.frame, QStringLiteral("edit_hidden_by_the_window"));
}

// The lens data made smaller than their design until the bottom edge cuts
// row 4: a click on what shows of its thickness scrolls the window to the
// cell, and the editor opens over it, seen whole, taking the keys.
TEST(EditHiddenByTheWindow, TheClickThatOpensAnEditorScrollsTheWindowToItsCell) {
    LensThickness l(4);
    // Up until the window's edge (or the scroll bar it then shows) cuts the
    // cell through its middle: first to just below it, then as far again as
    // the lowest line of the grid the user sees lies below that middle.
    const int below = l.grid->viewport()->mapTo(l.frame, l.cell().bottomLeft()).y();
    test::DragFrameEdge(&l.p.main, l.lens, Qt::BottomEdge, below + 40 - l.frame->height());
    int lowest = l.cell().bottom();
    while (l.showsGrid(QPoint(l.cell().left() + 4, lowest + 1)))
        ++lowest;
    QTest::qWait(QApplication::doubleClickInterval()); // a drag of its own
    test::DragFrameEdge(&l.p.main, l.lens, Qt::BottomEdge, l.cell().center().y() - lowest);
    const QPoint top = l.cell().topLeft() + QPoint(4, 2);
    ASSERT_TRUE(l.showsGrid(top)) << "the cell's top shows";
    ASSERT_FALSE(l.showsGrid(l.cell().bottomLeft() + QPoint(4, 0))) << "its bottom is cut";
    l.clickOpensTheEditorSeenWhole(top, "the window scrolled to the cell");
}

// The lens data dragged by their title bar partly out of the main window's
// area, its edge through the thickness column: a click on what shows of a
// thickness scrolls the area to the cell, and the editor opens over it,
// seen whole, taking the keys.
TEST(EditHiddenByTheWindow, TheClickThatOpensAnEditorScrollsTheAreaToItsCell) {
    LensThickness l(2);
    const int middle = l.grid->viewport()->mapTo(l.frame, l.cell().center()).x();
    test::DragTitleBar(&l.p.main, l.lens,
                       QPoint(l.frame->parentWidget()->width() - middle, l.frame->y() + 40));
    const QPoint left = l.cell().topLeft() + QPoint(3, l.cell().height() / 2);
    ASSERT_TRUE(l.showsGrid(left)) << "the cell's left shows";
    ASSERT_FALSE(l.showsGrid(l.cell().topRight() + QPoint(-1, l.cell().height() / 2)))
        << "the area's edge cuts it";
    l.clickOpensTheEditorSeenWhole(left, "the area scrolled to the cell");
}

// The optimiser beside the lens data, the image surface's radius edited:
// Window > Tile, then the frame's right edge dragged 75 pixels narrower. The
// editor stays over its cell (or the edit ends); it never jumps to a
// place of the window's layout.
TEST(EditThroughALayout, TheOptimiserEditorStaysOverItsCell) {
    test::Program p;
    p.main.resize(1280, 800);
    test::OpenCooke(p);
    Grid* grid = test::OpenGridOf(p, "MnuTools", "MnuToolsOPT", "FrmOpt");
    ASSERT_NE(grid, nullptr);
    QWidget* window = p.main.childWindow(QStringLiteral("FrmOpt"));
    const int row = grid->table().rows() - 1, col = kOptColRadius;
    ClickAt(&p.main, grid->viewport(), grid->visualRect(grid->model()->index(row, col)).center());
    auto* editor = window->findChild<QLineEdit*>(QStringLiteral("txtDataEntry"));
    ASSERT_TRUE(editor && editor->isVisible());
    p.type("-45");
    QString typed = QStringLiteral("-45");
    ASSERT_EQ(editor->text(), typed);

    p.chooseMenu("MnuWindows", "MnuWinTile");
    p.toFront();
    ExpectKeyShownOrNowhere(p, grid, editor, row, col, typed, "6");
    ASSERT_TRUE(editor->isVisible()) << "tiled, the optimiser still shows its image row";

    test::DragFrameEdge(&p.main, window, Qt::RightEdge, -75);
    ExpectKeyShownOrNowhere(p, grid, editor, row, col, typed, "7");
    test::SaveScreenshot(test::Frame(window), QStringLiteral("optimiser_edit_tiled_narrower"));
}

// A grid scrolled to its end, a cell of its last rows edited, its window
// maximised and restored with the frame's buttons: the edited row stays in
// view with the editor over it, and back at its size the grid is scrolled
// as it was.
struct EditedRow {
    const char* name;
    const char* menu = nullptr; // the window, opened from the menu; else the lens data
    const char* entry = nullptr;
    const char* window = "Frmdati";
    int col;
    int fromEnd;         // the edited row, counted from the last
    bool afocal = false; // every radius a plane: -100000 for the back focus
};

const EditedRow kEditedRows[] = {
    {.name = "LensDataThickness", .col = kColThickness, .fromEnd = 1},
    {.name = "OptimiserBackFocus",
     .menu = "MnuTools",
     .entry = "MnuToolsOPT",
     .window = "FrmOpt",
     .col = kOptColThickness,
     .fromEnd = 1,
     .afocal = true},
    {.name = "TiltDecenter",
     .menu = "MnuEdit",
     .entry = "MnuEditTilt",
     .window = "FrmTilt",
     .col = kTiltColDecenterY,
     .fromEnd = 0},
};

void PrintTo(const EditedRow& c, std::ostream* os) { *os << c.name; }

class EditAcrossMaximiseAndRestore : public ::testing::TestWithParam<EditedRow> {};

TEST_P(EditAcrossMaximiseAndRestore, KeepsTheEditedRowAndTheScroll) {
    const EditedRow& c = GetParam();
    test::Program p;
    p.main.resize(1280, 800);
    test::OpenCooke(p, 14);
    if (c.afocal) {
        p.typeEveryRadiusAPlane(6); // the inserted surfaces are planes already
        ASSERT_NEAR(TheDesign().FocalLength, -100000, 1e-6);
    }
    Grid* grid = c.menu ? test::OpenGridOf(p, c.menu, c.entry, c.window) : p.grid();
    ASSERT_NE(grid, nullptr);
    QWidget* window = p.main.childWindow(QString::fromLatin1(c.window));
    ASSERT_NE(window, nullptr);
    test::ScrollToTheEnd(grid->verticalScrollBar());
    ASSERT_GT(grid->verticalScrollBar()->value(), 0) << "the grid scrolls";
    const int row = grid->table().rows() - 1 - c.fromEnd;
    ClickAt(&p.main, grid->viewport(), grid->visualRect(grid->model()->index(row, c.col)).center());
    auto* editor = window->findChild<QLineEdit*>(QStringLiteral("txtDataEntry"));
    ASSERT_TRUE(editor && editor->isVisible());
    p.press(Qt::Key_End);
    p.type("1");
    QString typed = editor->text();
    const int down = grid->verticalScrollBar()->value();
    const int across = grid->horizontalScrollBar()->value();

    test::ClickMaximiseBox(&p.main, window);
    ASSERT_TRUE(test::Frame(window)->isMaximized());
    QApplication::processEvents();
    EXPECT_TRUE(editor->isVisible()) << "maximised, the edited row stays in view";
    ExpectKeyShownOrNowhere(p, grid, editor, row, c.col, typed, "2");

    test::ClickRestoreBox(&p.main);
    QApplication::processEvents();
    ASSERT_FALSE(test::Frame(window)->isMaximized());
    EXPECT_EQ(grid->verticalScrollBar()->value(), down) << "scrolled down as it was";
    EXPECT_EQ(grid->horizontalScrollBar()->value(), across) << "scrolled across as it was";
    EXPECT_TRUE(editor->isVisible()) << "restored, the edited row stays in view";
    ExpectKeyShownOrNowhere(p, grid, editor, row, c.col, typed, "3");
    test::SaveScreenshot(test::Frame(window),
                         QStringLiteral("edit_across_maximise_") + QString::fromLatin1(c.name));
}

INSTANTIATE_TEST_SUITE_P(EveryGrid, EditAcrossMaximiseAndRestore, ::testing::ValuesIn(kEditedRows),
                         [](const ::testing::TestParamInfo<EditedRow>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
} // namespace voran
