// The map's colour bands: five equal parts of the peak-to-valley, a value on
// a limit in the lower band, the valley black and the peak red, a flat
// wavefront one colour, a cell without a ray white.
#include <gtest/gtest.h>

#include "analysis/wavefront/wavefront_map.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "analysis/wavefront/wavefront_stats.h"
#include "model/design.h"

namespace voran {
namespace {

TEST(WavefrontMap, BandsRunBlackBlueCyanGreenYellowRed) {
    struct Case {
        double w; // on a map from -1 to +1.5 (bands 0.5 wide)
        std::int32_t colour;
    };
    const Case cases[] = {
        {-1.0, Rgb(0, 0, 0)},      // the valley
        {-0.5, Rgb(0, 0, 255)},    // t1 is in band 1, at its top
        {-0.25, Rgb(0, 128, 255)}, // half way up band 2 (127.5 rounds to even)
        {0.0, Rgb(0, 255, 255)},   // t2: top of band 2
        {0.5, Rgb(0, 255, 0)},     // t3: top of band 3
        {1.0, Rgb(255, 255, 0)},   // t4: top of band 4
        {1.5, Rgb(255, 0, 0)},     // the peak
    };
    for (const Case& c : cases)
        EXPECT_EQ(WavefrontMapColour(c.w, -1, 2.5), c.colour) << c.w;
    EXPECT_EQ(WavefrontMapColour(3, 3, 0), Rgb(0, 255, 0)) << "flat: one colour, no division";
    // A peak-to-valley the labels read as 0.0000 is rounding noise: one
    // colour; the least they show is drawn in bands.
    EXPECT_EQ(WavefrontMapColour(3, 3, 0.00004), Rgb(0, 255, 0));
    EXPECT_EQ(WavefrontMapColour(3.0001, 3, 0.0001), Rgb(255, 0, 0));
    // The bar runs the same ramp, bottom to top.
    EXPECT_EQ(WavefrontBarColour(0), Rgb(0, 0, 0));
    EXPECT_EQ(WavefrontBarColour(255), Rgb(0, 0, 255));
    EXPECT_EQ(WavefrontBarColour(767), Rgb(0, 255, 0));
    EXPECT_EQ(WavefrontBarColour(1279), Rgb(255, 0, 0));
}

TEST(WavefrontMap, CellsWithoutARayAreWhite) {
    WavefrontSample s;
    s.size = 2;
    s.wavelengthMm = 0.5e-3;
    s.opd = {0.0, 0.5e-3, 0.25e-3, 7.0};
    s.valid = {1, 1, 1, 0};
    s.x = {-1, 1, -1, 1};
    s.y = {1, 1, -1, -1};
    const WavefrontStats st = ComputeWavefrontStats(s);
    EXPECT_EQ(st.count, 3);
    EXPECT_DOUBLE_EQ(st.pv, 1);
    const std::vector<std::int32_t> c = WavefrontMapColours(s, st);
    EXPECT_EQ(c[0], Rgb(0, 0, 0)) << "an OPD of exactly 0 is a valid valley, not a hole";
    EXPECT_EQ(c[1], Rgb(255, 0, 0));
    EXPECT_EQ(c[3], Rgb(255, 255, 255));
}

} // namespace
} // namespace voran
