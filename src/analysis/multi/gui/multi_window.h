// "Multi-Analisys Plot": six analyses of the design side by side (layout,
// spherical aberration and spot diagram above; MTF, field curvature and
// distortion below), redrawn on every resize, "&Update" and settings
// "UPDATE" with the three settings the window keeps for the run; and
// "Multi-Analisys Settings", the dialog that edits them.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "analysis/gui/analysis_window.h"
#include "analysis/multi/multi_analysis.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace voran {

class DrawingSurface;
class LensDataSheet;

class FrmMultiAnl : public AnalysisWindow {
    Q_OBJECT
public:
    explicit FrmMultiAnl(LensDataSheet& sheet, QWidget* parent = nullptr);
    ~FrmMultiAnl() override;

    // The settings kept from one opening to the next (0 at the start of a run).
    static MultiSettings& stored();

    // Stores the three settings (a slot of 0 as 1) and redraws every pane.
    // The spot pane writes a spot scale of 0 back as 1 into `spotScale`.
    void MULTIANL(float& bfl, std::int16_t& wavelengthSlot, float& spotScale);
    // Whether the user typed the focus the settings apply next: a typed
    // focus is kept at a commit, one the program wrote follows the design.
    void setFocusTyped(bool typed) { focusTyped_ = typed; }
    void Update_Click();
    void Settings_Click();

    DrawingSurface* picture(int k) const { return pictures_[static_cast<std::size_t>(k - 1)]; }
    const MultiLayoutPane& layoutPane() const { return layout_; }
    const MultiSphericalPane& sphericalPane() const { return spherical_; }
    const MultiSpotPane& spotPane() const { return spot_; }
    const MultiMtfPane& mtfPane() const { return mtf_; }
    const MultiFieldCurvaturePane& fieldCurvaturePane() const { return fieldCurvature_; }
    const MultiDistortionPane& distortionPane() const { return distortion_; }

protected:
    void Form_Resize() override;
    void computeOnOpening() override { computeForSize(); }

private:
    void Form_Unload();
    // What a resize computes: a slot of 0 as 1, a focus of 0 as the
    // reference back focus, then every pane.
    void computeForSize();
    void placePictures();
    // Each pane computed, then painted from what it keeps.
    void PlotLayout2D();
    void PlotLongSpherical(double bfl);
    void PlotSpotDiagram(double bfl, float& spotScale);
    void PlotDiffractionMTF(double imageDistance, int slot);
    void PlotFieldCurvature(float bfl, int slot);
    void PlotDistortion();
    void PaintLayout2D();
    void PaintLongSpherical();
    void PaintSpotDiagram();
    void PaintDiffractionMTF();
    void PaintFieldCurvature();
    void PaintDistortion();

    LensDataSheet& sheet_;
    std::array<DrawingSurface*, 6> pictures_{};
    MultiLayoutPane layout_;
    MultiSphericalPane spherical_;
    MultiSpotPane spot_;
    MultiMtfPane mtf_;
    MultiFieldCurvaturePane fieldCurvature_;
    MultiDistortionPane distortion_;
    DiffractionMtfScratch mtfScratch_; // kept: a redraw reuses its storage
    QSize layoutSize_; // the layout pane's size when its view was computed
    int panesComputed_ = 0;            // panes of the last drawing, in their order (none yet)
    bool focusTyped_ = false;
};

class FrmSettings1 : public QDialog {
    Q_OBJECT
public:
    FrmSettings1(LensDataSheet& sheet, FrmMultiAnl& window, QWidget* parent = nullptr);

    // Focuses if asked, redraws the window with the settings and closes; a
    // failed focus or a number beyond single precision says why and leaves
    // the dialog open.
    void Command1_Click();

    QLineEdit* Text1() const { return Text1_; }
    QLineEdit* Text2() const { return Text2_; }
    WavelengthOptions* wavelengths() const { return options_; }

private:
    LensDataSheet& sheet_;
    FrmMultiAnl& window_;
    QLineEdit *Text1_, *Text2_;
    QLabel* Label3_;
    WavelengthOptions* options_;
    QRadioButton *Option7_, *Option8_, *Option9_;
};

} // namespace voran
