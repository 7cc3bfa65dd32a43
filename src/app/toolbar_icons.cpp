/*
 * Paints the toolbar pictures and the program icon with drawing calls instead of loading image
 * files. ToolbarPicture prepares a transparent pixmap and Draw picks the drawing by index, putting
 * shared shapes together from Lens, Page, Axes and Spot. Coordinates are pixels in a 32 x 32
 * square with y growing downwards. Each of these helpers leaves its pen set, and Lens and Page
 * their brush too, so a case must set its own again after calling one.
 */
#include "app/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/drawing_surface.h"

namespace voran {

namespace {

const QColor kInk(20, 40, 110);
const QColor kGlass(170, 215, 255);
const QColor kRay(210, 40, 40);
const QColor kPaper(255, 255, 240);

// Draws a lens of half height h from two curves. A quadratic curve goes only half way to its
// control point, so the offset of 6 makes each side bulge by 3 and the lens 6 wide.
void Lens(QPainter& p, double cx, double cy, double h) {
    QPainterPath path;
    path.moveTo(cx, cy - h);
    path.quadTo(cx + 6, cy, cx, cy + h);
    path.quadTo(cx - 6, cy, cx, cy - h);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kGlass);
    p.drawPath(path);
}

// The outline cuts off the top right corner from (20, 3) to (26, 9); the two lines drawn last form
// the folded flap there.
void Page(QPainter& p) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPaper);
    QPainterPath page;
    page.moveTo(7, 3);
    page.lineTo(20, 3);
    page.lineTo(26, 9);
    page.lineTo(26, 29);
    page.lineTo(7, 29);
    page.closeSubpath();
    p.drawPath(page);
    p.drawLine(QPointF(20, 3), QPointF(20, 9));
    p.drawLine(QPointF(20, 9), QPointF(26, 9));
}

void Axes(QPainter& p) {
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(4, 28), QPointF(29, 28));
    p.drawLine(QPointF(4, 28), QPointF(4, 3));
}

// Scatters 26 points over a disc, each turned about 137.5 degrees from the one before so that they
// do not line up in spokes. The square root keeps the density even: radii run from 0.14 r at i = 0
// to 0.99 r at i = 25. The seed turns the whole pattern, in radians, and the factor 0.8 flattens
// it vertically.
void Spot(QPainter& p, double cx, double cy, double r, int seed) {
    p.setPen(QPen(kRay, 1.6));
    for (int i = 0; i < 26; ++i) {
        const double a = i * 2.39996 + seed, rr = r * std::sqrt((i + 0.5) / 26.0);
        p.drawPoint(QPointF(cx + rr * std::cos(a), cy + rr * std::sin(a) * 0.8));
    }
}

