// Grids whose cells outgrow their room, driven with the mouse and the keys
// through the main window: the key that widens a column until the grid
// scrolls across leaves every row it showed in view above the bar; a cell
// the window cannot show whole is edited over the part the user sees, the
// caret in view and the keys landing in it.
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "grid_windows.h"
#include "model/cell_texts.h"
#include "gui_test_support.h"
#include "optimize/optimizer_model.h"
#include "platform/grid.h"
#include "platform/resize_controls.h"
#include "platform/visibility.h"
#include "program_fixture.h"
#include "window_presses.h"

namespace voran {
namespace {

using test::ClickAt;

// The first and the last row the scrolling body of `grid` shows whole.
std::pair<int, int> RowsShownWhole(Grid* grid) {
    int first = -1, last = -1;
    const QRect view = grid->viewport()->rect();
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        if (grid->isRowHidden(r)) continue;
        if (!view.contains(grid->visualRect(grid->model()->index(r, 1)))) continue;
        if (first < 0) first = r;
        last = r;
    }
    return {first, last};
}

// The optimiser over 20 surfaces, its rows scrolled to the image row, whose
// radius is typed into digit by digit until the column widens past the
// grid: the keys land in the editor, and the bar across that then shows
// stands below the rows the grid showed, the image row among them, whole.
TEST(GridBarAcross, LeavesTheRowsShownAboveIt) {
    test::Program p;
    p.main.resize(1728, 972);
    test::OpenCooke(p, 14);
    Grid* grid = test::OpenGridOf(p, "MnuTools", "MnuToolsOPT", "FrmOpt");
    ASSERT_NE(grid, nullptr);
    QWidget* window = p.main.childWindow(QStringLiteral("FrmOpt"));
    ASSERT_FALSE(grid->horizontalScrollBar()->isVisible());
    ASSERT_GT(grid->verticalScrollBar()->maximum(), 0) << "the rows scroll";
    test::ScrollToTheEnd(grid->verticalScrollBar());
    const int image = grid->table().rows() - 1;
    QLineEdit* editor = test::OpenCellEditor(window, grid, image, kOptColRadius);
    ASSERT_NE(editor, nullptr);
    const std::pair<int, int> shown = RowsShownWhole(grid);
    ASSERT_EQ(shown.second, image) << "the image row in view";
    const int rowsRoom = grid->viewport()->height();
    p.press(Qt::Key_End);
    QString typed = editor->text();
    int afterTheBar = 3; // keys typed once the bar shows
    for (int key = 0; key < 40 && afterTheBar > 0; ++key) {
        p.type("7");
        typed += QLatin1Char('7');
        SCOPED_TRACE(typed.toStdString());
        ASSERT_TRUE(editor->isVisible()) << "the edit goes on";
        ASSERT_EQ(editor->text(), typed) << "the key lands in the editor";
        if (!grid->horizontalScrollBar()->isVisible()) continue;
        --afterTheBar;
        EXPECT_EQ(grid->viewport()->height(), rowsRoom) << "the rows keep their room";
        EXPECT_EQ(RowsShownWhole(grid), shown) << "the rows shown stay shown whole";
        EXPECT_EQ(editor->geometry(), grid->cellRect(image, kOptColRadius));
    }
    EXPECT_EQ(afterTheBar, 0) << "the column widened until the grid scrolls across";
    test::SaveScreenshot(window, QStringLiteral("optimiser_bar_across"));
}

// Whether what the main window shows at `at` (pixels of `w`) is `w`.
bool Shows(QWidget* main, QWidget* w, QPoint at) {
    return main->childAt(main->mapFromGlobal(w->mapToGlobal(at))) == w;
}

// The editor is open over the part of cell (row, col) of `grid` that the
// user sees, seen whole; `keys` typed after End land in it, the caret in
// view.
void ExpectEditedWhereSeen(test::Program& p, Grid* grid, QLineEdit* editor, int row, int col,
                           const char* keys) {
    ASSERT_TRUE(editor->isVisible()) << "the editor open";
    EXPECT_TRUE(grid->cellRect(row, col).contains(editor->geometry())) << "over its own cell";
    const QRect r = editor->rect();
    for (const QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        EXPECT_TRUE(Shows(&p.main, editor, corner)) << "seen whole, at " << corner.x();
    p.press(Qt::Key_End);
    const QString before = editor->text();
    p.type(keys);
    ASSERT_TRUE(editor->isVisible()) << "the edit goes on";
    EXPECT_TRUE(editor->hasFocus()) << "the keys with the editor";
    EXPECT_EQ(editor->text(), before + QString::fromLatin1(keys)) << "the keys land in it";
    QApplication::processEvents(); // painted: the editor has scrolled its text to the caret
    const QRect caret = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_TRUE(r.contains(caret.center())) << "the caret in view";
}

// The optimiser's B.F.L. given 22 figures, its window then dragged as
// narrow as it goes, narrower than that cell, and scrolled across to it
// with its bar's arrow: a click on what shows of the cell opens the editor
// over that part.
TEST(CellSeenInPart, TheClickOpensTheEditorOverWhatShows) {
    test::Program p;
    p.main.resize(1280, 800);
    test::OpenCooke(p);
    Grid* grid = test::OpenGridOf(p, "MnuTools", "MnuToolsOPT", "FrmOpt");
    ASSERT_NE(grid, nullptr);
    QWidget* window = p.main.childWindow(QStringLiteral("FrmOpt"));
    const int row = grid->table().rows() - 2, col = kOptColThickness; // the B.F.L.
    QLineEdit* editor = test::OpenCellEditor(window, grid, row, col);
    ASSERT_NE(editor, nullptr);
    p.type("42.4364123456789012345");
    ClickAt(&p.main, grid->viewport(), grid->visualRect(grid->model()->index(1, 1)).center());
    ASSERT_FALSE(editor->isVisible());
    ASSERT_EQ(grid->table().text(row, col), "42.4364123456789012345");

    test::DragFrameEdge(&p.main, window, Qt::RightEdge, -test::Frame(window)->width());
    QScrollBar* across = nullptr;
    for (QScrollBar* bar : window->findChildren<QScrollBar*>())
        if (bar->property("voranFormScrollBar").toBool() && bar->orientation() == Qt::Horizontal)
            across = bar;
    ASSERT_TRUE(across && across->isVisible()) << "the window scrolls its controls";
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    const QPoint left = cell.topLeft() + QPoint(4, cell.height() / 2);
    while (!Shows(&p.main, grid->viewport(), left) && across->value() < across->maximum())
        test::ClickScrollArrow(across, 1);
    ASSERT_TRUE(Shows(&p.main, grid->viewport(), left)) << "the cell's left shows";
    int right = left.x();
    while (Shows(&p.main, grid->viewport(), QPoint(right + 1, left.y())))
        ++right;
    ASSERT_LT(right, cell.right()) << "the window cuts the cell";
    ClickAt(&p.main, grid->viewport(), QPoint((left.x() + right) / 2, left.y()));
    ExpectEditedWhereSeen(p, grid, editor, row, col, "12");
    test::SaveScreenshot(test::Frame(window), QStringLiteral("optimiser_bfl_seen_in_part"));
}

// The lens data's radius of row 2 edited, the window then dragged by its
// title bar until 2 pixels of the cell lie past the area's right edge: the
// editor stays over what shows of the cell and takes the keys.
TEST(CellSeenInPart, TheEditGoesOnOverWhatShows) {
    test::Program p;
    p.main.resize(1280, 800);
    test::OpenCooke(p);
    Grid* grid = p.grid();
    QWidget* lens = p.lens();
    QMdiSubWindow* frame = test::Frame(lens);
    const int row = 2;
    const QRect cell = grid->visualRect(grid->model()->index(row, kColRadius));
    ClickAt(&p.main, grid->viewport(), cell.center());
    auto* editor = lens->findChild<QLineEdit*>(QStringLiteral("txtDataEntry"));
    ASSERT_TRUE(editor && editor->isVisible());
    p.type("9");
    const int right = grid->viewport()->mapTo(frame, cell.topRight()).x();
    test::DragTitleBar(&p.main, lens,
                       QPoint(frame->parentWidget()->width() - right + 1, frame->y() + 40));
    QWidget* area = frame->parentWidget();
    ASSERT_EQ(grid->viewport()->mapTo(area, cell.topRight()).x(), area->width() + 1)
        << "the cell's last 2 pixels past the area's edge";
    ExpectEditedWhereSeen(p, grid, editor, row, kColRadius, "12");
    test::SaveScreenshot(frame, QStringLiteral("lens_data_seen_in_part"));
}

} // namespace
} // namespace voran
