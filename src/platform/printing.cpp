#include "platform/printing.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <memory>
#include <string_view>

#include "common/file_access.h"
#include "platform/capture.h"
#include "platform/common_dialog.h"
#include "platform/message_box.h"
#include "platform/program_printer.h"

namespace voran {

QPageLayout::Orientation PictureOrientation(const QSize& picture) {
    return picture.height() >= picture.width() ? QPageLayout::Portrait : QPageLayout::Landscape;
}

QRectF FitPictureRect(const QSizeF& picture, const QSizeF& printable) {
    if (picture.height() == 0 || printable.height() == 0)
        throw MathError(MathFailure::DivisionByZero, "picture or page of zero height");
    const double rPic = picture.width() / picture.height();
    const double rPage = printable.width() / printable.height();
    if (rPic >= rPage) return {0, 0, printable.width(), printable.width() / rPic};
    return {0, 0, printable.height() * rPic, printable.height()};
}

namespace {

// Where a print job's pages go: the printer itself, or, when the printer
// prints to a file, a PDF made in memory with the printer's page and
// resolution. That PDF replaces the file only once it is whole and written, so
// a job that fails half-way (a full disk, a folder that refuses it) leaves an
// older file as it was and names the system's reason.
class PrintJob {
public:
    explicit PrintJob(QPrinter& printer) : printer_(printer), target_(printer.outputFileName()) {
        QPaintDevice* device = &printer;
        if (!target_.isEmpty()) {
            // A file that cannot be written fails before the pages are made.
            try {
                CheckReplaceable(target_.toStdString());
            } catch (const FileAccessError& e) {
                throw PrintError(e.what());
            }
            buffer_.open(QIODevice::WriteOnly);
            pdf_ = std::make_unique<QPdfWriter>(&buffer_);
            pdf_->setPageLayout(printer.pageLayout());
            pdf_->setResolution(printer.resolution());
            pdf_->setPdfVersion(printer.pdfVersion());
            pdf_->setTitle(printer.docName());
            pdf_->setCreator(printer.creator());
            device = pdf_.get();
        }
        if (!painter_.begin(device)) throw PrintError("the printer could not start the page");
    }
    ~PrintJob() {
        if (!painter_.isActive()) return;
        // Nothing half-printed goes out: the printer drops the job, a file
        // keeps what it held.
        if (!pdf_) printer_.abort();
        painter_.end();
    }
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    QPainter& painter() { return painter_; }
    QPaintDevice& device() { return pdf_ ? static_cast<QPaintDevice&>(*pdf_) : printer_; }
    int resolution() const { return pdf_ ? pdf_->resolution() : printer_.resolution(); }
    // A printer set to grey prints grey, on paper or in a file.
    bool grey() const { return printer_.colorMode() == QPrinter::GrayScale; }
    QColor ink(const QColor& c) const {
        if (!grey()) return c;
        const int g = qGray(c.rgb());
        return QColor(g, g, g, c.alpha());
    }
    QImage ink(const QImage& picture) const {
        return grey() ? picture.convertToFormat(QImage::Format_Grayscale8) : picture;
    }

    void newPage() {
        const bool ok = pdf_ ? pdf_->newPage() : printer_.newPage();
        if (!ok) throw PrintError("the printer could not start a new page");
    }

