#include "wizards/objectives/gui/objective_sketch.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "platform/drawing_surface.h"

namespace voran {

namespace {

// A face in lens half-heights: its vertex on the axis and its rim sag.
struct Face {
    double vertex, sag;
};

struct RowLayout {
    std::vector<Face> faces; // two a lens, front to back
    double lo = 0, hi = 0;   // the row's axial extent
};

// How far a face lies behind its vertex at height y (-1..1): a circular arc
// through the vertex and the rim.
double FaceZ(double sag, double y) {
    const double c = 2 * sag / (1 + sag * sag);
    return c * y * y / (1 + std::sqrt(std::max(0.0, 1 - c * c * y * y)));
}

RowLayout LayOut(const ObjectiveSketchSpec& spec) {
    RowLayout l;
    double x = 0;
    for (std::size_t i = 0; i < spec.lenses.size(); ++i) {
        const SketchLens& lens = spec.lenses[i];
        double front = std::clamp(lens.front, -1.0, 1.0);
        const double back = std::clamp(lens.back, -1.0, 1.0);
        if (i > 0) {
            const SketchLens& before = spec.lenses[i - 1];
            const double previous = l.faces.back().sag;
            if (before.join == LensJoin::Cemented) {
                front = previous;
            } else {
                // Where the two faces come nearest they touch, or stand `air` apart.
                double touch = 0;
                for (int k = 0; k <= 32; ++k) {
                    const double y = k / 32.0;
                    touch = std::max(touch, FaceZ(previous, y) - FaceZ(front, y));
                }
                x += touch + (before.join == LensJoin::Air ? std::max(0.0, before.air) : 0);
            }
        }
        l.faces.push_back({x, front});
        // A positive lens is thinnest at its rim, a negative one at its centre.
        x += std::max(0.0, lens.thinnest) + std::max(0.0, front - back);
        l.faces.push_back({x, back});
    }
    if (l.faces.empty()) return l;
    l.lo = l.hi = l.faces.front().vertex;
    for (const Face& f : l.faces) {
        l.lo = std::min(l.lo, f.vertex + std::min(0.0, f.sag));
        l.hi = std::max(l.hi, f.vertex + std::max(0.0, f.sag));
    }
    return l;
}

// A length along the row as a fraction of the width.
double RowFraction(const ObjectiveSketchSpec& spec, const RowLayout& l, double u) {
    if (l.hi <= l.lo) return (spec.left + spec.right) / 2;
    return spec.left + (spec.right - spec.left) * (u - l.lo) / (l.hi - l.lo);
}

// `f` scaled by `factor` (below 1), whether sized in points or pixels.
QFont Scaled(QFont f, double factor) {
    if (f.pointSizeF() > 0) {
        f.setPointSizeF(std::max(1.0, f.pointSizeF() * factor));
    } else {
        f.setPixelSize(std::max(1, static_cast<int>(f.pixelSize() * factor)));
    }
    return f;
}

// The painter's font made smaller where `text` is wider than `room`.
void FitFont(QPainter& p, const QString& text, double room) {
    for (int tries = 0; tries < 4; ++tries) {
        const double wide = p.fontMetrics().horizontalAdvance(text);
        if (wide <= room || room <= 0) return;
        p.setFont(Scaled(p.font(), 0.95 * room / wide));
    }
}

// `text` centred on (x, y), kept inside the widget whatever the font; returns
// the box it took.
QRectF DrawCaption(QPainter& p, DrawnTextLog& log, const QString& text, double x, double y,
                   double w, double h) {
    const QFont keep = p.font();
    FitFont(p, text, w - 4);
    const QFontMetricsF fm = p.fontMetrics();
    const double tw = fm.horizontalAdvance(text);
    const double left = std::clamp(x - tw / 2, 2.0, std::max(2.0, w - tw - 2));
    const double top = fm.ascent() + 1;
    const double base =
        std::clamp(y + (fm.ascent() - fm.descent()) / 2, top, std::max(top, h - fm.descent() - 1));
    log.paint(p, QPointF(left, base), text);
    p.setFont(keep);
    return {left, base - fm.ascent(), tw, fm.ascent() + fm.descent()};
}

// A filled arrowhead with its tip at `tip`, pointing up (dir -1) or down (dir 1).
void ArrowHead(QPainter& p, QPointF tip, double dir, double size) {
    const QPolygonF head{tip, tip + QPointF(-size * 0.35, -dir * size),
                         tip + QPointF(size * 0.35, -dir * size)};
    p.drawPolygon(head);
}

// Marks spread evenly from `from` to `to` (fractions of the width) at height y.
void Spread(ObjectiveSketchSpec& spec, const std::vector<const char*>& texts, MarkTarget target,
            double from, double to, double y) {
    const double step = (to - from) / static_cast<double>(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        spec.marks.push_back(
            {texts[i], from + (static_cast<double>(i) + 0.5) * step, y, target, i});
}

} // namespace

// ---------------------------------------------------------------- Drawings

ObjectiveSketchSpec DoubletSketch(DoubletForm form) {
    ObjectiveSketchSpec spec{
        .left = 0.36, .right = 0.7, .axis = 0.57, .half = 0.27, .aperture = 0.18};
    // The crown biconvex; the flint nearly plano-concave, its strong face towards the crown.
    const SketchLens crown{.front = 0.32, .back = -0.3, .thinnest = 0.1, .join = LensJoin::Contact};
    if (form == DoubletForm::Fraunhofer) {
        spec.title = "FRAUNHOFER";
        spec.lenses = {crown, {.front = -0.34, .back = -0.05, .thinnest = 0.1}};
    } else {
        spec.title = "STEINHEIL";
        spec.lenses = {{.front = 0.05, .back = 0.34, .thinnest = 0.1, .join = LensJoin::Contact},
                       {.front = 0.32, .back = -0.3, .thinnest = 0.1}};
    }
    Spread(spec, {"R1", "R2", "R3", "R4"}, MarkTarget::Surface, 0.3, 0.78, 0.2);
    Spread(spec, {"Lens A", "Lens B"}, MarkTarget::Lens, 0.08, 0.92, 0.93);
    spec.captions = {{"D1", 0.09, 0.45}};
    return spec;
}

ObjectiveSketchSpec TripletFormSketch(TripletForm form) {
    ObjectiveSketchSpec spec{.left = 0.25, .right = 0.75, .axis = 0.58, .half = 0.3};
    if (form == TripletForm::PositiveNegativePositive) {
        spec.title = "Posit./Neg./Posit.";
        spec.lenses = {
            {.front = 0.3, .back = -0.3, .thinnest = 0.1, .join = LensJoin::Air, .air = 0.08},
            {.front = -0.3, .back = 0.28, .thinnest = 0.08, .join = LensJoin::Cemented},
            {.front = 0.28, .back = -0.3, .thinnest = 0.1}};
    } else {
        spec.title = "Neg./Posit./Neg.";
        spec.lenses = {
            {.front = -0.22, .back = 0.26, .thinnest = 0.08, .join = LensJoin::Air, .air = 0.08},
            {.front = 0.34, .back = -0.3, .thinnest = 0.1, .join = LensJoin::Cemented},
            {.front = -0.3, .back = 0.05, .thinnest = 0.08}};
    }
    return spec;
}

ObjectiveSketchSpec TripletSketch() {
    ObjectiveSketchSpec spec = TripletFormSketch(TripletForm::PositiveNegativePositive);
    spec.title = nullptr;
    spec.left = 0.3;
    spec.right = 0.78;
    spec.axis = 0.5;
    spec.half = 0.32;
    spec.aperture = 0.16;
    Spread(spec, {"R1", "R2", "R3", "R4", "R5", "R6"}, MarkTarget::Surface, 0.24, 0.86, 0.07);
    Spread(spec, {"A", "B", "C"}, MarkTarget::Lens, 0.3, 0.78, 0.93);
    spec.captions = {{"D1", 0.08, 0.4}};
    return spec;
}

// ---------------------------------------------------------------- ObjectiveSketch

void ObjectiveSketch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DrawnTextLog& log = DrawnTextLog::Of(this);
    log.clear();
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width(), h = height();
    const double axis = spec_.axis * h, half = spec_.half * h;
    // Lines thicken with the drawing, so it looks the same on a larger screen.
    const double line = std::max(1.0, half / 50);
    p.fillRect(rect(), Qt::white);

