/*
 * Exercises two plate-and-mirror camera solvers, from typed inputs to the optics of the committed
 * system. A test solves an input set, turns the solution into three rows (plate front, plate back,
 * mirror) and, where the optics matter, loads them into a Committed fixture that gives sheet
 * cells, design arrays and aberration measures. Commit rows count from 0 while sheet rows and
 * design arrays count from 1, so rows[1] and CoefA4[2] describe the same plate surface. The shared
 * input constants are copied before a field is altered.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/aberrations/field_curvature.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "wizards/common/committed_design.h"
#include "wizards/schmidt/schmidt_camera.h"
#include "wizards/schmidt/wright_camera.h"

namespace voran {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kDirect = 4;

// An f/4 camera of 500 mm with a typed plate index of 1.5187.
const SchmidtCameraInputs kSchmidt{.focalLength = 500,
                                   .correctorDiameter = 125,
                                   .fieldDiameter = 10,
                                   .thickness = 8,
                                   .neutralZone = 0.866,
                                   .index = 1.5187};
// Shares focal length, diameter, zone and index with kSchmidt, so the last test can compare the
// two plates exactly. The plate distance equals the focal length, hence a ratio of 1.
const WrightCameraInputs kWright{.focalLength = 500,
                                 .correctorDiameter = 125,
                                 .fieldDiameter = 10,
                                 .axisToFocus = 100,
                                 .plateDistance = 500,
                                 .thickness = 8,
                                 .neutralZone = 0.866,
                                 .index = 1.5187};

using test::Committed;

// The commit is taken by value, so the caller's rows stay intact. Without the plate's figure the
// back face is plane, but the parallel slab of glass remains, leaving the correcting profile as
// the only difference between the two systems.
PredesignCommit WithPlate(PredesignCommit c, bool plate) {
    if (!plate) c.rows[1].coefA4 = c.rows[1].coefA6 = 0, c.rows[1].radius = 0;
    return c;
}

TEST(SchmidtCamera, ShowsTheWorkedExampleAndCommitsItsRows) {
    const SchmidtCameraSolution s = SolveSchmidtCamera({.focalLength = 1000,
                                                        .correctorDiameter = 250,
                                                        .fieldDiameter = 30,
                                                        .thickness = 10,
                                                        .neutralZone = 0.866,
                                                        .index = 1.5187});
    EXPECT_EQ(FixedText(s.apertureRatio, 2), "4.00");
    // The mirror outgrows the plate by the field spread over the path between them: 250 + 2000 *
    // 30 / 1000 = 310, and half of that is the 155 in the mirror's row.
    EXPECT_EQ(FixedText(s.mirrorDiameter, 2), "310.00");
    EXPECT_EQ(FixedText(s.mirrorDistance, 4), "2000.0000");
    EXPECT_EQ(FixedText(s.zoneHeight, 2), "108.25");
    EXPECT_EQ(FixedText(s.vertexRadius, 3), "-353860.435");
    EXPECT_EQ(FixedText(s.edgeSag, 6), "-0.007369");
    // The commit takes its own index, so 1.5 reaches the glass cell although the plate was solved
    // for 1.5187.
    Committed f(SchmidtCameraCommit(s, kDirect, 1.5));
    const char* cells[3][3] = {
        {" 125", " 0", " 10"}, {" 125", nullptr, " 2000"}, {" 155", "-2000", "0"}};
    // Cells are compared as text, leading blanks included. The null entry skips the plate's
    // radius, which is compared as a number further down.
    for (int r = 1; r <= 3; ++r)
        for (int col = 0; col < 3; ++col)
            if (cells[r - 1][col]) {
                EXPECT_EQ(f.cell(r, kColHalfDiameter + col), cells[r - 1][col]) << r << " " << col;
            }
    EXPECT_NEAR(Val(f.cell(2, kColRadius)), -353860.434817, 1e-6);
    EXPECT_EQ(f.cell(1, kColStop), "AS");
    EXPECT_EQ(f.cell(1, kColMedium), "DIRECT");
    EXPECT_EQ(f.cell(1, kColGlass), " 1.5");
    EXPECT_EQ(f.cell(2, kColType), "HIGH-ORDER");
    EXPECT_EQ(f.d().MediumSource[1], 4);
    EXPECT_EQ(f.d().SurfaceIndexWL1[1], 1.5);
    // A conic constant of -1 makes the base surface a paraboloid, whose sag is a pure h squared
    // term, so A4 and A6 alone supply the higher ones.
    EXPECT_EQ(f.d().Conic[2], -1);
    EXPECT_EQ(f.d().CoefA4[2], s.corrector.A4);
    EXPECT_EQ(f.d().CoefA6[2], s.corrector.A6);
    EXPECT_EQ(f.sheet.Text1.text(), " 125");
    // A negative focal length is the same camera.
    SchmidtCameraInputs negative = s.inputs;
    negative.focalLength = -1000;
    EXPECT_EQ(SolveSchmidtCamera(negative).corrector.A4, s.corrector.A4);
}

TEST(SchmidtCamera, RefusalsComeBeforeAnyArithmetic) {
    struct Case {
        double n, k;
        const char* schmidt;
        const char* wright;
    };
    // The index is tested before the neutral zone: the row with both at 0 expects the index
    // message. The zone is tested by magnitude, so -0.0499 is refused just as 0.0499 is.
    const Case cases[] = {{0.99, 0.866, "Invalid Index value!", "Invalid Index value!"},
                          {0, 0, "Invalid Index value!", "Invalid Index value!"},
                          {1.5, 0.0499, "Min. value of Neutral Zone is 0.05",
                           "Change the value of Neutral Zone position"},
                          {1.5, -0.0499, "Min. value of Neutral Zone is 0.05",
                           "Change the value of Neutral Zone position"},
                          {1.5, 0, "Min. value of Neutral Zone is 0.05",
                           "Change the value of Neutral Zone position"}};
    for (const Case& c : cases) {
        SchmidtCameraInputs s = kSchmidt;
        s.index = c.n;
        s.neutralZone = c.k;
        s.focalLength = 0; // would fail later
        try {
            SolveSchmidtCamera(s);
            ADD_FAILURE() << c.schmidt;
        } catch (const InputError& e) {
            EXPECT_STREQ(e.what(), c.schmidt);
        }
        WrightCameraInputs w = kWright;
        w.index = c.n;
        w.neutralZone = c.k;
        w.focalLength = 0;
        try {
            SolveWrightCamera(w);
            ADD_FAILURE() << c.wright;
        } catch (const InputError& e) {
            EXPECT_STREQ(e.what(), c.wright);
        }
    }
    // The limits themselves pass; an index of 1 then has no plate.
    SchmidtCameraInputs s = kSchmidt;
    s.neutralZone = -0.05;
    EXPECT_NO_THROW(SolveSchmidtCamera(s));
    s.index = 1;
    EXPECT_THROW(SolveSchmidtCamera(s), MathError);
    s.index = 1.5;
    s.correctorDiameter = 0;
    EXPECT_THROW(SolveSchmidtCamera(s), MathError);
    // A plate thickness of 0 is a plate all the same.
    s = kSchmidt;
    s.thickness = 0;
    // The thickness is optional in a row, so this also proves that 0 is written as a value and not
    // left empty.
    EXPECT_EQ(SchmidtCameraCommit(SolveSchmidtCamera(s), kDirect, 1.5).rows[0].thickness, 0.0);
}

TEST(SchmidtCamera, PlateCancelsTheSpheresSphericalAberration) {
    const SchmidtCameraSolution s = SolveSchmidtCamera(kSchmidt);
    Committed camera(SchmidtCameraCommit(s, kDirect, 1.5187));
    Committed sphere(WithPlate(SchmidtCameraCommit(s, kDirect, 1.5187), false));
    // The plate's weak power lengthens it a little.
    EXPECT_NEAR(std::fabs(camera.d().FocalLength), 500, 1);
    // The bare f/4 sphere: 0.0615 mm; the Airy radius is 0.0027 mm.
    const double bare = sphere.rmsAt(sphere.d().ReferenceBfl);
    // The figure follows by hand: the edge ray at 62.5 mm misses the paraxial focus by 62.5^2 / (8
    // * 500) = 0.98 mm along the axis, or 0.122 mm across it at a slope of 0.125. For an error
    // growing as the cube of the height, the rms over the aperture is half of that, 0.061 mm.
    EXPECT_NEAR(bare, 0.0615, 0.001);
    EXPECT_LT(camera.rmsAt(camera.d().ReferenceBfl), 1e-5);
    // To third order: the plate's S1 and the mirror's cancel.
    const double s1 = camera.seidel(1)[kSpherical], s1Bare = sphere.seidel(1)[kSpherical];
    EXPECT_LT(std::fabs(s1), 1e-3 * std::fabs(s1Bare)) << s1 << " " << s1Bare;
}

TEST(SchmidtCamera, FieldIsASphereOfTheFocalLengthAboutThePlate) {
    Committed camera(SchmidtCameraCommit(SolveSchmidtCamera(kSchmidt), kDirect, 1.5187));
    FieldCurvatureSettings fs;
    fs.angles.y = 2; // step 5 is 1 degree, step 10 two
    const FieldCurvatureResult r = ComputeFieldCurvature(camera.d(), fs);
    for (int step : {5, 10}) {
        const double theta = r.field[static_cast<std::size_t>(step)] * kPi / 180;
        // The focus lies halfway between the mirror and its centre of curvature at the plate, so
        // the image sphere has a radius of 500 mm. Its depth is 0.076 mm at 1 degree and 0.305 mm
        // at 2.
        const double sag = 500 * (1 - std::cos(theta));
        const double zT = r.zT[static_cast<std::size_t>(step)],
                     zS = r.zS[static_cast<std::size_t>(step)];
        EXPECT_NEAR(std::fabs(zT), sag, 0.01 * sag) << step;
        EXPECT_NEAR(std::fabs(zS), sag, 0.01 * sag) << step;
        // Both foci on one side of the plane: a curved, not astigmatic, field.
        EXPECT_GT(zT * zS, 0) << step;
    }
}

TEST(WrightCamera, ShowsTheWorkedExamples) {
    WrightCameraInputs in{.focalLength = 1000,
                          .correctorDiameter = 250,
                          .fieldDiameter = 30,
                          .axisToFocus = 150,
                          .plateDistance = 1000,
                          .thickness = 10,
                          .neutralZone = 0.866,
                          .index = 1.5187};
    const WrightCameraSolution s = SolveWrightCamera(in);
    EXPECT_EQ(FixedText(s.ratio, 3), "1.000");
    EXPECT_EQ(FixedText(s.mirrorDiameter, 2), "280.00");
    EXPECT_EQ(FixedText(s.minorAxis, 2), "63.00");
    EXPECT_EQ(FixedText(s.decentering, 2), "4.02");
    EXPECT_EQ(FixedText(s.conic, 4), "1.0000");
    EXPECT_EQ(FixedText(s.referencePower, 5), "2.00000");
    // Twice the power halves the vertex radius of the Schmidt example, -353860.435, which has the
    // same focal length, diameter, zone and index; A4 doubles instead.
    EXPECT_EQ(FixedText(s.shown.radius, 3), "-176930.217");
    EXPECT_EQ(s.shown.A4, 2 * s.corrector.A4);
    // The unit-power profile is sampled at h0, the neutral zone height, where its slope is zero
    // and its sag largest: -0.008297 against -0.007369 at the edge of the Schmidt example.
    EXPECT_EQ(
        FixedText(CorrectorSag(s.corrector.c, s.corrector.A4, s.corrector.A6, s.corrector.h0), 6),
        "-0.008297");
    struct Case {
        double dp;
        const char* ratio;
        const char* power;
        const char* conic;
    };
    // The distance 1234.5678 exposes the rounding: 2 / 1.235 gives 1.61943, whereas the unrounded
    // ratio would give 1.62000.
    const Case cases[] = {{1500, "1.500", "1.33333", "0.3333"},
                          {1234.5678, "1.235", "1.61943", "0.6194"},
                          {2000, "2.000", "1.00000", "0.0000"},
                          {500, "0.500", "4.00000", "3.0000"}};
    for (const Case& c : cases) {
        in.plateDistance = c.dp;
        const WrightCameraSolution w = SolveWrightCamera(in);
        EXPECT_EQ(FixedText(w.ratio, 3), c.ratio) << c.dp;
        EXPECT_EQ(FixedText(w.referencePower, 5), c.power) << c.dp;
        EXPECT_EQ(FixedText(w.conic, 4), c.conic) << c.dp;
        // The power follows the rounded ratio, and the conic is the power less one.
        EXPECT_EQ(w.referencePower, 2 / Val(c.ratio));
        EXPECT_NEAR(w.conic, w.referencePower - 1, 5e-5);
    }
}

TEST(WrightCamera, CommitsTheTypedPowerAndRefusesNone) {
    const WrightCameraSolution s = SolveWrightCamera(kWright);
    const PredesignCommit c = WrightCameraCommit(s, 1.5, kDirect, 1.5187);
    ASSERT_EQ(c.rows.size(), 3u);
    EXPECT_EQ(c.rows[1].coefA4, 1.5 * s.corrector.A4);
    EXPECT_EQ(c.rows[1].coefA6, 1.5 * s.corrector.A6);
    // corrector.c is the coefficient of h squared, half the vertex curvature, so the radius is 1 /
    // (2 * c * power), which for a power of 1.5 is 1 / (3 * c).
    EXPECT_NEAR(c.rows[1].radius, 1 / (3 * s.corrector.c), 1e-9 * std::fabs(c.rows[1].radius));
    EXPECT_EQ(c.rows[1].thickness, 500.0);
    EXPECT_EQ(c.rows[2].type, 2);
    // The conic follows from the plate distance through the solution and stays 1 although the
    // typed power is 1.5 and not the reference 2.
    EXPECT_EQ(c.rows[2].conic, 1.0);
    // Zero, not-a-number and infinity are refused when the rows are made, since the power is an
    // argument of the commit and not of the solver.
    for (double p : {0.0, std::nan(""), HUGE_VAL}) {
        try {
            WrightCameraCommit(s, p, kDirect, 1.5187);
            ADD_FAILURE() << p;
        } catch (const InputError& e) {
            EXPECT_STREQ(e.what(), "Invalid Corrector Power value!");
        }
    }
    struct Bad {
        double f1, dc, e, dp;
    };
    for (const Bad& b : {Bad{0, 125, 100, 500}, Bad{500, 0, 100, 500}, Bad{500, 125, 100, 0},
                         Bad{500, 125, 500, 500}}) {
        WrightCameraInputs in = kWright;
        in.focalLength = b.f1;
        in.correctorDiameter = b.dc;
        in.axisToFocus = b.e;
        in.plateDistance = b.dp;
        EXPECT_THROW(SolveWrightCamera(in), MathError) << b.f1 << " " << b.dc << " " << b.e;
    }
}

TEST(WrightCamera, PlateAtTheFocusGivesAFlatAnastigmaticField) {
    const WrightCameraSolution s = SolveWrightCamera(kWright);
    EXPECT_EQ(s.conic, 1.0);
    EXPECT_EQ(s.referencePower, 2.0);
    Committed wright(WrightCameraCommit(s, s.referencePower, kDirect, 1.5187));
    EXPECT_NEAR(std::fabs(wright.d().FocalLength), 500, 1);
    // Over a 2 degree field: coma and the third-order sum are field-dependent
    // (SII grows as the field, SIV as its square), so the ratios are taken
    // where the field is not negligible.
    const std::array<double, 5> sum = wright.seidel(2);
    const double sIV = std::fabs(sum[kPetzval]);
    ASSERT_GT(sIV, 0);
    EXPECT_LT(std::fabs(sum[kSpherical]), 0.01 * sIV) << sum[kSpherical];
    EXPECT_LT(std::fabs(sum[kComa]), 0.01 * sIV) << sum[kComa];
    // Flat medial field: 2 SIII + SIV = 0.
    EXPECT_LT(std::fabs(2 * sum[kAstigmatism] + sum[kPetzval]), 0.01 * sIV)
        << sum[kAstigmatism] << " " << sum[kPetzval];

    EXPECT_LT(wright.bestRms(), 2e-4);
    // The same plate before a sphere keeps the zonal error the conic removes.
    PredesignCommit sphere = WrightCameraCommit(s, s.referencePower, kDirect, 1.5187);
    sphere.rows[2].conic = 0;
    Committed spherical(sphere);
    // At power 2 the plate overcorrects a sphere by as much as the bare sphere undercorrects.
    // Refocusing leaves a third of the paraxial rms of such an error: 0.0615 / 3 = 0.0205.
    EXPECT_NEAR(spherical.bestRms(), 0.0206, 0.002);
    // And its coma, of which the oblate spheroid leaves less than a percent.
    EXPECT_LT(std::fabs(sum[kComa]), 0.01 * std::fabs(spherical.seidel(2)[kComa]));
}

TEST(WrightCamera, PlateAtTheCentreOfCurvatureIsTheSchmidtCamera) {
    WrightCameraInputs in = kWright;
    in.plateDistance = 1000;
    const WrightCameraSolution w = SolveWrightCamera(in);
    EXPECT_EQ(w.conic, 0.0);
    EXPECT_EQ(w.referencePower, 1.0);
    const PredesignCommit wc = WrightCameraCommit(w, 1, kDirect, 1.5187);
    EXPECT_EQ(wc.rows[2].type, 2); // a conic of constant 0
    const SchmidtCameraSolution sc = SolveSchmidtCamera(kSchmidt);
    EXPECT_EQ(wc.rows[1].radius, sc.vertexRadius);
    EXPECT_EQ(wc.rows[1].coefA4, sc.corrector.A4);
    EXPECT_EQ(wc.rows[1].thickness, 1000.0);
}

} // namespace
} // namespace voran
