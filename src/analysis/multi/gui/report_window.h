// "Data Report": the system data report on a scrolling page, rebuilt from the
// design whenever the window becomes active and when the design changes
// while it is in front (marked out of date behind); printed as text on the
// printer's pages, saved as a picture of the window.
#pragma once

#include <vector>

#include "analysis/multi/data_report.h"
#include "platform/child_window.h"

namespace voran {

class LensDataSheet;
class OutOfDateCaption;
class ScrollPage;
class TextPrinter;

// Writes the report's lines with the text printer: bold and underline per
// line, zones and tabs as the items place them.
void WriteReportLines(TextPrinter& p, const std::vector<ReportLine>& lines);

class FrmReport : public ChildWindow {
    Q_OBJECT
public:
    explicit FrmReport(LensDataSheet& sheet, QWidget* parent = nullptr);

    ScrollPage* page() const { return picOuter_; }
    // Builds the page from the design and the lens-data window.
    void BuildPage();
    // Asks, lets the user choose the printer and prints the report as text;
    // "Print ERROR!" when the printer fails. True when printed.
    bool PrintReport();

protected:
    void Form_Activate() override { BuildPage(); }
    bool editsOutdated() const override;
    void showEvent(QShowEvent* e) override;

private:
    LensDataSheet& sheet_;
    OutOfDateCaption* mark_;
    ScrollPage* picOuter_;
    bool placed_ = false;
};

} // namespace voran
