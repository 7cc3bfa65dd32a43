// Element drawings: one lens (the glass between two surfaces) or one mirror
// blank behind a reflecting surface, drawn to scale with its dimensions, a
// data sheet (sags, thicknesses, volume, weight) and the sag table of an
// aspheric face. Every sag is the shape the trace meets (SurfaceSag).
// The computations read the design only and return the three pictures as
// polylines and texts; the window paints them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/design.h"

namespace voran {

// --- pictures -------------------------------------------------------------------

enum class ElementLineStyle { Solid, Dash, Dot, DashDot };

struct ElementPoint {
    double x = 0, y = 0;
};

// Lines wider than one pixel are drawn solid whatever their style.
struct ElementLine {
    std::vector<ElementPoint> points;
    std::int32_t rgb = 0; // red in the low byte
    int width = 1;        // pixels
    ElementLineStyle style = ElementLineStyle::Solid;
};

// Text with its top-left corner at (x, y); a rotated text is 9-point Arial
// turned 90 degrees, running upwards from (x, y). A text with a `right`
// ends before that x, in a smaller font where it must (a data sheet's
// column).
struct ElementText {
    double x = 0, y = 0;
    std::string text;
    std::int32_t rgb = 0;
    bool rotated = false;
    std::optional<double> right;
};

// A picture in its user scale: (left, top) is the top-left corner.
struct ElementPicture {
    double left = 0, top = 0, right = 1, bottom = 1;
    std::vector<ElementLine> lines;
    std::vector<ElementText> texts;
    bool empty() const { return lines.empty() && texts.empty(); }
};

// --- shared pieces ----------------------------------------------------------------

// The volume of a spherical cap of base radius a and signed height s, mm^3:
// (pi/2) a^2 s + (pi/6) s^3, with the sign of s.
double CapVolume(double a, double s);

// The rows of the sag table of surface s, y = 0, hd/10, ... up to hd + 1 (hd
// its half-diameter), sags in single precision; the table ends at the first
// height the surface cannot reach. Empty for a half-diameter of 0.
struct SagRow {
    double y;
    float sag;
};
std::vector<SagRow> SagTableRows(const Design& d, int s);

// The messages of a refused entry.
inline constexpr const char* kInvalidSurfaceEntry = "Error! Invalid surface entry.";
inline constexpr const char* kBackBeforeFront =
    "Error! Back surface number must be higher than Front surface.";
inline constexpr const char* kOneSurfaceSystem = "One surface system!";
inline constexpr const char* kInvalidMirrorThickness = "Error! Invalid mirror thickness value.";

// --- lens -------------------------------------------------------------------------

// The numbers of a single lens, surfaces F and F + 1 (mm, mm^3, g).
struct LensFigures {
    double frontEdgeSag = 0, backEdgeSag = 0; // at each surface's half-diameter
    double edgeThickness = 0;                 // |T - sF + sB|
    double frontCap = 0, backCap = 0;         // signed, with the sag's sign
    double cylinder = 0;                      // pi a^2 edge thickness, a the larger half-diameter
    double holeRadius = 0;
    double frontHoleSag = 0, backHoleSag = 0; // at the hole radius (0 without a hole)
    double holeVolume = 0;
    double volume = 0;     // the glass, hole removed
    bool reversed = false; // passed after a reflection: the sheet's columns swap
    // Glass data; empty where the medium has none (air, typed indices, a
    // glass its catalog does not hold, a catalog without densities).
    std::string glassName;
    std::optional<double> nd, vd, weight;
};

// The sags, thicknesses and volumes of the lens between surfaces f and f + 1
// with a central hole of diameter `holeDiameter`, and its glass data. The caps
// take their signs in the lens's own orientation, so a lens behind a mirror
// (negative thickness) has the volume it has in front of one. Throws
// MathError when a surface does not reach its half-diameter or the hole.
LensFigures ComputeLensFigures(const Design& d, int f, double holeDiameter);

struct LensElementResult {
    // A refused entry: the message to show; nothing else is set.
    std::string refused;
    // A message shown without ending the command ("One surface system!").
    std::string notice;
    int front = 0, back = 0;
    // For two consecutive surfaces within 1..20 whose sags could be taken.
    std::optional<LensFigures> figures;
    ElementPicture drawing, sheet, sagTable;
    // The sag table's picture is written anew (an empty table clears it);
    // otherwise it keeps what it showed.
    bool sagTableWritten = false;
    // The drawing ran to its end (false: a surface that does not reach its
    // half-diameter stopped it; what was drawn stays).
    bool drawingComplete = false;
};

// The lens entries as typed: front and back surface numbers and the hole
// diameter. Surface numbers are refused when negative or beyond the design
// (kInvalidSurfaceEntry) or when the front comes after the back
// (kBackBeforeFront). A front surface of 0 draws nothing. A back surface
// more than one behind the front draws the group at its cumulative
// thicknesses, without a sheet.
LensElementResult DrawLensElement(const Design& d, const std::string& front,
                                  const std::string& back, const std::string& hole);

// --- mirror -----------------------------------------------------------------------

struct MirrorFigures {
    double edgeSag = 0;       // design's sag at the half-diameter
    double shownSag = 0;      // the edge sag as the blank carries it: the face
                              // drawn with its back to the right
    double edgeThickness = 0; // t + shownSag
    double holeVolume = 0;
    double volume = 0;  // the blank, hole removed
    double density = 0; // the density used (2.5 for 0)
    double weight = 0;  // g
};

// The blank behind surface s: a cylinder of the surface's half-diameter, its
// face as the surface, a flat back at axial thickness t behind the vertex,
// less a cylindrical hole of diameter `holeDiameter`. Throws MathError when
// the face does not reach its rim or the hole.
MirrorFigures ComputeMirrorFigures(const Design& d, int s, double t, double holeDiameter,
                                   double density);

struct MirrorElementResult {
    std::string refused;
    int surface = 0;
    std::optional<MirrorFigures> figures;
    ElementPicture drawing, sheet, sagTable;
    bool sagTableWritten = false; // for a conic or high-order face
    bool drawingComplete = false;
};

// The mirror entries as typed: surface number, axial thickness, hole
// diameter, material and density. Refused: a surface number that is negative
// or beyond the design (kInvalidSurfaceEntry), a thickness of 0
// (kInvalidMirrorThickness). Surface 0 draws nothing.
MirrorElementResult DrawMirrorElement(const Design& d, const std::string& surface,
                                      const std::string& thickness, const std::string& hole,
                                      const std::string& material, const std::string& density);

} // namespace voran
