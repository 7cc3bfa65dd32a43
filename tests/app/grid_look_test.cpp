// The grids as their windows give them, driven with the mouse through the
// main window: the fixed header rows and columns of the Zernike, ghost and
// optimiser grids stay in view while the others scroll (the lens data has
// none), a cell editor or chooser opened over a cell the grid's edge cut
// stands over that cell, and over its cell while the user scrolls (or the
// edit ends), in the grid's own font, the tilt grid shows every number
// whole, the optimiser grid takes the size of the design it opens on, clear
// of the log, the lens data's grid keeps no room for a bar that does not
// come and judges that room once a step, and a current cell keeps its own colours, never the selection's.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegion>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/flat_plot_support.h"
#include "grid_windows.h"
#include "gui_test_support.h"
#include "model/cell_texts.h"
#include "model/tilt_editor.h"
#include "optimize/optimizer_model.h"
#include "platform/child_window.h"
#include "platform/colors.h"
#include "platform/grid.h"
#include "platform/resize_controls.h"
#include "platform/twips.h"
#include "platform/window_fit.h"
#include "program_fixture.h"
#include "window_presses.h"

namespace voran {
namespace {

using test::ClickAt;
using test::OpenCooke;
using test::OpenGridOf;
using test::ScrollToTheEnd;

// What the scrolling body of `grid` shows of cell (r, c), in the body's
// pixels.
QRect ShownPart(Grid* grid, int r, int c) {
    return grid->visualRect(grid->model()->index(r, c)) & grid->viewport()->rect();
}

// The colour `grid` shows at `at` (its own pixels).
QColor ShownColour(Grid* grid, QPoint at) {
    return grid->grab().toImage().pixelColor(at * grid->devicePixelRatioF());
}

// A fixed cell is in view, nothing covers it, it shows `colour` around its
// text, and a press on it reaches it: it becomes the current cell.
void ExpectFixedCellInView(test::Program& p, Grid* grid, int r, int c, const QColor& colour) {
    SCOPED_TRACE("cell " + std::to_string(r) + "," + std::to_string(c));
    const QRect cell = grid->cellRect(r, c).translated(-grid->pos());
    ASSERT_TRUE(grid->rect().contains(cell)) << "whole, inside the grid";
    QWidget* parent = grid->parentWidget();
    // Near its top right corner, clear of the text and the grid's lines.
    const QPoint right(cell.right() - 3, cell.top() + 2);
    QWidget* under = parent->childAt(grid->mapTo(parent, right));
    EXPECT_TRUE(under && grid->isAncestorOf(under) && !grid->viewport()->isAncestorOf(under) &&
                under != grid->viewport())
        << "the fixed strip, not the scrolled body";
    EXPECT_EQ(ShownColour(grid, right), colour);
    ClickAt(&p.main, grid, cell.center());
    EXPECT_EQ(grid->table().row(), r);
    EXPECT_EQ(grid->table().col(), c);
}

// The Zernike table scrolled to its last terms keeps its heading and its
// term numbers in view, in their colours.
TEST(FixedCells, TheZernikeHeadingStaysAsTheTermsScroll) {
    test::Program p;
    OpenCooke(p);
    Grid* grid = OpenGridOf(p, "MnuAnl", "MnuZernike", "FrmZernike");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->fixedRows(), 1);
    EXPECT_EQ(grid->fixedCols(), 1);
    ScrollToTheEnd(grid->verticalScrollBar());
    ASSERT_GT(grid->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(ShownPart(grid, 1, 1).isEmpty()) << "the first term scrolled away";
    EXPECT_FALSE(ShownPart(grid, 39, 1).isEmpty()) << "the last row in view";
    test::SaveScreenshot(p.main.childWindow(QStringLiteral("FrmZernike")),
                         QStringLiteral("FrmZernike_scrolled"));
    const QColor heading(0, 240, 255);
    for (int c = 0; c < 3; ++c)
        ExpectFixedCellInView(p, grid, 0, c, heading);
    ExpectFixedCellInView(p, grid, 39, 0, heading);
}

// The ghost table of the Cooke's 15 pairs, scrolled to its last pair,
// keeps its header row; it has no fixed column.
TEST(FixedCells, TheGhostTableKeepsItsHeaderRow) {
    test::Program p;
    OpenCooke(p);
    Grid* grid = OpenGridOf(p, "MnuAnl", "MnuAnlGhost", "FrmGhost");
    ASSERT_NE(grid, nullptr);
    test::Click(p.main.childWindow(QStringLiteral("FrmGhost")), QStringLiteral("CmdGhost"));
    QApplication::processEvents();
    ASSERT_GE(grid->table().rows(), 16);
    EXPECT_EQ(grid->fixedCols(), 0);
    ScrollToTheEnd(grid->verticalScrollBar());
    ASSERT_GT(grid->verticalScrollBar()->value(), 0);
    const QColor fixedLook = grid->palette().color(QPalette::Button);
    for (int c = 0; c < grid->table().cols(); ++c)
        ExpectFixedCellInView(p, grid, 0, c, fixedLook);
}

// The optimiser's grid, made to scroll across by the Newtonian designer's
// numbers at full length, scrolled to its last column, keeps its header
// row and its surface numbers in view.
TEST(FixedCells, TheOptimiserKeepsItsSurfaceNumbersAcross) {
    test::Program p;
    p.toFront();
    p.chooseMenu("MnuTelDes", "MnuTelDesNewton");
    QWidget* designer = p.main.childWindow("Frmnewton");
    ASSERT_NE(designer, nullptr);
    test::Program::calculateAndCommit(
        designer, {{"Text1", "1200"}, {"Text2", "150"}, {"Text4", "130"}, {"Text3", "20"}});
    p.toFront();
    Grid* grid = OpenGridOf(p, "MnuTools", "MnuToolsOPT", "FrmOpt");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->scrollsAcross());
    ScrollToTheEnd(grid->horizontalScrollBar());
    EXPECT_LT(ShownPart(grid, 1, 1).width(), grid->columnWidth(1))
        << "the half-diameters scrolled under the surface numbers";
    const QColor fixedLook = grid->palette().color(QPalette::Button);
    for (int r = 1; r < grid->table().rows(); ++r)
        ExpectFixedCellInView(p, grid, r, 0, fixedLook);
    ExpectFixedCellInView(p, grid, 0, kOptColConicVar, fixedLook);
    test::SaveScreenshot(p.main.childWindow(QStringLiteral("FrmOpt")),
                         QStringLiteral("FrmOpt_scrolled_across"));
}

// The lens data has no fixed rows: its header row is an ordinary cell that
// scrolls away with the others.
TEST(FixedCells, TheLensDataHasNone) {
    test::Program p;
    OpenCooke(p, 14);
    Grid* grid = p.grid();
    EXPECT_EQ(grid->fixedRows(), 0);
    EXPECT_EQ(grid->fixedCols(), 0);
    ScrollToTheEnd(grid->verticalScrollBar());
    EXPECT_TRUE(ShownPart(grid, 0, kColRadius).isEmpty());
    EXPECT_FALSE(ShownPart(grid, 20, kColRadius).isEmpty());
}

// A cell editor or chooser opened with a click on a cell that the grid's
// edge cuts stands over that cell, then and a moment later (the grid
// scrolls it into view as it is clicked).
struct CutCell {
    const char* name;
    const char* menu = nullptr; // the window, opened from the menu; else the lens data
    const char* entry = nullptr;
    const char* window = "Frmdati";
    int col;
    const char* editor = "txtDataEntry";
    bool across = false;    // cut by the right edge, else by the bottom
    bool maximised = false; // the window maximised with its frame's button, its rows grown
};

const CutCell kCutCells[] = {
    // At their designed size the lens data show their rows whole above the
    // bar across.
    {.name = "LensDataRadius", .col = kColRadius, .maximised = true},
    {.name = "LensDataSurfaceType", .col = kColType, .editor = "Combotipo", .across = true},
    {.name = "TiltA",
     .menu = "MnuEdit",
     .entry = "MnuEditTilt",
     .window = "FrmTilt",
     .col = kTiltColTiltA},
    {.name = "OptimiserImageRadius",
     .menu = "MnuTools",
     .entry = "MnuToolsOPT",
     .window = "FrmOpt",
     .col = kOptColRadius},
};

void PrintTo(const CutCell& c, std::ostream* os) { *os << c.name; }

class EditorOverACutCell : public ::testing::TestWithParam<CutCell> {};

TEST_P(EditorOverACutCell, StandsOverTheCellItEdits) {
    const CutCell& c = GetParam();
    test::Program p;
    // Room for the whole optimiser window.
    p.main.showMaximized();
    OpenCooke(p, 14);
    Grid* grid = c.menu ? OpenGridOf(p, c.menu, c.entry, c.window) : p.grid();
    ASSERT_NE(grid, nullptr);
    QWidget* window = grid->window() == &p.main ? p.main.childWindow(c.window) : nullptr;
    ASSERT_NE(window, nullptr);
    if (c.maximised) {
        test::ClickMaximiseBox(&p.main, window);
        QApplication::processEvents();
        ASSERT_TRUE(test::Frame(window)->isMaximized());
    }
    // The row the editor opens on: the optimiser's image row, scrolled to
    // stand cut at the bottom; the first row for a column the right edge
    // cuts; elsewhere the first row the bottom cuts.
    int row = -1;
    if (std::string(c.window) == "FrmOpt") {
        row = grid->table().rows() - 1;
        QScrollBar* bar = grid->verticalScrollBar();
        while (bar->value() < bar->maximum() && !grid->visualRect(grid->model()->index(row, c.col))
                                                     .intersects(grid->viewport()->rect()))
            test::ClickScrollArrow(bar, 1);
    } else if (c.across) {
        row = 1;
    } else {
        for (int r = grid->fixedRows(); r < grid->table().rows() && row < 0; ++r) {
            const QRect cell = grid->visualRect(grid->model()->index(r, 1));
            if (cell.bottom() >= grid->viewport()->height() &&
                cell.top() < grid->viewport()->height())
                row = r;
        }
    }
    ASSERT_GE(row, 0);
    const QRect cell = grid->visualRect(grid->model()->index(row, c.col));
    const QRect shown = cell & grid->viewport()->rect();
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_NE(shown, cell) << "the grid's edge cuts the cell";
    ClickAt(&p.main, grid->viewport(), shown.center());
    auto* editor = window->findChild<QWidget*>(QString::fromLatin1(c.editor));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    for (int wait : {0, QApplication::doubleClickInterval() + 150}) {
        QTest::qWait(wait);
        SCOPED_TRACE(wait);
        const QRect over = grid->cellRect(row, c.col);
        EXPECT_EQ(editor->x(), over.x());
        EXPECT_EQ(editor->y(), over.y());
        EXPECT_EQ(editor->width(), over.width());
        EXPECT_TRUE(
            grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(row, c.col))))
            << "the cell whole in view";
    }
    test::SaveScreenshot(window, QStringLiteral("cut_cell_") + QString::fromLatin1(c.name));
}

