// The diffraction MTF across the field opened from the main window's menu
// and toolbar and driven through its controls: the opening state, a plot of
// three pictures, the caption read-out, the text command and its window
// (lines, scrolling page, print on PDF pages), help, and a failing plot that
// keeps what was shown.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "analysis/diffraction/gui/mtf_field_window.h"
#include "analysis/diffraction/gui/mtf_text_window.h"
#include "analysis/program_designs.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "help/gui/help.h"
#include "platform/drawing_surface.h"
#include "platform/printing.h"
#include "platform/scripted_dialogs.h"
#include "platform/scroll_page.h"
#include "platform/text_printer.h"
#include "program_fixture.h"

namespace voran {
namespace {

// Opens the diffraction MTF window inside a real main window and works it through its named
// controls. The tests commit a design first, since the window takes its reference focus from it,
// then press "Command1" to plot. The result, the three pictures, the caption read-out and the text
// table are then checked against each other. The result stays null until the first plot, and an
// option click disables the text button until the next one. Modal windows are handled by a
// callback queued before the click that opens them.
struct MtfFieldWindow : ::testing::Test, test::Program {
    FrmMTFfield* window() { return qobject_cast<FrmMTFfield*>(main.childWindow("FrmMTFfield")); }
    FrmMTFfield* open(bool menu = true) {
        if (menu) {
            main.command("MnuAnlDiffMTFfield")->trigger();
        } else {
            // Buttons are numbered from 1, and a null button ends the walk. A match on either the
            // object name or the tool tip is enough.
            for (int p = 1; main.toolbarButton(p); ++p)
                if (main.toolbarButton(p)->objectName() == "MTF" ||
                    main.toolbarButton(p)->toolTip() == "Diffraction MTF")
                    main.toolbarButton(p)->trigger();
        }
        // Lets queued events run before the lookup, so the caller gets the window in its settled
        // state, or null if none opened.
        QApplication::processEvents();
        return window();
    }
    // Gives null both when no descendant has the name and when the one that has it is not a W, so
    // a wrong control type shows up as a missing control.
    template <typename W = QWidget> static W* find(QWidget* w, const char* name) {
        return w->findChild<W*>(QString::fromLatin1(name));
    }
    // Presses "MTF  Text" and runs `look` on the modal text window, then closes it.
    static void showText(FrmMTFfield* w, const std::function<void(FrmMTFText*)>& look) {
        bool seen = false;
        // Queued before the click because a modal window runs its own event loop: the click does
        // not return until the window closes, and the timer fires inside that loop.
        QTimer::singleShot(0, [&] {
            auto* view = qobject_cast<FrmMTFText*>(QApplication::activeModalWidget());
            ASSERT_NE(view, nullptr);
            seen = true;
            // A failed ASSERT in `look` leaves only `look`, so the exit action below still closes
            // the window and the test does not hang.
            look(view);
            view->exitAction()->trigger();
        });
        test::Click(w, "Command2");
        // An ASSERT inside the callback cannot stop this function; the flag tells the caller that
        // the text window really appeared.
        EXPECT_TRUE(seen);
    }
};

TEST_F(MtfFieldWindow, OpensFromMenuAndToolbarInItsFirstState) {
    test::CommitCookeTriplet();
    // Each pass closes its window at the end, so the toolbar pass checks a newly opened one and
    // not the one the menu left.
    for (bool menu : {true, false}) {
        FrmMTFfield* w = open(menu);
        ASSERT_NE(w, nullptr) << menu;
        EXPECT_EQ(w->windowTitle(), "Diffraction  MTF ");
        for (const char* name :
             {"Picture1", "Picture2",     "Picture3", "Label4",  "Command1", "Cmdautofocus",
              "Command2", "ProgressBar1", "Frame3",   "Label2",  "Label3",   "Label1",
              "Text1",    "Label25",      "Text2",    "Frame1",  "Option1",  "Option6",
              "Label9",   "Label14",      "Frame2",   "Option7", "Option10"})
            EXPECT_NE(find(w, name), nullptr) << name;
        struct Choice {
            const char* name;
            const char* text;
        };
        // The double, leading and trailing spaces are part of the captions and are compared
        // exactly.
        for (const Choice& c :
             {Choice{"Command1", " MTF Plot  "}, Choice{"Command2", "MTF  Text"},
              Choice{"Cmdautofocus", "     Auto-Focus    (Min. on-axis RMS)"},
              Choice{"Label2", "Reference BFL"}, Choice{"Label1", "Actual  B.F.L."},
              Choice{"Label25", "Field Curv.Rad."}, Choice{"Frame1", "W.Length Sel."},
              Choice{"Frame2", "Sampling"}, Choice{"Option7", "32x32 "},
              Choice{"Option8", "64x64  "}, Choice{"Option9", "128x128  "},
              Choice{"Option10", "256x256 "}, Choice{"Text2", "0"}})
            EXPECT_EQ(test::ControlText(w, c.name), c.text) << c.name;
        for (const char* on : {"Option1", "Option8"})
            EXPECT_TRUE(find<QRadioButton>(w, on)->isChecked()) << on;
        const double ref = TheDesign().ReferenceBfl;
        EXPECT_EQ(test::ControlText(w, "Label3"), QString::fromStdString(FixedText(ref, 3)));
        // The same reference focus is shown with three decimals in the label and with four in the
        // edit box.
        EXPECT_EQ(test::ControlText(w, "Text1"), QString::fromStdString(FixedText(ref, 4)));
        QStringList menus;
        for (QAction* a : w->menuBar()->actions())
            menus << a->text();
        // Only the first four menus are compared, so further ones may follow them.
        EXPECT_EQ(menus.mid(0, 4), (QStringList{"Exit", "Print", "&Save as bmp file", "Help"}));
        EXPECT_FALSE(w->textButton()->isEnabled()) << "no table before a plot";
        EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible());
        EXPECT_EQ(w->result(), nullptr) << "nothing computed on opening";
        w->Exit_Click();
        // The closed window leaves the main window's children only once pending events have run.
        QApplication::processEvents();
        EXPECT_EQ(window(), nullptr);
    }
}

// The triplet at its three field points: red, blue and black on each
// picture; the caption reads the plot's own sampling; an option click takes
// the table away until the next plot.
TEST_F(MtfFieldWindow, PlotsThreeFieldPointsAndReadsThePointer) {
    test::CommitCookeTriplet();
    main.resize(1280, 900);
    FrmMTFfield* w = open();
    ASSERT_NE(w, nullptr);
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    EXPECT_TRUE(w->textButton()->isEnabled());
    EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible());
    for (int k = 0; k < 3; ++k) {
        const QImage& img = w->picture(k)->image();
        // On axis the sagittal curve covers the tangential one.
        for (const QRgb c : {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)})
            if (k > 0 || c != qRgb(255, 0, 0)) {
                EXPECT_GT(test::CountPixels(img, c), 20) << k << " " << std::hex << c;
            }
        const DiffractionMtfResult& r = (*w->result())[static_cast<std::size_t>(k)];
        EXPECT_EQ(r.transformSize, 64);
        // An MTF is 1 at zero frequency by definition; the exact comparison asks for a
        // normalisation without rounding error.
        EXPECT_EQ(r.tangential[0], 1.0);
    }
    // Off axis the triplet's tangential and sagittal curves part.
    const DiffractionMtfResult& full = (*w->result())[2];
    // With 32 samples up to the cutoff, sample 16 lies at half the cutoff frequency.
    EXPECT_GT(std::abs(full.tangential[16] - full.sagittal[16]), 0.01);
    test::SaveScreenshot(w, QStringLiteral("FrmMTFfield_cooke_triplet"));

    const double fc = full.cutoff;
    // The incoherent cutoff is 1 / (wavelength x f-number); with the wavelength in millimetres,
    // 0.00058756, it comes out in cycles per millimetre.
    EXPECT_NEAR(fc, 1 / (TheDesign().FocalRatio * 0.00058756), 1e-4);
    for (const int i : {0, 8, 32}) {
        // The signal carries picture coordinates: x is the sample number and y the modulation.
        // Sample 8 of 32 therefore reads a quarter of the cutoff, and sample 32 the cutoff itself.
        emit w->picture(1)->MouseMove(Qt::NoButton, Qt::NoModifier, i, 0.5);
        EXPECT_EQ(w->windowTitle(),
                  QStringLiteral("Diffraction MTF ----   Modulation: 0.500  Frequence: ") +
                      QString::fromStdString(FixedText(i * fc / 32, 3)))
            << i;
    }
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // A move over the panel that holds the button, outside the pictures, empties the read-out.
    // sendEvent delivers at once, so the title can be checked on the next line.
    QApplication::sendEvent(w->findChild<QWidget*>("Command2")->parentWidget(), &move);
    EXPECT_EQ(w->windowTitle(), "Diffraction MTF ----  ");

    // Each pass plots with the options left by the pass before and only then changes one. The
    // plots run at 64x64, at 128x128, and at 128x128 with "Option2"; the last click on "Option8"
    // is never plotted.
    for (const char* option : {"Option9", "Option2", "Option8"}) {
        test::Click(w, "Command1");
        ASSERT_TRUE(w->textButton()->isEnabled());
        QTest::mouseClick(find<QRadioButton>(w, option), Qt::LeftButton);
        EXPECT_FALSE(w->textButton()->isEnabled()) << option;
    }
    // The read-out still belongs to the last plot ("128x128  " at the F
    // line), not to the choice made since.
    const DiffractionMtfResult& last = (*w->result())[0];
    EXPECT_EQ(last.axisSamples(), 64);
    EXPECT_GT(last.cutoff, fc);
    // At 128x128 there are 64 samples to the cutoff, so x = 64 reads 64/64 of it. Scaled by the
    // pending 64x64 choice it would read 64/32, twice the cutoff.
    emit w->picture(0)->MouseMove(Qt::NoButton, Qt::NoModifier, 64, 0.5);
    EXPECT_TRUE(w->windowTitle().endsWith(QString::fromStdString(FixedText(last.cutoff, 3))))
        << w->windowTitle().toStdString();
}

