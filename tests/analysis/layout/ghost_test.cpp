// Double-bounce ghosts: the path, the paraxial ghost focus against an
// independent ABCD trace, and the real-ray table.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/layout/ghost.h"
#include "common/errors.h"
#include "model/pupil_grid.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::MakeDesign;
using test::Srf;

// The surfaces of a ghost path, in order.
std::vector<int> Surfaces(const std::vector<PathStep>& path) {
    std::vector<int> s;
    for (const PathStep& p : path) s.push_back(p.surface);
    return s;
}

TEST(GhostPath, SpecialPairsCrossTheRightSurfacesAndReflectTwice) {
    const auto triplet = test::CookeTriplet();
    struct Case {
        int first, second;
        std::vector<int> surfaces;
    };
    const Case cases[] = {
        {4, 3, {1, 2, 3, 4, 3, 4, 5, 6}},                // adjacent: leg 2 is surface 3 alone
        {3, 1, {1, 2, 3, 2, 1, 2, 3, 4, 5, 6}},          // second = 1
        {6, 5, {1, 2, 3, 4, 5, 6, 5, 6}},                // first = N
        {6, 1, {1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 2, 3, 4, 5, 6}},
    };
    const IndexColumn index = DesignIndexColumn(*triplet, 1);
    for (const Case& c : cases) {
        const auto path = GhostPath(*triplet, index, c.first, c.second);
        EXPECT_EQ(Surfaces(path), c.surfaces) << c.first << "/" << c.second;
        // Exactly two reflections: at first (going back) and at second (going on).
        int reflections = 0;
        for (std::size_t k = 0; k < path.size(); ++k) {
            if ((path[k].indexBefore < 0) != (path[k].indexAfter < 0)) {
                ++reflections;
                EXPECT_EQ(path[k].indexAfter, -path[k].indexBefore);
                EXPECT_EQ(path[k].surface, reflections == 1 ? c.first : c.second);
            }
            // Distances run backwards exactly while the light does.
            if (k > 0) {
                EXPECT_EQ(path[k].distance < 0, path[k - 1].indexAfter < 0);
            }
            EXPECT_FALSE(path[k].designMirror);
        }
        EXPECT_EQ(reflections, 2);
    }
}

TEST(GhostPath, AMirrorOfTheDesignKeepsItsOwnReflection) {
    // A concave mirror and a flat in front of it that sends the light on.
    const auto d = MakeDesign({Srf{-800, -300, 60, -1}, Srf{0, 0, 20, 1}});
    const auto path = GhostPath(*d, DesignIndexColumn(*d, 1), 2, 1);
    ASSERT_EQ(Surfaces(path), (std::vector<int>{1, 2, 1, 2}));
    // Both surfaces reflect in the design, whichever way the ghost meets them.
    for (const PathStep& p : path) EXPECT_TRUE(p.designMirror);
    // The ghost's first reflection at the flat is the flat's own.
    EXPECT_EQ(path[1].indexBefore, -1);
    EXPECT_EQ(path[1].indexAfter, d->SurfaceIndexWL1[2]);
}

TEST(GhostPath, RefusesSurfacesThatAreNoPair) {
    const auto d = test::CookeTriplet();
    const IndexColumn index = DesignIndexColumn(*d, 1);
    for (auto [i, j] : {std::pair{3, 3}, {2, 3}, {3, 0}, {7, 2}, {1, 0}})
        EXPECT_THROW(GhostPath(*d, index, i, j), InputError) << i << "/" << j;
}

TEST(GhostTable, HasEveryPairInOrder) {
    EXPECT_TRUE(GhostPairs(1).empty());
    EXPECT_TRUE(GhostTable(*MakeDesign({Srf{50, 0, 10, 1.5}}), {}).empty());
    const auto expected = std::vector<std::pair<int, int>>{{4, 1}, {4, 2}, {4, 3}, {3, 1},
                                                           {3, 2}, {2, 1}};
    EXPECT_EQ(GhostPairs(4), expected);
    const auto d = test::CookeTriplet();
    const auto rows = GhostTable(*d, {.imageDistance = d->ReferenceBfl});
    ASSERT_EQ(rows.size(), 15u);
    const auto pairs = GhostPairs(6);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].first, pairs[r].first);
        EXPECT_EQ(rows[r].second, pairs[r].second);
    }
}

