#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtEndian>
#include <filesystem>
#include <gtest/gtest.h>

#include "common/errors.h"
#include "gui_test_support.h"
#include "platform/capture.h"
#include "platform/drawing_surface.h"
#include "platform/printing.h"
#include "platform/program_printer.h"
#include "scratch_mount.h"
#include "scripted_dialogs.h"

namespace voran {
namespace {

using test::ScriptedBoxes;
using test::ScriptedDialogs;

// An analysis-like window: a menu bar over a drawing surface, in an MDI area.
struct WindowFixture : ::testing::Test {
    QMdiArea area;
    QWidget* window = nullptr;
    QMenuBar* menu = nullptr;
    DrawingSurface* picture = nullptr;
    QMdiSubWindow* sub = nullptr;
    QTemporaryDir dir;

    void SetUp() override {
        window = new QWidget;
        window->setObjectName(QStringLiteral("frmspot"));
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        menu = new QMenuBar;
        menu->addMenu(QStringLiteral("&Print"));
        layout->setMenuBar(menu);
        picture = new DrawingSurface;
        picture->setObjectName(QStringLiteral("Picturespot"));
        layout->addWidget(picture);
        area.resize(900, 700);
        sub = area.addSubWindow(window);
        sub->resize(Width(), Height());
        area.show();
        picture->Scale(0, 0, 1, 1);
        picture->FilledBox(0.25, 0.25, 0.75, 0.75, QColor(255, 0, 0));
    }
    virtual int Width() { return 400; }
    virtual int Height() { return 300; }
    QString Path(const QString& name) { return QDir(dir.path()).filePath(name); }
    // Runs the print command answering Yes and printing to a PDF file.
    PrintOutcome PrintToPdf(const QString& pdf, const std::function<void()>& prepare = {});
};

TEST_F(WindowFixture, CapturesTakeTheWholeWindowOrItsClientArea) {
    const QImage whole = CaptureFormWindow(window);
    EXPECT_EQ(whole.size(), sub->size()); // frame and title bar included
    const QImage client = CaptureFormClient(window);
    EXPECT_EQ(client.width(), window->width());
    EXPECT_EQ(client.height(), window->height() - menu->height());
    // The client capture starts below the menu bar, on the picture.
    const QPoint centre = picture->geometry().center() - QPoint(0, menu->height());
    EXPECT_EQ(client.pixel(centre), qRgb(255, 0, 0));
}

TEST_F(WindowFixture, SavedBitmapReadsBackAtTheWindowsOuterSize) {
    ScriptedDialogs dialogs;
    dialogs.chooseFile(Path(QStringLiteral("spot")));
    ASSERT_TRUE(SaveWindowBitmapCommand(window));
    const DialogRequest& req = dialogs.seen().at(0);
    EXPECT_EQ(req.kind, DialogKind::Save);
    EXPECT_EQ(req.title, QStringLiteral("Save Screen as Bitmap"));
    EXPECT_EQ(req.filters, QStringList{QStringLiteral("Bitmap Image (*.bmp)")});
    EXPECT_EQ(req.parent, window);
    // The default extension is added to a bare name.
    QImage back(Path(QStringLiteral("spot.BMP")), "BMP");
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), sub->size());
    test::SaveScreenshot(window, QStringLiteral("frmspot_capture"));
}

TEST_F(WindowFixture, SavingOverAFileAsksFirst) {
    const QString name = Path(QStringLiteral("old.bmp"));
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    ScriptedDialogs dialogs;
    dialogs.chooseFile(name).chooseFile(name);
    ScriptedBoxes boxes;
    boxes.answer(MsgResult::No).answer(MsgResult::Yes);

    EXPECT_FALSE(SaveWindowBitmapCommand(window));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));
    f.close();
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_TRUE(boxes.seen()[0].prompt.contains(QStringLiteral("already exists")));
    EXPECT_EQ(boxes.seen()[0].buttons, MsgButtons::YesNo);

    EXPECT_TRUE(SaveWindowBitmapCommand(window));
    EXPECT_EQ(QImage(name, "BMP").size(), sub->size());
}

