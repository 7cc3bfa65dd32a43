// The paraxial analysis: the worked mirror, Welford's Seidel sums on a Cooke
// triplet, the aspheric rows, the refusals and the chief ray's start.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/aberrations/paraxial_analysis.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "common/errors.h"
#include "model/first_order.h"
#include "model/kernel.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::MakeDesign;
using test::Srf;

const double kTau = std::tan(1 * kRadiansPerDegree);

// The concave mirror R -1000 in air, stop on it, image 500 before it, beam
// radius 100, object at infinity; a paraboloid with `conic` -1.
std::unique_ptr<Design> WorkedMirror(double conic = 0) {
    auto d = MakeDesign({Srf{-1000, -500, 120, -1, conic == 0 ? 1.0f : 2.0f, conic}});
    d->EntranceBeamRadius = 100;
    return d;
}

TEST(ParaxialAnalysis, WorkedMirrorTrace) {
    auto d = WorkedMirror();
    const ParaxialAnalysisTrace t = TraceParaxialAnalysis(*d, {1, 0}, 0);
    EXPECT_DOUBLE_EQ(t.marginal.y[1], 100);
    EXPECT_DOUBLE_EQ(t.marginal.u[2], 0.2);
    EXPECT_DOUBLE_EQ(t.i[1], -0.1);
    EXPECT_DOUBLE_EQ(t.B[1], -20);
    EXPECT_EQ(t.chief.y[1], 0) << "stop on the mirror";
    EXPECT_DOUBLE_EQ(t.chief.u[1], kTau);
    EXPECT_DOUBLE_EQ(t.chief.u[2], -kTau);
    EXPECT_DOUBLE_EQ(t.ibar[1], kTau);
    EXPECT_EQ(t.Bbar[1], 0);
    EXPECT_DOUBLE_EQ(t.H, -100 * kTau);
    EXPECT_EQ(t.G[1], 0);

    const ParaxialSetup s = ComputeParaxialSetup(*d, t, {1, 0});
    EXPECT_FALSE(s.finite);
    EXPECT_DOUBLE_EQ(s.focalLength, -500);
    EXPECT_DOUBLE_EQ(s.imageDistance, -500);
    EXPECT_DOUBLE_EQ(s.fNumber, -2.5);
    EXPECT_DOUBLE_EQ(s.petzvalRadius, -500);
    EXPECT_DOUBLE_EQ(s.lagrange, -100 * kTau);
    // The chief ray through the vertex, reflected at -tan F, travels 500 mm
    // back to the focal plane.
    EXPECT_NEAR(s.imageHeight, 500 * kTau, 1e-12);
    EXPECT_EQ(s.exitPupil, 0) << "the stop on the last surface is its own exit pupil";
    const ParaxialImageRow image = ImageRow(t);
    EXPECT_NEAR(image.marginalHeight, 0, 1e-12);
    EXPECT_DOUBLE_EQ(image.chiefHeight, s.imageHeight);
}

