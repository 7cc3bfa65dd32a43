#include "wizards/common/gui/two_mirror_sketch.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/drawing_surface.h"

namespace voran {

TwoMirrorSketchSpec SchmidtCassegrainSketch(SchmidtCassegrainDrawing drawing) {
    TwoMirrorSketchSpec spec{.layout = TwoMirrorLayout::Cassegrain,
                             .captions = {{"DP", 0.5, 0.11},
                                          {"D1", 0.86, 0.3},
                                          {"S", 0.55, 0.45},
                                          {"E", 0.88, 0.56},
                                          {"F1", 0.45, 0.9},
                                          {"BFL", 0.66, 0.9},
                                          {"Df", 0.97, 0.4}}};
    std::vector<SketchCaption> more;
    switch (drawing) {
    case SchmidtCassegrainDrawing::Compact:
        spec.plate = 0.22;
        more = {{"Schmidt Corrector", 0.2, 0.07},
                {"Primary Mirror", 0.8, 0.07},
                {"Sec.Mirror", 0.33, 0.7},
                {"High-Ord.Surf", 0.22, 0.98},
                {"D2", 0.36, 0.45}};
        break;
    case SchmidtCassegrainDrawing::Baker:
        spec.plate = 0.04;
        more = {{"DC", 0.02, 0.3}, {"D2", 0.36, 0.45}, {"High-order surf", 0.1, 0.98}};
        break;
    case SchmidtCassegrainDrawing::Monocentric:
        spec.plate = 0.04;
        more = {{"Schmidt Corrector", 0.1, 0.07},
                {"Primary Mirror", 0.8, 0.07},
                {"Secondary Mirror", 0.3, 0.7},
                {"High-Ord.Surf", 0.1, 0.98},
                {"primary and sec.common curv.center", 0.4, 0.98},
                {"DC", 0.02, 0.3}};
        break;
    }
    spec.captions.insert(spec.captions.end(), more.begin(), more.end());
    return spec;
}

void TwoMirrorSketch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    DrawnTextLog& log = DrawnTextLog::Of(this);
    log.clear();
    const double w = width(), h = height(), axis = h * 0.48, half = h * 0.34;
    p.fillRect(rect(), Qt::white);
    // Where the layouts differ: the secondary, its half height, the focus.
    double secondary = w * 0.3, small = half * 0.3, focus = w * 0.95;
    bool concave = false;
    if (spec_.layout == TwoMirrorLayout::Gregorian) {
        secondary = w * 0.08, small = half * 0.45, concave = true;
    } else if (spec_.layout == TwoMirrorLayout::Couder) {
        secondary = w * 0.1, small = half * 0.32, focus = w * 0.3, concave = true;
    }
    const double primary = w * 0.8;
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    p.drawLine(QPointF(0, axis), QPointF(w, axis));
    p.setPen(QPen(Qt::blue, 3));
    const double bow = w * 0.03;
    // The primary with its central hole where the light passes back.
    QPainterPath prim;
    prim.moveTo(primary - bow, axis - half);
    prim.quadTo(primary + bow, axis, primary - bow, axis + half);
    p.drawPath(prim);
    QPainterPath sec;
    const double sbow = (concave ? -1 : 1) * w * 0.015;
    sec.moveTo(secondary, axis - small);
    sec.quadTo(secondary + 2 * sbow, axis, secondary, axis + small);
    p.drawPath(sec);
    const double plate = spec_.plate * w;
    if (plate > 0) {
        // Plane in front, the aspheric back face exaggerated.
        p.setPen(QPen(Qt::blue, 2));
        p.drawLine(QPointF(plate, axis - half * 1.05), QPointF(plate, axis + half * 1.05));
        QPainterPath back;
        for (int i = 0; i <= 40; ++i) {
            const double t = -1.05 + i * 2.1 / 40;
            const double z = 0.6 * (t * t * t * t - 1.5 * t * t);
            const QPointF pt(plate + w * 0.02 + w * 0.015 * z, axis + t * half);
            i == 0 ? back.moveTo(pt) : back.lineTo(pt);
        }
        p.drawPath(back);
    }
    p.setPen(QPen(Qt::red, 1));
    const double entry = plate > 0 ? plate : secondary + w * 0.02;
    for (double s : {-1.0, 1.0}) {
        p.drawLine(QPointF(entry, axis + s * half), QPointF(primary, axis + s * half));
        p.drawLine(QPointF(primary, axis + s * half), QPointF(secondary, axis + s * small));
        p.drawLine(QPointF(secondary, axis + s * small), QPointF(focus, axis));
    }
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(focus, axis - half * 0.25), QPointF(focus, axis + half * 0.25));
    if (spec_.shields) {
        p.setPen(QPen(Qt::darkGray, 2));
        p.drawRect(QRectF(secondary - w * 0.01, axis - small * 1.3, w * 0.1, small * 2.6));
        p.drawRect(QRectF(primary - w * 0.12, axis - small * 0.8, w * 0.12, small * 1.6));
    }
    p.setPen(QPen(Qt::black, 1));
    PlaceCaptions(p, log, w, h);
}

