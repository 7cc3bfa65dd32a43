// The grid-ray vignetting trace, the vignetting plot and the footprint:
// rim margins, screens, type codes and the tilted-mirror rule, shares of
// clipped rays against independently counted grid points, grid sizes, and
// the footprint's geometry against straight-line optics.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/layout/footprint.h"
#include "analysis/layout/vignetting.h"
#include "common/errors.h"
#include "model/kernel.h"
#include "model/pupil_grid.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::MakeDesign;
using test::Srf;

TEST(VignettingTrace, RimMarginsScreensAndTypeCodes) {
    // Planes in air: a ray parallel to the axis keeps its height, so the
    // start height is the radius tested at surface 2 (1 is a clear plane).
    struct Case {
        const char* what;
        float type;
        double halfDiameter, height;
        bool clipped;
    } cases[] = {
        {"rim + 0.1 passes", 1, 20, 20.1, false},
        {"beyond rim + 0.1", 1, 20, 20.1001, true},
        {"conic code, same rim test", 2, 20, 20.1001, true},
        {"screen: exactly at its rim passes", 4, 20, 20, false},
        {"screen: inside its rim", 4, 20, 19.999, true},
        {"no half-diameter: all beyond 0.1 clipped", 1, 0, 0.1001, true},
        {"no half-diameter: within 0.1 passes", 1, 0, 0.1, false},
        {"screen without half-diameter stops nothing", 4, 0, 0, false},
        {"code 0: the rim test without a step", 0, 5, 8, true},
        {"code 0: inside its rim", 0, 5, 3, false},
        {"code 5: neither step nor test", 5, 5, 8, false},
    };
    for (const Case& c : cases) {
        auto d = MakeDesign({Srf{0, 10, 50, 1}, Srf{0, 10, c.halfDiameter, 1, c.type}});
        Kernel k(*d);
        EXPECT_EQ(TraceVignettingRay(k, 0, c.height, {}, 2), c.clipped) << c.what;
        EXPECT_NEAR(k.RayY, c.height, 1e-12) << c.what;
    }
}

TEST(VignettingTrace, StopsAfterTheLastSurfaceAndATiltedMirrorLeavesItsTilt) {
    // Surface 3 would clip every ray: a trace to surface 2 never sees it.
    auto d = MakeDesign({Srf{0, 10, 50, 1}, Srf{0, 10, 50, 1}, Srf{0, 10, 0.01, 1}});
    Kernel k(*d);
    EXPECT_FALSE(TraceVignettingRay(k, 0, 5, {}, 2));
    EXPECT_TRUE(TraceVignettingRay(k, 0, 5, {}, 3));
    EXPECT_THROW(TraceVignettingRay(k, 0, 5, {}, 4), IndexError);

    // A plane tilted by 0.5 rad met at 10 mm from the axis: 10 / cos(0.5)
    // along the plane. A mirror's tilt is undone before the test (back to
    // 10, within the rim of 10 + 0.1); a refracting plane keeps its frame.
    const double tilt = 0.5;
    for (const bool mirror : {true, false}) {
        auto t = MakeDesign({Srf{0, 20, 50, 1}, Srf{0, 0, 10, mirror ? -1.0 : 1.0}});
        t->TraceTiltA[2] = tilt;
        Kernel kt(*t);
        const bool clipped = TraceVignettingRay(kt, 0, 10, {}, 2);
        EXPECT_EQ(clipped, !mirror) << (mirror ? "mirror" : "refracting");
        EXPECT_NEAR(std::fabs(kt.RayY), mirror ? 10 : 10 / std::cos(tilt), 1e-9);
    }
}

// A plane stop with a screen of radius `screen` on it, then a clear plane.
std::unique_ptr<Design> ScreenAtStop(double beam, double screen, float type = 4) {
    auto d = MakeDesign({Srf{0, 100, screen, 1, type}, Srf{0, 0, 1000, 1}});
    d->EntranceBeamRadius = beam;
    return d;
}

TEST(VignettingPlot, SharesOfClippedRaysAgainstTheGridCountedApart) {
    const double beam = 10;
    // Every grid point within half the beam radius is stopped by the screen.
    PupilGrid grid;
    grid.GridDensity = 25;
    BuildPupilGrid(grid, beam, false);
    int inside = 0;
    for (int j = 0; j <= grid.count(); ++j) {
        const double x = grid.PupilGridX[static_cast<std::size_t>(j)];
        const double y = grid.PupilGridY[static_cast<std::size_t>(j)];
        inside += x * x + y * y < beam * beam / 4;
    }
    const float expected = static_cast<float>(100.0 * inside / (grid.count() + 1));
    EXPECT_NEAR(expected, 25, 1.5) << "a quarter of the pupil's area";

    struct Case {
        const char* what;
        double screen;
        float type;
        float percent;
    } cases[] = {
        {"screen of half the beam", beam / 2, 4, expected},
        {"screen wider than the beam: all", 2 * beam, 4, 100},
        {"clear apertures: none", 2 * beam, 1, 0},
    };
    for (const Case& c : cases) {
        auto d = ScreenAtStop(beam, c.screen, c.type);
        VignettingSettings s;
        s.gridDensity = 25;
        const VignettingPlotResult r = ComputeVignettingPlot(*d, s);
        EXPECT_EQ(r.raysPerStep, grid.count() + 1) << c.what;
        for (int k = 1; k <= 9; ++k)
            EXPECT_EQ(r.percent[static_cast<std::size_t>(k)], c.percent) << c.what << k;
        EXPECT_EQ(r.axisValue, 0) << c.what;
        EXPECT_EQ(r.fieldValue[9], 0) << c.what;
    }
}

