/*
 * Builds a scrolling page around one fixed-size canvas. The canvas is made first, because the
 * printer is constructed on it, and then handed to the scroll area. Text reaches the canvas
 * through the printer; the size setters change the canvas, and the scroll area works out its bar
 * ranges from that size.
 */
#include "platform/scroll_page.h"

#include <QScrollBar>
#include <algorithm>

#include "platform/drawing_surface.h"
#include "platform/twips.h"

namespace voran {

namespace {
DrawingSurface* MakeCanvas(double width, double height) {
    auto* canvas = new DrawingSurface;
    canvas->setObjectName(QStringLiteral("picInner"));
    canvas->setFixedSize(TwipsSize(width, height));
    canvas->setBackColor(canvas->palette().color(QPalette::Base));
    canvas->setForeColor(canvas->palette().color(QPalette::Text));
    return canvas;
}
} // namespace

ScrollPage::ScrollPage(double width, double height, QWidget* parent)
    : QScrollArea(parent), canvas_(MakeCanvas(width, height)), printer_(*canvas_) {
    setObjectName(QStringLiteral("picOuter"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setWidgetResizable(false);
    // The scroll area takes ownership of the canvas here, so canvas_ stays a plain pointer that
    // this class does not delete.
    setWidget(canvas_);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setObjectName(QStringLiteral("hbarMarble"));
    verticalScrollBar()->setObjectName(QStringLiteral("vbarMarble"));
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(p);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Window);
}

void ScrollPage::setPageHeight(int pixels) { canvas_->setFixedHeight(std::max(1, pixels)); }
void ScrollPage::setPageWidth(int pixels) { canvas_->setFixedWidth(std::max(1, pixels)); }

void ScrollPage::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    // The step follows the view, so it is set at each resize: 400 pixels give 80. Under 5 pixels
    // the division gives 0, and the floor of 1 keeps the arrows working.
    horizontalScrollBar()->setSingleStep(std::max(1, viewport()->width() / 5));
    verticalScrollBar()->setSingleStep(std::max(1, viewport()->height() / 5));
}

} // namespace voran
