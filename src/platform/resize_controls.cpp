#include "platform/resize_controls.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLayout>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRubberBand>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <cmath>

#include "platform/drawing_surface.h"
#include "platform/shapes.h"

namespace voran {

namespace {

int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

bool InLayout(const QLayout* layout, const QWidget* w) {
    if (!layout) return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w) return true;
        if (item->layout() && InLayout(item->layout(), w)) return true;
    }
    return false;
}

// Plain containers whose children are controls of the window.
bool IsContainer(const QWidget* w) {
    const QMetaObject* m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const DrawingSurface*>(w);
}

bool IsFrameBar(const QWidget* w) {
    return qobject_cast<const QMenuBar*>(w) || qobject_cast<const QStatusBar*>(w) ||
           qobject_cast<const QToolBar*>(w) || qobject_cast<const QSizeGrip*>(w) ||
           qobject_cast<const QRubberBand*>(w);
}

void Collect(QWidget* container, std::vector<QWidget*>& out) {
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || IsFrameBar(w) || InLayout(container->layout(), w)) continue;
        out.push_back(w);
        if (IsContainer(w)) {
            Collect(w, out);
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                Collect(tabs->widget(i), out);
        } else if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
            for (int i = 0; i < stack->count(); ++i)
                Collect(stack->widget(i), out);
        }
    }
}

int FontPoints(const QWidget* w) {
    const double p = w->font().pointSizeF();
    return p > 0 ? Round(p) : 0;
}

bool TakesPart(const QWidget* w, bool resizeAll) {
    return resizeAll ||
           w->property("Tag").toString().contains(QLatin1String("AutoResize"), Qt::CaseInsensitive);
}

} // namespace

QSize OuterSize(const QWidget* window) {
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(window->parentWidget())) return sub->size();
    if (window->isWindow()) return window->frameGeometry().size();
    return window->size();
}

std::vector<QWidget*> ResizableControls(QWidget* window) {
    std::vector<QWidget*> out;
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        if (main->centralWidget()) Collect(main->centralWidget(), out);
    } else {
        Collect(window, out);
    }
    return out;
}

FormLayoutStore::WindowRecord* FormLayoutStore::Find(const QString& name) {
    for (WindowRecord& r : records_)
        if (r.name.compare(name, Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
}

bool FormLayoutStore::IsRecorded(const QString& windowName) const {
    return const_cast<FormLayoutStore*>(this)->Find(windowName) != nullptr;
}

void FormLayoutStore::Resize(QWidget* window, bool resizeAll) {
    // Records go by name: an unnamed window has none to go by.
    if (!window || !window->isVisible() || window->objectName().isEmpty()) return;
    if (WindowRecord* r = Find(window->objectName())) {
        Apply(window, *r, resizeAll);
    } else {
        Record(window);
    }
}

void FormLayoutStore::Record(QWidget* window) {
    // Beyond the limit a window keeps the layout it has.
    if (RecordCount() >= kMaxWindows) return;
    WindowRecord r;
    r.name = window->objectName();
    r.outer = OuterSize(window);
    for (QWidget* c : ResizableControls(window)) {
        ControlEntry e;
        e.type = c->metaObject();
        if (auto* line = qobject_cast<LineShape*>(c)) {
            e.isLine = true;
            e.geometry =
                QRect(line->X1(), line->Y1(), line->X2() - line->X1(), line->Y2() - line->Y1());
        } else {
            e.geometry = c->geometry();
        }
        e.fontPoints = FontPoints(c);
        r.controls.push_back(e);
    }
    records_.push_back(std::move(r));
}

void FormLayoutStore::Apply(QWidget* window, WindowRecord& record, bool resizeAll) {
    if (record.outer.width() <= 0 || record.outer.height() <= 0) return;
    const QSize outer = OuterSize(window);
    const double sx = double(outer.width()) / record.outer.width();
    const double sy = double(outer.height()) / record.outer.height();
    const std::vector<QWidget*> controls = ResizableControls(window);
    const std::size_t n = std::min(controls.size(), record.controls.size());
    for (std::size_t i = 0; i < n; ++i) {
        QWidget* c = controls[i];
        const ControlEntry& e = record.controls[i];
        // A control that is not the one recorded at this place is left alone.
        if (c->metaObject() != e.type || !TakesPart(c, resizeAll)) continue;
        if (e.fontPoints > 0 && e.fontPoints * sy > 0) {
            QFont f = c->font();
            f.setPointSizeF(e.fontPoints * sy);
            c->setFont(f);
        }
        const QRect& g = e.geometry;
        if (e.isLine) {
            const int x1 = Round(g.x() * sx), y1 = Round(g.y() * sy);
            static_cast<LineShape*>(c)->setLine(x1, y1, x1 + Round(g.width() * sx),
                                                y1 + Round(g.height() * sy));
        } else {
            c->setGeometry(Round(g.x() * sx), Round(g.y() * sy), Round(g.width() * sx),
                           Round(g.height() * sy));
        }
    }
    window->update();
}

void ResizeFormControls(QWidget* window, bool resizeAll) {
    static FormLayoutStore store;
    store.Resize(window, resizeAll);
}

namespace {
class FormResizeFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            ResizeFormControls(static_cast<QWidget*>(watched), true);
        return false;
    }
};
} // namespace

void AttachFormResizer(QWidget* window) {
    window->installEventFilter(new FormResizeFilter(window));
}

} // namespace voran
