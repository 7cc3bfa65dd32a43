// "Simulated Color Diffraction Image": the diffraction image of a star on
// axis or at full field, computed at four wavelengths and painted as one
// colour picture at the typed zoom. Computes only on "UPDATE" and after the
// on-axis Auto-Focus; a failure leaves the last picture as it was.
#pragma once

#include <optional>

#include "analysis/diffraction/colour_image.h"
#include "analysis/wavefront/gui/wavefront_window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace voran {

class DrawingSurface;

class FrmVisualPSF : public WavefrontWindow {
    Q_OBJECT
public:
    explicit FrmVisualPSF(LensDataSheet& sheet, QWidget* parent = nullptr);

    void Command1_Click();     // "UPDATE"
    void Cmdautofocus_Click(); // best on-axis RMS wavefront at slot 1, then "UPDATE"

    // The image shown; none before the first update.
    const ColourImageResult* result() const { return result_ ? &*result_ : nullptr; }
    // The view it is painted at.
    const ColourImageView& view() const { return view_; }
    DrawingSurface* picture() const { return Picture1_; }

protected:
    void runUpdate() override { Command1_Click(); }
    void Form_Activate() override;
    void Form_Resize() override;

private:
    // Reads the zoom (refused before anything is computed), computes, and
    // only on success paints; the progress display is hidden either way.
    void RunColourImage();
    ColourImageSettings settings() const;
    void DrawColourImage();
    void showProgress(int passesDone);

    QComboBox* ComboField_;
    QLineEdit* TxtZoom_;
    QPushButton* Command1_;
    DrawingSurface* Picture1_;
    QProgressBar *ProgressBar1_, *ProgressBar2_;
    QLabel *Label6_, *Label7_;
    std::optional<ColourImageResult> result_;
    ColourImageView view_;
    ColourImageScratch scratch_; // its storage serves every update
};

} // namespace voran