TEST_F(WindowFixture, FailedWriteIsReportedAndCancelIsQuiet) {
    ScriptedDialogs dialogs;
    dialogs.chooseFile(Path(QStringLiteral("missing/folder/spot.bmp"))).cancel();
    ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    EXPECT_FALSE(SaveWindowBitmapCommand(window));
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_TRUE(
        boxes.seen()[0].prompt.startsWith(QStringLiteral("The picture could not be saved")));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("missing/folder/spot.bmp"))));
    // A cancelled dialog writes nothing and says nothing.
    EXPECT_FALSE(SaveWindowBitmapCommand(window));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(FitPictureRect, FillsTheWidthOrTheHeightFromTheTopLeft) {
    const struct {
        QSizeF picture, page;
        QRectF expect;
    } cases[] = {
        {{400, 300}, {800, 600}, {0, 0, 800, 600}}, // same aspect: fills exactly
        {{400, 100}, {800, 600}, {0, 0, 800, 200}}, // wider: touches left and right
        {{100, 400}, {800, 600}, {0, 0, 150, 600}}, // taller: touches top and bottom
        {{300, 300}, {600, 800}, {0, 0, 600, 600}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitPictureRect(c.picture, c.page), c.expect);
    EXPECT_THROW(FitPictureRect({100, 0}, {800, 600}), MathError);
    EXPECT_THROW(FitPictureRect({100, 100}, {800, 0}), MathError);
    EXPECT_EQ(PictureOrientation({300, 300}), QPageLayout::Portrait);
    EXPECT_EQ(PictureOrientation({300, 301}), QPageLayout::Portrait);
    EXPECT_EQ(PictureOrientation({301, 300}), QPageLayout::Landscape);
}

// What a PDF page holds: the page size in points and the image's rectangle in
// the printer's device pixels (Qt draws the image with "a 0 0 d e f cm"
// followed by "w 0 0 -h 0 h cm /ImN Do").
struct PdfPage {
    int pages = 0;
    QSizeF media;
    QRectF image;
};

PdfPage ReadPdf(const QString& fileName) {
    PdfPage out;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QByteArray pdf = f.readAll();
    out.pages = static_cast<int>(pdf.count("/Type /Page\n"));
    const QRegularExpression media(QStringLiteral("/MediaBox \\[0 0 ([\\d.]+) ([\\d.]+)\\]"));
    if (auto m = media.match(QString::fromLatin1(pdf)); m.hasMatch())
        out.media = {m.captured(1).toDouble(), m.captured(2).toDouble()};
    const QRegularExpression draw(QStringLiteral(
        "([-\\d.]+) 0 0 ([-\\d.]+) ([-\\d.]+) ([-\\d.]+) cm\\s+(\\d+) 0 0 -(\\d+) 0 \\d+ cm /Im"));
    for (qsizetype pos = 0; (pos = pdf.indexOf("/FlateDecode", pos)) >= 0;) {
        const qsizetype s = pdf.indexOf("stream\n", pos) + 7, e = pdf.indexOf("endstream", s);
        QByteArray z(4, 0);
        qToBigEndian<quint32>(1u << 24, z.data());
        const QString content = QString::fromLatin1(qUncompress(z + pdf.mid(s, e - s)));
        if (auto m = draw.match(content); m.hasMatch()) {
            const double a = m.captured(1).toDouble(), d = m.captured(2).toDouble();
            out.image = QRectF(m.captured(3).toDouble(), m.captured(4).toDouble(),
                               a * m.captured(5).toDouble(), d * m.captured(6).toDouble());
        }
        pos = e;
    }
    return out;
}

PrintOutcome WindowFixture::PrintToPdf(const QString& pdf, const std::function<void()>& prepare) {
    ScriptedBoxes boxes;
    boxes.answer(MsgResult::Yes);
    ScriptedDialogs dialogs;
    dialogs.printToPdf(pdf);
    const PrintOutcome outcome = PrintWindowCommand(window, prepare);
    EXPECT_EQ(boxes.seen().at(0).prompt, QStringLiteral("Do you want to print this window?"));
    EXPECT_EQ(dialogs.seen().at(0).kind, DialogKind::Printer);
    return outcome;
}

TEST_F(WindowFixture, PrintsTheClientAreaOnOneLandscapePageFittedToIt) {
    const QString pdf = Path(QStringLiteral("print.pdf"));
    int prepared = 0;
    EXPECT_EQ(PrintToPdf(pdf, [&] { ++prepared; }), PrintOutcome::Printed);
    EXPECT_EQ(prepared, 1);

    const PdfPage page = ReadPdf(pdf);
    EXPECT_EQ(page.pages, 1);
    EXPECT_GT(page.media.width(), page.media.height()); // landscape
    // As wide as the printable area, the client area's aspect kept, at its top-left.
    const QPrinter& printer = CurrentPrinter();
    const QSize client = CaptureFormClient(window).size();
    EXPECT_NEAR(page.image.x(), 0, 0.01);
    EXPECT_NEAR(page.image.y(), 0, 0.01);
    EXPECT_NEAR(page.image.width(), printer.width(), 0.5);
    EXPECT_NEAR(page.image.height(), printer.width() * client.height() / double(client.width()),
                0.5);
}

struct TallWindowFixture : WindowFixture {
    int Width() override { return 300; }
    int Height() override { return 500; }
};

TEST_F(TallWindowFixture, TallWindowPrintsPortraitTouchingTopAndBottom) {
    const QString pdf = Path(QStringLiteral("tall.pdf"));
    ASSERT_EQ(PrintToPdf(pdf), PrintOutcome::Printed);
    const PdfPage page = ReadPdf(pdf);
    EXPECT_EQ(page.pages, 1);
    EXPECT_LT(page.media.width(), page.media.height());
    const QSize client = CaptureFormClient(window).size();
    const QPrinter& printer = CurrentPrinter();
    // The client area is relatively taller than the page here.
    ASSERT_GT(client.height() / double(client.width()), printer.height() / double(printer.width()));
    EXPECT_NEAR(page.image.height(), printer.height(), 0.5);
    EXPECT_NEAR(page.image.width(), printer.height() * client.width() / double(client.height()),
                0.5);
}

TEST_F(WindowFixture, PrintCanBeDeclinedCancelledOrFail) {
    ScriptedBoxes boxes;
    ScriptedDialogs dialogs;
    int prepared = 0;
    auto prepare = [&] { ++prepared; };
    boxes.answer(MsgResult::No);
    EXPECT_EQ(PrintWindowCommand(window, prepare), PrintOutcome::Declined);
    EXPECT_EQ(prepared, 0);
    EXPECT_TRUE(dialogs.seen().empty());

    boxes.answer(MsgResult::Yes);
    dialogs.cancel();
    EXPECT_EQ(PrintWindowCommand(window, prepare), PrintOutcome::Cancelled);

    // A printer that cannot start the page: the reason follows the caption.
    boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
    const QString nowhere = Path(QStringLiteral("no/such/folder/x.pdf"));
    dialogs.printToPdf(nowhere);
    EXPECT_EQ(PrintWindowCommand(window, prepare), PrintOutcome::Failed);
    EXPECT_EQ(boxes.seen().back().prompt, QStringLiteral("Print Error!\n\nCannot write ") +
                                              nowhere +
                                              QStringLiteral(": No such file or directory"));
    EXPECT_TRUE(boxes.allAnswered());
}

TEST(PrintPictureFitPage, EmptyPictureFailsBeforeThePrinterIsTouched) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    QTemporaryDir dir;
    printer.setOutputFileName(QDir(dir.path()).filePath(QStringLiteral("empty.pdf")));
    EXPECT_THROW(PrintPictureFitPage(printer, QImage()), MathError);
    EXPECT_FALSE(QFile::exists(printer.outputFileName()));
}

