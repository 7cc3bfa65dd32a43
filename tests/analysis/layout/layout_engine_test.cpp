// The layout engine: where it places the vertices, how it draws outlines,
// and where its traced rays go, checked against textbook optics.
#include "analysis/layout/layout_engine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/kernel.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::Srf;

// Builds small optical designs in memory, lays them out and draws them, then compares the result
// with values that can be worked out by hand. A design goes through BuildGeometry, which places
// the vertices for a given image distance, then FullView, then DrawLayout, which fills a
// LayoutPicture with polylines, texts and counters. Lines picks the polylines of one kind out of
// that picture in drawing order, so the tests rely on position: the top edge and the top ray come
// first, and the middle ray of five is number 2. Beam 0 is the axial beam, beam 1 the field beam
// and beam 2 the opposite field.
constexpr double kDegree = 3.14159265358979 / 180;

// The lines of one kind (and beam, for rays).
std::vector<std::vector<LayoutPoint>> Lines(const LayoutPicture& p, LayoutLineKind kind,
                                            int beam = -1) {
    // The points are copied out of the picture's storage, so the result stays valid after a
    // temporary picture is gone.
    std::vector<std::vector<LayoutPoint>> out;
    for (std::size_t k = 0; k < p.lines.size(); ++k) {
        const LayoutPolyline& l = p.lines[k];
        // A negative beam switches the beam test off; outlines and edges are fetched that way.
        if (l.kind != kind || (beam >= 0 && l.beam != beam)) continue;
        out.emplace_back(p.linePoints(k), p.linePoints(k) + l.count);
    }
    return out;
}

// The image distance comes from the design's ReferenceBfl, so a test must set that field before
// calling, or build the geometry itself with another distance.
LayoutPicture Draw(const Design& d, const LayoutSettings& s = {}) {
    const LayoutGeometry g = BuildGeometry(d, d.ReferenceBfl);
    LayoutPicture pic;
    DrawLayout(d, g, FullView(g), s, pic);
    return pic;
}

// A paraboloid of focal length 500 with a flat turning the light up at
// 45 degrees, 400 mm in front of it.
std::unique_ptr<Design> Newtonian() {
    // A radius of -2000 puts the focus 1000 mm in front of the mirror: 800 mm back to the flat,
    // and the remaining 200 mm is the image distance set below. Changing one of the three means
    // changing another, or the fan no longer meets on the image plane.
    auto d = test::MakeDesign({Srf{-2000, -800, 100, -1, 2, -1}, Srf{0, 0, 30, 1}});
    d->EntranceBeamRadius = 100;
    d->ReferenceBfl = 200;
    d->TiltA[2] = 45 * kDegree;
    // The tilted designs here keep TraceTiltA the exact negative of TiltA; change the two
    // together.
    d->TraceTiltA[2] = -45 * kDegree;
    d->TiltOrder[2] = 1;
    return d;
}

TEST(LayoutGeometry, ACentredSystemLiesOnTheAxisWithItsThicknesses) {
    auto d = test::CookeTriplet();
    const LayoutGeometry g = BuildGeometry(*d, d->ReferenceBfl);
    double z = 0;
    for (int i = 1; i <= d->SurfaceCount; ++i) {
        EXPECT_EQ(g.VertexY[i], 0) << i;
        EXPECT_EQ(g.SurfaceTiltA[i], 0) << i;
        // The last surface's step is the image distance handed to BuildGeometry, not the design's
        // own thickness, which is still 0 afterwards.
        const double t = i == d->SurfaceCount ? d->ReferenceBfl : d->Thickness[i];
        EXPECT_DOUBLE_EQ(g.AxialStep[i], t) << i;
        z += t;
    }
    // VertexZ[i] is the position reached after step i, so the image plane has index SurfaceCount.
    // VertexY counts differently: with two surfaces, the image plane's height is VertexY[3].
    EXPECT_DOUBLE_EQ(g.VertexZ[d->SurfaceCount], z) << "the image plane";
    EXPECT_DOUBLE_EQ(g.TotalTrack, z);
    EXPECT_EQ(d->Thickness[d->SurfaceCount], 0) << "the drawn image distance stays local";
}

