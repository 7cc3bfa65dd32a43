#include "platform/window_fit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStyle>
#include <algorithm>
#include <vector>

#include "platform/application_filter.h"
#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/input_filter.h"
#include "platform/menu_fit.h"
#include "platform/resize_controls.h"

namespace voran {

void ApplyProgramFont() {
    RegisterProgramFonts();
    QApplication::setFont(ProgramFont());
}

int TitleBarWidth(const QWidget* window) {
    QFont font = window->font();
    font.setBold(true);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 1.25);
    else
        font.setPixelSize(font.pixelSize() * 5 / 4);
    const QFontMetrics title(font);
    const int bar = std::max(
        window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), title.height());
    return title.horizontalAdvance(window->windowTitle()) + 2 * 3 * bar;
}

namespace {
const char* const kTitleStrut = "voranTitleStrut";

// The dialog's layout keeps a strut as wide as the title needs: the
// layout's own minimum then covers it, whatever sets the dialog's size
// from that minimum (the layout, a box that fixes its size to it).
void SetTitleStrut(QDialog* dialog, QLayout* layout, int width) {
    auto* strut = static_cast<QSpacerItem*>(dialog->property(kTitleStrut).value<void*>());
    // A strut of a layout since replaced went with it.
    if (strut && layout->indexOf(strut) < 0) strut = nullptr;
    if (strut) {
        if (strut->sizeHint().width() == width) return;
        strut->changeSize(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        layout->invalidate();
    } else {
        strut = new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        // An empty item: it adds no spacing and no height.
        if (auto* grid = qobject_cast<QGridLayout*>(layout))
            grid->addItem(strut, grid->rowCount(), 0, 1, -1);
        else
            layout->addItem(strut);
        dialog->setProperty(kTitleStrut, QVariant::fromValue(static_cast<void*>(strut)));
    }
    // At once: a dialog being shown has its size from the layout already.
    layout->activate();
}

void KeepTitleWhole(QDialog* dialog) {
    const int need = TitleBarWidth(dialog);
    QLayout* layout = dialog->layout();
    // A strut across a row of a layout that lays its items side by side
    // would add to their widths: the dialog's minimum is set instead.
    auto* row = qobject_cast<QBoxLayout*>(layout);
    const bool across = row && (row->direction() == QBoxLayout::LeftToRight ||
                                row->direction() == QBoxLayout::RightToLeft);
    if (layout && !across) {
        const QMargins m = layout->contentsMargins();
        SetTitleStrut(dialog, layout, std::max(0, need - m.left() - m.right()));
    }
    if (dialog->minimumWidth() == dialog->maximumWidth()) {
        // A fixed width (controls placed in twips, or fixed at a layout's
        // size) grows to the title's.
        if (dialog->maximumWidth() < need) dialog->setFixedWidth(need);
    } else if ((!layout || across) && dialog->minimumWidth() < need) {
        dialog->setMinimumWidth(need);
    }
}

class DialogTitles : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        // Polish comes before a dialog's first size is set from its layout;
        // Show again before a box sizes itself.
        case QEvent::Polish:
        case QEvent::Show:
        case QEvent::WindowTitleChange:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            // From its polish on: a dialog may set its title before it has
            // its layout.
            if (auto* dialog = qobject_cast<QDialog*>(watched);
                dialog &&
                (e->type() == QEvent::Polish || dialog->testAttribute(Qt::WA_WState_Polished)))
                KeepTitleWhole(dialog);
            break;
        default: break;
        }
        return false;
    }
};
} // namespace

void KeepDialogTitlesWhole() { WatchApplication<DialogTitles>(); }

void ApplyProgramLook() {
    ScrollMenusTallerThanTheScreen();
    // Before any window: every layout is made for the program font.
    ApplyProgramFont();
    ShowWrittenBoxesFromStart();
    CheckEveryNumberBox();
    ShowDisabledCaptionsGreyed();
    ChooseOptionsAnywhereInTheirBox();
    KeepBoxesAsLeftThroughMenus();
    KeepDialogTitlesWhole();
}

