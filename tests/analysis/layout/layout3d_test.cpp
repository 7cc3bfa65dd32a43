// The 3-D layout: its view turn and view window, the mesh of rings and arms,
// the painter's order and colours of the facets, and where its ray fans go,
// checked against textbook optics and plane geometry.
#include "analysis/layout/layout3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/errors.h"
#include "common/number_text.h"
#include "model/kernel.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::Srf;

constexpr double kDegree = 3.14159265358979 / 180;

Layout3DPicture Draw(const Design& d, const Layout3DSettings& s) {
    const LayoutGeometry g = BuildGeometry(d, d.ReferenceBfl);
    Layout3DPicture pic;
    DrawLayout3D(d, g, FullView3D(g), s, pic);
    return pic;
}

// Seen along the axis: x across, y up.
Layout3DSettings FrontView() {
    Layout3DSettings s;
    s.angleX = s.angleY = s.angleZ = 0;
    return s;
}

std::vector<const Layout3DLine*> Lines(const Layout3DPicture& p, Layout3DLineKind kind) {
    std::vector<const Layout3DLine*> out;
    for (const auto& l : p.lines)
        if (l.kind == kind) out.push_back(&l);
    return out;
}

// The end of ray `number` of a fan: the end of its last segment.
LayoutPoint RayEnd(const Layout3DPicture& p, Layout3DLineKind kind, int number) {
    LayoutPoint end{NAN, NAN};
    for (const auto& l : p.lines)
        if (l.kind == kind && l.ray == number) end = l.to;
    return end;
}

TEST(Layout3DView, TurnsPointsByKnownAnglesInTheOrderZThenXThenY) {
    struct Case {
        double a, b, c; // degrees about x, y, z
        Vec3 point, expected;
    };
    const Case cases[] = {
        {0, 0, 0, {1, 2, 3}, {1, 2, 3}},
        {0, 0, 90, {1, 0, 0}, {0, 1, 0}},  // about z: x goes to y
        {90, 0, 0, {0, 1, 0}, {0, 0, 1}},  // about x: y goes to z
        {0, 90, 0, {0, 0, 1}, {1, 0, 0}},  // about y: z goes to x
        {0, 90, 0, {1, 0, 0}, {0, 0, -1}}, // and x to -z
        // z first: x to y, then x turns that y into z.
        {90, 0, 90, {1, 0, 0}, {0, 0, 1}},
        // x first would have left (1, 0, 0) alone; y then takes it to -z.
        {90, 90, 0, {1, 0, 0}, {0, 0, -1}},
        {180, 0, 0, {0, 1, 1}, {0, -1, -1}},
    };
    for (const Case& c : cases) {
        const Vec3 r = RotatePointXYZ(c.a * kDegree, c.b * kDegree, c.c * kDegree, c.point);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(r[k], c.expected[k], 1e-12) << c.a << " " << c.b << " " << c.c << " " << k;
    }
    // Any turn keeps lengths.
    const Vec3 r = RotatePointXYZ(0.3, -1.1, 2.5, {3, -4, 12});
    EXPECT_NEAR(std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]), 13, 1e-12);
}

TEST(Layout3DView, IsTwiceAsWideAsHighAroundTheTallerOrTheLongerExtent) {
    // Short: one lens 100 mm across, the image 100 mm behind it.
    auto shortDesign = test::MakeDesign({Srf{200, 5, 50, 1.5}, Srf{-200, 0, 50, 1}});
    shortDesign->ReferenceBfl = 100;
    const LayoutGeometry gs = BuildGeometry(*shortDesign, 100);
    ASSERT_LT(gs.TotalTrack / 4, gs.HalfHeight);
    const ViewWindow vs = FullView3D(gs);
    EXPECT_DOUBLE_EQ(vs.ViewLeft, -2 * 50 * 1.1);
    EXPECT_DOUBLE_EQ(vs.ViewTop, 50 * 1.1);
    EXPECT_DOUBLE_EQ(vs.ViewRight, -vs.ViewLeft);
    EXPECT_DOUBLE_EQ(vs.ViewBottom, -vs.ViewTop);
    EXPECT_DOUBLE_EQ(CentreZ(gs), 52.5);

    // Long: the triplet, 60 mm long and 16 mm across.
    auto triplet = test::CookeTriplet();
    const LayoutGeometry gl = BuildGeometry(*triplet, triplet->ReferenceBfl);
    ASSERT_GE(gl.TotalTrack / 4, gl.HalfHeight);
    const ViewWindow vl = FullView3D(gl);
    EXPECT_DOUBLE_EQ(vl.ViewLeft, -gl.TotalTrack / 2 * 1.25);
    EXPECT_DOUBLE_EQ(vl.ViewTop, gl.TotalTrack / 4 * 1.25);
    EXPECT_DOUBLE_EQ(vl.width(), -2 * vl.height());

    // The scale bar is a tenth of the width and says so.
    for (const Design* d : {shortDesign.get(), triplet.get()}) {
        const Layout3DPicture pic = Draw(*d, {});
        const auto bars = Lines(pic, Layout3DLineKind::ScaleBar);
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_NEAR(bars[0]->to.x - bars[0]->from.x, 0.1 * pic.view.width(), 1e-9);
        ASSERT_EQ(pic.texts.size(), 1u);
        EXPECT_EQ(pic.texts[0].text, FixedText(std::fabs(0.1 * pic.view.width()), 3));
        EXPECT_EQ(pic.totalTrack, FixedText(BuildGeometry(*d, d->ReferenceBfl).TotalTrack, 2));
    }
}