TEST(LayoutGeometry, AFlatAt45DegreesTurnsTheAxisBy90Degrees) {
    auto d = Newtonian();
    const LayoutGeometry g = BuildGeometry(*d, d->ReferenceBfl);
    EXPECT_DOUBLE_EQ(g.AxialStep[1], -800) << "back to the flat";
    // A flat tilted by 45 degrees turns the axis by twice that, 90 degrees. The 200 mm to the
    // image then goes wholly into y and leaves only rounding error along z, hence a tolerance here
    // and an exact test for the first step.
    EXPECT_NEAR(g.AxialStep[2], 0, 1e-12) << "after the flat the axis is vertical";
    // Taking the absolute value leaves open whether the axis turns up or down.
    EXPECT_NEAR(std::fabs(g.VertexY[3] - g.VertexY[2]), d->ReferenceBfl, 1e-12);
    EXPECT_NEAR(g.SurfaceTiltA[2], 45 * kDegree, 1e-15) << "the flat is drawn at its tilt";
    EXPECT_NEAR(std::fabs(g.SurfaceTiltA[3]), 90 * kDegree, 1e-15)
        << "the image plane across the new axis";
}

TEST(LayoutGeometry, ADecenterFollowsItsTiltOrder) {
    // A 10 degree tilt of surface 2 and a 1 mm decenter: across the tilted
    // axis when the tilt comes first, across the incoming axis otherwise.
    for (const float order : {1.0f, 2.0f}) {
        auto d = test::MakeDesign({Srf{0, 10, 20, 1}, Srf{0, 10, 20, 1}});
        d->DecenterY[2] = 1;
        d->TiltA[2] = 10 * kDegree;
        d->TraceTiltA[2] = -10 * kDegree;
        d->TiltOrder[2] = order;
        const LayoutGeometry g = BuildGeometry(*d, 10);
        // Order 2 tilts first, so the 1 mm decenter is laid off along an axis already turned by 10
        // degrees: height cos 10 = 0.985, and the step before it shortens to 10 - 0.174 = 9.826.
        // Order 1 gives a height of 1 and a step of 10.
        const double phi = order == 2 ? 10 * kDegree : 0;
        EXPECT_NEAR(g.VertexY[2], std::cos(phi), 1e-12) << order;
        EXPECT_NEAR(g.AxialStep[1], 10 - std::sin(phi), 1e-12) << order;
    }
}

TEST(LayoutGeometry, RotatePointTurnsInBothPlanes) {
    // The first angle takes +y to -z. The second turns z out of the y-z plane, so of a length of 4
    // at 60 degrees only 4 cos 60 = 2 stays along z.
    struct Case {
        double a, b, y, z, wantY, wantZ;
    } cases[] = {{0, 0, 2, 3, 2, 3}, {90 * kDegree, 0, 1, 0, 0, -1}, {0, 60 * kDegree, 0, 4, 0, 2}};
    for (const Case& c : cases) {
        const RotatedPoint p = RotatePoint(c.a, c.b, 0, c.y, c.z);
        EXPECT_NEAR(p.RotatedY, c.wantY, 1e-12) << c.a << " " << c.b;
        EXPECT_NEAR(p.RotatedZ, c.wantZ, 1e-12) << c.a << " " << c.b;
    }
}

TEST(LayoutView, TheFullViewIsTwiceAsWideAsHighAndSizesTheScaleBar) {
    // Long: a 500 mm track gives a 600 mm view and a 60 mm scale bar.
    auto longOne = test::MakeDesign({Srf{0, 500, 10, 1}, Srf{0, 0, 10, 1}});
    const LayoutGeometry g = BuildGeometry(*longOne, 0);
    const ViewWindow v = FullView(g);
    EXPECT_DOUBLE_EQ(v.width(), 600);
    // height() is negative because y points up and the bottom lies below the top, hence the minus
    // sign.
    EXPECT_DOUBLE_EQ(v.width(), -2 * v.height());
    const LayoutPicture pic = Draw(*longOne);
    ASSERT_EQ(pic.texts.size(), 1u);
    EXPECT_EQ(pic.texts[0].text, "60.000");
    EXPECT_EQ(pic.totalTrack, "500.00");
    // Tall: a large mirror, 4.8 half-heights wide.
    auto tall = test::Mirror(-1000, 0, 150);
    const LayoutGeometry t = BuildGeometry(*tall, tall->ReferenceBfl);
    const ViewWindow tv = FullView(t);
    // The width now follows the half-height instead of the track: 4.8 x 150 = 720.
    EXPECT_DOUBLE_EQ(tv.width(), 4.8 * 150);
    EXPECT_DOUBLE_EQ(tv.ViewBottom, -tv.ViewTop);
}

// ---------------------------------------------------------------- outlines

