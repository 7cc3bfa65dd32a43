// What the distortion and lateral-colour windows draw alike: a curve of a
// value against the eleven field steps (field upwards, the value growing to
// the left) and a ten-line table of the steps, the full field at the top.
#pragma once

#include <QColor>
#include <QString>
#include <vector>

#include "analysis/aberrations/chief_ray_field.h"
#include "platform/text_printer.h"

namespace voran {

class DrawingSurface;

// Clears `p` and puts the value's scale +-1.2 `half` across it, the field
// from 12 (top) to `bottom`; draws the axes with their ticks, " 0 " under
// the axis, "100% Field" over it, and `half` and -`half` with `decimals`
// decimals and `unit` under the ticks, in black.
void DrawFieldAxes(DrawingSurface* p, double half, double bottom, const QString& unit,
                   int decimals = kChiefRayLabelDecimals);
// The curve through (values[k], k), k = 10 down to 0.
void DrawFieldCurve(DrawingSurface* p, const StepValues& values, const QColor& colour);
// The distortion curve of `r` (relative to the axis step) in red over its
// scale, with the axes of DrawFieldAxes and "(Pincushion)" to the left,
// " (Barrel)" to the right.
void DrawDistortionCurve(DrawingSurface* p, const DistortionResult& r, double bottom,
                         int decimals = kChiefRayLabelDecimals);
// Clears the table and prints `heading` and, for k = 10 down to 1, the
// field of step k with `fieldDecimals` decimals and the value with 6
// decimals, which starts where `valueHeading` does in the heading's line.
// Places are on a page of 5000 x 3000 over the surface.
void PrintFieldTable(TextPrinter& printer, DrawingSurface* surface,
                     const std::vector<PrintItem>& heading, const QString& valueHeading,
                     const StepValues& listed, int fieldDecimals, const StepValues& values);

} // namespace voran
