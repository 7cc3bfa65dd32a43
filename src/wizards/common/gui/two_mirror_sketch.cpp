#include "wizards/common/gui/two_mirror_sketch.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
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

// The whole-pixel places of a box `length` long along an axis from `from`
// to `end`: the k-th starts at from + k, for k below the count returned.
int PlaceCount(double from, double end, double length) {
    const double room = std::floor(end - length - from);
    int n = !(room >= 0) ? 0 : static_cast<int>(std::min(room, 1e9)) + 1;
    while (n > 0 && from + (n - 1) + length > end) --n;
    while (from + n + length <= end) ++n;
    return n;
}

// The places along one axis with how far each one's centre lies from the
// wanted one: `near` is the first whose centre is not before it, so the
// offsets fall towards it from below and grow from it upwards.
struct Axis {
    double from, half, want, weight;
    int count, near;
    double offset(int k) const { return from + k + half - want; }
    double cost(int k) const {
        const double off = offset(k);
        return weight * off * off;
    }
};

Axis MakeAxis(double from, double end, double length, double want, double weight) {
    Axis a{from, length / 2, want, weight, PlaceCount(from, end, length), 0};
    const double guess = std::ceil(want - a.half - from);
    a.near = guess <= 0 ? 0 : guess >= a.count ? a.count : static_cast<int>(guess);
    while (a.near > 0 && a.offset(a.near - 1) >= 0) --a.near;
    while (a.near < a.count && a.offset(a.near) < 0) ++a.near;
    return a;
}

} // namespace

// Every place on the whole-pixel grid from the area's top left is a
// candidate; its cost is the weighted square distance of its centre from
// the wanted one, each axis on its own. The rows go cheapest first from
// the wanted row out, and the search stops at the first row whose cheapest
// place costs more than the best found. Along a row the cheapest free place
// lies at the first free one from the wanted column to either side; a
// candidate under a placed box skips on past that box's far edge (each
// skipped place lies under the box too). Of places of equal cost the first
// in reading order wins, as a scan of every place in reading order finds.
std::optional<QRectF> NearestFreePlace(const QSizeF& size, const QPointF& wanted,
                                       const QRectF& area, const std::vector<QRectF>& taken) {
    // Up and down costs more than along: a caption stays by its line.
    const Axis rows = MakeAxis(area.top(), area.bottom(), size.height(), wanted.y(), 4);
    const Axis columns = MakeAxis(area.left(), area.right(), size.width(), wanted.x(), 1);
    if (rows.count == 0 || columns.count == 0) return std::nullopt;
    const double cheapestColumn =
        std::min(columns.near < columns.count ? columns.cost(columns.near) : HUGE_VAL,
                 columns.near > 0 ? columns.cost(columns.near - 1) : HUGE_VAL);
    const double w = size.width();
    std::vector<const QRectF*> near;
    std::optional<QRectF> best;
    double bestCost = 0;
    int bestRow = 0, bestColumn = 0;
    auto boxAt = [&](int column, int row) {
        return QRectF(QPointF(columns.from + column, rows.from + row), size);
    };
    // The box of `taken` that a box at `column` of the row would touch, the
    // farthest reaching in direction `dir` (+1 right, -1 left); none: free.
    auto blocker = [&](int column, int row, int dir) -> const QRectF* {
        const QRectF clear = boxAt(column, row).adjusted(-1, -1, 1, 1);
        const QRectF* far = nullptr;
        for (const QRectF* t : near) {
            if (!t->intersects(clear)) continue;
            if (!far || (dir > 0 ? t->right() > far->right() : t->left() < far->left())) far = t;
        }
        return far;
    };
    auto consider = [&](int row, double rowCost) {
        // The boxes that may reach the row, with half a pixel to spare.
        const double top = rows.from + row - 1, bottom = top + size.height() + 2;
        near.clear();
        for (const QRectF& t : taken)
            if (t.top() < bottom + 0.5 && t.bottom() > top - 0.5) near.push_back(&t);
        auto take = [&](int column, double cost) {
            if (best && (cost > bestCost ||
                         (cost == bestCost &&
                          (row > bestRow || (row == bestRow && column > bestColumn)))))
                return;
            best = boxAt(column, row);
            bestCost = cost;
            bestRow = row;
            bestColumn = column;
        };
        // Rightwards: the offsets grow, and so does the cost.
        for (int k = columns.near; k < columns.count;) {
            const double cost = columns.cost(k) + rowCost;
            if (best && cost > bestCost) break;
            const QRectF* t = blocker(k, row, +1);
            if (!t) {
                take(k, cost);
                break;
            }
            // Every place starting before the box's right edge plus a
            // pixel, less half a pixel, touches it as well.
            k = std::max(k + 1, static_cast<int>(std::ceil(t->right() + 0.5 - columns.from)));
        }
        // Leftwards: the offsets fall below zero, and the cost grows.
        for (int k = columns.near - 1; k >= 0;) {
            const double cost = columns.cost(k) + rowCost;
            if (best && cost > bestCost) break;
            const QRectF* t = blocker(k, row, -1);
            if (!t) {
                take(k, cost);
                break;
            }
            // Every place ending after the box's left edge less a pixel,
            // plus half a pixel, touches it as well.
            k = std::min(k - 1, static_cast<int>(std::floor(t->left() - w - 0.5 - columns.from)));
        }
    };
    // The rows from the wanted one out, cheapest first (the upper of two
    // equally dear).
    int up = rows.near - 1, down = rows.near;
    while (up >= 0 || down < rows.count) {
        int row;
        if (up < 0) {
            row = down++;
        } else if (down >= rows.count) {
            row = up--;
        } else {
            row = rows.cost(up) <= rows.cost(down) ? up-- : down++;
        }
        const double rowCost = rows.cost(row);
        if (best && rowCost + cheapestColumn > bestCost) break;
        consider(row, rowCost);
    }
    return best;
}

// Every caption goes whole inside the sketch, clear of the others, at the
// free place nearest where it belongs; when some caption finds no room the
// captions are set again in a smaller font. The places hold until the
// sketch's size or font changes.
void TwoMirrorSketch::PlaceCaptions(QPainter& p, DrawnTextLog& log, double w, double h) {
    const Placing key{size(), p.font(), p.device()->logicalDpiX(), p.device()->logicalDpiY()};
    if (!placing_ || !(*placing_ == key)) {
        placed_.clear();
        placedFont_ = PlacedCaptions(p.font(), p.device(), w, h, placed_);
        placing_ = key;
    }
    p.setFont(placedFont_);
    for (const PlacedCaption& c : placed_)
        log.paint(p, c.baseline, c.text);
}

QFont TwoMirrorSketch::PlacedCaptions(QFont font, QPaintDevice* device, double w, double h,
                                      std::vector<PlacedCaption>& placed) const {
    const QRectF area(1, 1, w - 2, h - 2);
    const double size = font.pointSizeF();
    for (double scale = 1; scale > 0.45; scale -= 0.1) {
        if (size > 0) font.setPointSizeF(size * scale);
        const QFontMetricsF fm(font, device);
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
    return font;
}

} // namespace voran