// Later shapes cover earlier ones, so the order of calls within a case matters. An index without a
// case draws nothing and leaves the picture transparent.
void Draw(QPainter& p, int index) {
    switch (index) {
    case 1: // new design
        Page(p);
        Lens(p, 16, 18, 7);
        break;
    case 2: // open
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(3, 10, 24, 17));
        p.setBrush(QColor(255, 225, 130));
        p.drawPolygon(
            QPolygonF({QPointF(6, 15), QPointF(30, 15), QPointF(26, 27), QPointF(3, 27)}));
        break;
    case 3: // save
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(70, 100, 180));
        p.drawRect(QRectF(4, 4, 24, 24));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 4, 14, 9));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(8, 18, 16, 10));
        break;
    case 4: // spot diagram
        p.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 16), 12, 12);
        Spot(p, 16, 16, 9, 0);
        break;
    case 5: // multi spot
        // Centres are at x = 6, 16 and 26 with radii 4.5, 3 and 4.5; passing i as the seed gives
        // each spot a different pattern.
        for (int i = 0; i < 3; ++i)
            Spot(p, 6 + i * 10, 16, 3 + 1.5 * std::abs(i - 1), i);
        break;
    case 6: // spherical aberration curve
        Axes(p);
        p.setPen(QPen(kRay, 1.8));
        {
            // The extra block ends the life of c before the next case label, since C++ does not
            // allow a jump past an initialisation into its scope.
            QPainterPath c;
            c.moveTo(16, 28);
            c.cubicTo(10, 20, 26, 12, 12, 4);
            p.drawPath(c);
        }
        break;
    case 7: // field curvature: two curves
        Axes(p);
        p.setPen(QPen(kRay, 1.8));
        // drawArc takes angles in sixteenths of a degree, counterclockwise from three o'clock.
        // This arc runs from 30 to 90 degrees on an ellipse centred at (14, 28), ending at its
        // top, (14, 4).
        p.drawArc(QRectF(2, 4, 24, 48), 30 * 16, 60 * 16);
        p.setPen(QPen(QColor(0, 120, 0), 1.8));
        p.drawArc(QRectF(6, 4, 30, 48), 40 * 16, 50 * 16);
        break;
    case 8: // ray fan
        p.setPen(QPen(kInk, 1.2));
        p.drawLine(QPointF(3, 16), QPointF(29, 16));
        p.drawLine(QPointF(16, 3), QPointF(16, 29));
        p.setPen(QPen(kRay, 1.8));
        {
            QPainterPath c;
            c.moveTo(3, 26);
            c.cubicTo(12, 10, 20, 22, 29, 6);
            p.drawPath(c);
        }
        break;
    case 9: // paraxial table
        Page(p);
        p.setPen(QPen(kInk, 1));
        for (int y = 12; y <= 26; y += 4)
            p.drawLine(QPointF(10, y), QPointF(23, y));
        p.drawLine(QPointF(15, 11), QPointF(15, 27));
        break;
    case 10: // 2D layout
        p.setPen(QPen(kInk, 1));
        p.drawLine(QPointF(2, 16), QPointF(30, 16));
        Lens(p, 11, 16, 10);
        p.setPen(QPen(kRay, 1.2));
        // Both rays run parallel to the axis as far as the lens at x = 11 and then meet on the
        // axis at (28, 16).
        for (int y : {8, 24}) {
            p.drawLine(QPointF(2, y), QPointF(11, y));
            p.drawLine(QPointF(11, y), QPointF(28, 16));
        }
        break;
    case 11: // 3D layout: a tube in perspective
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(kGlass);
        p.drawEllipse(QRectF(3, 8, 8, 16));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(7, 8), QPointF(25, 11));
        p.drawLine(QPointF(7, 24), QPointF(25, 21));
        p.drawEllipse(QRectF(22, 11, 6, 10));
        break;
    case 12: // OPD fans
        Axes(p);
        p.setPen(QPen(QColor(0, 110, 200), 1.8));
        {
            QPainterPath c;
            c.moveTo(5, 10);
            // The control point lies below the picture, but the curve itself comes down only to y
            // = 25.
            c.quadTo(16, 40, 29, 10);
            p.drawPath(c);
        }
        break;
    case 13: // wavefront map
        // The largest disc comes first, so that each smaller one stays visible on top. The colour
        // goes from (87, 200, 168) at r = 12 to (213, 110, 42) at r = 3.
        for (int r = 12; r > 0; r -= 3) {
            const int v = 255 - r * 14;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(v, 80 + r * 10, 255 - v));
            p.drawEllipse(QPointF(16, 16), r, r);
        }
        break;
    case 14: { // PSF peak
        Axes(p);
        QPainterPath c;
        c.moveTo(5, 27);
        for (int x = 5; x <= 29; ++x) {
            const double u = (x - 17) / 3.2;
            // sin(u) / u would be 0/0 at the centre, x = 17, where its limit is 1. There the curve
            // peaks at y = 5; it first drops back to the base line about 10 pixels to either side.
            const double s = u == 0 ? 1 : std::sin(u) / u;
            c.lineTo(x, 27 - 22 * s * s);
        }
        p.setPen(QPen(kRay, 1.6));
        p.drawPath(c);
        break;
    }
    case 15: // MTF falling line
        Axes(p);
        p.setPen(QPen(QColor(0, 110, 200), 1.8));
        {
            QPainterPath c;
            c.moveTo(4, 5);
            c.cubicTo(12, 8, 20, 20, 28, 27);
            p.drawPath(c);
        }
        break;
    case 16: // interferogram fringes
        p.setBrush(Qt::NoBrush);
        for (int r = 3; r <= 13; r += 3) {
            p.setPen(QPen(QColor(60, 60, 60), 1.6));
            p.drawEllipse(QPointF(16, 16), r, r * 0.9);
        }
        break;
    case 17: // optimisation: a descending curve to a minimum
        Axes(p);
        p.setPen(QPen(QColor(0, 120, 0), 1.8));
        {
            QPainterPath c;
            c.moveTo(5, 5);
            c.quadTo(14, 30, 28, 20);
            p.drawPath(c);
        }
        p.setBrush(kRay);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(17, 22), 2.5, 2.5);
        break;
    case 18: { // telescope tube on a mount
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(QColor(230, 230, 235));
        // The turn by -30 degrees, which raises the right end, applies to the tube alone. Without
        // the restore the two legs below would be shifted and turned with it.
        p.save();
        p.translate(16, 14);
        p.rotate(-30);
        p.drawRect(QRectF(-13, -4, 26, 8));
        p.restore();
        p.drawLine(QPointF(16, 16), QPointF(10, 29));
        p.drawLine(QPointF(16, 16), QPointF(22, 29));
        break;
    }
    case 19: // multi-analysis: four panes
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(kPaper);
        // i % 2 picks the column and i / 2 the row, by whole division: pane 3 starts at (17, 17).
        // The panes are filled, so the spot and the line must be drawn after them.
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(3 + (i % 2) * 14, 3 + (i / 2) * 14, 12, 12));
        Spot(p, 9, 9, 4, 1);
        p.setPen(QPen(kRay, 1.4));
        p.drawLine(QPointF(18, 13), QPointF(28, 5));
        break;
    default: break;
    }
}

} // namespace

QPixmap ToolbarPicture(int index) {
    QPixmap pm = ScreenPixmap(QSize(32, 32));
    // Clears the pixmap before anything is painted, so that the parts no shape covers stay
    // see-through on the toolbar.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    Draw(p, index);
    return pm;
}

QIcon ApplicationIcon() {
    QPixmap pm = ScreenPixmap(QSize(32, 32));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 30, 90));
    p.drawEllipse(QRectF(1, 1, 30, 30));
    p.setPen(QPen(QColor(255, 220, 80), 1.5));
    for (int y : {9, 16, 23}) {
        p.drawLine(QPointF(4, y), QPointF(24, y));
        p.drawLine(QPointF(24, y), QPointF(11, 16));
    }
    p.setPen(QPen(QColor(200, 220, 255), 3));
    // Runs from -60 to +60 degrees, the right-hand side of an ellipse centred at (24, 16), so the
    // arc opens to the left, towards the incoming rays.
    p.drawArc(QRectF(18, 5, 12, 22), -60 * 16, 120 * 16);
    return QIcon(pm);
}

} // namespace voran