INSTANTIATE_TEST_SUITE_P(EveryGrid, EditorOverACutCell, ::testing::ValuesIn(kCutCells),
                         [](const ::testing::TestParamInfo<CutCell>& i) {
                             return std::string(i.param.name);
                         });

// An edit the user scrolls: the wheel, a scroll-bar arrow or the bar's thumb
// dragged, over a grid of 20 surfaces with a cell editor open.
enum class Scroll { Wheel, Arrow, Drag };

struct ScrolledEdit {
    const char* name;
    const char* menu = nullptr; // the window, opened from the menu; else the lens data
    const char* entry = nullptr;
    const char* window = "Frmdati";
    int col;
    bool imageRow = false;  // the optimiser's image row, the grid scrolled to its end first
    bool toTheEdge = false; // the row the scroll takes to the bottom edge, which cuts it
    bool toTheEnd = false;  // scrolled to three rows before the end, the row the scroll to
                            // the end leaves just above the first row shown there
    const char* typed;
    Scroll scroll;
    int amount;           // wheel notches (up when positive), arrow clicks, drag moves
    bool carried = false; // the editor goes on over its cell, else the edit ends
};

const ScrolledEdit kScrolledEdits[] = {
    {.name = "LensDataWheel",
     .col = kColRadius,
     .typed = "75",
     .scroll = Scroll::Wheel,
     .amount = -1},
    {.name = "TiltWheel",
     .menu = "MnuEdit",
     .entry = "MnuEditTilt",
     .window = "FrmTilt",
     .col = kTiltColDecenterY,
     .typed = "0.3",
     .scroll = Scroll::Wheel,
     .amount = -1,
     .carried = true},
    {.name = "TiltWheelToTheEdge",
     .menu = "MnuEdit",
     .entry = "MnuEditTilt",
     .window = "FrmTilt",
     .col = kTiltColTiltA,
     .toTheEdge = true,
     .typed = "2.5",
     .scroll = Scroll::Wheel,
     .amount = 1},
    {.name = "TiltWheelToTheEnd",
     .menu = "MnuEdit",
     .entry = "MnuEditTilt",
     .window = "FrmTilt",
     .col = kTiltColDecenterY,
     .toTheEnd = true,
     .typed = "7",
     .scroll = Scroll::Wheel,
     .amount = -1},
    {.name = "TiltArrows",
     .menu = "MnuEdit",
     .entry = "MnuEditTilt",
     .window = "FrmTilt",
     .col = kTiltColDecenterY,
     .typed = "0.3",
     .scroll = Scroll::Arrow,
     .amount = 6},
    {.name = "TiltDrag",
     .menu = "MnuEdit",
     .entry = "MnuEditTilt",
     .window = "FrmTilt",
     .col = kTiltColDecenterY,
     .typed = "0.3",
     .scroll = Scroll::Drag,
     .amount = 12},
    {.name = "OptimiserWheel",
     .menu = "MnuTools",
     .entry = "MnuToolsOPT",
     .window = "FrmOpt",
     .col = kOptColRadius,
     .imageRow = true,
     .typed = "-45",
     .scroll = Scroll::Wheel,
     .amount = 1},
};

