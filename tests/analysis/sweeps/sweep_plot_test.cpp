// The sweep plot's values and table: the abscissae, the table of each kind,
// the fixed Strehl box, and the widening of ends or values that coincide.
#include "analysis/sweeps/sweep_plot.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

SweepPlotInput Input(SweepKind kind, int n, float x0, float x1, float first = 0.1f, float step = 0.01f) {
    SweepPlotInput in;
    in.kind = kind;
    in.x0 = x0;
    in.x1 = x1;
    for (int k = 0; k < n; ++k)
        in.values.push_back(first + step * static_cast<float>(k));
    return in;
}

TEST(SweepPlot, TablesOfEveryKind) {
    struct Case {
        SweepPlotInput in;
        const char* heading;
        const char* first;
        const char* last;
        std::size_t lines;
    };
    SweepPlotInput focus = Input(SweepKind::RmsVsFocus, 21, -0.1f, 0.1f);
    focus.bfl = 42.2f;
    const Case cases[] = {
        {Input(SweepKind::RmsVsField, 21, 0, 10), "FIELD         RMS ", "0.000        0.100",
         "10.000        0.300", 22},
        {Input(SweepKind::StrehlVsField, 21, 0, 1, 1, -0.01f), "FIELD        STREHL ",
         "0.000        1.000", "1.000        0.800", 22},
        {focus, "BFL             RMS ", "42.100        0.100", "42.300        0.300", 22},
        {Input(SweepKind::RmsVsWavelength, 41, 0.4f, 0.7f), "WAVELENGTH      RMS ",
         "0.400000        0.100", "0.700000        0.500", 42},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = SweepTableLines(c.in);
        ASSERT_EQ(lines.size(), c.lines) << c.heading;
        EXPECT_EQ(lines.front(), c.heading);
        EXPECT_EQ(lines[1], c.first) << c.heading;
        EXPECT_EQ(lines.back(), c.last) << c.heading;
    }
}

TEST(SweepPlot, GridAndBoxes) {
    // RMS against field: ten grid steps from the smallest to the largest
    // value, 20 vertical lines, margins of a tenth.
    SweepPlotLayout l = LayOutSweepPlot(Input(SweepKind::RmsVsField, 21, 0, 10));
    EXPECT_EQ(l.gridX.size(), 20u);
    EXPECT_EQ(l.gridY.size(), 11u);
    EXPECT_NEAR(l.gridY.back(), 0.3, 1e-6);
    EXPECT_NEAR(l.left, -1, 1e-6);
    EXPECT_NEAR(l.top, 0.32, 1e-6);
    EXPECT_NEAR(l.bottom, 0.08, 1e-6);
    // The Strehl box is fixed, with the three extra lines.
    l = LayOutSweepPlot(Input(SweepKind::StrehlVsField, 21, 0, 1, 1, -0.01f));
    EXPECT_EQ(l.top, 1.05);
    EXPECT_EQ(l.bottom, 0.35);
    EXPECT_EQ(l.gridY.size(), 10u);
    EXPECT_NEAR(l.left, -0.05, 1e-7);
    // The wavelength plot stands on 0 with 40 vertical lines.
    l = LayOutSweepPlot(Input(SweepKind::RmsVsWavelength, 41, 0.4f, 0.7f));
    EXPECT_EQ(l.gridX.size(), 40u);
    EXPECT_EQ(l.gridLow, 0);
    EXPECT_EQ(l.gridY.front(), 0);
    EXPECT_NEAR(l.gridY.back(), 0.5, 1e-6);
}

// A perfect system (every value equal), one design wavelength (equal ends)
// or no defocus still lays out a box of some height and width, and the
// grid never runs on past its eleven lines.
TEST(SweepPlot, CoincidingValuesOrEndsAreWidened) {
    const SweepPlotInput cases[] = {
        Input(SweepKind::RmsVsField, 21, 0, 10, 0.05f, 0),
        Input(SweepKind::RmsVsFocus, 21, 0, 0),
        Input(SweepKind::RmsVsWavelength, 41, 0.55f, 0.55f),
        Input(SweepKind::RmsVsWavelength, 41, 0.4f, 0.7f, 0, 0),
        Input(SweepKind::RmsVsField, 21, 0, 10, 0.05f, 1e-9f),
    };
    for (const SweepPlotInput& in : cases) {
        const SweepPlotLayout l = LayOutSweepPlot(in);
        EXPECT_GT(l.right - l.left, 0);
        EXPECT_GT(l.top - l.bottom, 0);
        EXPECT_LE(l.gridY.size(), 11u);
        EXPECT_GE(l.gridY.size(), 2u);
    }
}

// The abscissae are stepped by repeated single-precision addition; the
// wavelength sweep's are computed afresh for every point.
TEST(SweepPlot, Abscissae) {
    const std::vector<float> f = SweepAbscissae(Input(SweepKind::RmsVsFocus, 21, -0.1f, 0.1f));
    float at = -0.1f;
    for (std::size_t k = 0; k < f.size(); ++k, at += 0.01f)
        EXPECT_EQ(f[k], at) << k;
    const std::vector<float> w = SweepAbscissae(Input(SweepKind::RmsVsWavelength, 41, 0.4f, 0.7f));
    EXPECT_EQ(w[40], 0.4f + 40.0f * ((0.7f - 0.4f) / 40.0f));
}

} // namespace
} // namespace voran
