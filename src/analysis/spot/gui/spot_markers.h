// What the windows with a grid of spot cells draw: the points of one cell,
// and the scale marker laid over the finished cells (a bar labelled with its
// length, 10 or 25 micrometre boxes or circles, or the Airy disc) in the
// cells' own picture units, so it compares directly with the spots.
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <span>

#include "analysis/spot/landing.h"

class QComboBox;

namespace voran {

class DrawingSurface;

// The marker list's entries, by position.
enum class SpotMarker { AutomaticBar = 0, Box10, Box25, Circle10, Circle25, AiryDisk };

// Fills a marker list ("Automatic BAR" .. "Airy Disk") and selects the bar.
void FillSpotMarkers(QComboBox* list);

// The bar is 100 picture units long; its text is that length in mm with 3
// decimals: 0.200 at a plot scale of 0.002 mm per unit.
QString MarkerBarText(double plotScale);

// Half the side of a box or the radius of a circle marker, in picture units
// (0 for the bar and the Airy disc).
double MarkerHalfSize(SpotMarker marker, double plotScale);

// Draws `marker` in `colour` at `plotScale` mm per picture unit: the bar
// under the cells (its text in the picture's fore colour), or the figure at
// every one of `centres`; the Airy disc there with the radius in mm of the
// same place in `airyRadii`. The picture's scale is the caller's.
void DrawSpotMarker(DrawingSurface& p, SpotMarker marker, double plotScale, const QColor& colour,
                    std::span<const QPointF> centres, std::span<const double> airyRadii = {});

// Draws the rays of one cell that passed every surface, relative to the
// cell's reference, about `centre` in picture units; with `mirror` (half a
// pupil traced) each again mirrored about the vertical through the centre.
void DrawSpotCell(DrawingSurface& p, std::span<const Landing> landings,
                  std::span<const std::uint8_t> vignetted, QPointF centre, double plotScale,
                  const QColor& colour, bool mirror);

} // namespace voran
