#include "platform/grid.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/colors.h"
#include "platform/focus_rules.h"
#include "platform/twips.h"

namespace voran {

class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(QTableView* view) : QAbstractTableModel(view), view_(view) {}

    void setTable(TextTable* t) {
        beginResetModel();
        table_ = t;
        rows_ = t ? t->rows() : 0;
        cols_ = t ? t->cols() : 0;
        endResetModel();
    }
    // Follows the table: a new shape resets the view, otherwise every cell repaints.
    void follow() {
        if (!table_) return;
        if (table_->rows() != rows_ || table_->cols() != cols_) {
            setTable(table_);
        } else if (rows_ > 0 && cols_ > 0) {
            emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
        }
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : cols_;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!table_ || index.row() >= table_->rows() || index.column() >= table_->cols()) return {};
        const int r = index.row(), c = index.column();
        switch (role) {
        case Qt::DisplayRole: return QString::fromStdString(table_->text(r, c));
        case Qt::BackgroundRole: {
            const auto back = table_->style(r, c).back;
            return back >= 0 ? QVariant(ColorFromRgb(back)) : QVariant();
        }
        case Qt::ForegroundRole: {
            const auto fore = table_->style(r, c).fore;
            return fore >= 0 ? QVariant(ColorFromRgb(fore)) : QVariant();
        }
        case Qt::FontRole:
            if (table_->style(r, c).bold) {
                // The grid's own font, which grows with the window, in bold.
                QFont f = view_->font();
                f.setBold(true);
                return f;
            }
            return {};
        case Qt::TextAlignmentRole:
            switch (table_->colAlign(c)) {
            case CellAlign::Centre: return int(Qt::AlignCenter);
            case CellAlign::Right: return int(Qt::AlignRight | Qt::AlignVCenter);
            default: return int(Qt::AlignLeft | Qt::AlignVCenter);
            }
        default: return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex&) const override {
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

private:
    QTableView* view_;
    TextTable* table_ = nullptr;
    int rows_ = 0, cols_ = 0;
};

Grid::Grid(QWidget* parent) : QTableView(parent), own_(std::make_unique<TextTable>()) {
    model_ = new GridModel(this);
    setModel(model_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(4);
    verticalHeader()->setMinimumSectionSize(4);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    // Tab goes on to the window's next control, not to the next cell.
    setTabKeyNavigation(false);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::actionTriggered, this, [this] {
            userScroll_ = true;
            // The slider moves after this signal; the flag lasts until then.
            QTimer::singleShot(0, this, [this] { userScroll_ = false; });
        });
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& i) {
        syncCurrent();
        emit cellClicked(i.row(), i.column());
    });
    bind(nullptr);
}

Grid::~Grid() {
    if (table_ && table_ != own_.get()) table_->onChange = nullptr;
}

void Grid::bind(TextTable* table) {
    if (table_ && table_ != own_.get()) table_->onChange = nullptr;
    table_ = table ? table : own_.get();
    if (table_ == own_.get() || !table_->onChange) {
        // Changes come in bursts (a whole design written cell by cell): repaint once.
        table_->onChange = [this] {
            if (refreshQueued_) return;
            refreshQueued_ = true;
            QTimer::singleShot(0, this, [this] {
                if (refreshQueued_) refresh();
            });
        };
    }
    model_->setTable(table_);
    refresh();
}

void Grid::refresh() {
    refreshQueued_ = false;
    model_->follow();
    syncSizes();
    syncCurrent();
}

void Grid::setLayoutScale(double sx, double sy) {
    if (sx == scaleX_ && sy == scaleY_) return;
    scaleX_ = sx;
    scaleY_ = sy;
    syncSizes();
}

void Grid::setFitsText(bool on) {
    if (fitsText_ == on) return;
    fitsText_ = on;
    syncSizes();
}

void Grid::changeEvent(QEvent* e) {
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange && fitsText_) syncSizes();
}

void Grid::syncSizes() {
    // Grown sizes round down, so the columns and rows that fit the grid at
    // its designed size still fit it grown.
    auto pixels = [](double twips, double scale) {
        return scale == 1 ? TwipsToPixels(twips)
                          : static_cast<int>(std::floor(twips * scale / TwipsPerPixel()));
    };
    std::vector<int> widths(static_cast<std::size_t>(table_->cols()));
    std::vector<int> heights(static_cast<std::size_t>(table_->rows()));
    for (int c = 0; c < table_->cols(); ++c)
        widths[static_cast<std::size_t>(c)] = pixels(table_->colWidth(c), scaleX_);
    for (int r = 0; r < table_->rows(); ++r)
        heights[static_cast<std::size_t>(r)] = pixels(table_->rowHeight(r), scaleY_);
    widthMatters_ = fitsText_ && widenToText(widths, heights);
    for (int c = 0; c < table_->cols(); ++c) {
        const int w = widths[static_cast<std::size_t>(c)];
        if (columnWidth(c) != w) setColumnWidth(c, w);
    }
    for (int r = 0; r < table_->rows(); ++r) {
        const int h = heights[static_cast<std::size_t>(r)];
        if (rowHeight(r) != h) setRowHeight(r, h);
    }
    followEditor();
    noteAcross();
}