TEST(Layout3DMesh, HalfLeavesOutTheFirstQuadrant) {
    EXPECT_EQ(FirstArm(24, true), 6);
    EXPECT_EQ(FirstArm(12, true), 3);
    EXPECT_EQ(FirstArm(60, true), 15);
    EXPECT_EQ(FirstArm(24, false), 0);

    auto d = test::CookeTriplet();
    Layout3DSettings s = FrontView();
    s.raysPerHalfFan = 0;
    const Layout3DPicture half = Draw(*d, s);
    for (const auto* l : Lines(half, Layout3DLineKind::Mesh))
        for (const LayoutPoint& q : {l->from, l->to})
            EXPECT_FALSE(q.x > 1e-9 && q.y > 1e-9) << q.x << " " << q.y;
    s.half = false;
    const Layout3DPicture full = Draw(*d, s);
    // Per surface: a ring piece and an arm piece for each arm drawn and ring,
    // and the last arm closed.
    EXPECT_EQ(Lines(half, Layout3DLineKind::Mesh).size(), 6u * (18 * 8 * 2 + 8));
    EXPECT_EQ(Lines(full, Layout3DLineKind::Mesh).size(), 6u * (24 * 8 * 2 + 8));
}

TEST(Layout3DMesh, ACentredSystemSeenAlongTheAxisIsRotationallySymmetric) {
    auto d = test::CookeTriplet();
    Layout3DSettings s = FrontView();
    s.half = false;
    s.raysPerHalfFan = 0;
    s.armCount = 24;
    s.ringCount = 8;
    const Layout3DPicture pic = Draw(*d, s);
    // Every mesh point on a ring of radius hd (1 - m/8) at an arm angle of
    // a multiple of 15 degrees.
    for (const auto* l : Lines(pic, Layout3DLineKind::Mesh))
        for (const LayoutPoint& q : {l->from, l->to}) {
            const double r = std::hypot(q.x, q.y);
            if (r < 1e-6) continue; // the centre
            // Rings of the 8 mm surfaces at whole millimetres, of the 6 mm ones
            // at steps of 0.75 mm.
            const bool onRing = std::fabs(r - std::round(r)) < 1e-4 ||
                                std::fabs(r / 0.75 - std::round(r / 0.75)) < 1e-4;
            EXPECT_TRUE(onRing) << r;
            const double arm = std::atan2(q.y, q.x) / (15 * kDegree);
            EXPECT_NEAR(arm, std::round(arm), 1e-4) << q.x << " " << q.y;
        }
    // Turning the view one arm about the axis gives the same lines.
    s.angleZ = 15;
    const Layout3DPicture turned = Draw(*d, s);
    auto near = [](const LayoutPoint& a, const LayoutPoint& b) {
        return std::fabs(a.x - b.x) < 1e-5 && std::fabs(a.y - b.y) < 1e-5;
    };
    auto contains = [&](const Layout3DPicture& p, const Layout3DLine& l) {
        for (const auto* m : Lines(p, Layout3DLineKind::Mesh))
            if ((near(m->from, l.from) && near(m->to, l.to)) ||
                (near(m->from, l.to) && near(m->to, l.from)))
                return true;
        return false;
    };
    for (const auto* l : Lines(turned, Layout3DLineKind::Mesh))
        ASSERT_TRUE(contains(pic, *l)) << l->from.x << " " << l->from.y;
    for (const auto* l : Lines(pic, Layout3DLineKind::Mesh))
        ASSERT_TRUE(contains(turned, *l)) << l->from.x << " " << l->from.y;
}

