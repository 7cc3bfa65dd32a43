// Distortion, the distortion grid and lateral colour against optics: mirrors
// whose chief rays leave as the paraxial ones do have none; the triplet's
// distortion grows with the square of the field and matches a paraxial trace
// written here and, for small fields, the third-order sum; the grid is the
// square of the full field; lateral colour vanishes without glass or where the
// chief ray crosses a thin lens at its centre, and grows with the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "analysis/aberrations/chief_ray_field.h"
#include "analysis/aberrations/paraxial_analysis.h"
#include "common/errors.h"
#include "model/first_order.h"
#include "model/kernel.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::MakeDesign;
using test::Srf;

// A plane as a committed design holds it.
constexpr double kPlane = 99999999990;

// First-order data as the commit derives it.
std::unique_ptr<Design> Committed(std::unique_ptr<Design> d, FieldAngles angles) {
    ComputeFirstOrder(*d, angles, d->StopSurface == 1).assignTo(*d);
    return d;
}

// The sphere R -1000 with a plane stop at its centre of curvature.
std::unique_ptr<Design> MirrorStopAtCentre() {
    auto d = MakeDesign({Srf{kPlane, 1000, 100, 1}, Srf{-1000, 0, 200, -1}});
    d->EntranceBeamRadius = 50;
    return d;
}

// A biconvex lens with the indices of one glass at d, F and C, and a plane
// stop `stop` mm in front of it (negative: behind it; 0: the stop on the lens).
std::unique_ptr<Design> Singlet(double thickness, double stop) {
    // The last surface's thickness is 0, as a commit leaves it.
    const Srf stopPlane{kPlane, std::max(stop, 0.0), 20, 1};
    std::unique_ptr<Design> d;
    if (stop > 0)
        d = MakeDesign({stopPlane, Srf{50, thickness, 20, 1.5168}, Srf{-50, 0, 20, 1}});
    else if (stop < 0)
        d = MakeDesign({Srf{50, thickness, 20, 1.5168}, Srf{-50, -stop, 20, 1}, stopPlane});
    else
        d = MakeDesign({Srf{50, thickness, 20, 1.5168}, Srf{-50, 0, 20, 1}});
    test::SameIndexInSlots(*d, 3);
    const int glass = stop > 0 ? 2 : 1;
    d->setIndex(2, glass, 1.52238);
    d->setIndex(3, glass, 1.51432);
    d->WavelengthCount = 3;
    d->Wavelength[2] = 0.48613f;
    d->Wavelength[3] = 0.65627f;
    d->EntranceBeamRadius = 2;
    if (stop < 0) d->StopSurface = 3;
    return d;
}

TEST(Distortion, ChiefRaysLeavingAsTheParaxialOnesGiveNone) {
    struct Case {
        const char* name;
        std::unique_ptr<Design> design;
        double field;
    };
    Case cases[] = {{"sphere, stop on the vertex", test::Mirror(-1000, 0, 50), 1},
                    {"paraboloid, stop on the vertex", test::Mirror(-2000, -1, 50), 1},
                    {"sphere, stop at the centre", MirrorStopAtCentre(), 5}};
    for (Case& c : cases) {
        auto d = Committed(std::move(c.design), {c.field, 0});
        const DistortionResult r = ComputeDistortion(*d, {.angles = {c.field, 0}});
        for (std::size_t k = 0; k < kChiefRaySteps; ++k) {
            EXPECT_LT(std::abs(r.relative[k]), 1e-9) << c.name << " step " << k;
            EXPECT_LT(std::abs(r.percent[k]), 1e-9) << c.name << " step " << k;
        }
        EXPECT_EQ(r.scale, kNominalDistortionScale) << c.name << ": rounding noise is not drawn";
        // The grid to the accuracy of FocalLength, which the commit takes
        // from a real ray 0.01 mm high: a few parts in 1e10 off on a sphere.
        const DistortionGrid& g = r.grid;
        for (std::size_t i = 0; i < kGridNodes; ++i)
            for (std::size_t j = 0; j < kGridNodes; ++j) {
                auto tolerance = [](double v) { return 1e-9 * std::max(1.0, std::abs(v)); };
                EXPECT_NEAR(g.realX[i][j], g.idealX[i][j], tolerance(g.idealX[i][j])) << c.name;
                EXPECT_NEAR(g.realY[i][j], g.idealY[i][j], tolerance(g.idealY[i][j])) << c.name;
            }
    }
}

