// The zonal spherical aberration against the sphere's closed forms, the OSC
// against real sagittal rays, the third-order sum, the back focal length's
// shift, the slots traced and the failures.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/aberrations/paraxial_analysis.h"
#include "analysis/aberrations/spherical_zones.h"
#include "common/errors.h"
#include "model/first_order.h"
#include "model/kernel.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::MakeDesign;
using test::Srf;

constexpr int kLower = ZonalTables::kLowerAxis;

// A cemented achromat of about 100 mm focal length at f/5, stop on its first
// surface (BK7 - F2, d line), at its paraxial focus.
std::unique_ptr<Design> Achromat() {
    auto d = MakeDesign({Srf{61.07, 4, 12, 1.5168}, Srf{-44.42, 2.5, 12, 1.62004},
                         Srf{-129.3, 0, 12, 1}});
    ComputeFirstOrder(*d, {0, 0}, true).assignTo(*d);
    return d;
}

// The achromat imaging an object 400 mm before it, 10 mm high.
std::unique_ptr<Design> FiniteAchromat() {
    auto d = Achromat();
    d->ObjectDistance = 400;
    d->ObjectHeight = 10;
    ComputeFirstOrder(*d, {0, 0}, true).assignTo(*d);
    return d;
}

// The Cooke triplet with its stop on the fourth surface (the entrance pupil
// inside the lens), committed with a 10 degree field.
std::unique_ptr<Design> TripletStopFour() {
    auto d = test::CookeTriplet();
    d->StopSurface = 4;
    ComputeFirstOrder(*d, {10, 0}, false).assignTo(*d);
    return d;
}

// Sphere of radius R at its paraxial focus: a ray at height h crosses the
// axis (|R|/2)(sec t - 1) nearer the mirror, sin t = h/|R|, and meets the
// focal plane that far beyond the crossing at the angle 2t.
TEST(SphericalZones, SphereMatchesItsClosedForms) {
    auto d = test::Mirror(-1000, 0, 50);
    const ZonalTables z = SphericalAberrationAllWL(*d, d->ReferenceBfl, {0, 0});
    const ZonalTables::Slot& s = z.slot(1);
    EXPECT_NEAR(s.lsa[0], 0, 1e-9) << "the plane at the paraxial focus";
    EXPECT_NEAR(s.intercept[0], -500, 1e-9);
    for (int j = 1; j <= 20; ++j) {
        const double t = std::asin(0.05 * j * 50 / 1000);
        const double lsa = 500 * (1 / std::cos(t) - 1);
        EXPECT_NEAR(s.lsa[j], lsa, 1e-8) << "zone " << j;
        EXPECT_NEAR(s.tsa[j], -lsa * std::tan(2 * t), 1e-9) << "zone " << j;
        EXPECT_NEAR(s.intercept[j], -500 + s.lsa[j], 1e-12);
        EXPECT_NEAR(s.lsa[kLower + j], s.lsa[j], 1e-9) << "zone " << j;
        EXPECT_NEAR(s.tsa[kLower + j], -s.tsa[j], 1e-9) << "zone " << j;
        // Both measured from the ray at 1e-9 mm, not from the axis.
        EXPECT_NEAR(s.slope[kLower + j], -s.slope[j], 1e-11);
        EXPECT_EQ(s.osc[kLower + j], 0) << "no OSC on the lower half";
    }
    EXPECT_NEAR(s.lsa[20], 0.626174, 5e-7);
    EXPECT_NEAR(s.tsa[20], -0.062853, 5e-7);
    for (const ZonalTables::Table* t : {&s.lsa, &s.tsa, &s.osc, &s.slope, &s.intercept}) {
        EXPECT_EQ((*t)[kLower], 0);
        for (int e = 42; e < ZonalTables::kEntries; ++e)
            EXPECT_EQ((*t)[static_cast<std::size_t>(e)], 0);
    }
    EXPECT_EQ(s.osc[0], 0);
    EXPECT_EQ(s.slope[0], 0);
}

