#include <QFontMetrics>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>

#include "gui_test_support.h"
#include "platform/grid.h"
#include "platform/twips.h"

namespace voran {
namespace {

// A grid that fits its text: long headers (one of two lines), a number longer
// than its column, a short cell that keeps the column's own width; and a room
// too small for the widened columns.
TEST(GridFitsText, ColumnsAndRowsHoldTheirWholeTextAndTheGridScrolls) {
    TextTable table(3, 3); // outlives the window, whose grid lets go of it on closing
    auto window = std::make_unique<QWidget>();
    window->resize(400, 300);
    auto* grid = new Grid(window.get());
    for (int c = 0; c < 3; ++c) table.setColWidth(c, 750);
    table.setRowHeight(0, 300);
    table.setText(0, 0, " Blur Diam.     on focal plane");
    table.setText(0, 1, " Ghosts\nEFL");
    table.setText(1, 1, " -1234.567890123");
    table.setText(2, 2, "V");
    table.setStyle(1, 1, CellStyle{-1, -1, true});
    grid->bind(&table);
    grid->setFitsText(true);
    grid->setGeometry(0, 0, 150, 100);
    window->show();

    const int least = TwipsToPixels(750);
    EXPECT_EQ(grid->columnWidth(2), least) << "a short text keeps the column's own width";
    const QFontMetrics plain(grid->font());
    QFont boldFont = grid->font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    EXPECT_GT(grid->columnWidth(0), least);
    EXPECT_GE(grid->columnWidth(0), plain.horizontalAdvance(" Blur Diam.     on focal plane") + 6);
    EXPECT_GE(grid->columnWidth(1), bold.horizontalAdvance(" -1234.567890123") + 6)
        << "a bold cell is measured in bold";
    EXPECT_GE(grid->rowHeight(0), 2 * plain.height()) << "a header of two lines";
    EXPECT_EQ(grid->rowHeight(2), TwipsToPixels(table.rowHeight(2)));

    // Results written later widen the column again.
    table.setText(2, 2, " 30.0517512345678");
    grid->refresh();
    EXPECT_GE(grid->columnWidth(2), plain.horizontalAdvance(" 30.0517512345678") + 6);
    // The grid is narrower than its columns: it scrolls rather than cut them.
    EXPECT_GT(grid->horizontalScrollBar()->maximum(), 0);

    // Without fitting, the table's widths hold.
    grid->setFitsText(false);
    EXPECT_EQ(grid->columnWidth(0), least);
}

} // namespace
} // namespace voran