// The ghost's focus by ray-transfer matrices in (y, n u) with signed
// indices: the medium between two surfaces keeps its index, negated while
// the light runs backwards; distances are negated likewise.
struct Abcd {
    double a = 1, b = 0, c = 0, d = 1;
    void then(double a2, double b2, double c2, double d2) {
        *this = {a2 * a + b2 * c, a2 * b + b2 * d, c2 * a + d2 * c, c2 * b + d2 * d};
    }
};
Abcd AbcdGhost(const Design& des, int first, int second) {
    const int n = des.SurfaceCount;
    std::vector<std::pair<int, int>> visits; // (surface, direction of travel before it)
    for (int s = 1; s <= first; ++s) visits.emplace_back(s, +1);
    for (int s = first - 1; s >= second; --s) visits.emplace_back(s, -1);
    for (int s = second + 1; s <= n; ++s) visits.emplace_back(s, +1);
    const auto medium = [&](int s) { return s == 0 ? 1.0 : std::fabs(des.SurfaceIndexWL1[s]); };
    Abcd m;
    for (std::size_t k = 0; k < visits.size(); ++k) {
        const auto [s, dir] = visits[k];
        // The light turns at the last visit of each leg but the third.
        const std::size_t turnBack = static_cast<std::size_t>(first - 1);
        const std::size_t turnOn = turnBack + static_cast<std::size_t>(first - second);
        const int nextDir = k == turnBack ? -1 : k == turnOn ? +1 : dir;
        // Medium before: between s-1 and s going forward, s and s+1 going back.
        const double before = dir * (dir > 0 ? medium(s - 1) : medium(s));
        const double after = nextDir * (nextDir > 0 ? medium(s) : medium(s - 1));
        const double c = des.Radius[s] == 0 ? 0 : 1 / des.Radius[s];
        m.then(1, 0, -(after - before) * c, 1);
        if (k + 1 < visits.size()) {
            const int t = visits[k + 1].first;
            const double dist = t > s ? des.Thickness[s] : -des.Thickness[t];
            m.then(1, dist / after, 0, 1);
        }
    }
    return m; // the last medium is air
}
// EFL and BFL for an object at infinity.
std::pair<double, double> AbcdGhostFocus(const Design& des, int first, int second) {
    const Abcd m = AbcdGhost(des, first, second);
    return {-1 / m.c, -m.a / m.c};
}

TEST(GhostParaxial, FocusEqualsAnAbcdTraceAlongTheBounces) {
    struct Case {
        const char* what;
        std::unique_ptr<Design> d;
    };
    Case cases[] = {
        {"biconvex singlet", MakeDesign({Srf{60, 6, 15, 1.5168}, Srf{-90, 0, 15, 1}})},
        {"cemented doublet", MakeDesign({Srf{61.07, 7, 20, 1.5168}, Srf{-44.2, 3, 20, 1.6727},
                                         Srf{-128.9, 0, 20, 1}})},
        {"Cooke triplet", test::CookeTriplet()},
    };
    for (const Case& c : cases) {
        for (const auto& [i, j] : GhostPairs(c.d->SurfaceCount)) {
            const auto [efl, bfl] = AbcdGhostFocus(*c.d, i, j);
            const GhostFirstOrder g = TraceGhostParaxial(*c.d, i, j);
            ASSERT_TRUE(g.efl && g.bfl) << c.what << " " << i << "/" << j;
            EXPECT_NEAR(*g.efl, efl, 1e-5 * std::fabs(efl)) << c.what << " " << i << "/" << j;
            EXPECT_NEAR(*g.bfl, bfl, 1e-5 * std::fabs(bfl)) << c.what << " " << i << "/" << j;
        }
    }
}

TEST(GhostParaxial, FiniteObjectKeepsTheFocalLengthAndMovesTheFocus) {
    auto d = MakeDesign({Srf{60, 6, 15, 1.5168}, Srf{-90, 0, 15, 1}});
    const GhostFirstOrder far = TraceGhostParaxial(*d, 2, 1);
    d->ObjectDistance = 500;
    const GhostFirstOrder near = TraceGhostParaxial(*d, 2, 1);
    ASSERT_TRUE(far.efl && near.efl && far.bfl && near.bfl);
    EXPECT_FLOAT_EQ(*near.efl, *far.efl);
    // The axial object point 500 mm ahead: image where the ray (0, u) from it
    // crosses the axis again, the matrix taken after a transfer of 500 mm.
    const Abcd m = AbcdGhost(*d, 2, 1);
    const double image = -(m.a * 500 + m.b) / (m.c * 500 + m.d);
    EXPECT_NEAR(*near.bfl, image, 1e-5 * std::fabs(image));
    EXPECT_GT(std::fabs(*near.bfl - *far.bfl), 0.1); // about f^2 / 500 for this 12 mm ghost
}

TEST(GhostParaxial, ParallelGhostAndFailedTrace) {
    // A plate: the ghost leaves parallel to the axis.
    const auto plate = MakeDesign({Srf{0, 5, 20, 1.5}, Srf{0, 0, 20, 1}});
    const GhostFirstOrder g = TraceGhostParaxial(*plate, 2, 1);
    ASSERT_TRUE(g.efl && g.bfl);
    EXPECT_NEAR(*g.efl, -100000, 1);
    // A surface the near-axis ray cannot meet: no numbers rather than garbage.
    const auto bad = MakeDesign({Srf{0.005, 1, 20, 1.5}, Srf{-50, 0, 20, 1}});
    GhostRow row;
    row.first = 2, row.second = 1;
    row.firstOrder = TraceGhostParaxial(*bad, 2, 1);
    const auto texts = GhostRowTexts(row);
    EXPECT_EQ(texts[4], "n/a");
    EXPECT_EQ(texts[5], "n/a");
}

