// The point-image rule of the spot plots.
#include "analysis/plot_range.h"

#include <gtest/gtest.h>

#include <limits>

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

} // namespace
} // namespace voran
