#include "platform/plot_labels.h"

#include <algorithm>
#include <cmath>

#include "platform/drawing_surface.h"

namespace voran {

double TextWidthPixels(const DrawingSurface& p, const QString& text) {
    return std::fabs(p.ScaleX(p.TextWidth(text)));
}

double LineHeightPixels(const DrawingSurface& p) { return std::fabs(p.ScaleY(p.TextHeight())); }

void PrintAligned(DrawingSurface& p, double x, double y, const QString& text, Qt::Alignment align,
                  double gap) {
    const QPointF at = p.ToPixels(x, y);
    const double w = TextWidthPixels(p, text), h = LineHeightPixels(p);
    double left = at.x(), top = at.y();
    if (align & Qt::AlignRight)
        left -= w + gap;
    else if (align & Qt::AlignHCenter)
        left -= w / 2;
    else
        left += gap;
    if (align & Qt::AlignBottom)
        top -= h + gap;
    else if (align & Qt::AlignVCenter)
        top -= h / 2;
    else
        top += gap;
    // A pixel inside every edge: the letters' ink may reach past the advance.
    const QImage& image = p.image();
    left = std::clamp(left, 1.0, std::max(1.0, image.width() - w - 2));
    top = std::clamp(top, 0.0, std::max(0.0, image.height() - h));
    const QPointF corner = p.FromPixels(QPointF(left, top));
    p.setCurrentX(corner.x());
    p.setCurrentY(corner.y());
    p.Print(text, false);
}

void ScaleInside(DrawingSurface& p, double left, double top, double right, double bottom,
                 QMarginsF margins) {
    const QImage& image = p.image();
    const double w = image.width(), h = image.height();
    const double across = margins.left() + margins.right(), down = margins.top() + margins.bottom();
    const double kx = across > w - 1 && across > 0 ? (w - 1) / across : 1;
    const double ky = down > h - 1 && down > 0 ? (h - 1) / down : 1;
    const double ml = margins.left() * kx, mr = margins.right() * kx;
    const double mt = margins.top() * ky, mb = margins.bottom() * ky;
    // User units per pixel inside the margins.
    const double ux = (right - left) / (w - ml - mr), uy = (bottom - top) / (h - mt - mb);
    p.Scale(left - ml * ux, top - mt * uy, right + mr * ux, bottom + mb * uy);
}

} // namespace voran
