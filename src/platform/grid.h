// A grid of text cells: a Qt table view that shows a TextTable, with the
// table's own header row and number column, per-cell colours, column widths
// and row heights in twips, and the current cell, which keeps its own colours
// and shows a focus frame. A fixed first row or column stays in view while the
// others scroll. The owner reacts to the grid's events: a click on a cell,
// leaving the current cell, getting the focus, scrolling.
#pragma once

#include <QPointer>
#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

#include "common/text_table.h"
#include "platform/layout_scaled.h"

namespace voran {

class GridModel;

class Grid : public QTableView, public LayoutScaled {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // Shows `table` (not owned); the grid follows the table's changes.
    // With no table bound the grid shows one of its own.
    void bind(TextTable* table);
    TextTable& table() { return *table_; }

    // Re-reads the table (row count, texts, sizes) now.
    void refresh();
    // Column widths grow with sx and row heights with sy, as the window
    // does; the grid judges the room its rows and columns take once, at its
    // new place, scale and font.
    void placeScaled(const QRect& geometry, double sx, double sy, double points) override;
    // Columns widen and rows grow to hold the whole text of each of their
    // cells (every line of a text of several) in the font it is drawn in;
    // the table's sizes are the least they take, unless a widened column
    // needs room that the others, wider than their texts, can give. A grid
    // wider or taller than its room scrolls.
    void setFitsText(bool on);

    // The first `rows` rows and `cols` columns (0 or 1 each) are fixed: the
    // fixed row stays at the top while the rows scroll, the fixed column at
    // the left while the columns scroll across, each in its cells' colours.
    // A press on a fixed cell reaches that cell, as on any other.
    void setFixed(int rows, int cols);
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }

    // The place its owner designed for the grid (pixels at its window's
    // designed size), less any room below the rows: the grid takes its
    // place there with roomBelowRows() added (SetDesignedGeometry), and
    // again whenever that room changes.
    void setDesignedPlace(const QRect& designed);

    // Whether the grid, given roomBelowRows() below the height its owner
    // designed, scrolls across: its columns are wider, together, than its
    // room for them, less the vertical scroll bar where the rows are taller
    // than theirs. A grid with a designed place judges its rows and columns
    // as they are, at the window's size and font, against the room its
    // designed place has there: the bars follow the same, so the judgement
    // holds at every size, and it never depends on the room it is given.
    bool scrollsAcross() const { return across_; }
    // The pixels (at the designed size) added below the designed height so
    // that the rows keep their room: the height of the bar across where it
    // scrolls across; where only a bar down would bring that bar, the few
    // pixels the rows lack (fewer than a bar's height, where the window has
    // them now), which show them all with no bar at all; else 0. Never room
    // for a bar that does not come.
    int roomBelowRows() const { return added_; }

    // The rectangle of a cell in the coordinates of the grid's parent, where
    // it is shown (a fixed cell where it stays).
    QRect cellRect(int row, int col) const;
    // Shows a floating editor (a sibling of the grid) over the table's
    // current cell, at the cell's height or its own, in the grid's font,
    // raised and focused (a cell the grid's edge cut is scrolled into view as
    // it is clicked). It stays over its cell however the grid is moved or
    // resized, and goes with it as the grid scrolls while the cell shows
    // whole. A scroll of the user's that cuts the cell at an edge or takes it
    // out of view runs `endEdit`, which ends the edit as leaving the cell
    // does: what was typed goes into the cell and the editor closes. Anything
    // else that cuts the cell (a scroll bar that appears, a smaller grid)
    // brings it back into view whole; where the grid or the window cannot
    // show it whole, the editor stands over the part the user sees (and so
    // keeps its caret in view), and where nothing of it shows, `endEdit`
    // runs. An editor closed while it has the keys hands them to the grid.
    // False, the editor hidden, where nothing of the cell shows as it
    // opens: `endEdit` has run.
    bool openEditorOverCell(QWidget* editor, bool cellHeight, std::function<void()> endEdit);

