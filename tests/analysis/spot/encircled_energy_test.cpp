// The geometric encircled energy checked against mirrors whose images are
// known in closed form, and its reference points.
#include "analysis/spot/encircled_energy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "analysis/spot/spot_diagram.h"
#include "common/number_text.h"
#include "model/opened_example.h"
#include "model/pupil_grid.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::Mirror;
using test::Srf;

// Sets only the density and leaves the other settings at their defaults. The tests with a field
// angle start from this too, then switch on `fullField` and fill in their angles.
EncircledEnergySettings OnAxis(int density) {
    EncircledEnergySettings s;
    s.gridDensity = density;
    return s;
}

// A conic constant of -1 makes the mirror a paraboloid, which brings an axis-parallel beam to one
// point. The spot then has no size to scale the circles by, so the Airy radius set by hand must
// become `rMax`.
TEST(EncircledEnergy, AParaboloidOnAxisIsAPointImageWithEveryRayInside) {
    auto d = Mirror(-2000, -1, 100);
    d->AiryRadius = 0.0034;
    const EncircledEnergyResult r = ComputeEncircledEnergy(*d, OnAxis(16));
    ASSERT_TRUE(r.computed);
    EXPECT_TRUE(r.pointImage);
    EXPECT_EQ(r.rMax, 0.0034) << "the circles span the Airy radius";
    EXPECT_NEAR(r.radii.back(), 0.0034, 1e-9);
    for (std::size_t k = 0; k < r.shares.size(); ++k) {
        // Exact equality holds because the count equals `passed` at each radius, so the share is
        // 100 * n / n with no rounding left over.
        EXPECT_EQ(r.shares[k], 100.0) << "radius " << k;
        EXPECT_EQ(r.counts[k], r.passed);
    }
}

// A sphere's ray at height h crosses the axis |R| / (2 cos t) from the
// centre, sin t = h / |R|, and goes on to the plane of the paraxial focus.
double SphereAberration(double radius, double bfl, double h) {
    // With R = 1000, h = 50 and a focus at 500, cos t is 0.99875, so the ray leaves the mirror at
    // depth 1.251 and crosses the axis at 499.374.
    const double R = std::fabs(radius), t = std::asin(h / R);
    const double zMirror = R * (1 - std::cos(t)), zAxis = R * (1 - 1 / (2 * std::cos(t)));
    // Similar triangles: the ray falls from h to 0 between the mirror and the crossing, and keeps
    // that slope to the focal plane. For the numbers above this gives 50 * 0.626 / 498.123, about
    // 0.063. The chief ray, h = 0, gives 0.
    return h * (std::fabs(bfl) - zAxis) / (zAxis - zMirror);
}

TEST(EncircledEnergy, ASphereCountsTheClosedFormAberrationsInsideEachRadius) {
    auto d = Mirror(-1000, 0, 50);
    const EncircledEnergyResult r = ComputeEncircledEnergy(*d, OnAxis(16)); // "832"
    ASSERT_TRUE(r.computed);
    ASSERT_FALSE(r.pointImage);

    // The same density and beam radius as the calculation under test, so these points are the
    // pupil heights it traced. Changing one without the other breaks the counts below.
    PupilGrid g;
    g.GridDensity = 16;
    BuildPupilGrid(g, 50, false);
    ASSERT_EQ(r.passed, g.count() + 1) << "the half pupil and the chief ray, not mirrored";
    EXPECT_EQ(r.vignetted, 0);
    EXPECT_EQ(r.referenceX, 0);
    EXPECT_EQ(r.referenceY, 0);
    std::vector<double> aberration;
    double largest = 0;
    // The bound is inclusive, giving `count()` + 1 aberrations, one for each passed ray. The
    // mirror is symmetric about the axis, so a ray's distance from the pupil centre is all that
    // matters.
    for (int i = 0; i <= g.count(); ++i) {
        const auto p = static_cast<std::size_t>(i);
        aberration.push_back(
            SphereAberration(-1000, d->ReferenceBfl, std::hypot(g.PupilGridX[p], g.PupilGridY[p])));
        largest = std::max(largest, aberration.back());
    }
    EXPECT_NEAR(r.rMax, largest, 1e-9);
    for (std::size_t k = 0; k < r.radii.size(); ++k) {
        int inside = 0;
        const double rk = r.radii[k];
        // The comparison is strict: a ray exactly on a circle counts as outside it. The largest
        // aberration therefore need not be inside the last circle, and shares are not expected to
        // end at exactly 100.
        for (const double a : aberration)
            inside += a * a < rk * rk ? 1 : 0;
        EXPECT_EQ(r.counts[k], inside) << "radius " << k;
        EXPECT_DOUBLE_EQ(r.shares[k], 100.0 * inside / r.passed);
    }
    EXPECT_NEAR(r.radii.back(), r.rMax, 1e-6 * r.rMax) << "twenty steps of rMax / 20";
}

