// Lens and mirror elements: volumes against the worked example and against a
// numerical integration of the faces, the sheets, the drawings' key
// coordinates, the sag tables and the refused entries.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "analysis/layout/element.h"
#include "common/number_text.h"
#include "model/edge_contact.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::MakeDesign;
using test::Srf;

constexpr double kPlane = 99999999990;

// The sag of a sphere of radius R at height h, positive for R > 0.
double SphereSag(double r, double h) {
    return r > 0 ? r - std::sqrt(r * r - h * h) : r + std::sqrt(r * r - h * h);
}

// The integral of 2 pi h thickness(h) from h0 to h1 (Simpson, 4000 steps).
double Solid(double h0, double h1, const std::function<double(double)>& thickness) {
    const int n = 4000;
    const double step = (h1 - h0) / n;
    double sum = 0;
    for (int k = 0; k <= n; ++k) {
        const double h = h0 + k * step;
        const double w = k == 0 || k == n ? 1 : (k % 2 ? 4 : 2);
        sum += w * 2 * M_PI * h * thickness(h);
    }
    return sum * step / 3;
}

// The text printed at (x, y) of a picture, or "<none>".
std::string TextAt(const ElementPicture& p, double x, double y) {
    for (const ElementText& t : p.texts)
        if (std::fabs(t.x - x) < 1e-9 && std::fabs(t.y - y) < 1e-9) return t.text;
    return "<none>";
}
bool HasText(const ElementPicture& p, const std::string& text, bool rotated) {
    for (const ElementText& t : p.texts)
        if (t.text == text && t.rotated == rotated) return true;
    return false;
}

// Object space in air, as a commit leaves it.
std::unique_ptr<Design> InAir(std::unique_ptr<Design> d) {
    for (int k = 1; k <= kMaxWavelengths; ++k)
        d->setIndex(k, 0, 1);
    return d;
}

// --------------------------------------------------------------------- lens

// A lens of surfaces 1 and 2 in air, SCHOTT N-BK7.
std::unique_ptr<Design> Lens(double r1, double r2, double t, double hd1 = 20, double hd2 = 20) {
    auto d = InAir(MakeDesign({Srf{r1, t, hd1, 1.5168}, Srf{r2, 0, hd2, 1}}));
    d->MediumSource[1] = 2;
    d->SurfaceGlassNameSchott[1] = Tagged::text("N-BK7");
    return d;
}

TEST(LensElement, TheWorkedBiconvexLensWithAndWithoutAHole) {
    auto d = Lens(100, -100, 5);
    const LensFigures r = ComputeLensFigures(*d, 1, 0);
    EXPECT_NEAR(r.frontEdgeSag, 2.0204, 5e-5);
    EXPECT_NEAR(r.backEdgeSag, -2.0204, 5e-5);
    EXPECT_NEAR(r.edgeThickness, 0.959, 5e-4);
    EXPECT_NEAR(r.frontCap, 1273.78, 5e-3);
    EXPECT_NEAR(-r.backCap, 1273.78, 5e-3);
    EXPECT_NEAR(r.cylinder, 1205.34, 5e-3);
    EXPECT_EQ(FixedText(r.volume, 2), "3752.90");
    ASSERT_TRUE(r.weight.has_value()) << "N-BK7 has a density of 2.51";
    EXPECT_EQ(FixedText(*r.weight, 3), "9.420");
    ASSERT_TRUE(r.nd && r.vd);
    EXPECT_NEAR(*r.nd, 1.5168, 1e-4);
    EXPECT_NEAR(*r.vd, 64.17, 0.02);

    const LensFigures h = ComputeLensFigures(*d, 1, 6);
    EXPECT_NEAR(h.frontHoleSag, 0.0450, 5e-5);
    EXPECT_NEAR(h.backHoleSag, -0.0450, 5e-5);
    EXPECT_EQ(FixedText(h.holeVolume, 2), "140.10");
    EXPECT_EQ(FixedText(h.volume, 2), "3612.80");
}

