#include "model/first_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/errors.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::MakeDesign;
using test::Srf;

TEST(FirstOrder, ThickLensMatchesTheLensmakersFormula) {
    const double r1 = 100, r2 = -80, t = 6, n = 1.5168;
    const auto d = MakeDesign({Srf{r1, t, 20, n}, Srf{r2, 0, 20, 1}});
    const Design before = *d;
    const FirstOrderResult r = ComputeFirstOrder(*d, {}, true);
    const double power = (n - 1) * (1 / r1 - 1 / r2) + (n - 1) * (n - 1) * t / (n * r1 * r2);
    const double f = 1 / power;
    const double bfl = f * (1 - (n - 1) * t / (n * r1));
    EXPECT_NEAR(r.FocalLength, f, 1e-4 * f);
    EXPECT_NEAR(r.ReferenceBfl, bfl, 1e-4 * f);
    EXPECT_EQ(r.AxialInterceptWork, r.ReferenceBfl);
    EXPECT_EQ(r.EntranceBeamDiameter, 20.0);
    EXPECT_EQ(r.FocalRatio, std::round(std::fabs(r.FocalLength) / 20 * 100) / 100);
    EXPECT_EQ(r.EntrancePupilPos, 0.0);
    EXPECT_FALSE(r.finite);
    EXPECT_EQ(*d, before) << "the design is only read";
}

// A chief ray through the pole of a mirror leaves at the angle it came in:
// on the focal plane of a mirror of 1000 mm radius it lands 500 tan(field)
// from the axis.
TEST(FirstOrder, FullFieldImageHeightOfASphericalMirror) {
    const auto d = MakeDesign({Srf{-1000, 0, 50, -1}});
    const FirstOrderResult r = ComputeFirstOrder(*d, {1.0, 0}, true);
    const double field = 3.14159265358979 / 180;
    EXPECT_NEAR(std::fabs(r.ImageHeight), 500 * std::tan(field), 1e-3);
    EXPECT_NEAR(r.FocalLength, -500, 1e-6);
}

// A plane face into glass before the image has no power: the focal length,
// and with it the focal ratio and the Airy disc, stay those of the lens with
// the image in air, while the focus lies n' times as far behind the face
// (the reduced distance is kept). A mirror's image in glass alike.
TEST(FirstOrder, AnImageInGlassKeepsTheFocalLengthOfTheImageInAir) {
    for (const test::GlassImageCase& c : test::GlassImageCases()) {
        const auto glass = test::ImageInGlass(*c.air, c.gap, c.index);
        const std::string label = std::string(c.lens) + " in n' = " + std::to_string(c.index);
        const FirstOrderResult a = ComputeFirstOrder(*c.air, {}, true);
        const FirstOrderResult g = ComputeFirstOrder(*glass, {}, true);
        EXPECT_NEAR(g.FocalLength, a.FocalLength, 1e-7 * std::fabs(a.FocalLength)) << label;
        EXPECT_EQ(g.focalText, a.focalText) << label;
        EXPECT_EQ(g.FocalRatio, a.FocalRatio) << label;
        EXPECT_EQ(g.ratioText, a.ratioText) << label;
        EXPECT_EQ(g.AiryDiameter, a.AiryDiameter) << label;
        EXPECT_EQ(g.AiryRadius, a.AiryRadius) << label;
        EXPECT_NEAR(g.ReferenceBfl, c.index * (a.ReferenceBfl - c.gap),
                    1e-6 * std::fabs(a.FocalLength))
            << label;
    }
    // The Airy disc is 2.44 lambda N with the vacuum wavelength: f/5 at 0.55 um.
    const auto mirror = test::ImageInGlass(*test::Mirror(-1000, 0, 50), -300, 1.5);
    EXPECT_EQ(ComputeFirstOrder(*mirror, {}, true).AiryDiameter, 0.0067);
}

TEST(FirstOrder, AFailedStageThrowsAndLeavesTheDesign) {
    const auto d = MakeDesign({Srf{-1000, 0, 50, -1}});
    d->EntranceBeamRadius = 0;
    const Design before = *d;
    EXPECT_THROW(ComputeFirstOrder(*d, {}, true), MathError);
    EXPECT_EQ(*d, before);
}

} // namespace
} // namespace voran
