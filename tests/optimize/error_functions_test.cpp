// The spot and wavefront error functions: residual counts and order, the
// centroid and piston they measure from, the weights, and closed-form optics
// (a defocused paraboloid's spot, a sphere's third-order wavefront).
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "analysis/wavefront/wavefront_sampler.h"
#include "common/errors.h"
#include "model/trial_shape.h"
#include "optimize/spot_error.h"
#include "optimize/wavefront_error.h"
#include "test_designs.h"

namespace voran {
namespace {

std::unique_ptr<Design> Triplet() { return test::CookeTripletThreeLines(); }

ErrorSettings TripletSettings(const Design& d, RaySetKind kind, int slots) {
    ErrorSettings s;
    s.fieldAngleY = 10;
    s.backFocus = d.ReferenceBfl;
    s.raySet = BuildRaySet(kind, d.EntranceBeamRadius);
    for (int k = 0; k < slots; ++k)
        s.ticked[static_cast<std::size_t>(k)] = true;
    return s;
}

TEST(ErrorFunctions, CountOneResidualPerRayFieldPointAndSlot) {
    auto d = Triplet();
    for (int k = 4; k <= 6; ++k) // six slots, the last three copies of the first
        for (int i = 1; i <= 6; ++i)
            d->setIndex(k, i, d->index(1, i));
    const TrialShape shape = ShapeOf(*d);
    struct Case {
        RaySetKind kind;
        int slots;
        std::size_t count;
    };
    for (const Case c : {Case{RaySetKind::Gaussian, 1, 36}, Case{RaySetKind::Radau, 6, 240},
                         Case{RaySetKind::Square, 3, 78}}) {
        const ErrorSettings s = TripletSettings(*d, c.kind, c.slots);
        const SpotResidualsResult spot = SpotResiduals(*d, shape, s);
        EXPECT_EQ(spot.residuals.size(), c.count);
        // Every traced ray is drawn, the chief rays too.
        EXPECT_EQ(spot.landings[0].size(), c.count / 2 + static_cast<std::size_t>(c.slots));
        EXPECT_EQ(WavefrontResiduals(*d, shape, s).residuals.size(), c.count);
    }
}

TEST(ErrorFunctions, MeasureFromTheCentroidAndScaleByTheFieldWeight) {
    const auto d = Triplet();
    const TrialShape shape = ShapeOf(*d);
    ErrorSettings s = TripletSettings(*d, RaySetKind::Gaussian, 3);
    const SpotResidualsResult base = SpotResiduals(*d, shape, s);
    const std::vector<double> wave = WavefrontResiduals(*d, shape, s).residuals;

    // A decentred image plane moves every landing alike: no residual changes.
    auto moved = Triplet();
    moved->DecenterY[7] = 0.75f;
    moved->DecenterX[7] = -0.25f;
    const SpotResidualsResult shifted = SpotResiduals(*moved, shape, s);
    for (std::size_t i = 0; i < base.residuals.size(); ++i)
        EXPECT_NEAR(shifted.residuals[i], base.residuals[i], 1e-12) << i;

    // Each field point's weighted residual landings centre on its centroid:
    // the residuals are distances about it, so they cannot all be 0 off axis.
    EXPECT_GT(std::accumulate(base.residuals.begin() + 54, base.residuals.end(), 0.0), 0);

    // Field weight 0 zeroes that field point's rays and nothing else; 4 doubles them.
    for (const double weight : {0.0, 4.0}) {
        ErrorSettings w = s;
        w.fieldPoints[1].weight = weight;
        const double factor = std::sqrt(weight / 0.7);
        const SpotResidualsResult spot = SpotResiduals(*d, shape, w);
        const std::vector<double> opd = WavefrontResiduals(*d, shape, w).residuals;
        for (std::size_t i = 0; i < spot.residuals.size(); ++i) {
            const double f = i < 54 ? 1 : factor;
            EXPECT_NEAR(spot.residuals[i], f * base.residuals[i], 1e-12) << weight << " " << i;
            EXPECT_NEAR(opd[i], f * wave[i], 1e-15) << weight << " " << i;
        }
    }
}

TEST(ErrorFunctions, RefuseWeightsTheyCannotUse) {
    const auto d = Triplet();
    const TrialShape shape = ShapeOf(*d);
    struct Case {
        const char* what;
        void (*change)(ErrorSettings&);
        bool input; // InputError before any ray; else MathError
    };
    const Case cases[] = {
        {"negative field weight", [](ErrorSettings& s) { s.fieldPoints[1].weight = -0.5; }, true},
        {"negative slot weight", [](ErrorSettings& s) { s.wavelengthWeight[1] = -1; }, true},
        {"no slot ticked", [](ErrorSettings& s) { s.ticked = {}; }, false},
        {"every weight 0", [](ErrorSettings& s) { s.wavelengthWeight = {}; }, false},
    };
    for (const Case& c : cases) {
        ErrorSettings s = TripletSettings(*d, RaySetKind::Gaussian, 2);
        c.change(s);
        if (c.input) {
            EXPECT_THROW(SpotResiduals(*d, shape, s), InputError) << c.what;
            EXPECT_THROW(WavefrontResiduals(*d, shape, s), InputError) << c.what;
        } else {
            EXPECT_THROW(SpotResiduals(*d, shape, s), MathError) << c.what;
            EXPECT_THROW(WavefrontResiduals(*d, shape, s), MathError) << c.what;
        }
    }
}

// A paraboloid images the axial point perfectly: a plane `delta` from its
// focus meets the ray from height h at delta h / (f - sag(h)) from the axis.
TEST(ErrorFunctions, ADefocusedParaboloidsSpotIsItsConeCut) {
    const auto d = test::Mirror(-2000, -1, 100);
    const TrialShape shape = ShapeOf(*d);
    for (const double delta : {0.0, 0.4, -0.25}) {
        ErrorSettings s;
        s.fieldPoints = {{{0, 1}, {0, 1}}};
        s.backFocus = -1000 + delta;
        s.raySet = RaySetGaussian(100);
        const SpotResidualsResult r = SpotResiduals(*d, shape, s);
        ASSERT_EQ(r.residuals.size(), 36u);
        for (int j = 1; j <= 18; ++j) {
            const double x = s.raySet.PupilGridX[static_cast<std::size_t>(j)];
            const double y = s.raySet.PupilGridY[static_cast<std::size_t>(j)];
            const double h = std::hypot(x, y);
            const double sag = h * h / 4000;
            const double expected = std::sqrt(s.raySet.RaySetWeight[static_cast<std::size_t>(j)]) *
                                    std::fabs(delta) * h / (1000 - sag);
            EXPECT_NEAR(r.residuals[static_cast<std::size_t>(j - 1)], expected, 1e-9)
                << delta << " ray " << j;
        }
        // The paraboloid's wavefront at its focus is perfect.
        if (delta == 0) {
            for (const double w : WavefrontResiduals(*d, shape, s).residuals)
                EXPECT_NEAR(w, 0, 1e-10);
        }
    }
}

// A sphere's wavefront at its paraxial focus is third-order spherical
// aberration h^4 / (4 |R|^3); the residuals' weighted RMS is the RMS of the
// sampler's OPDs over the same points.
TEST(ErrorFunctions, ASpheresWavefrontResidualsAreItsSphericalAberration) {
    const auto d = test::Mirror(-2000, 0, 100);
    const TrialShape shape = ShapeOf(*d);
    ErrorSettings s;
    s.fieldPoints = {{{0, 1}, {0, 1}}};
    s.fieldPointCount = 1;
    s.backFocus = -1000;
    s.raySet = RaySetGaussian(100);
    const WavefrontResidualsResult r = WavefrontResiduals(*d, shape, s);
    ASSERT_EQ(r.residuals.size(), 18u);

    WavefrontSettings ws;
    ws.imageDistance = -1000;
    ws.vignetting = false;
    for (int j = 1; j <= 18; ++j)
        ws.points.push_back({s.raySet.PupilGridX[static_cast<std::size_t>(j)],
                             s.raySet.PupilGridY[static_cast<std::size_t>(j)]});
    const WavefrontSample sample = SampleWavefront(*d, ws);
    double sw = 0, so = 0, swr = 0, sa = 0;
    for (int j = 1; j <= 18; ++j) {
        const double w = s.raySet.RaySetWeight[static_cast<std::size_t>(j)];
        const double h = std::hypot(ws.points[static_cast<std::size_t>(j - 1)].x,
                                    ws.points[static_cast<std::size_t>(j - 1)].y);
        sw += w;
        so += w * sample.opd[static_cast<std::size_t>(j - 1)];
        sa += w * std::pow(h, 4) / (4 * std::pow(2000.0, 3));
        swr += r.residuals[static_cast<std::size_t>(j - 1)] *
               r.residuals[static_cast<std::size_t>(j - 1)];
    }
    double var = 0, thirdOrder = 0;
    for (int j = 1; j <= 18; ++j) {
        const double w = s.raySet.RaySetWeight[static_cast<std::size_t>(j)];
        const double h = std::hypot(ws.points[static_cast<std::size_t>(j - 1)].x,
                                    ws.points[static_cast<std::size_t>(j - 1)].y);
        const double o = sample.opd[static_cast<std::size_t>(j - 1)] - so / sw;
        const double t = std::pow(h, 4) / (4 * std::pow(2000.0, 3)) - sa / sw;
        var += w * o * o;
        thirdOrder += w * t * t;
    }
    const double rms = std::sqrt(swr / sw);
    EXPECT_NEAR(rms, std::sqrt(var / sw), 1e-12);
    EXPECT_NEAR(rms, std::sqrt(thirdOrder / sw), 0.01 * rms);
}

// Every wavelength's OPDs are taken against one sphere, centred where the
// wavelength-1 chief ray lands.
TEST(ErrorFunctions, TheReferenceSphereSitsOnTheFirstWavelengthsChiefRay) {
    const auto d = Triplet();
    WavefrontSettings ws;
    ws.imageDistance = d->ReferenceBfl;
    ws.fieldY = 10 * 3.14159265358979 / 180;
    ws.points = {{0, 2}, {1, -1}};
    const WavefrontSample one = SampleWavefront(*d, ws);
    ws.slot = 2;
    const WavefrontSample own = SampleWavefront(*d, ws);
    ws.referenceSlot = 1;
    const WavefrontSample onFirst = SampleWavefront(*d, ws);
    EXPECT_GT(std::fabs(own.refY - one.refY), 1e-4); // the triplet's lateral colour
    EXPECT_EQ(onFirst.refY, one.refY);
    EXPECT_EQ(onFirst.refX, one.refX);
    EXPECT_EQ(onFirst.refZ, one.refZ);
}

} // namespace
} // namespace voran
