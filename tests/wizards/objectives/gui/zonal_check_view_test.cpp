// The zonal check's view drawn offscreen: the OSC table of the BK7/F2 doublet
// line by line, the LSA plot's scale and end labels, an LSA that is zero
// everywhere or below what the labels show, and a check that failed.
#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

#include "common/number_text.h"
#include "gui_test_support.h"
#include "platform/colors.h"
#include "platform/drawing_surface.h"
#include "wizards/objectives/gui/zonal_check_view.h"
#include "wizards/objectives/objective_designs.h"

namespace voran {
namespace {

struct ViewBench {
    QWidget frame;
    DrawingSurface* table = new DrawingSurface;
    DrawingSurface* plot = new DrawingSurface;
    ZonalCheckView view;

    explicit ViewBench(ZonalCheckStyle style) : view(*table, *plot, std::move(style)) {
        auto* layout = new QVBoxLayout(&frame);
        table->setFixedSize(520, 190);
        plot->setFixedSize(520, 300);
        table->setBackColor(Qt::white);
        plot->setBackColor(Qt::white);
        layout->addWidget(table);
        layout->addWidget(plot);
        frame.show();
    }
    QString plotText(double x, double y) const {
        for (const auto& t : view.plotTexts())
            if (t.at == QPointF(x, y)) return t.text;
        return {};
    }
};

PredesignCheckResult Bk7F2Check() { return PredesignCheck(test::Bk7F2Doublet().d, 50); }

QString Osc(const PredesignCheckResult& r, int slot, int zone) {
    return QString::fromStdString(FixedText(-r.slot(slot).osc[static_cast<std::size_t>(zone)], 6));
}

TEST(ZonalCheckView, DoubletTableAndPlot) {
    ViewBench b(ObjectiveCheckStyle());
    const PredesignCheckResult r = Bk7F2Check();
    ASSERT_TRUE(r.complete) << r.failure;
    b.view.Show(r);

    // Zone 10 on top, the percentage last; -OSC at 6 decimals.
    const std::vector<QString> lines = b.view.tableLines();
    ASSERT_EQ(lines.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const int zone = 10 - i;
        const QString expected = Osc(r, 1, zone) + "|" + Osc(r, 2, zone) + "|" + Osc(r, 3, zone) +
                                 "|" + QString::fromStdString(StrDouble(10 * zone)) + " ";
        EXPECT_EQ(lines[static_cast<std::size_t>(i)], expected) << "zone " << zone;
    }

    double largest = 0;
    for (int s = 1; s <= 3; ++s)
        for (double v : r.slot(s).lsa)
            largest = std::max(largest, std::fabs(v));
    const double S = largest / 295;
    EXPECT_DOUBLE_EQ(b.view.plotScale(), S);
    EXPECT_EQ(b.plotText(-300, 40), QString::fromStdString(FixedText(-300 * S, 3)));
    EXPECT_EQ(b.plotText(250, 40), QString::fromStdString(FixedText(300 * S, 3)));
    EXPECT_EQ(b.plotText(-320, 190), "100%Zone");
    const QImage& plot = b.plot->image();
    for (int colour : {2, 9, 12})
        EXPECT_GT(test::CountPixels(plot, QBColor(colour).rgb()), 0) << "curve " << colour;
    test::SaveScreenshot(&b.frame, "zonal_check_bk7_f2");
}

TEST(ZonalCheckView, MaksutovColumnsPutTheZoneFirst) {
    ViewBench b(MaksutovCheckStyle());
    const PredesignCheckResult r = Bk7F2Check();
    b.view.Show(r);
    const std::vector<QString> lines = b.view.tableLines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], QString::fromStdString(StrDouble(100)) + " |" + Osc(r, 1, 10) + "|" +
                            Osc(r, 2, 10) + "|" + Osc(r, 3, 10));
    EXPECT_EQ(b.plotText(-320, 190), "100%Zone            LONG.SPHER.ABERR.");
    EXPECT_GT(test::CountPixels(b.plot->image(), QBColor(4).rgb()), 0);
}

// An LSA of 0 everywhere, or one the three-decimal end labels write as 0
// (rounding noise): the curves lie on the zero line at a nominal scale. An
// LSA the labels show keeps the scale of its largest value.
TEST(ZonalCheckView, AnLsaTheLabelsShowAsZeroDrawsOnTheZeroLine) {
    struct Case {
        double rim; // slot 1's LSA at the rim zone, mm
        bool flat;
    };
    for (const Case& c : {Case{0, true}, Case{0.0004, true}, Case{0.0006, false}}) {
        SCOPED_TRACE(c.rim);
        ViewBench b(ObjectiveCheckStyle());
        PredesignCheckResult r;
        r.complete = true;
        r.slotsDone = 3;
        r.tables[0].lsa[10] = c.rim;
        b.view.Show(r);
        const double largest = c.flat ? kCheckNominalLsa : c.rim;
        EXPECT_DOUBLE_EQ(b.view.plotScale(), largest / 295);
        const std::string end = FixedText(300 * largest / 295, 3);
        EXPECT_EQ(b.plotText(-300, 40).toStdString(), "-" + end);
        EXPECT_EQ(b.plotText(250, 40).toStdString(), end);
        if (c.rim == 0) {
            const QPointF onZeroLine = b.plot->ToPixels(0, 110);
            EXPECT_EQ(b.plot->image().pixel(onZeroLine.toPoint()), QBColor(12).rgb());
        }
    }
}

// A check that failed clears both pictures and says where, instead of
// leaving the last plot as if it were current.
TEST(ZonalCheckView, FailedCheckClearsAndSaysWhere) {
    ViewBench b(ObjectiveCheckStyle());
    b.view.Show(Bk7F2Check());
    PredesignCheckResult failed;
    failed.failedSlot = 1;
    failed.failedSurface = 3;
    failed.failure = "ray misses the surface at surface 3";
    b.view.Show(failed);
    EXPECT_TRUE(b.view.tableLines().empty());
    EXPECT_EQ(test::InkedPixels(b.table->image()), 0);
    ASSERT_EQ(b.view.plotTexts().size(), 1u);
    EXPECT_TRUE(b.view.plotTexts()[0].text.contains("surface 3"));
    for (int colour : {2, 9, 12})
        EXPECT_EQ(test::CountPixels(b.plot->image(), QBColor(colour).rgb()), 0);
}

} // namespace
} // namespace voran
