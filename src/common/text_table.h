// A grid of text cells with per-cell colours, column widths and alignments,
// row heights (twips) and a current cell. The lens-data sheet and the other
// tabular editors keep their cells here; the gui's Grid only shows one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace voran {

enum class CellAlign { Default, Left, Centre, Right };

struct CellStyle {
    std::int32_t back = -1; // RGB, -1 for the grid's default
    std::int32_t fore = -1;
    bool bold = false;
    bool operator==(const CellStyle&) const = default;
};

class TextTable {
public:
    TextTable(int rows = 0, int cols = 0);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Rows that stay keep their cells; new rows come empty; dropped rows lose theirs.
    void setRows(int rows);
    void setCols(int cols);

    // Cells; an index outside the table throws IndexError.
    const std::string& text(int r, int c) const;
    void setText(int r, int c, std::string text);
    const CellStyle& style(int r, int c) const;
    void setStyle(int r, int c, const CellStyle& style);
    void setBack(int r, int c, std::int32_t rgb);

    int colWidth(int c) const;
    void setColWidth(int c, int twips);
    CellAlign colAlign(int c) const;
    void setColAlign(int c, CellAlign align);
    int rowHeight(int r) const;
    void setRowHeight(int r, int twips);

    // The current cell.
    int row() const { return row_; }
    int col() const { return col_; }
    void setCurrent(int r, int c);

    // Called after every change, for a view to follow.
    std::function<void()> onChange;

    // A cell editor open over cell (r, c) holds text meant for that cell
    // alone: it writes there (editorWrite, editorCommit), wherever the
    // current cell has gone meanwhile. Whatever puts other text there or
    // takes the cell from under it ends the edit unwritten: a write to the
    // cell from anywhere else (a command decided what it holds), or the rows
    // or columns set (rows removed, the grid laid out afresh for another
    // design). The cell then gets back the text it had when the editor
    // opened, if it is still there and nobody else wrote it, and the table
    // runs `drop`: the editor closes. Every writer passes through setText,
    // setRows and setCols, so none can forget it. A copy of the table
    // watches nothing.
    void watchEditor(int r, int c, std::function<void()> drop);
    // The editor's text into the cell it was opened over, the edit going on
    // (a key typed); false, and nothing written, when no edit is open.
    bool editorWrite(std::string text);
    // The same, ending the edit.
    bool editorCommit(std::string text);
    // Ends an open edit unwritten, as a write of the rows does.
    void dropEditor();

private:
    std::size_t slot(int r, int c) const;
    void changed() const {
        if (onChange) onChange();
    }

    int rows_ = 0, cols_ = 0;
    std::vector<std::string> text_;
    std::vector<CellStyle> style_;
    std::vector<int> colWidth_;
    std::vector<CellAlign> colAlign_;
    std::vector<int> rowHeight_;
    int row_ = 0, col_ = 0;

    struct EditorWatch {
        int row = -1, col = -1;
        std::function<void()> drop;
        std::string opened; // the cell's text when the editor opened
        EditorWatch() = default;
        // A copy of the table is worked on apart from the window's editor.
        EditorWatch(const EditorWatch&) {}
        EditorWatch& operator=(const EditorWatch&) {
            row = col = -1;
            drop = nullptr;
            opened.clear();
            return *this;
        }
        EditorWatch(EditorWatch&&) = default;
        EditorWatch& operator=(EditorWatch&&) = default;
    };
    EditorWatch editor_;
    bool editorWriting_ = false;
};

} // namespace voran