void PrintTo(const ScrolledEdit& c, std::ostream* os) { *os << c.name; }

// The row shown first under a grid's fixed rows once its bar stands at
// `value`: the grid scrolls by whole rows.
int RowShownFirstAt(const Grid* grid, int value) {
    int shown = -1;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (!grid->isRowHidden(r) && ++shown == value) return r;
    return -1;
}

class EditScrolledByTheUser : public ::testing::TestWithParam<ScrolledEdit> {};

// An open editor stands over its cell while the wheel scrolls the cell
// within view, and takes the keys into that cell. The edit ends where the
// scroll cuts the cell at an edge or takes it out of view (at the end of the
// range as in the middle), in the lens data at any scroll, and
// wherever a press on the scroll bar gives the grid the keys: what was typed
// stays in its cell, the editor closes, and a key typed then starts nothing.
TEST_P(EditScrolledByTheUser, TheEditorStaysOverItsCellOrTheEditEnds) {
    const ScrolledEdit& c = GetParam();
    test::Program p;
    p.main.showMaximized();
    OpenCooke(p, 14);
    Grid* grid = c.menu ? OpenGridOf(p, c.menu, c.entry, c.window) : p.grid();
    ASSERT_NE(grid, nullptr);
    QWidget* window = p.main.childWindow(c.window);
    ASSERT_NE(window, nullptr);
    QScrollBar* bar = grid->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the grid scrolls";
    int row = 5;
    if (c.imageRow) {
        row = grid->table().rows() - 1;
        test::ClickScrollArrow(bar, bar->maximum());
    } else if (c.toTheEdge) {
        // Room to scroll back up, then the row as many rows above the one
        // the bottom edge cuts as the wheel's notch scrolls.
        test::ClickScrollArrow(bar, 6);
        const int height = grid->viewport()->height();
        int cut = -1;
        for (int r = 0; r < grid->table().rows() && cut < 0; ++r) {
            const QRect cell = grid->visualRect(grid->model()->index(r, c.col));
            if (cell.top() < height && cell.bottom() >= height) cut = r;
        }
        ASSERT_GT(cut, 0) << "the bottom edge cuts a row";
        row = cut - QApplication::wheelScrollLines() * c.amount;
    } else if (c.toTheEnd) {
        const int notch = QApplication::wheelScrollLines() * -c.amount;
        test::ClickScrollArrow(bar, bar->maximum() - notch);
        ASSERT_EQ(bar->value(), bar->maximum() - notch);
        row = RowShownFirstAt(grid, bar->maximum()) - 1;
    }
    QLineEdit* editor = test::OpenCellEditor(window, grid, row, c.col);
    ASSERT_NE(editor, nullptr);
    p.type(c.typed);
    ASSERT_EQ(editor->text(), c.typed);

    // Open, the editor stands over its cell, never over another, and its
    // cell shows whole: a key goes where the user sees it land.
    auto overItsCell = [&] {
        if (!editor->isVisible()) return;
        const QRect cell = grid->cellRect(row, c.col);
        const QRect view = grid->viewport()->geometry().translated(grid->pos());
        EXPECT_EQ(editor->geometry().topLeft(), cell.topLeft());
        EXPECT_TRUE(view.contains(cell)) << "its cell whole in view";
        const QRegion shown = (editor->mask().isEmpty() ? QRegion(editor->rect()) : editor->mask())
                                  .translated(editor->pos());
        EXPECT_TRUE(view.contains(shown.boundingRect())) << "shown within the view";
    };
    const int before = bar->value();
    const QPoint middle = grid->viewport()->rect().center();
    switch (c.scroll) {
    case Scroll::Wheel: test::TurnWheel(&p.main, grid->viewport(), middle, c.amount); break;
    case Scroll::Arrow: test::ClickScrollArrow(bar, c.amount); break;
    case Scroll::Drag: test::DragThumb(bar, 4, c.amount, overItsCell); break;
    }
    ASSERT_NE(bar->value(), before) << "the grid scrolled";
    if (c.toTheEdge) {
        const QRect cell = grid->visualRect(grid->model()->index(row, c.col));
        ASSERT_TRUE(cell.intersects(grid->viewport()->rect()) &&
                    !grid->viewport()->rect().contains(cell))
            << "the edge cuts the cell";
    }
    if (c.toTheEnd) {
        ASSERT_EQ(bar->value(), bar->maximum());
        // At the end, as anywhere, a whole row stands at the top.
        EXPECT_EQ(grid->visualRect(grid->model()->index(row + 1, c.col)).top(), 0);
    }
    overItsCell();
    const bool carried = c.carried;
    ASSERT_EQ(editor->isVisible(), carried);

    auto texts = [grid] {
        std::vector<std::string> all;
        for (int r = 0; r < grid->table().rows(); ++r)
            for (int k = 0; k < grid->table().cols(); ++k)
                all.push_back(grid->table().text(r, k));
        return all;
    };
    const std::vector<std::string> cells = texts();
    p.type("1");
    if (carried) {
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.typed) + "1");
    } else {
        EXPECT_TRUE(grid->hasFocus()) << "the keys with the grid";
        EXPECT_FALSE(editor->isVisible()) << "no editor opens";
        EXPECT_EQ(texts(), cells) << "no cell changed";
    }
    // Leaving the cell puts the edit, whole, into the cell it was opened over.
    ClickAt(&p.main, grid->viewport(), QPoint(3, grid->viewport()->height() / 2));
    EXPECT_EQ(grid->table().text(row, c.col), std::string(c.typed) + (carried ? "1" : ""));
    test::SaveScreenshot(window, QStringLiteral("scrolled_edit_") + QString::fromLatin1(c.name));
}

