// Grids whose cells outgrow their room, driven with the mouse and the keys
// through the main window: the key that widens a column until the grid
// scrolls across leaves every row it showed in view above the bar.
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "grid_windows.h"
#include "gui_test_support.h"
#include "optimize/optimizer_model.h"
#include "platform/grid.h"
#include "platform/resize_controls.h"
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

} // namespace
} // namespace voran
