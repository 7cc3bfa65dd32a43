#include "platform/grid.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "platform/colors.h"
#include "platform/focus_rules.h"
#include "platform/resize_controls.h"
#include "platform/twips.h"
#include "platform/visibility.h"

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

namespace {
// Draws a cell in its own colours, the current one too: a grid marks its
// current cell with a focus frame, never with the selection's colours, which
// would hide the colours a window gives that cell (a cell being asked about,
// a cell white while current).
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem plain = option;
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(painter, plain, index);
        // A fixed cell is never marked current.
        if (grid_->currentIndex() != index || index.row() < grid_->fixedRows() ||
            index.column() < grid_->fixedCols())
            return;
        // A dotted frame just inside the cell, in the text's colour.
        painter->save();
        const QVariant fore = index.data(Qt::ForegroundRole);
        QPen pen(fore.canConvert<QColor>() ? fore.value<QColor>()
                                           : option.palette.color(QPalette::Text));
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(1, 1, -3, -3));
        painter->restore();
    }

private:
    Grid* grid_;
};
} // namespace

// The fixed row (a horizontal strip over the columns) or the fixed column (a
// vertical strip beside the rows) of a grid: the view's header, drawing and
// pressing the table's own cells of that row or column, and following the
// columns or rows as they scroll.
class FixedCells : public QHeaderView {
public:
    FixedCells(Qt::Orientation orientation, Grid* grid)
        : QHeaderView(orientation, grid), grid_(grid) {
        setSectionsClickable(false);
        setSectionResizeMode(QHeaderView::Fixed);
        setHighlightSections(false);
        setMinimumSectionSize(4);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter painter(viewport());
        // Past the last cell the strip shows what the body shows there.
        painter.fillRect(e->rect(), grid_->viewport()->palette().brush(QPalette::Base));
        for (int s = 0; s < count(); ++s) {
            if (isSectionHidden(s)) continue;
            const QRect rect = orientation() == Qt::Horizontal
                                   ? QRect(sectionViewportPosition(s), 0, sectionSize(s), height())
                                   : QRect(0, sectionViewportPosition(s), width(), sectionSize(s));
            if (rect.intersects(e->rect())) grid_->paintFixedCell(&painter, rect, row(s), col(s));
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        pressed_ = e->button() == Qt::LeftButton ? logicalIndexAt(e->position().toPoint()) : -1;
        if (pressed_ >= 0) grid_->pressFixedCell(row(pressed_), col(pressed_));
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const int s = logicalIndexAt(e->position().toPoint());
        if (s >= 0 && s == pressed_) grid_->clickFixedCell(row(s), col(s));
        pressed_ = -1;
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
    void mouseMoveEvent(QMouseEvent*) override {}

private:
    int row(int section) const { return orientation() == Qt::Horizontal ? 0 : section; }
    int col(int section) const { return orientation() == Qt::Horizontal ? section : 0; }

    Grid* grid_;
    int pressed_ = -1;
};

namespace {
// The corner where a fixed row and a fixed column meet shows cell (0, 0)
// and takes its presses, in place of the view's own corner button.
class FixedCorner : public QObject {
public:
    FixedCorner(QWidget* corner, std::function<void(QPainter*, QRect)> paint,
                std::function<void()> press, std::function<void()> click)
        : QObject(corner), paint_(std::move(paint)), press_(std::move(press)),
          click_(std::move(click)) {
        corner->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* corner = static_cast<QWidget*>(watched);
        switch (e->type()) {
        case QEvent::Paint: {
            QPainter painter(corner);
            paint_(&painter, corner->rect());
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) press_();
            return true;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
                corner->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint()))
                click_();
            return true;
        default: return false;
        }
    }

private:
    std::function<void(QPainter*, QRect)> paint_;
    std::function<void()> press_, click_;
};
} // namespace

