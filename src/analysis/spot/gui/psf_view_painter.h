// Paints the isometric view of the PSF cell counts on a drawing surface:
// the quadrilaterals in their fixed order, each outlined and filled as the
// background and fill-style choices say, the picture refreshed after every
// row so the surface builds up on the screen.
#pragma once

#include <array>

namespace voran {

class DrawingSurface;
struct PsfCells;

struct PsfViewLook {
    std::array<double, 3> angles{25, 30, -10}; // about x, y and z, degrees
    bool whiteBackground = false;              // else black
    bool solid = true; // else each cell an outline in its colour, filled with the background
};

// Clears `picture` to the background, sets its scale to the view's span and
// paints the cells of `cells`. Nothing counted: the picture stays cleared.
void PaintPsfView(DrawingSurface& picture, const PsfCells& cells, const PsfViewLook& look);

} // namespace voran
