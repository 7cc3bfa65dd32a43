#include <gtest/gtest.h>

#include <cmath>

#include "analysis/layout/layout_engine.h"
#include "analysis/spot/spot_diagram.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "model/kernel.h"
#include "model/sheet_fixture.h"
#include "wizards/common/commit_predesign.h"
#include "wizards/reflector/newtonian.h"

namespace voran {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(Newtonian, ShowsTheWorkedExample) {
    const NewtonianSolution s = SolveNewtonian({1200, 200, 150, 20});
    EXPECT_EQ(FixedText(s.apertureRatio, 2), "6.00");
    EXPECT_EQ(FixedText(s.minorAxis, 2), "42.50");
    EXPECT_EQ(FixedText(s.majorAxis, 2), "60.10");
    EXPECT_EQ(FixedText(s.offset, 2), "1.59");
    EXPECT_EQ(FixedText(s.obstruction, 2), "21.25");
    EXPECT_EQ(FixedText(s.sagitta, 4), "2.0833");
}

TEST(Newtonian, DiagonalAndSagittaFollowTheGeometry) {
    // The cone from a mirror of diameter D1 converging over F, cut at E from
    // the focus, plus the field: Df + (D1 - Df) E / F. A paraboloid's
    // sagitta is r^2 / 2R = r^2 / 4F.
    const NewtonianInputs cases[] = {{1200, 200, 150, 20}, {-1200, 200, 150, 20},
                                     {600, 150, 120, 0},   {2000, 400, 300, 40},
                                     {900, 100, 100, 100}, {1500, 250, 1600, 10}};
    for (const NewtonianInputs& in : cases) {
        const NewtonianSolution s = SolveNewtonian(in);
        const double f = std::fabs(in.focalLength);
        const double d2 = in.fieldDiameter + (in.diameter - in.fieldDiameter) * in.axisToFocus / f;
        EXPECT_NEAR(s.minorAxis, d2, 1e-12 * f) << in.focalLength;
        EXPECT_NEAR(s.sagitta, in.diameter * in.diameter / 4 / (4 * f), 1e-12) << in.focalLength;
        EXPECT_NEAR(s.apertureRatio, f / in.diameter, 1e-12);
        EXPECT_NEAR(s.offset, d2 * (in.diameter - d2) / (4 * (f - in.axisToFocus)), 1e-12);
        EXPECT_EQ(s.inputs.focalLength, f);
    }
    // A field as wide as the mirror: a diagonal as wide too, no offset.
    const NewtonianSolution full = SolveNewtonian({900, 100, 100, 100});
    EXPECT_NEAR(full.minorAxis, 100, 1e-12);
    EXPECT_NEAR(full.offset, 0, 1e-12);
    EXPECT_NEAR(full.obstruction, 100, 1e-12);
}

TEST(Newtonian, InputsWithoutASolutionThrow) {
    const NewtonianInputs cases[] = {
        {0, 0, 0, 0},        // empty boxes
        {1200, 0, 150, 20},  // D1 = 0
        {0, 200, 150, 20},   // F = 0
        {0, 200, 0, 0},      // F = 0 and E = 0: 0/0
        {1200, 200, 1200, 20}, // F = E: the diagonal at the focus
    };
    for (const NewtonianInputs& in : cases)
        EXPECT_THROW(SolveNewtonian(in), MathError) << in.focalLength << " " << in.diameter;
}

// The example committed into a sheet and recomputed, as the wizard leaves it.
struct CommittedNewtonian : test::SheetFixture {
    CommittedNewtonian() : SheetFixture({.wavelength = test::kHeliumD}) {
        EXPECT_FALSE(CommitPredesign(sheet, NewtonianCommit(SolveNewtonian({1200, 200, 150, 20}))));
        EXPECT_TRUE(messages.empty());
    }
};

TEST(Newtonian, CommittedTelescopeHasTheFocalLengthAndFocusBesideTheTube) {
    CommittedNewtonian f;
    EXPECT_NEAR(std::fabs(f.d().FocalLength), 1200, 1e-5);
    // After the fold the focus lies E from the primary's axis.
    EXPECT_NEAR(f.d().ReferenceBfl, 150, 1e-5);
}

TEST(Newtonian, ParaboloidFocusesAnAxialBeamToAPointThroughTheFold) {
    CommittedNewtonian f;
    SpotSettings s;
    s.gridDensity = 20;
    s.wavelengths[0] = true;
    // The focus lies E beyond the diagonal.
    s.imageDistance = 150;
    const SpotDiagramResult spot = ComputeSpotDiagram(f.d(), s);
    ASSERT_TRUE(spot.computed);
    EXPECT_TRUE(spot.uncentred);
    EXPECT_GT(spot.passed, 0);
    EXPECT_GT(spot.vignetted, 0); // the diagonal's shadow
    // A point to within the kernel's asphere intersection tolerance (1e-8 mm
    // along the ray), far inside the Airy disc (3.7 micrometres).
    EXPECT_LT(spot.rmsRadius, 1e-7);
    // The paraxial focus the lens data derives agrees to within its rounding.
    s.imageDistance = f.d().ReferenceBfl;
    EXPECT_LT(ComputeSpotDiagram(f.d(), s).rmsRadius, 1e-6);
}

TEST(Newtonian, DiagonalTurnsTheAxisByNinetyDegrees) {
    CommittedNewtonian f;
    const LayoutGeometry g = BuildGeometry(f.d(), 150);
    // Primary (2) to diagonal (3) along the tube; diagonal to focus (4) across it.
    const double tubeY = g.VertexY[3] - g.VertexY[2], tubeZ = g.VertexZ[2] - g.VertexZ[1];
    const double outY = g.VertexY[4] - g.VertexY[3], outZ = g.VertexZ[3] - g.VertexZ[2];
    EXPECT_NEAR(std::hypot(tubeY, tubeZ), 1050, 1e-9) << tubeY << " " << tubeZ;
    EXPECT_NEAR(std::hypot(outY, outZ), 150, 1e-9) << outY << " " << outZ;
    EXPECT_NEAR(tubeY * outY + tubeZ * outZ, 0, 1e-6) << outY << " " << outZ;
}

TEST(Newtonian, ComaOfTheParaboloidAtAQuarterDegree) {
    // Tangential coma of a paraboloid with the stop at the mirror:
    // 3 f theta / (16 N^2).
    CommittedNewtonian f;
    Kernel k(f.d());
    k.UseIndexSlot(1);
    const double theta = 0.25 * kPi / 180;
    RayTraceOptions opt;
    opt.vignetting = false;
    opt.imageDistance = f.d().ReferenceBfl;
    opt.fieldM = std::sin(theta);
    opt.fieldN = std::cos(theta);
    const double rim = f.d().EntranceBeamRadius;
    double x[3], y[3];
    const double heights[3] = {0, rim, -rim};
    for (int i = 0; i < 3; ++i) {
        k.TraceRayToImage(0, heights[i], opt);
        x[i] = k.RayX;
        y[i] = k.RayY;
    }
    const double coma = std::hypot((x[1] + x[2]) / 2 - x[0], (y[1] + y[2]) / 2 - y[0]);
    const double expected = 3 * 1200 * theta / (16 * 6.0 * 6.0);
    EXPECT_NEAR(expected, 0.02727, 1e-5);
    EXPECT_NEAR(coma, expected, 0.01 * expected);
}

} // namespace
} // namespace voran
