/*
 * Paints the index chart in steps that depend on their order: the frame clears the surface and
 * sets the scale, and the caption and the curve are then placed in that scale.
 */
#include "glassmaps/gui/glass_index_chart.h"

#include "platform/drawing_surface.h"

namespace voran {

void PlotIndexCurveFrame(DrawingSurface& s) {
    const QColor black(0, 0, 0), grey(192, 192, 192);
    s.Cls();
    // The top is 2.2 and the bottom 1.25, so the index grows upwards.
    s.Scale(0.2, 2.2, 2.1, 1.25);
    s.Line(0.3, 1.3, 2.0, 1.3, black);
    // Whole numbers are counted and divided by ten, so the last line, 2.1, is not lost to
    // rounding.
    for (int i = 14; i <= 21; ++i)
        s.Line(0.3, i / 10.0, 2.0, i / 10.0, grey);
    s.Line(0.3, 1.3, 0.3, 2.1, black);
    for (int i = 4; i <= 20; ++i)
        s.Line(i / 10.0, 1.3, i / 10.0, 2.1, grey);

    auto text = [&s](const char* t, double x, double y) {
        s.setCurrentX(x);
        s.setCurrentY(y);
        s.Print(QString::fromLatin1(t), false);
    };
    text("W.L.", 2.0, 1.35);
    const char* indices[] = {"2.1", "2.0", "1.9", "1.8", "1.7", "1.6", "1.5", "1.4", "1.3"};
    // The numbers are placed 0.03 above their lines: i = 8 puts "1.3" at 1.33.
    for (int i = 0; i < 9; ++i)
        text(indices[i], 0.2, 2.13 - 0.1 * i);
    struct Tick {
        const char* text;
        double x;
    };
    constexpr Tick ticks[] = {{"2.0", 2.0},  {"1.8", 1.77}, {"1.6", 1.57}, {"1.4", 1.36},
                              {"1.2", 1.16}, {"1.0", 0.96}, {"0.8", 0.76}, {"0.6", 0.56},
                              {"0.4", 0.36}, {"0.3", 0.25}};
    for (const Tick& t : ticks)
        text(t.text, t.x, 1.3);
}

void PrintIndexCaption(DrawingSurface& s, const std::string& caption) {
    s.setForeColor(QColor(0, 0, 0));
    s.setCurrentX(0.21);
    s.setCurrentY(2.2);
    s.Print(QString::fromStdString(caption), false);
}

void DrawIndexCurve(DrawingSurface& s, const std::array<CurvePoint, kCurvePoints>& curve) {
    const QColor red(255, 0, 0);
    s.setDrawWidth(2);
    // The pen starts on the first point, so the loop's first LineTo has no length.
    s.setCurrentX(curve.front().wavelength);
    s.setCurrentY(curve.front().index);
    for (const CurvePoint& p : curve)
        s.LineTo(p.wavelength, p.index, red);
    s.setDrawWidth(1);
    s.Refresh();
}

} // namespace voran
