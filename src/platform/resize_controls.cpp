#include "platform/resize_controls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QRubberBand>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <utility>

#include "platform/controls.h"
#include "platform/drawing_surface.h"
#include "platform/font_fit.h"
#include "platform/fonts.h"
#include "platform/layout_scaled.h"
#include "platform/shapes.h"
#include "platform/visibility.h"

namespace voran {

namespace {

const char* const kDesigned = "voranDesignedGeometry";
const char* const kDesignedSize = "voranDesignedSize";
const char* const kFitsView = "voranFitsView";

int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

// Widens `control` to the widest text MakeRoomFor gave it.
void GrowToItsTexts(QWidget* control) {
    int need = 0;
    for (const QString& text : control->property(kRoomFor).toStringList()) {
        if (auto* label = qobject_cast<const QLabel*>(control))
            need = std::max(need, TwipsToPixels(TwipsForTexts(label, {text})));
        else if (auto* box = qobject_cast<const QLineEdit*>(control))
            need = std::max(need, BoxWidthFor(box, text));
    }
    if (need > control->width()) control->resize(need, control->height());
}

// Whether designed places `a` and `b` stand side by side, the middle of each
// across the height of the other, or one above the other (in a column), the
// middle of each across the width of the other.
bool SideBySideOrInAColumn(const QRect& a, const QRect& b) {
    auto across = [](int middle, int from, int to) { return middle >= from && middle <= to; };
    return (across(a.center().y(), b.top(), b.bottom()) &&
            across(b.center().y(), a.top(), a.bottom())) ||
           (across(a.center().x(), b.left(), b.right()) &&
            across(b.center().x(), a.left(), a.right()));
}

bool InLayout(const QLayout* layout, const QWidget* w) {
    if (!layout) return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w) return true;
        if (item->layout() && InLayout(item->layout(), w)) return true;
    }
    return false;
}

bool IsPlainContainer(const QWidget* w) {
    const QMetaObject* m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject;
}

// Plain containers whose children are controls of the window.
bool IsContainer(const QWidget* w) {
    return IsPlainContainer(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const DrawingSurface*>(w);
}

bool IsFrameBar(const QWidget* w) {
    return qobject_cast<const QMenuBar*>(w) || qobject_cast<const QStatusBar*>(w) ||
           qobject_cast<const QToolBar*>(w) || qobject_cast<const QSizeGrip*>(w) ||
           qobject_cast<const QRubberBand*>(w) || IsFormScrollBar(w) || IsFormScrollCorner(w);
}

// The controls of `container` into `out`; containers whose children scroll
// (the window's client and plain containers that a layout places) into `roots`.
void Collect(QWidget* container, std::vector<QWidget*>& out, std::vector<QWidget*>* roots) {
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || IsFrameBar(w)) continue;
        if (InLayout(container->layout(), w)) {
            if (IsPlainContainer(w) && !w->layout()) {
                if (roots) roots->push_back(w);
                Collect(w, out, roots);
            }
            continue;
        }
        out.push_back(w);
        if (IsContainer(w)) {
            Collect(w, out, nullptr);
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                Collect(tabs->widget(i), out, nullptr);
        } else if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
            for (int i = 0; i < stack->count(); ++i)
                Collect(stack->widget(i), out, nullptr);
        }
    }
}

QWidget* Client(QWidget* window) {
    if (auto* main = qobject_cast<QMainWindow*>(window)) return main->centralWidget();
    return window;
}

std::vector<QWidget*> Controls(QWidget* window, std::vector<QWidget*>* roots) {
    std::vector<QWidget*> out;
    QWidget* client = Client(window);
    if (!client) return out;
    if (roots) roots->push_back(client);
    Collect(client, out, roots);
    return out;
}

int FontPoints(const QWidget* w) {
    const double p = w->font().pointSizeF();
    return p > 0 ? Round(p) : 0;
}

// A floating editor keeps its place in the list, so that the controls after
// it still meet their records whichever time it was marked, but its window
// places it over its cell itself.
bool TakesPart(const QWidget* w, bool resizeAll) {
    if (IsFloating(w)) return false;
    return resizeAll ||
           w->property("Tag").toString().contains(QLatin1String("AutoResize"), Qt::CaseInsensitive);
}

