/*
 * Shows an MTF table in a scrolling page and prints it on request. The dialog holds two table
 * builders, one for the screen and one for paper, and WriteMtfTable sends the lines of either to a
 * TextPrinter. The screen table is built once, in the constructor, while the paper table is built
 * when it is printed.
 */
#include "analysis/diffraction/gui/mtf_text_window.h"

#include <QAction>
#include <QMenuBar>
#include <QVBoxLayout>

#include "platform/printing.h"
#include "platform/scroll_page.h"
#include "platform/text_printer.h"
#include "platform/twips.h"

namespace voran {

namespace {
// The page: wider and taller than the longest table.
constexpr double kPageWidth = 13000, kPageHeight = 33000; // twips
} // namespace

void WriteMtfTable(TextPrinter& p, const std::vector<MtfTableLine>& lines) {
    std::vector<PrintItem> items;
    for (const MtfTableLine& line : lines) {
        items.clear();
        for (std::size_t k = 0; k < line.items.size(); ++k) {
            // A line {A, B} prints as zone, A, zone, B, or as A, zone, B when it starts from the
            // margin.
            if (k > 0 || !line.fromMargin) items.push_back(Zone());
            items.push_back(PrintItem(line.items[k]));
        }
        p.Print(items);
    }
}

// Without a paper builder, paper_ becomes a copy of screen_. It reads the member because the
// parameter has already been moved from, so screen_ must be declared before paper_.
FrmMTFText::FrmMTFText(MtfTextKind kind, TableBuilder screen, TableBuilder paper, QWidget* parent)
    : QDialog(parent), screen_(std::move(screen)), paper_(paper ? std::move(paper) : screen_) {
    const bool diffraction = kind == MtfTextKind::Diffraction;
    setObjectName(diffraction ? QStringLiteral("FrmMTFText") : QStringLiteral("FrmMTFGeoText"));
    setWindowTitle(diffraction ? QStringLiteral("Diffrection MTF data")
                               : QStringLiteral("Geometric MTF data"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* menu = new QMenuBar(this);
    layout->setMenuBar(menu);
    Exit_ = menu->addAction(QStringLiteral("Exit"));
    Exit_->setObjectName(QStringLiteral("Exit"));
    connect(Exit_, &QAction::triggered, this, &FrmMTFText::Exit_Click);
    Print_ = menu->addAction(QStringLiteral("Print"));
    Print_->setObjectName(QStringLiteral("Print"));
    connect(Print_, &QAction::triggered, this, &FrmMTFText::Print_Click);
    picOuter_ = new ScrollPage(kPageWidth, kPageHeight, this);
    layout->addWidget(picOuter_);
    resize(TwipsSize(9300, 7500));
    TextPrinter& p = picOuter_->printer();
    p.Clear();
    if (screen_) WriteMtfTable(p, screen_());
}

bool FrmMTFText::Print_Click() {
    return PrintTextCommand(this, [this](TextPrinter& paper) {
               if (paper_) WriteMtfTable(paper, paper_());
           }) == PrintOutcome::Printed;
}

} // namespace voran