TEST(LayoutOutlines, ASingletsEdgeMeetsTheLargerRim) {
    // Front rim, rear rim, where the step of the top edge lies (its middle point).
    struct Case {
        double front, rear;
        bool stepOnRear;
    } cases[] = {{10, 6, true}, {6, 10, false}, {8, 8, true}};
    for (const Case& c : cases) {
        auto d = test::MakeDesign({Srf{50, 5, c.front, 1.5}, Srf{-50, 40, c.rear, 1}});
        const LayoutGeometry g = BuildGeometry(*d, 40);
        LayoutSettings s;
        s.raysPerHalfBeam = 0;
        LayoutPicture pic;
        DrawLayout(*d, g, FullView(g), s, pic);
        const auto edges = Lines(pic, LayoutLineKind::Edge);
        ASSERT_EQ(edges.size(), 2u) << c.front;
        const auto& top = edges[0];
        ASSERT_EQ(top.size(), 3u);
        const double big = std::max(c.front, c.rear);
        // Signed distance of the surface from its vertex plane at height y. It needs a radius
        // other than 0 and y no larger than the radius; a flat would give the root of a negative
        // number.
        auto sag = [](double r, double y) {
            return r > 0 ? r - std::sqrt(r * r - y * y) : r + std::sqrt(r * r - y * y);
        };
        EXPECT_NEAR(top[0].y, c.rear, 1e-5) << "starts at the rear rim";
        EXPECT_NEAR(top[1].y, big, 1e-5) << "the rim at the larger half-diameter";
        EXPECT_NEAR(top[2].y, c.front, 1e-5) << "ends at the front rim";
        // The step lies at the smaller face's edge sag, parallel to its vertex plane.
        const double stepX = c.stepOnRear ? 5 + sag(-50, c.rear) : sag(50, c.front);
        // With rims 10 and 6 the step sits on the rear face: sag(-50, 6) = -0.361, so x = 5 -
        // 0.361 = 4.639. With 6 and 10 it sits on the front face at x = 0.361. With equal rims the
        // middle point falls on the rear rim itself.
        EXPECT_NEAR(top[1].x, stepX, 1e-5) << c.front << " " << c.rear;
        EXPECT_NEAR(edges[1][1].y, -big, 1e-5) << "the bottom edge mirrors it";
    }
}

TEST(LayoutOutlines, ColoursWidthsAndProfiles) {
    // A screen, a lens surface and a mirror: red and wide, blue, the fore colour.
    // A surface of half-diameter 0 at the end is not drawn.
    auto d = test::MakeDesign({Srf{0, 100, 20, 1, 4}, Srf{0, 10, 60, 1.5}, Srf{-400, -50, 60, -1.5},
                               Srf{0, -10, 60, -1}, Srf{0, 0, 0, -1}});
    for (const int back : {0, 1}) {
        LayoutSettings s;
        s.background = back;
        s.raysPerHalfBeam = 0;
        const LayoutPicture pic = Draw(*d, s);
        const auto& lines = pic.lines;
        // These pointers refer into pic.lines, so they are good only while pic lives, here one
        // turn of the loop.
        std::vector<const LayoutPolyline*> outlines;
        for (const auto& l : lines)
            if (l.kind == LayoutLineKind::Outline) outlines.push_back(&l);
        // Five surfaces give four outlines, since the one of half-diameter 0 is left out. The
        // indexes below follow the surface order.
        ASSERT_EQ(outlines.size(), 4u);
        EXPECT_EQ(outlines[0]->rgb, Rgb(255, 0, 0));
        EXPECT_EQ(outlines[0]->width, 2);
        EXPECT_EQ(outlines[1]->rgb, Rgb(0, 0, 255));
        EXPECT_EQ(outlines[2]->rgb, back == 1 ? Rgb(255, 255, 255) : Rgb(0, 0, 0)) << "a mirror";
        for (const auto* o : outlines)
            EXPECT_EQ(o->count, 201u);
        EXPECT_TRUE(Lines(pic, LayoutLineKind::Ray).empty()) << "no rays at 0";
    }
}