QScrollBar* FormScrollBarFor(QWidget* root, Qt::Orientation o, bool create, QWidget* window) {
    if (QScrollBar* bar = FormScrollBar(root, o)) return bar;
    if (!create) return nullptr;
    auto* bar = new QScrollBar(o, root);
    MarkFormScrollBar(bar);
    QObject::connect(bar, &QScrollBar::valueChanged, root, [w = QPointer<QWidget>(window)] {
        if (w) ResizeFormControls(w, true);
    });
    return bar;
}

// Shows scroll bars on `root` where the controls reach past it (`reach`, from
// its top-left corner), and returns how far the content is scrolled. A bar
// that is shown scrolls over `content`, the controls with their margins.
QPoint ScrollFor(QWidget* root, QSize reach, QSize content, QWidget* window) {
    const QSize view = root->size();
    const int thick = root->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, root);
    bool needH = reach.width() > view.width(), needV = reach.height() > view.height();
    if (needH && !needV) needV = reach.height() > view.height() - thick;
    if (needV && !needH) needH = reach.width() > view.width() - thick;
    const int w = view.width() - (needV ? thick : 0), h = view.height() - (needH ? thick : 0);
    QPoint offset;
    for (auto [o, need] : {std::pair{Qt::Horizontal, needH}, {Qt::Vertical, needV}}) {
        QScrollBar* bar = FormScrollBarFor(root, o, need, window);
        if (!bar) continue;
        bar->setVisible(need);
        if (!need) {
            bar->setValue(0);
            continue;
        }
        const bool horizontal = o == Qt::Horizontal;
        bar->setRange(0, horizontal ? content.width() - w : content.height() - h);
        bar->setPageStep(horizontal ? w : h);
        bar->setSingleStep(std::max(1, (horizontal ? w : h) / 20));
        bar->setGeometry(horizontal ? QRect(0, h, w, thick) : QRect(w, 0, thick, h));
        bar->raise();
        (horizontal ? offset.rx() : offset.ry()) = bar->value();
    }
    // The square between two bars hides the controls that scroll below it.
    QWidget* corner = FormScrollCorner(root);
    if (!corner && needH && needV) {
        corner = new QWidget(root);
        MarkFormScrollCorner(corner);
        corner->setAutoFillBackground(true);
        corner->setBackgroundRole(QPalette::Window);
    }
    if (corner) {
        corner->setVisible(needH && needV);
        if (needH && needV) {
            corner->setGeometry(w, h, thick, thick);
            corner->raise();
        }
    }
    return offset;
}

// What a scrolling container shows: its size less its shown scroll bars.
FormLayoutStore& Store() {
    static FormLayoutStore store;
    return store;
}

// The height the window's layout gives its menu bar at `width` (as the
// layout itself reckons it), 0 when there is none or it is hidden.
int MenuBarHeight(const QWidget* window, int width) {
    const QLayout* layout = window->layout();
    QWidget* bar = layout ? layout->menuBar() : nullptr;
    if (!bar || bar->isHidden()) return 0;
    const int h = bar->heightForWidth(std::max(width, bar->minimumWidth()));
    const int least =
        bar->minimumHeight() > 0 ? bar->minimumHeight() : bar->minimumSizeHint().height();
    return std::clamp(h >= 0 ? h : bar->sizeHint().height(), least,
                      std::max(least, bar->maximumHeight()));
}

} // namespace

QSize ClientSize(const QWidget* window) {
    return window->size() - QSize(0, MenuBarHeight(window, window->width()));
}

QSize OuterSize(const QWidget* window) {
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(window->parentWidget())) return sub->size();
    if (window->isWindow()) return window->frameGeometry().size();
    return window->size();
}

std::vector<QWidget*> ResizableControls(QWidget* window) { return Controls(window, nullptr); }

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

void FormLayoutStore::RecordDesign(QWidget* window) {
    if (!window || window->objectName().isEmpty() || Find(window->objectName())) return;
    Record(window);
}