TEST(LensElement, VolumesEqualTheIntegralOfTheThicknessBetweenTheFaces) {
    // Equal half-diameters and spherical faces: caps on a cylinder are exact.
    struct Case {
        const char* what;
        double r1, r2, t, hole;
        bool reversed; // behind a mirror: light travels -z, thickness negative
    } cases[] = {
        {"biconvex", 100, -100, 5, 0, false},
        {"biconvex with a hole", 100, -100, 5, 6, false},
        {"biconcave", -100, 100, 3, 0, false},
        {"meniscus, convex front", 100, 150, 5, 0, false},
        {"meniscus, concave front", -150, -100, 5, 0, false},
        {"plano-convex", kPlane, -60, 6, 0, false},
        {"convex-plano with a hole", 60, kPlane, 6, 10, false},
        {"biconvex turned round", -100, 100, -5, 0, true},
        {"meniscus turned round with a hole", -100, -150, -5, 6, true},
    };
    const double a = 20;
    for (const Case& c : cases) {
        // A mirror first when the lens lies behind one.
        auto d = c.reversed ? MakeDesign({Srf{-400, -50, 40, -1}, Srf{c.r1, c.t, a, -1.5168},
                                          Srf{c.r2, 0, a, -1}})
                            : MakeDesign({Srf{c.r1, c.t, a, 1.5168}, Srf{c.r2, 0, a, 1}});
        const int f = c.reversed ? 2 : 1;
        const LensFigures r = ComputeLensFigures(*d, f, c.hole);
        const double want = Solid(c.hole / 2, a, [&](double h) {
            return std::fabs(c.t + SphereSag(c.r2, h) - SphereSag(c.r1, h));
        });
        EXPECT_NEAR(r.volume / want, 1, 1e-6) << c.what << ": " << r.volume << " vs " << want;
        EXPECT_EQ(r.reversed, c.reversed) << c.what;
    }
    // The worked lens turned round keeps its volume.
    auto turned =
        MakeDesign({Srf{-400, -50, 40, -1}, Srf{-100, -5, 20, -1.5168}, Srf{100, 0, 20, -1}});
    EXPECT_EQ(FixedText(ComputeLensFigures(*turned, 2, 0).volume, 2), "3752.90");
}

TEST(LensElement, GlassDataOnlyWhereTheCatalogHoldsIt) {
    struct Case {
        const char* what;
        int medium;
        const char* glass;
        bool nd, weight;
    } cases[] = {
        {"SCHOTT", 2, "N-BK7", true, true},
        {"OHARA", 3, "S-BAH10", true, true},
        {"CORNING: no densities", 5, "A63-65", true, false},
        {"HOYA: no densities", 6, "ADC1", true, false},
        {"CHENGDU without data", 9, "H-ZLAF75", false, false},
        {"CHENGDU", 9, "H-QF50", true, true},
        {"a glass SCHOTT does not hold", 2, "NO-SUCH", false, false},
        {"typed indices", 4, "", false, false},
        {"air", 0, "", false, false},
    };
    for (const Case& c : cases) {
        auto d = Lens(100, -100, 5);
        d->MediumSource[1] = static_cast<std::int16_t>(c.medium);
        if (c.medium != 4 && c.medium > 1) d->glassNames(c.medium)[1] = Tagged::text(c.glass);
        const LensFigures r = ComputeLensFigures(*d, 1, 0);
        EXPECT_EQ(r.nd.has_value(), c.nd) << c.what;
        EXPECT_EQ(r.vd.has_value(), c.nd) << c.what;
        EXPECT_EQ(r.weight.has_value(), c.weight) << c.what;
        EXPECT_EQ(FixedText(r.volume, 2), "3752.90") << c.what;
        // The sheet shows nothing where there is no value.
        const LensElementResult e = DrawLensElement(*d, "1", "2", "0");
        ASSERT_TRUE(e.figures) << c.what;
        EXPECT_EQ(TextAt(e.sheet, 500, 800) != "<none>", c.weight) << c.what;
        if (c.medium == 4) {
            EXPECT_EQ(TextAt(e.sheet, 340, 200), "Glass USER GLASS");
        }
        if (c.medium == 0) {
            EXPECT_EQ(TextAt(e.sheet, 340, 200), "<none>");
        }
    }
}

