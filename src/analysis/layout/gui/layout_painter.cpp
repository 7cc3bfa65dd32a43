#include "analysis/layout/gui/layout_painter.h"

#include "analysis/layout/layout_picture.h"
#include "platform/colors.h"
#include "platform/drawing_surface.h"

namespace voran {

void PaintLayoutPicture(DrawingSurface& p, const LayoutPicture& pic) {
    const ViewWindow& v = pic.view;
    p.Scale(v.ViewLeft, v.ViewTop, v.ViewRight, v.ViewBottom);
    const QColor back = ColorFromRgb(pic.background);
    if (p.BackColor() != back)
        p.setBackColor(back);
    else
        p.Cls();
    for (std::size_t k = 0; k < pic.lines.size(); ++k) {
        const LayoutPolyline& line = pic.lines[k];
        if (line.count < 2) continue;
        p.setDrawWidth(line.width);
        const QColor c = ColorFromRgb(line.rgb);
        const LayoutPoint* pts = pic.linePoints(k);
        for (std::size_t j = 1; j < line.count; ++j)
            p.Line(pts[j - 1].x, pts[j - 1].y, pts[j].x, pts[j].y, c);
    }
    p.setDrawWidth(1);
    for (const LayoutText& t : pic.texts) {
        p.setForeColor(ColorFromRgb(t.rgb));
        p.setCurrentX(t.x);
        p.setCurrentY(t.y);
        p.Print(QString::fromStdString(t.text), false);
    }
    p.Refresh();
}

} // namespace voran