INSTANTIATE_TEST_SUITE_P(EveryGrid, EditScrolledByTheUser, ::testing::ValuesIn(kScrolledEdits),
                         [](const ::testing::TestParamInfo<ScrolledEdit>& i) {
                             return std::string(i.param.name);
                         });

// The keys typed into the tilt grid's last row widen its column until the
// grid scrolls across, and the bar that appears covers that row: the grid
// brings the cell back into view whole, with its editor over it, or ends
// the edit. A key goes into a cell shown whole, or nowhere.
TEST(EditCutByABar, TheKeysGoIntoACellShownWhole) {
    test::Program p;
    p.main.showMaximized();
    OpenCooke(p, 14);
    Grid* grid = OpenGridOf(p, "MnuEdit", "MnuEditTilt", "FrmTilt");
    ASSERT_NE(grid, nullptr);
    QWidget* window = p.main.childWindow(QStringLiteral("FrmTilt"));
    ASSERT_FALSE(grid->scrollsAcross());
    ScrollToTheEnd(grid->verticalScrollBar());
    const int row = grid->table().rows() - 1;
    QLineEdit* editor = test::OpenCellEditor(window, grid, row, kTiltColDecenterY);
    ASSERT_NE(editor, nullptr);
    const QString digits = QStringLiteral("12345678901234567890123");
    QString typed;
    for (const QChar digit : digits) {
        const std::string before = grid->table().text(row, kTiltColDecenterY);
        p.type(QString(digit).toLatin1().constData());
        if (!editor->isVisible()) {
            // The edit ended: the key went into no cell.
            EXPECT_EQ(grid->table().text(row, kTiltColDecenterY), before);
            break;
        }
        typed += digit;
        SCOPED_TRACE(typed.toStdString());
        ASSERT_EQ(editor->text(), typed) << "the key lands in the editor";
        const QRect cell = grid->cellRect(row, kTiltColDecenterY);
        const QRect view = grid->viewport()->geometry().translated(grid->pos());
        EXPECT_TRUE(view.contains(cell)) << "its cell whole in view";
        EXPECT_EQ(editor->geometry(), cell) << "the editor over its cell";
        EXPECT_TRUE(editor->mask().isEmpty()) << "shown whole";
    }
    EXPECT_TRUE(grid->scrollsAcross()) << "the column widened past the grid";
    test::SaveScreenshot(window, QStringLiteral("edit_cut_by_a_bar"));
}

