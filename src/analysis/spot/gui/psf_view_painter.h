// Paints the isometric view of the PSF cell counts on a drawing surface:
// the quadrilaterals in their fixed order, each outlined and filled as the
// background and fill-style choices say, the picture refreshed after every
// row so the surface builds up on the screen.
#pragma once

#include <array>
#include <vector>

namespace voran {

class DrawingSurface;
struct PsfCells;
struct PsfViewCell;

struct PsfViewLook {
    std::array<double, 3> angles{25, 30, -10}; // about x, y and z, degrees
    bool whiteBackground = false;              // else black
    bool solid = true; // else each cell an outline in its colour, filled with the background
};

// Clears `picture` to the background, sets its scale to the view's span and
// paints the cells of `cells`. Nothing counted: the picture stays cleared.
void PaintPsfView(DrawingSurface& picture, const PsfCells& cells, const PsfViewLook& look);

// How a facet is outlined or filled: in its own colour, in black, or in
// the picture's background colour.
enum class FacetInk { Own, Black, Background };

// Paints `facets` in their order at the picture's current scale, each corner
// taken to a whole pixel (halves to even) and the quadrilateral outlined and
// filled as the inks say. With `refreshRows` the picture is shown after
// every row, so that the surface builds up on the screen.
void PaintFacets(DrawingSurface& picture, const std::vector<PsfViewCell>& facets, FacetInk outline,
                 FacetInk fill, bool refreshRows);

} // namespace voran
