// The chromatic focal shift against first-order optics: a mirror has none, a
// thin singlet's F - C shift is -f/V, a cemented achromat brings F and C
// together with the secondary spectrum between them, also behind a mirror
// where every back focus lies in front of the last surface; and the rules
// for the plot's half-width, the range's ends and failures.
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

#include "analysis/aberrations/focal_shift.h"
#include "common/errors.h"
#include "glass/catalog.h"
#include "model/direct_fit.h"
#include "model/first_order.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::Srf;

constexpr float kD = 0.58756f, kF = 0.48613f, kC = 0.65627f;

// Typed indices at d, F and C of the glass after a surface (negated after a
// mirror), fitted as the direct-index dialog fits them.
struct Glass {
    double d, f, c;
};
constexpr Glass kCrown{1.5168, 1.52238, 1.51432};  // V 64.1
constexpr Glass kFlint{1.62004, 1.63208, 1.61503}; // V 36.4
constexpr Glass kAir{1, 1, 1};

double Abbe(const Glass& g) { return (g.d - 1) / (g.f - g.c); }

// Surfaces with their media at d, F and C; `sign` -1 after a mirror.
struct Typed {
    Srf s;
    Glass g;
    double sign = 1;
};

std::unique_ptr<Design> TypedDesign(std::initializer_list<Typed> rows) {
    auto d = test::MakeDesign({});
    d->WavelengthCount = 3;
    d->Wavelength[1] = kD, d->Wavelength[2] = kF, d->Wavelength[3] = kC;
    int i = 0;
    for (const Typed& t : rows) {
        ++i;
        d->Radius[i] = t.s.radius;
        d->Thickness[i] = t.s.thickness;
        d->HalfDiameter[i] = Tagged::number(t.s.halfDiameter);
        d->SurfaceType[i] = 1;
        const std::array<double, 3> n{t.sign * t.g.d, t.sign * t.g.f, t.sign * t.g.c};
        for (int k = 1; k <= 3; ++k)
            d->setIndex(k, i, n[static_cast<std::size_t>(k - 1)]);
        if (t.g.d == 1) {
            d->MediumSource[i] = t.sign < 0 ? 1 : 0;
        } else {
            d->MediumSource[i] = 4;
            FitDirectMedium(*d, i, n);
        }
    }
    d->SurfaceCount = static_cast<std::int16_t>(i);
    d->EntranceBeamRadius = 10;
    d->FocalRatio = 5;
    return d;
}

// Thick-lens paraxial back focal length of one lens in air, mm.
double LensBfl(double n, double r1, double r2, double t) {
    const double p1 = (n - 1) / r1, p2 = (1 - n) / r2;
    const double p = p1 + p2 - t / n * p1 * p2;
    return (1 - t / n * p1) / p;
}

FocalShiftSettings FToC(double bfl = 0) {
    FocalShiftSettings s;
    s.shortWL = kF;
    s.longWL = kC;
    s.referenceBfl = bfl;
    return s;
}

std::size_t Nearest(const FocalShiftResult& r) {
    return static_cast<std::size_t>(std::min_element(r.backFocus.begin(), r.backFocus.end()) -
                                    r.backFocus.begin());
}

