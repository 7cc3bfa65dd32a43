// The oblique view of the through-focus MTF windows: a pale yellow back
// panel with a grey floor and left wall, and three MTF plots, one per focus
// position, each drawn lower and further left than the one before. Every
// position has its own scale of the same height, so the frame's geometry
// grows with the plot width M and looks the same for every sampling.
#pragma once

#include <QPointF>
#include <QString>
#include <array>

#include "analysis/diffraction/gui/mtf_plot.h"

namespace voran {

class DrawingSurface;

// The scale of focus position 1..3 (1 the back plane, 3 the front) for a
// plot width `m`: left, top, right, bottom.
struct ThroughFocusScale {
    double left, top, right, bottom;
};
ThroughFocusScale ThroughFocusPositionScale(int position, double m);

// Where the point (x, y) of position `position` stands in position 1's
// coordinates.
QPointF ThroughFocusToBack(int position, double m, double x, double y);

// The three positions' plots (back, middle, front) with the "Defocus "
// numbers written over them: the frame, legend and title once, then each
// position in its scale and line width (2 in the middle), labels on the
// front one only. Clears the picture first.
void DrawThroughFocusPlot(DrawingSurface& picture, const std::array<MtfPlotData, 3>& positions,
                          const std::array<QString, 3>& defocusTexts);

} // namespace voran
