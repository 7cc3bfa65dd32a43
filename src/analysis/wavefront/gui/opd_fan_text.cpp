#include "analysis/wavefront/gui/opd_fan_text.h"

#include <QAction>
#include <QMenuBar>
#include <QVBoxLayout>

#include "common/number_text.h"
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

void WriteTitle(TextPrinter& p, const char* title) {
    p.Print();
    p.setUnderline(true);
    p.Print({Zone(), Zone(), title});
    p.setUnderline(false);
    p.Print();
}

void WriteRows(TextPrinter& p, const OpdFanData& data, bool sagittal) {
    for (int z = 0; z < data.zonesPerFan; ++z) {
        std::vector<PrintItem> items{Zone(), TableNumber(OpdFanZonePercent(data, z))};
        for (int k = 1; k <= kMaxWavelengths; ++k) {
            const auto v = OpdFanTableValue(data, sagittal, k, z);
            items.push_back(Tab(14 * (k + 1) + 1));
            if (v) items.push_back(TableNumber(*v));
        }
        p.Print(items);
    }
}

} // namespace

void WriteOpdFanTables(TextPrinter& p, const OpdFanData& onAxis, const OpdFanData& fullField) {
    p.Clear();
    WriteTitle(p, "TANGENTIAL OPD (On Axis)");
    p.Print({Zone(), "%Zone", Zone(), "W.L.1", Zone(), "W.L.2", Zone(), "W.L.3", Zone(), "W.L.4",
             Zone(), "W.L.5", Zone(), "W.L.6"});
    p.Print();
    p.Print();
    WriteRows(p, onAxis, false);
    WriteTitle(p, "SAGITTAL OPD (On Axis)");
    WriteRows(p, onAxis, true);
    WriteTitle(p, "TANGENTIAL OPD (Full Field)");
    WriteRows(p, fullField, false);
    WriteTitle(p, "SAGITTAL OPD (Full Field)");
    WriteRows(p, fullField, true);
}

FrmOPDfanText::FrmOPDfanText(const OpdFanData& onAxis, const OpdFanData& fullField, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FrmOPDfanText"));
    setWindowTitle(QStringLiteral("OPD data  (Tangential  and Sagittal)"));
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
    MnuPrint_->setEnabled(false); // printing the lines page by page comes with the printer's text output
    picOuter_ = new ScrollPage(13000, 33000, this);
    layout->addWidget(picOuter_);
    resize(TwipsSize(9300, 7500));
    WriteOpdFanTables(picOuter_->printer(), onAxis, fullField);
}

} // namespace voran