TEST(ParaxialAnalysis, WorkedMirrorTables) {
    const double t2 = kTau * kTau;
    struct Case {
        ThirdOrderTable table;
        double divisor;
        std::array<double, 5> row, sum;
        double asphSpherical; // the paraboloid's aspheric SPHERICAL entry
    };
    const Case cases[] = {
        {ThirdOrderTable::Seidel,
         1,
         {-0.2, 2 * kTau, -20 * t2, 0, 20 * t2},
         {-0.2, 2 * kTau, -20 * t2, 0, 20 * t2},
         0.2},
        {ThirdOrderTable::Longitudinal,
         -0.08,
         {2.5, -25 * kTau, 250 * t2, 0, -250 * t2},
         {2.5, 75 * kTau, 250 * t2, 0, -250 * t2},
         -2.5},
        {ThirdOrderTable::Transverse,
         -0.4,
         {0.5, -5 * kTau, 50 * t2, 0, -50 * t2},
         {-0.5, 5 * kTau, -50 * t2, 0, 50 * t2},
         -0.5},
    };
    for (const Case& c : cases) {
        const int label = static_cast<int>(c.table);
        auto sphere = WorkedMirror();
        const ThirdOrderResult r =
            ComputeThirdOrder(*sphere, TraceParaxialAnalysis(*sphere, {1, 0}, 0), c.table);
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_NEAR(r.divisor, c.divisor, 1e-15) << label;
        EXPECT_FALSE(r.rows[0].aspheric) << label;
        for (std::size_t j = 0; j < 5; ++j) {
            EXPECT_NEAR(r.rows[0].shown[j], c.row[j], 1e-12) << label << " column " << j;
            EXPECT_NEAR(r.sumRow[j], c.sum[j], 1e-12) << label << " column " << j;
        }

        auto paraboloid = WorkedMirror(-1);
        const ParaxialAnalysisTrace t = TraceParaxialAnalysis(*paraboloid, {1, 0}, 0);
        EXPECT_DOUBLE_EQ(t.G[1], 1.25e-10);
        const ThirdOrderResult p = ComputeThirdOrder(*paraboloid, t, c.table);
        ASSERT_TRUE(p.rows[0].aspheric) << label;
        EXPECT_EQ(p.rows[0].shown, r.rows[0].shown) << "the surface row is the sphere's";
        EXPECT_NEAR(p.rows[0].asphShown[0], c.asphSpherical, 1e-12) << label;
        for (std::size_t j = 1; j < 4; ++j)
            EXPECT_EQ(p.rows[0].asphShown[j], 0) << label << " column " << j;
        EXPECT_NEAR(p.sumRow[kSpherical], 0, 1e-15) << "a paraboloid has no spherical aberration";
    }
}

// A finite object 2000 mm before the mirror images 2000/3 mm before it, at
// a third of its size and upside down.
TEST(ParaxialAnalysis, FiniteObjectSetup) {
    auto d = WorkedMirror();
    d->ObjectDistance = 2000;
    d->ObjectHeight = 10;
    ComputeFirstOrder(*d, {0, 0}, true).assignTo(*d);
    const ParaxialAnalysisTrace t = TraceParaxialAnalysis(*d, {0, 0}, 10);
    const ParaxialSetup s = ComputeParaxialSetup(*d, t, {0, 0});
    EXPECT_TRUE(s.finite);
    EXPECT_NEAR(s.magnification, -1.0 / 3, 1e-15);
    EXPECT_NEAR(s.imageHeight, -10.0 / 3, 1e-12);
    EXPECT_EQ(s.imageDistance, d->ReferenceBfl) << "the committed back focus";
    EXPECT_NEAR(s.imageDistance, -2000.0 / 3, 1e-3);
    EXPECT_EQ(s.focalLength, d->FocalLength);
    EXPECT_NEAR(ImageRow(t).chiefHeight, -10.0 / 3, 1e-12);
}

