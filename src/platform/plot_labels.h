// Labels of a plot placed by the font actually drawn with: a text stands
// beside, above, below or centred on a point of the plot, a few pixels off
// it, and always wholly inside the picture; a plot's coordinate system can
// leave room in pixels around its frame for the labels that go there.
#pragma once

#include <QMarginsF>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace voran {

class DrawingSurface;

// The gap, in pixels, between a label and the point or line it names.
constexpr double kLabelGap = 3;

// Prints `text` in the surface's font and colour against the point (x, y)
// in user units. Horizontally Qt::AlignLeft starts the text at the point,
// Qt::AlignRight ends it there and Qt::AlignHCenter centres it on it;
// vertically Qt::AlignTop hangs the text below the point, Qt::AlignBottom
// stands it on the point and Qt::AlignVCenter centres it. `gap` pixels keep
// a left or right aligned text off the point sideways and a top or bottom
// aligned one off it vertically. A text that would cross an edge of the
// picture is moved just inside it. The current position is left after it.
void PrintAligned(DrawingSurface& p, double x, double y, const QString& text, Qt::Alignment align,
                  double gap = kLabelGap);

// A label that names a mark at (x, y) (a line at a value, a radius): printed
// as PrintAligned prints it when that point lies inside the picture, and
// left out, as the mark is, when it lies beyond an edge; moved in from there
// it would stand over a value it does not name. Returns whether it printed.
bool PrintMarkLabel(DrawingSurface& p, double x, double y, const QString& text, Qt::Alignment align,
                    double gap = kLabelGap);

// A text's width and line height in pixels of the picture, in its font.
double TextWidthPixels(const DrawingSurface& p, const QString& text);
double LineHeightPixels(const DrawingSurface& p);

// Sets the coordinate system so that (left, top) and (right, bottom) fall
// `margins` pixels inside the picture's corners: the frame of a plot with
// room for its labels, whatever the picture's size and font. Margins that
// leave less than a pixel between them are shrunk in proportion.
void ScaleInside(DrawingSurface& p, double left, double top, double right, double bottom,
                 QMarginsF margins);

// A note of any length inside `box` (pixels of the picture): its words
// wrapped to the box's width, a word wider than the box cut, and where the
// lines need more height than the box has, the last line shown ends in "…".
// The lines stand at the top of the box, or at its bottom with `atBottom`.
// Returns the lines printed, in the surface's font and colour.
QStringList PrintNote(DrawingSurface& p, const QString& text, const QRectF& box,
                      bool atBottom = false);
// The lines PrintNote would print, without printing them.
QStringList WrapNote(const DrawingSurface& p, const QString& text, const QRectF& box);

} // namespace voran
