// "Field Curvature /Astigmatism": the table of the sagittal and tangential
// foci and the mean field radius over eleven field points, and the plot of
// the two field curves, at the chosen wavelength and image plane.
#pragma once

#include <optional>

#include "analysis/aberrations/field_curvature.h"
#include "analysis/gui/analysis_window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

class DrawingSurface;
class LensDataSheet;

class Frmcodding : public AnalysisWindow {
    Q_OBJECT
public:
    explicit Frmcodding(LensDataSheet& sheet, QWidget* parent = nullptr);

    void Command1_Click() { RunFieldCurvature(); } // UPDATE
    // Traces and shows the field; a failure clears the table and says so.
    void RunFieldCurvature();

    WavelengthOptions* wavelengths() const { return options_; }
    DrawingSurface* table() const { return Picture1_; }
    DrawingSurface* plot() const { return Picture2_; }
    // What the table and plot show now; none after a failure.
    const std::optional<FieldCurvatureResult>& result() const { return result_; }
    int computations() const { return computations_; }

protected:
    void Form_Activate() override;
    void Form_Resize() override;
    QString helpTopic() const override { return QStringLiteral("FieldCurvature"); }

private:
    void drawTable(const FieldCurvatureResult& r);
    void drawPlot(const FieldCurvatureResult& r, double scale);

    LensDataSheet& sheet_;
    WavelengthOptions* options_;
    QLabel *Label1_, *Label15_;
    QLineEdit *Text1_, *TxtScala_;
    QPushButton* Command1_;
    DrawingSurface *Picture1_, *Picture2_;
    std::optional<FieldCurvatureResult> result_;
    double plotScale_ = 0; // the plot's scale box when result_ was computed
    QString failure_;      // why the last computation failed, while no result is shown
    int computations_ = 0;
};

} // namespace voran
