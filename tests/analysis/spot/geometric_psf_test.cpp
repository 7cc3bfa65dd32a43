// The geometric PSF: its pupil grid, its cell counts against a plain count
// over every cell, and the spot of a sphere in closed form.
#include "analysis/spot/geometric_psf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/wavefront/wavefront_sampler.h"
#include "model/pupil_grid.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::Mirror;
using test::Srf;

TEST(GeometricPsf, GridPointsInsideAPupilOfOneMillimetre) {
    struct Case {
        int density, inside;
    };
    const Case cases[] = {{6, 112},   {10, 316},  {13, 540},  {16, 812},
                          {20, 1264}, {27, 2292}, {33, 3436}, {40, 5024}};
    for (const Case& c : cases) {
        const SquareGrid g = SquarePupilGrid(1, 2 * c.density);
        std::vector<double> xs, ys;
        g.InsidePoints(xs, ys);
        EXPECT_EQ(static_cast<int>(xs.size()), c.inside) << "N " << c.density;
        EXPECT_NEAR(g.columnX.front(), -g.RowY(0), 1e-7) << "cell-centred, N " << c.density;
        EXPECT_NEAR(g.columnX.back(), 1 - 0.5 / c.density, 1e-7) << "N " << c.density;
    }
    auto d = Mirror(-2000, -1, 1);
    EXPECT_EQ(ComputeGeometricPsf(*d, GeometricPsfSettings{}).traced, 812) << "\"832\"";

    // The wavefront sampler lays its cells on the same grid, point for point.
    auto sphere = Mirror(-1000, 0, 50);
    WavefrontSettings w;
    w.imageDistance = sphere->ReferenceBfl;
    const WavefrontSample sample = SampleWavefront(*sphere, w);
    const SquareGrid g = SquarePupilGrid(50, w.gridSize);
    std::vector<double> xs, ys;
    g.InsidePoints(xs, ys);
    EXPECT_EQ(sample.validCount, static_cast<int>(xs.size()));
    for (int i = 0; i < g.size; ++i)
        for (int j = 0; j < g.size; ++j) {
            const auto c = static_cast<std::size_t>(i * g.size + j);
            ASSERT_EQ(sample.x[c], g.columnX[static_cast<std::size_t>(j)]) << i << ", " << j;
            ASSERT_EQ(sample.y[c], g.RowY(i)) << i << ", " << j;
        }
}

