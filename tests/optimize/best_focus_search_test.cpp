// The best-focus search against closed-form optics, its modes, a long
// design, and the ray failures it reports.
#include <gtest/gtest.h>

#include <cmath>

#include "common/errors.h"
#include "optimize/best_focus_search.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::Srf;

double MarginalLsa(double radius, double h) {
    const double r = std::fabs(radius);
    return r / (2 * std::sqrt(1 - h * h / (r * r))) - r / 2;
}

BestFocusSearchSettings Mode(BestFocusMode m, double fieldY = 0, double fieldX = 0) {
    return {m, fieldY, fieldX};
}

TEST(BestFocusSearch, FindsTheFocusOfMirrors) {
    const auto paraboloid = test::Mirror(-2000, -1, 100);
    EXPECT_NEAR(BestFocusSearch(*paraboloid, Mode(BestFocusMode::AxisMonochromatic)), -1000, 1e-6);
    // The smallest RMS spot of a sphere: 2/3 of the way to the marginal focus.
    const auto sphere = test::Mirror(-2000, 0, 100);
    const double lsa = MarginalLsa(-2000, 100);
    const double found = BestFocusSearch(*sphere, Mode(BestFocusMode::AxisMonochromatic));
    EXPECT_NEAR((found + 1000) / lsa, 2.0 / 3, 2.0 / 3 * 0.02);
    // With no field the full-field modes trace the axis.
    EXPECT_EQ(BestFocusSearch(*sphere, Mode(BestFocusMode::FullFieldMonochromatic)), found);
    // A mirror has no colour: every wavelength focuses alike.
    sphere->WavelengthCount = 2;
    sphere->Wavelength[2] = 0.65f;
    EXPECT_NEAR(BestFocusSearch(*sphere, Mode(BestFocusMode::AxisPolychromatic)), found, 1e-6);
}

TEST(BestFocusSearch, ModesChooseFieldAndWavelengths) {
    auto d = test::CookeTripletThreeLines();
    d->Wavelength[3] = 0; // slots 1 and 2
    const double axisMono = BestFocusSearch(*d, Mode(BestFocusMode::AxisMonochromatic, 10));
    const double axisPoly = BestFocusSearch(*d, Mode(BestFocusMode::AxisPolychromatic, 10));
    const double fullMono = BestFocusSearch(*d, Mode(BestFocusMode::FullFieldMonochromatic, 10));
    EXPECT_NEAR(axisMono, d->ReferenceBfl, 0.5);
    EXPECT_GT(std::fabs(axisPoly - axisMono), 1e-3);
    EXPECT_GT(std::fabs(fullMono - axisMono), 1e-3);
    // A slot that holds a wavelength but no indices is not traced.
    d->Wavelength[3] = 0.65f;
    d->setIndex(3, 1, 0);
    EXPECT_EQ(BestFocusSearch(*d, Mode(BestFocusMode::AxisPolychromatic, 10)), axisPoly);
}

TEST(BestFocusSearch, TakesDesignsOfAnyLength) {
    auto d = test::MakeDesign({});
    for (int i = 1; i <= 25; ++i) {
        d->Radius[i] = 0;
        d->Thickness[i] = 10;
        d->SurfaceType[i] = 1;
        d->HalfDiameter[i] = Tagged::number(100);
        for (int k = 1; k <= kMaxWavelengths; ++k)
            d->setIndex(k, i, 1);
    }
    d->Radius[26] = -2000;
    d->SurfaceType[26] = 1;
    d->HalfDiameter[26] = Tagged::number(100);
    for (int k = 1; k <= kMaxWavelengths; ++k)
        d->setIndex(k, 26, -1);
    d->SurfaceCount = 26;
    d->EntranceBeamRadius = 100;
    d->ReferenceBfl = -1000;
    const auto alone = test::Mirror(-2000, 0, 100);
    EXPECT_NEAR(BestFocusSearch(*d, Mode(BestFocusMode::AxisMonochromatic)),
                BestFocusSearch(*alone, Mode(BestFocusMode::AxisMonochromatic)), 1e-9);
}

TEST(BestFocusSearch, ThrowsTheRayFailureThatStopsIt) {
    struct Case {
        std::unique_ptr<Design> design;
        RayFailure kind;
    };
    // A mirror smaller than the beam; a glass face that reflects the outer rays.
    auto tir = test::MakeDesign({Srf{0, 5, 50, 1.5}, Srf{12, 0, 50, 1}});
    tir->ReferenceBfl = 20;
    Case cases[] = {{test::Mirror(-50, 0, 100), RayFailure::NoIntersection},
                    {std::move(tir), RayFailure::TotalInternalReflection}};
    for (Case& c : cases) {
        try {
            BestFocusSearch(*c.design, Mode(BestFocusMode::AxisMonochromatic));
            ADD_FAILURE() << "no failure";
        } catch (const RayError& e) {
            EXPECT_EQ(e.kind(), c.kind);
        }
    }
}

} // namespace
} // namespace voran