TEST(LensElement, SheetColumnsAndMaterial) {
    auto d = Lens(100, -100, 5);
    LensElementResult r = DrawLensElement(*d, "1", "2", "6");
    ASSERT_TRUE(r.refused.empty());
    const ElementPicture& s = r.sheet;
    for (double x : {140.0, 840.0}) {
        EXPECT_EQ(TextAt(s, x, 200), "SPHERE");
        EXPECT_EQ(TextAt(s, x, 300), "40.000");
        EXPECT_EQ(TextAt(s, x, 400), "100.000");
        EXPECT_EQ(TextAt(s, x, 500), "CONVEX") << "R < 0 reads convex on the right";
        EXPECT_EQ(TextAt(s, x, 600), "2.0204");
    }
    EXPECT_EQ(TextAt(s, 10, 200), "Surf. Type ");
    EXPECT_EQ(TextAt(s, 680, 200), "Surf.Type ");
    EXPECT_EQ(TextAt(s, 500, 200), "N-BK7");
    EXPECT_EQ(TextAt(s, 500, 500), "5.000");
    EXPECT_EQ(TextAt(s, 500, 600), "0.959");
    EXPECT_EQ(TextAt(s, 500, 700), "3612.80");
    EXPECT_EQ(TextAt(s, 500, 900), "6.00");

    // A meniscus reads convex then concave; a plane reads flat.
    d = Lens(100, 150, 5);
    r = DrawLensElement(*d, "1", "2", "0");
    EXPECT_EQ(TextAt(r.sheet, 140, 500), "CONVEX");
    EXPECT_EQ(TextAt(r.sheet, 840, 500), "CONCAVE");
    EXPECT_EQ(TextAt(r.sheet, 500, 900), "<none>") << "no hole row";
    d = Lens(kPlane, -60, 6);
    r = DrawLensElement(*d, "1", "2", "0");
    EXPECT_EQ(TextAt(r.sheet, 140, 400), "INFINITY");
    EXPECT_EQ(TextAt(r.sheet, 140, 500), "FLAT");

    // Behind a mirror the back surface takes the left column.
    auto turned =
        MakeDesign({Srf{-400, -50, 40, -1}, Srf{-100, -5, 20, -1.5168}, Srf{100, 0, 15, -1}});
    r = DrawLensElement(*turned, "2", "3", "0");
    EXPECT_EQ(TextAt(r.sheet, 140, 300), "30.000");
    EXPECT_EQ(TextAt(r.sheet, 840, 300), "40.000");
    EXPECT_EQ(TextAt(r.sheet, 140, 500), "CONVEX");
}

TEST(LensElement, DrawingOfTheWorkedLens) {
    auto d = Lens(100, -100, 5);
    const LensElementResult r = DrawLensElement(*d, "1", "2", "0");
    ASSERT_TRUE(r.drawingComplete);
    const ElementPicture& p = r.drawing;
    EXPECT_EQ(p.left, -30);
    EXPECT_EQ(p.top, 30);
    EXPECT_EQ(p.right, 30);
    EXPECT_EQ(p.bottom, -30);
    // The rims: horizontal at +-20 from the front edge to the back edge.
    int rims = 0;
    for (const ElementLine& l : p.lines) {
        if (l.width != 2 || l.points.size() != 3) continue;
        const double y = l.points[0].y;
        EXPECT_NEAR(std::fabs(y), 20, 1e-6);
        EXPECT_NEAR(l.points[0].x, 2.0204, 1e-4);
        EXPECT_NEAR(l.points[1].x, 2.9796, 1e-4);
        ++rims;
    }
    EXPECT_EQ(rims, 2);
    EXPECT_TRUE(HasText(p, "40.000", true)) << "both diameters, turned";
    EXPECT_EQ(TextAt(p, 0.86 * -30, 0), "40.000");
    EXPECT_EQ(TextAt(p, 0.84 * 30, 0), "40.000");
    EXPECT_EQ(TextAt(p, 0, 0.87 * -30), "5.000");
    EXPECT_TRUE(HasText(p, "0.959", false));
    EXPECT_FALSE(HasText(p, "6.000", true)) << "no hole dimension";

    // A hole: thin dashed face inside it, walls at +-3, its dimension.
    const LensElementResult h = DrawLensElement(*d, "1", "2", "6");
    int dashed = 0, walls = 0;
    for (const ElementLine& l : h.drawing.lines) {
        if (l.style == ElementLineStyle::Dash) {
            ++dashed;
            for (const ElementPoint& q : l.points)
                EXPECT_LE(std::fabs(q.y), 3.2 + 1e-6) << "from the last point outside";
        }
        if (l.width == 2 && l.points.size() == 2 && std::fabs(std::fabs(l.points[0].y) - 3) < 1e-9)
            ++walls;
    }
    EXPECT_EQ(dashed, 2) << "one dashed stretch per face";
    EXPECT_EQ(walls, 2);
    EXPECT_EQ(TextAt(h.drawing, 0.66 * -30, 0), "6.000");
}