TEST(FocalShift, AMirrorHasNone) {
    auto d = test::Mirror(-1000, 0, 50);
    d->FocalRatio = 10;
    FocalShiftSettings s = FToC(-500);
    const FocalShiftResult r = ComputeFocalShift(*d, s);
    // The 1 mm zone of a sphere focuses h^2 / 4R nearer the mirror.
    for (double shift : r.shift)
        EXPECT_EQ(shift, r.shift[0]);
    EXPECT_NEAR(r.shift[0], 1.0 / 4000, 1e-9);
    EXPECT_EQ(r.focalRange, 0);
    EXPECT_EQ(r.zoneHeight, 1.0f) << "zone 0 traces 1 mm above the axis";
    EXPECT_DOUBLE_EQ(r.halfWidth, r.shift[0]);
    EXPECT_NEAR(r.diffractionRange, 4 * 100 * 0.55 / 1000, 1e-7) << "0.55 in single precision";
    EXPECT_FLOAT_EQ(r.wavelength[0], kF);
    EXPECT_FLOAT_EQ(r.wavelength[20], kC);
    EXPECT_FLOAT_EQ(r.step, (kC - kF) / 20);

    // An object at the centre of curvature images onto itself, every zone.
    d->ObjectDistance = 1000;
    s.zone = 1;
    const FocalShiftResult c = ComputeFocalShift(*d, s);
    EXPECT_EQ(c.zoneHeight, 50.0f);
    EXPECT_NEAR(c.backFocus[10], -1000, 1e-6);
}

TEST(FocalShift, AThinSingletShiftsByFOverV) {
    const double r1 = 100, r2 = -100, t = 1;
    auto d = TypedDesign({{{r1, t, 20}, kCrown}, {{r2, 0, 20}, kAir}});
    const FocalShiftResult r = ComputeFocalShift(*d, FToC());
    // The F and C ends land on the typed indices: the paraxial back foci,
    // less the 1 mm zone's spherical aberration (some h^2 / f).
    EXPECT_NEAR(r.backFocus[0], LensBfl(kCrown.f, r1, r2, t), 0.03);
    EXPECT_NEAR(r.backFocus[20], LensBfl(kCrown.c, r1, r2, t), 0.03);
    const double paraxial = LensBfl(kCrown.f, r1, r2, t) - LensBfl(kCrown.c, r1, r2, t);
    EXPECT_NEAR(r.backFocus[0] - r.backFocus[20], paraxial, 1e-3);
    const double f = 1 / ((kCrown.d - 1) * (1 / r1 - 1 / r2));
    EXPECT_NEAR(r.backFocus[0] - r.backFocus[20], -f / Abbe(kCrown), 0.02 * f / Abbe(kCrown));
    // Blue focuses nearest, and the shift grows steadily towards the red.
    EXPECT_EQ(Nearest(r), 0u);
    for (std::size_t k = 1; k < kFocalShiftWavelengths; ++k)
        EXPECT_GT(r.backFocus[k], r.backFocus[k - 1]) << k;
    EXPECT_DOUBLE_EQ(r.focalRange, r.backFocus[20] - r.backFocus[0]);
}

// A thin cemented achromat of 100 mm: crown and flint powers in the ratio of
// their Abbe numbers, the crown equiconvex. With `before`, it stands that far
// in front of a concave mirror of 1000 mm radius, in the returning light.
std::unique_ptr<Design> Achromat(double sign = 1, double before = 0) {
    const double vc = Abbe(kCrown), vf = Abbe(kFlint), power = 0.01;
    const double crown = power * vc / (vc - vf), flint = -power * vf / (vc - vf);
    const double ra = 2 * (kCrown.d - 1) / crown;
    const double rc = 1 / (-1 / ra - flint / (kFlint.d - 1));
    // After a mirror the lens is met from the other side: radii and
    // thicknesses change sign with the indices.
    const double s = sign;
    if (before == 0)
        return TypedDesign({{{s * ra, s * 2, 20}, kCrown, s},
                            {{-s * ra, s * 1, 20}, kFlint, s},
                            {{s * rc, 0, 20}, kAir, s}});
    return TypedDesign({{{-1000, -before, 40}, kAir, -1},
                        {{s * ra, s * 2, 20}, kCrown, s},
                        {{-s * ra, s * 1, 20}, kFlint, s},
                        {{s * rc, 0, 20}, kAir, s}});
}

