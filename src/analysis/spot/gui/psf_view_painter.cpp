/*
 * Draws counted PSF cells as facets on a surface, wiping and scaling it before the facets are
 * built, so that empty counts leave a blank background.
 */
#include "analysis/spot/gui/psf_view_painter.h"

#include "analysis/gui/facet_painter.h"
#include "analysis/spot/psf_view.h"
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
    // One member is set per choice: solid sets the outline, transparent a fill that covers facets
    // painted before.
    FacetLook facets;
    if (look.solid)
        facets.outline = QColor(Qt::black);
    else
        facets.fill = back;
    PaintFacets(p, view, facets);
}

} // namespace voran
