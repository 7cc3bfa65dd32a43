// The OPD fan window opened from the main window's menu on committed designs:
// the plot of both runs in the slots' colours, the text view with its four
// tables closed by either path, and a failure that says why.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "analysis/program_designs.h"
#include "analysis/wavefront/gui/opd_fan_text.h"
#include "analysis/wavefront/gui/opd_fan_window.h"
#include "gui_test_support.h"
#include "platform/colors.h"
#include "platform/drawing_surface.h"
#include "platform/printing.h"
#include "platform/scripted_dialogs.h"
#include "platform/scroll_page.h"
#include "platform/text_printer.h"
#include "program_fixture.h"
#include "spectrum/wavelength_table.h"

namespace voran {
namespace {

// Each test commits a design, opens the window through its menu command and presses Command1,
// which computes the on-axis and full-field fans and draws them on four pictures. Those results,
// read through onAxis() and fullField(), also decide whether Command2 is enabled. Command2 opens a
// modal view and its click returns after that view has closed, so checks on the view are queued on
// a zero timer before the click. They then run inside the view's own event loop and must close it
// for the test to go on.
struct OpdFanWindow : ::testing::Test, test::Program {
    // The cast gives null when no child of that name and type exists, so a caller sees a failed
    // opening as a null pointer.
    FrmOPDfan* open() {
        main.command("MnuAnlOPDcurves")->trigger();
        QApplication::processEvents();
        return qobject_cast<FrmOPDfan*>(main.childWindow("FrmOPDfan"));
    }
    // With the default QWidget a control is found by name alone; a specific W also demands that
    // type, and a mismatch gives null.
    template <typename W = QWidget> static W* find(FrmOPDfan* w, const char* name) {
        return w->findChild<W*>(QString::fromLatin1(name));
    }
    // Presses "OPD Fans TEXT" and runs `look` on the modal view, which it
    // then closes by its menu or its close box.
    static void showText(FrmOPDfan* w, bool byMenu,
                         const std::function<void(FrmOPDfanText*)>& look) {
        // An ASSERT inside the timer's lambda leaves just the lambda, not the test. The flag stays
        // false in that case, and the check after the click reports that `look` was not run.
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* view = qobject_cast<FrmOPDfanText*>(QApplication::activeModalWidget());
            ASSERT_NE(view, nullptr);
            seen = true;
            look(view);
            if (byMenu)
                view->exitAction()->trigger();
            else
                view->close();
        });
        test::Click(w, "Command2");
        EXPECT_TRUE(seen);
    }
};

TEST_F(OpdFanWindow, PlotsBothRunsInTheSlotsColours) {
    test::CommitCookeTriplet();
    FrmOPDfan* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "OPD Fans  (optical path difference)");
    for (const char* name : {"Command1", "Command2", "Command3", "Picture1", "Picture2", "Picture3",
                             "Picture4", "Label1", "Label3", "Label4", "Text1", "Text2", "Label19"})
        EXPECT_NE(find(w, name), nullptr) << name;
    // Nothing has been computed yet, so there are no tables to show.
    EXPECT_FALSE(w->textButton()->isEnabled());
    EXPECT_EQ(w->wavelengthLabel(1)->text(), "0.58756");
    EXPECT_EQ(w->wavelengthLabel(3)->text(), "0.65627");
    EXPECT_EQ(w->wavelengthLabel(4)->text(), "") << "slot 4 is not defined";

    test::Click(w, "Command1");
    ASSERT_NE(w->onAxis(), nullptr) << find<QLabel>(w, "LblStatus")->text().toStdString();
    EXPECT_TRUE(w->textButton()->isEnabled());
    // slotFans is indexed by the slot number itself, from 1, hence no k - 1. The triplet defines
    // slots 1 to 3, and the others must stay marked as untraced.
    for (int k = 1; k <= kMaxWavelengths; ++k) {
        EXPECT_EQ(w->fullField()->slotFans[static_cast<std::size_t>(k)].traced, k <= 3) << k;
    }
    EXPECT_EQ(w->onAxis()->fieldY, 0);
    // fieldY is in radians: the 10 degree field is 10 * pi / 180, about 0.17453.
    EXPECT_NEAR(w->fullField()->fieldY, 10 * 3.14159265358979 / 180, 1e-12);
    // Each slot's colour is drawn on every picture; the labels give the scale.
    for (int p = 1; p <= 4; ++p)
        for (int k = 1; k <= 3; ++k) {
            const QRgb c = ColorFromRgb(StoredWavelengthColour(TheDesign(), k)).rgb();
            // More than 20 pixels asks for a drawn curve, not a few stray dots of that colour.
            EXPECT_GT(test::CountPixels(w->picture(p)->image(), c), 20) << p << " " << k;
        }
    test::SaveScreenshot(w, QStringLiteral("FrmOPDfan_cooke"));
}

