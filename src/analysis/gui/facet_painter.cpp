#include "analysis/gui/facet_painter.h"

#include <QPoint>
#include <cmath>

#include "platform/colors.h"
#include "platform/drawing_surface.h"

namespace voran {

void PaintFacets(DrawingSurface& p, const std::vector<ViewFacet>& facets, const FacetLook& look) {
    if (facets.empty()) return;
    p.setFillStyle(DrawingSurface::FillStyle::Solid);
    const double left = p.ScaleLeft(), top = p.ScaleTop();
    auto pixel = [&](const std::array<double, 2>& c) {
        return QPoint(static_cast<int>(std::nearbyint(p.ScaleX(c[0] - left))),
                      static_cast<int>(std::nearbyint(p.ScaleY(c[1] - top))));
    };
    if (look.outline) p.setForeColor(*look.outline);
    if (look.fill) p.setFillColor(*look.fill);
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
        p.PolygonPixels(quad, 4);
    }
    p.Refresh();
}

} // namespace voran
