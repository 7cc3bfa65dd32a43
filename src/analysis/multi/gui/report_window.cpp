#include "analysis/multi/gui/report_window.h"

#include <QFontMetricsF>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "analysis/gui/design_commits.h"
#include "model/lens_data_sheet.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "platform/printing.h"
#include "platform/program_printer.h"
#include "platform/scroll_page.h"
#include "platform/text_printer.h"
#include "platform/twips.h"

namespace voran {

namespace {

constexpr double kPageWidth = 13000, kPageHeight = 37000; // twips
constexpr double kTopMargin = 50;                         // twips

PrintItem ToPrintItem(const ReportItem& item) {
    switch (item.kind) {
    case ReportItem::Kind::Zone: return Zone();
    case ReportItem::Kind::Tab: return Tab(item.column);
    case ReportItem::Kind::Text: break;
    }
    return PrintItem(item.text);
}

// A separator's text: a blank and '=' characters.
bool IsRuleText(const QString& s) {
    return s.size() > 1 && s.startsWith(QLatin1Char(' ')) &&
           s.count(QLatin1Char('=')) == s.size() - 1;
}

bool IsRule(const ReportLine& line) {
    return line.items.size() == 1 && line.items[0].kind == ReportItem::Kind::Text &&
           IsRuleText(QString::fromStdString(line.items[0].text));
}

// The right edge of the widest text on the page that is not a rule, pixels.
double WidestText(const DrawingSurface& page) {
    double right = 0;
    for (const DrawnText& t : page.drawnTexts())
        if (!IsRuleText(t.text)) right = std::max(right, t.box.right());
    return right;
}

// On the screen a rule runs as far as the widest line and no further: the
// carried font's '=' is wider than the one its characters were counted for.
// The rule keeps at most its own characters.
void FitRules(std::vector<ReportLine>& lines, const QFont& font, double widest) {
    const QFontMetricsF fm(font);
    for (ReportLine& line : lines) {
        if (!IsRule(line)) continue;
        std::string& rule = line.items[0].text;
        while (rule.size() > 2 && fm.horizontalAdvance(QString::fromStdString(rule)) > widest)
            rule.pop_back();
    }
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
      sheet_(sheet), mark_(new OutOfDateCaption(this)),
      picOuter_(new ScrollPage(kPageWidth, kPageHeight, body())) {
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
    // Wide enough to show the page's lines whole beside the vertical bar (in
    // the carried font they run past the designed width); the page scrolls down.
    BuildPage();
    const int lines = std::min(static_cast<int>(std::ceil(WidestText(*picOuter_->canvas()))) + 2,
                               TwipsToPixels(kPageWidth));
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, picOuter_);
    const double needed = PixelsToTwips(lines + bar + 2 * picOuter_->frameWidth());
    setSizeTwips(static_cast<int>(std::ceil(std::max(10400.0, needed))), 7600);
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

bool FrmReport::editsOutdated() const { return mark_->outOfDate(); }

void FrmReport::BuildPage() {
    std::vector<ReportLine> lines =
        BuildDataReport(sheet_.design(), ReadReportSheet(sheet_), ReportTarget::Page);
    mark_->markUpToDate();
    TextPrinter& p = picOuter_->printer();
    DrawingSurface* page = picOuter_->canvas();
    p.Clear();
    p.setPositionTwips(0, kTopMargin);
    WriteReportLines(p, lines);
    FitRules(lines, page->font(), WidestText(*page));
    // A long design makes the page longer, and a wide line wider, rather
    // than losing text.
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
