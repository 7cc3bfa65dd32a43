// "Distortion": percent distortion over eleven field steps at the chosen
// wavelength and image plane, as a curve and a table, and the distorted
// image of a square grid over the field drawn over the ideal one.
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "analysis/aberrations/chief_ray_field.h"
#include "analysis/gui/analysis_window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

class DrawingSurface;
class LensDataSheet;
class TextPrinter;

class FrmDist : public AnalysisWindow {
    Q_OBJECT
public:
    explicit FrmDist(LensDataSheet& sheet, QWidget* parent = nullptr);
    ~FrmDist() override;

    void Command1_Click() { RunDistortion(); }  // UPDATE
    void MnuUpdate_Click() { RunDistortion(); } // "&Update"
    // Traces and shows the curve, table and grid; a failure clears all three
    // and says so in the table.
    void RunDistortion();

    WavelengthOptions* wavelengths() const { return options_; }
    DrawingSurface* curve() const { return PictureDist_; }
    DrawingSurface* table() const { return Picturetextdist_; }
    DrawingSurface* grid() const { return PictureGrid_; }
    TextPrinter& tablePrinter() { return *printer_; }
    // What the pictures show now; none after a failure.
    const std::optional<DistortionResult>& result() const { return result_; }
    int computations() const { return computations_; }

protected:
    void Form_Activate() override;
    void Form_Resize() override;

private:
    void drawCurve(const DistortionResult& r);
    void drawTable(const DistortionResult& r);
    void drawGrid(const DistortionGrid& g);

    LensDataSheet& sheet_;
    WavelengthOptions* options_;
    QLabel *Label3_, *Label6_;
    QLineEdit* Text1_;
    QPushButton* Command1_;
    DrawingSurface *Picturetextdist_, *PictureDist_, *PictureGrid_;
    std::unique_ptr<TextPrinter> printer_;
    std::optional<DistortionResult> result_;
    QString failure_; // why the last computation failed, while no result is shown
    int computations_ = 0;
};

} // namespace voran
