#include "analysis/aberrations/gui/field_curvature_plot.h"

#include "analysis/gui/tick_labels.h"
#include "platform/drawing_surface.h"
#include "platform/plot_labels.h"

namespace voran {

namespace {

const QColor kAxis(128, 128, 128);

} // namespace

void DrawFieldCurvaturePlot(DrawingSurface* p, const FieldCurvatureResult& r, double halfWidth) {
    const double s = halfWidth / 250; // mm per plot unit
    p->Cls();
    p->Scale(-320, 90, 320, -12);
    p->setDrawWidth(1);
    p->setFontBold(false);
    p->Line(0, 0, 0, 80, kAxis);
    p->Line(-250, 0, 250, 0, kAxis);
    for (double x : {-250.0, -125.0, 125.0, 250.0})
        p->Line(x, 0, x, 3, kAxis);
    for (double y : {80.0, 40.0})
        p->Line(-4, y, 4, y, kAxis);
    for (double y : {72.0, 64.0, 56.0, 48.0, 24.0})
        p->Line(-2, y, 2, y, kAxis);
    for (std::size_t j = 0; j + 1 < kFieldCurvatureSteps; ++j) {
        const double y = 8.0 * static_cast<double>(j);
        p->Line(r.zT[j] / s, y, r.zT[j + 1] / s, y + 8, kFieldCurveTangential);
        p->Line(r.zS[j] / s, y, r.zS[j + 1] / s, y + 8, kFieldCurveSagittal);
    }
    p->setForeColor(Qt::black);
    // Each value centred under its tick, kept inside the picture.
    for (double x : {-250.0, -125.0, 125.0, 250.0})
        PrintAligned(*p, x, 0, TickLabelText(*p, x * s, kFieldCurvatureDecimals, 125),
                     Qt::AlignHCenter | Qt::AlignTop);
    PrintAligned(*p, 0, 0, QStringLiteral("0"), Qt::AlignHCenter | Qt::AlignTop);
}

} // namespace voran
