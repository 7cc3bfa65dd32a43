// The MTF plot every MTF window draws: the frame or axes, the modulation and
// frequency ticks and labels, the tangential curve in red, the sagittal in
// blue and the diffraction-limited one in black. Written once for the
// diffraction and geometric MTF, across the field and through focus.
#pragma once

#include <vector>

#include "analysis/diffraction/geometric_mtf.h"
#include "analysis/diffraction/mtf.h"

class QPushButton;
class QString;
class QWidget;

namespace voran {

class DrawingSurface;

// The "MTF Plot" command "Command1" of the diffraction MTF windows, in their
// heavy face, at (left, top, width, height) twips of `parent`.
QPushButton* MakeMtfPlotButton(QWidget* parent, const QString& text, double left, double top,
                               double width, double height);

// A point of a curve in the plot's units: x along the frequency axis (0 at
// zero frequency, axisEnd at the cut-off), y the modulation.
struct MtfPlotPoint {
    double x = 0, y = 0;
};

struct MtfPlotData {
    double axisEnd = 1;    // x of the cut-off, the axis' right end
    double cutoff = 0;     // cycles/mm written at the axis' end
    double labelX = -0.05; // x of the modulation labels' left edges
    std::vector<MtfPlotPoint> tangential, sagittal, ideal;
};

enum class MtfPlotStyle {
    // Its own scale and a box, every label, "FREQ. " under the axis.
    Field,
    // The caller's scale (one of the oblique frames of a through-focus
    // plot), two axis lines, labels only when asked, "(Cycles/mm.)".
    ThroughFocus,
};

// Draws the plot on `picture` over what is there (the caller clears it and
// writes its title). The Field style sets the scale first: x from -0.07 to
// 1.07 of axisEnd, modulation from -0.15 to 1.1, over the picture's height
// less `roomBelow` pixels left empty at its bottom (for a note).
void DrawMtfPlot(DrawingSurface& picture, const MtfPlotData& data,
                 MtfPlotStyle style = MtfPlotStyle::Field, bool labels = true,
                 double roomBelow = 0);

// The plot of a diffraction MTF: sample i at x = i, the cut-off at NS/2, and
// the ideal curve at every whole cycle/mm up to the cut-off (at most 1000
// steps, evenly spread beyond).
MtfPlotData DiffractionMtfPlot(const DiffractionMtfResult& result);

// The plot of a geometric MTF: the frequency itself along x (the cut-off at
// the axis' end), each curve from (0, 1) through its samples.
MtfPlotData GeometricMtfPlot(const GeometricMtfResult& result);

} // namespace voran