Grid::Grid(QWidget* parent) : QTableView(parent), own_(std::make_unique<TextTable>()) {
    model_ = new GridModel(this);
    setModel(model_);
    setItemDelegate(new CellDelegate(this));
    // The view's headers hold the fixed row and column, shown only when the
    // grid has them.
    setHorizontalHeader(new FixedCells(Qt::Horizontal, this));
    setVerticalHeader(new FixedCells(Qt::Vertical, this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setCornerButtonEnabled(false);
    corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (corner_)
        new FixedCorner(
            corner_, [this](QPainter* painter, QRect rect) { paintFixedCell(painter, rect, 0, 0); },
            [this] { pressFixedCell(0, 0); }, [this] { clickFixedCell(0, 0); });
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A grid marks its one current cell with a focus frame: nothing is
    // selected, so the view paints no cell in the selection's colour under
    // the cell's own (it does so before the delegate paints, where a cell of
    // the grid's default look has no colour of its own to cover it).
    setSelectionMode(QAbstractItemView::NoSelection);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    // Tab goes on to the window's next control, not to the next cell.
    setTabKeyNavigation(false);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        connect(bar, &QScrollBar::actionTriggered, this, [this] {
            userScroll_ = true;
            // The slider moves after this signal; the flag lasts until then.
            QTimer::singleShot(0, this, [this] { userScroll_ = false; });
        });
        // Where the user or the program scrolled to, not where a range cut
        // short by a layout left the bar.
        int& chosen = bar == verticalScrollBar() ? chosenDown_ : chosenAcross_;
        connect(bar, &QScrollBar::valueChanged, this, [this, &chosen](int value) {
            if (!layingOut_ && !bringingIntoView_) chosen = value;
        });
    }
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& i) {
        syncCurrent();
        // A cell the grid's edge cut comes into view now, before its editor
        // is placed over it, not a moment later under the editor.
        scrollTo(i);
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
    // The fixed cells are drawn by the strips, which the model's changes do
    // not reach.
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
    if (corner_) corner_->update();
}

void Grid::setFixed(int rows, int cols) {
    fixedRows_ = std::clamp(rows, 0, 1);
    fixedCols_ = std::clamp(cols, 0, 1);
    horizontalHeader()->setVisible(fixedRows_ > 0);
    verticalHeader()->setVisible(fixedCols_ > 0);
    syncSizes();
}

void Grid::applyFixed() {
    const int rows = model_->rowCount({}), cols = model_->columnCount({});
    for (int r = 0; r < std::min(1, rows); ++r)
        if (isRowHidden(r) != (r < fixedRows_)) setRowHidden(r, r < fixedRows_);
    for (int c = 0; c < std::min(1, cols); ++c)
        if (isColumnHidden(c) != (c < fixedCols_)) setColumnHidden(c, c < fixedCols_);
}

void Grid::paintFixedCell(QPainter* painter, const QRect& rect, int row, int col) const {
    if (row >= model_->rowCount({}) || col >= model_->columnCount({})) return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = rect;
    option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    // A fixed cell that its window gives no colour of its own has the look
    // of the program's controls; the colour given goes over it.
    painter->fillRect(rect, palette().brush(QPalette::Button));
    itemDelegate()->paint(painter, option, model_->index(row, col));
    // The grid's lines on the right and bottom edges, as the body draws them.
    const int hint = style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this);
    painter->save();
    painter->setPen(QPen(QColor::fromRgba(static_cast<QRgb>(hint)), 1, gridStyle()));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}

void Grid::pressFixedCell(int row, int col) {
    // As a press on any other cell: the grid takes the focus, then the cell
    // becomes the current one.
    setFocus(Qt::MouseFocusReason);
    if (row < model_->rowCount({}) && col < model_->columnCount({}))
        setCurrentIndex(model_->index(row, col));
}

void Grid::clickFixedCell(int row, int col) {
    if (row >= model_->rowCount({}) || col >= model_->columnCount({})) return;
    syncCurrent();
    emit cellClicked(row, col);
}

void Grid::placeScaled(const QRect& geometry, double sx, double sy, double points) {
    // A font, size or scale judged apart from the others would see columns
    // of the old scale in the new width for a moment, ask its owner for the
    // room of a bar across and give it back at once.
    bool resync = sx != scaleX_ || sy != scaleY_;
    {
        const QScopedValueRollback<bool> placing(placing_, true);
        scaleX_ = sx;
        scaleY_ = sy;
        if (font().pointSizeF() != points) {
            QFont f = font();
            f.setPointSizeF(points);
            setFont(f);
            resync = resync || fitsText_;
        }
        const int width = this->width();
        setGeometry(geometry);
        resync = resync || (widthMatters_ && this->width() != width);
        executeDelayedItemsLayout();
    }
    if (resync) {
        syncSizes();
    } else {
        followEditor();
        noteRoomBelowRows();
    }
}

