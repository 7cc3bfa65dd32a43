// The sweep's plot and table drawn on a real picture and text box.
#include "analysis/sweeps/gui/sweep_results.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <gtest/gtest.h>

#include "gui_test_support.h"
#include "platform/drawing_surface.h"

namespace voran {
namespace {

TEST(SweepResults, DrawsTheCurveAndListsTheTable) {
    DrawingSurface plot;
    plot.resize(600, 400);
    QPlainTextEdit table;
    QProgressBar bar;
    bar.show();
    SweepPlotInput in;
    in.kind = SweepKind::RmsVsFocus;
    in.x0 = -0.1f;
    in.x1 = 0.1f;
    in.bfl = 42.2f;
    for (int k = 0; k < 21; ++k)
        in.values.push_back(0.02f + 0.001f * static_cast<float>((k - 10) * (k - 10)));
    ShowSweepResults(&plot, &table, &bar, in);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_GT(test::CountPixels(plot.image(), qRgb(0, 0, 255)), 200) << "the curve";
    EXPECT_GT(test::CountPixels(plot.image(), qRgb(210, 210, 210)), 2000) << "the grid";
    const QStringList lines = table.toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 23) << "heading, 21 points, the last line break";
    EXPECT_EQ(lines[11], "42.200        0.020");

    // The wavelength sweep takes each segment's colour from its wavelength;
    // a perfect system (all 0) still draws.
    in.kind = SweepKind::RmsVsWavelength;
    in.x0 = 0.4f;
    in.x1 = 0.7f;
    in.values.assign(41, 0.0f);
    ShowSweepResults(&plot, &table, &bar, in,
                     [](float wl) { return wl < 0.55f ? QColor(0, 200, 0) : QColor(200, 0, 0); });
    EXPECT_GT(test::CountPixels(plot.image(), qRgb(0, 200, 0)), 50);
    EXPECT_GT(test::CountPixels(plot.image(), qRgb(200, 0, 0)), 50);
    EXPECT_EQ(table.toPlainText().count(QLatin1Char('\n')), 42);
}

} // namespace
} // namespace voran
