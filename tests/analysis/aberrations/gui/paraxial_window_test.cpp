// The paraxial-analysis window driven from the main window on the concave
// mirror of radius -1000 (stop on it, image 500 before it, beam radius 100,
// 1 degree): every button's text, the refusals, the page's bars and Print.
#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include "analysis/aberrations/gui/paraxial_window.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "model/kernel.h"
#include "model/sheet_fixture.h"
#include "model/sheet_rows.h"
#include "platform/scripted_dialogs.h"
#include "platform/scroll_page.h"
#include "platform/twips.h"
#include "program_fixture.h"

namespace voran {
namespace {

const double kTau = std::tan(1 * kRadiansPerDegree);

QString F(double v, int decimals = 6) { return QString::fromStdString(FixedText(v, decimals)); }

struct ParaxialWindow : ::testing::Test, test::Program {
    // The mirror typed into the program's lens data and committed.
    void commitMirror(int type, double conic, const char* field = "1") {
        ResetDesign(TheDesign());
        LensDataSheet& sheet = TheSheet();
        sheet.Unload();
        sheet.Form_Load();
        Design& d = TheDesign();
        d.WavelengthCount = 1;
        d.Wavelength[1] = test::kHeliumD;
        d.WavelengthWeight[1] = 1;
        test::EnterRows(sheet, {{"120", "-1000", "-500", "AIR (Negat)", "-1", type}});
        d.Conic[1] = conic;
        sheet.MSFlexGrid1.setText(1, kColStop, StopCellText(true));
        d.StopSurface = 1;
        sheet.Text1.setText("100");
        sheet.Txtangolo.setText(field);
        ASSERT_TRUE(sheet.cmdupdate_Click());
    }
    Frmseidel1* open() {
        main.command("MnuAnlParax")->trigger();
        return qobject_cast<Frmseidel1*>(main.childWindow("Frmseidel1"));
    }
    static bool has(Frmseidel1* w, const QString& line) {
        for (const QString& l : w->printer().lineTexts())
            if (l == line) return true;
        return false;
    }
    static QString dump(Frmseidel1* w) {
        QString all;
        for (const QString& l : w->printer().lineTexts())
            all += l + QLatin1Char('\n');
        return all;
    }
};

TEST_F(ParaxialWindow, EveryButtonOnTheWorkedMirror) {
    commitMirror(1, 0);
    Frmseidel1* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Paraxial  Analysis  and Third-Order Aberrations");
    auto* windowMenu = w->menuBar()->findChild<QMenu*>("Window");
    ASSERT_NE(windowMenu, nullptr);
    EXPECT_EQ(windowMenu->title(), "&Window");
    EXPECT_TRUE(w->printer().runs().empty()) << "empty until a button is pressed";

    const double t2 = kTau * kTau;
    struct Case {
        const char* button;
        std::vector<QString> lines; // the runs of a line joined by '|'
    };
    const Case cases[] = {
        {"CmdParSetup",
         {"PARAXIAL SETUP", "OBJECT DISTANCE       |INFINITY", "HALF- FIELD ANGLE     | 1 ",
          "EFFECTIVE FOCAL LENGTH|-500.000", "LATERAL MAGNIFICATION| 0 ",
          "GAUSSIAN IMAGE DISTANCE|-500.000", "GAUSSIAN IMAGE HEIGHT |" + F(500 * kTau, 4),
          "F-NUMBER             |-2.5000", "LAGRANGE INVARIANT    |" + F(-100 * kTau),
          "FIRST SURF. to ENTRANCE PUPIL|0.0000", "LAST  SURF. to EXIT     PUPIL|0.0000",
          "ENTRANCE PUPIL DIAMETER| 200 ", "EXIT PUPIL DIAMETER    |-200.000",
          "PETZVAL CURVATURE RADIUS|-500.000"}},
        {"CmdRayTrace",
         {"*********** PARAXIAL RAY-TRACE ************", "MARGINAL RAY| CHIEF-RAY ",
          " SURF.|HEIGHT| ANGLE|HEIGHT|ANGLE", " 1 |100.000000|0.000000|0.000000|" + F(kTau),
          "IMAGE|0.000000|0.200000|" + F(500 * kTau) + "|" + F(-kTau)}},
        {"CmdSeidel",
         {"SEIDEL COEFFICIENTS", "SURFACE|SPHERICAL|  COMA|ASTIG.|DIST.|PETZVAL",
          " 1 |-0.200000|" + F(2 * kTau) + "|" + F(-20 * t2) + "|0.000000|" + F(20 * t2),
          "[ SUM ] |-0.200000|" + F(2 * kTau) + "|" + F(-20 * t2) + "|0.000000|" + F(20 * t2)}},
        {"CmdLong",
         {"LONGITUDINAL ABERRATIONS",
          " 1 |2.500000|" + F(-25 * kTau) + "|" + F(250 * t2) + "|0.000000|" + F(-250 * t2),
          "[ SUM ]|2.500000|" + F(75 * kTau) + "|" + F(250 * t2) + "|0.000000|" + F(-250 * t2),
          "[TANG.Coma]"}},
        {"CmdTransv",
         {"TRANSVERSAL ABERRATIONS",
          " 1 |0.500000|" + F(-5 * kTau) + "|" + F(50 * t2) + "|0.000000|" + F(-50 * t2),
          "[ SUM ]|-0.500000|" + F(5 * kTau) + "|" + F(-50 * t2) + "|0.000000|" + F(50 * t2),
          "[SAG.Coma]"}},
    };
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            test::Click(w, c.button);
            for (const QString& line : c.lines)
                EXPECT_TRUE(has(w, line))
                    << c.button << ": no line \"" << line.toStdString() << "\" in\n"
                    << dump(w).toStdString();
            EXPECT_FALSE(has(w, "Uncentered system: calculation based on paraxial raytrace may "
                                "be invalid"));
            if (pass == 0) test::SaveScreenshot(w, QStringLiteral("paraxial_") + c.button);
        }
    // Each button replaces the text: the last one printed only its own table.
    EXPECT_FALSE(has(w, "SEIDEL COEFFICIENTS"));
}

// The Seidel table of the paraboloid from the toolbar: the aspheric row
// below its surface, and no spherical aberration in the sum. Its picture.
TEST_F(ParaxialWindow, ParaboloidFromTheToolbar) {
    commitMirror(2, -1);
    main.Toolbar1_ButtonClick(11);
    auto* w = qobject_cast<Frmseidel1*>(main.childWindow("Frmseidel1"));
    ASSERT_NE(w, nullptr);
    test::Click(w, "CmdSeidel");
    const std::vector<QString> lines = w->printer().lineTexts();
    const auto row = std::find(lines.begin(), lines.end(),
                               " 1 |-0.200000|" + F(2 * kTau) + "|" + F(-20 * kTau * kTau) +
                                   "|0.000000|" + F(20 * kTau * kTau));
    ASSERT_NE(row, lines.end()) << dump(w).toStdString();
    ASSERT_NE(row + 1, lines.end());
    EXPECT_EQ(*(row + 1), "[Asph.Contr.]| 1 |0.200000|0.000000|0.000000|0.000000");
    EXPECT_TRUE(has(w, "[ SUM ] |0.000000|" + F(2 * kTau) + "|" + F(-20 * kTau * kTau) +
                           "|0.000000|" + F(20 * kTau * kTau)))
        << dump(w).toStdString();

    // The row's items stand at the zones: the number in zone 2, the values
    // in zones 3 to 7; the aspheric label at the margin.
    const double zone = w->printer().zoneWidth();
    const auto index = static_cast<int>(row - lines.begin());
    const std::vector<TextPrinter::Run> runs = w->printer().line(index);
    ASSERT_EQ(runs.size(), 6u);
    for (std::size_t k = 0; k < runs.size(); ++k)
        EXPECT_NEAR(runs[k].at.x(), zone * static_cast<double>(k + 1), 1) << "item " << k;
    EXPECT_EQ(w->printer().line(index + 1).front().at.x(), 0);
    test::SaveScreenshot(w, "paraxial_seidel_paraboloid");

    // A decentred or tilted design ends every output with the red warning.
    TheDesign().UncenteredFlag = 1;
    for (const char* button : {"CmdRayTrace", "CmdParSetup", "CmdLong"}) {
        test::Click(w, button);
        const TextPrinter::Run last = w->printer().runs().back();
        EXPECT_EQ(last.text,
                  "Uncentered system: calculation based on paraxial raytrace may be invalid")
            << button;
        EXPECT_EQ(last.color, QColor(255, 0, 0)) << button;
        EXPECT_NEAR(last.at.x(), zone, 1) << button;
    }
}

// A failure inside a command says "Error!"; the window stays with the lines
// printed before it, and the design is not touched.
TEST_F(ParaxialWindow, FailureSaysErrorAndKeepsWhatWasPrinted) {
    commitMirror(1, 0);
    Frmseidel1* w = open();
    ASSERT_NE(w, nullptr);
    TheDesign().SurfaceIndexWL1[1] = 0; // no index after the mirror
    const Design before = TheDesign();
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        test::Click(w, "CmdTransv");
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt, "Error!");
    }
    QApplication::processEvents();
    EXPECT_EQ(main.childWindow("Frmseidel1"), w);
    EXPECT_TRUE(has(w, "TRANSVERSAL ABERRATIONS"));
    EXPECT_TRUE(TheDesign() == before);
}

