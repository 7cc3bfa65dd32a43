#include "wizards/houghton/gui/houghton_sketch.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "platform/drawing_surface.h"

namespace voran {

namespace {

// A lens between x0 and x1, `half` high about `axis`, its faces bulging by
// `front` and `back` (positive: towards the light).
void DrawLens(QPainter& p, double x0, double x1, double axis, double half, double front,
              double back) {
    QPainterPath lens;
    lens.moveTo(x0, axis - half);
    lens.quadTo(x0 - front, axis, x0, axis + half);
    lens.lineTo(x1, axis + half);
    lens.quadTo(x1 - back, axis, x1, axis - half);
    lens.closeSubpath();
    p.drawPath(lens);
}

} // namespace

void HoughtonSketch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    DrawnTextLog& log = DrawnTextLog::Of(this);
    log.clear();
    const double w = width(), h = height();
    const double axis = h * 0.5, half = h * 0.3;
    p.fillRect(rect(), Qt::white);
    p.setPen(QPen(Qt::darkGray, 1, Qt::DashDotLine));
    p.drawLine(QPointF(w * 0.02, axis), QPointF(w * 0.98, axis));

    p.setPen(QPen(Qt::blue, 2));
    const bool meniscus = corrector_ == SketchCorrector::Meniscus;
    if (meniscus) {
        // Both faces bulging towards the mirror.
        DrawLens(p, w * 0.1, w * 0.12, axis, half, -w * 0.04, -w * 0.044);
    } else {
        // A positive lens, then a negative one of the same glass.
        DrawLens(p, w * 0.08, w * 0.11, axis, half, w * 0.015, -w * 0.004);
        DrawLens(p, w * 0.125, w * 0.145, axis, half, -w * 0.015, w * 0.004);
    }
    const double primary = w * 0.88;
    p.setPen(QPen(Qt::blue, 3));
    p.drawArc(QRectF(primary - w * 0.04, axis - half * 1.2, w * 0.08, half * 2.4), 90 * 16,
              -180 * 16);

    p.setPen(QPen(Qt::red, 1));
    const double beam = half * 0.85;
    if (!cassegrain_ && meniscus) {
        // To the mirror, back to the focus inside the tube.
        const double focus = w * 0.5;
        for (double s : {-1.0, 1.0}) {
            p.drawLine(QPointF(w * 0.02, axis + s * beam), QPointF(primary, axis + s * beam));
            p.drawLine(QPointF(primary, axis + s * beam), QPointF(focus, axis));
        }
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(focus, axis - half * 0.25), QPointF(focus, axis + half * 0.25));
    } else if (!cassegrain_) {
        // To the mirror, back to the diagonal, up to the focus.
        const double diagonal = w * 0.3;
        for (double s : {-1.0, 1.0}) {
            p.drawLine(QPointF(w * 0.02, axis + s * beam), QPointF(primary, axis + s * beam));
            p.drawLine(QPointF(primary, axis + s * beam),
                       QPointF(diagonal, axis + s * beam * 0.25));
        }
        p.drawLine(QPointF(diagonal, axis), QPointF(diagonal, h * 0.05));
        p.setPen(QPen(Qt::black, 2));
        const double d = half * 0.3;
        p.drawLine(QPointF(diagonal - d, axis - d), QPointF(diagonal + d, axis + d));
    } else {
        // To the primary, back to the secondary, through the primary's hole.
        // The Maksutov's secondary is a spot on the back of the meniscus.
        const double secondary = meniscus ? w * 0.165 : w * 0.4, focus = w * 0.97;
        for (double s : {-1.0, 1.0}) {
            p.drawLine(QPointF(w * 0.02, axis + s * beam), QPointF(primary, axis + s * beam));
            p.drawLine(QPointF(primary, axis + s * beam),
                       QPointF(secondary, axis + s * beam * 0.3));
            p.drawLine(QPointF(secondary, axis + s * beam * 0.3), QPointF(focus, axis));
        }
        p.setPen(QPen(Qt::blue, 3));
        p.drawArc(QRectF(secondary - w * 0.02, axis - half * 0.4, w * 0.04, half * 0.8), 90 * 16,
                  180 * 16);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(focus, axis - half * 0.3), QPointF(focus, axis + half * 0.3));
    }

    p.setPen(Qt::black);
    const QFontMetricsF fm(font());
    for (const SketchCaption& c : captions_) {
        const QString text = QString::fromLatin1(c.text);
        const double x = std::min(c.x * w, w - fm.horizontalAdvance(text) - 2);
        log.paint(p, QPointF(std::max(2.0, x), std::max(fm.ascent(), c.y * h)), text);
    }
}

} // namespace voran
