// The 3-D wavefront surface: its facets' order and count, the edge-on view,
// the relief against the slider, the turns against the written-out
// rotations, the grey apron round the pupil, and a flat wavefront.
#include <cmath>
#include <gtest/gtest.h>

#include "analysis/wavefront/wavefront_map.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "analysis/wavefront/wavefront_stats.h"
#include "analysis/wavefront/wavefront_surface.h"

namespace voran {
namespace {

constexpr double kDeg = 3.14159265358979 / 180;

// An n x n grid in waves (one wave = 1 mm); cells beyond `pupil` (a
// fraction of the half side) have no ray.
WavefrontSample Bowl(int n, double pupil = 0.9) {
    WavefrontSample w;
    w.size = n;
    w.wavelengthMm = 1;
    const double half = n / 2.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = (j + 0.5 - half) / half, y = (half - i - 0.5) / half;
            const bool in = x * x + y * y <= pupil * pupil;
            w.x.push_back(x);
            w.y.push_back(y);
            w.opd.push_back(in ? 0.2 + x * x + 0.5 * y * y * y : 0);
            w.valid.push_back(in ? 1 : 0);
            w.validCount += in;
        }
    return w;
}

std::size_t Cell(int n, int i, int j) { return static_cast<std::size_t>(i * n + j); }

TEST(WavefrontSurface, FacetsInRowOrderSeenEdgeOn) {
    const int n = 16;
    const WavefrontSample w = Bowl(n);
    const WavefrontStats st = ComputeWavefrontStats(w);
    WavefrontSurfaceView view;
    view.xDegrees = view.yDegrees = view.zDegrees = 0;
    std::vector<ViewFacet> facets;
    BuildWavefrontSurface(w, st, view, facets);
    ASSERT_EQ(facets.size(), static_cast<std::size_t>((n - 1) * (n - 1)));
    const double s = (n / 2.0) / 3; // default relief
    const int corner[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (std::size_t f = 0; f < facets.size(); ++f) {
        const ViewFacet& v = facets[f];
        EXPECT_EQ(v.row, static_cast<int>(f) / (n - 1));
        EXPECT_EQ(v.column, static_cast<int>(f) % (n - 1));
        // Edge-on: each corner at (j - n/2, height), whatever its row.
        for (int k = 0; k < 4; ++k) {
            const int i = v.row + corner[k][0], j = v.column + corner[k][1];
            const std::size_t c = Cell(n, i, j);
            const double height = w.valid[c] ? -w.opd[c] / st.pv * s : 0;
            EXPECT_NEAR(v.corners[static_cast<std::size_t>(k)][0], j - n / 2.0, 1e-12);
            EXPECT_NEAR(v.corners[static_cast<std::size_t>(k)][1], height, 1e-12);
        }
        // The map's colour, or grey where a corner has no ray.
        const bool whole =
            w.valid[Cell(n, v.row, v.column)] && w.valid[Cell(n, v.row, v.column + 1)] &&
            w.valid[Cell(n, v.row + 1, v.column)] && w.valid[Cell(n, v.row + 1, v.column + 1)];
        const std::size_t c = Cell(n, v.row, v.column);
        EXPECT_EQ(v.colour,
                  whole ? WavefrontMapColour(w.opd[c], st.min, st.pv) : kSurfaceApronColour)
            << v.row << "," << v.column;
    }
}

// The largest and smallest OPD stand N / relief apart before any turn.
TEST(WavefrontSurface, ReliefScalesThePeakToValley) {
    const int n = 32;
    const WavefrontSample w = Bowl(n);
    const WavefrontStats st = ComputeWavefrontStats(w);
    std::size_t top = 0, bottom = 0;
    for (std::size_t c = 0; c < w.opd.size(); ++c) {
        if (!w.valid[c]) continue;
        if (w.opd[c] == st.max) top = c;
        if (w.opd[c] == st.min) bottom = c;
    }
    for (int relief : {1, 3, 10}) {
        WavefrontSurfaceView view{0, 0, 0, relief};
        std::vector<ViewFacet> facets;
        BuildWavefrontSurface(w, st, view, facets);
        // The height of a sample from the facet it opens (or closes, on the
        // last row or column).
        auto height = [&](std::size_t c) {
            const int i = static_cast<int>(c) / n, j = static_cast<int>(c) % n;
            const int fi = std::min(i, n - 2), fj = std::min(j, n - 2);
            const ViewFacet& f = facets[static_cast<std::size_t>(fi * (n - 1) + fj)];
            const int k = i == fi ? (j == fj ? 0 : 1) : (j == fj ? 3 : 2);
            return f.corners[static_cast<std::size_t>(k)][1];
        };
        EXPECT_NEAR(height(bottom) - height(top), (n / 2.0) / relief, 1e-9) << relief;
        EXPECT_LT(height(top), height(bottom)) << "the peak is drawn higher (y runs down)";
    }
}

// The view module's turns equal the rotations written out: about z by c,
// then about y by b, then about x by a.
TEST(WavefrontSurface, TurnsAsWrittenOut) {
    const int n = 8;
    const WavefrontSample w = Bowl(n, 2); // every cell has a ray
    const WavefrontStats st = ComputeWavefrontStats(w);
    struct Case {
        double a, b, c;
    };
    for (const Case t : {Case{40, 30, 10}, Case{90, 0, 0}, Case{0, 90, 0}, Case{0, 0, 90},
                         Case{355, 180, 275}, Case{15, 320, 45}}) {
        WavefrontSurfaceView view{t.a, t.b, t.c, 2};
        std::vector<ViewFacet> facets;
        BuildWavefrontSurface(w, st, view, facets);
        const double a = t.a * kDeg, b = t.b * kDeg, c = t.c * kDeg;
        for (const ViewFacet& f : facets) {
            const std::size_t cell = Cell(n, f.row, f.column);
            const double x = f.column - n / 2.0, z = f.row - n / 2.0;
            const double y = -w.opd[cell] / st.pv * (n / 2.0 / 2);
            const double x1 = x * std::cos(c) - y * std::sin(c),
                         y1 = x * std::sin(c) + y * std::cos(c);
            const double x2 = x1 * std::cos(b) + z * std::sin(b),
                         z2 = z * std::cos(b) - x1 * std::sin(b);
            const double y3 = y1 * std::cos(a) + z2 * std::sin(a);
            EXPECT_NEAR(f.corners[0][0], x2, 1e-12) << t.a << " " << t.b << " " << t.c;
            EXPECT_NEAR(f.corners[0][1], y3, 1e-12) << t.a << " " << t.b << " " << t.c;
        }
    }
}

// A flat wavefront (PV 0, or rounding noise) is drawn flat, never divided
// by its PV; a sample that is not a grid gives no facet.
TEST(WavefrontSurface, FlatWavefrontAndNoGrid) {
    const int n = 8;
    for (double noise : {0.0, 1e-9}) {
        WavefrontSample w = Bowl(n);
        for (std::size_t c = 0; c < w.opd.size(); ++c)
            w.opd[c] = w.valid[c] ? 0.3 + (c % 2) * noise : 0;
        const WavefrontStats st = ComputeWavefrontStats(w);
        std::vector<ViewFacet> facets;
        BuildWavefrontSurface(w, st, WavefrontSurfaceView{0, 0, 0, 3}, facets);
        ASSERT_EQ(facets.size(), 49u);
        for (const ViewFacet& f : facets)
            for (const auto& p : f.corners) {
                EXPECT_EQ(p[1], 0) << noise;
                EXPECT_TRUE(std::isfinite(p[0]));
            }
    }
    WavefrontSample list;
    list.wavelengthMm = 1;
    list.opd = {1, 2, 3};
    list.valid = {1, 1, 1};
    list.x = {0, 1, 2};
    list.y = {0, 0, 0};
    std::vector<ViewFacet> facets(5);
    BuildWavefrontSurface(list, ComputeWavefrontStats(list), WavefrontSurfaceView{}, facets);
    EXPECT_TRUE(facets.empty());
}

} // namespace
} // namespace voran
