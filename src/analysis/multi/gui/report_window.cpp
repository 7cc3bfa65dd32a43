#include "analysis/multi/gui/report_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "model/lens_data_sheet.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "platform/printing.h"
#include "platform/scroll_page.h"
#include "platform/text_printer.h"
#include "platform/twips.h"

namespace voran {

namespace {

constexpr double kPageWidth = 13000, kPageHeight = 37000; // twips
constexpr double kTopMargin = 50;                          // twips

PrintItem ToPrintItem(const ReportItem& item) {
    switch (item.kind) {
    case ReportItem::Kind::Zone: return Zone();
    case ReportItem::Kind::Tab: return Tab(item.column);
    case ReportItem::Kind::Text: break;
    }
    return PrintItem(item.text);
}

} // namespace

void WriteReportLines(TextPrinter& p, const std::vector<ReportLine>& lines) {
    std::vector<PrintItem> items;
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        const ReportLine& line = *it;
        p.setBold(line.bold);
        p.setUnderline(line.underline);
        if (line.table) {
            // Labels and values in the widest cell's room, in the table's font.
            std::vector<std::vector<QString>> rows;
            for (; it != lines.end() && it->table; ++it) {
                rows.emplace_back();
                for (const ReportItem& item : it->items)
                    if (item.kind == ReportItem::Kind::Text)
                        rows.back().push_back(QString::fromStdString(item.text));
            }
            p.PrintTable(rows);
            --it;
            continue;
        }
        items.clear();
        for (const ReportItem& item : line.items)
            items.push_back(ToPrintItem(item));
        p.Print(items);
    }
    p.setBold(false);
    p.setUnderline(false);
}

FrmReport::FrmReport(LensDataSheet& sheet, QWidget* parent)
    : ChildWindow(QStringLiteral("FrmReport"), QStringLiteral("Data Report"), parent),
      sheet_(sheet), picOuter_(new ScrollPage(kPageWidth, kPageHeight, body())) {
    addCommand("Exit", QStringLiteral("&Exit"), [this] { Exit_Click(); });
    addCommand("Print", QStringLiteral("&Print"), [this] { PrintReport(); });
    addCommand("SaveImage", QStringLiteral("&Save as bmp file"), [this] { SaveImage_Click(); });
    addWindowsMenu();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picOuter_);
    setSizeTwips(10400, 7600);
}

void FrmReport::showEvent(QShowEvent* e) {
    ChildWindow::showEvent(e);
    if (placed_) return;
    placed_ = true;
    // A third of the free room to the left and above.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = AreaOf(this);
    if (!sub || !area) return;
    const QSize free = area->viewport()->size() - sub->size();
    sub->move(std::max(0, free.width() / 3), std::max(0, free.height() / 3));
}

void FrmReport::BuildPage() {
    const std::vector<ReportLine> lines =
        BuildDataReport(sheet_.design(), ReadReportSheet(sheet_), ReportTarget::Page);
    TextPrinter& p = picOuter_->printer();
    // A long design makes the page longer, and a wide line wider, rather
    // than losing text.
    DrawingSurface* page = picOuter_->canvas();
    for (int pass = 0; pass < 3; ++pass) {
        p.Clear();
        p.setPositionTwips(0, kTopMargin);
        WriteReportLines(p, lines);
        const int high = static_cast<int>(std::ceil(p.position().y() + p.lineHeight()));
        double right = 0;
        for (const DrawnText& t : page->drawnTexts())
            right = std::max(right, t.box.right());
        const int wide = static_cast<int>(std::ceil(right)) + 2;
        if (high <= page->height() && wide <= page->width()) break;
        picOuter_->setPageHeight(std::max(high, page->height()));
        picOuter_->setPageWidth(std::max(wide, page->width()));
    }
}

bool FrmReport::PrintReport() {
    if (MsgBox(QStringLiteral("Do you want to print this window?"), MsgButtons::YesNo) ==
        MsgResult::No)
        return false;
    QPrinter& printer = CurrentPrinter();
    if (!ChoosePrinter(printer, this)) return false;
    try {
        // A report that fails half-way sends nothing (the pages' canvas drops
        // an unfinished job).
        TextPrinter paper(PrinterPages(printer));
        WriteReportLines(paper, BuildDataReport(sheet_.design(), ReadReportSheet(sheet_),
                                                ReportTarget::Printer));
        paper.EndDocument();
        return true;
    } catch (const std::exception& e) {
        ReportPrintFailure(e, QStringLiteral("Print ERROR!"));
        return false;
    }
}

} // namespace voran