// The triplet's paraxial chief ray, y-u trace written out.
double ParaxialChiefHeight(const Design& d, double angle, double bfl) {
    double u = std::tan(angle), y = d.EntrancePupilPos * u;
    for (int i = 1; i <= d.SurfaceCount; ++i) {
        const double n = i == 1 ? 1 : d.index(1, i - 1), n1 = d.index(1, i);
        u = (n * u - y * (n1 - n) / d.Radius[i]) / n1;
        y += u * d.Thickness[i];
    }
    return y + u * bfl;
}

TEST(Distortion, TripletGrowsWithTheSquareOfTheFieldAndMatchesAParaxialTrace) {
    // The triplet with its stop at the middle lens, over its own field.
    auto d = Committed(test::CookeTripletInnerStop(), {10, 0});
    ASSERT_NE(d->EntrancePupilPos, 0);
    const DistortionResult r = ComputeDistortion(*d, {.angles = {10, 0}});
    EXPECT_DOUBLE_EQ(r.listed[10], 10);
    EXPECT_DOUBLE_EQ(r.listed[1], 1);
    EXPECT_EQ(r.bfl, d->ReferenceBfl);
    EXPECT_GT(r.relative[10], 0) << "pincushion";
    EXPECT_NEAR(r.relative[5] / r.relative[10], 0.25, 0.01) << "third order: percent ~ field^2";
    EXPECT_EQ(r.largest, std::abs(r.relative[10]));
    EXPECT_EQ(r.scale, r.largest);

    // The real chief rays landed by hand, from the axial image point.
    Kernel k(*d);
    auto land = [&](double y, double m, double n) {
        k.StartRayInVertexPlane(0, y, 0, m, n);
        k.TraceSurfaces(RayTraceOptions{.vignetting = false});
        k.LandOnImage(d->ReferenceBfl, 0);
        return k.RayY;
    };
    const double yRef = land(1e-7, 0, 1);
    auto percent = [&](double a) {
        const double yPar = ParaxialChiefHeight(*d, a, d->ReferenceBfl);
        const double yReal = land(d->EntrancePupilPos * std::tan(a), std::sin(a), std::cos(a));
        return 100 * (yReal - yRef - yPar) / yPar;
    };
    const double s = 10 * kRadiansPerDegree / 10;
    EXPECT_NEAR(r.relative[10], percent(10 * s) - percent(s / 10), 1e-9);
}

TEST(Distortion, SmallFieldsMatchTheThirdOrderSum) {
    struct Case {
        const char* name;
        std::unique_ptr<Design> design;
        double sign; // barrel in front of a positive lens, pincushion behind it
    };
    Case cases[] = {{"stop in front", Singlet(4, 20), -1}, {"stop behind", Singlet(4, -20), 1}};
    for (Case& c : cases) {
        const FieldAngles field{1, 0};
        auto d = Committed(std::move(c.design), field);
        const ParaxialAnalysisTrace t = TraceParaxialAnalysis(*d, field, 0);
        const double gauss = -t.marginal.y[static_cast<std::size_t>(t.surfaces) + 1] /
                             FinalMarginalSlope(t); // behind the last surface's thickness
        const double image = ImageRow(t).chiefHeight;
        const ThirdOrderResult third = ComputeThirdOrder(*d, t, ThirdOrderTable::Transverse);
        const double seidel = 100 * third.sumRow[kDistortion] / image;
        const DistortionResult r = ComputeDistortion(*d, {.bfl = gauss, .angles = field});
        EXPECT_GT(c.sign * r.relative[10], 1e-3) << c.name;
        EXPECT_NEAR(r.relative[10] / seidel, 1, 0.001)
            << c.name << ": " << r.relative[10] << " against " << seidel;
    }
}

