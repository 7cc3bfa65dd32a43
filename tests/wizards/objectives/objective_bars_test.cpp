// The objective bars on the worked apochromatic triplet (N-PK52A, N-KZFS11,
// N-F2; F 800, D 100): every bar bends or re-powers lenses as it says, and
// moving the bars back gives the calculation's objective exactly.
#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/number_text.h"
#include "objective_glass.h"
#include "wizards/objectives/objective_bars.h"

namespace voran {
namespace {

struct TripletBars : ::testing::Test {
    ObjectiveBases b;
    ObjectiveBarPositions at;
    ObjectiveShape shape;
    TripletBars() {
        const LensIndices A = test::SchottIndices("N-PK52A"), B = test::SchottIndices("N-KZFS11"),
                          C = test::SchottIndices("N-F2");
        b.solution = *SolveApochromaticTriplet(800, 100, A, B, C).solution;
        b.indices = {A[0], B[0], C[0]};
        b.powerSteps = kTripletPowerSteps;
        shape = StartShape(b.solution);
    }
    void move(ObjectiveBar bar, int value) {
        switch (bar.kind) {
        case ObjectiveBarKind::R1: at.r1 = value; break;
        case ObjectiveBarKind::Gap: at.gaps[static_cast<std::size_t>(bar.pair)] = value; break;
        case ObjectiveBarKind::Ratio: at.ratios[static_cast<std::size_t>(bar.pair)] = value; break;
        case ObjectiveBarKind::Power: at.powers[static_cast<std::size_t>(bar.pair)] = value; break;
        }
        shape = MoveObjectiveBar(b, shape, at, bar);
    }
    double R(int k) const { return shape.radii.at(static_cast<std::size_t>(k - 1)); }
    // Lens `lens`'s total curvature from its radii.
    double curvature(int lens) const { return 1 / R(2 * lens + 1) - 1 / R(2 * lens + 2); }
};

TEST_F(TripletBars, R1BendsEveryLensWithoutChangingItsPower) {
    move({ObjectiveBarKind::R1}, 5);
    EXPECT_EQ(R(1), b.solution.radii[0] + 5); // whole millimetres, no rounding
    for (int lens = 0; lens < 3; ++lens) {
        // Rounding each radius to 3 decimals leaves the curvature within 1e-8.
        EXPECT_NEAR(curvature(lens), b.solution.curvatures[static_cast<std::size_t>(lens)], 1e-8);
        EXPECT_EQ(shape.powers[static_cast<std::size_t>(lens)],
                  b.solution.powers[static_cast<std::size_t>(lens)]);
    }
    // The cemented face stays cemented, the front of lens B keeps its ratio.
    EXPECT_EQ(R(5), R(4));
    EXPECT_EQ(R(3), RoundDecimals(b.solution.radiusRatios[0] * R(2), 3));
}

TEST_F(TripletBars, PowerBarsRePowerTheLensBehindAndWorkFromWhatTheOtherLeft) {
    const ObjectiveShape start = shape;
    move({ObjectiveBarKind::Power, 0}, 100); // phiB/phiA + 0.05
    const double phiB = (b.solution.powerRatios[0] + 0.05) * b.solution.powers[0];
    EXPECT_DOUBLE_EQ(shape.powers[1], phiB);
    EXPECT_EQ(shape.powers[2], start.powers[2]);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(R(k), start.radii[static_cast<std::size_t>(k - 1)]) << k;
    EXPECT_NE(R(4), start.radii[3]);
    EXPECT_NEAR(curvature(1), phiB / (b.indices[1] - 1), 1e-8);

    move({ObjectiveBarKind::Power, 1}, -40); // phiC/phiB - 0.02, of the new phiB
    EXPECT_DOUBLE_EQ(shape.powers[2], (b.solution.powerRatios[1] - 0.02) * phiB);
    EXPECT_EQ(R(4), R(5));
    EXPECT_NEAR(curvature(2), shape.powers[2] / (b.indices[2] - 1), 1e-8);
}

TEST_F(TripletBars, EveryBarMovedAndBroughtBackGivesTheCalculationExactly) {
    const ObjectiveBar bars[] = {{ObjectiveBarKind::R1},       {ObjectiveBarKind::Ratio, 0},
                                 {ObjectiveBarKind::Ratio, 1}, {ObjectiveBarKind::Power, 0},
                                 {ObjectiveBarKind::Power, 1}, {ObjectiveBarKind::Gap, 1}};
    for (const ObjectiveBar& bar : bars)
        move(bar, 37);
    EXPECT_NE(shape.radii, b.solution.radii);
    EXPECT_EQ(GapOffsets(at, 3), std::vector<double>({0, 37 * 0.05}));
    for (const ObjectiveBar& bar : bars)
        move(bar, 0);
    EXPECT_EQ(shape.radii, b.solution.radii);
    EXPECT_EQ(shape.powers, b.solution.powers);
    EXPECT_EQ(shape.curvatures, b.solution.curvatures);
}

TEST_F(TripletBars, AnR1OfZeroIsRefusedAndNothingChanges) {
    const ObjectiveShape before = shape;
    // The bar reaches R1 = 0 from a base of whole millimetres.
    ObjectiveBases whole = b;
    whole.solution.radii[0] = 400;
    at.r1 = -400;
    EXPECT_THROW(MoveObjectiveBar(whole, shape, at, {ObjectiveBarKind::R1}), MathError);
    EXPECT_EQ(shape.radii, before.radii);
}

} // namespace
} // namespace voran
