// "Geometric Point Spread Function (3D Energy Distribution)": the passed
// rays of a square pupil grid counted in 30 x 30 cells over the spot, shown
// as an isometric surface the user turns with three scroll bars.
#pragma once

#include "analysis/gui/analysis_window.h"
#include "analysis/spot/geometric_psf.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;

namespace voran {

class DrawingSurface;
class LensDataSheet;

class Frmpsf : public AnalysisWindow {
    Q_OBJECT
public:
    explicit Frmpsf(LensDataSheet& sheet, QWidget* parent = nullptr);

    void Command1_Click(); // "Update PSF"
    void Command2_Click(); // AutoFocus
    // Redraws the view from the last counts at the scroll bars' angles.
    void DrawSurface();

    WavelengthChecks* wavelengths() const { return checks_; }
    DrawingSurface* picture() const { return Picture1_; }
    // The last update that counted something; empty before.
    const GeometricPsfResult& result() const { return result_; }

protected:
    void Form_Activate() override;
    void showHelp() override;
    // Printing keeps the view's colours.
    void setPrintLook(bool) override {}

private:
    void RunGeometricPsf();
    void ShowCounts();

    LensDataSheet& sheet_;
    DrawingSurface* Picture1_;
    QPushButton *Command1_, *Command2_;
    QComboBox *Comboraggi_, *ComboField_, *Combo1_, *Combo2_;
    WavelengthChecks* checks_;
    QLineEdit *Txtrcpf_, *Txtbflattuale_;
    QLabel *Lbl_bflrif_, *Label5_, *Label7_, *Label13_;
    QLabel *Label8_, *Label20_, *Label21_;
    QScrollBar *HScroll1_, *HScroll2_, *HScroll3_;
    QProgressBar* ProgressBar1_;
    int density_ = 16;
    bool computing_ = false;
    GeometricPsfResult result_;
    GeometricPsfResult scratch_; // computed into, so its landing buffer is kept
};

} // namespace voran