TEST(FocalShift, AnAchromatBringsFAndCTogether) {
    auto singlet = TypedDesign({{{100, 1, 20}, kCrown}, {{-100, 0, 20}, kAir}});
    const double primary = std::abs(ComputeFocalShift(*singlet, FToC()).focalRange);
    auto d = Achromat();
    const FocalShiftResult r = ComputeFocalShift(*d, FToC(95));
    EXPECT_LT(std::abs(r.backFocus[0] - r.backFocus[20]), primary / 30);
    // Secondary spectrum: the shortest focus lies inside the range.
    const std::size_t k = Nearest(r);
    EXPECT_GT(k, 2u);
    EXPECT_LT(k, 18u);
    EXPECT_DOUBLE_EQ(r.nearest, r.backFocus[k]);
    EXPECT_DOUBLE_EQ(r.farthest, std::max(r.backFocus[0], r.backFocus[20]));
    EXPECT_GT(r.focalRange, 0);
    EXPECT_LT(r.focalRange, primary / 10);
}

// After a concave mirror every back focus lies in front of the last surface
// (negative); the range is still the largest minus the smallest.
TEST(FocalShift, BackFociInFrontOfTheLastSurface) {
    auto d = Achromat(-1, 300);
    const FocalShiftResult r = ComputeFocalShift(*d, FToC(-65));
    // The mirror's focus 200 mm beyond the lens, drawn in to about 67 mm.
    for (double z : r.backFocus)
        ASSERT_NEAR(z, -66, 3);
    const auto [lo, hi] = std::minmax_element(r.backFocus.begin(), r.backFocus.end());
    EXPECT_EQ(r.nearest, *lo);
    EXPECT_EQ(r.farthest, *hi);
    EXPECT_DOUBLE_EQ(r.focalRange, *hi - *lo);
    // An extreme lies inside the range, so the ends alone would not give it.
    EXPECT_GT(r.focalRange, std::abs(r.backFocus[20] - r.backFocus[0]) * 1.5);
    EXPECT_DOUBLE_EQ(r.halfWidth,
                     std::max(std::abs(*lo - r.referenceBfl), std::abs(*hi - r.referenceBfl)));
}

TEST(FocalShift, HalfWidthAndWavelengthSpan) {
    auto d = test::Mirror(-1000, 0, 50);
    d->FocalRatio = 10;
    const double focus = -500 + 1.0 / 4000;
    struct Case {
        const char* what;
        double bfl, scale;
        float shortWL, longWL;
        double halfWidth;
        float span;
    };
    const Case cases[] = {
        {"the largest shift", -500, 0, 0.5f, 0.6f, 1.0 / 4000, 0.1f},
        {"a typed scale", -500, 0.3, 0.5f, 0.6f, 0.3, 0.1f},
        {"a negative scale turns the plot", -500, -0.3, 0.5f, 0.6f, -0.3, 0.1f},
        {"a point focus: half the diffraction range", focus, 0, 0.5f, 0.6f, 0.11, 0.1f},
        {"ends in reverse", -500, 0, 0.6f, 0.5f, 1.0 / 4000, -0.1f},
        {"one wavelength", -500, 0, 0.55f, 0.55f, 1.0 / 4000, kFocalShiftNominalSpan},
        {"signs dropped", -500, 0, -0.5f, -0.6f, 1.0 / 4000, 0.1f},
    };
    for (const Case& c : cases) {
        FocalShiftSettings s;
        s.referenceBfl = c.bfl;
        s.scale = c.scale;
        s.shortWL = c.shortWL;
        s.longWL = c.longWL;
        const FocalShiftResult r = ComputeFocalShift(*d, s);
        EXPECT_NEAR(r.halfWidth, c.halfWidth, 1e-8) << c.what;
        EXPECT_NEAR(r.plotSpan, c.span, 1e-6) << c.what;
        EXPECT_FLOAT_EQ(r.wavelength[0], std::abs(c.shortWL)) << c.what;
        EXPECT_NEAR(r.wavelength[20], std::abs(c.longWL), 1e-6) << c.what;
    }
    d->FocalRatio = 0; // no focal ratio: a nominal width
    FocalShiftSettings s;
    s.referenceBfl = focus;
    s.shortWL = 0.5f, s.longWL = 0.6f;
    EXPECT_DOUBLE_EQ(ComputeFocalShift(*d, s).halfWidth, kFocalShiftNominalWidth);
}

