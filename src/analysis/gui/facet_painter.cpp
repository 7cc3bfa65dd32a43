#include "analysis/gui/facet_painter.h"

#include <QPoint>
#include <algorithm>
#include <cmath>

#include "platform/colors.h"
#include "platform/drawing_surface.h"

namespace voran {

void PaintFacets(DrawingSurface& p, const std::vector<ViewFacet>& facets, const FacetLook& look) {
    if (facets.empty()) return;
    p.setFillStyle(DrawingSurface::FillStyle::Solid);
    const double left = p.ScaleLeft(), top = p.ScaleTop();
    const double toX = p.ScaleX(1), toY = p.ScaleY(1);
    auto pixel = [&](const std::array<double, 2>& c) {
        return QPoint(static_cast<int>(std::nearbyint((c[0] - left) * toX)),
                      static_cast<int>(std::nearbyint((c[1] - top) * toY)));
    };
    if (look.outline) p.setForeColor(*look.outline);
    if (look.fill) p.setFillColor(*look.fill);
    // A facet whose outline lies wholly off the picture paints nothing.
    const QSize size = p.image().size();
    const int pen = p.DrawWidth();
    auto off = [&](const QPoint* q) {
        int x0 = q[0].x(), x1 = x0, y0 = q[0].y(), y1 = y0;
        for (int k = 1; k < 4; ++k) {
            x0 = std::min(x0, q[k].x()), x1 = std::max(x1, q[k].x());
            y0 = std::min(y0, q[k].y()), y1 = std::max(y1, q[k].y());
        }
        return x1 + pen < 0 || y1 + pen < 0 || x0 - pen >= size.width() ||
               y0 - pen >= size.height();
    };
    // Colours change only where the facet's own one is used, and a run of
    // facets often shares it: set it only when it changes.
    std::int32_t current = -1;
    int row = facets.front().row;
    QPoint quad[4];
    for (const ViewFacet& f : facets) {
        if (look.refreshRows && f.row != row) {
            p.Refresh();
            row = f.row;
        }
        if (f.colour != current && (!look.outline || !look.fill)) {
            current = f.colour;
            const QColor own = ColorFromRgb(f.colour);
            if (!look.outline) p.setForeColor(own);
            if (!look.fill) p.setFillColor(own);
        }
        for (std::size_t k = 0; k < 4; ++k)
            quad[k] = pixel(f.corners[k]);
        if (off(quad)) continue;
        p.PolygonPixels(quad, 4);
    }
    if (look.refreshAtEnd) p.Refresh();
}

} // namespace voran