TEST(Layout3DMesh, EdgesJoinTheRimsOfGlassButNotBeyondTheLastSurface) {
    // Two lenses, the second with glass after its last surface.
    auto d = test::MakeDesign(
        {Srf{50, 5, 10, 1.5}, Srf{-50, 10, 10, 1}, Srf{50, 5, 10, 1.5}, Srf{0, 0, 10, 1.5}});
    d->ReferenceBfl = 40;
    Layout3DSettings s;
    s.half = false;
    const Layout3DPicture pic = Draw(*d, s);
    // Surfaces 1 and 3 have glass after them: 25 arm edges each (arm 24 is arm 0).
    EXPECT_EQ(Lines(pic, Layout3DLineKind::Edge).size(), 2u * 25);
}

TEST(Layout3DModels, SeenFromBehindDecidesTheOrderOfTheSurfaces) {
    struct Case {
        int x, y;
        bool behind;
    };
    const Case cases[] = {{185, 230, false}, {0, 0, false},    {180, 0, true},    {180, 180, false},
                          {0, 180, true},    {300, 100, true}, {270, 100, false}, {100, 270, false},
                          {89, 90, true},    {90, 89, true},   {270, 270, false}};
    for (const Case& c : cases)
        EXPECT_EQ(SeenFromBehind(c.x, c.y), c.behind) << c.x << " " << c.y;

    auto d = test::CookeTriplet();
    Layout3DSettings s;
    s.model = Layout3DModel::Solid;
    const Layout3DPicture front = Draw(*d, s);
    ASSERT_FALSE(front.facets.empty());
    EXPECT_EQ(front.facets.front().surface, 6) << "from the last surface";
    s.angleX = 180;
    s.angleY = 0;
    const Layout3DPicture behind = Draw(*d, s);
    ASSERT_FALSE(behind.facets.empty());
    EXPECT_EQ(behind.facets.front().surface, 1) << "from the first surface";
}

TEST(Layout3DModels, ShadesFacetsWithADiffuseAndASpecularPart) {
    // No track: the light stands at the origin; a facet at z = 10 facing +z.
    const Vec3 a{0, 0, 10}, b{1, 0, 10}, c{1, 1, 10};
    const FacetShade lit = ShadeFacet(a, b, c, 0);
    ASSERT_TRUE(lit.valid);
    EXPECT_DOUBLE_EQ(lit.cosine, 1);
    EXPECT_EQ(lit.rgb, Rgb(255, 255, 255)) << "the full highlight is white";
    const FacetShade away = ShadeFacet(c, b, a, 0);
    EXPECT_LT(away.cosine, 0) << "seen from its back";
    EXPECT_EQ(away.rgb, Rgb(0, 0, 0));
    // Tilted by 60 degrees: half the light and no highlight to speak of.
    const double s60 = std::sin(60 * kDegree), c60 = 0.5;
    const FacetShade half =
        ShadeFacet(a, {a[0] + c60, a[1], a[2] - s60}, {a[0] + c60, a[1] + 1, a[2] - s60}, 0);
    EXPECT_NEAR(half.cosine, 0.5, 1e-12);
    EXPECT_EQ(half.rgb, Rgb(64, 102, 168));
    // Three points in one place have no normal.
    EXPECT_FALSE(ShadeFacet(a, a, a, 100).valid);
}

