#include "analysis/layout/element.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "common/errors.h"
#include "common/number_text.h"
#include "glass/catalog.h"
#include "model/edge_contact.h"
#include "model/medium_index.h"

namespace voran {

namespace {

constexpr double kPi = 3.14159265358979;
// A radius beyond this is a plane on the sheets.
constexpr double kFlatRadius = 9999999;
// The sheet describes lenses whose surfaces lie within 1..20.
constexpr int kHighestSheetSurface = 20;
constexpr int kProfilePoints = 201;

constexpr std::int32_t kBlack = Rgb(0, 0, 0);
constexpr std::int32_t kGlass = Rgb(0, 0, 200);
constexpr std::int32_t kHoleFace = Rgb(0, 250, 250);
constexpr std::int32_t kMirrorFace = Rgb(100, 100, 100);
constexpr std::int32_t kExtension = Rgb(120, 120, 120);
constexpr std::int32_t kTableTitle = Rgb(200, 0, 0);

using Style = ElementLineStyle;

double HalfDiameterOf(const Design& d, int s) { return d.HalfDiameter[s].toNumber(); }

// A typed number; 0 for a text beyond a double's range.
double NumberOf(const std::string& text) {
    try {
        return Val(text);
    } catch (const VoranError&) {
        return 0;
    }
}

// A typed surface number (nearest whole number, halves to even); empty when
// it is negative, beyond the design, or no number a double holds.
std::optional<int> SurfaceNumber(const std::string& text, int surfaceCount) {
    double v = 0;
    try {
        v = RoundHalfEven(Val(text));
    } catch (const VoranError&) {
        return std::nullopt;
    }
    if (v < 0 || v > surfaceCount) return std::nullopt;
    return static_cast<int>(v);
}

std::string Fixed(double v, int decimals) { return FixedText(v, decimals); }

// ---------------------------------------------------------------- sketch

// Adds lines and texts to a picture.
struct Sketch {
    ElementPicture& p;