    const RowLayout l = LayOut(spec_);
    auto x = [&](double u) { return RowFraction(spec_, l, u) * w; };
    p.setPen(QPen(QColor(kOutline), 2 * line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(kGlass));
    constexpr int kSteps = 32;
    for (std::size_t i = 0; i + 1 < l.faces.size(); i += 2) {
        const Face& front = l.faces[i];
        const Face& back = l.faces[i + 1];
        QPolygonF outline;
        for (int k = 0; k <= kSteps; ++k) {
            const double y = -1 + 2.0 * k / kSteps;
            outline << QPointF(x(front.vertex + FaceZ(front.sag, y)), axis + y * half);
        }
        for (int k = kSteps; k >= 0; --k) {
            const double y = -1 + 2.0 * k / kSteps;
            outline << QPointF(x(back.vertex + FaceZ(back.sag, y)), axis + y * half);
        }
        p.drawPolygon(outline);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::darkGray, line, Qt::DashDotLine));
    p.drawLine(QPointF(w * 0.02, axis), QPointF(w * 0.98, axis));

    if (spec_.aperture > 0 && !l.faces.empty()) {
        // D1 spans the lenses' full height; thin lines carry their rims out to it.
        const double at = spec_.aperture * w, head = std::max(4.0, half * 0.14);
        const double rim = x(l.faces.front().vertex + l.faces.front().sag);
        p.setPen(QPen(Qt::gray, line));
        for (double s : {-1.0, 1.0})
            p.drawLine(QPointF(at - head * 0.5, axis + s * half),
                       QPointF(rim - 3, axis + s * half));
        p.setPen(QPen(Qt::black, line));
        p.drawLine(QPointF(at, axis - half + head), QPointF(at, axis + half - head));
        p.setBrush(Qt::black);
        ArrowHead(p, QPointF(at, axis - half), -1, head);
        ArrowHead(p, QPointF(at, axis + half), 1, head);
        p.setBrush(Qt::NoBrush);
    }