TEST(Layout3DModels, MirrorsAreOutlinedAndScreensFilledRed) {
    // A Cassegrain-like pair: a screen in front of a concave mirror.
    auto d = test::MakeDesign({Srf{0, 100, 20, 1, 4}, Srf{-400, 0, 50, -1}});
    d->EntranceBeamRadius = 40;
    d->ReferenceBfl = -200;
    for (Layout3DModel m : {Layout3DModel::Solid, Layout3DModel::Shaded})
        for (int background : {0, 1}) {
            Layout3DSettings s;
            s.model = m;
            s.background = background;
            const Layout3DPicture pic = Draw(*d, s);
            int mirror = 0, screen = 0;
            for (const auto& f : pic.facets) {
                if (f.surface == 2) {
                    ++mirror;
                    EXPECT_FALSE(f.filled);
                    EXPECT_EQ(f.outline, background == 1 ? Rgb(255, 255, 255) : Rgb(0, 0, 0));
                } else {
                    ++screen;
                    EXPECT_TRUE(f.filled);
                    EXPECT_EQ(f.fill, Rgb(255, 20, 20));
                    EXPECT_EQ(f.outline, Rgb(255, 0, 0));
                }
            }
            // Both drawn whatever way they face: 18 arms of 8 rings each.
            EXPECT_EQ(mirror, 18 * 8);
            EXPECT_EQ(screen, 18 * 8);
        }
    const Layout3DPicture wire = Draw(*d, {});
    for (const auto* l : Lines(wire, Layout3DLineKind::Mesh))
        EXPECT_TRUE(l->rgb == Rgb(255, 0, 0) || l->rgb == Rgb(0, 0, 0)) << l->rgb;
}

TEST(Layout3DModels, SolidFacetsAreOneColourAndShadedOnesAreLitFromTheFront) {
    auto d = test::CookeTriplet();
    Layout3DSettings s;
    s.model = Layout3DModel::Solid;
    const Layout3DPicture solid = Draw(*d, s);
    ASSERT_FALSE(solid.facets.empty());
    for (const auto& f : solid.facets) {
        EXPECT_EQ(f.fill, Rgb(0, 230, 250));
        EXPECT_EQ(f.outline, Rgb(0, 130, 255));
    }
    s.model = Layout3DModel::Shaded;
    const Layout3DPicture shaded = Draw(*d, s);
    EXPECT_EQ(shaded.facets.size(), solid.facets.size()) << "the same facets face the light";
    for (const auto& f : shaded.facets)
        EXPECT_EQ(f.fill, f.outline);
    // Solid models draw no mesh lines; the rays and the scale bar remain.
    EXPECT_TRUE(Lines(shaded, Layout3DLineKind::Mesh).empty());
    EXPECT_EQ(shaded.raysDrawn, 6);
}

TEST(Layout3DFans, SeenAlongTheAxisTheRaysEndWhereTheKernelLands) {
    // The triplet with its pupil inside: the field fan's middle ray is the
    // chief ray the kernel traces from the pupil centre.
    auto d = test::CookeTripletInnerStop();
    const double u = 10 * kDegree;
    d->StartDirL = 0;
    d->StartDirM = std::sin(u);
    d->StartDirN = std::cos(u);
    Kernel k(*d);
    k.TraceSystemRay();
    Layout3DSettings s = FrontView();
    s.fieldAngleY = 10;
    s.raysPerHalfFan = 3;
    const Layout3DPicture pic = Draw(*d, s);
    EXPECT_EQ(pic.raysDrawn, 14);
    const LayoutPoint chief = RayEnd(pic, Layout3DLineKind::FieldRay, 3);
    EXPECT_NEAR(chief.x, k.RayX, 1e-9);
    EXPECT_NEAR(chief.y, k.RayY, 1e-9);
    EXPECT_GT(std::fabs(chief.y), 5) << "well off the axis";

    // A paraboloid brings the axial fan to one point on the axis.
    auto mirror = test::Mirror(-2000, -1, 100);
    const Layout3DPicture focus = Draw(*mirror, s);
    EXPECT_EQ(focus.raysDrawn, 14);
    for (int r = 0; r < 7; ++r) {
        const LayoutPoint end = RayEnd(focus, Layout3DLineKind::AxialRay, r);
        EXPECT_NEAR(end.x, 0, 1e-6) << r;
        EXPECT_NEAR(end.y, 0, 1e-6) << r;
    }
}

TEST(Layout3DFans, RayNumberAndVignettingDecideWhatIsDrawn) {
    auto d = test::MakeDesign({Srf{100, 5, 4, 1.5}, Srf{-100, 0, 4, 1}});
    d->EntranceBeamRadius = 5; // wider than the lens
    d->ReferenceBfl = 95;
    Layout3DSettings s;
    s.raysPerHalfFan = 0;
    EXPECT_TRUE(Lines(Draw(*d, s), Layout3DLineKind::AxialRay).empty());
    s.raysPerHalfFan = 5; // heights 5, 4, ... -5: the outer two rays of each side pass the rim
    s.plotVignetted = false;
    const Layout3DPicture clipped = Draw(*d, s);
    // 4 exactly at the rim passes; 5 does not (in both fans, the field being 0).
    EXPECT_EQ(clipped.raysStopped, 4);
    EXPECT_EQ(clipped.raysDrawn, 18);
    s.plotVignetted = true;
    EXPECT_EQ(Draw(*d, s).raysDrawn, 22);
}