// The optimiser over 20 surfaces whose grid scrolls across as it opens (the
// Cooke with 14 more surfaces, its inserted planes given half-diameters,
// radii and thicknesses of fifteen figures), in the main window's first-run size, maximised with
// its frame's button and restored with the area's: its grid comes back at the size it opened with,
// and an editor left open across both shows whole over its cell or its edit has ended.
TEST(EditAcrossAMaximise, TheGridComesBackAsItOpened) {
    test::Program p;
    p.main.resize(1728, 972);
    OpenCooke(p, 14);
    for (int row = 7; row <= 14; ++row) {
        for (const auto& [col, text] : {std::pair{kColHalfDiameter, "7.98765432101234"},
                                        std::pair{kColRadius, "-98765.4321012345"},
                                        std::pair{kColThickness, "0.123456789012345"}}) {
            p.clickCell(row, col);
            auto* editor = p.lens()->findChild<QLineEdit*>(QStringLiteral("txtDataEntry"));
            ASSERT_TRUE(editor && editor->isVisible()) << row;
            editor->selectAll();
            QTest::keyClicks(editor, QString::fromLatin1(text));
        }
    }
    QTest::mouseClick(p.lens()->findChild<QPushButton*>(QStringLiteral("cmdupdate")),
                      Qt::LeftButton);
    QApplication::processEvents();
    Grid* grid = OpenGridOf(p, "MnuTools", "MnuToolsOPT", "FrmOpt");
    ASSERT_NE(grid, nullptr);
    QWidget* window = p.main.childWindow(QStringLiteral("FrmOpt"));
    ASSERT_TRUE(grid->scrollsAcross());
    const QSize opened = grid->size();
    // The image surface's radius, in the last row.
    ScrollToTheEnd(grid->verticalScrollBar());
    const int row = grid->table().rows() - 1;
    QLineEdit* editor = test::OpenCellEditor(window, grid, row, kOptColRadius);
    ASSERT_NE(editor, nullptr);
    p.type("12");

    test::ClickMaximiseBox(&p.main, window);
    ASSERT_TRUE(test::Frame(window)->isMaximized());
    QApplication::processEvents();
    test::ClickRestoreBox(&p.main);
    QApplication::processEvents();
    ASSERT_FALSE(test::Frame(window)->isMaximized());
    EXPECT_EQ(grid->size(), opened) << "the grid at the size it opened with";
    const std::string before = grid->table().text(row, kOptColRadius);
    p.type("3");
    if (editor->isVisible()) {
        const QRect cell = grid->cellRect(row, kOptColRadius);
        EXPECT_TRUE(grid->viewport()->geometry().translated(grid->pos()).contains(cell))
            << "its cell whole in view";
        EXPECT_EQ(editor->geometry(), cell);
        EXPECT_TRUE(editor->mask().isEmpty());
        EXPECT_EQ(editor->text(), QStringLiteral("123"));
    } else {
        EXPECT_EQ(grid->table().text(row, kOptColRadius), before) << "the key went nowhere";
    }
    test::SaveScreenshot(window, QStringLiteral("edit_across_a_maximise"));
}

