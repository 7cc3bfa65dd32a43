/*
 * Paints a schematic of a corrector plate and mirror, in a Wright form when a diagonal caption is
 * given and in a Schmidt form otherwise. Positions are fractions of the widget's size, so the
 * drawing scales with it. The shapes come first and the captions last, painted through a text log
 * that starts empty on each paint.
 */
#include "wizards/schmidt/gui/corrector_sketch.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "platform/drawing_surface.h"

namespace voran {

void CorrectorSketch::paintEvent(QPaintEvent*) {
    DrawnTextLog& log = DrawnTextLog::Of(this);
    // Cleared before the early return, so a sketch without captions keeps no texts from an earlier
    // paint.
    log.clear();
    const CorrectorSketchCaptions& c = captions_;
    if (!c.mirror) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width(), h = height();
    const double axis = h * 0.5, half = h * 0.3;
    // At 400 by 200 the plate stands at 56 and the mirror at 352; the focus falls at 204 for
    // Schmidt and at 72 for Wright.
    const double plate = w * 0.14, mirror = w * 0.88;
    const bool wright = c.diagonal != nullptr;
    // The Wright plate stands at the focus, the Schmidt plate at the centre of curvature.
    const double focus = wright ? plate + w * 0.04 : (plate + mirror) / 2;
    p.fillRect(rect(), Qt::white);

    p.setPen(QPen(Qt::darkGray, 1, Qt::DashDotLine));
    p.drawLine(QPointF(w * 0.02, axis), QPointF(w * 0.98, axis));
    // The plate: plane in front, the aspheric back face exaggerated.
    p.setPen(QPen(Qt::blue, 2));
    p.drawLine(QPointF(plate, axis - half), QPointF(plate, axis + half));
    QPainterPath back;
    for (int i = 0; i <= 40; ++i) {
        const double t = -1 + i / 20.0; // -1..1 over the plate
        // Zero at the centre, -0.3 at the edge and lowest, -0.3375, at t = 0.866, where the plate
        // is drawn thinnest.
        const double z = 0.6 * (t * t * t * t - 1.5 * t * t);
        const QPointF pt(plate + w * 0.025 + w * 0.02 * z, axis + t * half);
        i == 0 ? back.moveTo(pt) : back.lineTo(pt);
    }
    p.drawPath(back);
    p.setPen(QPen(Qt::blue, 3));
    // Qt counts arc angles in sixteenths of a degree. A negative span runs clockwise from the top,
    // which gives the right half, hollow towards the plate.
    p.drawArc(QRectF(mirror - w * 0.05, axis - half * 1.2, w * 0.1, half * 2.4), 90 * 16,
              -180 * 16);
    // The beam to the mirror and back to the focus.
    p.setPen(QPen(Qt::red, 1));
    for (double s : {-1.0, 1.0}) {
        p.drawLine(QPointF(w * 0.02, axis + s * half * 0.85),
                   QPointF(mirror, axis + s * half * 0.85));
        p.drawLine(QPointF(mirror, axis + s * half * 0.85), QPointF(focus, axis));
    }
    p.setPen(QPen(Qt::black, 2));
    if (wright) {
        const double d = half * 0.3;
        p.drawLine(QPointF(focus + w * 0.1 - d, axis - d), QPointF(focus + w * 0.1 + d, axis + d));
    } else {
        p.drawArc(QRectF(focus - w * 0.02, axis - half * 0.25, w * 0.04, half * 0.5), 90 * 16,
                  180 * 16);
    }
    p.setPen(QPen(Qt::black, 1));
    const QFontMetricsF fm(font());
    // Captions stay whole inside the sketch.
    auto text = [&](double x, double y, const char* s) {
        const QString t = QString::fromLatin1(s);
        // A caption wider than the sketch makes this negative; the max below then keeps the
        // clamp's bounds in order and starts the text at 1.
        const double top = fm.ascent() + 1, right = w - fm.horizontalAdvance(t) - 1;
        log.paint(p,
                  QPointF(std::clamp(x, 1.0, std::max(1.0, right)),
                          std::clamp(y, top, std::max(top, h - fm.descent() - 1))),
                  t);
    };
    text(mirror - fm.horizontalAdvance(QString::fromLatin1(c.mirror)) - 4, axis - half * 1.25,
         c.mirror);
    text(plate - w * 0.1, axis - half * 1.1 - fm.height() * 0.3, c.corrector);
    text(mirror + w * 0.06, axis + half * 0.5, c.mirrorDiameter);
    text(plate - w * 0.1, axis + half * 0.5, c.correctorDiameter);
    text(focus + 4, axis + half * 0.45, c.field);
    text((focus + mirror) / 2, axis + half * 1.15, c.focalLength);
    text(w * 0.02, axis - 4, c.axis);
    text(plate + w * 0.05, axis - half * 0.55, c.zone);
    text(plate + w * 0.05, axis + half * 1.15 + fm.height() * 0.5, c.asphere);
    if (wright) text(focus + w * 0.1 + half * 0.3 + 4, axis + half * 0.3, c.diagonal);
}

} // namespace voran