void Grid::setFitsText(bool on) {
    if (fitsText_ == on) return;
    fitsText_ = on;
    syncSizes();
}

void Grid::changeEvent(QEvent* e) {
    QTableView::changeEvent(e);
    if (e->type() != QEvent::FontChange || placing_) return;
    if (fitsText_) syncSizes();
    // The view lays its items out again for the new font: now, while its
    // window is being laid out, not when it next paints, where the moved
    // header and viewport would paint the window again.
    executeDelayedItemsLayout();
    followEditor(); // in the new font
}

namespace {
// Grows `sizes` (pixels at the designed size) by `scale` together: their sum
// becomes the designed sum times the scale, rounded down, given out a pixel
// at a time to the section furthest short of its share (the one whose
// designed size per pixel it has is greatest, the first of equals). So no
// section gets smaller as the scale grows, none loses its designed size, and
// the sections fill their scaled room but for a pixel of rounding.
void GrowInProportion(std::vector<int>& sizes, double scale) {
    const std::vector<int> designed = sizes;
    long long total = 0;
    for (int size : designed)
        total += size;
    const long long want = static_cast<long long>(std::floor(double(total) * scale + 1e-9));
    for (long long given = total; given < want; ++given) {
        std::size_t best = sizes.size();
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            if (designed[i] <= 0) continue;
            if (best == sizes.size() || static_cast<long long>(designed[i]) * (sizes[best] + 1) >
                                            static_cast<long long>(designed[best]) * (sizes[i] + 1))
                best = i;
        }
        if (best == sizes.size()) return;
        ++sizes[best];
    }
}
} // namespace

void Grid::setDesignedPlace(const QRect& designed) {
    designedPlace_ = designed;
    noteRoomBelowRows();
    const QRect place = designedPlace_.adjusted(0, 0, 0, added_);
    if (DesignedGeometry(this) != place) SetDesignedGeometry(this, place);
}

void Grid::syncSizes() {
    // The sizes at the designed size, and grown with the window: grown
    // together, so that the columns and rows that fit the grid at its
    // designed size still fit it grown, and each only grows with it.
    std::vector<int> widths(static_cast<std::size_t>(table_->cols()));
    std::vector<int> heights(static_cast<std::size_t>(table_->rows()));
    for (int c = 0; c < table_->cols(); ++c)
        widths[static_cast<std::size_t>(c)] = TwipsToPixels(table_->colWidth(c));
    for (int r = 0; r < table_->rows(); ++r)
        heights[static_cast<std::size_t>(r)] = TwipsToPixels(table_->rowHeight(r));
    GrowInProportion(widths, scaleX_);
    GrowInProportion(heights, scaleY_);
    // A fixed column stands beside the body, in the grid's room too.
    widthMatters_ = fitsText_ && widenToText(widths, heights,
                                             viewport()->width() +
                                                 (fixedCols_ > 0 ? verticalHeader()->width() : 0));
    // The view would follow each resized section from a timer, after the
    // window has painted, and move its headers and viewport then: the new
    // sizes are followed here, once, while the window is laid out.
    bool resized = false;
    {
        const QSignalBlocker across(horizontalHeader()), down(verticalHeader());
        for (int c = 0; c < table_->cols(); ++c) {
            const int w = widths[static_cast<std::size_t>(c)];
            if (columnWidth(c) != w) setColumnWidth(c, w), resized = true;
        }
        for (int r = 0; r < table_->rows(); ++r) {
            const int h = heights[static_cast<std::size_t>(r)];
            if (rowHeight(r) != h) setRowHeight(r, h), resized = true;
        }
    }
    if (resized) {
        updateGeometries();
        viewport()->update();
    }
    applyFixed();
    if (fixedRows_ > 0 && !heights.empty()) horizontalHeader()->setFixedHeight(heights.front());
    if (fixedCols_ > 0 && !widths.empty()) verticalHeader()->setFixedWidth(widths.front());
    followEditor();
    noteRoomBelowRows();
}

