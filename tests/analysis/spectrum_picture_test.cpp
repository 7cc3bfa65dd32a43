// The visible-spectrum strip: labels take the anchor colours at their own
// wavelengths, anything outside the range the dark row near the bottom, and
// every row darkens towards its right edge.
#include <gtest/gtest.h>

#include "analysis/spectrum_picture.h"
#include "common/errors.h"

namespace voran {
namespace {

TEST(SpectrumPicture, LabelColoursAtTheAnchors) {
    const SpectrumPicture& s = VisibleSpectrum();
    ASSERT_EQ(s.width(), 130);
    ASSERT_EQ(s.height(), 472);
    struct Case {
        float wavelength;
        SpectrumRgb colour;
    };
    const Case cases[] = {{0.70f, {49, 1, 0}},    {0.64f, {254, 0, 0}},  {0.60f, {255, 117, 2}},
                          {0.58f, {254, 227, 0}}, {0.54f, {1, 255, 1}},  {0.50f, {2, 204, 131}},
                          {0.48f, {0, 121, 238}}, {0.46f, {47, 2, 255}}, {0.44f, {130, 0, 255}},
                          {0.40f, {27, 1, 74}},   {0.38f, {0, 0, 0}}};
    for (const Case& c : cases)
        EXPECT_EQ(s.colourOf(c.wavelength), c.colour) << c.wavelength;
    // The top end and every wavelength outside the range: 20 rows above the bottom.
    const SpectrumRgb dark = s.pixel(65, 472 - 20);
    for (float outside : {0.30f, 0.3799f, 0.72f, 0.80f, 1.01f})
        EXPECT_EQ(s.colourOf(outside), dark) << outside;
    EXPECT_EQ(s.pixel(65, 0), (SpectrumRgb{24, 0, 0})) << "dark red at the top";
    EXPECT_LT(s.rowOf(0.70f), s.rowOf(0.50f)) << "long wavelengths on top";
}

TEST(SpectrumPicture, RowsDarkenTowardsTheRightEdge) {
    const SpectrumPicture& s = VisibleSpectrum();
    const int row = s.rowOf(0.54f);
    EXPECT_EQ(s.pixel(0, row), s.pixel(65, row)) << "the left half keeps its colour";
    EXPECT_LT(s.pixel(100, row).g, s.pixel(65, row).g);
    EXPECT_EQ(s.pixel(129, row), (SpectrumRgb{0, 0, 0}));
    EXPECT_EQ(s.pixels().size(), 130u * 472u);
    EXPECT_EQ(s.pixels()[static_cast<std::size_t>(row) * 130 + 65], 0xff01ff01u);
    EXPECT_THROW(s.pixel(130, 0), IndexError);
    EXPECT_THROW(SpectrumPicture(SpectrumPictureSpec{.width = 10, .height = 10, .anchors = {{}}}),
                 InputError);
}

} // namespace
} // namespace voran