void FormLayoutStore::Record(QWidget* window) {
    // Beyond the limit a window keeps the layout it has.
    if (RecordCount() >= kMaxWindows) return;
    WindowRecord r;
    r.name = window->objectName();
    for (QWidget* c : ResizableControls(window))
        GrowToItsTexts(c);
    const QVariant designed = window->property(kDesignedSize);
    r.client = designed.isValid() ? designed.toSize() : ClientSize(window);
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

void FormLayoutStore::Apply(QWidget* window, WindowRecord& record, bool resizeAll, int repeats) {
    if (record.client.width() <= 0 || record.client.height() <= 0) return;
    // A designed place changed while the controls are being placed (a grid
    // that no longer scrolls across at its new width asks for the room of
    // its bar back) is laid out once this pass is done.
    if (applying_) {
        again_ = window;
        return;
    }
    applying_ = true;
    // The factors are those of the outer size, frame, title and menu bar
    // included, against the designed client size with the same frame.
    const QSize outer = OuterSize(window);
    const QSize designed = record.client + (outer - ClientSize(window));
    const double sx = std::max(1.0, double(outer.width()) / designed.width());
    const double sy = std::max(1.0, double(outer.height()) / designed.height());
    std::vector<QWidget*> roots;
    const std::vector<QWidget*> controls = Controls(window, &roots);
    const std::size_t n = std::min(controls.size(), record.controls.size());

    // Where each control goes, before scrolling.
    std::vector<QRect> place(n);
    std::vector<bool> takes(n, false);
    // Where each control lies at the designed size.
    std::vector<QRect> designedPlaces(n);
    auto designedPlace = [&](std::size_t i) { return designedPlaces[i]; };
    for (std::size_t i = 0; i < n; ++i) {
        QWidget* c = controls[i];
        const ControlEntry& e = record.controls[i];
        // A control that is not the one recorded at this place is left alone.
        if (c->metaObject() != e.type || !TakesPart(c, resizeAll)) continue;
        takes[i] = true;
        const QVariant d = c->property(kDesigned);
        designedPlaces[i] = d.isValid() ? d.toRect() : e.geometry;
        const QRect g = designedPlace(i);
        // A line keeps its extent scaled; a control's far edges are scaled
        // like its near ones, so controls that touched still touch and none
        // overlaps its neighbour by a pixel of rounding.
        place[i] = e.isLine ? QRect(Round(g.x() * sx), Round(g.y() * sy), Round(g.width() * sx),
                                    Round(g.height() * sy))
                            : ScaledPlace(g, sx, sy);
    }
    // The content of each scrolling container: its shown controls, which
    // scroll where they reach past it, and then with the margin they keep at
    // the top left also at the bottom right; and how far it is scrolled.
    std::vector<QPoint> offsets(roots.size());
    for (std::size_t k = 0; k < roots.size(); ++k) {
        QRect content;
        for (std::size_t i = 0; i < n; ++i)
            if (takes[i] && controls[i]->parentWidget() == roots[k] &&
                controls[i]->isVisibleTo(roots[k]) && !controls[i]->property(kFitsView).toBool())
                content |= place[i].normalized();
        const QSize reach =
            content.isEmpty() ? QSize() : QSize(content.right() + 1, content.bottom() + 1);
        const QSize size = content.isEmpty() ? QSize()
                                             : reach + QSize(std::max(0, content.left()),
                                                             std::max(0, content.top()));
        offsets[k] = ScrollFor(roots[k], reach, size, window);
    }
    // The groups of controls with texts: side by side or in a column in one
    // frame, of one designed font.
    std::vector<std::shared_ptr<const FontGroup>> groups(n);
    {
        std::vector<bool> fitted(n);
        std::vector<QString> fonts(n); // the designed font, but for its size
        for (std::size_t i = 0; i < n; ++i) {
            QWidget* c = controls[i];
            fitted[i] = takes[i] && record.controls[i].fontPoints > 0 &&
                        !qobject_cast<DrawingSurface*>(c) && ShowsTexts(c);
            if (fitted[i])
                fonts[i] = QStringLiteral("%1|%2|%3|%4")
                               .arg(c->font().family())
                               .arg(c->font().weight())
                               .arg(c->font().italic())
                               .arg(record.controls[i].fontPoints);
        }
        auto hasFittedFont = [&](std::size_t i) { return bool(fitted[i]); };
        auto sameFont = [&](std::size_t i, std::size_t j) { return fonts[i] == fonts[j]; };
        std::vector<std::size_t> first(n);
        std::iota(first.begin(), first.end(), std::size_t{0});
        auto groupOf = [&](std::size_t i) {
            while (first[i] != i)
                i = first[i] = first[first[i]];
            return i;
        };
        for (std::size_t i = 0; i < n; ++i) {
            if (!hasFittedFont(i)) continue;
            for (std::size_t j = i + 1; j < n; ++j)
                if (hasFittedFont(j) &&
                    controls[j]->parentWidget() == controls[i]->parentWidget() && sameFont(i, j) &&
                    SideBySideOrInAColumn(designedPlace(i), designedPlace(j)))
                    first[groupOf(j)] = groupOf(i);
        }
        std::vector<int> members(n, 0);
        for (std::size_t i = 0; i < n; ++i)
            if (hasFittedFont(i)) ++members[groupOf(i)];
        std::vector<std::shared_ptr<FontGroup>> made(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (!hasFittedFont(i)) continue;
            const std::size_t r = groupOf(i);
            if (members[r] < 2) continue;
            if (!made[r]) made[r] = std::make_shared<FontGroup>();
            made[r]->push_back(&FontFit::Of(controls[i]));
            groups[i] = made[r];
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!takes[i]) continue;
        QWidget* c = controls[i];
        const ControlEntry& e = record.controls[i];
        QRect g = place[i];
        for (std::size_t k = 0; k < roots.size(); ++k) {
            if (c->parentWidget() != roots[k]) continue;
            g.translate(-offsets[k]);
            if (c->property(kFitsView).toBool()) {
                // With the narrower of its top and left margins at the bottom right.
                const QSize view = ViewOf(roots[k]);
                const int margin = std::max(0, std::min(g.x(), g.y()));
                const QSize room(view.width() - g.x() - margin, view.height() - g.y() - margin);
                g.setWidth(std::max(1, std::min(room.width(), g.width())));
                g.setHeight(std::max(1, std::min(room.height(), g.height())));
            }
        }
        double points = 0; // a font that lays out parts of the control's own
        if (e.fontPoints > 0) {
            // Never smaller than designed nor than the program font. A
            // picture's texts stand at places that scale with it, across and
            // down: its font grows by the smaller of its own factors. So
            // does that of a control that lays out parts of its own across
            // and down by the window's factors (a grid's columns and rows).
            // Any other font takes the height factor, as far as its
            // control's texts still fit.
            const double least = std::max(e.fontPoints, ProgramFontPoints());
            if (qobject_cast<DrawingSurface*>(c)) {
                const QRect d = designedPlace(i);
                const double grown = d.width() > 0 && d.height() > 0
                                         ? e.fontPoints * std::min(double(g.width()) / d.width(),
                                                                   double(g.height()) / d.height())
                                         : e.fontPoints * sy;
                SetPoints(c, std::max(grown, least));
            } else if (dynamic_cast<LayoutScaled*>(c)) {
                points = std::max(e.fontPoints * std::min(sx, sy), least);
            } else if (ShowsTexts(c)) {
                FontFit::Of(c).fit(
                    {least, e.fontPoints * sy, e.fontPoints, designedPlace(i).size()}, g.size(),
                    groups[i]);
            } else {
                SetPoints(c, std::max(e.fontPoints * sy, least));
            }
        }
        if (e.isLine) {
            static_cast<LineShape*>(c)->setLine(g.x(), g.y(), g.x() + g.width(),
                                                g.y() + g.height());
        } else if (auto* scaled = dynamic_cast<LayoutScaled*>(c)) {
            scaled->placeScaled(g, sx, sy, points > 0 ? points : c->font().pointSizeF());
        } else {
            c->setGeometry(g);
        }
    }
    std::vector<const FontGroup*> shownGroups;
    for (const std::shared_ptr<const FontGroup>& group : groups) {
        if (!group ||
            std::find(shownGroups.begin(), shownGroups.end(), group.get()) != shownGroups.end())
            continue;
        shownGroups.push_back(group.get());
        FontFit::ShowGroup(*group);
    }
    // Wrapped captions at the fonts they end at.
    for (std::size_t i = 0; i < n; ++i)
        if (auto* l = qobject_cast<QLabel*>(controls[i]); l && takes[i]) BreakAtBlanks(l);
    window->update();
    applying_ = false;
    // Again until the places hold: a control whose designed place changed
    // while the window was laid out (a grid whose rows now ask for a bar's
    // room) is placed once more. A few passes at most, so that two places
    // that ask for each other cannot loop; a change past them waits for the
    // next resize.
    constexpr int kMaxRepeats = 3;
    QWidget* again = std::exchange(again_, nullptr);
    if (again == window && repeats < kMaxRepeats)
        Apply(window, record, resizeAll, repeats + 1);
    else if (again && again != window)
        Resize(again, resizeAll);
}

void ResizeFormControls(QWidget* window, bool resizeAll) { Store().Resize(window, resizeAll); }

void SetDesignedGeometry(QWidget* control, const QRect& designed) {
    control->setProperty(kDesigned, designed);
    // The window the control belongs to, if it has been laid out.
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && Store().IsRecorded(w->objectName()) && w->isVisible()) {
            Store().Resize(w, true);
            return;
        }
        if (w->isWindow()) break;
    }
    control->setGeometry(designed);
}