TEST_F(OpdFanWindow, TextViewHoldsFourTablesAndClosesEitherWay) {
    test::CommitCookeTriplet();
    FrmOPDfan* w = open();
    // Closing the view turns the text button off again, so each pass has to compute anew before it
    // can open the view.
    for (const bool byMenu : {true, false}) {
        test::Click(w, "Command1");
        ASSERT_TRUE(w->textButton()->isEnabled());
        showText(w, byMenu, [&](FrmOPDfanText* view) {
            EXPECT_EQ(view->windowTitle(), "OPD data  (Tangential  and Sagittal)");
            TextPrinter& p = view->page()->printer();
            // The pen ends 99 line heights down while 89 lines carry text, so ten of the lines are
            // blank spacing.
            EXPECT_EQ(std::lround(p.position().y() / p.lineHeight()), 99);
            const std::vector<QString> lines = p.lineTexts();
            // The column head appears once, under the first title. With 21 rows per table that
            // makes 4 + 1 + 84 = 89 lines.
            ASSERT_EQ(lines.size(), 4u + 1u + 4u * 21u) << "titles, heads and rows";
            EXPECT_EQ(lines[0], "TANGENTIAL OPD (On Axis)");
            EXPECT_EQ(lines[1], "%Zone|W.L.1|W.L.2|W.L.3|W.L.4|W.L.5|W.L.6");
            // Title 0, head 1 and rows 2 to 22 put the second title at 23. Each later table adds
            // its title and 21 rows, giving 45 and 67.
            EXPECT_EQ(lines[2 + 21], "SAGITTAL OPD (On Axis)");
            EXPECT_EQ(lines[3 + 42], "TANGENTIAL OPD (Full Field)");
            EXPECT_EQ(lines[4 + 63], "SAGITTAL OPD (Full Field)");
            EXPECT_TRUE(lines[2].startsWith(" 100 |")) << lines[2].toStdString();
            // Zones run from 100 down to -100 in steps of 10, so the eleventh row, 2 + 10 = 12, is
            // the pupil centre, where the path difference is zero in every slot.
            EXPECT_TRUE(lines[12].startsWith(" 0 | 0 | 0 | 0 | 0 | 0 | 0 "))
                << lines[12].toStdString();
            EXPECT_TRUE(lines[22].startsWith("-100 |")) << lines[22].toStdString();
            EXPECT_TRUE(lines[2].endsWith("| 0 | 0 | 0 ")) << "slotFans 4..6 not traced: 0";
            EXPECT_TRUE(p.line(0).front().underline);
            EXPECT_FALSE(p.line(1).front().underline);
            test::SaveScreenshot(view, QStringLiteral("FrmOPDfanText_cooke"));
            // A tiny view, then one larger than the page: the bars stay in range.
            for (const QSize size : {QSize(4, 4), QSize(1400, 2400), QSize(620, 500)}) {
                view->resize(size);
                QApplication::processEvents();
                for (const char* bar : {"hbarMarble", "vbarMarble"}) {
                    const auto* b = view->findChild<QScrollBar*>(QString::fromLatin1(bar));
                    ASSERT_NE(b, nullptr) << bar;
                    EXPECT_GE(b->value(), b->minimum()) << bar;
                    EXPECT_LE(b->value(), b->maximum()) << bar;
                }
            }
        });
        EXPECT_FALSE(w->textButton()->isEnabled()) << byMenu;
    }
}

// Counts page objects in the raw bytes. The newline in the pattern keeps the page tree's "/Type
// /Pages" entry out of the count. A file that cannot be opened gives -1, which fails every
// comparison made with it here.
int PdfPages(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return static_cast<int>(f.readAll().count("/Type /Page\n"));
}