// Welford's third-order sums of a Cooke triplet at 20 degrees with the stop
// inside, from his refraction invariants, against the SEIDEL sums; the
// other two tables follow by their divisors.
TEST(ParaxialAnalysis, TripletSeidelSumsAreWelfordsWithTheOtherSign) {
    auto d = test::CookeTriplet();
    d->StopSurface = 4;
    ComputeFirstOrder(*d, {20, 0}, false).assignTo(*d);
    ASSERT_NE(d->EntrancePupilPos, 0);
    const ParaxialAnalysisTrace t = TraceParaxialAnalysis(*d, {20, 0}, 0);

    // Welford: A = n(u + y c), Abar likewise; S_I = -sum A^2 y D(u/n),
    // S_II = -sum A Abar y D(u/n), S_III = -sum Abar^2 y D(u/n),
    // S_IV = -sum H^2 c D(1/n), S_V = sum (Abar/A)(S_III + S_IV)_k,
    // H = n(ubar y - u ybar).
    const int n = d->SurfaceCount;
    double y = d->EntranceBeamRadius, u = 0;
    double yb = d->EntrancePupilPos * std::tan(20 * kRadiansPerDegree);
    double ub = std::tan(20 * kRadiansPerDegree);
    const double H = ub * y - u * yb;
    double S1 = 0, S2 = 0, S3 = 0, S4 = 0, S5 = 0;
    for (int k = 1; k <= n; ++k) {
        const double n0 = k == 1 ? 1 : d->SurfaceIndexWL1[k - 1], n1 = d->SurfaceIndexWL1[k];
        const double c = 1 / d->Radius[k];
        const double A = n0 * (u + y * c), Ab = n0 * (ub + yb * c);
        const double u1 = (n0 * u - y * c * (n1 - n0)) / n1;
        const double ub1 = (n0 * ub - yb * c * (n1 - n0)) / n1;
        const double dun = u1 / n1 - u / n0, dn = 1 / n1 - 1 / n0;
        const double s3 = -Ab * Ab * y * dun, s4 = -H * H * c * dn;
        S1 += -A * A * y * dun;
        S2 += -A * Ab * y * dun;
        S3 += s3;
        S4 += s4;
        S5 += Ab / A * (s3 + s4);
        y += d->Thickness[k] * u1;
        yb += d->Thickness[k] * ub1;
        u = u1;
        ub = ub1;
    }
    const ThirdOrderResult seidel = ComputeThirdOrder(*d, t, ThirdOrderTable::Seidel);
    const std::array<double, 5> welford{S1, S2, S3, S5, S4};
    for (std::size_t j = 0; j < 5; ++j)
        EXPECT_NEAR(seidel.sumRow[j], -welford[j], 1e-12) << "column " << j;

    const double nN = t.n[static_cast<std::size_t>(n)];
    const double uFin = t.marginal.u[static_cast<std::size_t>(n) + 1];
    const ThirdOrderResult lng = ComputeThirdOrder(*d, t, ThirdOrderTable::Longitudinal);
    const ThirdOrderResult trv = ComputeThirdOrder(*d, t, ThirdOrderTable::Transverse);
    for (std::size_t k = 0; k < seidel.rows.size(); ++k)
        for (std::size_t j = 0; j < 5; ++j) {
            EXPECT_NEAR(lng.rows[k].shown[j], seidel.rows[k].term[j] / (2 * nN * uFin * uFin),
                        1e-12);
            EXPECT_NEAR(trv.rows[k].shown[j], seidel.rows[k].term[j] / (2 * nN * uFin), 1e-12);
        }

    // The exit pupil is the paraxial image of the stop through the surfaces
    // after it.
    double h = 0, slope = 0.01;
    for (int k = d->StopSurface; k <= n; ++k) {
        const double n0 = d->SurfaceIndexWL1[k - 1], n1 = d->SurfaceIndexWL1[k];
        slope = (n0 * slope - h * (n1 - n0) / d->Radius[k]) / n1;
        if (k < n) h += d->Thickness[k] * slope;
    }
    const ParaxialSetup s = ComputeParaxialSetup(*d, t, {20, 0});
    EXPECT_NEAR(s.exitPupil, -h / slope, 1e-9);
}

// The chief ray goes through the centre of the stop at the field in use,
// however long ago the design was committed and at what field.
TEST(ParaxialAnalysis, ChiefRayCrossesTheStopCentreAfterAFieldEdit) {
    auto d = test::CookeTriplet();
    d->StopSurface = 3;
    ComputeFirstOrder(*d, {5, 0}, false).assignTo(*d);
    for (double field : {5.0, 14.0, -20.0}) {
        const ParaxialAnalysisTrace t = TraceParaxialAnalysis(*d, {field, 0}, 0);
        EXPECT_NEAR(t.chief.y[3], 0, 1e-12) << field << " degrees";
        EXPECT_DOUBLE_EQ(t.fieldDegrees, field);
    }
    // A finite object: from the top of the object through the pupil's centre.
    d->ObjectDistance = 1000;
    d->ObjectHeight = 30;
    ComputeFirstOrder(*d, {0, 0}, false).assignTo(*d);
    const ParaxialAnalysisTrace t = TraceParaxialAnalysis(*d, {0, 0}, 30);
    EXPECT_NEAR(t.chief.y[3], 0, 1e-12);
    EXPECT_DOUBLE_EQ(t.marginal.u[1], 5.0 / 1000);
}

