// Pictures made of a square grid of coloured cells (the wavefront map, the
// interferogram, the Ronchigram), painted pixel by pixel: each pixel takes
// the cell under its centre, with no painter call per cell.
#pragma once

#include <cstdint>
#include <vector>

namespace voran {

class DrawingSurface;

// A colour that leaves the pixels of its cell as they are.
constexpr std::int32_t kNoCellColour = -1;

// Paints `colours` (size x size, row 0 at the top, red in the low byte) over
// the rectangle from (x1, y1), its top-left corner, to (x2, y2) in the
// surface's user units. Pixels outside the rectangle are left as they are.
void PaintCells(DrawingSurface* surface, int size, const std::vector<std::int32_t>& colours,
                double x1, double y1, double x2, double y2);

} // namespace voran
