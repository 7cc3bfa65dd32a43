// "Sagitta Table" and "   Aberration Allowances for current design": one
// window, two text reports written on its own surface, in the mode the
// opening command chose; rewritten on every activation and on Update.
#pragma once

#include <vector>

#include "analysis/gui/analysis_window.h"
#include "analysis/layout/sagitta.h"

class QScrollArea;

namespace voran {

class DrawingSurface;
class LensDataSheet;
class TextPrinter;

class FrmSagitta : public AnalysisWindow {
    Q_OBJECT
public:
    explicit FrmSagitta(LensDataSheet& sheet, QWidget* parent = nullptr);

    // The report: 1 the sagitta table, 2 the allowances; any other writes
    // nothing. Writes the report of the new mode.
    void setMode(int mode);
    int mode() const { return SagittaMode_; }
    void MnuUpdate_Click() { Form_Activate(); }

    DrawingSurface* surface() const { return surface_; }
    TextPrinter& printer() const { return *printer_; }

protected:
    void Form_Activate() override;
    void Form_Resize() override;

private:
    // Writes the report of the mode from what the last activation computed,
    // on a page as large as the view and the text.
    void writeReport();
    void WriteSagittaTable();
    void WriteAllowances();

    LensDataSheet& sheet_;
    int SagittaMode_ = 0;
    QScrollArea* scroll_;
    DrawingSurface* surface_;
    TextPrinter* printer_;
    bool written_ = false; // the report was computed (and keptDesign is its design)
    std::vector<SagittaRow> sags_;
    AllowanceResult allowances_;
};

} // namespace voran