TEST(DistortionGrid, SquareOverTheFullField) {
    struct Case {
        const char* name;
        double field; // degrees
        double moved; // image plane from the reference, mm
    };
    const Case cases[] = {
        {"at the reference", 20, 0}, {"plane moved", 20, 1.5}, {"negative field", -12, 0}};
    for (const Case& c : cases) {
        auto d = Committed(test::CookeTriplet(), {c.field, 0});
        const DistortionResult r =
            ComputeDistortion(*d, {.bfl = d->ReferenceBfl + c.moved, .angles = {0, c.field}});
        const DistortionGrid& g = r.grid;
        const double side = std::tan(std::abs(c.field) * kRadiansPerDegree / std::sqrt(2.0)) *
                            (std::abs(d->FocalLength) + c.moved);
        EXPECT_NEAR(g.imageSize, 2 * side, 1e-9) << c.name;
        EXPECT_NEAR(g.maxX, side, 1e-9) << c.name;
        EXPECT_NEAR(g.minX, -side, 1e-9) << c.name;
        EXPECT_NEAR(g.minY, -side, 1e-9) << c.name;
        EXPECT_TRUE(g.hasExtent());
        // The corner nodes lie on the full field: F/sqrt2 in x and in y.
        EXPECT_NEAR(g.idealX[0][0], std::copysign(side, c.field), 1e-9) << c.name;
        EXPECT_NEAR(g.idealY[0][0], std::copysign(side, c.field), 1e-9) << c.name;
        // A centred system images the grid symmetrically about both axes
        // (about the reference landing, a few nm off the axis out of focus).
        for (std::size_t i = 0; i < kGridNodes; ++i)
            for (std::size_t j = 0; j < kGridNodes; ++j) {
                EXPECT_NEAR(g.realX[i][j], -g.realX[i][20 - j], 1e-12) << c.name;
                EXPECT_NEAR(g.realY[i][j], -g.realY[20 - i][j], 1e-8) << c.name;
            }
    }
}

TEST(DistortionGrid, FiniteObject) {
    auto d = Committed(test::CookeTriplet(), {0, 0});
    d->ObjectDistance = 2000;
    d->ObjectHeight = 300;
    const DistortionResult r = ComputeDistortion(*d, {.bfl = 43.5, .angles = {}});
    EXPECT_TRUE(r.field.finite);
    EXPECT_DOUBLE_EQ(r.listed[10], 300);
    EXPECT_EQ(r.relative[1], 0) << "the axis step is traced at step 1's height";
    EXPECT_LT(r.grid.idealY[0][10], 0) << "a real, inverted image";
    EXPECT_NEAR(r.grid.imageSize, 2 * std::abs(r.grid.idealY[0][10]), 1e-12);

    // A finite object of height 0: steps of 0.01 mm, a grid without extent.
    d->ObjectHeight = 0;
    const DistortionResult flat = ComputeDistortion(*d, {.bfl = 43.5, .angles = {}});
    EXPECT_DOUBLE_EQ(flat.listed[10], 0.1);
    EXPECT_FALSE(flat.grid.hasExtent());
    EXPECT_EQ(flat.grid.imageSize, 0);
}

TEST(Distortion, Failures) {
    auto far = Committed(test::CookeTriplet(), {10, 0});
    EXPECT_THROW(ComputeDistortion(*far, {.angles = {80, 0}}), RayError) << "a lens missed";
    // The image plane on the mirror, where the paraxial chief ray crosses
    // the axis: no paraxial image height to divide by.
    auto onVertex = Committed(test::Mirror(-1000, 0, 50), {1, 0});
    onVertex->ReferenceBfl = 0;
    EXPECT_THROW(ComputeDistortion(*onVertex, {.angles = {1, 0}}), MathError);
    far->setIndex(2, 1, 0);
    EXPECT_THROW(ComputeDistortion(*far, {.slot = 2, .angles = {}}), InputError)
        << "slot 2 is empty";
}

TEST(LateralColour, WithoutGlassOrThroughAThinLensCentreThereIsNone) {
    struct Case {
        const char* name;
        std::unique_ptr<Design> design;
    };
    auto mirror = test::Mirror(-1000, 0, 50);
    mirror->WavelengthCount = 3;
    mirror->Wavelength[2] = 0.48613f;
    mirror->Wavelength[3] = 0.65627f;
    test::SameIndexInSlots(*mirror, 3);
    Case cases[] = {{"mirror", std::move(mirror)}, {"thin lens, stop on it", Singlet(0, 0)}};
    for (Case& c : cases) {
        auto d = Committed(std::move(c.design), {5, 0});
        const LateralColourResult r =
            ComputeLateralColour(*d, {.bfl = d->ReferenceBfl, .angles = {5, 0}});
        EXPECT_FALSE(r.monochromatic);
        EXPECT_EQ(r.shortSlot, 2) << c.name;
        EXPECT_EQ(r.longSlot, 3) << c.name;
        for (std::size_t k = 0; k < kChiefRaySteps; ++k)
            EXPECT_LT(std::abs(r.value[k]), 1e-12) << c.name << " step " << k;
        EXPECT_EQ(r.scale, kNominalLateralColourScale) << c.name;
    }
}

