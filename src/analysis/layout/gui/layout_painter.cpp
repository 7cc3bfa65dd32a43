/*
 * Replays a finished picture on a drawing surface: scale and background first, then the shapes,
 * then the texts, and a refresh at the end. The flat and the 3-D painter share the first step and
 * the text step, and neither computes geometry beyond turning facet corners into pixels.
 */
#include "analysis/layout/gui/layout_painter.h"

#include <QPoint>
#include <cmath>

#include "analysis/layout/layout3d.h"
#include "analysis/layout/layout_picture.h"
#include "platform/colors.h"
#include "platform/drawing_surface.h"

namespace voran {

namespace {

// The user scale of the view window, on a cleared background.
void StartPicture(DrawingSurface& p, const ViewWindow& v, std::int32_t background) {
    // Set before anything is cleared: a view without width or height throws here and the old
    // picture survives.
    p.Scale(v.ViewLeft, v.ViewTop, v.ViewRight, v.ViewBottom);
    const QColor back = ColorFromRgb(background);
    if (p.BackColor() != back)
        p.setBackColor(back);
    else
        p.Cls();
}

void PrintTexts(DrawingSurface& p, const std::vector<LayoutText>& texts) {
    p.setDrawWidth(1);
    for (const LayoutText& t : texts) {
        p.setForeColor(ColorFromRgb(t.rgb));
        p.setCurrentX(t.x);
        p.setCurrentY(t.y);
        p.PrintInside(QString::fromStdString(t.text));
    }
}

} // namespace

void PaintLayoutPicture(DrawingSurface& p, const LayoutPicture& pic) {
    StartPicture(p, pic.view, pic.background);
    for (std::size_t k = 0; k < pic.lines.size(); ++k) {
        const LayoutPolyline& line = pic.lines[k];
        // n points give n - 1 segments, so fewer than two leave nothing to draw.
        if (line.count < 2) continue;
        p.setDrawWidth(line.width);
        const QColor c = ColorFromRgb(line.rgb);
        const LayoutPoint* pts = pic.linePoints(k);
        for (std::size_t j = 1; j < line.count; ++j)
            p.Line(pts[j - 1].x, pts[j - 1].y, pts[j].x, pts[j].y, c);
    }
    PrintTexts(p, pic.texts);
    p.Refresh();
}

void PaintLayout3DPicture(DrawingSurface& p, const Layout3DPicture& pic) {
    StartPicture(p, pic.view, pic.background);
    // Corners go to whole pixels, halves to even, from the scale's top left.
    const double left = p.ScaleLeft(), top = p.ScaleTop();
    auto pixel = [&](const LayoutPoint& c) {
        // In the default rounding mode 10.5 goes to 10 and 11.5 to 12.
        return QPoint(static_cast<int>(std::nearbyint(p.ScaleX(c.x - left))),
                      static_cast<int>(std::nearbyint(p.ScaleY(c.y - top))));
    };
    p.setDrawWidth(1);
    QPoint quad[4];
    // Painted in list order: a filled facet covers what earlier ones left beneath it, so
    // reordering the list changes what is hidden.
    for (const Layout3DFacet& f : pic.facets) {
        p.setFillStyle(f.filled ? DrawingSurface::FillStyle::Solid
                                : DrawingSurface::FillStyle::Transparent);
        p.setForeColor(ColorFromRgb(f.outline));
        p.setFillColor(ColorFromRgb(f.fill));
        for (std::size_t k = 0; k < 4; ++k)
            quad[k] = pixel(f.corners[k]);
        p.PolygonPixels(quad, 4);
    }
    // The last facet's fill style would otherwise stay on the surface.
    p.setFillStyle(DrawingSurface::FillStyle::Transparent);
    for (const Layout3DLine& l : pic.lines) {
        p.setDrawWidth(l.width);
        p.Line(l.from.x, l.from.y, l.to.x, l.to.y, ColorFromRgb(l.rgb));
    }
    // Last, so that no line crosses over a text.
    PrintTexts(p, pic.texts);
    p.Refresh();
}

} // namespace voran
