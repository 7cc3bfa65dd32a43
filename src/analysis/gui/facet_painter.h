// Paints the facets of a 3-D view on a drawing surface: each one a filled
// polygon with its corners on whole pixels, in the given order, so a later
// facet covers an earlier one. The picture is refreshed after every row of
// facets, so a large surface builds up on the screen while it is painted
// (or once at the end, or with the picture's next paint).
#pragma once

#include <QColor>
#include <optional>
#include <vector>

#include "common/view3d.h"

namespace voran {

class DrawingSurface;

// The outline and the fill of every facet: a colour of the look's, or the
// facet's own colour where none is given.
struct FacetLook {
    std::optional<QColor> outline;
    std::optional<QColor> fill;
    // Show the picture after every row, so a slow surface builds up on the
    // screen; a fast one is shown once at the end.
    bool refreshRows = true;
    // Show it at the end; otherwise it shows with the picture's next paint
    // (a resize, which paints the window anyway).
    bool refreshAtEnd = true;
};

// Paints `facets` in the picture's current scale, solid fill, the picture's
// draw width; corners go to whole pixels from the scale's top left, halves
// to even. An edge that the next facet of a row, or the one below in the
// next row, outlines again at the same pixels is left to that one. Leaves
// the fill style solid.
void PaintFacets(DrawingSurface& picture, const std::vector<ViewFacet>& facets,
                 const FacetLook& look);

} // namespace voran
