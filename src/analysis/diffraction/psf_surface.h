// What the diffraction PSF window draws, without the drawing: the colour of
// each map cell (grey levels or five bands), the 3-D relief of the central
// half of the intensity as rotated facets in their painting order, the
// views of the relief and the zoom steps of both pictures.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "analysis/diffraction/psf.h"
#include "analysis/spot/psf_view.h"

namespace voran {

struct PsfLook {
    bool falseColour = false;    // "Show As": "False Color", else "Grey Scale"
    bool whiteBackground = true; // "Backcolor": "White", else "Black"
    bool solid = false;          // "Plot": "Solid", else "Transparent"
    bool unaberratedPeak = true; // peak drawn at the PSF's Strehl ratio, else at unity
    std::array<double, 3> angles{25, 30, -10}; // about x, y and z, degrees
    bool operator==(const PsfLook&) const = default;
};

// The colour of a map cell of intensity v, as Rgb(). Grey: v / range of
// white. Bands of range / 5 from `min`: the first from the background
// (white, or black) to blue, then blue, cyan, green, yellow, red, as the
// geometric PSF's bands. A sample in no band keeps `previous`. A range of 0
// (nothing passed, or a flat PSF) gives the lowest colour, never a division
// by zero.
std::int32_t PsfMapColour(double v, float min, float range, const PsfLook& look,
                          std::int32_t previous);
// The colour of a surface facet standing at v: grey from (50, 50, 50), or
// the geometric PSF's bands counted from `min`.
std::int32_t PsfFacetColour(double v, float min, float range, const PsfLook& look,
                            std::int32_t previous);
// Every cell's map colour, row-major, in drawing order (the colour of a
// cell in no band carries over from the one before).
std::vector<std::int32_t> PsfMapColours(const DiffractionPsfResult& psf, const PsfLook& look);

// Rows and columns lo..hi of the relief: the central half of the transform.
struct PsfSurfaceCells {
    int lo = 0, hi = -1;
};
PsfSurfaceCells PsfSurfaceRange(int size);

// The facets of the relief in painting order (row lo first, each row from
// column lo; no depth sort, a later facet covers an earlier one), corners in
// the picture's units: x the column and z the row about the centre, the
// height up to size/4 (times the Strehl ratio with an unaberrated peak)
// pointing to negative y. Each facet takes the colour of its first corner.
// No PSF gives no facet; an all-zero PSF a flat relief.
//
// With `step` above 1 the relief is sampled every `step` rows and columns
// from lo (the centre of the transform stays a grid point), each corner
// standing at the highest sample within half a step of it, so a narrow peak
// keeps its height; facets then span `step` samples.
std::vector<PsfViewCell> BuildPsfSurface(const DiffractionPsfResult& psf, const PsfLook& look,
                                         int step = 1);
// How far apart, in pixels, neighbouring outlines of the relief's flat base
// lie when facets span one sample, in the look's turn on a picture of
// `pixelsAcross` and `pixelsDown` pixels per transform sample: the closer of
// the two families of parallel outlines. A picture widened alone stretches
// the facets across but leaves the rows of a tilted base as close as they
// were. 0 for a base seen edge on.
double PsfBaseOutlineGap(const PsfLook& look, double pixelsAcross, double pixelsDown);
// The sampling step of the relief for a view showing `pixelsPerSample`
// pixels across per transform sample, the base's outlines `outlineGap`
// pixels apart at one sample (PsfBaseOutlineGap): the least power of two
// that makes a facet at least kLeastFacetPixels wide, so the outlines of
// facets smaller than a few pixels do not run together into moire, and
// that keeps the outlines on the base at least kLeastOutlineGap apart, so a
// light pixel shows between neighbouring ones on most of their length
// instead of a black area; 1 once the view is zoomed that far. At most a
// size / 8.
inline constexpr double kLeastFacetPixels = 4;
inline constexpr double kLeastOutlineGap = 1.5;
int PsfSurfaceStep(double pixelsPerSample, double outlineGap, int size);

// A picture's user scale: (left, top) at the top-left corner, (right,
// bottom) at the bottom right.
struct PsfView {
    double left, top, right, bottom;
};
// The surface's view after an update, and the square one a right click gives.
PsfView PsfSurfaceStartView(int size);
PsfView PsfSurfaceSquareView(int size);
// A square window of half-width `half` about a clicked point.
PsfView PsfZoomView(double x, double y, double half);

// The zoom factor of the surface after a left click (1.5 times, the first
// after an update 1.5, at most 18) or a right click (1).
float NextSurfaceZoom(float zoom, bool left);
// The map's click count after a left click (one more, at most 18) or a
// right click (0).
int NextMapZoom(int zoom, bool left);

} // namespace voran