TEST(LensElement, GroupsSingleSurfacesAndFacesThatDoNotReach) {
    auto triplet = test::CookeTriplet();
    // Surfaces 1 to 3 at their cumulative thicknesses, no sheet.
    LensElementResult r = DrawLensElement(*triplet, "1", "3", "0");
    EXPECT_TRUE(r.drawingComplete);
    EXPECT_FALSE(r.figures);
    EXPECT_TRUE(r.sheet.empty());
    EXPECT_EQ(TextAt(r.drawing, 0, 0.87 * r.drawing.bottom), FixedText(3.25896 + 6.00755, 3));
    // One surface: its rims one thickness long, no sheet.
    r = DrawLensElement(*triplet, "4", "4", "0");
    EXPECT_TRUE(r.drawingComplete);
    EXPECT_TRUE(r.sheet.empty());
    EXPECT_EQ(TextAt(r.drawing, 0, 0.87 * r.drawing.bottom), "4.750");
    // Past the first 20 surfaces there is no sheet.
    auto many = MakeDesign({});
    for (int s = 1; s <= 30; ++s) {
        many->Radius[s] = kPlane;
        many->Thickness[s] = 1;
        many->HalfDiameter[s] = Tagged::number(10);
        many->SurfaceType[s] = 1;
    }
    many->SurfaceCount = 30;
    EXPECT_FALSE(DrawLensElement(*many, "21", "22", "0").figures);
    EXPECT_FALSE(DrawLensElement(*many, "20", "21", "0").figures);
    EXPECT_TRUE(DrawLensElement(*many, "19", "20", "0").figures.has_value());
    // A face smaller than its rim: no sheet, the drawing stops there.
    auto steep = Lens(15, -100, 5);
    r = DrawLensElement(*steep, "1", "2", "0");
    EXPECT_FALSE(r.figures);
    EXPECT_FALSE(r.drawingComplete);
    EXPECT_FALSE(r.drawing.lines.empty()) << "the centre line and the face as far as it reaches";
}

TEST(LensElement, RefusedEntries) {
    auto d = test::CookeTriplet(); // 6 surfaces
    struct Case {
        const char* front;
        const char* back;
        const char* message;
    } cases[] = {
        {"9", "10", kInvalidSurfaceEntry},
        {"2", "9", kInvalidSurfaceEntry},
        {"-1", "2", kInvalidSurfaceEntry},
        {"1", "-2", kInvalidSurfaceEntry},
        {"40000", "2", kInvalidSurfaceEntry},
        {"1e999", "2", kInvalidSurfaceEntry},
        {"3", "2", kBackBeforeFront},
        {"2.5", "2", ""}, // 2.5 is surface 2
        {"", "", ""},
        {"0", "2", ""},
    };
    for (const Case& c : cases) {
        const LensElementResult r = DrawLensElement(*d, c.front, c.back, "0");
        EXPECT_EQ(r.refused, c.message) << c.front << " " << c.back;
        if (c.message[0] == 0 && r.front == 0) {
            EXPECT_TRUE(r.drawing.empty()) << c.front;
        }
    }
    auto one = MakeDesign({Srf{100, 5, 20, 1}});
    const LensElementResult r = DrawLensElement(*one, "1", "1", "0");
    EXPECT_EQ(r.notice, kOneSurfaceSystem);
    EXPECT_TRUE(r.drawingComplete) << "the drawing still runs";
    EXPECT_TRUE(r.sheet.empty());
}

// ------------------------------------------------------------------- tables

