// "Total Field Spot-Diagram": nine spot diagrams, the field's x and y each
// at minus, zero and plus the full field, each about its own chief ray on a
// common scale, the whole pupil traced.
#pragma once

#include <QColor>
#include <array>
#include <vector>

#include "analysis/gui/analysis_window.h"
#include "analysis/spot/spot_cells.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

class DrawingSurface;
class LensDataSheet;

class FrmTotalFieldSpot : public AnalysisWindow {
    Q_OBJECT
public:
    explicit FrmTotalFieldSpot(LensDataSheet& sheet, QWidget* parent = nullptr);

    void Command1_Click(); // "UPDATE SPOT"
    void Command2_Click(); // "AutoFocus"
    WavelengthChecks* wavelengths() const { return checks_; }
    DrawingSurface* picture(int k) const { return Picture1_[static_cast<std::size_t>(k)]; }
    const SpotCellsResult& result() const { return result_; }
    // Computations run so far.
    int computations() const { return computations_; }

protected:
    void showHelp() override;
    void afterPrint() override { ComputeTotalFieldSpot(); }
    void Form_Activate() override;
    void Form_Resize() override { DrawSpots(); }
    void computeOnOpening() override { ComputeTotalFieldSpot(); }

private:
    // What the nine pictures are drawn with besides the cells, read when
    // they are computed.
    struct SpotsLook {
        double plotScale = 1;
        QColor fore;
        bool airy = false;
        double fieldDegrees = 0; // the field's size, both angles together
        std::vector<int> traced; // the slots traced, in the result's order
        int done = 0;            // the field points traced
        bool failed = false;     // the next one failed
    };
    void ComputeTotalFieldSpot();
    // The last computation's spots, at the pictures' present size.
    void DrawSpots();
    // Spot k of them on picture `p`, cleared; throws what the drawing throws.
    void drawSpot(DrawingSurface& p, int k, const Design& design, bool finite);

    LensDataSheet& sheet_;
    std::array<DrawingSurface*, 9> Picture1_{};
    QPushButton *Command1_, *Command2_;
    WavelengthChecks* checks_;
    QComboBox *Comboraggi_, *Combo1_;
    QLineEdit *TxtScala_, *Txtrcpf_, *Txtbflattuale_;
    QCheckBox* CheckAiry_;
    QLabel *Label31_, *Lbl_bflriferimento_, *Label4_;
    int density_ = 13;
    bool SpotsComputed_ = false;
    int computations_ = 0;
    SpotCellsResult result_;
    SpotsLook look_;
    bool drawn_ = false; // the pictures show result_
};

} // namespace voran
