/*
 * Keeps cell texts and styles in two parallel row-major arrays indexed by slot(), and ends an open
 * cell edit when its cell is overwritten or the grid is resized. Setters check their indices
 * first, then report through changed(), which runs onChange. Typed text goes straight into the
 * cell through editorWrite, so editor_ remembers the earlier text; dropEditor puts it back, while
 * editorCommit lets the written text stand.
 */
#include "common/text_table.h"

#include "common/errors.h"

namespace voran {

namespace {
constexpr int kDefaultColWidth = 960; // twips
constexpr int kDefaultRowHeight = 240;
} // namespace

TextTable::TextTable(int rows, int cols) {
    setCols(cols);
    setRows(rows);
}

void TextTable::setRows(int rows) {
    if (rows < 0) throw IndexError(rows, 0, 0x7fff);
    // Row-major order leaves the remaining rows at their slots, so a plain resize is enough.
    text_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols_));
    style_.resize(text_.size());
    rowHeight_.resize(static_cast<std::size_t>(rows), kDefaultRowHeight);
    rows_ = rows;
    if (row_ >= rows_) row_ = rows_ > 0 ? rows_ - 1 : 0;
    dropEditor();
    changed();
}

void TextTable::setCols(int cols) {
    if (cols < 0) throw IndexError(cols, 0, 0x7fff);
    std::vector<std::string> text(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols));
    std::vector<CellStyle> style(text.size());
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < std::min(cols, cols_); ++c) {
            // slot() still counts with the old width, so cols_ changes only after this loop. Going
            // from 2 columns to 3, cell (1, 0) moves from place 2 to 3.
            text[static_cast<std::size_t>(r * cols + c)] = std::move(text_[slot(r, c)]);
            style[static_cast<std::size_t>(r * cols + c)] = style_[slot(r, c)];
        }
    text_ = std::move(text);
    style_ = std::move(style);
    colWidth_.resize(static_cast<std::size_t>(cols), kDefaultColWidth);
    colAlign_.resize(static_cast<std::size_t>(cols), CellAlign::Default);
    cols_ = cols;
    if (col_ >= cols_) col_ = cols_ > 0 ? cols_ - 1 : 0;
    dropEditor();
    changed();
}

std::size_t TextTable::slot(int r, int c) const {
    // The indices are checked apart: in a 3-column table (0, 3) would otherwise land on cell (1,
    // 0).
    if (r < 0 || r >= rows_) throw IndexError(r, 0, rows_ - 1);
    if (c < 0 || c >= cols_) throw IndexError(c, 0, cols_ - 1);
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(c);
}

const std::string& TextTable::text(int r, int c) const { return text_[slot(r, c)]; }

void TextTable::setText(int r, int c, std::string text) {
    std::string& cell = text_[slot(r, c)];
    // editorWriting_ marks the editor's own writes, which must not end its edit. With no edit open
    // the watched row is -1, which no checked r equals.
    if (!editorWriting_ && r == editor_.row && c == editor_.col) {
        // What the writer puts there stands; the editor's text goes.
        std::function<void()> drop = std::move(editor_.drop);
        editor_ = EditorWatch{};
        if (drop) drop();
    }
    // Tested after the edit has ended, so writing the same text again still closes the editor.
    if (cell == text) return;
    cell = std::move(text);
    changed();
}

void TextTable::watchEditor(int r, int c, std::function<void()> drop) {
    const std::string& text = text_[slot(r, c)];
    // Opened again over its own cell, the edit keeps what the cell held first.
    if (r != editor_.row || c != editor_.col) editor_.opened = text;
    editor_.row = r;
    editor_.col = c;
    editor_.drop = std::move(drop);
}

bool TextTable::editorWrite(std::string text) {
    if (editor_.row < 0) return false;
    editorWriting_ = true;
    try {
        setText(editor_.row, editor_.col, std::move(text));
    } catch (...) {
        // Left set, the flag would make a later write from elsewhere pass for the editor's and
        // leave the edit open.
        editorWriting_ = false;
        throw;
    }
    editorWriting_ = false;
    return true;
}

bool TextTable::editorCommit(std::string text) {
    const bool written = editorWrite(std::move(text));
    editor_ = EditorWatch{};
    return written;
}

void TextTable::dropEditor() {
    if (editor_.row < 0) return;
    EditorWatch edit = std::move(editor_);
    // The move only copies row and col, so the watch is reset by hand, before onChange or drop can
    // call back into the table.
    editor_ = EditorWatch{};
    // The keys typed so far went into the cell: they are taken back.
    if (edit.row < rows_ && edit.col < cols_) {
        std::string& cell = text_[slot(edit.row, edit.col)];
        if (cell != edit.opened) {
            cell = std::move(edit.opened);
            changed();
        }
    }
    // Runs even when the cell is gone: with an edit on row 2, setRows(2) restores nothing but
    // still closes the editor.
    if (edit.drop) edit.drop();
}

const CellStyle& TextTable::style(int r, int c) const { return style_[slot(r, c)]; }

void TextTable::setStyle(int r, int c, const CellStyle& style) {
    CellStyle& cell = style_[slot(r, c)];
    if (cell == style) return;
    cell = style;
    changed();
}

void TextTable::setBack(int r, int c, std::int32_t rgb) {
    CellStyle s = style(r, c);
    s.back = rgb;
    setStyle(r, c, s);
}

int TextTable::colWidth(int c) const {
    if (c < 0 || c >= cols_) throw IndexError(c, 0, cols_ - 1);
    return colWidth_[static_cast<std::size_t>(c)];
}

void TextTable::setColWidth(int c, int twips) {
    if (c < 0 || c >= cols_) throw IndexError(c, 0, cols_ - 1);
    colWidth_[static_cast<std::size_t>(c)] = twips;
    changed();
}

CellAlign TextTable::colAlign(int c) const {
    if (c < 0 || c >= cols_) throw IndexError(c, 0, cols_ - 1);
    return colAlign_[static_cast<std::size_t>(c)];
}

void TextTable::setColAlign(int c, CellAlign align) {
    if (c < 0 || c >= cols_) throw IndexError(c, 0, cols_ - 1);
    colAlign_[static_cast<std::size_t>(c)] = align;
    changed();
}

int TextTable::rowHeight(int r) const {
    if (r < 0 || r >= rows_) throw IndexError(r, 0, rows_ - 1);
    return rowHeight_[static_cast<std::size_t>(r)];
}

void TextTable::setRowHeight(int r, int twips) {
    if (r < 0 || r >= rows_) throw IndexError(r, 0, rows_ - 1);
    rowHeight_[static_cast<std::size_t>(r)] = twips;
    changed();
}

void TextTable::setCurrent(int r, int c) {
    // Called only for its range check, so an empty table refuses even (0, 0).
    slot(r, c);
    if (r == row_ && c == col_) return;
    row_ = r;
    col_ = c;
    changed();
}

} // namespace voran