TEST(LayoutOutlines, ARimBeyondTheSphereIsDrawnAsFarAsItReachesAndTheDrawingGoesOn) {
    auto d = test::CookeTriplet();
    d->HalfDiameter[1] = Tagged::number(30); // the radius is 22
    LayoutSettings s;
    s.plotVignetted = true;
    const LayoutPicture pic = Draw(*d, s);
    EXPECT_EQ(pic.profilesCut, 1);
    EXPECT_EQ(Lines(pic, LayoutLineKind::Outline).size(), 6u) << "every surface drawn";
    const auto first = Lines(pic, LayoutLineKind::Outline)[0];
    // Past the radius the sphere has no point at that height, so the profile must stop there
    // instead of reaching the rim at 30.
    for (const LayoutPoint& p : first)
        EXPECT_LE(std::fabs(p.y), 22.01359 + 1e-9);
    EXPECT_GT(pic.raysDrawn, 0);
}

// ---------------------------------------------------------------- rays

TEST(LayoutRays, AParaboloidsAxialFanMeetsTheAxisAtItsFocus) {
    auto d = test::Mirror(-1000, -1, 50);
    LayoutSettings s;
    s.raysPerHalfBeam = 5;
    const LayoutPicture pic = Draw(*d, s);
    const auto rays = Lines(pic, LayoutLineKind::Ray, 0);
    // Five rays on each side plus the middle one make 11.
    ASSERT_EQ(rays.size(), 11u);
    for (const auto& r : rays) {
        ASSERT_EQ(r.size(), 3u) << "lead-in, mirror, focus";
        EXPECT_NEAR(r[2].x, -500, 1e-9);
        EXPECT_NEAR(r[2].y, 0, 1e-8);
        EXPECT_EQ(r[0].y, r[1].y) << "the incoming ray is parallel to the axis";
    }
    // The field beam is drawn even at field angle 0, where it repeats the axial one, so the
    // counter holds 2 x 11.
    EXPECT_EQ(pic.raysDrawn, 22);
}

TEST(LayoutRays, ANewtoniansFanTurnsUpToTheImageOnTheNewAxis) {
    auto d = Newtonian();
    const LayoutGeometry g = BuildGeometry(*d, d->ReferenceBfl);
    const LayoutPicture pic = Draw(*d);
    const auto rays = Lines(pic, LayoutLineKind::Ray, 0);
    ASSERT_EQ(rays.size(), 5u);
    for (const auto& r : rays) {
        // Lead-in start, mirror, flat and image.
        ASSERT_EQ(r.size(), 4u);
        EXPECT_NEAR(r[3].x, g.VertexZ[2], 1e-6) << "the focus of the paraboloid";
        EXPECT_NEAR(r[3].y, g.VertexY[3], 1e-6);
    }
    EXPECT_EQ(pic.raysStopped, 0);
}

TEST(LayoutRays, AnObstructionScreenStopsTheInnerRays) {
    // A screen works the other way round from a rim: rays within its half-diameter of 3 are
    // stopped and those outside go on, so of the five heights only 0 is blocked.
    auto d = test::MakeDesign({Srf{0, 100, 3, 1, 4}, Srf{-1000, 0, 50, -1, 2, -1}});
    d->ReferenceBfl = -500;
    for (const bool plotVignetted : {false, true}) {
        LayoutSettings s;
        s.plotVignetted = plotVignetted;
        const LayoutPicture pic = Draw(*d, s);
        const auto rays = Lines(pic, LayoutLineKind::Ray, 0);
        ASSERT_EQ(rays.size(), 5u); // at 10, 5, 0, -5, -10
        // A stopped ray keeps its point on the surface that stops it: lead-in start and screen
        // make 2 points, while a full path adds mirror and image for 4.
        EXPECT_EQ(rays[2].size(), plotVignetted ? 4u : 2u) << "the centre ray ends at the screen";
        EXPECT_EQ(rays[1].size(), 4u) << "a ray outside the screen passes";
        EXPECT_EQ(pic.raysStopped, plotVignetted ? 0 : 2) << "in both beams at field 0";
    }
}

TEST(LayoutRays, ARayAtTheRimPassesAndOneBeyondItStops) {
    // The top ray of the beam (radius 5) meets surface 1 at height 5.
    const struct {
        double rim;
        std::size_t points;
    } cases[] = {{5, 8}, {4.999, 2}};
    for (const auto& c : cases) {
        auto d = test::CookeTriplet();
        d->HalfDiameter[1] = Tagged::number(c.rim);
        const LayoutPicture pic = Draw(*d);
        const auto rays = Lines(pic, LayoutLineKind::Ray, 0);
        ASSERT_EQ(rays.size(), 5u);
        // The rim test includes the rim itself: height 5 passes a rim of 5 and stops at 4.999.
        EXPECT_EQ(rays[0].size(), c.points) << c.rim;
        EXPECT_EQ(rays[2].size(), 8u) << "the centre ray: lead-in, six surfaces, image";
    }
}