// The three ways a window prints: its picture fitted to the page, its picture
// at its size on the screen, and lines of text over as many pages as they take.
struct PrintRoute {
    const char* name;
    std::function<PrintOutcome(QWidget*)> run;
};

const PrintRoute kPrintRoutes[] = {
    {"fitted", [](QWidget* w) { return PrintWindowCommand(w); }},
    {"screen size", [](QWidget* w) { return PrintWindowAtScreenSize(w); }},
    {"text",
     [](QWidget* w) {
         return PrintTextCommand(w, [](TextPrinter& p) {
             for (int i = 0; i < 150; ++i)
                 p.Print({Zone(), QStringLiteral("line %1 of the table").arg(i)});
         });
     }},
};

QByteArray Contents(const QString& fileName) {
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// Prints `window` by `route` into `pdf`, the question answered Yes; returns
// the outcome and, in `said`, the box that followed (empty when none).
PrintOutcome PrintInto(const PrintRoute& route, QWidget* window, const QString& pdf,
                       QString* said) {
    ScriptedBoxes boxes;
    boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
    ScriptedDialogs dialogs;
    dialogs.printToPdf(pdf);
    const PrintOutcome outcome = route.run(window);
    *said = boxes.seen().size() > 1 ? boxes.seen().back().prompt : QString();
    return outcome;
}

// A PDF that does not fit on the disk: the older file of that name stays as
// it was, nothing is left beside it, and the message says why.
TEST_F(WindowFixture, APdfOnAFullDiskKeepsTheOlderFileAndSaysWhy) {
    test::ScratchDisk disk(64);
    if (!disk.mounted()) GTEST_SKIP() << "a small file system of its own needs root";
    const QString pdf = QString::fromStdString(disk.file("print.pdf"));
    const QByteArray older = "%PDF-1.4 the older print\n" + QByteArray(2000, 'o');
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(older);
    }
    disk.Fill("filler");
    for (const PrintRoute& route : kPrintRoutes) {
        QString said;
        EXPECT_EQ(PrintInto(route, window, pdf, &said), PrintOutcome::Failed) << route.name;
        EXPECT_EQ(said, QStringLiteral("Print Error!\n\nCannot write ") + pdf +
                            QStringLiteral(": No space left on device"))
            << route.name;
        EXPECT_EQ(Contents(pdf), older) << route.name;
        EXPECT_EQ(disk.entries(), 2) << route.name << ": no half-written file left";
    }
}