// A window maximised with its frame's button grows its grid and the grid's
// font (in a main window larger than the window both ways); an editor or
// chooser opened over a cell then writes as large as the grid does.
TEST(GrownGrid, TheEditorsWriteAsLargeAsTheGrid) {
    test::Program p;
    p.main.resize(1440, 810);
    OpenCooke(p);
    struct Editor {
        int row, col;
        const char* name;
    };
    const struct {
        const char* menu;
        const char* entry;
        const char* window;
        std::vector<Editor> editors;
        bool grows = true; // the tilt window keeps its controls' size
    } windows[] = {
        {nullptr,
         nullptr,
         "Frmdati",
         {{2, kColRadius, "txtDataEntry"}, {2, kColType, "Combotipo"}}},
        {"MnuEdit", "MnuEditTilt", "FrmTilt", {{2, kTiltColTiltA, "txtDataEntry"}}, false},
        {"MnuTools", "MnuToolsOPT", "FrmOpt", {{7, kOptColRadius, "txtDataEntry"}}},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        Grid* grid = w.menu ? OpenGridOf(p, w.menu, w.entry, w.window) : p.grid();
        ASSERT_NE(grid, nullptr);
        QWidget* window = p.main.childWindow(w.window);
        ASSERT_NE(window, nullptr);
        const int designedHeight = QFontMetrics(grid->font()).height();
        ClickAt(&p.main, test::Frame(window),
                test::TitleBarPart(test::Frame(window), QStyle::SC_TitleBarMaxButton).center());
        ASSERT_TRUE(test::Frame(window)->isMaximized());
        const int grownHeight = QFontMetrics(grid->font()).height();
        if (w.grows) {
            ASSERT_GT(grownHeight, designedHeight) << "the grid's font grew";
        }
        for (const Editor& e : w.editors) {
            SCOPED_TRACE(e.name);
            // A cell the grown columns took out of view is scrolled to.
            QScrollBar* across = grid->horizontalScrollBar();
            while (ShownPart(grid, e.row, e.col).width() < grid->columnWidth(e.col) &&
                   across->value() < across->maximum())
                test::ClickScrollArrow(across, 1);
            ClickAt(&p.main, grid->viewport(),
                    grid->visualRect(grid->model()->index(e.row, e.col)).center());
            auto* editor = window->findChild<QWidget*>(QString::fromLatin1(e.name));
            ASSERT_TRUE(editor && editor->isVisible());
            EXPECT_EQ(QFontMetrics(editor->font()).height(), grownHeight);
            if (auto* chooser = qobject_cast<QComboBox*>(editor)) {
                EXPECT_EQ(QFontMetrics(chooser->view()->font()).height(), grownHeight)
                    << "its list too";
            }
            test::SaveScreenshot(window, QStringLiteral("grown_editor_") +
                                             QString::fromLatin1(w.window) + e.name);
        }
        // Back to its size, nothing stored.
        ClickAt(&p.main, grid->viewport(), grid->visualRect(grid->model()->index(1, 0)).center());
        test::Frame(window)->showNormal();
    }
}

// Tilts of the image plane typed with 15 digits and an exponent, stored and
// shown again, stand whole in the tilt grid.
TEST(TiltGrid, ShowsEveryNumberWhole) {
    test::Program p;
    OpenCooke(p);
    Grid* grid = OpenGridOf(p, "MnuEdit", "MnuEditTilt", "FrmTilt");
    ASSERT_NE(grid, nullptr);
    QWidget* window = p.main.childWindow(QStringLiteral("FrmTilt"));
    const struct {
        int col;
        const char* typed;
        const char* shown;
    } tilts[] = {{kTiltColTiltB, "0.0000123456789012345", " 1.23456789012345E-05"},
                 {kTiltColTiltA, "-12.3456789012345", "-12.34568"}};
    const int image = grid->table().rows() - 1;
    for (const auto& t : tilts) {
        QLineEdit* editor = test::OpenCellEditor(window, grid, image, t.col);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QString::fromLatin1(t.typed));
    }
    test::Click(window, QStringLiteral("Command1"));
    QApplication::processEvents();
    grid = OpenGridOf(p, "MnuEdit", "MnuEditTilt", "FrmTilt");
    ASSERT_NE(grid, nullptr);
    for (const auto& t : tilts)
        EXPECT_EQ(grid->table().text(image, t.col), t.shown);
    test::ExpectCellsWhole(*grid, "FrmTilt");
    EXPECT_EQ(grid->table().colWidth(kTiltColTiltA), 1200);
    test::SaveScreenshot(p.main.childWindow(QStringLiteral("FrmTilt")),
                         QStringLiteral("FrmTilt_long_numbers"));
}

// The optimiser's grid takes the size its design gives it each time the
// window opens (6 surfaces: 6660 x 7 x 300 + 570 twips; 20: 6950 x 4125),
// and the iteration log stands clear of it.
TEST(OptimiserGrid, TakesTheSizeOfTheDesignItOpensOn) {
    test::Program p;
    OpenCooke(p);
    for (int surfaces : {6, 20}) {
        SCOPED_TRACE(surfaces);
        if (surfaces == 20) OpenCooke(p, 14);
        Grid* grid = OpenGridOf(p, "MnuTools", "MnuToolsOPT", "FrmOpt");
        ASSERT_NE(grid, nullptr);
        const QRect designed = surfaces < 12 ? TwipsRect(120, 3600, 6660, 7 * 300 + 570)
                                             : TwipsRect(120, 3600, 6950, 4125);
        EXPECT_EQ(DesignedGeometry(grid), designed.adjusted(0, 0, 0, grid->roomBelowRows()));
        EXPECT_EQ(grid->size(), DesignedGeometry(grid).size()) << "the window at its designed size";
        QWidget* window = grid->window() == &p.main ? p.main.childWindow("FrmOpt") : nullptr;
        ASSERT_NE(window, nullptr);
        for (const char* name : {"Text14", "Label11", "Command1"}) {
            auto* other = window->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(other, nullptr) << name;
            EXPECT_FALSE(grid->geometry().intersects(other->geometry())) << name;
        }
        test::ClickMenu(static_cast<ChildWindow*>(window), "Exit");
        QApplication::processEvents();
    }
}