// G of a HIGH-ORDER surface carries its conic as a CONIC surface does, plus
// its A4; a sphere has none, whatever conic it keeps.
TEST(ParaxialAnalysis, AsphericRowsOfEachSurfaceType) {
    struct Case {
        float type;
        double conic, a4;
        bool aspheric;
        double g; // with R 200
    };
    const double c3 = 1.0 / (200.0 * 200.0 * 200.0);
    const Case cases[] = {
        {2, -0.5, 0, true, -0.5 * c3 / 8},
        {3, -0.5, 0, true, -0.5 * c3 / 8},
        {3, -0.5, 2e-9, true, -0.5 * c3 / 8 + 2e-9},
        {3, 0, 2e-9, true, 2e-9},
        {1, -0.5, 2e-9, false, 0},
        {4, -0.5, 0, false, 0},
    };
    for (const Case& c : cases) {
        auto d = MakeDesign({Srf{200, 0, 10, 1.5, c.type, c.conic, c.a4}});
        const ParaxialAnalysisTrace t = TraceParaxialAnalysis(*d, {3, 0}, 0);
        EXPECT_NEAR(t.G[1], c.g, 1e-22) << "type " << c.type << " K " << c.conic;
        const ThirdOrderResult r = ComputeThirdOrder(*d, t, ThirdOrderTable::Seidel);
        EXPECT_EQ(r.rows[0].aspheric, c.aspheric) << "type " << c.type;
        if (c.aspheric) {
            EXPECT_NEAR(r.rows[0].asph[0], -8 * c.g * 0.5 * std::pow(10.0, 4), 1e-15);
        }
    }
    auto plate = MakeDesign({Srf{200, 0, 10, 1.5, 3, -0.7}});
    auto conic = MakeDesign({Srf{200, 0, 10, 1.5, 2, -0.7}});
    const ThirdOrderResult a = ComputeThirdOrder(*plate, TraceParaxialAnalysis(*plate, {3, 0}, 0),
                                                 ThirdOrderTable::Seidel);
    const ThirdOrderResult b = ComputeThirdOrder(*conic, TraceParaxialAnalysis(*conic, {3, 0}, 0),
                                                 ThirdOrderTable::Seidel);
    EXPECT_EQ(a.rows[0].asph, b.rows[0].asph);
}

TEST(ParaxialAnalysis, RefusalsAndTheFieldInUse) {
    struct Case {
        double distance;
        FieldAngles angles;
        double heightBox;
        const char* refusal; // nullptr: traced
        double field;
    };
    const Case cases[] = {
        {0, {0, 0}, 5, "Enter Half-field angle!", 0},
        {500, {3, 1}, 0, "Enter Object Height!", 0},
        {0, {0, 0.5}, 0, nullptr, 0.5},
        {0, {-1, 1}, 0, nullptr, -1},
        {0, {2, -2}, 0, nullptr, 2},
        {500, {0, 0}, 5, nullptr, 0},
    };
    for (const Case& c : cases) {
        auto d = WorkedMirror();
        d->ObjectDistance = c.distance;
        d->ObjectHeight = c.heightBox;
        if (c.refusal) {
            try {
                TraceParaxialAnalysis(*d, c.angles, c.heightBox);
                ADD_FAILURE() << "not refused: " << c.refusal;
            } catch (const InputError& e) {
                EXPECT_STREQ(e.what(), c.refusal);
            }
        } else {
            EXPECT_EQ(TraceParaxialAnalysis(*d, c.angles, c.heightBox).fieldDegrees, c.field);
        }
    }
}