TEST(LayoutRays, TheFieldBeamsMiddleRayLandsWhereTheChiefRayDoes) {
    auto d = test::CookeTripletInnerStop();
    const auto dir = FieldDirection(10 * kDegree, 0);
    d->StartDirL = dir[0];
    d->StartDirM = dir[1];
    d->StartDirN = dir[2];
    // The start direction must be set before the trace, and must match the 10 degree field in the
    // settings below, or the two chief rays differ.
    Kernel k(*d);
    k.TraceSystemRay();
    LayoutSettings s;
    s.fieldAngleY = 10;
    // Without this a rim could stop a ray early, and its last point would not lie on the image
    // plane.
    s.plotVignetted = true;
    s.bothHalfFields = true;
    const LayoutPicture pic = Draw(*d, s);
    const auto up = Lines(pic, LayoutLineKind::Ray, 1), down = Lines(pic, LayoutLineKind::Ray, 2);
    ASSERT_EQ(up.size(), 5u);
    ASSERT_EQ(down.size(), 5u);
    EXPECT_NEAR(up[2].back().y, k.RayY, 1e-12);
    EXPECT_NEAR(down[2].back().y, -k.RayY, 1e-12) << "the opposite field mirrors it";
    EXPECT_NEAR(up[2].back().x, BuildGeometry(*d, d->ReferenceBfl).VertexZ[6], 1e-12);
    // A field reduced by 10 tenths is the axis.
    s.fieldReduction = 10;
    // The reduction counts in tenths, so 10 takes away the whole field and beam 1 falls on the
    // axis.
    const LayoutPicture axis = Draw(*d, s);
    EXPECT_NEAR(Lines(axis, LayoutLineKind::Ray, 1)[2].back().y, 0, 1e-12);
}

TEST(LayoutRays, ARayThatMissesEndsAloneAndIsCounted) {
    auto d = test::CookeTriplet();
    d->EntranceBeamRadius = 25; // the first radius is 22
    LayoutSettings s;
    s.plotVignetted = true;
    const LayoutPicture pic = Draw(*d, s);
    const auto rays = Lines(pic, LayoutLineKind::Ray, 0);
    ASSERT_EQ(rays.size(), 5u) << "every ray begun";
    // A ray stopped at surface 1 also has two points, so the length alone does not tell a miss
    // from a stop; the counters do.
    EXPECT_EQ(rays[0].size(), 2u) << "the top ray: its lead-in only";
    EXPECT_EQ(rays[2].size(), 8u) << "the centre ray drawn to the image";
    // The rays at +25 and -25 miss in both beams, which makes four. The bound is left open because
    // the rays at 12.5 may fail further on.
    EXPECT_GE(pic.raysFailed, 4) << "top and bottom of both beams";
    // With vignetted rays plotted none counts as stopped, so two beams of five are either drawn or
    // failed.
    EXPECT_EQ(pic.raysDrawn + pic.raysFailed, 10);
}

TEST(LayoutRays, AFiniteObjectsRaysComeFromTheObjectPoint) {
    auto d = test::CookeTriplet();
    d->ObjectDistance = 200;
    d->ObjectHeight = 10;
    LayoutSettings s;
    s.plotVignetted = true;
    const LayoutPicture pic = Draw(*d, s);
    // No lead-in: each ray starts on surface 1, on its line from the object point.
    for (int beam = 0; beam <= 1; ++beam) {
        const double h = beam == 0 ? 0 : 10;
        const auto rays = Lines(pic, LayoutLineKind::Ray, beam);
        ASSERT_EQ(rays.size(), 5u);
        // The start heights are taken in the vertex plane of surface 1 and run 5, 2.5, 0, -2.5, -5
        // in both beams.
        double start = 5; // the chief ray's height (the pupil on surface 1: 0) plus R
        for (const auto& r : rays) {
            ASSERT_EQ(r.size(), 7u) << "six surfaces and the image";
            // The first point lies on the curved surface, not in the vertex plane, so slopes are
            // compared instead of heights. For the top ray of beam 1 the slope is (5 - 10) / 200 =
            // -0.025, measured from the object at x = -200.
            EXPECT_NEAR((r[0].y - h) / (r[0].x + 200), (start - h) / 200, 1e-12) << start;
            start -= 2.5;
        }
    }
}

} // namespace
} // namespace voran
