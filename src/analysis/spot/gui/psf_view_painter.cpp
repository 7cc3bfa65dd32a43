#include "analysis/spot/gui/psf_view_painter.h"

#include <QPoint>
#include <cmath>

#include "analysis/spot/psf_view.h"
#include "platform/colors.h"
#include "platform/drawing_surface.h"

namespace voran {

void PaintPsfView(DrawingSurface& p, const PsfCells& cells, const PsfViewLook& look) {
    const QColor back = look.whiteBackground ? QColor(Qt::white) : QColor(Qt::black);
    p.setBackColor(back); // clears the picture
    p.Scale(-kPsfViewHalfSpan, -kPsfViewHalfSpan, kPsfViewHalfSpan, kPsfViewHalfSpan);
    const std::vector<PsfViewCell> view =
        BuildPsfView(cells, look.angles[0], look.angles[1], look.angles[2]);
    if (view.empty()) {
        p.Refresh();
        return;
    }
    PaintFacets(p, view, look.solid ? FacetInk::Black : FacetInk::Own,
                look.solid ? FacetInk::Own : FacetInk::Background, true);
}

void PaintFacets(DrawingSurface& p, const std::vector<PsfViewCell>& facets, FacetInk outline,
                 FacetInk fill, bool refreshRows) {
    if (facets.empty()) return;
    p.setFillStyle(DrawingSurface::FillStyle::Solid);
    const QColor back = p.BackColor();
    auto ink = [&](FacetInk k, const QColor& own) {
        return k == FacetInk::Own ? own : k == FacetInk::Black ? QColor(Qt::black) : back;
    };
    // Corners go to whole pixels, halves to even, from the scale's top left.
    const double left = p.ScaleLeft(), top = p.ScaleTop();
    auto pixel = [&](const std::array<double, 2>& c) {
        return QPoint(static_cast<int>(std::nearbyint(p.ScaleX(c[0] - left))),
                      static_cast<int>(std::nearbyint(p.ScaleY(c[1] - top))));
    };
    int row = facets.front().row;
    QPoint quad[4];
    for (const PsfViewCell& cell : facets) {
        if (refreshRows && cell.row != row) {
            p.Refresh();
            row = cell.row;
        }
        const QColor colour = ColorFromRgb(cell.colour);
        p.setForeColor(ink(outline, colour));
        p.setFillColor(ink(fill, colour));
        for (std::size_t k = 0; k < 4; ++k)
            quad[k] = pixel(cell.corners[k]);
        p.PolygonPixels(quad, 4);
    }
    p.Refresh();
}

} // namespace voran
