/*
 * Turns the controls of the spot grid windows into the values their drawing needs: a plot scale, a
 * list of slots, and the colours that go with a background position.
 */
#include "analysis/spot/gui/spot_grid_support.h"

#include <QCheckBox>
#include <QLineEdit>

#include "analysis/gui/analysis_window.h"
#include "analysis/spot/spot_cells.h"
#include "common/number_text.h"
#include "platform/drawing_surface.h"

namespace voran {

double ReadZoomBox(QLineEdit* box) {
    double zoom = 0;
    try {
        // If this throws, zoom stays 0, so an overflowing number ends like an empty box: its text
        // becomes 1.
        zoom = Val(box->text().toStdString());
    } catch (const std::exception&) { // beyond a double: no zoom either
    }
    if (zoom == 0) box->setText(QStringLiteral("1"));
    return SpotPlotScale(zoom);
}

void SetSpotBackground(DrawingSurface* picture, int position, const QColor& grey) {
    if (position == 0) picture->setBackColor(Qt::white);
    if (position == 1) picture->setBackColor(Qt::black);
    if (position == 2) picture->setBackColor(grey);
}

QColor SpotForeColour(int backgroundPosition) {
    return backgroundPosition == 1 ? QColor(Qt::white) : QColor(Qt::black);
}

std::vector<int> CheckedSlots(const WavelengthChecks* checks) {
    std::vector<int> checked;
    // Slots count from 1: boxes 1 and 3 checked give {1, 3}, none checked an empty list.
    for (int k = 1; k <= 6; ++k)
        if (checks->box(k)->isChecked()) checked.push_back(k);
    return checked;
}

} // namespace voran