    // Ends the document: sends the printer's job, or puts the PDF in place
    // of the file. Throws PrintError, with the system's reason for a file.
    void finish() {
        if (!painter_.end()) throw PrintError("the printer could not finish the document");
        if (!pdf_) {
            if (printer_.printerState() == QPrinter::Error)
                throw PrintError("the printer reported an error");
            return;
        }
        buffer_.close();
        if (buffer_.data().isEmpty()) throw PrintError("nothing was printed");
        const QByteArray& bytes = buffer_.data();
        try {
            ReplaceFile(target_.toStdString(), std::string_view(bytes.constData(), bytes.size()));
        } catch (const FileAccessError& e) {
            throw PrintError(e.what());
        }
    }

private:
    QPrinter& printer_;
    QString target_;
    QBuffer buffer_;
    std::unique_ptr<QPdfWriter> pdf_;
    QPainter painter_;
};

} // namespace

void PrintPictureFitPage(QPrinter& printer, const QImage& picture) {
    // An empty picture fails before the printer is touched.
    if (picture.height() == 0)
        throw MathError(MathFailure::DivisionByZero, "picture of zero height");
    printer.setPageOrientation(PictureOrientation(picture.size()));
    PrintJob job(printer);
    QPainter& painter = job.painter();
    // Plots are line art: keep every pixel rather than a lossy compression.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    // The painter's origin is the top-left corner of the printable area.
    const QRectF target =
        FitPictureRect(picture.size(), QSizeF(job.device().width(), job.device().height()));
    painter.drawImage(target, job.ink(picture));
    job.finish();
}

namespace {

class PrinterCanvas final : public TextCanvas {
public:
    explicit PrinterCanvas(QPrinter& printer) : job_(printer) {}
    QFont font() const override { return font_; }
    void setFont(const QFont& f) override { font_ = f; }
    QFontMetricsF metrics() const override { return QFontMetricsF(font_, &job_.device()); }
    QColor color() const override { return color_; }
    void setColor(const QColor& c) override { color_ = c; }
    QPointF position() const override { return at_; }
    void setPosition(const QPointF& at) override { at_ = at; }
    void write(const QString& text) override {
        const QFontMetricsF m = metrics();
        QPainter& painter = job_.painter();
        painter.setFont(font_);
        painter.setPen(job_.ink(color_));
        painter.drawText(QPointF(at_.x(), at_.y() + m.ascent()), text);
        at_.rx() += m.horizontalAdvance(text);
    }
    // Paper that is printed stays printed; only the position goes back.
    void clear() override { at_ = {}; }
    double twipsPerPixel() const override { return 1440.0 / job_.resolution(); }
    double pageHeight() const override { return job_.device().height(); }
    void newPage() override {
        job_.newPage();
        at_ = {};
    }
    void endDocument() override { job_.finish(); }

private:
    mutable PrintJob job_;
    QFont font_ = QApplication::font();
    QColor color_ = Qt::black;
    QPointF at_;
};

} // namespace

std::unique_ptr<TextCanvas> PrinterPages(QPrinter& printer) {
    return std::make_unique<PrinterCanvas>(printer);
}

bool ChoosePrinter(QPrinter& printer, QWidget* parent) {
    DialogRequest req;
    req.kind = DialogKind::Printer;
    req.parent = parent;
    req.printer = &printer;
    return ShowDialog(req).accepted;
}

void ReportPrintFailure(const std::exception& failure, const QString& caption) {
    MsgBox(QString::fromStdString(WithReason(caption.toStdString(), failure)));
}

PrintOutcome PrintWindowCommand(QWidget* window, const std::function<void()>& prepare,
                                bool reportFailure) {
    if (MsgBox(QStringLiteral("Do you want to print this window?"), MsgButtons::YesNo) ==
        MsgResult::No)
        return PrintOutcome::Declined;
    try {
        if (prepare) prepare();
        const QImage picture = CaptureFormClient(window);
        QPrinter& printer = CurrentPrinter();
        printer.setPageOrientation(PictureOrientation(picture.size()));
        if (!ChoosePrinter(printer, window)) return PrintOutcome::Cancelled;
        PrintPictureFitPage(printer, picture);
        return PrintOutcome::Printed;
    } catch (const std::exception& e) {
        if (reportFailure) ReportPrintFailure(e);
        return PrintOutcome::Failed;
    }
}

PrintOutcome PrintWindowAtScreenSize(QWidget* window) {
    if (MsgBox(QStringLiteral("Do you want to print this window?"), MsgButtons::YesNo) ==
        MsgResult::No)
        return PrintOutcome::Declined;
    try {
        const QImage picture = CaptureFormClient(window);
        if (picture.isNull()) throw PrintError("nothing to print");
        QPrinter& printer = CurrentPrinter();
        if (!ChoosePrinter(printer, window)) return PrintOutcome::Cancelled;
        PrintJob job(printer);
        job.painter().setRenderHint(QPainter::LosslessImageRendering);
        // Logical pixels of the screen to printer pixels, so the picture
        // keeps its size at any display scaling.
        const double scale = double(job.resolution()) / window->logicalDpiX();
        const QSizeF size = picture.deviceIndependentSize() * scale;
        job.painter().drawImage(QRectF(QPointF(0, 0), size), job.ink(picture));
        job.finish();
        return PrintOutcome::Printed;
    } catch (const std::exception& e) {
        ReportPrintFailure(e);
        return PrintOutcome::Failed;
    }
}

PrintOutcome PrintTextCommand(QWidget* window, const std::function<void(TextPrinter&)>& write) {
    if (MsgBox(QStringLiteral("Do you want to print this window?"), MsgButtons::YesNo) ==
        MsgResult::No)
        return PrintOutcome::Declined;
    QPrinter& printer = CurrentPrinter();
    if (!ChoosePrinter(printer, window)) return PrintOutcome::Cancelled;
    try {
        TextPrinter paper(PrinterPages(printer));
        write(paper);
        paper.EndDocument();
        return PrintOutcome::Printed;
    } catch (const std::exception& e) {
        ReportPrintFailure(e);
        return PrintOutcome::Failed;
    }
}

} // namespace voran