// A field in the meridian gives a spot symmetric about it, so the centroid's x must be exactly 0
// whatever the mean of the traced landings is. An X angle removes that symmetry, and x becomes the
// plain mean over the passed rays.
TEST(EncircledEnergy, TheCentroidOfACentredTraceLiesOnTheMeridian) {
    struct Case {
        const char* what;
        double fieldX;
        bool uncentred;
    };
    const Case cases[] = {{"meridional field", 0, false}, {"field with an X angle", 1.5, true}};
    for (const Case& c : cases) {
        auto d = test::CookeTriplet();
        EncircledEnergySettings s = OnAxis(16);
        s.fullField = true;
        s.fieldYDegrees = 10;
        s.fieldXDegrees = c.fieldX;
        s.reference = EnergyReference::Centroid;
        int lastProgress = 0;
        const EncircledEnergyResult r =
            ComputeEncircledEnergy(*d, s, [&](int p) { lastProgress = p; });
        ASSERT_TRUE(r.computed) << c.what;
        EXPECT_EQ(lastProgress, 100) << c.what;
        EXPECT_EQ(r.uncentred, c.uncentred) << c.what;
        EXPECT_EQ(d->UncenteredFlag, 0) << c.what << ": the design is not written";
        double sx = 0, sy = 0;
        for (const Landing& l : r.landings)
            sx += l.x, sy += l.y;
        EXPECT_EQ(r.referenceX, c.uncentred ? sx / r.passed : 0.0) << c.what;
        EXPECT_DOUBLE_EQ(r.referenceY, sy / r.passed) << c.what;
        EXPECT_GT(r.referenceY, 1) << c.what << ": a spot well off the axis";
    }
}

// Each slot is traced alone and then both together. The joint result must be the first slot's
// landings followed by the second's, number for number.
TEST(EncircledEnergy, TwoSlotsCountTogetherSlotBySlotWithEqualWeight) {
    auto d = test::CookeTriplet();
    test::SameIndexInSlots(*d, 2);
    // Only the glasses get a higher index in slot 2; air stays at 1. Without the difference both
    // slots would land alike, and the order check below could not tell them apart.
    for (int i = 1; i <= d->SurfaceCount; ++i)
        if (d->index(1, i) != 1) d->setIndex(2, i, d->index(1, i) + 0.01);
    d->WavelengthCount = 2;
    d->Wavelength[2] = 0.48f;
    d->WavelengthWeight[1] = 1; // weights play no part
    // A zero weight would drop the second slot's rays if weights were applied, so the sum of the
    // passed counts would fail.
    d->WavelengthWeight[2] = 0;
    EncircledEnergySettings s = OnAxis(13);
    s.fullField = true;
    s.fieldYDegrees = 5;
    s.wavelengths = {false, true};
    const EncircledEnergyResult second = ComputeEncircledEnergy(*d, s);
    s.wavelengths = {true, false};
    const EncircledEnergyResult first = ComputeEncircledEnergy(*d, s);
    s.wavelengths = {true, true};
    const EncircledEnergyResult both = ComputeEncircledEnergy(*d, s);
    ASSERT_EQ(both.passed, first.passed + second.passed);
    for (std::size_t i = 0; i < both.landings.size(); ++i) {
        // If the first slot passed n rays, joint landing n must be the second slot's landing 0.
        const Landing& want = i < first.landings.size()
                                  ? first.landings[i]
                                  : second.landings[i - first.landings.size()];
        ASSERT_EQ(both.landings[i].x, want.x) << i;
        ASSERT_EQ(both.landings[i].y, want.y) << i;
    }
    EXPECT_NE(second.landings.back().y, first.landings.back().y) << "the slots differ";
    EXPECT_EQ(both.referenceY, first.referenceY) << "the first slot's chief ray";
}

