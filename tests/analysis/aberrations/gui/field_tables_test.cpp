// The tables of the distortion and lateral-colour windows: every value of
// the second column starts where its heading does, whatever the length of
// the field angle before it and however large the window is.
#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "analysis/aberrations/gui/distortion_window.h"
#include "analysis/aberrations/gui/lateral_colour_window.h"
#include "analysis/flat_plot_support.h"
#include "app/window_presses.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "platform/text_printer.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct FieldTable {
    const char* command;
    const char* window;
    QString heading; // the second column's heading, inside the heading line
};

const FieldTable kTables[] = {
    {"MnuAnlDist", "FrmDist", QStringLiteral("% DISTORTION")},
    {"MnuAnlLatCol", "FrmLatCol", QStringLiteral("LATERAL COLOR")},
};

// Where the second column's heading starts in the table's top line, pixels.
double HeadingLeft(const TextPrinter& t, const DrawingSurface& surface, const QString& heading) {
    const QFontMetricsF fm(surface.font());
    for (const TextPrinter::Run& r : t.line(0)) {
        const auto at = r.text.indexOf(heading);
        if (at >= 0) return r.at.x() + fm.horizontalAdvance(r.text.left(at));
    }
    ADD_FAILURE() << "no heading " << heading.toStdString();
    return -1;
}

TEST(FieldTables, EveryValueStandsUnderItsHeading) {
    struct Case {
        const char* field; // the half-field angle typed into the lens data
        bool large;        // a main window of 1600 x 870, the table's window maximised
    };
    const Case cases[] = {{"15", false}, {"15", true}, {"10.82", false}, {"10.82", true}};
    for (const FieldTable& table : kTables) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << table.window << ", field " << c.field
                                              << (c.large ? ", maximised" : ""));
            test::Program p;
            if (c.large) p.main.resize(1600, 870);
            test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
            auto* angle = p.lens()->findChild<QLineEdit*>("Txtangolo");
            test::Program::retype(angle, QString::fromLatin1(c.field));
            auto* update = p.lens()->findChild<QPushButton*>("cmdupdate");
            test::ClickAt(&p.main, update, update->rect().center());
            p.chooseMenu("MnuAnl", table.command);
            QApplication::processEvents();
            QWidget* w = p.main.childWindow(table.window);
            ASSERT_NE(w, nullptr);
            if (c.large) {
                test::ClickMaximiseBox(&p.main, w);
                ASSERT_TRUE(test::Frame(w)->isMaximized());
            }
            const TextPrinter* t = nullptr;
            const DrawingSurface* surface = nullptr;
            if (auto* dist = qobject_cast<FrmDist*>(w)) {
                t = &dist->tablePrinter();
                surface = dist->table();
            } else if (auto* latcol = qobject_cast<FrmLatCol*>(w)) {
                t = &latcol->tablePrinter();
                surface = latcol->table();
            }
            ASSERT_NE(t, nullptr);
            ASSERT_EQ(t->lineTexts().size(), 11u);
            ASSERT_TRUE(t->line(1)[0].text.startsWith(QString::fromLatin1(c.field).left(2)));
            const double heading = HeadingLeft(*t, *surface, table.heading);
            for (int k = 1; k <= 10; ++k) {
                const std::vector<TextPrinter::Run> line = t->line(k);
                ASSERT_EQ(line.size(), 2u) << "line " << k;
                EXPECT_NEAR(line[1].at.x(), heading, 0.5)
                    << "line " << k << ": " << line[0].text.toStdString();
            }
            test::SaveScreenshot(w, QStringLiteral("field_table_%1_%2%3")
                                        .arg(QLatin1String(table.window), QLatin1String(c.field),
                                             QLatin1String(c.large ? "_max" : "")));
        }
    }
}

} // namespace
} // namespace voran