// The text window lists the last plot: 107 lines at "64x64  ", 59 at
// "32x32 "; its page scrolls to the last line; a print lays every line on
// the printer's pages, over more than one page.
TEST_F(MtfFieldWindow, TextWindowListsAndPrintsEveryLine) {
    test::CommitCookeTriplet();
    FrmMTFfield* w = open();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* option;
        int lines;
    };
    // The line counts differ by 107 - 59 = 48: 16 fewer rows for each of the three field points on
    // the coarser grid.
    for (const Case c : {Case{"Option8", 107}, Case{"Option7", 59}}) {
        QTest::mouseClick(find<QRadioButton>(w, c.option), Qt::LeftButton);
        test::Click(w, "Command1");
        ASSERT_NE(w->result(), nullptr);
        // Taken from the full-field result but compared below with the on-axis block, so the check
        // also needs both to share one cutoff.
        const double fc = (*w->result())[2].cutoff;
        const int half = (*w->result())[2].axisSamples();
        showText(w, [&](FrmMTFText* view) {
            EXPECT_EQ(view->objectName(), "FrmMTFText");
            EXPECT_EQ(view->windowTitle(), "Diffrection MTF data");
            EXPECT_TRUE(view->isModal());
            if (c.lines == 107)
                test::SaveScreenshot(view, QStringLiteral("FrmMTFText_cooke_triplet"));
            TextPrinter& p = view->page()->printer();
            EXPECT_NEAR(p.position().y(), c.lines * p.lineHeight(), 1e-6) << c.option;
            const std::vector<QString> lines = p.lineTexts();
            // The cursor has passed seven lines more than there are texts, 107 against 100 or 59
            // against 52: blank lines move it down without giving an entry.
            ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.lines - 7)) << c.option;
            EXPECT_EQ(lines[0], "Diffraction MTF at 0 degree|WaveLength 0.000588");
            EXPECT_EQ(lines[1], "FREQ.|TANG.|SAG.|IDEAL");
            // The first item of a row in zone 2, the wavelength in zone 4.
            const std::vector<TextPrinter::Run> title = p.line(0);
            ASSERT_EQ(title.size(), 2u);
            // Zone n starts at (n - 1) zone widths, so zone 2 begins at one width and zone 4 at
            // three.
            EXPECT_DOUBLE_EQ(title[0].at.x(), p.zoneWidth());
            EXPECT_DOUBLE_EQ(title[1].at.x(), 3 * p.zoneWidth());
            // Row 1 of the first block: sample 1 at fc / (NS/2).
            EXPECT_TRUE(lines[3].startsWith(QString::fromStdString(FixedText(fc / half, 2)) + "|"))
                << lines[3].toStdString();
            // The page's lower edge is in reach.
            QScrollBar* v = view->page()->verticalScrollBar();
            v->setValue(v->maximum());
            EXPECT_GE(v->maximum(),
                      view->page()->canvas()->height() - view->page()->viewport()->height());
        });
    }

    // On paper: every line, over two pages.
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("mtf.pdf")));
    // The loop above ended on "32x32 ", so the finer grid has to be chosen and plotted again to
    // get the 107 lines.
    QTest::mouseClick(find<QRadioButton>(w, "Option8"), Qt::LeftButton);
    test::Click(w, "Command1");
    const std::vector<MtfTableLine> lines = DiffractionMtfTable(*w->result());
    ASSERT_EQ(lines.size(), 107u);
    std::size_t items = 0;
    for (const MtfTableLine& l : lines)
        items += l.items.size();
    {
        TextPrinter paper(PrinterPages(printer));
        WriteMtfTable(paper, lines);
        // Each table item becomes one run, so equal counts mean that nothing was dropped at the
        // page break.
        EXPECT_EQ(paper.runs().size(), items);
        EXPECT_EQ(paper.runs().back().text, QString::fromStdString(lines.back().items.back()));
        EXPECT_GE(paper.page(), 2) << "107 lines take more than a page";
        // The document must be finished before the file is read back below.
        paper.EndDocument();
    }
    QFile pdf(printer.outputFileName());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The line end in the pattern keeps the page tree's "/Type /Pages" entry out of the count.
    EXPECT_GE(pdf.readAll().count("/Type /Page\n"), 2);

    // From the text window's menu: No prints nothing, Yes prints.
    showText(w, [&](FrmMTFText* view) {
        const QString file = dir.filePath(QStringLiteral("view.pdf"));
        {
            // Each case has its own scripted boxes in its own block, so the count of boxes seen
            // starts from zero.
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::No);
            EXPECT_FALSE(view->Print_Click());
            ASSERT_EQ(boxes.seen().size(), 1u);
            EXPECT_EQ(boxes.seen().front().prompt, "Do you want to print this window?");
        }
        EXPECT_FALSE(QFile::exists(file));
        {
            test::ScriptedBoxes boxes;
            test::ScriptedDialogs dialogs;
            boxes.answer(MsgResult::Yes);
            dialogs.printToPdf(file);
            EXPECT_TRUE(view->Print_Click());
        }
        EXPECT_TRUE(QFile::exists(file));
        {
            test::ScriptedBoxes boxes;
            test::ScriptedDialogs dialogs;
            // The answers are used in order: Yes to the print question, then Ok to the error box
            // that follows the failed write.
            boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
            dialogs.printToPdf(QStringLiteral("/no such folder/view.pdf"));
            EXPECT_FALSE(view->Print_Click());
            ASSERT_EQ(boxes.seen().size(), 2u);
            EXPECT_EQ(boxes.seen().back().prompt, "Print Error!\n\nCannot write /no such folder/"
                                                  "view.pdf: No such file or directory");
        }
    });
}