// An image plane 1 mm nearer the last surface moves every zone's focus 1 mm
// further from it, in every slot; the axial intercepts stay.
TEST(SphericalZones, ShorterBackFocusRaisesEveryLsaByOne) {
    auto d = test::CookeTriplet();
    d->WavelengthCount = 6;
    for (int k = 2; k <= 6; ++k)
        d->Wavelength[k] = 0.45f + 0.05f * static_cast<float>(k);
    test::SameIndexInSlots(*d, 6);
    for (int k = 2; k <= 6; ++k) // a little dispersion
        for (int i : {1, 3, 5})
            d->setIndex(k, i, d->index(1, i) + 0.002 * (k - 1));
    const ZonalTables a = SphericalAberrationAllWL(*d, d->ReferenceBfl, {10, 0});
    const ZonalTables b = SphericalAberrationAllWL(*d, d->ReferenceBfl - 1, {10, 0});
    for (int k = 1; k <= 6; ++k) {
        ASSERT_TRUE(b.slot(k).traced);
        for (int e = 0; e <= 41; ++e) {
            if (e == kLower) continue;
            const auto E = static_cast<std::size_t>(e);
            EXPECT_NEAR(b.slot(k).lsa[E], a.slot(k).lsa[E] + 1, 1e-9) << k << " " << e;
            EXPECT_NEAR(b.slot(k).intercept[E], a.slot(k).intercept[E], 1e-9) << k << " " << e;
            EXPECT_NEAR(b.slot(k).osc[E], a.slot(k).osc[E], 1e-9) << k << " " << e;
        }
    }
    EXPECT_NE(a.slot(2).lsa[20], a.slot(1).lsa[20]) << "the slots differ";
}

// The OSC is the sagittal coma in units of the image height: two real rays
// at x = +-h and the real chief ray, from a field of 1e-4 rad, on the plane
// of the zone's own focus, give it as y_s / y_c - 1.
struct OscCase {
    const char* name;
    std::unique_ptr<Design> (*make)();
    double tolerance;
};

// A finite object's point is 0.001 mm off the axis.
double RealSagittalComa(const Design& d, double h, double plane) {
    Kernel k(d);
    RayTraceOptions opt;
    opt.vignetting = false;
    opt.fieldM = std::sin(1e-4);
    opt.fieldN = std::cos(1e-4);
    opt.axialObject = true;
    opt.objectHeight = 0.001;
    auto land = [&](double x) {
        k.StartRay(x, 0, opt);
        k.TraceSurfaces(opt);
        k.LandOnImage(plane, 0);
        return k.RayY;
    };
    const double chief = land(0);
    return (land(h) + land(-h)) / 2 / chief - 1;
}

TEST(SphericalZones, OscIsTheRealSagittalComa) {
    const OscCase cases[] = {
        {"paraboloid f/5", [] { return test::Mirror(-1000, -1, 50); }, 1e-7},
        {"achromat, stop on its first surface", Achromat, 1e-7},
        {"sphere f/5", [] { return test::Mirror(-1000, 0, 50); }, 1e-5},
        {"triplet, stop on surface 4", TripletStopFour, 3e-5},
        {"achromat, object 400 mm before it", FiniteAchromat, 1e-7},
    };
    for (const OscCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = c.make();
        const ZonalTables z = SphericalAberrationAllWL(*d, d->ReferenceBfl, {0, 0});
        const ZonalTables::Slot& s = z.slot(1);
        for (int j = 1; j <= 20; ++j) {
            const double real = RealSagittalComa(*d, 0.05 * j * d->EntranceBeamRadius,
                                                 s.intercept[static_cast<std::size_t>(j)]);
            EXPECT_NEAR(s.osc[static_cast<std::size_t>(j)], real, c.tolerance) << "zone " << j;
        }
    }
    // The paraboloid's rim: (h / 2f)^2.
    auto parabola = test::Mirror(-1000, -1, 50);
    EXPECT_NEAR(SphericalAberrationAllWL(*parabola, -500, {0, 0}).slot(1).osc[20], 0.0025, 1e-7);
    EXPECT_NEAR(SphericalAberrationAllWL(*test::Mirror(-1000, 0, 50), -500, {0, 0}).slot(1).osc[20],
                0.00251, 5e-6);
}

// The exit pupil lies where the chief ray through the centre of the entrance
// pupil leaves, whatever the field the lens-data window holds.
TEST(SphericalZones, OscDoesNotDependOnTheField) {
    auto d = TripletStopFour();
    const ZonalTables ref = SphericalAberrationAllWL(*d, d->ReferenceBfl, {10, 0});
    EXPECT_NEAR(ref.slot(1).osc[20], 0.000506, 2e-6);
    for (FieldAngles f : {FieldAngles{0, 0}, FieldAngles{0, -3}, FieldAngles{20, 5}}) {
        const ZonalTables z = SphericalAberrationAllWL(*d, d->ReferenceBfl, f);
        for (int j = 1; j <= 20; ++j)
            EXPECT_NEAR(z.slot(1).osc[static_cast<std::size_t>(j)],
                        ref.slot(1).osc[static_cast<std::size_t>(j)], 1e-9)
                << f.y << " " << f.x << " zone " << j;
    }
}

