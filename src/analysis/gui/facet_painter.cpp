#include "analysis/gui/facet_painter.h"

#include <QPoint>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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
    // Each facet's corners in pixels, and whether it paints anything.
    const std::size_t n = facets.size();
    std::vector<std::array<QPoint, 4>> quads(n);
    std::vector<char> drawn(n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < 4; ++k)
            quads[i][k] = pixel(facets[i].corners[k]);
        const Bounds b = bounds(quads[i].data());
        drawn[i] = !(b.x1 + pen < 0 || b.y1 + pen < 0 || b.x0 - pen >= size.width() ||
                     b.y0 - pen >= size.height());
    }
    // A facet's right edge (corners 1 to 2) that the next facet of its row
    // outlines again as its left (3 to 0), and its lower edge (2 to 3) that
    // the facet below outlines as its upper (0 to 1): the later one covers
    // those pixels whatever the earlier drew there.
    std::vector<std::size_t> rowStart{0};
    for (std::size_t i = 1; i < n; ++i)
        if (facets[i].row != facets[i - 1].row) rowStart.push_back(i);
    rowStart.push_back(n);
    auto outlinedLater = [&](std::size_t i, std::size_t r) {
        unsigned later = 0;
        const std::array<QPoint, 4>& q = quads[i];
        if (i + 1 < rowStart[r + 1] && drawn[i + 1] && quads[i + 1][0] == q[1] &&
            quads[i + 1][3] == q[2])
            later |= 1u << 1;
        if (r + 2 < rowStart.size()) {
            const std::size_t below = rowStart[r + 1] + (i - rowStart[r]);
            if (below < rowStart[r + 2] && drawn[below] && quads[below][0] == q[3] &&
                quads[below][1] == q[2])
                later |= 1u << 2;
        }
        return later;
    };
    // Colours change only where the facet's own one is used, and a run of
    // facets often shares it: set it only when it changes.
    std::int32_t current = -1;
    std::size_t r = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const ViewFacet& f = facets[i];
        if (i == rowStart[r + 1]) {
            ++r;
            if (look.refreshRows) p.Refresh();
        }
        if (!drawn[i]) continue;
        if (f.colour != current && (!look.outline || !look.fill)) {
            current = f.colour;
            const QColor own = ColorFromRgb(f.colour);
            if (!look.outline) p.setForeColor(own);
            if (!look.fill) p.setFillColor(own);
        }
        const Bounds b = bounds(quads[i].data());
        const bool thin = thinIsOutline && b.y1 - b.y0 <= 1 && b.x1 - b.x0 <= kThinFacetWidth;
        p.PolygonPixels(quads[i].data(), 4, !thin, outlinedLater(i, r));
    }
    if (look.refreshAtEnd) p.Refresh();
}

} // namespace voran