    // A character typed on the grid does nothing: no search moves the
    // current cell to a row whose text starts with it (a cell's editor
    // opens by a click).
    void keyboardSearch(const QString&) override {}

signals:
    // The current cell is about to move from the table's current cell.
    void leaveCell();
    // A cell was clicked; the table's current cell is already that cell.
    void cellClicked(int row, int col);
    // The focus really moved into the table (not a menu handing it back).
    void gotFocus();
    // The user scrolled the grid (the wheel, a press or drag on a scroll bar).
    void scrolled();
    // roomBelowRows() or scrollsAcross() changed with the texts or the rows
    // (with the grid's width too where it has no designed place).
    void roomBelowRowsChanged();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class FixedCells;
    // What the fixed cells (FixedCells) ask of the grid: cell (row, col)
    // drawn as the grid draws its cells, in `rect` of `painter`, and a press
    // and a click on it.
    void paintFixedCell(QPainter* painter, const QRect& rect, int row, int col) const;
    void pressFixedCell(int row, int col);
    void clickFixedCell(int row, int col);
    // Rows and columns hidden in the body while their fixed cells show them,
    // the fixed strips sized; again after the model is laid out afresh.
    void applyFixed();
    // The width the columns take together, a fixed one included.
    int columnsWidth() const;
    // The height the rows of the scrolling body take together.
    int rowsHeight() const;
    void syncSizes();
    // Widens the columns and heightens the rows to their texts, widened
    // columns sharing out `room`, the width the columns may take together.
    // Whether the columns' widths then depend on that room (they are wider,
    // together, than designed).
    bool widenToText(std::vector<int>& widths, std::vector<int>& heights, int room) const;
    void syncCurrent();
    // Works out scrollsAcross() and roomBelowRows() for the grid's sizes
    // now; emits roomBelowRowsChanged() when either changed.
    void noteRoomBelowRows();
    // At the end of the scroll range, a whole row at the top and a whole
    // column at the left.
    void wholeSectionsAtTheEnd();
    // Places the open editor over what the user sees of its cell, or ends
    // the edit where nothing of it shows (unless `mayEnd` is false: it then
    // stays where it was); `opening`: the click that opens it scrolls the
    // window to a cell it hides. False when it could not place it.
    bool placeEditor(bool opening = false, bool mayEnd = true);
    void followEditor();
    // Whether the user sees `cell` (in the parent's coordinates) whole, as
    // far as the grid shows it.
    bool editedCellSeen(const QRect& cell) const;
    void endEditing();

    std::unique_ptr<TextTable> own_;
    TextTable* table_ = nullptr;
    GridModel* model_;
    bool syncing_ = false;
    bool fitsText_ = false;
    bool widthMatters_ = false; // the last sync shared the grid's width out
    bool refreshQueued_ = false;
    double scaleX_ = 1, scaleY_ = 1;
    bool placing_ = false; // in placeScaled: its font and size change together
    QPointer<QWidget> editor_;
    bool editorCellHeight_ = true;
    std::function<void()> endEdit_;
    QObject* holderWatch_ = nullptr; // on the widgets that hold the grid
    bool placeQueued_ = false;
    bool settling_ = false;                 // the queued placement bringing the ranges up to date
    bool bringingIntoView_ = false;         // scrolling the edited cell back into view
    bool layingOut_ = false;                // in updateGeometries, the ranges changing
    int chosenDown_ = 0, chosenAcross_ = 0; // the scroll the user or the program chose
    bool userScroll_ = false;
    bool across_ = false; // scrollsAcross() at the last sync
    int added_ = 0;       // roomBelowRows() at the last sync, given by the owner since
    QRect designedPlace_; // setDesignedPlace()
    int fixedRows_ = 0, fixedCols_ = 0;
    QWidget* corner_ = nullptr; // the view's corner, where the fixed (0, 0) cell stands
};

} // namespace voran
