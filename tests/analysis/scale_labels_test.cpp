#include "analysis/scale_labels.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// The left end and its middle show the scale's size without a sign, "0" at
// the axis, nothing on the right half; a mirrored scale is labelled as its
// left end reads.
TEST(ScaleLabels, TheLeftHalfShowsTheSizeOfTheScale) {
    const struct {
        double left;
        int decimals;
        const char *end, *middle;
    } cases[] = {{-0.25973, 5, "0.25973", "0.12987"},
                 {-0.130, 3, "0.130", "0.065"},
                 {-12.5, 3, "12.500", "6.250"},
                 {0.4, 5, "-0.40000", "-0.20000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        const std::vector<ScaleLabel> labels = ScaleSizeLabels(c.left, c.decimals);
        ASSERT_EQ(labels.size(), 3u);
        EXPECT_EQ(labels[0].x, c.left);
        EXPECT_EQ(labels[0].text, c.end);
        EXPECT_EQ(labels[1].x, c.left / 2);
        EXPECT_EQ(labels[1].text, c.middle);
        EXPECT_EQ(labels[2].x, 0.0);
        EXPECT_EQ(labels[2].text, "0");
    }
}

} // namespace
} // namespace voran
