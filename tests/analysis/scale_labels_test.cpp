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

// A scale's number keeps the plot's own format wherever it fits its place;
// one too long for it is written in exponent form, with as many decimals as
// fit, down to a single digit where nothing fits.
TEST(ScaleLabels, ANumberTooLongForItsPlaceTakesAnExponent) {
    const struct {
        double value;
        int decimals;
        std::size_t room; // characters
        const char* text;
    } cases[] = {{0.25, 4, 10, "0.2500"},           {-0.125, 3, 6, "-0.125"},
                 {12345.6789, 4, 10, "12345.6789"}, {0, 4, 3, "0.0000"},
                 {123456.789, 4, 10, "1.2346E+05"}, {2e307, 4, 12, "2.0000E+307"},
                 {1e308, 4, 10, "1.000E+308"},      {-8e307, 4, 7, "-8E+307"},
                 {1e308, 3, 2, "1E+308"},           {-1.5e20, 2, 9, "-1.50E+20"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const LabelFits fits = [&](std::string_view t) { return t.size() <= c.room; };
        EXPECT_EQ(ScaleNumberText(c.value, c.decimals, fits), c.text);
    }
    // Without a place, the plot's own format whatever its length.
    EXPECT_EQ(ScaleNumberText(1e20, 1), "100000000000000000000.0");
    // The symmetric scale's numbers alike.
    const std::vector<ScaleLabel> labels =
        ScaleSizeLabels(-1e300, 5, [](std::string_view t) { return t.size() <= 12; });
    EXPECT_EQ(labels[0].text, "1.00000E+300");
    EXPECT_EQ(labels[1].text, "5.00000E+299");
    EXPECT_EQ(labels[2].text, "0");
}

} // namespace
} // namespace voran
