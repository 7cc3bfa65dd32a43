// "Chromatic Focal Shift  ( B.F.L. Shift vs WaveLength)": the back-focus
// shift over 21 wavelengths of a typed range, drawn in the colours of the
// visible spectrum beside the list of wavelengths and shifts, with the focal
// range and the diffraction-limited range; and the export of the last
// result as a ".CFS" file.
#pragma once

#include <optional>

#include "analysis/aberrations/focal_shift.h"
#include "analysis/gui/analysis_window.h"
#include "platform/common_dialog.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

class DrawingSurface;
class LensDataSheet;

class FrmCFS : public AnalysisWindow {
    Q_OBJECT
public:
    explicit FrmCFS(LensDataSheet& sheet, QWidget* parent = nullptr);

    // "Update ": computes and draws; a glass the catalogs do not know is
    // also said in a message box.
    void Command1_Click() { RunFocalShift(true); }
    // Computes and draws; a failure shows a note in place of the curve and
    // keeps the last complete result for the export.
    void RunFocalShift(bool askedFor = false);
    // "&ExportTo Aberrator": asks, lets the user choose the file, writes it.
    void ExportToAberrator_Click();

    DrawingSurface* curve() const { return Picture1_; }
    DrawingSurface* list() const { return Picture2_; }
    DrawingSurface* spectrum() const { return Picture3_; }
    QAction* exportAction() const { return export_; }
    // The last complete result; none before the first.
    const std::optional<FocalShiftResult>& result() const { return result_; }
    // Whether the curve shows that result (false after a failure).
    bool current() const { return current_; }

protected:
    void Form_Resize() override;
    void computeOnOpening() override { RunFocalShift(); }
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Text3_Change();
    void Picture1_MouseMove(double x, double y);
    void drawCurve(const FocalShiftResult& r);
    void drawList(const FocalShiftResult& r);
    void drawSpectrum();

    LensDataSheet& sheet_;
    QLineEdit *Text1_, *Text2_, *Text3_, *Text4_, *TxtScala_;
    QLabel *Label6_, *Label7_, *Label13_;
    QPushButton* Command1_;
    DrawingSurface *Picture1_, *Picture2_, *Picture3_;
    QAction* export_ = nullptr;
    clsCommonDialog CommonDialog1;
    std::optional<FocalShiftResult> result_;
    bool current_ = false;
    QString failure_; // why the last computation failed, while the curve is not current
};

} // namespace voran