void MakeRoomFor(QWidget* control, const QString& text) {
    QStringList texts = control->property(kRoomFor).toStringList();
    if (!texts.contains(text)) control->setProperty(kRoomFor, texts << text);
    GrowToItsTexts(control);
}

void FitInView(QWidget* control) { control->setProperty(kFitsView, true); }

namespace {
// Runs its action at each change of its window's size; see WatchSizeChanges.
class SizeWatch : public QObject {
public:
    SizeWatch(QWidget* window, std::function<void()> changed)
        : QObject(window), changed_(std::move(changed)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Resize:
            // A hidden window is resized before it is shown at that size
            // (a frame that is maximised or restored hides it meanwhile):
            // the change is run when it shows.
            if (window->isVisible()) run(window);
            break;
        case QEvent::Show:
            if (window->size() != done_) run(window);
            break;
        case QEvent::Hide:
            // A minimised window has the size of an icon until it is restored.
            if (Minimised(window)) done_ = QSize();
            break;
        default: break;
        }
        return false;
    }

private:
    static bool Minimised(const QWidget* window) {
        auto* sub = qobject_cast<const QMdiSubWindow*>(window->parentWidget());
        return window->isMinimized() || (sub && sub->isMinimized());
    }
    void run(QWidget* window) {
        done_ = window->size();
        const FollowingNewSize following;
        changed_();
        // The fonts and places just given ask their holders to lay out
        // again (a tab widget lays its page out and repaints itself whole
        // at each ask): those asks are answered now, innermost first, so the
        // window paints once at its new size, not again after that paint.
        const QList<QWidget*> inside = window->findChildren<QWidget*>();
        for (auto w = inside.crbegin(); w != inside.crend(); ++w)
            QCoreApplication::sendPostedEvents(*w, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(window, QEvent::LayoutRequest);
    }

    std::function<void()> changed_;
    QSize done_; // the size at the last run
};
} // namespace

