// The plot and the table that end every sweep: the values against the swept
// quantity over a grey grid, and one text line per point. The kinds of sweep
// differ only in their values (ends, margins, grid, labels, table columns);
// SweepPlotLayout holds them, and one routine draws every kind. The Strehl
// kinds share one fixed frame from 0.35 to 1.05.
#pragma once

#include <string>
#include <vector>

namespace voran {

enum class SweepKind {
    RmsVsField,
    StrehlVsField,
    RmsVsFocus,
    RmsVsWavelength,
    StrehlVsFocus,
    StrehlVsWavelength,
};

// The RMS kinds label their grid lines with 3 decimals, waves.
constexpr int kSweepValueDecimals = 3;

// The kinds that plot the Strehl ratio in the fixed frame.
constexpr bool IsStrehlKind(SweepKind k) {
    return k == SweepKind::StrehlVsField || k == SweepKind::StrehlVsFocus ||
           k == SweepKind::StrehlVsWavelength;
}
constexpr bool IsWavelengthKind(SweepKind k) {
    return k == SweepKind::RmsVsWavelength || k == SweepKind::StrehlVsWavelength;
}
constexpr bool IsFocusKind(SweepKind k) {
    return k == SweepKind::RmsVsFocus || k == SweepKind::StrehlVsFocus;
}

struct SweepPlotInput {
    SweepKind kind = SweepKind::RmsVsField;
    std::vector<float> values; // point k at index k - 1
    // Ends of the swept quantity: 0 and the largest field (degrees or mm),
    // -D and +D around the image distance `bfl`, or the short and long
    // wavelengths (micrometres).
    float x0 = 0, x1 = 0;
    double bfl = 0; // the focus sweep's typed image distance
};

// The nominal abscissae, formed as the windows form them: by repeated
// single-precision addition of the step; the wavelength sweeps' and the
// Strehl focus sweep's afresh from the first end (the Strehl wavelength
// sweep's step in double precision, each abscissa rounded to single).
std::vector<float> SweepAbscissae(const SweepPlotInput& in);

// The table: the heading, then one line per point.
std::vector<std::string> SweepTableLines(const SweepPlotInput& in);

// Where the plot's values go: the coordinate box and the grid, already
// widened where the ends or the values coincide so that a box of zero width
// or height never arises (a flat curve gets a nominal band around it).
struct SweepPlotLayout {
    double left = 0, top = 0, right = 0, bottom = 0; // the plot's user scale
    double mx = 0, my = 0;                           // margins
    double gridLow = 0, gridHigh = 0;                // vertical extent of frame and grid
    double rMin = 0, rMax = 0;                       // the values' range, widened when flat
    std::vector<double> gridX;                       // vertical grid lines
    std::vector<double> gridY;                       // horizontal grid lines, at most 11 stepped
    std::vector<double> extraGridY;                  // unlabelled lines (the Strehl frame's)
};

SweepPlotLayout LayOutSweepPlot(const SweepPlotInput& in);

} // namespace voran