namespace {

// The free place for a box of `size` nearest `wanted` (its centre), inside
// `area` and clear of `taken` by a pixel; none when there is no such place.
std::optional<QRectF> NearestFreePlace(const QSizeF& size, const QPointF& wanted,
                                       const QRectF& area, const std::vector<QRectF>& taken) {
    std::optional<QRectF> best;
    double bestDistance = 0;
    for (double top = area.top(); top + size.height() <= area.bottom(); top += 1) {
        for (double left = area.left(); left + size.width() <= area.right(); left += 1) {
            const QRectF box(QPointF(left, top), size);
            const QPointF off = box.center() - wanted;
            // Up and down costs more than along: a caption stays by its line.
            const double distance = off.x() * off.x() + 4 * off.y() * off.y();
            if (best && distance >= bestDistance) continue;
            const QRectF clear = box.adjusted(-1, -1, 1, 1);
            if (std::any_of(taken.begin(), taken.end(),
                            [&](const QRectF& t) { return t.intersects(clear); }))
                continue;
            best = box;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

// Every caption goes whole inside the sketch, clear of the others, at the
// free place nearest where it belongs; when some caption finds no room the
// captions are set again in a smaller font.
void TwoMirrorSketch::PlaceCaptions(QPainter& p, DrawnTextLog& log, double w, double h) {
    const QRectF area(1, 1, w - 2, h - 2);
    QFont font = p.font();
    const double size = font.pointSizeF();
    struct Placed {
        QString text;
        QPointF baseline;
    };
    std::vector<Placed> placed;
    for (double scale = 1; scale > 0.45; scale -= 0.1) {
        if (size > 0) font.setPointSizeF(size * scale);
        const QFontMetricsF fm(font, p.device());
        std::vector<QRectF> taken;
        placed.clear();
        bool all = true;
        for (const SketchCaption& c : spec_.captions) {
            const QString text = QString::fromLatin1(c.text);
            const QRectF ink = fm.tightBoundingRect(text);
            auto where = NearestFreePlace(ink.size(), QPointF(c.x * w, c.y * h), area, taken);
            if (!where) {
                all = false;
                // Still drawn, in the last font tried, where it belongs.
                where = QRectF(QPointF(std::clamp(c.x * w - ink.width() / 2, area.left(),
                                                  std::max(area.left(), area.right() - ink.width())),
                                       std::clamp(c.y * h - ink.height() / 2, area.top(),
                                                  std::max(area.top(), area.bottom() - ink.height()))),
                               ink.size());
            }
            taken.push_back(*where);
            placed.push_back({text, where->topLeft() - ink.topLeft()});
        }
        if (all || size <= 0) break;
    }
    p.setFont(font);
    for (const Placed& c : placed)
        log.paint(p, c.baseline, c.text);
}

} // namespace voran
