/*
 * Stretches the spectrum's pixels over a drawing surface.
 */
#include "analysis/gui/spectrum_strip.h"

#include <QImage>

#include "platform/drawing_surface.h"

namespace voran {

QColor SpectrumColour(const SpectrumRgb& c) { return QColor(c.r, c.g, c.b); }

void PaintSpectrum(DrawingSurface& p, const SpectrumPicture& spectrum) {
    // The image wraps the spectrum's own pixels without copying them, four bytes each, so
    // `spectrum` must stay alive until it is painted.
    const QImage image(reinterpret_cast<const uchar*>(spectrum.pixels().data()), spectrum.width(),
                       spectrum.height(), spectrum.width() * 4, QImage::Format_RGB32);
    p.Cls();
    p.ScalePixels();
    p.PaintPicture(image, 0, 0, p.ScaleWidth(), p.ScaleHeight());
    p.Refresh();
}

} // namespace voran