// The lens data over 6, 12, 13 and 20 surfaces, at its designed size and
// made smaller: a grid that shows no bar across is no taller than its
// designed place or its rows within its frame, whichever is more, and shows
// every row where it shows no bar down. Over 13 surfaces the rows need 292
// pixels, a pixel more than the 4400 twips the design gives them leave
// inside the frame: the grid takes that pixel, not a bar's height that no
// bar comes to fill.
TEST(LensDataGrid, KeepsNoRoomForABarThatDoesNotCome) {
    for (int more : {0, 6, 7, 14}) {
        SCOPED_TRACE(6 + more);
        test::Program p;
        p.main.resize(1440, 900);
        OpenCooke(p, more);
        Grid* grid = p.grid();
        QMdiSubWindow* frame = test::Frame(p.lens());
        ASSERT_NE(frame, nullptr);
        const QSize designed = DesignedFrameSize(frame);
        for (const QSize size : {designed, designed - QSize(150, 150)}) {
            SCOPED_TRACE(size.height());
            frame->resize(size);
            QApplication::processEvents();
            int rows = 0;
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                rows += grid->rowHeight(r);
            const int inFrame = rows + 2 * grid->frameWidth();
            const int place = TwipsToPixels(TheSheet().GridHeight);
            if (!grid->horizontalScrollBar()->isVisible()) {
                EXPECT_LE(grid->height(), std::max(place, inFrame))
                    << "rows " << rows << ", designed " << place;
            }
            if (!grid->verticalScrollBar()->isVisible()) {
                const int last = grid->model()->rowCount() - 1;
                EXPECT_LE(grid->visualRect(grid->model()->index(last, 1)).bottom(),
                          grid->viewport()->height() - 1)
                    << "the last row in view";
            }
            if (more == 7) {
                EXPECT_FALSE(grid->verticalScrollBar()->isVisible()) << "13 rows fit";
                EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << "and every column";
            }
        }
        test::SaveScreenshot(p.lens(), QStringLiteral("lens_data_%1_surfaces").arg(6 + more));
    }
}

// Dragged larger and back a step at a time, the lens data lays its grid out
// once a step: the grid judges the room its rows and columns take at its new
// place, scale and font together, and never asks its window for the room of
// a bar across that it gives back within the same step (each such ask lays
// the whole window out again).
TEST(LensDataGrid, JudgesItsRoomOnceAStep) {
    for (int more : {0, 7}) {
        SCOPED_TRACE(6 + more);
        test::Program p;
        p.main.resize(1440, 810);
        OpenCooke(p, more);
        Grid* grid = p.grid();
        QMdiSubWindow* frame = test::Frame(p.lens());
        ASSERT_NE(frame, nullptr);
        const QSize designed = DesignedFrameSize(frame);
        const QSize area = frame->mdiArea()->viewport()->size();
        std::vector<QSize> steps;
        for (int i = 1; i <= 12; ++i)
            steps.push_back(designed + (area - designed) * i / 12);
        for (int i = 11; i >= 0; --i)
            steps.push_back(designed + (area - designed) * i / 12);
        int asks = 0;
        QObject::connect(grid, &Grid::roomBelowRowsChanged, grid, [&] { ++asks; });
        for (const QSize size : steps) {
            const int room = grid->roomBelowRows();
            asks = 0;
            frame->resize(size);
            QApplication::processEvents();
            EXPECT_LE(asks, room == grid->roomBelowRows() ? 0 : 1)
                << size.width() << " x " << size.height() << ", room " << room << " -> "
                << grid->roomBelowRows();
        }
    }
}

// A current cell shows the colours its window gives it, with a focus frame:
// the tilt grid's order cell stays white, the lens data's stop cell is pale
// cyan while its question is asked.
TEST(CurrentCell, KeepsItsColours) {
    test::Program p;
    OpenCooke(p);
    Grid* tilt = OpenGridOf(p, "MnuEdit", "MnuEditTilt", "FrmTilt");
    ASSERT_NE(tilt, nullptr);
    const QRect order = tilt->visualRect(tilt->model()->index(1, kTiltColTiltThenDec));
    ClickAt(&p.main, tilt->viewport(), order.center());
    ASSERT_EQ(tilt->table().row(), 1);
    ASSERT_EQ(tilt->table().col(), kTiltColTiltThenDec);
    const QPoint beside =
        tilt->viewport()->mapTo(tilt, QPoint(order.left() + 5, order.center().y()));
    EXPECT_EQ(ShownColour(tilt, beside), QColor(Qt::white));
    test::ClickMenu(static_cast<ChildWindow*>(
                        tilt->window() == &p.main ? p.main.childWindow("FrmTilt") : nullptr),
                    "Exit");
    p.toFront();

    Grid* lens = p.grid();
    const QRect stop = lens->visualRect(lens->model()->index(3, kColStop));
    QColor asked;
    SetBoxResponder([&](const BoxRequest&) {
        asked = ShownColour(lens, lens->viewport()->mapTo(lens, stop.topLeft() + QPoint(5, 5)));
        return BoxAnswer{MsgResult::No, {}};
    });
    ClickAt(&p.main, lens->viewport(), stop.center());
    test::InstallFailingResponder();
    EXPECT_EQ(asked, QColor(200, 255, 255)) << "while the question is asked";
    EXPECT_EQ(ShownColour(lens, lens->viewport()->mapTo(lens, stop.topLeft() + QPoint(5, 5))),
              QColor(Qt::white))
        << "white once answered";
}

