// The layout engine: the vertices and drawing angles of a design in the
// meridional plane, the full view, and the drawing of the surface outlines
// and the traced ray fans into a LayoutPicture. The 2-D layout draws with
// it; the ghost plot and the 3-D layout reuse it.
//
// Nothing here writes the design: the image distance the drawing places the
// image plane at is an argument (the layouts pass ReferenceBfl).
#pragma once

#include <array>
#include <vector>

#include "analysis/layout/layout_picture.h"
#include "analysis/layout/layout_zoom.h"
#include "model/kernel.h"

namespace voran {

struct Design;

// Where every vertex lies in the drawing plane (mm; z along the axis to the
// right, y up) and how every surface is turned (radians). Index i is surface
// i, N + 1 the image plane; VertexZ(j) is the axial place of surface j + 1.
struct LayoutGeometry {
    int n = 0;                // surfaces
    double imageDistance = 0; // last vertex to the image plane, as drawn
    std::array<double, 203> AxialStep{}, VertexY{}, VertexX{};
    std::array<double, 121> SurfaceTiltA{}, SurfaceTiltB{};
    std::array<double, 106> VertexZ{};
    double MinVertexZ = 0, MaxVertexZ = 0;
    double TotalTrack = 0;   // axial extent of the vertices, image plane included
    double HalfHeight = 0;   // largest distance of a rim from the axis
    double LayoutMargin = 0; // margin of the full view
};

// The vertices, steps and drawing angles from the thicknesses (the last one
// replaced by `imageDistance`), decenters, tilts and reflections, and the
// extents the full view is made from. Throws IndexError for a surface count
// outside 1..100.
LayoutGeometry BuildGeometry(const Design& d, double imageDistance);

// A point (x, y, z) relative to a vertex turned by the drawing angles a (in
// the y-z plane) and b (in the x-z plane).
struct RotatedPoint {
    double RotatedX = 0, RotatedY = 0, RotatedZ = 0;
};
RotatedPoint RotatePoint(double tiltA, double tiltB, double x, double y, double z);

// The full view: the whole design twice as wide as high, centred on the axis.
ViewWindow FullView(const LayoutGeometry& g);

// What the user chose in the layout window.
struct LayoutSettings {
    int background = 0;          // 0 white, 1 black, 2 grey
    int raysPerHalfBeam = 2;     // m: each beam has 2m + 1 rays; 0 draws no rays
    int fieldReduction = 0;      // v, 0..10: the field beams use 1 - v/10 of the field
    double fieldAngleY = 0;      // degrees, object at infinity
    bool plotVignetted = false;  // rays go on through rims and screens
    bool screensOnly = false;    // without plotVignetted: rims let rays pass, screens stop them
    bool bothHalfFields = false; // a beam at the opposite field as well
    // The ghost plot: the beams follow the double bounce at ghostFirst, then
    // ghostSecond; the ordinary forward path when they make no ghost pair.
    int ghostFirst = 0, ghostSecond = 0;
    // Light blue lines across the glass between the faces of each element.
    bool glassFill = false;
};

// Draws the scale bar, the glass fill when asked for, the surface outlines
// with their lens edges and the ray fans for the view window `view` into
// `out` (cleared first; its buffers are kept). A ray that misses a surface
// ends there alone and is counted in raysFailed; a half-diameter beyond a
// surface's sphere draws the profile as far as the sphere reaches. Throws
// IndexError for a bad surface count.
void DrawLayout(const Design& d, const LayoutGeometry& g, const ViewWindow& view,
                const LayoutSettings& s, LayoutPicture& out);

// One ray of a layout drawing: started at height y in the vertex plane of
// surface 1 with the direction (l, m, n), traced with the kernel's
// per-surface record into `path` and, unless a rim stopped it or it missed
// a surface, landed on the flat image plane `imageDistance` behind the last
// vertex (the kernel's RayX, RayY, RayZ then hold the landing point).
// `rimMargin` as Kernel::TraceSurfacesRecorded takes it.
enum class DrawnRayEnd { Image, Stopped, Failed };
struct DrawnRay {
    DrawnRayEnd end = DrawnRayEnd::Image;
    int last = 0; // the last surface the drawn path reaches
};
DrawnRay TraceDrawnRay(Kernel& kernel, RayPath& path, double y, double l, double m, double n,
                       bool stopAtRim, double imageDistance,
                       const std::vector<PathStep>& steps = {}, double rimMargin = 0);

// The field of the beams: the full field (the Y half-field angle in degrees,
// or the object height for a finite object) reduced by v tenths.
double BeamField(double fullField, int fieldReduction);

} // namespace voran
