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
#include <gtest/gtest.h>

#include "common/errors.h"
#include "gui_test_support.h"
#include "platform/capture.h"
#include "platform/drawing_surface.h"
#include "platform/printing.h"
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

    // A printer that cannot start the page.
    boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
    dialogs.printToPdf(Path(QStringLiteral("no/such/folder/x.pdf")));
    EXPECT_EQ(PrintWindowCommand(window, prepare), PrintOutcome::Failed);
    EXPECT_EQ(boxes.seen().back().prompt, QStringLiteral("Print Error!"));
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

} // namespace
} // namespace voran
