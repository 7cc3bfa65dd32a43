// "Multi Spot-Diagram   (through Focus/Field)": fifteen spot cells, five
// image distances about the actual back focal length by three field points,
// with a scale marker over them.
#pragma once

#include <array>
#include <vector>

#include "analysis/gui/analysis_window.h"
#include "analysis/spot/spot_cells.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

class DrawingSurface;
class LensDataSheet;

class Frmmultispot : public AnalysisWindow {
    Q_OBJECT
public:
    explicit Frmmultispot(LensDataSheet& sheet, QWidget* parent = nullptr);

    void Cmdmultispot_Click(); // "Update  Multi-SPOT"
    void Command1_Click();     // "Auto Focus"
    WavelengthChecks* wavelengths() const { return checks_; }
    DrawingSurface* picture() const { return Picture6_; }
    const SpotCellsResult& result() const { return result_; }

protected:
    QString helpTopic() const override { return QStringLiteral("MultiSpotDiagram"); }
    void Form_Activate() override;

private:
    void UpdateMultiSpot();
    void ComputeMultiSpot();
    bool DrawCells();
    void DrawMarker(double plotScale);

    LensDataSheet& sheet_;
    DrawingSurface* Picture6_;
    QPushButton *Cmdmultispot_, *Command1_;
    WavelengthChecks* checks_;
    QComboBox *Comboraggi_, *Combo1_, *Combo2_;
    QLineEdit *Txtscalamultispot_, *Txtattualemultispot_, *Text4_, *Txtscostamento_;
    QLabel *Lbl_bflriferimento_, *Label20_;
    std::array<QLabel*, 5> columnTexts_{}; // Label8, Label13, Label9, Label14, Label10
    std::array<QLabel*, 3> fieldKinds_{};  // bottom row first: Label23, Label22, Label21
    std::array<QLabel*, 3> fieldValues_{}; // Label18, Label16, Label15
    std::array<QLabel*, 3> heights_{};     // Label29, Label24, Label25
    int density_ = 13;
    bool FormReady_ = false;
    double plotScale_ = 0.002;
    double markerScale_ = 0.002; // the zoom the marker was last drawn at
    SpotCellsResult result_;
    std::vector<int> slots_; // the wavelength slots of result_'s cells
    int rowsTraced_ = 0;
    bool shownOnce_ = false; // an update drew the picture
};

} // namespace voran