TEST(GhostTable, CentredSystemOnAxisHasNoBlurHeight) {
    const auto d = test::CookeTriplet();
    for (const GhostRow& row : GhostTable(*d, {.imageDistance = d->ReferenceBfl})) {
        ASSERT_TRUE(row.blurHeight);
        EXPECT_EQ(GhostRowTexts(row)[3], "0.000") << row.first << "/" << row.second;
        EXPECT_GT(row.passedPercent, 0);
    }
}

TEST(GhostTable, PercentCountsTheChiefRayAndOneLandingRayHasNoBlur) {
    // A rim that only the axis passes (0.1 mm of tolerance on a negative
    // half-diameter): the chief ray alone gets through.
    auto d = MakeDesign({Srf{60, 6, -0.06, 1.5168}, Srf{-90, 0, 15, 1}});
    PupilGrid grid;
    grid.GridDensity = 16;
    BuildPupilGrid(grid, d->EntranceBeamRadius, false);
    const auto rows = GhostTable(*d, {.imageDistance = 50});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FLOAT_EQ(rows[0].passedPercent, 100.0f / (grid.GridRayCount + 1));
    ASSERT_TRUE(rows[0].blurDiameter);
    EXPECT_EQ(*rows[0].blurDiameter, 0);
}

TEST(GhostTable, ObstructionBlocksOnTheBackwardLeg) {
    // Glass, a screen of radius 1 inside it, and a concave back face that
    // focuses the reflected light onto the screen.
    auto d = MakeDesign({Srf{0, 10, 20, 1.5}, Srf{0, 20, 1, 1.5, 4}, Srf{-40, 0, 40, 1}});
    d->EntranceBeamRadius = 5;
    // Forward, the rays outside the screen pass.
    Kernel k(*d);
    RayTraceOptions opt;
    opt.imageDistance = 10;
    k.TraceRayToImage(0, 4, opt);
    EXPECT_EQ(k.RayVignetted, 0);
    // The ghost from the back face comes to a focus at the screen: nothing lands.
    const auto rows = GhostTable(*d, {.imageDistance = 10});
    ASSERT_EQ(rows.size(), 3u);
    const GhostRow& row31 = rows[0];
    ASSERT_EQ(row31.first, 3);
    EXPECT_EQ(row31.passedPercent, 0);
    EXPECT_FALSE(row31.blurDiameter);
    EXPECT_EQ(GhostRowTexts(row31)[2], "n/a");
    // The same path without the screen lets the rays through.
    d->SurfaceType[2] = 1;
    d->HalfDiameter[2] = Tagged::number(20);
    EXPECT_FLOAT_EQ(GhostTable(*d, {.imageDistance = 10})[0].passedPercent, 100);
}

TEST(GhostSpot, FailingRaysEndVignettedEvenInTheImageStep) {
    const auto d = test::CookeTriplet();
    Kernel k(*d);
    k.UseIndexSlot(1, true);
    const auto path = GhostPath(*d, k.indexColumn(), 6, 5);
    const std::vector<double> xs{0, 0, 0}, ys{0, 2, 4.9};
    RayTraceOptions opt;
    opt.imageDistance = 40;
    const GhostSpot flat = TraceGhostSpot(k, path, xs, ys, opt);
    ASSERT_EQ(flat.passed, 3);
    // A small image sphere that only the rays near the axis meet.
    opt.imageRadius = std::fabs(flat.landY[1]) * 1.5;
    const GhostSpot curved = TraceGhostSpot(k, path, xs, ys, opt);
    EXPECT_EQ(curved.raysTraced, 3);
    EXPECT_EQ(curved.passed, 2);
    ASSERT_EQ(curved.landY.size(), 2u);
    EXPECT_NE(curved.landY[1], 0);
    ASSERT_TRUE(curved.chiefY);
    EXPECT_EQ(*curved.chiefY, 0);
}

// Behind a plane face into glass, every ghost of the lens keeps the focal
// length it has with the image in air.
TEST(GhostParaxial, AnImageInGlassKeepsEachGhostsFocalLength) {
    const auto air = test::CookeTriplet();
    const auto glass = test::ImageInGlass(*air, 20, 1.5168);
    for (const auto& [i, j] : GhostPairs(air->SurfaceCount)) {
        const GhostFirstOrder a = TraceGhostParaxial(*air, i, j);
        const GhostFirstOrder g = TraceGhostParaxial(*glass, i, j);
        ASSERT_TRUE(a.efl && g.efl) << i << "/" << j;
        EXPECT_NEAR(*g.efl, *a.efl, 1e-5 * std::fabs(*a.efl)) << i << "/" << j;
    }
}

} // namespace
} // namespace voran
