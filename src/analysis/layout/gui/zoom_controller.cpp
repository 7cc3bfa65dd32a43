/*
 * Turns mouse events on a picture into zooms of a ViewWindow that it holds by reference. A press
 * starts a rectangle in the picture's coordinates, moves stretch it and show its outline, and the
 * release works out the new view, stores it and calls redraw_. The move handler also writes the
 * cursor's position in the caption, and an event filter on the picture's parents restores the
 * plain caption once the mouse is outside the picture.
 */
#include "analysis/layout/gui/zoom_controller.h"

#include <QEvent>
#include <QMouseEvent>

#include "common/number_text.h"
#include "platform/drawing_surface.h"
#include "platform/shapes.h"

namespace voran {

ZoomController::ZoomController(DrawingSurface* picture, QWidget* window, ViewWindow& view,
                               std::function<void()> redraw, ZoomFamily family)
    : QObject(picture), picture_(picture), window_(window), view_(view), redraw_(std::move(redraw)),
      family_(std::move(family)), shape_(new Shape(picture)) {
    shape_->setObjectName(QStringLiteral("Shape1"));
    shape_->hide();
    // Without tracking, Qt reports moves only while a button is held, and the caption would not
    // follow a free cursor.
    picture_->setMouseTracking(true);
    connect(
        picture_, &DrawingSurface::MouseDown, this,
        [this](Qt::MouseButton, Qt::KeyboardModifiers, double x, double y) { MouseDown(x, y); });
    connect(
        picture_, &DrawingSurface::MouseMove, this,
        [this](Qt::MouseButtons, Qt::KeyboardModifiers, double x, double y) { MouseMove(x, y); });
    connect(picture_, &DrawingSurface::MouseUp, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, double x, double y) { MouseUp(x, y); });
    // The window's own mouse moves, outside the picture.
    if (!family_.captionPrefix.isEmpty())
        for (QWidget* w = picture_->parentWidget(); w; w = w->parentWidget()) {
            // Each widget between the picture and the window needs both settings, since the mouse
            // may be over any of them. The window itself is included before the loop stops.
            w->setMouseTracking(true);
            w->installEventFilter(this);
            if (w == window_) break;
        }
}

bool ZoomController::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseMove && watched != picture_) {
        // A move the picture passed on to its parents is still over the picture.
        const auto* m = static_cast<QMouseEvent*>(e);
        // The event's own position is relative to the watched widget, so the test goes through
        // global coordinates.
        if (!picture_->rect().contains(picture_->mapFromGlobal(m->globalPosition().toPoint())))
            FormMouseMove();
    }
    return QObject::eventFilter(watched, e);
}

void ZoomController::MouseDown(double x, double y) {
    const bool white = family_.whiteRectangle && family_.whiteRectangle();
    shape_->setBorderColor(white ? QColor(255, 255, 255) : QColor(0, 0, 0));
    dragging_ = true;
    // The outline stays hidden until the first move, so a press alone shows nothing.
    rect_ = StartZoomRectangle(x, y);
}

void ZoomController::MouseMove(double x, double y) {
    // The coordinates as the caption has always shown them, single precision.
    if (!family_.captionPrefix.isEmpty())
        window_->setWindowTitle(family_.captionPrefix + QStringLiteral("X:  ") +
                                QString::fromStdString(FixedText(static_cast<float>(x), 3)) +
                                QStringLiteral("   Y;  ") +
                                QString::fromStdString(FixedText(static_cast<float>(y), 3)));
    if (!dragging_) return;
    DragZoomRectangle(rect_, x, y);
    placeRectangle(x, y);
    shape_->show();
}

void ZoomController::placeRectangle(double x, double y) {
    const QPointF a = picture_->ToPixels(rect_.left, rect_.top), b = picture_->ToPixels(x, y);
    // Dragging up or left gives a negative width or height, which normalized() turns round: from
    // pixel (200, 150) to (120, 90) the outline becomes 80 by 60 at (120, 90).
    shape_->setGeometry(QRectF(a, b).normalized().toRect());
}

void ZoomController::MouseUp(double x, double y) {
    if (!dragging_) return;
    dragging_ = false;
    shape_->hide();
    const ViewWindow next = ZoomToRectangle(view_, rect_, x, y);
    // A release that leaves the view as it was costs no redraw.
    if (next == view_) return;
    view_ = next;
    redraw_();
}

void ZoomController::FormMouseMove() {
    if (!family_.captionPrefix.isEmpty()) window_->setWindowTitle(family_.captionPrefix);
}

void ZoomController::ZoomOutView() {
    view_ = ZoomOut(view_);
    redraw_();
}

} // namespace voran