TEST(EncircledEnergy, ABlockedChiefRayStillCentresTheCircles) {
    // A central screen in front of the mirror stops the chief ray, which
    // would land on the axis.
    auto d = test::MakeDesign({Srf{0, 100, 10, 1, 4}, Srf{-1000, 0, 50, -1}});
    d->EntranceBeamRadius = 50;
    // Half the mirror's radius of -1000, its paraxial focus, where the on-axis chief ray would
    // land at 0, 0.
    d->ReferenceBfl = -500;
    const EncircledEnergyResult r = ComputeEncircledEnergy(*d, OnAxis(10));
    ASSERT_TRUE(r.computed);
    EXPECT_GT(r.vignetted, 0);
    EXPECT_EQ(r.referenceX, 0);
    EXPECT_EQ(r.referenceY, 0);
    // Shows that the centre cannot have been taken from the first landing, since the chief ray is
    // missing from the list.
    EXPECT_GT(std::hypot(r.landings.front().x, r.landings.front().y), 0)
        << "the first passed ray lies off the axis";
}

// The obstructed telescopes of examples/ at their full field: the circles
// are centred where the spot diagram centres its picture, on the chief ray
// the secondary (or the diagonal) stops; the unobstructed triplet's chief
// ray passes and is the first passed ray, as before.
TEST(EncircledEnergy, TheReferenceIsTheSpotDiagramsCentre) {
    for (const char* file :
         {"cassegrain_250_f12.vrn", "newtonian_150_f8.vrn", "cooke_triplet_50_f5.vrn"}) {
        SCOPED_TRACE(file);
        const test::Example e = test::OpenExample(file);
        // A reference into the opened example's sheet, so `e` has to stay alive for the whole pass
        // of the loop.
        const Design& d = e.sheet->d();
        EncircledEnergySettings s = OnAxis(16);
        s.fullField = true;
        s.fieldYDegrees = e.fieldY;
        const EncircledEnergyResult r = ComputeEncircledEnergy(d, s);
        ASSERT_TRUE(r.computed);

        SpotSettings spot;
        spot.gridDensity = 16;
        spot.fullField = true;
        spot.fieldYDegrees = e.fieldY;
        // Both calculations must look at the same image plane and the same wavelengths, or their
        // chief rays would land at different points.
        spot.imageDistance = d.ReferenceBfl;
        spot.wavelengths = s.wavelengths;
        const SpotDiagramResult centre = ComputeSpotDiagram(d, spot);
        EXPECT_EQ(r.referenceX, centre.referenceX);
        EXPECT_EQ(r.referenceY, centre.referenceY);
        const bool obstructed = std::string(file) != "cooke_triplet_50_f5.vrn";
        // The first landing matches the centre only when the chief ray passed. In the two
        // telescopes it is stopped, so the first landing belongs to another ray.
        EXPECT_EQ(r.landings.front().y == r.referenceY, !obstructed);
        if (std::string(file) == "cassegrain_250_f12.vrn") {
            // About the chief ray the spot's hole shows: none of its rays
            // within the first circle.
            const char* radii[] = {"0.0019", "0.0038", "0.0057"};
            const char* shares[] = {"0.0", "0.3", "20.0"};
            for (std::size_t k = 0; k < 3; ++k) {
                EXPECT_EQ(FixedText(r.radii[k], 4), radii[k]) << k;
                EXPECT_EQ(FixedText(r.shares[k], 1), shares[k]) << k;
            }
        }
    }
}

TEST(EncircledEnergy, NoPassedRayOrNoSlotComputesNothing) {
    auto d = Mirror(-1000, 0, 50);
    EncircledEnergySettings none = OnAxis(10);
    // With no slot chosen there is nothing to trace, and the result must say so through
    // `computed`.
    none.wavelengths.fill(false);
    EXPECT_FALSE(ComputeEncircledEnergy(*d, none).computed);
    // A screen wider than the beam stops every ray.
    auto blocked = test::MakeDesign({Srf{0, 100, 100, 1, 4}, Srf{-1000, 0, 50, -1}});
    blocked->EntranceBeamRadius = 50;
    blocked->ReferenceBfl = -500;
    const EncircledEnergyResult r = ComputeEncircledEnergy(*blocked, OnAxis(10));
    EXPECT_FALSE(r.computed);
    EXPECT_EQ(r.passed, 0);
    // Tells this case from the one above: rays were traced here, and each was stopped.
    EXPECT_GT(r.vignetted, 0);
}

} // namespace
} // namespace voran