int Grid::columnsWidth() const {
    int total = 0;
    for (int c = 0; c < model_->columnCount({}); ++c)
        total += isColumnHidden(c) ? 0 : columnWidth(c);
    if (fixedCols_ > 0 && !verticalHeader()->isHidden()) total += verticalHeader()->width();
    return total;
}

int Grid::rowsHeight() const {
    int total = 0;
    for (int r = 0; r < model_->rowCount({}); ++r)
        total += isRowHidden(r) ? 0 : rowHeight(r);
    return total;
}

void Grid::noteRoomBelowRows() {
    const int frame = 2 * frameWidth();
    const int fixedRow =
        fixedRows_ > 0 && !horizontalHeader()->isHidden() ? horizontalHeader()->height() : 0;
    const int rows = rowsHeight(), cols = columnsWidth();
    int rowsRoom = 0, width = 0;
    QRect place; // the designed place where the window has it now, no room below
    if (designedPlace_.isValid()) {
        // The rows and columns as they are, against the room the designed
        // place has at the window's scale: what the bars follow, at every
        // size and font. Never against the room given below the rows, which
        // would ask again with each answer.
        place = ScaledPlace(designedPlace_, scaleX_, scaleY_);
        rowsRoom = place.height() - frame - fixedRow;
        width = place.width() - frame;
    } else {
        // Laid out at the height its owner designed: its height less the
        // room it was given below its rows, and less the fixed row.
        rowsRoom = contentsRect().height() - added_ - fixedRow;
        width = contentsRect().width();
    }
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    const int barWidth = verticalScrollBar()->sizeHint().width();
    bool across = false;
    int lack = 0; // pixels the rows lack, shown with no bar
    if (rows <= rowsRoom || verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
        // The rows fit: only the columns bring a bar across.
        across = cols > width;
    } else if (cols > width - barWidth) {
        // A bar down would narrow the columns' room and bring a bar across.
        // Where the rows lack fewer pixels than that bar's height and the
        // columns fit the whole width, those pixels show every row with no
        // bar either way; otherwise both bars come.
        if (cols <= width && rows - rowsRoom <= barHeight)
            lack = rows - rowsRoom;
        else
            across = true;
    }
    // A bar across takes its room below the rows, as any other does: its
    // height at the designed size, which grows with the window and so is
    // never less than the bar. The rows' lack is given in the fewest
    // designed pixels that are as many where the window has them now.
    auto shown = [&](int designed) {
        return ScaledPlace(designedPlace_.adjusted(0, 0, 0, designed), scaleX_, scaleY_).height() -
               place.height();
    };
    int room = across ? barHeight : lack;
    if (lack > 0 && place.isValid())
        while (room > 1 && shown(room - 1) >= lack)
            --room;
    if (across == across_ && room == added_) return;
    across_ = across;
    added_ = room;
    if (designedPlace_.isValid()) SetDesignedGeometry(this, designedPlace_.adjusted(0, 0, 0, room));
    emit roomBelowRowsChanged();
}

bool Grid::widenToText(std::vector<int>& widths, std::vector<int>& heights, int room) const {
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
    int excess = total - std::max(designed, room);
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
    const QHeaderView* across = horizontalHeader();
    const QHeaderView* down = verticalHeader();
    const bool fixedRow = row < fixedRows_, fixedCol = col < fixedCols_;
    QRect r;
    if (fixedRow && fixedCol)
        r = QRect(down->x(), across->y(), down->width(), across->height());
    else if (fixedRow)
        r = QRect(across->x() + across->sectionViewportPosition(col), across->y(),
                  across->sectionSize(col), across->height());
    else if (fixedCol)
        r = QRect(down->x(), down->y() + down->sectionViewportPosition(row), down->width(),
                  down->sectionSize(row));
    else
        r = visualRect(model_->index(row, col)).translated(viewport()->pos());
    return r.translated(pos());
}

