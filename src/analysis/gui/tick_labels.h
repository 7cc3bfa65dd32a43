// The numbers of a plot's scale, written to fit their places: a number too
// long for its place in the plot's own format takes an exponent
// (ScaleNumberText).
#pragma once

#include <QString>

#include "analysis/scale_labels.h"

class QLabel;

namespace voran {

class DrawingSurface;

// Whether the numbers of a symmetric scale (ScaleSizeLabels) fit their
// places across `p`: its frame spans the picture less the right margin and
// the left one, which is `leftLeast` pixels or half the number and a gap,
// whichever is more, and the numbers stand a quarter of the frame apart.
LabelFits FitsSymmetricScale(const DrawingSurface& p, double leftLeast, double right);

// The text of `value` with `decimals` decimals in `room` pixels of `p`.
QString LabelTextIn(const DrawingSurface& p, double value, int decimals, double room);

// The text of `value` with `decimals` decimals centred on its tick across
// `p`, among ticks `spacing` user units apart whose end ones are moved just
// inside the picture: no wider than two thirds of the spacing less the
// label gap, so that no two neighbours meet.
QString TickLabelText(const DrawingSurface& p, double value, int decimals, double spacing);

// The text of `value` with `decimals` decimals as caption `label` shows it:
// no wider than the caption, in its font.
QString CaptionNumberText(const QLabel* label, double value, int decimals);

} // namespace voran