TEST(VignettingPlot, GridSizesAndTheWholePupilRule) {
    auto d = ScreenAtStop(50, 100, 1);
    struct Case {
        int density;
        double fieldX;
        float uncentred;
        int rays; // grid points, the centre not counted
        bool whole;
    } cases[] = {
        {12, 0, 0, 233, false},  {25, 0, 0, 1006, false},
        {35, 0, 0, 1962, false}, {12, 1, 0, 466, true}, // an X field needs the whole pupil
        {12, 0, 1, 466, true},                          // so does an uncentred design
    };
    for (const Case& c : cases) {
        d->UncenteredFlag = c.uncentred;
        VignettingSettings s;
        s.gridDensity = c.density;
        s.fieldXDegrees = c.fieldX;
        const VignettingPlotResult r = ComputeVignettingPlot(*d, s);
        EXPECT_EQ(r.raysPerStep - 1, c.rays) << c.density;
        EXPECT_EQ(r.wholePupil, c.whole) << c.density;
        EXPECT_EQ(d->UncenteredFlag, c.uncentred) << "the design's flag stays";
    }
}

TEST(VignettingPlot, FieldStepsGrowTheShareAndLabelTheLargerAngle) {
    // A second aperture 100 mm behind a filled stop: the beam walks off it
    // as the field grows, so the share grows from 0 on the axis.
    auto d = MakeDesign({Srf{0, 100, 10, 1}, Srf{0, 0, 10, 1}});
    d->EntranceBeamRadius = 10;
    VignettingSettings s;
    s.fieldYDegrees = -4;
    s.fieldXDegrees = 3;
    const VignettingPlotResult r = ComputeVignettingPlot(*d, s);
    EXPECT_EQ(r.percent[1], 0);
    for (int k = 2; k <= 9; ++k)
        EXPECT_GT(r.percent[static_cast<std::size_t>(k)],
                  r.percent[static_cast<std::size_t>(k - 1)])
            << k;
    EXPECT_EQ(r.axisValue, -4);
    EXPECT_DOUBLE_EQ(r.fieldValue[5], -2);
    EXPECT_DOUBLE_EQ(r.fieldValue[9], -4);

    s.fieldYDegrees = -3; // a tie: the X angle labels the axis
    EXPECT_EQ(ComputeVignettingPlot(*d, s).axisValue, 3);

    d->ObjectDistance = 1000; // a finite object: object heights
    d->ObjectHeight = 16;
    const VignettingPlotResult f = ComputeVignettingPlot(*d, s);
    EXPECT_TRUE(f.finiteObject);
    EXPECT_EQ(f.axisValue, 16);
    EXPECT_DOUBLE_EQ(f.fieldValue[3], 4);
    EXPECT_GT(f.percent[9], f.percent[1]);
}

TEST(VignettingPlot, AClippedRayThatMissesLaterCountsOnlyAnUnclippedMissFails) {
    // Outer rays would miss the strong sphere behind the stop; the stop
    // clips them first unless its rim is wide open.
    for (const double stop : {5.0, 50.0}) {
        auto d = MakeDesign({Srf{0, 10, stop, 1}, Srf{8, 0, 50, 1.5}});
        d->EntranceBeamRadius = 10;
        if (stop < 8) {
            const VignettingPlotResult r = ComputeVignettingPlot(*d, {});
            EXPECT_GT(r.percent[1], 50);
            EXPECT_LT(r.percent[1], 100);
        } else {
            EXPECT_THROW(ComputeVignettingPlot(*d, {}), RayError);
        }
    }
}

TEST(Footprint, TheGridIsTheLatticeInsideThePupil) {
    // Radii that single precision rounds up and down: neither rim point of
    // the middle row goes.
    for (const double r : {50.0, 25.0, 8.0, 101.6, 12.7, 203.2, 1200.7, 5000.3}) {
        const FootprintGrid g = BuildFootprintGrid(r);
        EXPECT_EQ(g.count(), 1257) << r; // lattice points with i^2 + j^2 <= 400
        EXPECT_EQ(g.x[0], 0);
        EXPECT_EQ(g.y[0], 0);
        EXPECT_EQ(g.y[1], r) << "the top row first";
    }
    EXPECT_THROW(BuildFootprintGrid(0), InputError);
}

