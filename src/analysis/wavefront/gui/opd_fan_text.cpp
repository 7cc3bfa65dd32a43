/*
 * Writes four tables of optical path differences through a TextPrinter, either onto a scrolling
 * page or onto paper. Both ways share WriteFirstTables, WriteTable and WriteRows, so the rows are
 * laid out alike; they differ in the heading, the page break before the fourth table and the end
 * of the document. The dialog fills its page in the constructor and runs the paper version when
 * the user asks to print.
 */
#include "analysis/wavefront/gui/opd_fan_text.h"

#include <QAction>
#include <QMenuBar>
#include <QVBoxLayout>

#include "common/number_text.h"
#include "platform/message_box.h"
#include "platform/printing.h"
#include "platform/program_printer.h"
#include "platform/scroll_page.h"
#include "platform/text_printer.h"
#include "platform/twips.h"

namespace voran {

namespace {

// A table number: a blank before it unless negative, a zero before the
// point, a blank after it: 100 -> " 100 ", -0.0125 -> "-0.0125 ", 0 -> " 0 ".
PrintItem TableNumber(double v) {
    return PrintItem(QString::fromStdString((v < 0 ? "" : " ") + PlainDouble(v) + " "));
}

void WriteRows(TextPrinter& p, const OpdFanData& data, bool sagittal) {
    for (int z = 0; z < data.zonesPerFan; ++z) {
        std::vector<PrintItem> items{Zone(), TableNumber(OpdFanZonePercent(data, z))};
        for (int k = 1; k <= kMaxWavelengths; ++k) {
            const auto v = OpdFanTableValue(data, sagittal, k, z);
            // Columns lie 14 apart: k = 1 starts at 29, k = 2 at 43, k = 6 at 99. The tab is an
            // absolute position, so a missing value leaves its cell empty without shifting the
            // later wavelengths.
            items.push_back(Tab(14 * (k + 1) + 1));
            if (v) items.push_back(TableNumber(*v));
        }
        p.Print(items);
    }
}

// One table from its underlined title: the column heads when asked, then a row per zone.
void WriteTable(TextPrinter& p, const char* title, const OpdFanData& data, bool sagittal,
                bool heads = false) {
    p.setUnderline(true);
    p.Print({Zone(), Zone(), title});
    p.setUnderline(false);
    p.Print();
    if (heads) {
        // Six heads written out by hand, while WriteRows loops to kMaxWavelengths; the two have to
        // change together.
        p.Print({Zone(), "%Zone", Zone(), "W.L.1", Zone(), "W.L.2", Zone(), "W.L.3", Zone(),
                 "W.L.4", Zone(), "W.L.5", Zone(), "W.L.6"});
        p.Print();
        p.Print();
    }
    WriteRows(p, data, sagittal);
}

// The first three tables, from the first title line.
void WriteFirstTables(TextPrinter& p, const OpdFanData& onAxis, const OpdFanData& fullField) {
    WriteTable(p, "TANGENTIAL OPD (On Axis)", onAxis, false, true);
    p.Print();
    WriteTable(p, "SAGITTAL OPD (On Axis)", onAxis, true);
    p.Print();
    WriteTable(p, "TANGENTIAL OPD (Full Field)", fullField, false);
}

} // namespace

// With 21 zones the first table takes 26 lines (title, empty line, heads, two empty lines, rows)
// and the others 23 each; one empty line before each table brings the total to 99.
void WriteOpdFanTables(TextPrinter& p, const OpdFanData& onAxis, const OpdFanData& fullField) {
    p.Clear();
    p.Print();
    WriteFirstTables(p, onAxis, fullField);
    p.Print();
    WriteTable(p, "SAGITTAL OPD (Full Field)", fullField, true);
}

void PrintOpdFanTables(TextPrinter& p, const OpdFanData& onAxis, const OpdFanData& fullField) {
    p.Print();
    p.setBold(true);
    p.Print({Zone(), Zone(), Zone(), "Optical Path Difference Data (waves)"});
    p.setBold(false);
    p.Print();
    WriteFirstTables(p, onAxis, fullField);
    // The last table always starts a page of its own.
    p.NewPage();
    p.Print();
    p.Print();
    WriteTable(p, "SAGITTAL OPD (Full Field)", fullField, true);
    p.EndDocument();
}

// Keeps its own copies of both data sets, so printing later does not depend on the caller's still
// existing.
FrmOPDfanText::FrmOPDfanText(const OpdFanData& onAxis, const OpdFanData& fullField, QWidget* parent)
    : QDialog(parent), onAxis_(onAxis), fullField_(fullField) {
    setObjectName(QStringLiteral("FrmOPDfanText"));
    setWindowTitle(QStringLiteral("OPD data  (Tangential  and Sagittal)"));
    // Closing hides the dialog without deleting it; its lifetime stays with the code that created
    // it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* menu = new QMenuBar(this);
    layout->setMenuBar(menu);
    MnuExit_ = menu->addAction(QStringLiteral("&Exit"));
    MnuExit_->setObjectName(QStringLiteral("MnuExit"));
    connect(MnuExit_, &QAction::triggered, this, &FrmOPDfanText::MnuExit_Click);
    MnuPrint_ = menu->addAction(QStringLiteral("&Print"));
    MnuPrint_->setObjectName(QStringLiteral("MnuPrint"));
    connect(MnuPrint_, &QAction::triggered, this, &FrmOPDfanText::MnuPrint_Click);
    picOuter_ = new ScrollPage(13000, 33000, this);
    layout->addWidget(picOuter_);
    resize(TwipsSize(9300, 7500));
    WriteOpdFanTables(picOuter_->printer(), onAxis, fullField);
}

bool FrmOPDfanText::MnuPrint_Click() {
    if (MsgBox(QStringLiteral("Do you want to print this window?"), MsgButtons::YesNo) ==
        MsgResult::No)
        return false;
    QPrinter& printer = CurrentPrinter();
    if (!ChoosePrinter(printer, this)) return false;
    try {
        // The paper is set up inside the try block, so a failure there is reported like one
        // midway. The tables are written afresh from the stored copies, not taken from the page on
        // screen.
        TextPrinter paper(PrinterPages(printer));
        PrintOpdFanTables(paper, onAxis_, fullField_);
        return true;
    } catch (const std::exception& e) {
        ReportPrintFailure(e, QStringLiteral("Print Error"));
        return false;
    }
}

} // namespace voran
