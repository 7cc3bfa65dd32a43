// The real-ray table and the sagitta and allowance reports opened from the
// main window's menus on committed designs and driven through their
// controls and menus.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include "analysis/layout/gui/layout_test_support.h"
#include "analysis/layout/gui/real_ray_window.h"
#include "analysis/layout/gui/sagitta_window.h"
#include "analysis/program_designs.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "help/gui/help.h"
#include "platform/drawing_surface.h"
#include "platform/scripted_dialogs.h"
#include "platform/scroll_page.h"
#include "platform/text_printer.h"

namespace voran {
namespace {

using test::CommitCookeTriplet;
using test::CommitMirror;

struct ReportFixture : test::LayoutWindowFixture {
    FrmRealRay* openRealRay() { return openWindow<FrmRealRay>("MnuAnlReal", "FrmRealRay"); }
    FrmSagitta* openSagitta(const char* command) {
        return openWindow<FrmSagitta>(command, "FrmSagitta");
    }
    static QString text(const TextPrinter& p) {
        QString all;
        for (const QString& line : p.lineTexts(QStringLiteral("|")))
            all += line + '\n';
        return all;
    }
};

TEST_F(ReportFixture, RealRayTableListsEverySurfaceAndTheImage) {
    CommitCookeTriplet();
    FrmRealRay* w = openRealRay();
    ASSERT_NE(w, nullptr);
    auto* combo = control<QComboBox>(w, "Combo1");
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "0.58756");
    EXPECT_EQ(control<QLineEdit>(w, "Text3")->text(),
              QString::fromStdString(FixedText(TheDesign().ReferenceBfl, 4)));
    EXPECT_TRUE(text(w->page()->printer()).contains("Half-Field Angle"));

    control<QLineEdit>(w, "Text2")->setText("4");
    control<QPushButton>(w, "CmdReal")->click();
    const RealRayResult& r = w->result();
    ASSERT_TRUE(r.landed);
    ASSERT_EQ(r.rows.size(), 6u);
    const QString table = text(w->page()->printer());
    EXPECT_TRUE(table.contains(QString::fromStdString(FixedText(r.rows[2].y, 7))));
    EXPECT_TRUE(table.contains("Image"));
    EXPECT_TRUE(table.contains(QString::fromStdString(FixedText(r.imageY, 7))));
    EXPECT_FALSE(table.contains("UNCENTERED"));
    test::SaveScreenshot(w, "real_ray_table_cooke_triplet");

    // Another wavelength: another column, another landing point.
    const double dLine = r.imageY;
    combo->setCurrentIndex(1);
    w->Combo1_Click(1);
    control<QPushButton>(w, "CmdReal")->click();
    EXPECT_NE(w->result().imageY, dLine);

    // An uncentred design is said after the image row.
    TheDesign().UncenteredFlag = 1;
    control<QPushButton>(w, "CmdReal")->click();
    EXPECT_TRUE(text(w->page()->printer())
                    .contains("UNCENTERED SYSTEM !!: ALL VALUES ARE IN LOCAL COORDINATE SYSTEM"));
}

// As it opens, the header is printed across the band the window gives it:
// its captions whole and its rules to the band's right edge, as after a trace.
TEST_F(ReportFixture, RealRayHeaderSpansItsBandWhenTheWindowOpens) {
    CommitCookeTriplet();
    FrmRealRay* w = openRealRay();
    ASSERT_NE(w, nullptr);
    DrawingSurface* band = w->header();
    const double dash = band->TextWidth(QStringLiteral("-"));
    std::vector<std::string> seen;
    for (const DrawnText& t : band->drawnTexts()) {
        seen.push_back(t.text.toStdString());
        if (t.text.startsWith(QLatin1String("---"))) {
            EXPECT_GT(t.box.right(), band->width() - 2 * dash - 4) << "a rule short of the edge";
        }
    }
    for (const char* caption : {"FILE ", "DESCRIPTION "})
        EXPECT_NE(std::find(seen.begin(), seen.end(), caption), seen.end()) << caption;
    EXPECT_GT(band->width(), 600);
    test::SaveScreenshot(w->parentWidget(), "real_ray_opened");
}

TEST_F(ReportFixture, RealRayKeepsCoordinatesInTheBeamAndSaysWhereARayFails) {
    CommitCookeTriplet();
    FrmRealRay* w = openRealRay();
    main.activateWindow();
    auto* x = control<QLineEdit>(w, "Text1");
    for (const auto& [typed, kept] : {std::pair{"30", "5"}, {"-30", "-5"}, {"3", "3"}}) {
        QTest::mouseClick(x, Qt::LeftButton);
        x->selectAll();
        QTest::keyClicks(x, QString::fromLatin1(typed));
        QTest::keyClick(x, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), x);
        EXPECT_EQ(x->text(), kept) << typed;
    }
    // Far outside the beam the first lens's sphere is missed.
    x->setText("0");
    control<QLineEdit>(w, "Text2")->setText("30");
    control<QPushButton>(w, "CmdReal")->click();
    EXPECT_TRUE(w->result().failed);
    EXPECT_TRUE(text(w->page()->printer()).contains("cannot be traced at surface 1"));

    // Help opens the viewer without waiting.
    w->menuBar()->findChild<QAction*>("Help")->trigger();
    EXPECT_EQ(HelpTopicKey(), "RealRay");
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "FrmGuida") top->close();
    QApplication::processEvents();
}