namespace {
// Whether a user sees all of `cell` that `view` can show: the cell whole, or,
// where it is longer than the view across or down, the view's whole length.
bool ShownWhole(const QRect& cell, const QRect& view) {
    auto whole = [](int from, int to, int viewFrom, int viewTo) {
        return (from >= viewFrom && to <= viewTo) || (from <= viewFrom && to >= viewTo);
    };
    return whole(cell.left(), cell.right(), view.left(), view.right()) &&
           whole(cell.top(), cell.bottom(), view.top(), view.bottom());
}
} // namespace

namespace {
// Runs `changed` when a widget that holds the grid is moved or resized: it
// may hide an edited cell (the window's edge, its own scroll bars) without
// the grid itself moving.
class HolderWatch : public QObject {
public:
    HolderWatch(QObject* parent, std::function<void()> changed)
        : QObject(parent), changed_(std::move(changed)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Move) changed_();
        return false;
    }

private:
    std::function<void()> changed_;
};
} // namespace

bool Grid::openEditorOverCell(QWidget* editor, bool cellHeight, std::function<void()> endEdit) {
    editor_ = editor;
    editorCellHeight_ = cellHeight;
    endEdit_ = std::move(endEdit);
    // The editor stands over its cell, wherever the window's layout puts the
    // grid: no layout places it.
    MarkFloating(editor);
    GiveKeysBackTo(editor, this);
    if (!holderWatch_) holderWatch_ = new HolderWatch(this, [this] { followEditor(); });
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        w->removeEventFilter(holderWatch_);
        w->installEventFilter(holderWatch_);
        if (w->isWindow()) break;
    }
    // A window that cannot show the cell whole ended the edit.
    if (!placeEditor(true)) {
        editor->hide();
        return false;
    }
    // Opened over a cell, a text editor's caret stands at the start: taking
    // the focus, it selects from there to the end, the whole text.
    if (auto* box = qobject_cast<QLineEdit*>(editor)) box->home(false);
    editor->show();
    editor->raise();
    editor->setFocus();
    return true;
}

bool Grid::editedCellSeen(const QRect& cell) const {
    const QRect view = viewport()->geometry().translated(pos());
    if (!ShownWhole(cell, view)) return false;
    // All the grid shows of it, the user sees: no edge of the window, no
    // scroll bar of the window's, no holder scrolled or made smaller hides it.
    const QRect inView = cell & view;
    return !inView.isEmpty() && ShownPart(parentWidget(), inView) == inView;
}

void Grid::endEditing() {
    if (!endEdit_) return;
    const std::function<void()> end = endEdit_;
    end();
}

bool Grid::placeEditor(bool opening, bool mayEnd) {
    if (!editor_) return false;
    QRect cell = cellRect(table_->row(), table_->col());
    const QRect view = viewport()->geometry().translated(pos());
    // Whatever cut the cell since (a scroll bar that appeared, the grid made
    // smaller), it comes back into view whole, as far as the grid can show it.
    if (!ShownWhole(cell, view) && !bringingIntoView_) {
        bringingIntoView_ = true;
        scrollTo(model_->index(table_->row(), table_->col()));
        bringingIntoView_ = false;
        cell = cellRect(table_->row(), table_->col());
    }
    // A cell the window hides: the click that opens it scrolls the window
    // to it, as it scrolls the grid.
    if (opening && !editedCellSeen(cell)) {
        ScrollWindowsToShow(parentWidget(), cell & view);
        cell = cellRect(table_->row(), table_->col());
    }
    // The editor stands over what the user sees of the cell: all of it, or,
    // where the grid or the window cannot show it whole (a window narrower
    // than the cell, one sticking out of the main window's area), the part
    // they show, so that the caret the editor keeps in view is in the
    // user's. Where nothing of it shows, the edit ends as leaving the cell
    // does: no key goes into a cell the user cannot see.
    const QRect seen = cell & view;
    const QRect part = seen.isEmpty() ? QRect() : ShownPart(parentWidget(), seen);
    if (part.isEmpty()) {
        if (mayEnd) endEditing();
        return false;
    }
    // The editor writes as large as the grid, which grows with its window;
    // a chooser's list too.
    if (editor_->font() != font()) editor_->setFont(font());
    if (auto* chooser = qobject_cast<QComboBox*>(editor_.data());
        chooser && chooser->view()->font() != font())
        chooser->view()->setFont(font());
    QRect r = part;
    if (part == cell && !editorCellHeight_) r.setHeight(editor_->sizeHint().height());
    editor_->setGeometry(r);
    return true;
}

