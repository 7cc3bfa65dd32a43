#include "analysis/scale_labels.h"

#include <cmath>
#include <gtest/gtest.h>

#include "common/number_text.h"

namespace voran {
namespace {

// Each label reads back as the place it stands at: the side left of zero
// negative, the right side positive, whichever way the scale runs.
TEST(ScaleLabels, EveryLabelCarriesTheSignOfItsPlace) {
    const struct {
        double left, right;
        int decimals;
    } cases[] = {{-0.25973, 0.25973, 5}, {-0.130, 0.130, 3}, {-12.5, 12.5, 3}, {0.4, -0.4, 5}};
    for (const auto& c : cases) {
        const std::vector<ScaleLabel> labels = SymmetricScaleLabels(c.left, c.right, c.decimals);
        ASSERT_EQ(labels.size(), 4u);
        EXPECT_EQ(labels[0].x, c.left);
        EXPECT_EQ(labels[1].x, c.left / 2);
        EXPECT_EQ(labels[2].text, "0");
        EXPECT_EQ(labels[3].x, c.right / 2);
        for (const ScaleLabel& l : labels) {
            SCOPED_TRACE(l.text);
            EXPECT_NEAR(Val(l.text), l.x, 0.51 * std::pow(10.0, -c.decimals));
            EXPECT_EQ(l.text.front() == '-', l.x < 0);
        }
    }
    EXPECT_EQ(SymmetricScaleLabels(-0.25973, 0.25973, 5)[0].text, "-0.25973");
}

} // namespace
} // namespace voran
