// "FOOT PRINT  Diagram": the beam's footprint on one surface, drawn over the
// surface's clear aperture, green for the rays that reach it and grey for
// the rays clipped there or before, with the per cent clipped.
#pragma once

#include "analysis/gui/analysis_window.h"
#include "analysis/layout/footprint.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

class DrawingSurface;
class LensDataSheet;

class FrmFootPrint : public AnalysisWindow {
    Q_OBJECT
public:
    explicit FrmFootPrint(LensDataSheet& sheet, QWidget* parent = nullptr);

    // "Plot   Foot Print".
    void Command1_Click() { PlotFootprint(true); }

    const FootprintResult& result() const { return result_; }
    DrawingSurface* picture() const { return Picture1_; }

protected:
    void Form_Resize() override;
    void computeOnOpening() override { PlotFootprint(false); }

private:
    // Computes and draws; a refused entry or a failed trace is told in a
    // message box when `tell`, else on the picture (on opening).
    void PlotFootprint(bool tell);
    void draw();

    LensDataSheet& sheet_;
    QLineEdit* Text1_;
    QComboBox* ComboField_;
    QPushButton* Command1_;
    QLabel* Label4_;
    DrawingSurface* Picture1_;
    FootprintResult result_;
    bool shown_ = false; // the picture shows result_
    QString failure_;    // else the failure it tells, if any
};

} // namespace voran
