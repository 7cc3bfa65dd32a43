/*
 * Draws outlines as light child widgets that let what lies beneath show through. The base keeps
 * the pen's colour and width and decides whether the mouse passes; a width change goes through a
 * virtual hook, since a line must also resize its widget while a shape only repaints.
 */
#include "platform/shapes.h"

#include <QChildEvent>
#include <QPainter>
#include <algorithm>

namespace voran {

ShapeControl::ShapeControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

// The attribute is not set again when a child leaves, so a shape that has held a control keeps
// taking the mouse.
void ShapeControl::childEvent(QChildEvent* e) {
    // A widget the mouse passes through takes its children with it: a shape
    // that holds controls (a border around a button) must let them have
    // their clicks.
    if (e->added() && e->child()->isWidgetType())
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
    QWidget::childEvent(e);
}

void ShapeControl::setBorderColor(const QColor& c) {
    color_ = c;
    update();
}

void ShapeControl::setBorderWidth(int pixels) {
    width_ = std::max(1, pixels);
    BorderWidthChanged();
}

QPen ShapeControl::BorderPen() const { return QPen(color_, width_); }

LineShape::LineShape(QWidget* parent) : ShapeControl(parent) {}

void LineShape::setLine(int x1, int y1, int x2, int y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    Place();
}

// The widget covers the line's bounding box, grown by the pen width.
void LineShape::Place() {
    const int m = BorderWidth();
    // Both corners are inclusive: a line from (10, 20) to (50, 20) with width 2 gets the box 8..52
    // by 18..22. Without the margin a level line would lose part of its thickness.
    setGeometry(QRect(QPoint(std::min(x1_, x2_) - m, std::min(y1_, y2_) - m),
                      QPoint(std::max(x1_, x2_) + m, std::max(y1_, y2_) + m)));
    update();
}

void LineShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(BorderPen());
    // The ends are kept in the parent's pixels, while painting starts at the widget's own corner.
    const QPoint o = pos();
    p.drawLine(QPoint(x1_, y1_) - o, QPoint(x2_, y2_) - o);
}

Shape::Shape(QWidget* parent, Kind kind) : ShapeControl(parent), kind_(kind) {}

void Shape::setKind(Kind k) {
    kind_ = k;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(BorderPen());
    p.setBrush(Qt::NoBrush);
    const int w = BorderWidth(), h = w / 2;
    // Keeps the stroke, which is centred on the rectangle's edge, inside the widget. Width 3 gives
    // h = 1 and insets of 1 at the left and top, 2 at the right and bottom.
    const QRect r = rect().adjusted(h, h, -(w - h), -(w - h));
    switch (kind_) {
    case Kind::Rectangle: p.drawRect(r); break;
    case Kind::RoundedRectangle: {
        const double radius = std::min(r.width(), r.height()) / 8.0;
        p.setRenderHint(QPainter::Antialiasing);
        p.drawRoundedRect(r, radius, radius);
        break;
    }
    case Kind::Oval:
        p.setRenderHint(QPainter::Antialiasing);
        p.drawEllipse(r);
        break;
    }
}

} // namespace voran
