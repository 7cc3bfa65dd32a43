// Paints a LayoutPicture (or a Layout3DPicture) on a drawing surface:
// background, user scale of the picture's view window, its lines and texts.
#pragma once

namespace voran {

class DrawingSurface;
struct LayoutPicture;
struct Layout3DPicture;

// Throws MathError when the view window has no width or height (the surface
// refuses such a scale); the picture is then left as it was.
void PaintLayoutPicture(DrawingSurface& surface, const LayoutPicture& picture);
// The same for the 3-D layout: its facets first (corners to whole pixels),
// then its lines and texts.
void PaintLayout3DPicture(DrawingSurface& surface, const Layout3DPicture& picture);

} // namespace voran