TEST(LateralColour, GrowsWithTheFieldBeyondTheStop) {
    auto d = Committed(Singlet(4, 20), {5, 0});
    const LateralColourResult r =
        ComputeLateralColour(*d, {.bfl = d->ReferenceBfl, .angles = {5, 0}});
    ASSERT_GT(std::abs(r.value[10]), 1e-4);
    EXPECT_NEAR(r.value[5] / r.value[10], 0.5, 0.01) << "primary lateral colour ~ field";
    EXPECT_NEAR(r.value[0] / r.value[10], 0.01, 0.001) << "step 0 at a hundredth of the field";
    EXPECT_EQ(r.shown, r.value) << "at infinity the values themselves";
    EXPECT_EQ(r.largest, std::abs(r.value[10]));

    // A finite object: listed against the axis step, which is step 1's.
    d->ObjectDistance = 1000;
    d->ObjectHeight = 50;
    const LateralColourResult f = ComputeLateralColour(*d, {.bfl = 60, .angles = {}});
    EXPECT_EQ(f.value[0], f.value[1]);
    EXPECT_EQ(f.shown[1], 0);
    EXPECT_EQ(f.shown[10], f.value[10] - f.value[0]);
}

TEST(LateralColour, WavelengthsChosen) {
    auto d = Singlet(4, 20);
    struct Case {
        int count;
        float wl[3];
        bool monochromatic;
        int shortSlot, longSlot;
    };
    const Case cases[] = {{1, {0.58756f, 0.48613f, 0.65627f}, true, 1, 1},
                          {3, {0.48613f, 0.58756f, 0.65627f}, false, 1, 3},
                          {3, {0.5f, 0.5f, 0.6f}, false, 1, 3},
                          {3, {0.6f, 0.5f, 0.6f}, false, 2, 1}};
    for (const Case& c : cases) {
        d->WavelengthCount = static_cast<std::int16_t>(c.count);
        for (int k = 1; k <= 3; ++k)
            d->Wavelength[k] = c.wl[k - 1];
        const LateralColourResult r = ComputeLateralColour(*d, {.bfl = 60, .angles = {}});
        EXPECT_EQ(r.monochromatic, c.monochromatic) << c.count;
        EXPECT_EQ(r.shortSlot, c.shortSlot) << c.wl[0] << " " << c.wl[1];
        EXPECT_EQ(r.longSlot, c.longSlot) << c.wl[0] << " " << c.wl[1];
        EXPECT_EQ(r.shortWavelength, c.wl[c.shortSlot - 1]);
        EXPECT_EQ(r.longWavelength, c.wl[c.longSlot - 1]);
    }
}

// The grid's reference is the focal length times tan(field): behind a plane
// face into glass it is the grid of the image in air, in and out of focus.
TEST(DistortionGrid, AnImageInGlassHasTheGridOfTheImageInAir) {
    const auto air = Committed(test::CookeTriplet(), {20, 0});
    const auto glass = Committed(test::ImageInGlass(*test::CookeTriplet(), 20, 1.5168), {20, 0});
    for (const double moved : {0.0, 1.5}) {
        const DistortionGrid a =
            ComputeDistortion(*air, {.bfl = air->ReferenceBfl + moved, .angles = {0, 20}}).grid;
        const DistortionGrid g =
            ComputeDistortion(*glass, {.bfl = glass->ReferenceBfl + moved, .angles = {0, 20}}).grid;
        EXPECT_NEAR(g.imageSize, a.imageSize, 1e-7 * a.imageSize) << moved;
        EXPECT_NEAR(g.idealX[0][0], a.idealX[0][0], 1e-7 * a.imageSize) << moved;
        EXPECT_NEAR(g.idealY[0][0], a.idealY[0][0], 1e-7 * a.imageSize) << moved;
    }
}

} // namespace
} // namespace voran