    void line(std::initializer_list<ElementPoint> points, std::int32_t rgb, int width,
              Style style = Style::Solid) {
        p.lines.push_back({std::vector<ElementPoint>(points), rgb, width, style});
    }
    void text(double x, double y, std::string t, std::int32_t rgb = kBlack, bool rotated = false) {
        // Filled in place: gcc 12 misreads a braced temporary's copy here.
        ElementText& e = p.texts.emplace_back();
        e.x = x;
        e.y = y;
        e.text = std::move(t);
        e.rgb = rgb;
        e.rotated = rotated;
    }
    // An open triangle at a dimension line's tip.
    void arrowhead(double x, double y) {
        line({{x, y}, {1.02 * x, 0.95 * y}, {0.98 * x, 0.95 * y}, {x, y}}, kBlack, 1);
    }
};

// The view window -1.5 E .. 1.5 E both ways, y upwards.
void SetView(ElementPicture& p, double extent) {
    p.left = -1.5 * extent;
    p.top = 1.5 * extent;
    p.right = 1.5 * extent;
    p.bottom = -1.5 * extent;
}

// A profile drawn as segments: each segment takes the look of its end point,
// and runs of one look become one polyline.
struct ProfileLook {
    std::int32_t rgb;
    int width;
    Style style;
    bool drawn;
};
void AddProfile(ElementPicture& p, const std::vector<ElementPoint>& points,
                const std::vector<ProfileLook>& looks) {
    for (std::size_t k = 1; k < points.size(); ++k) {
        const ProfileLook& look = looks[k];
        if (!look.drawn) continue;
        ElementLine* last = p.lines.empty() ? nullptr : &p.lines.back();
        const bool joins = last && k > 1 && looks[k - 1].drawn && last->rgb == look.rgb &&
                           last->width == look.width && last->style == look.style &&
                           last->points.back().x == points[k - 1].x &&
                           last->points.back().y == points[k - 1].y;
        if (joins)
            last->points.push_back(points[k]);
        else
            p.lines.push_back({{points[k - 1], points[k]}, look.rgb, look.width, look.style});
    }
}

// The 201 heights of a drawn profile, from +h down to -h, added up in single
// precision as the drawing has always stepped them.
std::vector<float> ProfileHeights(double halfDiameter) {
    std::vector<float> y(kProfilePoints + 1);
    const float hd = static_cast<float>(halfDiameter);
    const float step = -hd / 100;
    float v = hd;
    for (int k = 1; k <= kProfilePoints; ++k) {
        y[static_cast<std::size_t>(k)] = v;
        v += step;
    }
    y[0] = y[1];
    return y;
}

// The five dimensions both drawings carry: the face diameter (left), the
// hole diameter, the back diameter (right), the centre thickness (below) and
// the edge thickness (above).
struct Dimensions {
    double faceX, faceHalf;         // the face's rim at (faceX, +-faceHalf)
    double hole, holeX;             // hole diameter (0: none), where its extension lines start
    double backX, backHalf;         // the back's rim
    double centreFrom, centreTo;    // the centre thickness between these x
    double centre;                  // its label
    double edgeFrom, edgeTo, edgeY; // the edge thickness between these x, from height edgeY
    double edge;                    // its label
    double edgeLabelX;
};

void AddDimensions(ElementPicture& p, const Dimensions& m) {
    Sketch s{p};
    const double vl = p.left, vr = p.right, vt = p.top, vb = p.bottom;
    const double a = m.faceHalf, b = m.backHalf, r = m.hole / 2;
    // Face diameter.
    s.line({{m.faceX, a}, {0.8 * vl, a}}, kExtension, 1, Style::Dot);
    s.line({{m.faceX, -a}, {0.8 * vl, -a}}, kExtension, 1, Style::Dot);
    s.line({{0.8 * vl, -a}, {0.8 * vl, a}}, kBlack, 1);
    s.arrowhead(0.8 * vl, a);
    s.arrowhead(0.8 * vl, -a);
    s.text(0.86 * vl, 0, Fixed(2 * a, 3), kBlack, true);
    // Hole diameter.
    if (m.hole > 0) {
        s.line({{m.holeX, r}, {0.6 * vl, r}}, kExtension, 1);
        s.line({{m.holeX, -r}, {0.6 * vl, -r}}, kExtension, 1);
        s.line({{0.6 * vl, -r}, {0.6 * vl, r}}, kBlack, 1);
        s.text(0.66 * vl, 0, Fixed(m.hole, 3), kBlack, true);
    }
    // Back diameter.
    s.line({{m.backX, b}, {0.9 * vr, b}}, kExtension, 1, Style::Dot);
    s.line({{m.backX, -b}, {0.9 * vr, -b}}, kExtension, 1, Style::Dot);
    s.line({{0.9 * vr, -b}, {0.9 * vr, b}}, kBlack, 1);
    s.arrowhead(0.9 * vr, b);
    s.arrowhead(0.9 * vr, -b);
    s.text(0.84 * vr, 0, Fixed(2 * b, 3), kBlack, true);
    // Centre thickness.
    s.line({{m.centreFrom, 0}, {m.centreFrom, 0.85 * vb}}, kExtension, 1, Style::Dot);
    s.line({{m.centreTo, 0}, {m.centreTo, 0.85 * vb}}, kExtension, 1, Style::Dot);
    s.line({{m.centreTo, 0.85 * vb}, {m.centreFrom, 0.85 * vb}}, kBlack, 1);
    s.text(0, 0.87 * vb, Fixed(m.centre, 3));
    // Edge thickness.
    s.line({{m.edgeFrom, m.edgeY}, {m.edgeFrom, 0.85 * vt}}, kExtension, 1, Style::Dot);
    s.line({{m.edgeTo, m.edgeY}, {m.edgeTo, 0.85 * vt}}, kExtension, 1, Style::Dot);
    s.line({{m.edgeTo, 0.85 * vt}, {m.edgeFrom, 0.85 * vt}}, kBlack, 1);
    s.text(m.edgeLabelX, 0.93 * vt, Fixed(m.edge, 3));
}

// Where the sheet's three columns end on its 1000 x 1000 scale: the two
// column rules and the right edge.
constexpr double kSheetColumnEnds[] = {330, 670, 1000};

// The sheet's frame: a heading rule and two column rules.
void StartSheet(ElementPicture& p) {
    p.left = 0;
    p.top = 0;
    p.right = 1000;
    p.bottom = 1000;
    Sketch s{p};
    s.line({{0, 120}, {1000, 120}}, kBlack, 1);
    for (const double x : {kSheetColumnEnds[0], kSheetColumnEnds[1]})
        s.line({{x, 0}, {x, 1000}}, kBlack, 1);
}

// Each text of a sheet ends within its column: a typed material name may be
// longer than the column holds.
void KeepTextsInColumns(ElementPicture& p) {
    for (ElementText& t : p.texts)
        for (const double end : kSheetColumnEnds)
            if (t.x < end) {
                t.right = end;
                break;
            }
}

const char* SheetTypeText(float type) {
    if (type == 1) return "SPHERE";
    if (type == 2) return "CONIC";
    if (type == 3) return "HIGH-ORDER";
    return "";
}

std::string RadiusText(double r) {
    return std::fabs(r) > kFlatRadius ? "INFINITY" : Fixed(std::fabs(r), 3);
}

// The sag table of surface s on a 500 x 500 scale: 5 decimals for a conic,
// 6 for a high-order face; `plainHeights` writes the heights without the
// leading blank of the compact form.
ElementPicture SagTable(const Design& d, int s, bool plainHeights) {
    ElementPicture p;
    if (!(HalfDiameterOf(d, s) > 0)) return p; // no step to take
    const std::vector<SagRow> rows = SagTableRows(d, s);
    p.right = 500;
    p.bottom = 500;
    Sketch k{p};
    k.text(20, 5, " ASPHERIC  SURF.  SAGITTAS  ", kTableTitle);
    k.text(20, 50, " Y (mm.)     Z (sag.)", kTableTitle);
    const int decimals = d.SurfaceType[s] == 2 ? 5 : 6;
    double v = 100;
    for (const SagRow& row : rows) {
        k.text(10, v, plainHeights ? PlainDouble(row.y) : StrDouble(row.y));
        k.text(200, v, Fixed(row.sag, decimals));
        v += 35;
    }
    return p;
}

bool Aspheric(const Design& d, int s) { return d.SurfaceType[s] == 2 || d.SurfaceType[s] == 3; }

} // namespace

// ---------------------------------------------------------------- shared

double CapVolume(double a, double s) { return kPi / 2 * a * a * s + kPi / 6 * s * s * s; }

std::vector<SagRow> SagTableRows(const Design& d, int s) {
    std::vector<SagRow> rows;
    const double hd = HalfDiameterOf(d, s);
    if (!(hd > 0)) return rows; // a step of 0 or less would never end
    const double step = hd / 10;
    for (double y = 0; y <= hd + 1; y += step) {
        try {
            rows.push_back({y, static_cast<float>(SurfaceSag(d, s, y))});
        } catch (const MathError&) {
            break; // beyond the surface's reach: the table ends here
        }
    }
    return rows;
}

// ---------------------------------------------------------------- lens

LensFigures ComputeLensFigures(const Design& d, int f, double holeDiameter) {
    const int b = f + 1;
    LensFigures r;
    const double aF = HalfDiameterOf(d, f), aB = HalfDiameterOf(d, b);
    const double t = d.Thickness[f];
    r.frontEdgeSag = static_cast<float>(SurfaceSag(d, f, aF));
    r.backEdgeSag = static_cast<float>(SurfaceSag(d, b, aB));
    r.edgeThickness = static_cast<float>(std::fabs(t - r.frontEdgeSag + r.backEdgeSag));
    r.frontCap = CapVolume(aF, r.frontEdgeSag);
    r.backCap = CapVolume(aB, r.backEdgeSag);
    const double a = std::fabs(aF) >= std::fabs(aB) ? aF : aB;
    r.cylinder = kPi * a * a * r.edgeThickness;
    // The glass lies between the front face and the back face in the
    // direction the light travels: behind a mirror (negative thickness) that
    // is towards -z, and each cap counts the other way round.
    r.reversed = d.SurfaceIndexWL1[f] <= 0;
    const double orientation = t < 0 ? -1 : 1;
    const double lens = r.cylinder + orientation * (r.frontCap - r.backCap);
    r.holeRadius = holeDiameter / 2;
    if (std::fabs(holeDiameter) > 0) {
        const double h = r.holeRadius;
        r.frontHoleSag = SurfaceSag(d, f, h);
        r.backHoleSag = SurfaceSag(d, b, h);
        const double wall = t - r.frontHoleSag + r.backHoleSag;
        r.holeVolume = orientation * (kPi * h * h * wall + CapVolume(h, r.frontHoleSag) -
                                      CapVolume(h, r.backHoleSag));
    }
    r.volume = std::fabs(lens) - std::fabs(r.holeVolume);

    // Glass data: Nd and Vd from the d, C and F lines, the weight from the
    // catalog's density. Whatever cannot be looked up stays empty.
    if (const Catalog* c = CatalogForMedium(d.MediumSource[f])) {
        r.glassName = d.glassNames(c->mediumCode)[f].toText();
        try {
            GlassRegisters g;
            const auto nd = MediumIndexAt(d, g, f, 0.58756f);
            const auto nC = MediumIndexAt(d, g, f, 0.65627f);
            const auto nF = MediumIndexAt(d, g, f, 0.48613f);
            if (nd && nC && nF) {
                r.nd = std::fabs(*nd);
                r.vd = (*r.nd - 1) / (std::fabs(*nF) - std::fabs(*nC));
                if (CatalogExpansion(g, *c) && g.GlassDensity > 0)
                    r.weight = r.volume * g.GlassDensity / 1000;
            }
        } catch (const VoranError&) {
            r.nd.reset();
            r.vd.reset();
            r.weight.reset();
        }
    }
    return r;
}

namespace {

// The lens sheet: the surfaces in the outer columns (the back surface on the
// left for a reversed lens), the material in the middle.
ElementPicture LensSheet(const Design& d, int f, const LensFigures& r, double hole) {
    ElementPicture p;
    StartSheet(p);
    Sketch s{p};
    s.text(50, 10, " LEFT  Surf.   ");
    s.text(400, 10, "MATERIAL  Data ");
    s.text(750, 10, "RIGHT  Surf.");
    const int b = f + 1;
    auto column = [&](int surface, bool left) {
        const double lx = left ? 10 : 680, vx = left ? 140 : 840;
        const bool front = surface == f;
        const double radius = d.Radius[surface];
        s.text(lx, 200, front ? "Surf. Type " : "Surf.Type ");
        s.text(vx, 200, SheetTypeText(d.SurfaceType[surface]));
        s.text(lx, 300, "Diameter");
        s.text(vx, 300, Fixed(2 * HalfDiameterOf(d, surface), 3));
        s.text(lx, 400, "Curv.Rad. ");
        s.text(vx, 400, RadiusText(radius));
        s.text(lx, 500, "Curv. Type ");
        // An undefined medium before the lens leaves its curvature unnamed.
        const bool named = (!front && !r.reversed) || d.SurfaceIndexWL1[f - 1] != 0;
        if (std::fabs(radius) > kFlatRadius)
            s.text(vx, 500, "FLAT");
        else if (named && radius != 0)
            s.text(vx, 500, (radius > 0) == left ? "CONVEX" : "CONCAVE");
        s.text(lx, 600, "Sagitta ");
        s.text(vx, 600, Fixed(std::fabs(front ? r.frontEdgeSag : r.backEdgeSag), 4));
    };
    column(r.reversed ? b : f, true);
    column(r.reversed ? f : b, false);

    const int medium = d.MediumSource[f];
    if (CatalogForMedium(medium)) {
        s.text(340, 200, "Glass type");
        s.text(500, 200, r.glassName);
        s.text(340, 300, "Nd");
        if (r.nd) s.text(500, 300, Fixed(*r.nd, 6));
        s.text(340, 400, "Vd");
        if (r.vd) s.text(500, 400, Fixed(*r.vd, 2));
    } else if (medium == static_cast<int>(MediumCode::Direct)) {
        s.text(340, 200, "Glass USER GLASS");
    }
    s.text(340, 500, "Axial Thick.");
    s.text(500, 500, Fixed(std::fabs(d.Thickness[f]), 3));
    s.text(340, 600, "Edge Thick.");
    s.text(500, 600, Fixed(r.edgeThickness, 3));
    s.text(340, 700, "VOLUME[mm3]");
    s.text(500, 700, Fixed(r.volume, 2));
    s.text(340, 800, "WEIGHT [g]");
    if (r.weight) s.text(500, 800, Fixed(*r.weight, 3));
    if (hole > 0) {
        s.text(340, 900, "HOLE DIAM.");
        s.text(500, 900, Fixed(hole, 2));
    }
    KeepTextsInColumns(p);
    return p;
}

// The lens section from surface f to surface b: each face as the trace sees
// it, the rims, the hole walls and the dimensions. Stops at a face that does
// not reach its half-diameter (MathError), keeping what was drawn.
void DrawLensSection(const Design& d, int f, int b, double hole, ElementPicture& p) {
    Sketch s{p};
    s.line({{0.2 * p.left, 0}, {0.4 * p.right, 0}}, kBlack, 1, Style::DashDot);
    const double t = d.Thickness[f];
    const double r = hole / 2;
    // Vertex positions: a group lies at its cumulative thicknesses; a single
    // surface's rims run one thickness long.
    std::vector<double> vertex(static_cast<std::size_t>(b - f + 1), 0.0);
    for (int k = f + 1; k <= b; ++k)
        vertex[static_cast<std::size_t>(k - f)] =
            vertex[static_cast<std::size_t>(k - f - 1)] + d.Thickness[k - 1];
    const double backVertex = b == f ? t : vertex.back();
    // Profile points, axial distance from each vertex.
    std::vector<std::vector<double>> outline;
    for (int k = f; k <= b; ++k) {
        const double hd = HalfDiameterOf(d, k);
        const std::vector<float> heights = ProfileHeights(hd);
        std::vector<ElementPoint> points(heights.size());
        std::vector<ProfileLook> looks(heights.size());
        std::vector<double> z(heights.size());
        const double at = vertex[static_cast<std::size_t>(k - f)];
        for (std::size_t j = 1; j < heights.size(); ++j) {
            const double y = heights[j];
            z[j] = SurfaceSag(d, k, y);
            points[j] = {z[j] + at, y};
            // Inside the hole the face is drawn thin and dashed.
            looks[j] = std::fabs(y) <= std::fabs(r) ? ProfileLook{kHoleFace, 1, Style::Dash, true}
                                                    : ProfileLook{kGlass, 2, Style::Solid, true};
        }
        z[0] = z[1];
        points[0] = points[1];
        AddProfile(p, points, looks);
        outline.push_back(std::move(z));
    }
    const std::vector<double>& zf = outline.front();
    const std::vector<double>& zb = outline.back();
    const double hdF = HalfDiameterOf(d, f), hdB = HalfDiameterOf(d, b);
    const double backRimTop = zb[1] + backVertex, backRimBottom = zb[kProfilePoints] + backVertex;
    if (hdF >= hdB) {
        s.line({{zf[1], hdF}, {backRimTop, hdF}, {backRimTop, hdB}}, kGlass, 2);
        s.line({{zf[kProfilePoints], -hdF}, {backRimBottom, -hdF}, {backRimBottom, -hdB}}, kGlass,
               2);
    } else {
        s.line({{backRimTop, hdB}, {zf[1], hdB}, {zf[1], hdF}}, kGlass, 2);
        s.line({{backRimBottom, -hdB}, {zf[kProfilePoints], -hdB}, {zf[kProfilePoints], -hdF}},
               kGlass, 2);
    }
    if (hole > 0) {
        const double front = SurfaceSag(d, f, r), back = SurfaceSag(d, b, r) + backVertex;
        s.line({{front, r}, {back, r}}, kGlass, 2);
        s.line({{front, -r}, {back, -r}}, kGlass, 2);
    }
    Dimensions m{};
    m.faceX = zf[1];
    m.faceHalf = hdF;
    m.hole = hole;
    m.holeX = zf[100];
    m.backX = zb[1] + backVertex;
    m.backHalf = hdB;
    m.centreFrom = zf[100];
    m.centreTo = zb[100] + backVertex;
    m.centre = std::fabs(backVertex);
    m.edgeFrom = zf[1];
    m.edgeTo = zb[1] + backVertex;
    m.edgeY = std::max(hdF, hdB);
    m.edge = static_cast<float>(std::fabs(backVertex - zf[1] + zb[1]));
    m.edgeLabelX = RoundDecimals(zf[3], 2);
    AddDimensions(p, m);
}

} // namespace

LensElementResult DrawLensElement(const Design& d, const std::string& frontText,
                                  const std::string& backText, const std::string& holeText) {
    LensElementResult res;
    const int n = d.SurfaceCount;
    const auto f = SurfaceNumber(frontText, n), b = SurfaceNumber(backText, n);
    if (!f || !b) {
        res.refused = kInvalidSurfaceEntry;
        return res;
    }
    if (*f > *b) {
        res.refused = kBackBeforeFront;
        return res;
    }
    res.front = *f;
    res.back = *b;
    if (n < 2) res.notice = kOneSurfaceSystem;
    // A typed hole is a diameter whatever its sign.
    const double hole = static_cast<float>(std::fabs(NumberOf(holeText)));
    if (*f == 0) return res; // no lens starts at the object

    // The sheet: a single lens within the first 20 surfaces.
    if (n >= 2 && *b == *f + 1 && *b <= kHighestSheetSurface) {
        try {
            const LensFigures figures = ComputeLensFigures(d, *f, hole);
            res.sheet = LensSheet(d, *f, figures, hole);
            const int tableSurface = Aspheric(d, *f) ? *f : Aspheric(d, *b) ? *b : 0;
            if (tableSurface) res.sagTable = SagTable(d, tableSurface, true);
            res.sagTableWritten = true;
            res.figures = figures;
        } catch (const VoranError&) {
            // A face that does not reach its rim or the hole: no sheet.
        }
    }

    try {
        double extent = 0;
        double length = 0;
        for (int s = *f; s <= *b; ++s) {
            extent = std::max(extent, HalfDiameterOf(d, s));
            if (s < *b || *b == *f) length += d.Thickness[s];
        }
        extent = std::max(extent, std::fabs(length));
        if (!(extent > 0)) return res; // nothing to scale a picture to
        SetView(res.drawing, extent);
        DrawLensSection(d, *f, *b, hole, res.drawing);
        res.drawingComplete = true;
    } catch (const VoranError&) {
    }
    return res;
}

// ---------------------------------------------------------------- mirror

MirrorFigures ComputeMirrorFigures(const Design& d, int s, double t, double holeDiameter,
                                   double density) {
    MirrorFigures m;
    const double a = HalfDiameterOf(d, s);
    m.edgeSag = SurfaceSag(d, s, a);
    // The blank is drawn with its back to the right: a face that light meets
    // travelling -z (index after it positive) is turned round, so its sag as
    // carried is the design's with the sign changed; shownSag is the face's
    // depth at the rim seen from the back's side.
    const double turn = d.SurfaceIndexWL1[s] > 0 ? -1 : 1;
    auto shown = [&](double sag) { return -turn * sag; };
    m.shownSag = shown(m.edgeSag);
    m.edgeThickness = t + m.shownSag;
    // The material between the face and the back: the cylinder to the rim's
    // depth less the dish (or plus the dome) the face cuts.
    const double blank = kPi * a * a * m.edgeThickness - CapVolume(a, m.shownSag);
    const double r = holeDiameter / 2;
    if (holeDiameter != 0) {
        const double holeSag = shown(SurfaceSag(d, s, r));
        m.holeVolume = kPi * r * r * (t + holeSag) - CapVolume(r, holeSag);
    }
    m.volume = std::fabs(blank) - std::fabs(m.holeVolume);
    m.density = density == 0 ? 2.5 : density;
    m.weight = m.volume * m.density / 1000;
    return m;
}

namespace {

ElementPicture MirrorSheet(const Design& d, int s, double t, double hole,
                           const std::string& material, const MirrorFigures& m) {
    ElementPicture p;
    StartSheet(p);
    Sketch k{p};
    k.text(50, 10, " MIRROR SURF.   ");
    k.text(400, 10, "MATERIAL  Data ");
    const double radius = d.Radius[s];
    const double before = d.SurfaceIndexWL1[s - 1];
    std::string curvature;
    if (std::fabs(radius) > kFlatRadius)
        curvature = "FLAT";
    else if ((radius > 0 && before > 0) || (radius < 0 && before < 0))
        curvature = "CONVEX";
    else if ((radius < 0 && before > 0) || (radius > 0 && before < 0))
        curvature = "CONCAVE";
    const std::string rows[6][4] = {
        {"Surf. Type ", SheetTypeText(d.SurfaceType[s]), "Material type", material},
        {"Diameter", Fixed(2 * HalfDiameterOf(d, s), 3), "Edge Thick.", Fixed(m.edgeThickness, 4)},
        {"Curv.Rad. ", RadiusText(radius), "Axial Thick.", Fixed(t, 4)},
        {"Curv. Type ", curvature, "Hole Diam.", Fixed(hole, 3)},
        {"Sagitta ", Fixed(std::fabs(m.edgeSag), 4), "Volume[mm3]", Fixed(m.volume, 2)},
        {"Conic Const. ", Fixed(d.Conic[s], 6), "Weight[g]", Fixed(m.weight, 2)}};
    double y = 200;
    for (const auto& row : rows) {
        k.text(10, y, row[0]);
        k.text(150, y, row[1]);
        k.text(340, y, row[2]);
        k.text(500, y, row[3]);
        y += 100;
    }
    KeepTextsInColumns(p);
    return p;
}

// The blank's section: the face, the edges, the flat back, the hole walls and
// the dimensions. Stops where the face does not reach (MathError), keeping
// what was drawn.
void DrawMirrorSection(const Design& d, int s, double t, double hole, const MirrorFigures& m,
                       ElementPicture& p) {
    Sketch k{p};
    const double a = HalfDiameterOf(d, s);
    const double r = hole / 2;
    const double turn = d.SurfaceIndexWL1[s] > 0 ? -1 : 1;
    const std::vector<float> heights = ProfileHeights(a);
    std::vector<ElementPoint> points(heights.size());
    std::vector<ProfileLook> looks(heights.size());
    for (std::size_t j = 1; j < heights.size(); ++j) {
        const double y = heights[j];
        points[j] = {turn * SurfaceSag(d, s, y), y};
        // The face is not drawn across the hole.
        looks[j] = {kMirrorFace, 2, Style::Solid, std::fabs(y) > std::fabs(r)};
    }
    points[0] = points[1];
    AddProfile(p, points, looks);
    const double z1 = points[1].x, z201 = points[kProfilePoints].x;
    k.line({{z1, a}, {t, a}}, kBlack, 2);
    k.line({{z201, -a}, {t, -a}, {t, -r}}, kBlack, 2);
    k.line({{t, a}, {t, r}}, kBlack, 2);
    if (hole > 0) {
        const double zh = turn * SurfaceSag(d, s, r);
        k.line({{t, r}, {zh, r}}, kBlack, 2);
        k.line({{t, -r}, {zh, -r}}, kBlack, 2);
    }
    Dimensions dm{};
    dm.faceX = z1;
    dm.faceHalf = a;
    dm.hole = hole;
    dm.holeX = points[100].x;
    dm.backX = t;
    dm.backHalf = a;
    dm.centreFrom = 0;
    dm.centreTo = t;
    dm.centre = t;
    dm.edgeFrom = z1;
    dm.edgeTo = t;
    dm.edgeY = a;
    dm.edge = m.edgeThickness;
    dm.edgeLabelX = RoundDecimals(points[3].x, 2);
    AddDimensions(p, dm);
}

} // namespace

MirrorElementResult DrawMirrorElement(const Design& d, const std::string& surfaceText,
                                      const std::string& thicknessText, const std::string& holeText,
                                      const std::string& material, const std::string& densityText) {
    MirrorElementResult res;
    const auto s = SurfaceNumber(surfaceText, d.SurfaceCount);
    if (!s) {
        res.refused = kInvalidSurfaceEntry;
        return res;
    }
    const double t = static_cast<float>(NumberOf(thicknessText));
    if (t == 0) {
        res.refused = kInvalidMirrorThickness;
        return res;
    }
    res.surface = *s;
    if (*s == 0) return res; // no mirror at the object
    const double hole = static_cast<float>(std::fabs(NumberOf(holeText)));
    try {
        const double a = HalfDiameterOf(d, *s);
        SetView(res.drawing, std::max(std::fabs(a), std::fabs(t)));
        Sketch k{res.drawing};
        k.line({{0.2 * res.drawing.left, 0}, {0.4 * res.drawing.right, 0}}, kBlack, 1,
               Style::DashDot);
        const MirrorFigures m = ComputeMirrorFigures(d, *s, t, hole, NumberOf(densityText));
        res.figures = m;
        DrawMirrorSection(d, *s, t, hole, m, res.drawing);
        res.drawingComplete = true;
    } catch (const VoranError&) {
    }
    if (res.figures) {
        res.sheet = MirrorSheet(d, *s, t, hole, material, *res.figures);
        if (Aspheric(d, *s)) {
            res.sagTable = SagTable(d, *s, false);
            res.sagTableWritten = true;
        }
    }
    return res;
}

} // namespace voran
