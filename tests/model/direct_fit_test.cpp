// The series fitted through typed indices: it must pass through every typed
// point, keep the medium's sign and refuse a system it cannot solve.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "glass/catalog.h"
#include "glass/glass_test_support.h"
#include "model/direct_fit.h"

namespace voran {
namespace {

// N-BK7 at `lambda`, 8 decimals, as a user would type it from a data sheet.
double Nbk7(float lambda) {
    GlassRegisters r = glasstest::Named("N-BK7", lambda);
    EXPECT_TRUE(SchottSellmeier(r));
    return r.CalcIndex;
}

std::unique_ptr<Design> WithWavelengths(const std::vector<float>& wavelengths) {
    auto d = std::make_unique<Design>();
    d->SurfaceCount = 3;
    d->WavelengthCount = static_cast<std::int16_t>(wavelengths.size());
    for (std::size_t k = 0; k < wavelengths.size(); ++k)
        d->Wavelength[static_cast<long>(k + 1)] = wavelengths[k];
    return d;
}

std::vector<double> Typed(const std::vector<float>& wavelengths, double sign = 1) {
    std::vector<double> out;
    for (float w : wavelengths)
        out.push_back(sign * Nbk7(w));
    return out;
}

TEST(DirectFit, ThreeTypedIndicesComeBackExactly) {
    std::vector<float> wl = {0.54607f, 0.4861327f, 0.6562725f};
    auto d = WithWavelengths(wl);
    auto typed = Typed(wl);
    d->DirectCoef[2][4] = d->DirectCoef[2][5] = d->DirectCoef[2][6] = 7; // stale terms
    d->SurfaceIndexWL1[2] = typed[0];
    FitDirectMedium(*d, 2, typed);
    for (int j = 4; j <= 6; ++j)
        EXPECT_EQ(d->DirectCoef[2][j], 0.0);
    EvalDirectFit(*d, 2);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(d->index(k, 2), typed[static_cast<std::size_t>(k - 1)]);
    for (int k = 4; k <= 6; ++k)
        EXPECT_EQ(d->index(k, 2), 0.0);
}

TEST(DirectFit, SixTypedIndicesComeBackExactlyAndFollowTheGlassBetween) {
    std::vector<float> wl = {0.4047f, 0.4861327f, 0.54607f, 0.58756f, 0.6562725f, 0.7065f};
    auto d = WithWavelengths(wl);
    auto typed = Typed(wl);
    d->SurfaceIndexWL1[1] = typed[0];
    FitDirectMedium(*d, 1, typed);
    for (int j = 1; j <= 6; ++j)
        EXPECT_NE(d->DirectCoef[1][j], 0.0) << j;
    EvalDirectFit(*d, 1);
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(d->index(k, 1), typed[static_cast<std::size_t>(k - 1)]);
    // Between the typed wavelengths the series stays on the glass's curve.
    for (float between : {0.45f, 0.5f, 0.62f, 0.68f})
        EXPECT_NEAR(DirectSeriesIndex(d->DirectCoef[1], between), Nbk7(between), 2e-6) << between;
}

TEST(DirectFit, TypedSignMarksTheMediumNotTheFit) {
    std::vector<float> wl = {0.54607f, 0.4861327f, 0.6562725f, 0.58756f};
    auto plus = WithWavelengths(wl);
    auto minus = WithWavelengths(wl);
    FitDirectMedium(*plus, 1, Typed(wl));
    FitDirectMedium(*minus, 1, Typed(wl, -1));
    EXPECT_EQ(plus->DirectCoef[1], minus->DirectCoef[1]);
    minus->SurfaceIndexWL1[1] = -1.5;
    EvalDirectFit(*minus, 1);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(minus->index(k, 1), -Typed(wl)[static_cast<std::size_t>(k - 1)]);
    // A medium never given an index (slot 1 is 0) comes out negative.
    plus->SurfaceIndexWL1[1] = 0;
    EvalDirectFit(*plus, 1);
    EXPECT_LT(plus->index(1, 1), 0);
    EXPECT_LT(plus->index(4, 1), 0);
    EXPECT_EQ(plus->index(5, 1), 0.0);
    EXPECT_EQ(plus->index(6, 1), 0.0);
}

TEST(DirectFit, OnlyRowsAndColumnsOfTheFitCount) {
    std::vector<float> wl = {0.54607f, 0.4861327f, 0.6562725f};
    auto clean = WithWavelengths(wl);
    auto typed = Typed(wl);
    FitDirectMedium(*clean, 1, typed);
    DirectFitSystem system = DirectFitRows(*clean, typed);
    for (int k = 1; k <= 6; ++k)
        for (int j = 1; j <= 6; ++j)
            if (k > 3 || j > 3) system.DirectFitMatrix[k][j] = 1e5 * k + j;
    system.DirectFitRhs[4] = system.DirectFitRhs[5] = system.DirectFitRhs[6] = 9;
    auto leftover = WithWavelengths(wl);
    SolveDirectFit(*leftover, 1, 3, system);
    EXPECT_EQ(leftover->DirectCoef[1], clean->DirectCoef[1]);
}

TEST(DirectFit, SingularOrOversizedSystemChangesNothing) {
    std::vector<float> wl = {0.54607f, 0.54607f, 0.6562725f};
    auto d = WithWavelengths(wl);
    d->DirectCoef[1][1] = 2.25;
    const auto before = d->DirectCoef[1];
    try {
        FitDirectMedium(*d, 1, std::vector<double>{1.5, 1.5, 1.49});
        FAIL() << "no error for equal wavelengths";
    } catch (const MathError& e) {
        EXPECT_EQ(e.kind(), MathFailure::DivisionByZero);
    }
    EXPECT_EQ(d->DirectCoef[1], before);
    DirectFitSystem any;
    EXPECT_THROW(SolveDirectFit(*d, 103, 3, any), IndexError);
    EXPECT_THROW(SolveDirectFit(*d, 1, 7, any), IndexError);
    EXPECT_THROW(SolveDirectFit(*d, 1, 0, any), IndexError);
    EXPECT_EQ(d->DirectCoef[1], before);
}

// Two indices typed at one wavelength are refused in every order of the
// lines, as a singular system, and the stored series stays as it was. Some
// orders once met no exact zero in the elimination and stored a series of
// 1e14 and 1e21 coefficients without a word.
TEST(DirectFit, TwoEqualLinesAreRefusedInEveryOrder) {
    constexpr float e = 0.54607f, F = 0.4861327f, C = 0.6562725f, d = 0.58756f;
    const std::vector<std::vector<float>> orders = {
        {e, F, e}, {e, F, F},    {F, F, C},    {e, e, C},       {F, e, F},         {C, e, C},
        {F, C, C}, {e, F, C, e}, {e, F, d, d}, {d, F, C, e, F}, {e, F, C, d, e, C}};
    for (const auto& wl : orders) {
        auto design = WithWavelengths(wl);
        design->DirectCoef[1][1] = 2.25;
        const auto before = design->DirectCoef[1];
        // Nearly alike indices at the repeated line, as a user would type.
        std::vector<double> typed = Typed(wl);
        typed.back() += 1e-5;
        std::string order;
        for (float w : wl)
            order += std::to_string(w) + " ";
        try {
            FitDirectMedium(*design, 1, typed);
            ADD_FAILURE() << "no error for " << order;
        } catch (const MathError& err) {
            EXPECT_EQ(err.kind(), MathFailure::DivisionByZero) << order;
        }
        EXPECT_EQ(design->DirectCoef[1], before) << order;
    }
}

TEST(EvalDirectFit, WritesOnlyWithThreeToSixWavelengths) {
    std::vector<float> wl = {0.54607f, 0.4861327f, 0.6562725f, 0.58756f, 0.7065f, 0.4047f};
    auto d = WithWavelengths(wl);
    FitDirectMedium(*d, 1, Typed({0.54607f, 0.4861327f, 0.6562725f}));
    d->SurfaceIndexWL1[1] = 1.5;
    for (int count : {2, 1, 0}) {
        d->WavelengthCount = static_cast<std::int16_t>(count);
        for (int k = 1; k <= 6; ++k)
            d->setIndex(k, 1, 9);
        EvalDirectFit(*d, 1);
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(d->index(k, 1), 9.0) << count;
    }
    d->WavelengthCount = 4;
    EvalDirectFit(*d, 1);
    EXPECT_GT(d->index(4, 1), 1.5);
    EXPECT_EQ(d->index(5, 1), 0.0);
    EXPECT_EQ(d->SurfaceIndexWL5[1], Tagged::integer(0));
    EXPECT_EQ(d->index(6, 1), 0.0);
    d->WavelengthCount = 6;
    EvalDirectFit(*d, 1);
    for (int k = 1; k <= 6; ++k)
        EXPECT_GT(d->index(k, 1), 1.5) << k;
}

TEST(EvalDirectFit, NegativeSeriesOrZeroWavelengthRaisesAndWritesNothing) {
    std::vector<float> wl = {0.54607f, 0.4861327f, 0.6562725f};
    auto d = WithWavelengths(wl);
    d->DirectCoef[1][1] = 2.25;
    d->DirectCoef[1][3] = -6e-7; // n^2 < 0 below about 0.52 um: slot 2 fails, slot 1 not
    for (int k = 1; k <= 3; ++k)
        d->setIndex(k, 1, 7);
    EXPECT_THROW(EvalDirectFit(*d, 1), MathError);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(d->index(k, 1), 7.0);
    d->DirectCoef[1][3] = 0;
    d->DirectCoef[1][4] = 1e-20;
    d->Wavelength[2] = 0;
    EXPECT_THROW(EvalDirectFit(*d, 1), MathError);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(d->index(k, 1), 7.0);
}

// A medium with no series (line d given two indices, as only an edited file
// holds) keeps each index at the line it was held for. A change of lines
// takes, for a moved slot, the one index held at its new line; it is
// refused when an index held would stand in no slot at its line any more,
// or when a moved slot's line holds two.
TEST(DirectSlotValues, WithoutASeriesNoIndexIsLostOrPicked) {
    constexpr float d = 0.58756f, C = 0.65627f, F = 0.48613f;
    constexpr double a = 1.62041, b = 1.62756, c = 1.61727, f = 1.63208;
    const std::vector<float> heldLines = {d, d, C, F, F};
    auto held = WithWavelengths(heldLines);
    const double heldIndex[] = {a, b, c, f, f};
    for (int k = 1; k <= 5; ++k)
        held->setIndex(k, 1, heldIndex[k - 1]);
    ASSERT_FALSE(HasDirectSeries(*held, 1));

    struct Case {
        const char* what;
        std::vector<float> lines;
        std::vector<double> slots; // as taken; empty when refused
        const char* refusal;
    };
    const std::string no = "Surface 1: its typed indices fit no dispersion series, so ";
    const std::string again = ". Enter its indices again (DIRECT).";
    const Case cases[] = {
        {"unchanged", {d, d, C, F, F}, {a, b, c, f, f}, ""},
        {"line 5 onto C", {d, d, C, F, C}, {a, b, c, f, c}, ""},
        {"lines 3 and 4 swapped", {d, d, F, C, F}, {a, b, f, c, f}, ""},
        {"a sixth line at C", {d, d, C, F, F, C}, {a, b, c, f, f, c}, ""},
        {"the repeated F removed", {d, d, C, F}, {a, b, c, f}, ""},
        {"line 3 onto d", {d, d, d, F, F}, {}, "its index at 0.65627 micron would be lost"},
        {"lines 2 and 3 swapped", {d, C, d, F, F}, {}, "it holds two indices at 0.58756 micron"},
        {"line 1 onto C", {C, d, C, F, F}, {}, "its index at 0.58756 micron would be lost"},
        {"both F removed", {d, d, C}, {}, "its index at 0.48613 micron would be lost"},
        {"line 4 where none is held", {d, d, C, 0.5f, F}, {}, "it has no index at 0.5 micron"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        Design moved = *held;
        moved.WavelengthCount = static_cast<std::int16_t>(t.lines.size());
        for (int k = 1; k <= kMaxWavelengths; ++k)
            moved.Wavelength[k] =
                k <= moved.WavelengthCount ? t.lines[static_cast<std::size_t>(k - 1)] : 0;
        if (t.slots.empty()) {
            try {
                DirectSlotValues(moved, 1, held->Wavelength);
                ADD_FAILURE() << "accepted";
            } catch (const InputError& e) {
                EXPECT_EQ(e.what(), no + t.refusal + again);
            }
            continue;
        }
        const std::array<double, 7> values = DirectSlotValues(moved, 1, held->Wavelength);
        for (std::size_t k = 1; k <= 6; ++k)
            EXPECT_EQ(values[k], k <= t.slots.size() ? t.slots[k - 1] : 0.0) << "slot " << k;
    }
}

} // namespace
} // namespace voran
