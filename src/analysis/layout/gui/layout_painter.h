// Paints a LayoutPicture on a drawing surface: background, user scale of the
// picture's view window, its polylines and texts.
#pragma once

namespace voran {

class DrawingSurface;
struct LayoutPicture;

// Throws MathError when the view window has no width or height (the surface
// refuses such a scale); the picture is then left as it was.
void PaintLayoutPicture(DrawingSurface& surface, const LayoutPicture& picture);

} // namespace voran
