// The end of every sweep's Update: the progress bar goes, the values are
// drawn against the swept quantity on the plot and listed in the table box.
#pragma once

#include <QColor>
#include <functional>

#include "analysis/sweeps/sweep_plot.h"

class QPlainTextEdit;
class QProgressBar;

namespace voran {

class DrawingSurface;

// `colourAt` gives the wavelength sweeps' segments the colour of their first
// wavelength (micrometres); the other sweeps draw in blue.
void ShowSweepResults(DrawingSurface* plot, QPlainTextEdit* table, QProgressBar* progress,
                      const SweepPlotInput& in,
                      const std::function<QColor(float)>& colourAt = {});

} // namespace voran