void WatchSizeChanges(QWidget* window, std::function<void()> changed) {
    window->installEventFilter(new SizeWatch(window, std::move(changed)));
}

void FollowWindowSize(QWidget* window) {
    Store().RecordDesign(window);
    ResizeFormControls(window, true);
}

void SetDesignedSize(QWidget* window, const QSize& size) {
    window->setProperty(kDesignedSize, size);
    ApplyDesignedSize(window);
}

void ApplyDesignedSize(QWidget* window) {
    const QSize size = DesignedSize(window);
    if (size.isValid()) window->resize(size + QSize(0, MenuBarHeight(window, size.width())));
}

QSize DesignedSize(const QWidget* window) {
    const QVariant designed = window->property(kDesignedSize);
    return designed.isValid() ? designed.toSize() : QSize();
}

QRect DesignedGeometry(const QWidget* control) { return control->property(kDesigned).toRect(); }

QRect ScaledPlace(const QRect& designed, double sx, double sy) {
    return QRect(QPoint(Round(designed.x() * sx), Round(designed.y() * sy)),
                 QPoint(Round((designed.x() + designed.width()) * sx) - 1,
                        Round((designed.y() + designed.height()) * sy) - 1));
}

void AttachFormResizer(QWidget* window) {
    WatchSizeChanges(window, [window] { FollowWindowSize(window); });
}

} // namespace voran
