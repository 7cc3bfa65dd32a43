/*
 * Fills the pixels of a surface's image from a square table of colours. PaintCells first works
 * out, axis by axis, which cell each pixel centre falls in, then walks the image line by line and
 * looks colours up through those two lists, so the mapping to user units runs width + height times
 * rather than once per pixel.
 */
#include "analysis/wavefront/gui/cell_picture.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/drawing_surface.h"

namespace voran {

namespace {

// The cell (0..size-1) under each pixel centre along one axis; -1 outside.
std::vector<int> CellsAlong(int pixels, int size, double from, double to,
                            const std::function<double(double)>& user) {
    std::vector<int> cell(static_cast<std::size_t>(std::max(0, pixels)), -1);
    if (to == from) return cell;
    for (int px = 0; px < pixels; ++px) {
        // The bounds are tested on the double before the cast, so far-off values never reach an
        // int. With 400 pixels spanning 0..64, pixel 399 gives floor(399.5 / 400 * 64) = 63, the
        // last cell.
        const double k = std::floor((user(px + 0.5) - from) / (to - from) * size);
        if (k >= 0 && k < size) cell[static_cast<std::size_t>(px)] = static_cast<int>(k);
    }
    return cell;
}

} // namespace

void PaintCells(DrawingSurface* p, int size, const std::vector<std::int32_t>& colours, double x1,
                double y1, double x2, double y2) {
    if (size <= 0 || colours.size() != static_cast<std::size_t>(size) * static_cast<std::size_t>(size))
        return;
    p->EditImage([&](QImage& img) {
        const std::vector<int> column = CellsAlong(
            img.width(), size, x1, x2, [p](double px) { return p->FromImagePixels({px, 0}).x(); });
        const std::vector<int> row = CellsAlong(
            img.height(), size, y1, y2, [p](double py) { return p->FromImagePixels({0, py}).y(); });
        for (int py = 0; py < img.height(); ++py) {
            const int i = row[static_cast<std::size_t>(py)];
            if (i < 0) continue;
            // Writing through QRgb requires an image of 32 bits per pixel.
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(py));
            const std::int32_t* cells =
                colours.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(size);
            for (int px = 0; px < img.width(); ++px) {
                const int j = column[static_cast<std::size_t>(px)];
                if (j < 0) continue;
                const std::int32_t c = cells[j];
                if (c == kNoCellColour) continue;
                line[px] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
            }
        }
    });
}

} // namespace voran