// On paper: an empty line and the bold heading first, the tables from their
// titles, and the fourth table on a page of its own after two empty lines.
// From the view's menu: No prints nothing, Yes prints on the chosen printer,
// a printer that fails says "Print Error" and why, and leaves the view open.
TEST_F(OpdFanWindow, PrintsTheTablesWithTheLastOnItsOwnPage) {
    test::CommitCookeTriplet();
    FrmOPDfan* w = open();
    test::Click(w, "Command1");
    ASSERT_NE(w->onAxis(), nullptr);
    QTemporaryDir dir;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("tables.pdf")));
        TextPrinter paper(PrinterPages(printer));
        // The zone width depends on the font weight, and the heading is placed in bold zones. It
        // is measured here, then bold is switched off so that printing starts in the regular
        // weight.
        paper.setBold(true);
        const double boldZone = paper.zoneWidth();
        paper.setBold(false);
        PrintOpdFanTables(paper, *w->onAxis(), *w->fullField());
        const double h = paper.lineHeight(), zone = paper.zoneWidth();
        const std::vector<TextPrinter::Run>& runs = paper.runs();
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs[0].text, "Optical Path Difference Data (waves)");
        EXPECT_TRUE(runs[0].bold);
        EXPECT_DOUBLE_EQ(runs[0].at.x(), 3 * boldZone);
        EXPECT_DOUBLE_EQ(runs[0].at.y(), h);
        // Returns a copy of the first run with that text. A missing title is recorded as a failure
        // and yields an empty run, because a fatal assertion cannot be used in a lambda that
        // returns a value.
        auto find = [&](const char* title) {
            for (const TextPrinter::Run& r : runs)
                if (r.text == QLatin1String(title)) return r;
            ADD_FAILURE() << title;
            return TextPrinter::Run{};
        };
        const TextPrinter::Run first = find("TANGENTIAL OPD (On Axis)");
        EXPECT_TRUE(first.underline);
        EXPECT_FALSE(first.bold);
        EXPECT_DOUBLE_EQ(first.at.y(), 3 * h);
        const TextPrinter::Run third = find("TANGENTIAL OPD (Full Field)");
        const TextPrinter::Run last = find("SAGITTAL OPD (Full Field)");
        // The position on paper is relative to its page, so the fourth title is at 2 * h again
        // after the page break.
        EXPECT_EQ(last.page, third.page + 1);
        EXPECT_DOUBLE_EQ(last.at.y(), 2 * h);
        EXPECT_DOUBLE_EQ(last.at.x(), 2 * zone);
        EXPECT_EQ(runs.back().page, last.page) << "the fourth table ends the document";
        // Run pages are numbered from 1, so the last run's page equals the number of pages in the
        // file.
        EXPECT_EQ(PdfPages(printer.outputFileName()), last.page);
        EXPECT_GE(last.page, 2);
    }
    bool seen = false;
    // Queued before the click on Command2, which blocks until the lambda closes the view.
    QTimer::singleShot(0, [&] {
        auto* view = qobject_cast<FrmOPDfanText*>(QApplication::activeModalWidget());
        ASSERT_NE(view, nullptr);
        seen = true;
        const QString pdf = dir.filePath(QStringLiteral("view.pdf"));
        {
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::No);
            // The return value tells whether anything was printed: false after No, and false again
            // below when the printer fails.
            EXPECT_FALSE(view->MnuPrint_Click());
            ASSERT_EQ(boxes.seen().size(), 1u);
            EXPECT_EQ(boxes.seen().front().prompt, "Do you want to print this window?");
        }
        EXPECT_FALSE(QFile::exists(pdf));
        {
            test::ScriptedBoxes boxes;
            test::ScriptedDialogs dialogs;
            boxes.answer(MsgResult::Yes);
            dialogs.printToPdf(pdf);
            EXPECT_TRUE(view->MnuPrint_Click());
            EXPECT_TRUE(dialogs.allAnswered());
        }
        EXPECT_GE(PdfPages(pdf), 2);
        {
            test::ScriptedBoxes boxes;
            test::ScriptedDialogs dialogs;
            // Two boxes appear in turn, the question and then the error, so both answers are
            // queued beforehand.
            boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
            dialogs.printToPdf(QStringLiteral("/no such folder/view.pdf"));
            EXPECT_FALSE(view->MnuPrint_Click());
            ASSERT_EQ(boxes.seen().size(), 2u);
            EXPECT_EQ(boxes.seen().back().prompt, "Print Error\n\nCannot write /no such folder/"
                                                  "view.pdf: No such file or directory");
        }
        EXPECT_TRUE(view->isVisible());
        // Without this the modal loop would go on and the click below would not return.
        view->close();
    });
    test::Click(w, "Command2");
    EXPECT_TRUE(seen);
}

// A ray that misses at 80 degrees: the pictures are cleared, the status line
// says why and the text command stays off; the text command on a design
// that fails after the plot says so and opens no view.
TEST_F(OpdFanWindow, FailuresSayWhy) {
    test::CommitCookeTriplet();
    FrmOPDfan* w = open();
    test::Click(w, "Command1");
    ASSERT_NE(w->onAxis(), nullptr);
    // Changes the sheet after a good plot. The text button is still enabled from that plot, so its
    // click reaches the computation, which now fails.
    TheSheet().Txtangolo.setText("80");
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        // No timer is needed here: the scripted box answers the message and no view opens to block
        // the click.
        test::Click(w, "Command2");
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_TRUE(boxes.seen().front().prompt.startsWith("OPD fans not computed"))
            << boxes.seen().front().prompt.toStdString();
    }
    // This comes after the text command because a failed plot drops the results and leaves that
    // button off.
    test::Click(w, "Command1");
    EXPECT_EQ(w->onAxis(), nullptr);
    EXPECT_TRUE(find<QLabel>(w, "LblStatus")->text().startsWith("OPD fans not computed"));
    const QRgb white = qRgb(255, 255, 255);
    for (int p = 1; p <= 4; ++p) {
        const QImage& img = w->picture(p)->image();
        // A count equal to the whole area means that no axis, label or curve of the earlier plot
        // is left.
        EXPECT_EQ(test::CountPixels(img, white), img.width() * img.height()) << p;
    }
}

} // namespace
} // namespace voran
