#include "analysis/aberrations/gui/field_step_plot.h"

#include <QFontMetricsF>
#include <algorithm>

#include "common/number_text.h"
#include "platform/drawing_surface.h"

namespace voran {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Labels at the ends of the axes are kept inside the picture.
void PrintAt(DrawingSurface* s, double x, double y, const QString& text) {
    s->setCurrentX(x);
    s->setCurrentY(y);
    s->PrintInside(text);
}

} // namespace

void DrawFieldAxes(DrawingSurface* p, double half, double bottom, const QString& unit,
                   int decimals) {
    const double m = half;
    p->Cls();
    p->Scale(1.2 * m, 12, -1.2 * m, bottom);
    p->setForeColor(Qt::black);
    p->Line(0, 10, 0, 0);
    p->Line(m, 0, -m, 0);
    for (double field : {5.0, 10.0})
        p->Line(m / 30, field, -m / 30, field);
    for (double x : {m, -m})
        p->Line(x, 0, x, 0.3);
    PrintAt(p, 0, 11, QStringLiteral("100% Field"));
    PrintAt(p, 0, 0, Q(StrDouble(0) + " "));
    PrintAt(p, m, 0, Q(FixedText(m, decimals)) + unit);
    PrintAt(p, -m / 1.4, 0, Q(FixedText(-m, decimals)) + unit);
}

void DrawFieldCurve(DrawingSurface* p, const StepValues& values, const QColor& colour) {
    for (std::size_t k = kChiefRaySteps - 1; k >= 1; --k)
        p->Line(values[k], static_cast<double>(k), values[k - 1], static_cast<double>(k - 1),
                colour);
    p->Refresh();
}

void DrawDistortionCurve(DrawingSurface* p, const DistortionResult& r, double bottom,
                         int decimals) {
    const double m = r.scale;
    DrawFieldAxes(p, m, bottom, QStringLiteral("%"), decimals);
    PrintAt(p, m, 11, QStringLiteral("(Pincushion)"));
    PrintAt(p, -m / 1.3, 11, QStringLiteral(" (Barrel)"));
    DrawFieldCurve(p, r.relative, QColor(255, 0, 0));
}

void PrintFieldTable(TextPrinter& printer, DrawingSurface* surface,
                     const std::vector<PrintItem>& heading, const QString& valueHeading,
                     const StepValues& listed, int fieldDecimals, const StepValues& values) {
    printer.Clear();
    auto at = [surface](double x, double y) {
        surface->setCurrentX(x / 5000 * surface->width());
        surface->setCurrentY(y / 3000 * surface->height());
    };
    at(500, 30);
    printer.Print(heading);
    // The values stand where their heading starts, in every line. Two print
    // zones on from the field, as the lines were laid out, they stood where
    // the heading's zone happened to fall for the fonts and the width of the
    // surface, and a longer field crossed a zone boundary a shorter one did
    // not.
    double column = 0;
    const QFontMetricsF fm(surface->font());
    for (const TextPrinter::Run& r : printer.line(0))
        if (const auto i = r.text.indexOf(valueHeading); i >= 0)
            column = r.at.x() + fm.horizontalAdvance(r.text.left(i));
    for (int k = kChiefRaySteps - 1; k >= 1; --k) {
        const auto K = static_cast<std::size_t>(k);
        at(500, 2850 - 250.0 * k);
        printer.Print({Fixed(listed[K], fieldDecimals)}, true);
        // Never over the field: a column's width after it at the least.
        surface->setCurrentX(std::max(column, printer.position().x() + printer.columnWidth()));
        printer.Print({Fixed(values[K], 6)});
    }
    surface->Refresh();
}

} // namespace voran
