#include <QApplication>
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
// than its column, a short cell whose column gives up its room; and a room
// too small for the widened columns even so.
TEST(GridFitsText, ColumnsAndRowsHoldTheirWholeTextAndTheGridScrolls) {
    TextTable table(3, 3); // outlives the window, whose grid lets go of it on closing
    auto window = std::make_unique<QWidget>();
    window->resize(400, 300);
    auto* grid = new Grid(window.get());
    for (int c = 0; c < 3; ++c)
        table.setColWidth(c, 750);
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
    const QFontMetrics plain(grid->font());
    EXPECT_LT(grid->columnWidth(2), least) << "a short text gives its room to the long ones";
    EXPECT_GE(grid->columnWidth(2), plain.horizontalAdvance("V") + 6);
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

// A number longer than its column in a grid with room to spare in its other
// columns (the lens data after a designer wrote a corrector's long radius):
// the columns with room give it up and every column shows whole, without
// scrolling; with room enough, the short columns keep their own widths. A
// column with no text yet keeps its width for what will be typed there.
TEST(GridFitsText, ColumnsWithRoomToSpareGiveItToALongNumber) {
    TextTable table(3, 6);
    auto window = std::make_unique<QWidget>();
    window->resize(600, 300);
    auto* grid = new Grid(window.get());
    const char* texts[3][5] = {{"Surf.", "Radius", "Thick.", "Medium", "Type"},
                               {"1", " 0", " 10", "DIRECT", "SPHERE"},
                               {"2", "-75391.952278123", " 1142.857", "AIR", "HIGH-ORDER"}};
    for (int c = 0; c < 6; ++c)
        table.setColWidth(c, 1200);
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < 3; ++r)
            table.setText(r, c, texts[r][c]);
    }
    grid->bind(&table);
    grid->setFitsText(true);
    const int designed = TwipsToPixels(1200);
    const QFontMetrics fm(grid->font());
    const int longest = fm.horizontalAdvance(QString::fromLatin1(texts[2][1])) + 6;
    ASSERT_GT(longest, designed) << "the number is longer than its column";
    for (const int room : {6 * designed + 4, 6 * designed + 200}) {
        SCOPED_TRACE(room);
        grid->setGeometry(0, 0, room, 100);
        window->show();
        QApplication::processEvents();
        int total = 0;
        for (int c = 0; c < 5; ++c) {
            for (int r = 0; r < 3; ++r)
                EXPECT_GE(grid->columnWidth(c),
                          fm.horizontalAdvance(QString::fromLatin1(texts[r][c])) + 6)
                    << texts[r][c];
            total += grid->columnWidth(c);
        }
        EXPECT_EQ(grid->columnWidth(5), designed) << "a column with no text";
        total += grid->columnWidth(5);
        EXPECT_LE(total, grid->viewport()->width()) << "every column shows";
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
        if (room > 6 * designed + 100) {
            EXPECT_EQ(grid->columnWidth(0), designed)
                << "room enough: a short column keeps its width";
        } else {
            EXPECT_LT(grid->columnWidth(0), designed);
        }
    }
}

} // namespace
} // namespace voran
