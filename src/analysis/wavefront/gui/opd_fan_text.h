// "OPD data  (Tangential  and Sagittal)": the four OPD fan tables (tangential
// and sagittal, on axis and at full field) on a scrolling text page, opened
// modally by the fan window's "OPD Fans TEXT".
#pragma once

#include <QDialog>

#include "analysis/wavefront/opd_fans.h"

class QAction;

namespace voran {

class ScrollPage;
class TextPrinter;

// Writes the four tables: a title per table, the column heads once, one row
// per zone ("%Zone", then "W.L.1" .. "W.L.6"); an empty cell for a vignetted
// zone. 99 lines for 21 zones.
void WriteOpdFanTables(TextPrinter& p, const OpdFanData& onAxis, const OpdFanData& fullField);
// The same tables on paper: an empty line and the bold heading "Optical Path
// Difference Data (waves)" first, the fourth table on a page of its own; then
// the document is sent. Throws PrintError when the printer fails.
void PrintOpdFanTables(TextPrinter& p, const OpdFanData& onAxis, const OpdFanData& fullField);

class FrmOPDfanText : public QDialog {
    Q_OBJECT
public:
    FrmOPDfanText(const OpdFanData& onAxis, const OpdFanData& fullField, QWidget* parent = nullptr);

    ScrollPage* page() const { return picOuter_; }
    QAction* exitAction() const { return MnuExit_; }
    QAction* printAction() const { return MnuPrint_; }

    void MnuExit_Click() { close(); }
    // Asks, lets the user choose the printer, prints the tables held by the
    // view; "Print Error" when the printer fails. True when printed.
    bool MnuPrint_Click();

private:
    OpdFanData onAxis_, fullField_;
    ScrollPage* picOuter_;
    QAction *MnuExit_, *MnuPrint_;
};

} // namespace voran