TEST(Footprint, SurfaceNumbersAndRefusals) {
    auto d = MakeDesign({Srf{0, 10, 50, 1}, Srf{0, 10, 50, 1}, Srf{0, 10, 50, 1}});
    struct Case {
        double typed;
        int surface; // 0: the command does nothing
    } cases[] = {{0, 0}, {4, 0}, {3.6, 0}, {0.4, 0}, {2.5, 2}, {3.5, 0}, {1, 1}, {3, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(FootprintSurface(*d, c.typed).value_or(0), c.surface) << c.typed;
    auto four = MakeDesign({Srf{0, 1, 5, 1}, Srf{0, 1, 5, 1}, Srf{0, 1, 5, 1}, Srf{0, 1, 5, 1}});
    EXPECT_EQ(FootprintSurface(*four, 3.5).value_or(0), 4);

    // Refused before anything is drawn: a negative number, a surface
    // without a half-diameter, no entrance beam.
    EXPECT_THROW(FootprintSurface(*d, -1), InputError);
    d->HalfDiameter[2] = Tagged::number(0);
    EXPECT_THROW(FootprintSurface(*d, 2), InputError);
    d->EntranceBeamRadius = 0;
    EXPECT_THROW(FootprintSurface(*d, 1), InputError);
    EXPECT_THROW(ComputeFootprint(*d, {}), InputError);
}

TEST(Footprint, ChiefDotOnAMirrorBehindTheStopSitsAtDistanceTimesTanTheta) {
    auto d = MakeDesign({Srf{0, 1000, 50, 1}, Srf{0, 0, 100, -1}});
    d->EntranceBeamRadius = 50;
    FootprintSettings s;
    s.surface = 2;
    s.fullField = true;
    s.fieldYDegrees = 2;
    const FootprintResult r = ComputeFootprint(*d, s);
    ASSERT_EQ(r.traced, 1258);
    EXPECT_NEAR(r.dots[0].y, 1000 * std::tan(2 * kRadiansPerDegree), 1e-9);
    EXPECT_NEAR(r.dots[0].x, 0, 1e-12);
    // A beam of 50 shifted by 34.9 on a rim of 100 + 0.1: nothing clipped.
    EXPECT_EQ(r.clipped, 0);
    EXPECT_EQ(r.halfDiameter, 100);

    s.fullField = false; // on axis the chief ray stays on the axis
    EXPECT_NEAR(ComputeFootprint(*d, s).dots[0].y, 0, 1e-9);
}

TEST(Footprint, AScreenGreysTheRaysInsideItAndEarlierClipsCount) {
    // A screen of radius 10 on surface 2 behind a stop of 40 (beam 50).
    auto d = MakeDesign({Srf{0, 10, 40, 1}, Srf{0, 10, 10, 1, 4}});
    d->EntranceBeamRadius = 50;
    FootprintSettings s;
    s.surface = 2;
    const FootprintResult r = ComputeFootprint(*d, s);
    int expected = 0;
    for (const FootprintDot& dot : r.dots) {
        const double rho = std::hypot(dot.x, dot.y);
        const bool clipped = rho < 10 || rho > 40.1;
        EXPECT_EQ(dot.clipped, clipped) << dot.x << " " << dot.y;
        expected += clipped;
    }
    EXPECT_EQ(r.clipped, expected);
    EXPECT_FLOAT_EQ(r.clippedPercent, static_cast<float>(100.0 * expected / r.traced));
    // Surface 1 alone: the screen behind plays no part.
    s.surface = 1;
    const FootprintResult first = ComputeFootprint(*d, s);
    for (const FootprintDot& dot : first.dots)
        EXPECT_EQ(dot.clipped, std::hypot(dot.x, dot.y) > 40.1);
}

TEST(Footprint, AClippedRayThatMissesLaterHasNoDotAnUnclippedMissFails) {
    auto d = MakeDesign({Srf{0, 10, 5, 1}, Srf{8, 0, 50, 1.5}});
    d->EntranceBeamRadius = 10;
    FootprintSettings s;
    s.surface = 2;
    const FootprintResult r = ComputeFootprint(*d, s);
    EXPECT_EQ(r.traced, 1258);
    EXPECT_LT(static_cast<int>(r.dots.size()), r.traced) << "the misses have no dot";
    EXPECT_GT(r.clipped, r.traced - static_cast<int>(r.dots.size()));
    d->HalfDiameter[1] = Tagged::number(50);
    EXPECT_THROW(ComputeFootprint(*d, s), RayError);
}

} // namespace
} // namespace voran