TEST_F(MtfFieldWindow, HelpOpensTheDiffractionMtfPage) {
    test::CommitCookeTriplet();
    FrmMTFfield* w = open();
    ASSERT_NE(w, nullptr);
    QString seen;
    // The help viewer is modal too, so the callback that names and closes it must be waiting
    // before the menu action runs.
    QTimer::singleShot(0, [&] {
        QWidget* viewer = QApplication::activeModalWidget();
        ASSERT_NE(viewer, nullptr);
        seen = viewer->objectName();
        viewer->close();
    });
    w->menuBar()->findChild<QAction*>("Help")->trigger();
    EXPECT_EQ(seen, "FrmGuida");
    // The topic is read after the viewer has closed, so the key has to outlast it.
    EXPECT_EQ(HelpTopicKey(), "DiffractionMTF");
}

// "ERROR!" and the last good plots stay, with their table.
TEST_F(MtfFieldWindow, AFailedPlotKeepsThePictures) {
    test::CommitCookeTriplet();
    FrmMTFfield* w = open();
    ASSERT_NE(w, nullptr);
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    // The picture and the curve are copied before the failing plot; a reference would only compare
    // the window's state with itself.
    const QImage shown = w->picture(2)->image();
    const std::vector<double> curve = (*w->result())[2].tangential;
    // Typed on the sheet without an update there: the plot reads the field angle itself, and 80 is
    // enough to make it fail.
    TheSheet().Txtangolo.setText("80");
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        test::Click(w, "Command1");
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen().front().prompt, "ERROR!");
    }
    EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible());
    EXPECT_EQ(w->picture(2)->image(), shown);
    ASSERT_NE(w->result(), nullptr);
    EXPECT_EQ((*w->result())[2].tangential, curve);
    EXPECT_FALSE(test::ControlText(w, "LblStatus").isEmpty());
    // The table still matches the kept result, so the button stays enabled here, unlike after an
    // option click.
    EXPECT_TRUE(w->textButton()->isEnabled());
}

} // namespace
} // namespace voran