// The cells counted as plainly as can be: every point against every cell,
// the column edges advancing in single precision, the rows in double.
PsfCells BruteForce(const std::vector<Landing>& pts) {
    double maxY = -1e6, minY = 1e6, maxX = -1e6, minX = 1e6;
    for (const Landing& p : pts) {
        if (p.y > maxY) maxY = p.y;
        if (p.y < minY) minY = p.y;
        if (p.x > maxX) maxX = p.x;
        if (p.x < minX) minX = p.x;
    }
    const double dX = std::fabs(maxX - minX), dY = std::fabs(maxY - minY);
    PsfCells c;
    c.side = static_cast<float>(dY < dX ? dX : dY);
    const float cell = c.side / 30;
    double top = maxY;
    float left = static_cast<float>(minX);
    if (dY < dX) top = c.side / 2.0f + (maxY + minY) / 2;
    if (dY > dX) left = static_cast<float>((maxX + minX) / 2 - c.side / 2.0f);
    for (int i = 0; i < 30; ++i) {
        float a = left;
        for (int j = 0; j < 30; ++j) {
            const float b = a + cell;
            const double bottom = top - cell;
            for (const Landing& p : pts)
                if (p.y >= bottom && p.y <= top && p.x >= a && p.x <= b)
                    ++c.counts[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            a += cell;
        }
        top -= cell;
    }
    return c;
}

TEST(GeometricPsf, BinningEqualsACountOverEveryCellOnEdgesCornersAndBeyond) {
    struct Case {
        const char* what;
        Landing low, high; // two corners of the spot
    };
    const Case cases[] = {{"wider than tall", {-1, -0.5}, {2, 1.3}},
                          {"taller than wide", {0.1, -0.7}, {0.43, 3.1}},
                          {"square", {-0.3, -0.3}, {0.9, 0.9}}};
    for (const Case& c : cases) {
        std::vector<Landing> pts{c.low, c.high};
        const PsfCells layout = CountPsfCells(pts);
        // Points on every edge crossing inside the spot, a hair either side
        // of it, the spot's own corners and its far edges (which the last
        // single-precision edge may fall short of).
        for (const double x : layout.columnEdges)
            for (const double y : layout.rowEdges)
                for (const double dx : {0.0, 1e-12, -1e-12})
                    if (x + dx >= c.low.x && x + dx <= c.high.x && y >= c.low.y && y <= c.high.y)
                        pts.push_back({x + dx, y}), pts.push_back({x, y + dx});
        for (const double x : {c.low.x, c.high.x, std::nextafter(c.high.x, -1e9)})
            for (const double y : {c.low.y, c.high.y, std::nextafter(c.low.y, 1e9)})
                pts.push_back({x, y});
        const PsfCells got = CountPsfCells(pts);
        const PsfCells want = BruteForce(pts);
        EXPECT_EQ(got.side, want.side) << c.what;
        int total = 0;
        for (std::size_t i = 0; i < 30; ++i)
            for (std::size_t j = 0; j < 30; ++j) {
                EXPECT_EQ(got.counts[i][j], want.counts[i][j])
                    << c.what << " cell " << i << ", " << j;
                total += got.counts[i][j];
            }
        EXPECT_GT(total, static_cast<int>(pts.size())) << c.what << ": shared edges count twice";
    }
}

TEST(GeometricPsf, APointPastTheLastSinglePrecisionEdgeIsInNoCell) {
    // 0.7 / 30 in single precision, added 30 times, stops short of 0.7.
    const std::vector<Landing> pts{{0, 0}, {0.7, 0.7}, {0.7, 0.35}};
    const PsfCells c = CountPsfCells(pts);
    ASSERT_LT(c.columnEdges.back(), 0.7);
    int total = 0;
    for (const auto& row : c.counts)
        for (const int v : row)
            total += v;
    EXPECT_EQ(total, 1) << "only the point at the origin, in the bottom-left cell";
    EXPECT_EQ(c.counts[29][0], 1);
}

// A sphere's ray at height h lands |R| / (2 cos t) from the centre on the
// axis, sin t = h / |R|, and goes on to the plane of the paraxial focus.
double SphereAberration(double radius, double bfl, double h) {
    const double R = std::fabs(radius), t = std::asin(h / R);
    const double zMirror = R * (1 - std::cos(t)), zAxis = R * (1 - 1 / (2 * std::cos(t)));
    return h * (std::fabs(bfl) - zAxis) / (zAxis - zMirror);
}

TEST(GeometricPsf, ASphereSpotSpansTwiceItsWidestClosedFormAberration) {
    auto d = Mirror(-1000, 0, 50);
    const GeometricPsfResult r = ComputeGeometricPsf(*d, GeometricPsfSettings{});
    ASSERT_FALSE(r.allVignetted);
    const SquareGrid g = SquarePupilGrid(50, 32);
    std::vector<double> xs, ys;
    g.InsidePoints(xs, ys);
    ASSERT_EQ(r.landings.size(), xs.size()) << "no chief ray, nothing mirrored";
    // The landing is radial: the widest in x is the point with the largest
    // aberration times |x| / h.
    double widest = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const double h = std::hypot(xs[i], ys[i]);
        widest =
            std::max(widest, SphereAberration(-1000, d->ReferenceBfl, h) * std::fabs(xs[i]) / h);
    }
    EXPECT_NEAR(r.cells.side, 2 * widest, 1e-6 * widest);
    EXPECT_FALSE(r.cells.pointImage);
    EXPECT_EQ(r.cells.counts, BruteForce(r.landings).counts);
    EXPECT_EQ(r.cells.maxCount, r.cells.counts[14][14]) << "the caustic's centre is the peak";
}

TEST(GeometricPsf, APointImageIsAFlatPlateauAndNoRayIsOneOutcome) {
    auto d = Mirror(-2000, -1, 100);
    const GeometricPsfResult point = ComputeGeometricPsf(*d, GeometricPsfSettings{});
    ASSERT_FALSE(point.allVignetted);
    EXPECT_TRUE(point.cells.pointImage);
    EXPECT_EQ(point.cells.maxCount, static_cast<int>(point.landings.size()));
    for (const auto& row : point.cells.counts)
        for (const int v : row)
            EXPECT_EQ(v, point.cells.maxCount);

    // A screen wider than the beam stops every ray: flagged, nothing counted.
    auto blocked = test::MakeDesign({Srf{0, 100, 150, 1, 4}, Srf{-2000, 0, 100, -1}});
    blocked->EntranceBeamRadius = 100;
    blocked->ReferenceBfl = -1000;
    const GeometricPsfResult none = ComputeGeometricPsf(*blocked, GeometricPsfSettings{});
    EXPECT_TRUE(none.allVignetted);
    EXPECT_EQ(none.cells.maxCount, 0);
    EXPECT_EQ(none.cells.side, 0);
}

TEST(GeometricPsf, MoreLandingsThanTheOldFixedArraysHold) {
    // N 42 and six slots: 5544 points inside the pupil, whatever its size,
    // and 33264 landings in all.
    auto d = Mirror(-2000, -1, 0.005);
    d->WavelengthCount = 6;
    test::SameIndexInSlots(*d, 6);
    GeometricPsfSettings s;
    s.gridDensity = 42;
    s.wavelengths.fill(true);
    const GeometricPsfResult r = ComputeGeometricPsf(*d, s);
    EXPECT_EQ(r.landings.size(), 6u * 5544);
    EXPECT_THROW(ComputeGeometricPsf(*Mirror(-2000, -1, 0), s), InputError) << "zero beam";
}

} // namespace
} // namespace voran