TEST(FocalShift, FailuresReturnNothing) {
    // A glass its catalog does not hold is named, not taken from elsewhere.
    auto glass = test::MakeDesign({Srf{100, 5, 20, 1.5}, Srf{-100, 0, 20, 1}});
    glass->MediumSource[1] = 2;
    glass->SurfaceGlassNameSchott[1] = Tagged::text("NOSUCHGLASS");
    try {
        ComputeFocalShift(*glass, FToC());
        ADD_FAILURE() << "no glass error";
    } catch (const GlassLookupError& e) {
        EXPECT_EQ(e.surface(), 1);
        EXPECT_EQ(e.glass(), "NOSUCHGLASS");
    }
    // A medium code no catalog knows has no index.
    glass->MediumSource[1] = 12;
    EXPECT_THROW(ComputeFocalShift(*glass, FToC()), MathError);
    // A zone ray that misses a strongly curved lens.
    auto steep = TypedDesign({{{5, 1, 20}, kCrown}, {{-5, 0, 20}, kAir}});
    FocalShiftSettings s = FToC();
    s.zone = 1;
    EXPECT_THROW(ComputeFocalShift(*steep, s), RayError);
    // Plates whose faces were committed as planes (radius 99999999990)
    // leave the rays parallel to rounding: no focus, not one 1e21 mm away.
    auto plate = TypedDesign({{{kPlaneRadius, 3.25896, 8}, kCrown},
                              {{kPlaneRadius, 6.00755, 8}, kAir},
                              {{kPlaneRadius, 0.99997, 6}, kFlint},
                              {{kPlaneRadius, 4.75041, 6}, kAir},
                              {{kPlaneRadius, 2.95208, 8}, kCrown},
                              {{kPlaneRadius, 0, 8}, kAir}});
    try {
        ComputeFocalShift(*plate, FToC());
        ADD_FAILURE() << "a focus for a plate";
    } catch (const MathError& e) {
        EXPECT_EQ(e.kind(), MathFailure::DivisionByZero) << e.what();
    }
    // A typed end beyond single precision.
    s = FToC();
    s.longWL = 1e300;
    EXPECT_THROW(ComputeFocalShift(*steep, s), MathError);
}

// The diffraction range is a quarter wave of defocus either side, 4 N^2
// lambda in air. Behind a plane face into glass, where the shifts are
// measured, the focal ratio is that of the image in air and the range n'
// times as deep.
TEST(FocalShift, AnImageInGlassHasADiffractionRangeNTimesDeeper) {
    auto air = TypedDesign({{Srf{50, 5, 20}, kCrown}, {Srf{-50, 0, 20}, kAir}});
    auto glass = TypedDesign(
        {{Srf{50, 5, 20}, kCrown}, {Srf{-50, 20, 20}, kAir}, {Srf{kPlaneRadius, 0, 20}, kFlint}});
    FocalShiftResult r[2];
    for (int k = 0; k < 2; ++k) {
        Design& d = k == 0 ? *air : *glass;
        ComputeFirstOrder(d, {}, true).assignTo(d);
        r[k] = ComputeFocalShift(d, FToC(d.ReferenceBfl));
    }
    EXPECT_EQ(glass->FocalRatio, air->FocalRatio);
    EXPECT_NEAR(r[0].diffractionRange,
                4 * air->FocalRatio * air->FocalRatio * static_cast<double>(kD) / 1000, 1e-15);
    EXPECT_NEAR(r[1].diffractionRange, kFlint.d * r[0].diffractionRange,
                1e-12 * r[0].diffractionRange);
}

} // namespace
} // namespace voran