TEST(ElementSagTable, RowsOfTheTracedShape) {
    // A conic face of half-diameter 20: 0, 2, ..., 20.
    auto d = Lens(100, -100, 5);
    d->SurfaceType[1] = 2;
    d->Conic[1] = -1;
    std::vector<SagRow> rows = SagTableRows(*d, 1);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_NEAR(rows.back().y, 20, 1e-9);
    EXPECT_NEAR(rows.back().sag, 2.0, 1e-6) << "a paraboloid: h^2 / 2R";
    LensElementResult r = DrawLensElement(*d, "1", "2", "0");
    EXPECT_EQ(TextAt(r.sagTable, 200, 100 + 35 * 10), "2.00000");
    EXPECT_EQ(TextAt(r.sagTable, 10, 100 + 35 * 10), "20");
    // With a conic back as well only the front's table is written.
    d->SurfaceType[2] = 2;
    r = DrawLensElement(*d, "1", "2", "0");
    EXPECT_EQ(TextAt(r.sagTable, 200, 100 + 35 * 10), "2.00000");
    // A high-order face: base conic, A2 .. A8 all in, 6 decimals.
    auto h = Lens(200, -100, 5, 5, 5);
    h->SurfaceType[1] = 3;
    h->Conic[1] = -0.5;
    h->CoefA2[1] = 1e-3;
    h->CoefA4[1] = 1e-5;
    h->CoefA6[1] = 1e-7;
    h->CoefA8[1] = 1e-9;
    rows = SagTableRows(*h, 1);
    ASSERT_EQ(rows.size(), 13u) << "a half-diameter under 10 runs on to hd + 1";
    for (const SagRow& row : rows) {
        const double y = row.y, c = 1.0 / 200;
        const double want = c * y * y / (1 + std::sqrt(1 - 0.5 * c * c * y * y)) + 1e-3 * y * y +
                            1e-5 * std::pow(y, 4) + 1e-7 * std::pow(y, 6) + 1e-9 * std::pow(y, 8);
        EXPECT_NEAR(row.sag, want, 1e-6 * std::max(1.0, want)) << "y " << y;
    }
    r = DrawLensElement(*h, "1", "2", "0");
    EXPECT_EQ(TextAt(r.sagTable, 200, 100), "0.000000");
    // A half-diameter of 0: no table at all.
    h->HalfDiameter[1] = Tagged::number(0);
    EXPECT_TRUE(SagTableRows(*h, 1).empty());
    // A conic that does not reach the last rows: the table ends there.
    auto c = Lens(5.2, -100, 2, 5, 5);
    c->SurfaceType[1] = 2;
    EXPECT_EQ(SagTableRows(*c, 1).size(), 11u) << "5.5 and beyond are out of reach";
}

// ------------------------------------------------------------------- mirror

TEST(MirrorElement, TheConcavePrimary) {
    auto d = InAir(MakeDesign({Srf{-2000, 0, 100, -1}}));
    const MirrorFigures m = ComputeMirrorFigures(*d, 1, 20, 0, 2.6);
    EXPECT_NEAR(m.edgeSag, -2.50156, 5e-6);
    EXPECT_NEAR(m.shownSag, 2.50156, 5e-6);
    EXPECT_EQ(FixedText(m.volume, 1), "667604.8");
    EXPECT_EQ(FixedText(m.weight, 2), "1735.77");
    EXPECT_EQ(ComputeMirrorFigures(*d, 1, 20, 0, 0).density, 2.5);

    const MirrorElementResult r = DrawMirrorElement(*d, "1", "20", "0", "PYREX", "2.6");
    ASSERT_TRUE(r.drawingComplete);
    EXPECT_EQ(TextAt(r.sheet, 150, 500), "CONCAVE");
    EXPECT_EQ(TextAt(r.sheet, 500, 200), "PYREX");
    EXPECT_EQ(TextAt(r.sheet, 500, 300), "22.5016") << "t + |z_e|";
    EXPECT_EQ(TextAt(r.sheet, 500, 600), "667604.82");
    EXPECT_EQ(TextAt(r.sheet, 500, 700), "1735.77");
    EXPECT_EQ(TextAt(r.sheet, 150, 600), "2.5016");
    EXPECT_TRUE(r.sagTable.empty()) << "a sphere has no table";
    EXPECT_FALSE(r.sagTableWritten);
    // The face's rim lies left of the vertex, the back at t.
    const ElementLine& face = r.drawing.lines[1];
    EXPECT_NEAR(face.points.front().x, -2.50156, 1e-4);
    EXPECT_NEAR(face.points.front().y, 100, 1e-4);
    EXPECT_EQ(r.drawing.left, -150);
}

