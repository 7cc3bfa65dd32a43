/*
 * Checks a corrector plate solver against fixed reference numbers, against the geometric
 * conditions its result must meet, and against inputs it must reject. Each numeric test solves for
 * c, A4, A6, h0 and q from f1, d, k and n, then feeds those coefficients to the sag or scaling
 * functions. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/errors.h"
#include "common/number_text.h"
#include "wizards/schmidt/schmidt_corrector.h"

namespace voran {
namespace {

// Derivative of the sag polynomial c h^2 + A4 h^4 + A6 h^6, so it must change whenever a term is
// added to that profile.
double Slope(const SchmidtCorrector& s, double h) {
    return 2 * s.c * h + 4 * s.A4 * std::pow(h, 3) + 6 * s.A6 * std::pow(h, 5);
}

TEST(SchmidtCorrector, SolvesTheWorkedExample) {
    const SchmidtCorrector s = SolveSchmidtCorrector(1000, 250, 0.866, 1.5187);
    // The zone height is k times half the diameter: 0.866 * 250 / 2 = 108.25.
    EXPECT_NEAR(s.h0, 108.25, 1e-12);
    EXPECT_NEAR(s.q, -0.00829696580, 1e-9 * 0.0083);
    EXPECT_NEAR(s.c, -1.41298645116e-6, 1e-9 * 1.41298645116e-6);
    EXPECT_NEAR(s.A4, 5.98925838854e-11, 1e-9 * 5.98925838854e-11);
    EXPECT_NEAR(s.A6, 2.26644464810e-17, 1e-9 * 2.26644464810e-17);
    // The vertex radius is 1 / (2c), here 1 / (2 * -1.41298645e-6), hence negative like c.
    EXPECT_EQ(FixedText(ScaleCorrector(s, 1).radius, 3), "-353860.435");
    EXPECT_EQ(FixedText(CorrectorSag(s.c, s.A4, s.A6, s.h0), 6), "-0.008297");
    // At the plate edge, 250 / 2 = 125, the sag is shallower than at h0, because the profile turns
    // back at the neutral zone.
    EXPECT_EQ(FixedText(CorrectorSag(s.c, s.A4, s.A6, 125), 6), "-0.007369");
}

TEST(SchmidtCorrector, NeutralZoneIsFlatAndThirdOrderPlateIsApproached) {
    struct Case {
        double f1, d, k, n;
        bool thirdOrder; // slow enough, and the zone inside 0.866, for the textbook plate
    };
    // From f/10 to f/2.5, zones from the centre region to beyond the plate.
    const Case cases[] = {{1000, 250, 0.866, 1.5187, true},  {500, 125, 0.866, 1.5187, true},
                          {2000, 200, 0.707, 1.46, true},    {1000, 250, 0.5, 1.5187, true},
                          {1200, 300, 0.05, 1.5, true},      {750, 300, 0.866, 1.7, false},
                          {1000, 250, 1.0, 1.5187, false},   {1000, 250, 1.2, 1.5187, false},
                          {-1000, 250, 0.866, 1.5187, false}};
    for (const Case& c : cases) {
        const SchmidtCorrector s = SolveSchmidtCorrector(c.f1, c.d, c.k, c.n);
        const double z = CorrectorSag(s.c, s.A4, s.A6, s.h0);
        EXPECT_NEAR(z, s.q, 1e-12 * std::fabs(s.q)) << c.f1 << " " << c.k;
        // The expected slope is zero, so the tolerance is taken relative to the c term, which the
        // higher terms must cancel.
        EXPECT_NEAR(Slope(s, s.h0), 0, 1e-12 * std::fabs(2 * s.c * s.h0)) << c.f1 << " " << c.k;
        if (c.thirdOrder) {
            // The textbook plate: z = (h^4 - 2 h0^2 h^2) / (4 (n - 1) |R|^3).
            const double r3 = std::pow(2 * c.f1, 3);
            // For the first case a4 is about 6.025e-11 against a solved 5.989e-11, a 0.6% gap that
            // just fits the 6e-3 limit below. A negative f1 would make r3, and so the tolerances,
            // negative; that case has thirdOrder false.
            const double a4 = 1 / (4 * (c.n - 1) * r3), c2 = -2 * s.h0 * s.h0 * a4;
            EXPECT_NEAR(s.c, c2, 1e-3 * std::fabs(c2)) << c.f1 << " " << c.k;
            EXPECT_NEAR(s.A4, a4, 6e-3 * a4) << c.f1 << " " << c.k;
        }
        // Same zone on the other side of the axis: one profile.
        const SchmidtCorrector m = SolveSchmidtCorrector(c.f1, c.d, -c.k, c.n);
        // Exact equality holds only if the coefficients depend on h0 through even powers or its
        // magnitude.
        EXPECT_EQ(m.c, s.c);
        EXPECT_EQ(m.A4, s.A4);
        EXPECT_EQ(m.A6, s.A6);
        EXPECT_EQ(m.h0, -s.h0);
    }
}

TEST(SchmidtCorrector, InputsWithoutAPlateThrow) {
    struct Case {
        double f1, d, k, n;
        const char* why;
    };
    // With R = 2 f1 and u = h0 / R, the fourth row gives 200 / 200 = 1 and the fifth 250 / 200 =
    // 1.25.
    const Case cases[] = {{0, 250, 0.866, 1.5, "no mirror"},
                          {1000, 0, 0.866, 1.5, "no plate"},
                          {1000, 250, 0, 1.5, "no zone"},
                          {100, 400, 1, 1.5, "zone at the centre of curvature, |u| = 1"},
                          {100, 500, 1, 1.5, "zone beyond it, |u| > 1"},
                          {1000, 250, 0.866, 1, "index 1"}};
    for (const Case& c : cases)
        EXPECT_THROW(SolveSchmidtCorrector(c.f1, c.d, c.k, c.n), MathError) << c.why;
}

TEST(SchmidtCorrector, PowerScalesTheWholeProfile) {
    const SchmidtCorrector s = SolveSchmidtCorrector(1000, 250, 0.866, 1.5187);
    const ScaledCorrector one = ScaleCorrector(s, 1), two = ScaleCorrector(s, 2);
    EXPECT_EQ(FixedText(two.radius, 3), "-176930.217");
    // Doubling the power doubles c, which halves the radius.
    EXPECT_NEAR(two.radius, one.radius / 2, 1e-9);
    EXPECT_EQ(two.c, 2 * s.c);
    EXPECT_EQ(two.A4, 2 * s.A4);
    EXPECT_EQ(two.A6, 2 * s.A6);
    EXPECT_THROW(ScaleCorrector(s, 0), MathError);
    const SchmidtProfile p = SchmidtCorrectorProfile(1000, 250, 0.866, 1.5187, 1.5);
    EXPECT_EQ(p.plate.c, s.c);
    EXPECT_EQ(p.scaled.A4, 1.5 * s.A4);
    EXPECT_THROW(SchmidtCorrectorProfile(1000, 250, 0.866, 1.5187, 0), MathError);
}

} // namespace
} // namespace voran