// f/10 sphere: the rim's real aberration 1000 (sec t - 1) is the third-order
// longitudinal spherical aberration to a few parts in ten thousand.
TEST(SphericalZones, AgreesWithTheThirdOrderSum) {
    auto d = test::Mirror(-2000, 0, 50);
    const ZonalTables z = SphericalAberrationAllWL(*d, d->ReferenceBfl, {0, 0});
    EXPECT_NEAR(z.slot(1).lsa[20], 0.3126, 5e-5);
    const ParaxialAnalysisTrace t = TraceParaxialAnalysis(*d, {1, 0}, 0);
    const ThirdOrderResult r = ComputeThirdOrder(*d, t, ThirdOrderTable::Longitudinal);
    EXPECT_NEAR(r.sumRow[kSpherical], 0.3125, 1e-12) << "h^2 / 8f";
    EXPECT_NEAR(z.slot(1).lsa[20], r.sumRow[kSpherical], 2e-4);
}

TEST(SphericalZones, TracesSlotOneAndEveryDefinedSlot) {
    // Of four wavelengths, slot 4 alone beside slot 1 holds indices: a slot
    // counts by its surface-1 index. Slot 5 holds indices and a wavelength
    // past the count: it is none of the design's.
    auto d = test::CookeTriplet();
    d->WavelengthCount = 4;
    for (int k = 2; k <= 5; ++k)
        d->Wavelength[k] = 0.45f + 0.05f * static_cast<float>(k);
    test::SameIndexInSlots(*d, 5);
    for (int k : {2, 3})
        for (int i = 1; i <= 6; ++i)
            d->setIndex(k, i, 0);
    const ZonalTables z = SphericalAberrationAllWL(*d, d->ReferenceBfl, {0, 0});
    const bool traced[] = {true, false, false, true, false, false};
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(z.slot(k).traced, traced[k - 1]) << "slot " << k;
        if (traced[k - 1]) continue;
        for (const ZonalTables::Table* t : {&z.slot(k).lsa, &z.slot(k).tsa, &z.slot(k).osc,
                                           &z.slot(k).slope, &z.slot(k).intercept})
            for (double v : *t)
                EXPECT_EQ(v, 0) << "slot " << k;
    }
    EXPECT_EQ(z.slot(4).lsa[20], z.slot(1).lsa[20]) << "the same indices";
}

// A zone is clipped only beyond its half-diameter plus 0.5 mm; each slot
// keeps its own flags.
TEST(SphericalZones, VignettingFlagsPerSlot) {
    struct Case {
        double halfDiameter;
        bool rimClipped;
    };
    for (Case c : {Case{49.5, false}, Case{49.49, true}, Case{60, false}}) {
        auto d = test::Mirror(-1000, 0, 50);
        d->HalfDiameter[1] = Tagged::number(c.halfDiameter);
        const ZonalTables z = SphericalAberrationAllWL(*d, -500, {0, 0});
        EXPECT_EQ(z.slot(1).vignetted[20], c.rimClipped) << c.halfDiameter;
        EXPECT_EQ(z.slot(1).vignetted[41], c.rimClipped) << c.halfDiameter;
        EXPECT_FALSE(z.slot(1).vignetted[19]) << c.halfDiameter;
        EXPECT_NE(z.slot(1).lsa[20], 0) << "a clipped zone keeps its values";
    }
    // A lens whose rim ray in slot 2 (denser) falls inside a stop plane that
    // the rim ray of slot 1 passes outside.
    auto d = MakeDesign({Srf{100, 5, 30, 1.5}, Srf{0, 150, 30, 1}, Srf{0, 0, 1.6, 1}});
    d->EntranceBeamRadius = 10;
    d->WavelengthCount = 2;
    d->Wavelength[2] = 0.48613f;
    test::SameIndexInSlots(*d, 2);
    d->setIndex(2, 1, 1.6);
    const ZonalTables z = SphericalAberrationAllWL(*d, 40, {0, 0});
    EXPECT_TRUE(z.slot(1).vignetted[20]);
    EXPECT_FALSE(z.slot(2).vignetted[20]);
}

TEST(SphericalZones, FailuresThrow) {
    // A plane-parallel plate leaves the near-axis rays parallel: afocal. So
    // does one whose faces were committed as planes (radius 99999999990),
    // which leaves them parallel to rounding: no focus 1e21 mm away.
    for (const double plane : {0.0, kPlaneRadius}) {
        auto plate = MakeDesign({Srf{plane, 10, 50, 1.5}, Srf{plane, 0, 50, 1}});
        try {
            SphericalAberrationAllWL(*plate, 100, {0, 0});
            ADD_FAILURE() << "a focus for a plate of planes " << plane;
        } catch (const MathError& e) {
            EXPECT_EQ(e.kind(), MathFailure::DivisionByZero) << e.what();
        }
    }
    // A beam wider than the mirror's sphere misses it.
    auto wide = test::Mirror(-40, 0, 50);
    EXPECT_THROW(SphericalAberrationAllWL(*wide, -20, {0, 0}), VoranError);
}

} // namespace
} // namespace voran
