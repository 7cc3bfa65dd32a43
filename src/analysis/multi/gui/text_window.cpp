/*
 * Provides the one text window that callers share, found or created by ShowTextWindow inside the
 * caller's MDI area, or as a single top-level window when there is no area. A caller clears it,
 * sizes it, prints through its text printer onto the canvas, and then names the commit its results
 * came from. Size and position go to the surrounding MDI frame when there is one.
 */
#include "analysis/multi/gui/text_window.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <algorithm>

#include "analysis/gui/design_commits.h"
#include "platform/drawing_surface.h"
#include "platform/fonts.h"
#include "platform/twips.h"

namespace voran {

namespace {

// The canvas is as large as the window can grow, so nothing is redrawn when
// it is resized; the window shows the part inside its client area.
QSize CanvasSize() {
    // The 12000-twip square is a lower bound in each direction, and the whole size when no primary
    // screen is available.
    QSize s = TwipsSize(12000, 12000);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        s = s.expandedTo(screen->availableGeometry().size());
    return s;
}

QWidget* FrameOf(QWidget* w) {
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    return sub ? static_cast<QWidget*>(sub) : w;
}

} // namespace

FrmUniv::FrmUniv(QWidget* parent)
    : ChildWindow(QStringLiteral("FrmUniv"), QString(), parent),
      canvas_(new DrawingSurface(body())), printer_(*canvas_), mark_(new OutOfDateCaption(this)) {
    addCommand("Exit", QStringLiteral("&Exit"), [this] { Exit_Click(); });
    addCommand("Print", QStringLiteral("&Print"), [this] { Print_Click(); });
    addWindowsMenu();
    canvas_->setObjectName(QStringLiteral("FrmUniv_canvas"));
    canvas_->setFont(CarriedFont(u"Verdana", 8.25));
    canvas_->setGeometry(QRect(QPoint(0, 0), CanvasSize()));
    canvas_->setBackColor(Qt::white);
    canvas_->setForeColor(Qt::black);
    resize(TwipsSize(10500, 7200));
}

void FrmUniv::clear() {
    printer_.Clear();
    mark_->showsNoDesign();
}

void FrmUniv::showsCommit(std::optional<std::uint64_t> commit) { mark_->showCommit(commit); }

void FrmUniv::setSizeTwips(double width, double height) {
    const QSize want = TwipsSize(width, height);
    QWidget* frame = FrameOf(this);
    // The frame's size less this widget's is the room its borders and title take, so adding it
    // gives the client area the wanted size; a top-level window adds zero.
    frame->resize(want + (frame->size() - size()));
}

void FrmUniv::setHeightTwips(double height) { setSizeTwips(PixelsToTwips(width()), height); }

void FrmUniv::moveTwips(double left, double top) {
    FrameOf(this)->move(TwipsToPixels(left), TwipsToPixels(top));
}

FrmUniv* ShowTextWindow(QWidget* caller) {
    QMdiArea* area = qobject_cast<QMdiArea*>(caller);
    if (!area && caller) area = AreaOf(caller);
    if (area) {
        for (QMdiSubWindow* sub : area->subWindowList())
            if (auto* open = qobject_cast<FrmUniv*>(sub->widget())) {
                sub->show();
                area->setActiveSubWindow(sub);
                return open;
            }
        auto* w = new FrmUniv;
        ShowChildWindow(area, w);
        return w;
    }
    // Without a frame (a caller of its own): one top-level window.
    static QPointer<FrmUniv> alone;
    // QPointer turns null when the window is destroyed, so the next call makes a new one instead
    // of using a dangling pointer.
    if (!alone) alone = new FrmUniv;
    alone->show();
    return alone;
}

} // namespace voran