TEST(Layout3DFaults, ARayThatMissesEndsAloneAndTheDrawingGoesOn) {
    // A strong sphere of radius 6: rays above 6 mm miss it.
    auto d = test::MakeDesign({Srf{6, 2, 10, 1.5}, Srf{0, 0, 10, 1}});
    d->EntranceBeamRadius = 10;
    d->ReferenceBfl = 10;
    Layout3DSettings s;
    s.raysPerHalfFan = 5;
    s.model = Layout3DModel::Shaded;
    const Layout3DPicture pic = Draw(*d, s);
    EXPECT_GT(pic.raysFailed, 0);
    EXPECT_GT(pic.raysDrawn, 0);
    EXPECT_EQ(Lines(pic, Layout3DLineKind::ScaleBar).size(), 1u);
    EXPECT_FALSE(pic.totalTrack.empty());
    EXPECT_EQ(pic.surfacesCut, 1) << "the rim lies beyond the sphere";
}

TEST(Layout3DFaults, ASurfaceOfNoHalfDiameterDrawsInEveryModel) {
    auto d = test::MakeDesign({Srf{50, 5, 10, 1.5}, Srf{-50, 5, 0, 1}, Srf{0, 0, 10, 1}});
    d->EntranceBeamRadius = 2;
    d->ReferenceBfl = 50;
    for (Layout3DModel m : {Layout3DModel::WireFrame, Layout3DModel::Solid, Layout3DModel::Shaded})
        for (bool half : {false, true}) {
            Layout3DSettings s;
            s.model = m;
            s.half = half;
            s.plotVignetted = true;
            const Layout3DPicture pic = Draw(*d, s);
            EXPECT_EQ(pic.raysDrawn, 6) << static_cast<int>(m);
            EXPECT_EQ(Lines(pic, Layout3DLineKind::ScaleBar).size(), 1u);
            if (m != Layout3DModel::WireFrame) {
                EXPECT_GT(pic.facetsWithoutNormal, 0);
                EXPECT_FALSE(pic.facets.empty()) << "surface 1 and 3 still fill";
            }
        }
}

TEST(Layout3DFaults, AHundredSurfacesDraw) {
    auto d = test::MakeDesign({});
    for (int i = 1; i <= 100; ++i) {
        const bool glass = i % 2 == 1;
        d->Radius[i] = glass ? 200 : -200;
        d->Thickness[i] = glass ? 2 : 1;
        d->HalfDiameter[i] = Tagged::number(10);
        d->SurfaceType[i] = 1;
        for (int k = 1; k <= kMaxWavelengths; ++k)
            d->setIndex(k, i, glass ? 1.5 : 1);
    }
    d->SurfaceCount = 100;
    d->EntranceBeamRadius = 2;
    d->ReferenceBfl = 5;
    const LayoutGeometry g = BuildGeometry(*d, d->ReferenceBfl);
    EXPECT_DOUBLE_EQ(g.VertexZ[100], 50 * 2 + 49 * 1 + 5) << "the image plane";
    for (Layout3DModel m : {Layout3DModel::WireFrame, Layout3DModel::Shaded}) {
        Layout3DSettings s;
        s.model = m;
        const Layout3DPicture pic = Draw(*d, s);
        EXPECT_EQ(pic.raysDrawn + pic.raysFailed + pic.raysStopped, 6);
        EXPECT_EQ(Lines(pic, Layout3DLineKind::ScaleBar).size(), 1u);
    }
    EXPECT_DOUBLE_EQ(d->Thickness[100], 1) << "the drawn image distance stays local";
}

TEST(Layout3DFaults, ABadSurfaceCountIsRefused) {
    auto d = test::CookeTriplet();
    const LayoutGeometry g = BuildGeometry(*d, d->ReferenceBfl);
    Layout3DPicture pic;
    d->SurfaceCount = 5;
    EXPECT_THROW(DrawLayout3D(*d, g, FullView3D(g), {}, pic), IndexError);
    d->SurfaceCount = 0;
    EXPECT_THROW(DrawLayout3D(*d, g, FullView3D(g), {}, pic), IndexError);
}

} // namespace
} // namespace voran
