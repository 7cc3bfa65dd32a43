// What the windows with a grid of spot cells share beyond the analysis
// frame: the zoom box, the background and marker colours, the checked
// slots, and the texts they write.
#pragma once

#include <QColor>
#include <QString>
#include <string>
#include <vector>

class QLineEdit;

namespace voran {

class DrawingSurface;
class WavelengthChecks;

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

// The zoom box read for a computation: an empty, zero or non-numeric value
// becomes "1" first. Returns the plot scale, mm of image per picture unit.
double ReadZoomBox(QLineEdit* box);

// The picture's background for the list position (white, black, `grey`);
// another position changes nothing. Setting it erases the picture.
void SetSpotBackground(DrawingSurface* picture, int position, const QColor& grey);

// Figures, texts and markers: white on the black background, else black.
QColor SpotForeColour(int backgroundPosition);

// The checked slots, in slot order.
std::vector<int> CheckedSlots(const WavelengthChecks* checks);

} // namespace voran
