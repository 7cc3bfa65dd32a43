// The two dispersion formulas and the air-index correction, checked against
// makers' data, textbook values and hand-computed cases.
#include <gtest/gtest.h>

#include <cmath>

#include "common/errors.h"
#include "glass/glass_registers.h"
#include "glass/thermal_index.h"

namespace voran {
namespace {

GlassRegisters WithCoefs(std::array<double, 6> c, float wavelength) {
    GlassRegisters r;
    for (int k = 1; k <= 6; ++k)
        r.DispersionCoef[k] = c[static_cast<std::size_t>(k - 1)];
    r.CalcWavelength = wavelength;
    return r;
}

// N-BK7 Sellmeier constants as SCHOTT publishes them.
constexpr std::array<double, 6> kNbk7{1.03961212,    0.231792344,  1.01046945,
                                      0.00600069867, 0.0200179144, 103.560653};

TEST(SellmeierIndex, GivesTheMakersIndicesRoundedToEightDecimals) {
    // nd, nF, nC of N-BK7 from the SCHOTT data sheet: 1.51680, 1.52238, 1.51432.
    struct Case {
        float lambda;
        double expected; // the 8-decimal value at the single-precision wavelength
        double maker;
    } cases[] = {{0.58756f, 1.51680011, 1.51680},
                 {0.4861327f, 1.52237629, 1.52238},
                 {0.6562725f, 1.51432235, 1.51432}};
    for (const Case& c : cases) {
        GlassRegisters r = WithCoefs(kNbk7, c.lambda);
        SellmeierIndex(r);
        EXPECT_EQ(r.CalcIndex, c.expected) << c.lambda;
        EXPECT_NEAR(r.CalcIndex, c.maker, 5e-6) << c.lambda;
    }
}

TEST(SellmeierIndex, ZeroWavelengthGivesOne) {
    GlassRegisters r = WithCoefs(kNbk7, 0);
    SellmeierIndex(r);
    EXPECT_EQ(r.CalcIndex, 1.0);
}

TEST(Formulas, PolesAndNegativeSquaresRaiseAndLeaveZero) {
    struct Case {
        const char* what;
        void (*formula)(GlassRegisters&);
        std::array<double, 6> coef;
        float lambda;
        MathFailure kind;
    } cases[] = {
        // lambda^2 = C1 exactly: 0.25^2 = 0.0625 is exact in binary.
        {"Sellmeier pole",
         SellmeierIndex,
         {1, 0, 0, 0.0625, 0, 0},
         0.25f,
         MathFailure::DivisionByZero},
        // Just beyond a strong pole n^2 goes negative.
        {"negative n^2", SellmeierIndex, {1, 0, 0, 0.26, 0, 0}, 0.5f, MathFailure::Domain},
        {"power series at 0",
         PowerSeriesIndex,
         {2.12165, 0.008318686, -2.364166e-5, -0.00950349, 0.0003339573, 9.972179e-7},
         0,
         MathFailure::DivisionByZero},
        {"negative series", PowerSeriesIndex, {-1, 0, 0, 0, 0, 0}, 0.5f, MathFailure::Domain},
    };
    for (const Case& c : cases) {
        GlassRegisters r = WithCoefs(c.coef, c.lambda);
        r.CalcIndex = 1.5;
        try {
            c.formula(r);
            ADD_FAILURE() << "no error: " << c.what;
        } catch (const MathError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.what;
        }
        EXPECT_EQ(r.CalcIndex, 0.0) << c.what;
    }
}

TEST(PowerSeriesIndex, EvaluatesTheSlotsInRegisterOrder) {
    // n^2 = A0 + A1 l^2 + A2 l^-2 + A3 l^-4 + A4 l^-6 + A5 l^-8 at l = 2 (exact
    // in binary), one term at a time: slots hold A0, A2, A4, A1, A3, A5.
    const std::array<double, 6> cases[] = {{2.25, 0, 0, 0, 0, 0}, {2, 0, 0, 0.0625, 0, 0},
                                           {2, 1, 0, 0, 0, 0},    {2, 0, 0, 0, 4, 0},
                                           {2, 0, 16, 0, 0, 0},   {2, 0, 0, 0, 0, 64}};
    for (const auto& slots : cases) {
        GlassRegisters r = WithCoefs(slots, 2.0f);
        PowerSeriesIndex(r);
        EXPECT_EQ(r.CalcIndex, 1.5);
    }
}

TEST(Formulas, RoundTheIndexToEightDecimals) {
    // n^2 = 1 + B1 at wavelength 0 is not possible (terms vanish), so use the
    // power series with only A0: sqrt(A0) just below and above a half unit of
    // the 8th decimal.
    auto indexOf = [](double n) {
        GlassRegisters r = WithCoefs({n * n, 0, 0, 0, 0, 0}, 1.0f);
        PowerSeriesIndex(r);
        return r.CalcIndex;
    };
    EXPECT_EQ(indexOf(1.5 + 4.9e-9), 1.5);
    EXPECT_EQ(indexOf(1.5 + 5.1e-9), 1.50000001);
}

TEST(AirIndex, MatchesStandardAir) {
    // Standard dry air at 15 C and 101325 Pa: n - 1 = 2.7716e-4 at the d line
    // (Edlen 1966), and it falls toward the red.
    EXPECT_NEAR(AirIndex15(0.5875618) - 1, 2.7716e-4, 2e-8);
    EXPECT_GT(AirIndex15(0.4861327), AirIndex15(0.6562725));
    // Scaling: no air at zero pressure; thinner air when warmer.
    EXPECT_EQ(AirIndex(0.5875618, 20, 0), 1.0);
    EXPECT_LT(AirIndex(0.5875618, 30, 1), AirIndex(0.5875618, 20, 1));
    EXPECT_NEAR(AirIndex(0.5875618, 15, 2) - 1, 2 * (AirIndex15(0.5875618) - 1), 1e-15);
}

TEST(ReferenceTemperature, ByCatalogName) {
    EXPECT_EQ(ReferenceTemperature("SCHOTT"), 20);
    EXPECT_EQ(ReferenceTemperature("OHARA"), 25);
    for (const char* name : {"CORNING", "HOYA", "LZOS", "SPECIAL", "DIRECT"})
        EXPECT_EQ(ReferenceTemperature(name), 20) << name;
    EXPECT_EQ(ReferenceTemperature("schott"), 0);
    EXPECT_EQ(ReferenceTemperature("CHENGDU"), 0);
}

TEST(ThermalIndex, CorrectsTheIndexHeldForOtherCatalogs) {
    // No dispersion step: the index in CalcIndex is corrected from T0 = 0 for
    // an unknown name, with zero dn/dT only through the air index.
    GlassRegisters r;
    r.CalcWavelength = 0.5875618f;
    r.CalcIndex = 1.5;
    r.AmbientTemperature = 0;
    r.AmbientPressure = 1;
    ThermalIndex(r, "OTHER", ThermalCoefs{});
    EXPECT_EQ(r.CalcIndex, 1.5);
    r.AmbientPressure = 0;
    ThermalIndex(r, "OTHER", ThermalCoefs{});
    double air0 = AirIndex(0.5875618f, 0, 1);
    EXPECT_NEAR(r.CalcIndex, 1.5 * air0, 1e-10);
}

} // namespace
} // namespace voran
