// "Diffraction Through/Focus  MTF": the diffraction MTF of the full field at
// one wavelength for three image planes, the typed distance plus the defocus
// step, itself, and minus the step, drawn as the three planes of the oblique
// through-focus view.
#pragma once

#include <array>
#include <optional>

#include "analysis/diffraction/mtf.h"
#include "analysis/wavefront/gui/wavefront_window.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace voran {

class DrawingSurface;

class FrmMTFtfocus : public WavefrontWindow {
    Q_OBJECT
public:
    explicit FrmMTFtfocus(LensDataSheet& sheet, QWidget* parent = nullptr);

    void Command1_Click();     // "MTF Plot  "
    void Cmdautofocus_Click(); // the on-axis wavefront focus, then the plot

    // The last plot's three positions (BFL + d, BFL, BFL - d); none before
    // the first plot.
    const std::array<DiffractionMtfResult, 3>* result() const {
        return result_ ? &*result_ : nullptr;
    }
    DrawingSurface* picture() const { return Picture1_; }
    QLineEdit* defocusBox() const { return Text3_; }

protected:
    void runUpdate() override { Command1_Click(); }
    void Form_Activate() override;
    void Form_Resize() override { DrawPlot(); }

private:
    void DrawPlot();

    DrawingSurface* Picture1_;
    std::array<QRadioButton*, 4> grid_{}; // Option7..Option10
    QPushButton* Command1_;
    QLineEdit* Text3_;
    QLabel* Label8_;
    QProgressBar* ProgressBar1_;
    std::optional<std::array<DiffractionMtfResult, 3>> result_;
    double plottedStep_ = 0;
};

} // namespace voran