void Grid::noteAcross() {
    if (scrollsAcross() == across_) return;
    across_ = !across_;
    emit scrollsAcrossChanged();
}

bool Grid::scrollsAcross() const {
    int total = 0;
    for (int c = 0; c < model_->columnCount({}); ++c)
        total += columnWidth(c);
    return total > contentsRect().width();
}

int Grid::acrossBarHeight() const {
    return scrollsAcross() ? horizontalScrollBar()->sizeHint().height() : 0;
}

bool Grid::widenToText(std::vector<int>& widths, std::vector<int>& heights) const {
    // The delegate keeps a focus-frame margin on each side of the text, and
    // the grid line takes a pixel of the cell.
    const int textMargin =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const int line = showGrid() ? 1 : 0;
    const QFontMetrics plain(font());
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    std::vector<int> least(widths.size(), 0);
    for (int r = 0; r < table_->rows(); ++r) {
        for (int c = 0; c < table_->cols(); ++c) {
            const std::string& text = table_->text(r, c);
            if (text.empty()) continue;
            const QFontMetrics& fm = table_->style(r, c).bold ? bold : plain;
            const QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'));
            int widest = 0;
            for (const QString& l : lines)
                widest = std::max(widest, fm.horizontalAdvance(l));
            int& w = least[static_cast<std::size_t>(c)];
            w = std::max(w, widest + textMargin + line);
            int& h = heights[static_cast<std::size_t>(r)];
            h = std::max(h, static_cast<int>(lines.size()) * fm.lineSpacing() + line + 2);
        }
    }
    // A column widened past its size takes the room it needs first from the
    // grid's spare width, then from the columns wider than their texts, in
    // proportion to what each can give; only when that is not enough does
    // the grid scroll across. A column with no text yet keeps its width for
    // what will be typed or written there.
    int designed = 0, spare = 0, total = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        if (least[c] == 0) least[c] = widths[c];
        designed += widths[c];
        spare += std::max(0, widths[c] - least[c]);
        widths[c] = std::max(widths[c], least[c]);
        total += widths[c];
    }
    // Within the designed width the grid's own width plays no part.
    if (total <= designed) return false;
    int excess = total - std::max(designed, viewport()->width());
    if (excess <= 0 || spare == 0) return true;
    excess = std::min(excess, spare);
    int taken = 0;
    std::vector<int> give(widths.size());
    for (std::size_t c = 0; c < widths.size(); ++c) {
        give[c] = std::max(0, widths[c] - least[c]) * excess / spare;
        taken += give[c];
    }
    // What rounding left over, a pixel at a time from the columns with some
    // still to give.
    for (std::size_t c = 0; taken < excess; c = (c + 1) % widths.size())
        if (widths[c] - give[c] > least[c]) {
            ++give[c];
            ++taken;
        }
    for (std::size_t c = 0; c < widths.size(); ++c)
        widths[c] -= give[c];
    return true;
}

void Grid::syncCurrent() {
    if (table_->rows() == 0 || table_->cols() == 0) return;
    const QModelIndex want = model_->index(table_->row(), table_->col());
    if (currentIndex() == want) return;
    syncing_ = true;
    setCurrentIndex(want);
    syncing_ = false;
}

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (syncing_ || !current.isValid()) return;
    if (current.row() == table_->row() && current.column() == table_->col()) return;
    emit leaveCell();
    table_->setCurrent(current.row(), current.column());
}

QRect Grid::cellRect(int row, int col) const {
    QRect r = visualRect(model_->index(row, col));
    r.translate(viewport()->pos() + pos());
    return r;
}

void Grid::openEditorOverCell(QWidget* editor, bool cellHeight) {
    editor_ = editor;
    editorCellHeight_ = cellHeight;
    placeEditor();
    // Opened over a cell, a text editor's caret stands at the start: taking
    // the focus, it selects from there to the end, the whole text.
    if (auto* box = qobject_cast<QLineEdit*>(editor)) box->home(false);
    editor->show();
    editor->raise();
    editor->setFocus();
}

void Grid::placeEditor() {
    if (!editor_) return;
    QRect r = cellRect(table_->row(), table_->col());
    if (!editorCellHeight_) r.setHeight(editor_->sizeHint().height());
    editor_->setGeometry(r);
}

void Grid::followEditor() {
    // Once the view has settled its new geometry and section sizes.
    if (!editor_ || !editor_->isVisible() || placeQueued_) return;
    placeQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        placeQueued_ = false;
        if (editor_ && editor_->isVisible()) placeEditor();
    });
}

void Grid::moveEvent(QMoveEvent* e) {
    QTableView::moveEvent(e);
    followEditor();
}

void Grid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    // The room widened columns share out is the grid's width.
    if (widthMatters_ && e->size().width() != e->oldSize().width()) syncSizes();
    followEditor();
    noteAcross();
}

void Grid::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    if (IsRealFocusMove(e)) emit gotFocus();
}

void Grid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // The user's scrolling only: a view that shifts while its window is
    // resized keeps its open editor (it follows its cell).
    if (userScroll_) emit scrolled();
}

} // namespace voran
