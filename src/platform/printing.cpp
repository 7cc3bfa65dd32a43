#include "platform/printing.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>

#include "platform/capture.h"
#include "platform/common_dialog.h"
#include "platform/message_box.h"

namespace voran {

QPrinter& CurrentPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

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

void PrintPictureFitPage(QPrinter& printer, const QImage& picture) {
    // An empty picture fails before the printer is touched.
    if (picture.height() == 0)
        throw MathError(MathFailure::DivisionByZero, "picture of zero height");
    printer.setPageOrientation(PictureOrientation(picture.size()));
    QPainter painter;
    if (!painter.begin(&printer)) throw PrintError("the printer could not start the page");
    // Plots are line art: keep every pixel rather than a lossy compression.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    // The painter's origin is the top-left corner of the printable area.
    const QRectF target = FitPictureRect(picture.size(), QSizeF(printer.width(), printer.height()));
    painter.drawImage(target, picture);
    if (!painter.end()) throw PrintError("the printer could not finish the page");
}

namespace {

class PrinterCanvas final : public TextCanvas {
public:
    explicit PrinterCanvas(QPrinter& printer) : printer_(printer) {
        if (!painter_.begin(&printer_)) throw PrintError("the printer could not start the page");
    }
    QFont font() const override { return font_; }
    void setFont(const QFont& f) override { font_ = f; }
    QFontMetricsF metrics() const override { return QFontMetricsF(font_, &printer_); }
    QColor color() const override { return color_; }
    void setColor(const QColor& c) override { color_ = c; }
    QPointF position() const override { return at_; }
    void setPosition(const QPointF& at) override { at_ = at; }
    void write(const QString& text) override {
        const QFontMetricsF m = metrics();
        painter_.setFont(font_);
        painter_.setPen(color_);
        painter_.drawText(QPointF(at_.x(), at_.y() + m.ascent()), text);
        at_.rx() += m.horizontalAdvance(text);
    }
    // Paper that is printed stays printed; only the position goes back.
    void clear() override { at_ = {}; }
    double twipsPerPixel() const override { return 1440.0 / printer_.resolution(); }
    double pageHeight() const override { return printer_.height(); }
    void newPage() override {
        if (!printer_.newPage()) throw PrintError("the printer could not start a new page");
        at_ = {};
    }
    void endDocument() override {
        if (!painter_.end()) throw PrintError("the printer could not finish the document");
    }

private:
    QPrinter& printer_;
    QPainter painter_;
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
    } catch (const std::exception&) {
        if (reportFailure) MsgBox(QStringLiteral("Print Error!"));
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
        QPainter painter;
        if (!painter.begin(&printer)) throw PrintError("the printer could not start the page");
        painter.setRenderHint(QPainter::LosslessImageRendering);
        // Screen pixels to printer pixels, so the picture keeps its size.
        const double scale = double(printer.resolution()) / window->logicalDpiX();
        painter.drawImage(QRectF(0, 0, picture.width() * scale, picture.height() * scale), picture);
        if (!painter.end()) throw PrintError("the printer could not finish the page");
        return PrintOutcome::Printed;
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("Print Error!"));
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
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("Print Error!"));
        return PrintOutcome::Failed;
    }
}

} // namespace voran