    // A line of text takes at most a tenth of the height, so a large font or
    // a small widget keeps the marks apart as drawn.
    QFont text = font();
    const double tall = QFontMetricsF(text, this).height();
    if (tall > h * 0.1) text = Scaled(text, h * 0.1 / tall);
    p.setPen(Qt::black);
    if (spec_.title) {
        QFont bold = text;
        bold.setBold(true);
        p.setFont(bold);
        DrawCaption(p, log, QString::fromLatin1(spec_.title), w / 2,
                    2 + p.fontMetrics().height() / 2 + h * 0.02, w, h);
    }
    p.setFont(text);
    for (const SketchCaption& c : spec_.captions)
        DrawCaption(p, log, QString::fromLatin1(c.text), c.x * w, c.y * h, w, h);

    // Each mark's leader meets its surface or lens halfway out to the rim,
    // on the side of the axis the text stands.
    const double dot = 1.5 * line;
    for (const SketchMark& m : spec_.marks) {
        const QRectF box = DrawCaption(p, log, QString::fromLatin1(m.text), m.x * w, m.y * h, w, h);
        const double y = m.y < spec_.axis ? -0.55 : 0.55;
        auto at = [&](std::size_t face) {
            const Face& f = l.faces[face];
            return x(f.vertex + FaceZ(f.sag, y));
        };
        double tx;
        if (m.target == MarkTarget::Surface && m.index < l.faces.size()) {
            tx = at(m.index);
        } else if (m.target == MarkTarget::Lens && 2 * m.index + 1 < l.faces.size()) {
            tx = (at(2 * m.index) + at(2 * m.index + 1)) / 2;
        } else {
            continue;
        }
        const QPointF target(tx, axis + y * half);
        const QPointF from(box.center().x(), target.y() > box.bottom() ? box.bottom() + 1
                                             : target.y() < box.top()  ? box.top() - 1
                                                                       : box.center().y());
        p.setPen(QPen(Qt::darkGray, line));
        p.drawLine(from, target);
        p.setBrush(Qt::darkGray);
        p.drawEllipse(target, dot, dot);
        p.setBrush(Qt::NoBrush);
        p.setPen(Qt::black);
    }
}

} // namespace voran
