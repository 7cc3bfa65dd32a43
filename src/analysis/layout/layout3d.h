// The three-dimensional layout: every surface as a mesh of rings and arms,
// drawn as a wire frame or as filled facets in the painter's order, with an
// axial and a field fan of real rays, all turned by three view angles and
// projected orthographically. The result is data that a window only paints.
//
// The geometry is the layout engine's; the image distance it draws stays an
// argument, the design is never written.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/layout/layout_engine.h"
#include "common/view3d.h"

namespace voran {

enum class Layout3DModel { WireFrame, Solid, Shaded };

// What the user chose in the 3-D layout window.
struct Layout3DSettings {
    int angleX = 185, angleY = 230, angleZ = 170; // view angles, degrees
    int armCount = 24, ringCount = 8;
    int background = 0; // 0 white, 1 black, 2 grey
    bool half = true;   // one quarter cut away
    Layout3DModel model = Layout3DModel::WireFrame;
    int raysPerHalfFan = 1;    // n: each fan has 2n + 1 rays; 0 draws none
    double fieldAngleY = 0;    // degrees, object at infinity
    bool plotVignetted = true; // rays go on through rims and screens
};

// The default view window: twice as wide as high, centred on the middle of
// the design (CentreZ) and the axis.
ViewWindow FullView3D(const LayoutGeometry& g);
// The axial place drawn at the origin of the view.
double CentreZ(const LayoutGeometry& g);

// The view turn of the 3-D layout: about z by C, then x by A, then y by B
// (radians), each turning the point towards the positive axes.
Mat3 LayoutViewRotation(double A, double B, double C);
Vec3 RotatePointXYZ(double A, double B, double C, const Vec3& p);

// True when, for the view angles X and Y in degrees, the surfaces are seen
// from behind and so are filled from the first to the last.
bool SeenFromBehind(int x, int y);
// The first arm drawn: the first quadrant is left out of the "Half" section.
int FirstArm(int armCount, bool half);

// The colour of a facet from its points a, b, c (in the turned frame): a
// diffuse and a specular part for a light at (0, |T|/2, -5 |T|). `cosine`
// is the cosine that decides whether a lens facet is seen (> 0). A facet
// whose points give no normal has valid false.
struct FacetShade {
    std::int32_t rgb = 0;
    double cosine = 0;
    bool valid = false;
};
FacetShade ShadeFacet(const Vec3& a, const Vec3& b, const Vec3& c, double totalTrack);

enum class Layout3DLineKind { ScaleBar, Mesh, Edge, AxialRay, FieldRay };

struct Layout3DLine {
    LayoutPoint from, to;
    std::int32_t rgb = 0;
    int width = 1;
    Layout3DLineKind kind = Layout3DLineKind::Mesh;
    int ray = -1; // rays: the ray's number in its fan
};

// A filled (or outlined) quadrilateral, in user coordinates.
struct Layout3DFacet {
    std::array<LayoutPoint, 4> corners{};
    std::int32_t fill = 0, outline = 0;
    bool filled = true;
    int surface = 0;
};

struct Layout3DPicture {
    ViewWindow view;
    std::int32_t background = 0xFFFFFF;
    std::vector<Layout3DFacet> facets; // painted first, in order
    std::vector<Layout3DLine> lines;   // then these, in order
    std::vector<LayoutText> texts;
    std::string totalTrack;      // with 2 decimals
    int raysDrawn = 0;           // rays that reached the image plane
    int raysStopped = 0;         // rays a rim or a screen stopped
    int raysFailed = 0;          // rays that missed a surface
    int facetsWithoutNormal = 0; // facets of no area, left out
    int surfacesCut = 0;         // surfaces wider than their sphere, drawn as far as it reaches

    void clear();
};

// Draws the design for the view window `view` into `out` (cleared first).
// A ray that misses a surface ends alone and is counted. Throws IndexError
// for a surface count outside 1..100 or a geometry of another design.
void DrawLayout3D(const Design& d, const LayoutGeometry& g, const ViewWindow& view,
                  const Layout3DSettings& s, Layout3DPicture& out);

} // namespace voran
