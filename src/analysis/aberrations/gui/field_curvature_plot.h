// The plot of the two field curves that the field-curvature window and the
// multi-analysis pane draw alike: the focus distance across (+-250 units for
// the half-width), the field up (80 units for the full field), grey axes
// and ticks, the tangential curve red, the sagittal blue, and the focus
// numbers under the axis.
#pragma once

#include <QColor>

#include "analysis/aberrations/field_curvature.h"

namespace voran {

class DrawingSurface;

inline const QColor kFieldCurveTangential{255, 0, 0};
inline const QColor kFieldCurveSagittal{0, 0, 255};

// Clears `p`, sets its scale (x -320..320, y 90 at the top to -12) and draws
// the axes, both curves and the numbers -halfWidth, -halfWidth/2, 0,
// halfWidth/2 and halfWidth (mm, 3 decimals) at line width 1, regular font.
// The caller adds its title and legend. `halfWidth` must be above 0.
void DrawFieldCurvaturePlot(DrawingSurface* p, const FieldCurvatureResult& r, double halfWidth);

} // namespace voran