// An afocal system (a plane-parallel plate): the Seidel coefficients stay
// finite, the other tables divide by a final slope of 1e-8.
TEST(ParaxialAnalysis, AfocalSystem) {
    auto d = MakeDesign({Srf{0, 10, 20, 1.5}, Srf{0, 0, 20, 1}});
    const ParaxialAnalysisTrace t = TraceParaxialAnalysis(*d, {0.5, 0}, 0);
    ASSERT_EQ(t.marginal.u[3], 0);
    EXPECT_EQ(FinalMarginalSlope(t), 1e-8);
    const ThirdOrderResult s = ComputeThirdOrder(*d, t, ThirdOrderTable::Seidel);
    EXPECT_NE(s.rows[0].term[kDistortion], 0) << "each face bends the chief ray";
    EXPECT_NEAR(s.sumRow[kDistortion], 0, 1e-18) << "the plate as a whole does not distort";
    for (double v : s.sumRow)
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(ComputeThirdOrder(*d, t, ThirdOrderTable::Transverse).divisor, 2 * 1e-8);
    EXPECT_EQ(ComputeThirdOrder(*d, t, ThirdOrderTable::Longitudinal).divisor, 2 * 1e-8 * 1e-8);
}

// The wavefront sampler's exit pupil is the same paraxial trace: with the
// stop on the first surface it is the setup's exit pupil.
TEST(ParaxialAnalysis, SamplerExitPupilIsTheSetupsExitPupil) {
    auto d = test::CookeTriplet();
    ComputeFirstOrder(*d, {10, 0}, true).assignTo(*d);
    const ParaxialAnalysisTrace t = TraceParaxialAnalysis(*d, {10, 0}, 0);
    const ParaxialSetup s = ComputeParaxialSetup(*d, t, {10, 0});
    WavefrontSettings w;
    w.imageDistance = d->ReferenceBfl;
    w.gridSize = 4;
    EXPECT_NEAR(SampleWavefront(*d, w).exitPupil, s.exitPupil, 1e-6 * std::fabs(s.exitPupil));
}

// A plane face into glass before the image has no power and images the
// exit pupil at its own size: the table's focal length, f-number, image
// height and exit-pupil diameter are those of the image in air, the image
// n' times as far behind the face. Object at infinity and finite.
TEST(ParaxialAnalysis, AnImageInGlassHasTheSetupOfTheImageInAir) {
    constexpr double kGap = 20, kGlass = 1.5168;
    for (const double object : {0.0, 2000.0}) {
        const auto commit = [object](std::unique_ptr<Design> d) {
            d->ObjectDistance = object;
            d->ObjectHeight = object / 10;
            ComputeFirstOrder(*d, {10, 0}, true).assignTo(*d);
            const ParaxialAnalysisTrace t = TraceParaxialAnalysis(*d, {10, 0}, d->ObjectHeight);
            return ComputeParaxialSetup(*d, t, {10, 0});
        };
        const ParaxialSetup a = commit(test::CookeTriplet());
        const ParaxialSetup g = commit(test::ImageInGlass(*test::CookeTriplet(), kGap, kGlass));
        const std::string label = object == 0 ? "at infinity" : "finite";
        EXPECT_NEAR(g.focalLength, a.focalLength, 1e-7 * std::fabs(a.focalLength)) << label;
        EXPECT_NEAR(g.fNumber, a.fNumber, 1e-9 * std::fabs(a.fNumber)) << label;
        EXPECT_NEAR(g.imageHeight, a.imageHeight, 1e-9 * std::fabs(a.imageHeight)) << label;
        EXPECT_NEAR(g.exitDiameter, a.exitDiameter, 1e-9 * a.exitDiameter) << label;
        // The committed plane is a radius of 1e10 mm: flat to 1e-9 over the beam.
        if (object == 0) {
            EXPECT_NEAR(g.imageDistance, kGlass * (a.imageDistance - kGap), 1e-7) << label;
        }
    }
}

} // namespace
} // namespace voran
