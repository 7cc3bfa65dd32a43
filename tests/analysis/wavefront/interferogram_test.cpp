// The interferogram's fringes: a flat wavefront against a tilted plate gives
// straight fringes at the tilt's spacing, the brightness is a triangle wave
// of the OPD with its peak at the largest OPD, and bad fringe steps are
// refused; a grid too coarse for the fringes gives way to a finer one.
#include <cmath>
#include <gtest/gtest.h>

#include "analysis/wavefront/interferogram.h"
#include "common/errors.h"
#include "test_designs.h"

namespace voran {
namespace {

// 255 |1 - 2 frac(u)|: u fringes below the brightest level.
double Triangle(double u) { return 255 * std::fabs(1 - 2 * (u - std::floor(u))); }

// A paraboloid on axis is flat: only the plate's tilt makes fringes.
// A Y tilt of t fringes adds t·p waves to the top row, falling by t·p/S a
// row, so row i lies i·t/S fringes below the top: straight fringes, t
// periods from top to bottom, brightest on the top row. The same across
// the columns for an X tilt.
TEST(Interferogram, APlateTiltedOverAFlatWavefrontGivesStraightFringes) {
    auto d = test::Mirror(-2000, -1, 50);
    struct Case {
        int grid;
        double p, tilt;
        bool alongY;
    };
    for (const Case& c : {Case{32, 0.5, 1, true}, Case{64, 0.5, 3, true}, Case{64, 1, 5, false},
                          Case{128, 0.25, 4, true}, Case{64, 0.5, 2.5, false}}) {
        InterferogramSettings s;
        s.gridSize = c.grid;
        s.imageDistance = d->ReferenceBfl;
        s.opdPerFringe = c.p;
        (c.alongY ? s.tiltY : s.tiltX) = c.tilt;
        InterferogramResult r;
        ComputeInterferogram(*d, s, r);
        const std::string label = std::to_string(c.grid) + " p " + std::to_string(c.p) + " t " +
                                  std::to_string(c.tilt) + (c.alongY ? " Y" : " X");
        EXPECT_LT(r.stats.pv, 1e-6) << label;
        const int n = r.sample.size;
        for (int k = 0; k < n; ++k) {
            // Row k for a Y tilt, column k for an X tilt: k·t/n fringes
            // below the first level, so t periods over the n lines.
            const double expected = Triangle(k * c.tilt / n);
            int along = -1;
            for (int m = 0; m < n; ++m) {
                const std::size_t cell = c.alongY ? static_cast<std::size_t>(k * n + m)
                                                  : static_cast<std::size_t>(m * n + k);
                if (!r.sample.valid[cell]) continue;
                const int v = r.brightness[cell];
                EXPECT_NEAR(v, expected, 1.0) << label << " line " << k;
                if (along >= 0) {
                    EXPECT_LE(std::abs(v - along), 1) << label << " line " << k;
                }
                along = v;
            }
        }
        // The top row (left column) holds the largest OPD: full brightness.
        const std::size_t mid = static_cast<std::size_t>(n / 2);
        const std::size_t first = c.alongY ? mid : mid * static_cast<std::size_t>(n);
        ASSERT_TRUE(r.sample.valid[first]) << label;
        EXPECT_EQ(r.brightness[first], 255) << label;
    }
}

// Without tilt the fringes follow the OPD itself: a sphere's rim (its
// largest OPD) is brightest, the first dark ring lies half a fringe below.
// A wavefront flatter than a quarter fringe is one falling half fringe.
TEST(Interferogram, BrightnessIsATriangleWaveOfTheOpd) {
    auto d = test::Mirror(-1000, 0, 50);
    for (double p : {0.5, 0.2, 0.3, 40.0}) {
        InterferogramSettings s;
        s.imageDistance = d->ReferenceBfl;
        s.opdPerFringe = p;
        InterferogramResult r;
        ComputeInterferogram(*d, s, r);
        // Of the grid drawn, which is finer than the chosen one where the
        // fringes need it.
        const WavefrontStats drawn = ComputeWavefrontStats(r.sample);
        EXPECT_EQ(r.tiltedMax, drawn.max) << p;
        EXPECT_EQ(r.tiltedMin, drawn.min) << p;
        const double step = static_cast<float>(p);
        for (std::size_t c = 0; c < r.brightness.size(); ++c) {
            if (!r.sample.valid[c]) continue;
            const double w = r.sample.opd[c] / r.sample.wavelengthMm;
            EXPECT_NEAR(r.brightness[c], Triangle((drawn.max - w) / step), 0.5 + 1e-9) << p;
            if (w == drawn.max) {
                EXPECT_EQ(r.brightness[c], 255) << p;
            }
            // PV below p/4: one falling half, so brightness follows the OPD.
            if (drawn.pv < p / 4) {
                EXPECT_GE(r.brightness[c], 127) << p;
            }
        }
    }
}

// A negative X tilt lowers every value below what the Y tilt alone gave:
// the brightest level stays at the largest value after the Y tilt.
TEST(Interferogram, TheFirstLevelIsTheLargestValueSeenAfterEitherTilt) {
    auto d = test::Mirror(-2000, -1, 50);
    InterferogramSettings s;
    s.gridSize = 32;
    s.imageDistance = d->ReferenceBfl;
    s.tiltY = 2;
    s.tiltX = -1;
    InterferogramResult r;
    ComputeInterferogram(*d, s, r);
    // The top row after the Y tilt alone: 2 fringes of 0.5 waves.
    EXPECT_NEAR(r.tiltedMax, 1.0, 1e-6);
    // The X tilt then takes 0.5 (32 - j) / 32 waves off column j: the bottom
    // left of the pupil goes lowest, about 0.31 waves below 0.
    EXPECT_GT(r.tiltedMin, -0.35);
    EXPECT_LT(r.tiltedMin, -0.25);
    // Top row, column 16: 1 - 0.25 = 0.75 waves, half a fringe below the
    // first level: dark, though it is the largest final value.
    ASSERT_TRUE(r.sample.valid[16]);
    EXPECT_LE(r.brightness[16], 1);
}

// A step below 0 or not a number is refused before anything is traced; a
// step of 0, one that is 0 in single precision, or one so small that its
// levels half a fringe apart number more than 32766, once the wavefront and
// its statistics are in.
TEST(Interferogram, RefusesAFringeStepThatDrawsNoFringes) {
    auto d = test::Mirror(-1000, 0, 50);
    InterferogramSettings s;
    s.imageDistance = d->ReferenceBfl;
    s.opdPerFringe = 2; // fringes the chosen grid shows: its wavefront is drawn
    InterferogramResult good;
    ComputeInterferogram(*d, s, good);
    ASSERT_EQ(good.sample.size, s.gridSize);
    const double pv = good.stats.max - good.stats.min;
    ASSERT_GT(pv, 0);
    const struct {
        double p;
        bool traced;
    } cases[] = {{-0.5, false},  {std::nan(""), false}, {HUGE_VAL, false},      {0.0, true},
                 {1e-320, true}, {1e-46, true},         {2 * pv / 32800, true}, {1e-12, true}};
    for (const auto& c : cases) {
        s.opdPerFringe = c.p;
        InterferogramResult r;
        EXPECT_THROW(ComputeInterferogram(*d, s, r), InputError) << c.p;
        EXPECT_EQ(r.sampled, c.traced) << c.p;
        EXPECT_EQ(r.sample.size > 0, c.traced) << c.p;
        if (c.traced) {
            EXPECT_DOUBLE_EQ(r.stats.pv, good.stats.pv) << c.p;
        }
        EXPECT_TRUE(r.brightness.empty()) << c.p;
    }
    // Just enough levels fit: the cells take a brightness each, though no
    // grid shows so many fringes, and the window refuses them as such.
    InterferogramResult r = good;
    ASSERT_NO_THROW(ComputeFringes(r.sample, 2 * pv / 32700, 0, 0, r));
    EXPECT_EQ(r.brightness.size(), r.sample.valid.size());
    s.opdPerFringe = 2 * pv / 32700;
    EXPECT_THROW(ComputeInterferogram(*d, s, r), FringesTooDense);
    EXPECT_TRUE(r.sampled);
    EXPECT_DOUBLE_EQ(r.stats.pv, good.stats.pv);
}

// A flat wavefront under a plate tilted t fringes over S rows changes by
// t / S fringes a cell: the cells show the fringes up to half a fringe a
// cell, and beyond it the grid of twice, four, ... times the rows that does
// is drawn instead; none up to 256 rows shows more than 128 fringes.
TEST(Interferogram, ATiltTooSteepForTheGridIsDrawnOnTheGridThatShowsIt) {
    auto d = test::Mirror(-2000, -1, 50);
    struct Case {
        int grid;
        double tiltY, tiltX;
        int drawn; // 0: none shows the fringes
    };
    for (const Case& c :
         {Case{32, 15, 0, 32}, Case{32, 17, 0, 64}, Case{32, 40, 0, 128}, Case{64, 0, -100, 256},
          Case{64, 20, 20, 64}, Case{128, 129, 0, 0}, Case{256, 0, 127, 256}}) {
        const std::string label = std::to_string(c.grid) + " tilt " + std::to_string(c.tiltY) +
                                  ", " + std::to_string(c.tiltX);
        InterferogramSettings s;
        s.gridSize = c.grid;
        s.imageDistance = d->ReferenceBfl;
        s.tiltY = c.tiltY;
        s.tiltX = c.tiltX;
        InterferogramResult r;
        if (c.drawn == 0) {
            EXPECT_THROW(ComputeInterferogram(*d, s, r), FringesTooDense) << label;
            EXPECT_TRUE(r.sampled) << label;
            EXPECT_EQ(r.sample.size, c.grid) << label;
            continue;
        }
        ComputeInterferogram(*d, s, r);
        EXPECT_EQ(r.chosenGrid, c.grid) << label;
        ASSERT_EQ(r.sample.size, c.drawn) << label;
        const double perCell = std::max(std::fabs(c.tiltY), std::fabs(c.tiltX)) / c.drawn;
        EXPECT_NEAR(LargestFringeStep(r.sample, s.opdPerFringe, c.tiltY, c.tiltX), perCell, 1e-6)
            << label;
        EXPECT_EQ(r.brightness.size(), r.sample.valid.size()) << label;
        // Straight fringes at the tilt's spacing down the middle column of a
        // Y tilt: row i of the grid drawn lies i·t/S fringes below the top.
        if (c.tiltX == 0) {
            const int n = r.sample.size;
            for (int i = 0; i < n; ++i) {
                const auto cell = static_cast<std::size_t>(i * n + n / 2);
                if (!r.sample.valid[cell]) continue;
                EXPECT_NEAR(r.brightness[cell], Triangle(i * c.tiltY / n), 1.0) << label;
            }
        }
    }
}

TEST(Interferogram, ColourModes) {
    struct Case {
        FringeColourMode mode;
        std::uint8_t v;
        std::int32_t rgb; // red in the low byte
    };
    for (const Case& c :
         {Case{FringeColourMode::Grey, 200, 0xC8C8C8}, Case{FringeColourMode::Red, 200, 0x0000C8},
          Case{FringeColourMode::Green, 200, 0x00C800}, Case{FringeColourMode::Grey, 255, 0xFFFFFF},
          Case{FringeColourMode::Green, 0, 0}})
        EXPECT_EQ(FringeColour(c.v, c.mode), c.rgb) << static_cast<int>(c.mode) << " " << int{c.v};
}

} // namespace
} // namespace voran
