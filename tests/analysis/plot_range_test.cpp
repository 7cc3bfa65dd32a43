// The point-image rule of the spot plots, and the rule of the plots that
// label their scale with a fixed number of decimals.
#include "analysis/plot_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/errors.h"
#include "common/number_text.h"

namespace voran {
namespace {

TEST(PlotRange, BelowTheResolutionIsAPointImageOnANominalScale) {
    struct Case {
        double largest;
        bool point;
    };
    const Case cases[] = {{0, true},       {1e-14, true},
                          {9.99e-7, true}, {1e-6, false},
                          {0.0123, false}, {std::numeric_limits<double>::quiet_NaN(), true}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsPointImage(c.largest), c.point) << c.largest;
        EXPECT_EQ(PlotRange(c.largest, 0.5), c.point ? 0.5 : c.largest) << c.largest;
    }
}

// A largest value that its labels write as 0 is noise: the plot takes the
// nominal range, never less than one unit of the labels' last decimal; any
// value the labels show keeps its own range exactly.
TEST(PlotRange, ALargestValueThatReadsZeroInTheLabelsIsNoise) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double largest;
        int decimals;
        double nominal;
        double range;         // nan: the largest value itself
        double innerTick = 1; // the fraction of the range labelled inside it
    };
    const Case cases[] = {
        {0, 5, 0, 0.00001},         // nothing at all: one unit
        {1e-12, 5, 0, 0.00001},     // a perfect mirror's noise
        {4.9e-6, 5, 0, 0.00001},    // writes 0.00000
        {5.1e-6, 5, 0, nan},        // writes 0.00001: shown as it is
        {0.0123, 5, 0, nan},        // a real aberration
        {0.00049, 3, 0.001, 0.001}, // writes 0.000: the nominal range
        {0.00049, 3, 0.01, 0.01},   // a nominal range above one unit stays
        {0.0004, 3, 1e-6, 0.001},   // a nominal range below one unit does not
        {0.00051, 3, 0.01, nan},    // writes 0.001
        {0.00004, 4, 0.1, 0.1},     // writes 0.0000 percent
        {0.00006, 4, 0.1, nan},     // writes 0.0001 percent
        {nan, 3, 0, 0.001},         // no value at all
        {0.4, 0, 0, 1},             // whole numbers
        {2.5, 0, 0, nan},
        // A tick labelled inside the range reads one unit, and not the end's value.
        {1e-12, 5, 0, 0.00002, 0.7},     // a fan's 0.7 tick
        {0.00049, 3, 0.001, 0.002, 0.5}, // a half range labelled
        {0.00049, 3, 0.01, 0.01, 0.5},   // a nominal range that shows it already
        {0.0123, 5, 0, nan, 0.7},        // a real aberration
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.largest << " at " << c.decimals << " decimals");
        const bool noise = std::isnan(c.largest) || Val(FixedText(c.largest, c.decimals)) == 0;
        EXPECT_EQ(ReadsAsZero(c.largest, c.decimals), noise) << "as the label writes it";
        EXPECT_EQ(noise, !std::isnan(c.range));
        const double range = LabelledRange(c.largest, c.decimals, c.nominal, c.innerTick);
        if (std::isnan(c.range))
            EXPECT_EQ(range, c.largest);
        else
            EXPECT_EQ(range, c.range);
        EXPECT_FALSE(ReadsAsZero(range, c.decimals)) << "the scale is one the labels show";
        if (noise && c.innerTick < 1) {
            EXPECT_FALSE(ReadsAsZero(c.innerTick * range, c.decimals));
            EXPECT_NE(FixedText(c.innerTick * range, c.decimals), FixedText(range, c.decimals));
        }
    }
    EXPECT_EQ(LabelUnit(3), 0.001);
    EXPECT_THROW(LabelUnit(-1), IndexError);
    EXPECT_THROW(LabelUnit(16), IndexError);
}

} // namespace
} // namespace voran