bool PlaceOnScreen(QWidget* window, const QSize& size) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    window->resize(size.boundedTo(avail.size()));
    window->move(avail.center() - QPoint(window->width() / 2, window->height() / 2));
    return size.width() > avail.width() || size.height() > avail.height();
}

void PlaceInsideArea(QWidget* window, const QRect& area) {
    if (!window || area.isEmpty()) return;
    QRect g = window->isWindow() ? window->frameGeometry() : window->geometry();
    const QSize frame = g.size() - window->size();
    const QSize fitted = g.size().boundedTo(area.size());
    if (fitted != g.size()) {
        window->resize(fitted - frame);
        g.setSize(fitted);
    }
    const int x = std::clamp(g.x(), area.left(), area.right() + 1 - g.width());
    const int y = std::clamp(g.y(), area.top(), area.bottom() + 1 - g.height());
    if (x != g.x() || y != g.y()) window->move(x, y);
}

namespace {
// Whether windows covering `taken` stick out of a view of `size` along
// `along`, as the area judges it before it shows that scroll bar.
bool SticksOut(const QRect& taken, const QSize& size, Qt::Orientation along) {
    if (taken.isNull()) return false;
    if (along == Qt::Horizontal) return taken.left() < 0 || taken.right() >= size.width();
    return taken.top() < 0 || taken.bottom() >= size.height();
}
} // namespace

QRect VisiblePartFor(const QMdiSubWindow* sub) {
    QMdiArea* area = sub->mdiArea();
    // The area decides its scroll bars from every window it shows; once
    // `sub` lies inside what is left, only the others count.
    QRect others;
    for (const QMdiSubWindow* other : area->subWindowList())
        if (other != sub && other->isVisible()) others |= other->geometry();
    QSize view = area->maximumViewportSize();
    const int barHeight = area->horizontalScrollBar()->sizeHint().height();
    const int barWidth = area->verticalScrollBar()->sizeHint().width();
    bool across = SticksOut(others, view, Qt::Horizontal);
    bool down = SticksOut(others, view, Qt::Vertical);
    // One bar takes room from the other direction too.
    if (across && !down) down = SticksOut(others, view - QSize(0, barHeight), Qt::Vertical);
    if (down && !across) across = SticksOut(others, view - QSize(barWidth, 0), Qt::Horizontal);
    if (across) view.rheight() -= barHeight;
    if (down) view.rwidth() -= barWidth;
    return {QPoint(0, 0), view};
}

void PlaceInsideWorkArea(QMdiSubWindow* sub) {
    auto* area = sub ? sub->mdiArea() : nullptr;
    if (!area || sub->isMaximized() || sub->isMinimized()) return;
    PlaceInsideArea(sub, VisiblePartFor(sub));
}

namespace {
// The windows arranged, in the order they are opened, but the active one
// last: it is placed last and stands in front, so the keys it has go into a
// window the user sees.
QList<QMdiSubWindow*> NormalWindows(QMdiArea* area) {
    QList<QMdiSubWindow*> subs;
    QMdiSubWindow* active = area->activeSubWindow();
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
        if (sub != active && sub->isVisible() && !sub->isMinimized()) subs.append(sub);
    if (active && active->isVisible() && !active->isMinimized()) subs.append(active);
    return subs;
}
} // namespace

void CentreInMdiArea(QMdiSubWindow* sub) {
    if (!sub || !sub->mdiArea()) return;
    const QSize free = VisiblePartFor(sub).size() - sub->size();
    sub->move(std::max(0, free.width() / 2), std::max(0, free.height() / 2));
}

namespace {
const char* const kSizeBeforeTile = "voranSizeBeforeTile";
} // namespace

QSize DesignedFrameSize(const QMdiSubWindow* sub) {
    const QWidget* w = sub->widget();
    const QSize designed = w ? DesignedSize(w) : QSize();
    if (!designed.isValid()) {
        // A window with no designed size: the size it had before a tile.
        const QVariant before = sub->property(kSizeBeforeTile);
        return before.isValid() ? before.toSize() : sub->size();
    }
    return designed + (sub->size() - ClientSize(w));
}