TEST_F(ParaxialWindow, RefusalsCloseTheWindow) {
    struct Case {
        const char* what;
        bool finite;
        const char* field;
        const char* message;
    };
    const Case cases[] = {
        {"no field angle", false, "0", "Enter Half-field angle!"},
        {"no object height", true, "3", "Enter Object Height!"},
    };
    for (const Case& c : cases) {
        commitMirror(1, 0, c.field);
        if (c.finite) {
            WriteFiniteObject(TheSheet(), 2000, 10);
            ASSERT_TRUE(TheSheet().cmdupdate_Click());
            TheSheet().Text3.setText("0"); // typed, not committed
        }
        Frmseidel1* w = open();
        ASSERT_NE(w, nullptr) << c.what;
        {
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::Ok);
            test::Click(w, "CmdSeidel");
            ASSERT_EQ(boxes.seen().size(), 1u) << c.what;
            EXPECT_EQ(boxes.seen()[0].prompt, c.message);
        }
        QApplication::processEvents();
        EXPECT_EQ(main.childWindow("Frmseidel1"), nullptr) << c.what << ": the window closes";
    }
}

// Both bars at the opening size; none once the window holds the whole page.
TEST_F(ParaxialWindow, PageBarsAndPrint) {
    commitMirror(1, 0);
    Frmseidel1 w(TheSheet());
    w.show();
    QApplication::processEvents();
    ScrollPage* page = w.page();
    EXPECT_EQ(page->objectName(), "picOuter");
    EXPECT_EQ(page->widget()->objectName(), "picInner");
    auto* h = page->findChild<QScrollBar*>("hbarMarble");
    auto* v = page->findChild<QScrollBar*>("vbarMarble");
    ASSERT_TRUE(h && v);
    EXPECT_TRUE(h->isVisible());
    EXPECT_TRUE(v->isVisible());
    // The lowest scroll position shows the page's lower edge.
    v->setValue(v->maximum());
    EXPECT_EQ(page->widget()->geometry().bottom(), page->viewport()->rect().bottom());

    // A window made tiny and then large again is usable.
    w.resize(30, 20);
    QApplication::processEvents();
    w.resize(TwipsSize(14500, 38500));
    QApplication::processEvents();
    EXPECT_FALSE(h->isVisible());
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(page->widget()->pos(), QPoint(0, 0));

    // Print: No prints nothing; Yes prints the window as it is shown, its
    // light grey included.
    w.CmdParSetup_Click();
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::No);
        test::ScriptedDialogs dialogs; // none may open
        w.Print_Click();
        EXPECT_TRUE(dialogs.seen().empty());
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("paraxial.pdf"));
    const QWidget* body = w.findChild<QWidget*>("Frmseidel1_body");
    ASSERT_NE(body, nullptr);
    QColor whilePrinting;
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Yes);
        test::ScriptedDialogs dialogs;
        dialogs.choosePrinter([&](QPrinter& printer) {
            whilePrinting = body->palette().color(QPalette::Window);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        });
        w.Print_Click();
    }
    EXPECT_GT(QFile(pdf).size(), 0);
    EXPECT_EQ(whilePrinting, QColor(192, 192, 192));
}

} // namespace
} // namespace voran
