// The glass diagrams: every glass of the ticked catalogs as one point, at
// (vd, nd), at (vd, P F,e), or at two relative partial dispersions of typed
// wavelength pairs; the glass under the cursor; and the views the three
// windows show (the full view, fixed-size zooms, the accumulating zoom).
//
// A diagram keeps the points it drew, with the values it drew them at, and
// the read-out searches exactly those: a catalog ticked after the drawing is
// not searched, and a glass is never named where no point is shown.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "glassmaps/glass_data.h"

namespace voran {

struct Catalog;

enum class DiagramKind { NdVd, PFe, PvsP };

struct DiagramColour {
    int red, green, blue;
};

// One row of a diagram's catalog table: the order of drawing, labelling and
// searching.
struct DiagramCatalog {
    const Catalog& (*catalog)();
    const char* check;   // the check box's name
    const char* caption; // its caption
    DiagramColour point;
    DiagramColour name; // the zoomed Nd-vd diagram's glass names
    const char* prefix; // in front of the glass's name in the read-out
};
std::span<const DiagramCatalog> DiagramCatalogs(DiagramKind kind);

// One glass as drawn.
struct GlassPoint {
    int position = 0;           // in its catalog, from 1
    float x = 0, y = 0;         // where it is drawn
    float pickX = 0, pickY = 0; // what the read-out compares: vd to 2 and nd to 3 decimals (Nd-vd),
                                // vd to 2 decimals (P F,e), as drawn (P-P)
    float ve = 0;               // P-P: (n(0.546) - 1) / (nF - nC)
    std::string name;           // as the catalog lists it
    std::string displayName;    // as the index look-up gives it
};

// The points of one catalog (row `row` of its diagram's table).
struct CatalogPoints {
    int row = 0;
    std::vector<GlassPoint> points;
};

// The points of one catalog at the given conditions. A glass listed without
// data, one whose formula fails at a wavelength, and one with nF = nC give
// no point. For P-P, `wavelengths` are L1..L4 (y from L1, L2; x from L3, L4).
CatalogPoints ComputeCatalogPoints(DiagramKind kind, int row, const GlassConditions& conditions,
                                   const std::array<float, 4>& wavelengths = {});

// A view of the diagram: the values at the surface's edges.
struct DiagramView {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const DiagramView&) const = default;
};

// The full view of the Nd-vd and P F,e diagrams.
DiagramView FullView(DiagramKind kind);
// The fixed-size zoom about (x, y): 20 vd wide and 2 x 0.068 nd (Nd-vd) or
// 2 x 0.0037 P (P F,e) high.
DiagramView FixedZoom(DiagramKind kind, double x, double y);
// The P-P frame around the points: each positive extreme moved out by 0.5 %
// of its own value; a negative or zero one by 0.5 % of the points' extent on
// that axis (of the value, where the extent is 0); with no point, 0..1 on
// both axes.
DiagramView PvsPFrame(std::span<const CatalogPoints> drawn);
// The P-P zoom: `view` shrunk to 0.75 of its width and height about (x, y).
// The view stops shrinking once its half extent nears what single precision
// resolves about the point; it then only moves.
DiagramView PvsPZoom(const DiagramView& view, double x, double y);

// The glass under (x, y): in table order, the first position whose pick
// values lie strictly within the pick box; a later catalog with a hit wins.
struct GlassHit {
    int row = 0; // the catalog's row in its table
    const GlassPoint* point = nullptr;
};
std::optional<GlassHit> PickGlass(DiagramKind kind, std::span<const CatalogPoints> drawn,
                                  const DiagramView& view, double x, double y);
// The read-out text of a hit: the catalog's prefix and the glass's listed name.
std::string HitText(DiagramKind kind, const GlassHit& hit);

// The 24 wavelengths of the P-P lists, each text ending in a blank, and the
// rows chosen at first for ComboPX1, ComboPY1, ComboPX2, ComboPY2.
std::span<const char* const> PvsPWavelengthTexts();
inline constexpr std::array<int, 4> kPvsPDefaultRows{20, 10, 10, 4};

// The wavelength a P-P box's text stands for, or why it cannot be used: the
// whole text must be one number above 0 ('.' the decimal point, blanks
// ignored), so "1,5" is refused rather than read as 1.
struct TypedWavelength {
    float micrometres = 0;
    std::string error; // empty when usable
};
TypedWavelength ReadWavelength(const std::string& text);
// The error of a pair of usable wavelengths (the same twice), or empty.
std::string PairError(float first, float second);

} // namespace voran
