// "MATRIX  Spot-Diagram": one column per design wavelength, shortest first,
// by three field points, every spot of a row about the row's chief ray at
// the reference wavelength, with a scale marker or each column's Airy disc.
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

class FrmMatrix : public AnalysisWindow {
    Q_OBJECT
public:
    explicit FrmMatrix(LensDataSheet& sheet, QWidget* parent = nullptr);

    void CmdEsMatrix_Click(); // "Update  MATRIX "
    void Command1_Click();    // "Auto Focus"
    DrawingSurface* picture() const { return Picture6_; }
    const SpotCellsResult& result() const { return result_; }

protected:
    void showHelp() override;
    void Form_Activate() override;

private:
    void RunMatrix();
    bool DrawCells();
    void DrawAgain();
    void DrawMarkers(const std::array<int, kMaxWavelengths>& columnOfSlot, double plotScale,
                     const QColor& colour);

    LensDataSheet& sheet_;
    DrawingSurface* Picture6_;
    QPushButton *CmdEsMatrix_, *Command1_;
    QComboBox *Combo1_, *Comboraggi_, *Combo2_;
    QLineEdit *Txtattualematrix_, *Text4_, *Txtscalamatrix_;
    QLabel *Label8_, *Lbl_bflriferimento_;
    std::array<QLabel*, 6> Label4_{}, Label31_{}; // under the columns
    std::array<QLabel*, 3> fieldKinds_{};         // bottom row first: Label23, Label22, Label21
    std::array<QLabel*, 3> fieldValues_{};        // Label18, Label16, Label15
    std::array<QLabel*, 3> heights_{};            // Label29, Label24, Label25
    int density_ = 13;
    SpotCellsResult result_;
    // How result_ is drawn: its slots, the column of each slot, the scale.
    std::vector<int> slots_;
    std::array<int, kMaxWavelengths> columnOfSlot_{};
    double plotScale_ = 1;
    int marker_ = 0; // the marker list's choice at the last update
    int rowsTraced_ = 0;
    bool shownOnce_ = false; // an update drew the picture
};

} // namespace voran