// A commit that narrows the beam from 50 to 12.5 with the window open: a
// coordinate of 50 typed before is kept within the new beam as soon as the
// focus passes through its box, clicked into and out of, or tabbed through,
// with no edit; the ray then traced starts inside the beam.
TEST_F(ReportFixture, RealRayCoordinatesFollowANarrowerBeamAtEveryFocusLoss) {
    CommitMirror("-1000", -1, "50");
    FrmRealRay* w = openRealRay();
    main.activateWindow();
    QApplication::processEvents();
    auto* x = control<QLineEdit>(w, "Text1");
    auto* y = control<QLineEdit>(w, "Text2");
    for (QLineEdit* box : {x, y}) {
        QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("50"));
    }
    QTest::mouseClick(x, Qt::LeftButton);
    EXPECT_EQ(y->text(), "50") << "inside the beam of 50";

    // The lens data: beam radius 12.5, UPDATE PARAMETERS.
    test::BringToFront(lens());
    auto* beam = lens()->findChild<QLineEdit*>(QStringLiteral("Text1"));
    QTest::mouseClick(beam, Qt::LeftButton);
    beam->selectAll();
    QTest::keyClicks(beam, QStringLiteral("12.5"));
    test::Click(lens(), QStringLiteral("cmdupdate"));
    QApplication::processEvents();
    ASSERT_EQ(TheDesign().EntranceBeamRadius, 12.5);

    test::BringToFront(w);
    QTest::mouseClick(x, Qt::LeftButton); // into X, and out of it to Y
    QTest::mouseClick(y, Qt::LeftButton);
    EXPECT_EQ(x->text(), "12.5");
    QTest::keyClick(y, Qt::Key_Tab); // tabbed out of Y
    EXPECT_NE(QApplication::focusWidget(), y);
    EXPECT_EQ(y->text(), "12.5");
    control<QPushButton>(w, "CmdReal")->click();
    EXPECT_FALSE(w->result().failed);
    test::SaveScreenshot(w->parentWidget(), "real_ray_narrower_beam");
}

// The table goes to the printer's pages whole, with its header: No prints
// nothing, Yes prints on the chosen printer, a failing printer is said.
TEST_F(ReportFixture, RealRayTablePrintsOnPages) {
    CommitCookeTriplet();
    FrmRealRay* w = openRealRay();
    control<QLineEdit>(w, "Text2")->setText("2");
    control<QPushButton>(w, "CmdReal")->click();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("real_ray.pdf"));
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::No);
        EXPECT_FALSE(w->PrintRealRayTable());
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt, "Do you want to print this window?");
    }
    EXPECT_FALSE(QFile::exists(pdf));
    {
        test::ScriptedBoxes boxes;
        test::ScriptedDialogs dialogs;
        boxes.answer(MsgResult::Yes);
        dialogs.printToPdf(pdf);
        w->menuBar()->findChild<QAction*>("Print")->trigger();
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(boxes.seen().size(), 1u);
    }
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_GE(f.readAll().count("/Type /Page\n"), 1);
    {
        test::ScriptedBoxes boxes;
        test::ScriptedDialogs dialogs;
        boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
        dialogs.printToPdf(QStringLiteral("/no such folder/real_ray.pdf"));
        EXPECT_FALSE(w->PrintRealRayTable());
        ASSERT_EQ(boxes.seen().size(), 2u);
        EXPECT_EQ(boxes.seen().back().prompt, "Print Error!\n\nCannot write /no such folder/"
                                              "real_ray.pdf: No such file or directory");
    }
}

TEST_F(ReportFixture, SagittaTableAndAllowancesFromTheToolsMenu) {
    CommitMirror("-2000", -1, "50");
    FrmSagitta* w = openSagitta("MnuToolsSagitta");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->mode(), 1);
    EXPECT_EQ(w->windowTitle(), "Sagitta Table");
    QString report = text(w->printer());
    EXPECT_TRUE(report.contains("CONIC")) << report.toStdString();
    EXPECT_TRUE(report.contains("-.625")) << report.toStdString();
    test::SaveScreenshot(w, "sagitta_table_paraboloid");

    // Coming back rewrites the report from the design as it is now.
    TheDesign().HalfDiameter[1] = Tagged::number(100);
    w->MnuUpdate_Click();
    EXPECT_TRUE(text(w->printer()).contains("-2.5"));

    FrmSagitta* a = openSagitta("MnuToolAbAll");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->mode(), 2);
    EXPECT_EQ(a->windowTitle(), "   Aberration Allowances for current design");
    report = text(a->printer());
    EXPECT_TRUE(report.contains("ABERRATION ALLOWANCES corresponding to ONE-QUARTER wave OPD"));
    const std::vector<QString> lines = a->printer().lineTexts(QStringLiteral("|"));
    int rows = 0;
    for (const QString& line : lines) {
        if (!line.contains("+/-")) continue;
        ++rows;
        // Three wavelengths: three values, then three zeros.
        const QStringList items = line.split('|');
        ASSERT_EQ(items.size(), 7) << line.toStdString();
        for (int k = 1; k <= 3; ++k)
            EXPECT_TRUE(items[k].contains('.')) << line.toStdString();
        for (int k = 4; k <= 6; ++k)
            EXPECT_EQ(items[k].trimmed(), "0") << line.toStdString();
    }
    EXPECT_EQ(rows, 7);
    test::SaveScreenshot(a, "aberration_allowances_paraboloid");
}

} // namespace
} // namespace voran
