/*
 * Works out how much of a widget can be seen and scrolls its holders to show more. Roles such as
 * floating editor or form scroll bar are kept as dynamic properties on the widgets themselves, so
 * lookups search a widget's children instead of a separate list. ViewOf subtracts the form bars
 * from a widget's size; both the clipping and the scrolling climb the parents with it, shifting
 * the rectangle into each holder's coordinates.
 */
#include "platform/visibility.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <tuple>

namespace voran {

namespace {
const char* const kFloating = "voranFloating";
const char* const kFormScrollBar = "voranFormScrollBar";
const char* const kFormScrollCorner = "voranFormScrollCorner";
} // namespace

void MarkFloating(QWidget* control) { control->setProperty(kFloating, true); }

// A widget that was never marked has no such property; the invalid value reads as false.
bool IsFloating(const QWidget* control) { return control->property(kFloating).toBool(); }

void MarkFormScrollBar(QScrollBar* bar) { bar->setProperty(kFormScrollBar, true); }

bool IsFormScrollBar(const QWidget* w) {
    return qobject_cast<const QScrollBar*>(w) && w->property(kFormScrollBar).toBool();
}

// Looks at direct children only, so the bars of a nested window are not mistaken for those of
// root.
QScrollBar* FormScrollBar(const QWidget* root, Qt::Orientation o) {
    for (QObject* c : root->children()) {
        auto* bar = qobject_cast<QScrollBar*>(c);
        if (bar && bar->property(kFormScrollBar).toBool() && bar->orientation() == o) return bar;
    }
    return nullptr;
}

void MarkFormScrollCorner(QWidget* corner) { corner->setProperty(kFormScrollCorner, true); }

bool IsFormScrollCorner(const QWidget* w) { return w->property(kFormScrollCorner).toBool(); }

QWidget* FormScrollCorner(const QWidget* root) {
    for (QObject* c : root->children()) {
        auto* w = qobject_cast<QWidget*>(c);
        if (w && IsFormScrollCorner(w)) return w;
    }
    return nullptr;
}

QSize ViewOf(const QWidget* root) {
    QSize view = root->size();
    // isVisibleTo also counts a bar that will show once root does, so the size is right before the
    // window is on the screen.
    if (QScrollBar* bar = FormScrollBar(root, Qt::Vertical); bar && bar->isVisibleTo(root))
        view.rwidth() -= bar->width();
    if (QScrollBar* bar = FormScrollBar(root, Qt::Horizontal); bar && bar->isVisibleTo(root))
        view.rheight() -= bar->height();
    return view;
}

QRect ShownPart(const QWidget* w, const QRect& rect) {
    // Clipped level by level, in the coordinates of each holder in turn.
    QRect shown = rect;
    const QWidget* p = w;
    for (;;) {
        // A widget of 100 x 50 at (10, -20) in a window of 80 x 60 becomes (10, -20, 100, 50)
        // there and is cut to (10, 0, 70, 30); mapped back it is (0, 20, 70, 30).
        shown &= QRect(QPoint(0, 0), ViewOf(p));
        if (shown.isEmpty()) return {};
        if (p->isWindow() || !p->parentWidget()) break;
        shown.translate(p->pos());
        p = p->parentWidget();
    }
    return QRect(w->mapFrom(p, shown.topLeft()), shown.size());
}

void ScrollWindowsToShow(const QWidget* w, const QRect& rect) {
    QRect r = rect;
    // Goes from the inside out, so that each outer holder has to make up only for what the inner
    // ones could not show.
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
        const QSize view = ViewOf(p);
        for (auto [o, from, to, room] :
             {std::tuple{Qt::Horizontal, r.left(), r.right(), view.width()},
              std::tuple{Qt::Vertical, r.top(), r.bottom(), view.height()}}) {
            // The window's own bars, or those of the area whose view `p` is
            // (the main window's area, where a window sticks out).
            QScrollBar* bar = FormScrollBar(p, o);
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget());
                !bar && area && area->viewport() == p)
                bar = o == Qt::Horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
            if (!bar || !bar->isVisible()) continue;
            // As little as shows the far edge, then the near one where both
            // do not fit.
            int by = 0;
            // The edges are inclusive, hence the 1. With room 100, edges 90..119 scroll by 20.
            // Edges 50..249 first give 150, which would put the near edge at -100, so 50 is used.
            if (to >= room) by = to + 1 - room;
            if (from - by < 0) by = from;
            const int before = bar->value();
            bar->setValue(std::clamp(before + by, bar->minimum(), bar->maximum()));
            // The bar may stop at the end of its range, so the rectangle shifts by the distance
            // really moved, against the direction of the scroll.
            const int moved = bar->value() - before;
            if (o == Qt::Horizontal)
                r.translate(-moved, 0);
            else
                r.translate(0, -moved);
        }
        r.translate(p->pos());
    }
}

} // namespace voran
