// A spectrum picture on a drawing surface: the strip stretched over the
// whole surface, and a colour of the strip as a QColor.
#pragma once

#include <QColor>

#include "analysis/spectrum_picture.h"

namespace voran {

class DrawingSurface;

QColor SpectrumColour(const SpectrumRgb& c);
// Clears `surface` and paints `spectrum` over all of it.
void PaintSpectrum(DrawingSurface& surface, const SpectrumPicture& spectrum);

} // namespace voran