// A folder that takes no new file, and a device in place of the file: the
// print fails before anything is made and says why; the device is untouched.
TEST_F(WindowFixture, APdfThatCannotBeWrittenSaysWhy) {
    test::ReadOnlyFolder folder([](const std::filesystem::path&) {});
    for (const PrintRoute& route : kPrintRoutes) {
        if (folder.available()) {
            const QString pdf = QString::fromStdString(folder.file("print.pdf"));
            QString said;
            EXPECT_EQ(PrintInto(route, window, pdf, &said), PrintOutcome::Failed) << route.name;
            EXPECT_EQ(said, QStringLiteral("Print Error!\n\nCannot write ") + pdf +
                                QStringLiteral(": ") + QString::fromStdString(folder.reason()))
                << route.name;
            EXPECT_EQ(folder.entries(), 0) << route.name;
        }
        QString said;
        EXPECT_EQ(PrintInto(route, window, QStringLiteral("/dev/full"), &said),
                  PrintOutcome::Failed)
            << route.name;
        EXPECT_EQ(said, QStringLiteral("Print Error!\n\nCannot write /dev/full: it is a device, "
                                       "not a file"))
            << route.name;
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    }
}

// A picture saved into a folder that takes no new file says why, and leaves
// the file there as it was.
TEST_F(WindowFixture, ABitmapThatCannotBeWrittenSaysWhy) {
    test::ReadOnlyFolder folder([](const std::filesystem::path& p) {
        QFile f(QString::fromStdString((p / "old.bmp").string()));
        if (f.open(QIODevice::WriteOnly)) f.write("keep me");
    });
    if (!folder.available()) GTEST_SKIP() << "no read-only folder to be had";
    for (const char* name : {"old.bmp", "new.bmp"}) {
        const QString file = QString::fromStdString(folder.file(name));
        ScriptedDialogs dialogs;
        dialogs.chooseFile(file);
        ScriptedBoxes boxes;
        if (QFile::exists(file)) boxes.answer(MsgResult::Yes); // replace it
        boxes.answer(MsgResult::Ok);
        EXPECT_FALSE(SaveWindowBitmapCommand(window)) << name;
        EXPECT_EQ(boxes.seen().back().prompt, QStringLiteral("The picture could not be saved as ") +
                                                  file + QStringLiteral(".\n\nCannot write ") +
                                                  file + QStringLiteral(": ") +
                                                  QString::fromStdString(folder.reason()));
    }
    EXPECT_EQ(Contents(QString::fromStdString(folder.file("old.bmp"))), QByteArray("keep me"));
    EXPECT_EQ(folder.entries(), 1);
}

// Names as long as the file system allows save and print, and replace an
// older file of the same name.
TEST_F(WindowFixture, NamesOfUpTo255BytesSaveAndPrint) {
    for (const int length : {242, 250, 255}) {
        const QString bmp = Path(QString(length - 4, QLatin1Char('b')) + QStringLiteral(".bmp"));
        const QString pdf = Path(QString(length - 4, QLatin1Char('p')) + QStringLiteral(".pdf"));
        for (int pass = 0; pass < 2; ++pass) { // the second replaces the first
            {
                ScriptedDialogs dialogs;
                dialogs.chooseFile(bmp);
                ScriptedBoxes boxes;
                if (pass == 1) boxes.answer(MsgResult::Yes);
                EXPECT_TRUE(SaveWindowBitmapCommand(window)) << length;
            }
            EXPECT_EQ(QImage(bmp, "BMP").size(), sub->size()) << length;
            EXPECT_EQ(PrintToPdf(pdf), PrintOutcome::Printed) << length;
            EXPECT_TRUE(Contents(pdf).startsWith("%PDF")) << length;
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << length;
        QFile::remove(bmp);
        QFile::remove(pdf);
    }
}

} // namespace
} // namespace voran
