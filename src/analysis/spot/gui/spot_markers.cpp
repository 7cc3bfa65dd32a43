/*
 * Draws one cell's rays and the size marker laid over the cells, both in picture units. Figures
 * given in mm become units by dividing by plotScale, which must therefore not be zero. The bar
 * goes the other way: its length is fixed in units and its label gives the mm.
 */
#include "analysis/spot/gui/spot_markers.h"

#include <QComboBox>

#include "common/number_text.h"
#include "platform/drawing_surface.h"

namespace voran {

void FillSpotMarkers(QComboBox* list) {
    list->clear();
    list->addItems({QStringLiteral("Automatic BAR"), QStringLiteral("Box 10 micron"),
                    QStringLiteral("Box 25 micron"), QStringLiteral("Circle 10 micron"),
                    QStringLiteral("Circle 25 micron"), QStringLiteral("Airy Disk")});
    list->setCurrentIndex(0);
}

QString MarkerBarText(double plotScale) {
    return QString::fromStdString(FixedText(100 * plotScale, 3));
}

// Half of 10 or 25 micrometres in mm, over the scale: at 0.002 mm per unit a 10 micron figure gets
// 2.5 units and a 25 micron one 6.25.
double MarkerHalfSize(SpotMarker marker, double plotScale) {
    switch (marker) {
    case SpotMarker::Box10:
    case SpotMarker::Circle10: return 0.005 / plotScale;
    case SpotMarker::Box25:
    case SpotMarker::Circle25: return 0.0125 / plotScale;
    default: return 0;
    }
}

void DrawSpotMarker(DrawingSurface& p, SpotMarker marker, double plotScale, const QColor& colour,
                    std::span<const QPointF> centres, std::span<const double> airyRadii) {
    if (marker == SpotMarker::AutomaticBar) {
        p.setDrawWidth(2);
        // From -50 to 50 is the 100 units that MarkerBarText converts to mm; change both together.
        // The bar ignores the centres.
        p.Line(-50, -81, 50, -81, colour);
        p.Line(-50, -81, -50, -75, colour);
        p.Line(50, -81, 50, -75, colour);
        p.setDrawWidth(1);
        p.setCurrentX(55);
        p.setCurrentY(-70);
        p.Print(MarkerBarText(plotScale));
        return;
    }
    p.setDrawWidth(1);
    const double h = MarkerHalfSize(marker, plotScale);
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const double x = centres[i].x(), y = centres[i].y();
        switch (marker) {
        case SpotMarker::Box10:
        case SpotMarker::Box25: p.Box(x - h, y + h, x + h, y - h, colour); break;
        case SpotMarker::Circle10:
        case SpotMarker::Circle25: p.Circle(x, y, h, colour); break;
        case SpotMarker::AiryDisk:
            // Centres beyond the end of airyRadii get no disc, so the default empty span draws
            // none.
            if (i < airyRadii.size()) p.Circle(x, y, airyRadii[i] / plotScale, colour);
            break;
        default: break;
        }
    }
}

void DrawSpotCell(DrawingSurface& p, std::span<const Landing> landings,
                  std::span<const std::uint8_t> vignetted, QPointF centre, double plotScale,
                  const QColor& colour, bool mirror) {
    // The shorter span sets the count, so neither is read past its end.
    const std::size_t n = std::min(landings.size(), vignetted.size());
    const double cx = centre.x(), cy = centre.y();
    for (std::size_t i = 0; i < n; ++i) {
        if (vignetted[i]) continue;
        const double dx = landings[i].x / plotScale, y = cy + landings[i].y / plotScale;
        p.PSet(cx + dx, y, colour);
        // Mirrored about the cell's own centre, not the picture's: with cx 40 and dx 3 the points
        // fall at 43 and 37.
        if (mirror) p.PSet(cx - dx, y, colour);
    }
}

} // namespace voran