QSize LeastArrangedSize(const QMdiSubWindow* sub) {
    const QSize designed = DesignedFrameSize(sub);
    const QWidget* w = sub->widget();
    const QMenuBar* menu =
        w ? w->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    const QSize frame = w ? sub->size() - w->size() : QSize();
    const int menuHeight = menu ? menu->sizeHint().height() : 0;
    const int menuWidth = menu ? menu->sizeHint().width() + frame.width() : 0;
    const int below = designed.height() - frame.height() - menuHeight;
    return {std::max(designed.width() / 3, menuWidth),
            frame.height() + menuHeight + std::max(0, below) / 3};
}

void CascadeAtDesignedSizes(QMdiArea* area) {
    const QRect view = area->viewport()->rect();
    QPoint at(0, 0);
    for (QMdiSubWindow* sub : NormalWindows(area)) {
        if (sub->isMaximized()) sub->showNormal();
        const int step = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
        const QSize size = DesignedFrameSize(sub).boundedTo(view.size());
        if (at.x() > view.width() / 2 || at.y() > view.height() / 2 ||
            at.x() + size.width() > view.width() || at.y() + size.height() > view.height())
            at = QPoint(0, 0);
        sub->setGeometry(QRect(at, size));
        sub->raise();
        at += QPoint(step, step);
    }
}

void TileAsGrid(QMdiArea* area) {
    const QList<QMdiSubWindow*> subs = NormalWindows(area);
    if (subs.isEmpty()) return;
    const QRect view = area->viewport()->rect();
    const int n = static_cast<int>(subs.size());
    for (QMdiSubWindow* sub : subs)
        sub->showNormal();
    std::vector<QSize> designed, least;
    for (QMdiSubWindow* sub : subs) {
        if (!sub->property(kSizeBeforeTile).isValid())
            sub->setProperty(kSizeBeforeTile, sub->size());
        designed.push_back(DesignedFrameSize(sub));
        least.push_back(LeastArrangedSize(sub));
    }
    // The share of its designed area a window shows in a cell.
    auto shown = [](QSize want, QSize cell) {
        const QSize s = want.boundedTo(cell);
        return double(s.width()) / std::max(1, want.width()) * s.height() /
               std::max(1, want.height());
    };
    int bestColumns = 1;
    double bestLeast = -1, bestSum = -1;
    for (int columns = 1; columns <= n; ++columns) {
        const int rows = (n + columns - 1) / columns;
        const QSize cell(view.width() / columns, view.height() / rows);
        double lowest = 1, sum = 0;
        for (std::size_t i = 0; i < designed.size(); ++i) {
            const double f = shown(designed[i], cell);
            lowest = std::min(lowest, f);
            sum += f;
        }
        if (lowest > bestLeast + 1e-9 || (lowest > bestLeast - 1e-9 && sum > bestSum + 1e-9)) {
            bestColumns = columns;
            bestLeast = lowest;
            bestSum = sum;
        }
    }
    const int rows = (n + bestColumns - 1) / bestColumns;
    for (int i = 0; i < n; ++i) {
        const int row = i / bestColumns, column = i % bestColumns;
        const QRect cell(view.width() * column / bestColumns, view.height() * row / rows,
                         view.width() / bestColumns, view.height() / rows);
        const auto k = static_cast<std::size_t>(i);
        const QSize size =
            designed[k].boundedTo(cell.size()).expandedTo(least[k]).boundedTo(view.size());
        // A window larger than its cell stays inside the area.
        const int x = std::min(cell.x(), view.width() - size.width());
        const int y = std::min(cell.y(), view.height() - size.height());
        subs[i]->setGeometry(QRect(QPoint(std::max(0, x), std::max(0, y)), size));
    }
    // A window larger than its cell overlaps a neighbour: the active one
    // stays over it.
    subs.last()->raise();
}

} // namespace voran
