// "Vignetting Plot": the per cent of a pupil grid's rays clipped anywhere in
// the system at nine field points from the axis to the full field, as a
// curve and as a table; recomputed on every activation, Update and resize.
#pragma once

#include "analysis/gui/analysis_window.h"
#include "analysis/layout/vignetting.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace voran {

class DrawingSurface;
class LensDataSheet;

class FrmVign : public AnalysisWindow {
    Q_OBJECT
public:
    explicit FrmVign(LensDataSheet& sheet, QWidget* parent = nullptr);

    // "Update": the whole analysis again.
    void Command1_Click() { Form_Activate(); }

    const VignettingPlotResult& result() const { return result_; }
    DrawingSurface* plot() const { return Picture1_; }
    DrawingSurface* table() const { return Picture2_; }

protected:
    QString helpTopic() const override { return QStringLiteral("Vignetting"); }
    void Form_Activate() override;

private:
    int gridDensity() const;
    void drawPlot();
    void drawTable();

    LensDataSheet& sheet_;
    QLabel* Label16_;
    DrawingSurface *Picture1_, *Picture2_;
    QRadioButton *Option1_, *Option2_, *Option3_;
    QPushButton* Command1_;
    VignettingPlotResult result_;
};

} // namespace voran
