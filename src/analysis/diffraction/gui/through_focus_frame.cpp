/*
 * Draws three MTF plots as one oblique stack on a single picture. Depth comes only from the
 * scales: each position's user coordinates shift the same plot area, and the frame is painted in
 * position 1's. The mapping function reads the same scales, so points it converts agree with the
 * drawing.
 */
#include "analysis/diffraction/gui/through_focus_frame.h"

#include <cstddef>

#include "platform/colors.h"
#include "platform/drawing_surface.h"

namespace voran {

namespace {

void Text(DrawingSurface& p, double x, double y, const QString& text) {
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.Print(text, false);
}

} // namespace

// Top lies above bottom, so y grows upwards; each height is 1.85, while the widths shrink from
// 1.75 m to 1.65 m. Positions other than 2 and 3 get the back scale.
ThroughFocusScale ThroughFocusPositionScale(int position, double m) {
    switch (position) {
    case 2: return {-0.5 * m, 1.35, 1.2 * m, -0.5};
    case 3: return {-0.35 * m, 1.55, 1.3 * m, -0.3};
    default: return {-0.65 * m, 1.15, 1.1 * m, -0.7};
    }
}

// Needs a nonzero m. Position 3's origin has u = 0.35 / 1.65 and v = 1.55 / 1.85, giving about
// (-0.28 m, -0.4), the corner shared by floor and wall.
QPointF ThroughFocusToBack(int position, double m, double x, double y) {
    const ThroughFocusScale from = ThroughFocusPositionScale(position, m);
    const ThroughFocusScale back = ThroughFocusPositionScale(1, m);
    // Both scales span the same picture: share of its width and height.
    const double u = (x - from.left) / (from.right - from.left);
    const double v = (y - from.top) / (from.bottom - from.top);
    return {back.left + u * (back.right - back.left), back.top + v * (back.bottom - back.top)};
}

void DrawThroughFocusPlot(DrawingSurface& p, const std::array<MtfPlotData, 3>& positions,
                          const std::array<QString, 3>& defocusTexts) {
    // The first plot's axis end sizes the frame and all three scales.
    const double m = positions[0].axisEnd;
    const auto scale = [&](int position) {
        const ThroughFocusScale s = ThroughFocusPositionScale(position, m);
        p.Scale(s.left, s.top, s.right, s.bottom);
    };
    p.Cls();
    p.setForeColor(QBColor(0));
    p.setDrawWidth(1);
    scale(1);
    p.FilledBox(0, 1, m, 0, QColor(250, 250, 160));
    p.setFillStyle(DrawingSurface::FillStyle::Solid);
    p.setFillColor(QColor(240, 240, 240));
    const QPointF floor[4] = {{0, 0}, {m, 0}, {0.8 * m, -0.4}, {-0.28 * m, -0.4}};
    const QPointF wall[4] = {{0, 0}, {0, 1}, {-0.28 * m, 0.6}, {-0.28 * m, -0.4}};
    p.Polygon(floor, 4);
    p.Polygon(wall, 4);

    p.setDrawWidth(2);
    struct Legend {
        double y;
        int colour;
        const char* text;
    };
    for (const Legend& l : {Legend{0.9, 0, "IDEAL"}, Legend{0.8, 12, "TANG."},
                            Legend{0.7, 9, "SAG."}}) {
        p.Line(0.8 * m, l.y, 0.9 * m, l.y, QBColor(l.colour));
        Text(p, 0.9 * m, l.y + 0.04, QString::fromLatin1(l.text));
    }
    Text(p, 0, 1.1, QStringLiteral("MODULATION "));

    // Back to front, so nearer curves paint over farther ones.
    for (int k = 1; k <= 3; ++k) {
        const auto at = static_cast<std::size_t>(k - 1);
        p.setDrawWidth(k == 2 ? 2 : 1);
        scale(k);
        Text(p, -0.32 * m, 1.03, QStringLiteral("Defocus ") + defocusTexts[at]);
        DrawMtfPlot(p, positions[at], MtfPlotStyle::ThroughFocus, k == 3);
    }
}

} // namespace voran