TEST(MirrorElement, VolumesEqualTheIntegralBetweenFaceAndBack) {
    // A primary (light arrives travelling +z) and a convex secondary (light
    // arrives travelling -z): the blank's thickness at h is t minus the face's
    // depth as the blank carries it.
    auto primary = MakeDesign({Srf{-2000, -600, 100, -1}, Srf{-1000, 600, 30, 1}});
    struct Case {
        const char* what;
        int surface;
        double t, hole;
        double sign; // thickness(h) = t + sign |sag(h)|
    } cases[] = {
        {"concave primary", 1, 20, 0, +1},
        {"concave primary with a hole", 1, 20, 30, +1},
        {"convex secondary", 2, 8, 0, -1},
        {"convex secondary with a hole", 2, 8, 10, -1},
    };
    for (const Case& c : cases) {
        const double r = primary->Radius[c.surface];
        const double a = primary->HalfDiameter[c.surface].toNumber();
        const MirrorFigures m = ComputeMirrorFigures(*primary, c.surface, c.t, c.hole, 2.5);
        const double want = Solid(
            c.hole / 2, a, [&](double h) { return c.t + c.sign * std::fabs(SphereSag(r, h)); });
        EXPECT_NEAR(m.volume / want, 1, 1e-6) << c.what << ": " << m.volume << " vs " << want;
        EXPECT_NEAR(m.edgeThickness, c.t + c.sign * std::fabs(SphereSag(r, a)), 1e-9) << c.what;
    }
    // The secondary is drawn with its rim right of the vertex, towards the back.
    const MirrorElementResult s = DrawMirrorElement(*primary, "2", "8", "10", "", "");
    EXPECT_GT(s.drawing.lines[1].points.front().x, 0);
    EXPECT_EQ(TextAt(s.sheet, 150, 500), "CONVEX");
    EXPECT_EQ(TextAt(s.sheet, 500, 400), "8.0000");
    EXPECT_EQ(TextAt(s.sheet, 500, 500), "10.000");
}

TEST(MirrorElement, HoleFaceAndTable) {
    auto d = MakeDesign({Srf{-2000, 0, 100, -1, 2, -1}});
    MirrorElementResult r = DrawMirrorElement(*d, "1", "20", "30", "", "");
    ASSERT_TRUE(r.drawingComplete);
    // No face is drawn across the hole; walls join the back to the face at +-15.
    for (const ElementLine& l : r.drawing.lines) {
        if (l.rgb != Rgb(100, 100, 100)) continue;
        for (const ElementPoint& q : l.points)
            EXPECT_GT(std::fabs(q.y), 15 - 0.5) << "face inside the hole";
    }
    int walls = 0;
    for (const ElementLine& l : r.drawing.lines)
        if (l.width == 2 && l.points.size() == 2 && l.points[0].x == 20 &&
            std::fabs(std::fabs(l.points[0].y) - 15) < 1e-9 && l.points[1].x != 20)
            ++walls;
    EXPECT_EQ(walls, 2);
    EXPECT_EQ(TextAt(r.drawing, 0.66 * -150, 0), "30.000");
    // A paraboloid's table: sags h^2 / 2R with the design's sign.
    ASSERT_TRUE(r.sagTableWritten);
    EXPECT_EQ(TextAt(r.sagTable, 200, 100 + 35 * 10), "-2.50000");
    EXPECT_EQ(TextAt(r.sagTable, 10, 100 + 35 * 10), " 100");
    EXPECT_EQ(TextAt(r.sheet, 150, 200), "CONIC");
    EXPECT_EQ(TextAt(r.sheet, 150, 700), "-1.000000");
    // A hole beyond a sphere's reach: nothing but the axis.
    auto sphere = MakeDesign({Srf{-2000, 0, 100, -1}});
    r = DrawMirrorElement(*sphere, "1", "20", "5000", "", "");
    EXPECT_FALSE(r.figures);
    EXPECT_EQ(r.drawing.lines.size(), 1u);
}

TEST(MirrorElement, RefusedEntries) {
    auto d = MakeDesign({Srf{-2000, 0, 100, -1}});
    struct Case {
        const char* surface;
        const char* thickness;
        const char* message;
    } cases[] = {
        {"2", "20", kInvalidSurfaceEntry},
        {"-1", "20", kInvalidSurfaceEntry},
        {"70000", "20", kInvalidSurfaceEntry},
        {"1", "", kInvalidMirrorThickness},
        {"1", "0", kInvalidMirrorThickness},
        {"1", "abc", kInvalidMirrorThickness},
        {"0", "20", ""},
        {"1", "20", ""},
    };
    for (const Case& c : cases) {
        const MirrorElementResult r = DrawMirrorElement(*d, c.surface, c.thickness, "0", "", "");
        EXPECT_EQ(r.refused, c.message) << c.surface << " " << c.thickness;
    }
    EXPECT_TRUE(DrawMirrorElement(*d, "0", "20", "0", "", "").drawing.empty());
}

} // namespace
} // namespace voran