// The current cell of `grid` shows no pixel of the selection's colour, and
// beside its text the colour its window gives it (white where it gives none).
void ExpectCurrentCellInItsColours(Grid* grid, const std::string& after) {
    SCOPED_TRACE("after " + after);
    const int r = grid->table().row(), c = grid->table().col();
    const QRect cell = grid->visualRect(grid->model()->index(r, c)) & grid->viewport()->rect();
    ASSERT_FALSE(cell.isEmpty()) << "the current cell " << r << "," << c << " in view";
    const QImage shown = grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = grid->devicePixelRatioF();
    int selectionPixels = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor at = shown.pixelColor(QPoint(x, y) * ratio);
            for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
                if (at == grid->palette().color(g, QPalette::Highlight)) ++selectionPixels;
        }
    EXPECT_EQ(selectionPixels, 0) << "cell " << r << "," << c;
    const std::int32_t back = grid->table().style(r, c).back;
    const QColor own = back >= 0 ? ColorFromRgb(back) : QColor(Qt::white);
    // Between the text and the focus frame, at the cell's right end.
    EXPECT_EQ(shown.pixelColor(QPoint(cell.right() - 5, cell.center().y()) * ratio), own)
        << "cell " << r << "," << c;
}

// Every current cell, whether its window colours it or not, keeps its own
// colours: the optimiser's as it opens and a display-only cell clicked, a
// Zernike coefficient clicked and moved from with the arrows, the lens
// data's cells reached with the arrows and after a choice in each chooser.
TEST(CurrentCell, NeverTakesTheSelectionColour) {
    test::Program p;
    OpenCooke(p);
    Grid* opt = OpenGridOf(p, "MnuTools", "MnuToolsOPT", "FrmOpt");
    ASSERT_NE(opt, nullptr);
    ExpectCurrentCellInItsColours(opt, "the optimiser opens");
    ClickAt(&p.main, opt->viewport(),
            opt->visualRect(opt->model()->index(2, kOptColConic)).center());
    ASSERT_EQ(opt->table().col(), kOptColConic);
    ExpectCurrentCellInItsColours(opt, "a click on a conic");
    test::ClickMenu(static_cast<ChildWindow*>(p.main.childWindow("FrmOpt")), "Exit");
    p.toFront();

    Grid* zernike = OpenGridOf(p, "MnuAnl", "MnuZernike", "FrmZernike");
    ASSERT_NE(zernike, nullptr);
    ClickAt(&p.main, zernike->viewport(),
            zernike->visualRect(zernike->model()->index(4, 1)).center());
    ASSERT_EQ(zernike->table().row(), 4);
    ExpectCurrentCellInItsColours(zernike, "a click on a coefficient");
    p.press(Qt::Key_Down);
    ASSERT_EQ(zernike->table().row(), 5);
    ExpectCurrentCellInItsColours(zernike, "Down");
    p.press(Qt::Key_Up, 2);
    ASSERT_EQ(zernike->table().row(), 3);
    ExpectCurrentCellInItsColours(zernike, "Up");
    test::ClickMenu(static_cast<ChildWindow*>(p.main.childWindow("FrmZernike")), "Exit");
    p.toFront();

    Grid* lens = p.grid();
    ClickAt(&p.main, lens->viewport(),
            lens->visualRect(lens->model()->index(2, kColGlass)).center());
    p.press(Qt::Key_Down);
    ASSERT_EQ(lens->table().row(), 3);
    ExpectCurrentCellInItsColours(lens, "Down from an index");
    p.press(Qt::Key_Left);
    ASSERT_EQ(lens->table().col(), kColMedium);
    ExpectCurrentCellInItsColours(lens, "Left");
    for (const auto& [col, name, entry] :
         {std::tuple{kColMedium, "ComboGlass", "AIR (Posit)"}, {kColType, "Combotipo", "SPHERE"}}) {
        ClickAt(&p.main, lens->viewport(), lens->visualRect(lens->model()->index(2, col)).center());
        test::ChooseFromList(p.lens()->findChild<QComboBox*>(QString::fromLatin1(name)),
                             QString::fromLatin1(entry));
        ASSERT_EQ(lens->table().col(), col);
        ExpectCurrentCellInItsColours(lens, std::string("a choice of ") + entry);
    }
}

} // namespace
} // namespace voran