void Grid::followEditor() {
    // Once the view has settled its new geometry and section sizes.
    if (!editor_ || !editor_->isVisible() || placeQueued_) return;
    placeQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        placeQueued_ = false;
        if (!editor_ || !editor_->isVisible()) return;
        // The scroll ranges follow resized rows and columns a moment later
        // than the sections: they are brought up to date before the cell is
        // judged.
        settling_ = true;
        updateGeometries();
        settling_ = false;
        if (editor_ && editor_->isVisible()) placeEditor();
    });
}

void Grid::moveEvent(QMoveEvent* e) {
    QTableView::moveEvent(e);
    followEditor();
}

void Grid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    if (placing_) return;
    // The room widened columns share out is the grid's width.
    if (widthMatters_ && e->size().width() != e->oldSize().width()) syncSizes();
    followEditor();
    noteRoomBelowRows();
}

void Grid::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    if (IsRealFocusMove(this, e)) emit gotFocus();
}

void Grid::wholeSectionsAtTheEnd() {
    // The grid scrolls by whole rows and columns: at the end of its range
    // too a whole row stands at the top and a whole column at the left, the
    // room left over below or right of the last one, as anywhere else in
    // the range. The view's own end aligns the last row with the bottom
    // edge instead, which leaves a sliver of the row above at the top.
    bool moved = false;
    for (Qt::Orientation o : {Qt::Vertical, Qt::Horizontal}) {
        const bool down = o == Qt::Vertical;
        const QScrollBar* bar = down ? verticalScrollBar() : horizontalScrollBar();
        const ScrollMode mode = down ? verticalScrollMode() : horizontalScrollMode();
        if (mode != ScrollPerItem || bar->maximum() <= 0 || bar->value() != bar->maximum())
            continue;
        QHeaderView* header = down ? verticalHeader() : horizontalHeader();
        const int offset = header->offset();
        header->setOffsetToSectionPosition(bar->value());
        moved = moved || header->offset() != offset;
    }
    if (moved) viewport()->update();
}

void Grid::updateGeometries() {
    // A layout changes the ranges step by step (a maximise grows the grid
    // before its rows, a restore shrinks it before them), and each step cuts
    // the scroll short where the range ends. The scroll chosen last comes
    // back as far as the range now allows: a grid back at its size is
    // scrolled as it was, and the rows shown grow or shrink from there.
    // (The view's own update may come back here before it is done.)
    const bool outer = !std::exchange(layingOut_, true);
    QTableView::updateGeometries();
    for (auto [bar, chosen] :
         {std::pair{verticalScrollBar(), chosenDown_}, {horizontalScrollBar(), chosenAcross_}})
        if (bar->value() != std::min(chosen, bar->maximum()))
            bar->setValue(std::min(chosen, bar->maximum()));
    if (outer) layingOut_ = false;
    wholeSectionsAtTheEnd();
    // The view's sections and scroll bars are settled: a bar that came cuts
    // an edited cell now, before the next key. A layout may be half done
    // (a maximise grows the rows with the font before the grid): where the
    // cell cannot show now, the edit ends only if it still cannot once the
    // layout is done.
    if (editor_ && editor_->isVisible() && !settling_ && !placeEditor(false, false)) followEditor();
}

void Grid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    wholeSectionsAtTheEnd();
    if (userScroll_) emit scrolled();
    // Bringing the edited cell into view scrolls across and down in turn; a
    // layout's scroll places the editor once the ranges are settled.
    if (!editor_ || !editor_->isVisible() || bringingIntoView_ || layingOut_) return;
    // An open editor goes with its cell, whoever scrolls, while the cell
    // shows whole; once a scroll cuts the cell at an edge, or takes it out
    // of view, the edit ends as it would on leaving the cell. A key typed
    // then goes into no cell the user cannot see.
    if (editedCellSeen(cellRect(table_->row(), table_->col())))
        placeEditor();
    else
        endEditing();
}

} // namespace voran
