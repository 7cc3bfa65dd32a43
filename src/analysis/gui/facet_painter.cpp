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
    const QSize size = p.pictureSize();
    const int pen = p.DrawWidth();
    // With a solid pen of one pixel on a picture of one image pixel per
    // pixel, a facet whose corners span at most one pixel row and
    // kThinFacetWidth columns fills no pixel its outline does not draw over:
    // its outline alone paints it (every such quadrilateral was drawn both
    // ways and compared).
    constexpr int kThinFacetWidth = 20;
    const bool thinIsOutline = pen == 1 && p.drawStyle() == DrawingSurface::DrawStyle::Solid &&
                               p.image().devicePixelRatio() == 1;
    struct Bounds {
        int x0, x1, y0, y1;
    };
    auto bounds = [](const QPoint* q) {
        Bounds b{q[0].x(), q[0].x(), q[0].y(), q[0].y()};
        for (int k = 1; k < 4; ++k) {
            b.x0 = std::min(b.x0, q[k].x()), b.x1 = std::max(b.x1, q[k].x());
            b.y0 = std::min(b.y0, q[k].y()), b.y1 = std::max(b.y1, q[k].y());
        }
        return b;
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
        const Bounds b = bounds(quad);
        if (b.x1 + pen < 0 || b.y1 + pen < 0 || b.x0 - pen >= size.width() ||
            b.y0 - pen >= size.height())
            continue;
        const bool thin = thinIsOutline && b.y1 - b.y0 <= 1 && b.x1 - b.x0 <= kThinFacetWidth;
        p.PolygonPixels(quad, 4, !thin);
    }
    if (look.refreshAtEnd) p.Refresh();
}

} // namespace voran
