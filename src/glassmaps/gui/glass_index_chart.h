// The index chart of the glass data window: a fixed frame from 0.2 to 2.1
// micrometres and from index 1.25 to 2.2 (never scaled to the glass), a
// caption line naming the catalog and glass, and the red index curve.
#pragma once

#include <array>
#include <string>

#include "glassmaps/glass_data.h"

namespace voran {

class DrawingSurface;

// Clears the surface and draws the frame: axes, grey grid and axis numbers.
void PlotIndexCurveFrame(DrawingSurface& s);
// The caption line at the chart's top-left corner, in black; the surface's
// text stays black from then on.
void PrintIndexCaption(DrawingSurface& s, const std::string& caption);
// The curve through the points, red and two pixels wide.
void DrawIndexCurve(DrawingSurface& s, const std::array<CurvePoint, kCurvePoints>& curve);

} // namespace voran
