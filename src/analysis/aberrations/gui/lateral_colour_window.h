// "Lateral  Color": the distance on the image plane between the chief rays
// of the shortest and the longest design wavelength over eleven field steps,
// as a curve and a table.
#pragma once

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

class FrmLatCol : public AnalysisWindow {
    Q_OBJECT
public:
    explicit FrmLatCol(LensDataSheet& sheet, QWidget* parent = nullptr);
    ~FrmLatCol() override;

    void Command1_Click() { RunLateralColour(); } // UPDATE
    // Traces and shows the curve and the table; one wavelength gets a note
    // instead, and a failure clears both and says so in the table.
    void RunLateralColour();

    DrawingSurface* curve() const { return PictureLatCol_; }
    DrawingSurface* table() const { return Picturetextlatcol_; }
    TextPrinter& tablePrinter() { return *printer_; }
    // What the pictures show now; none after a failure.
    const std::optional<LateralColourResult>& result() const { return result_; }
    int computations() const { return computations_; }
    // The wavelength range written under the curve.
    const QString& rangeText() const { return range_; }

protected:
    void Form_Activate() override;
    void Form_Resize() override;

private:
    void clearPictures();
    // The curve and the table of `r`, or the note of a monochromatic design.
    void drawResult(const LateralColourResult& r);
    void drawCurve(const LateralColourResult& r);
    void drawTable(const LateralColourResult& r);

    LensDataSheet& sheet_;
    QLabel *Label1_, *Label6_, *Label3_;
    QLineEdit* Text1_;
    QPushButton* Command1_;
    DrawingSurface *Picturetextlatcol_, *PictureLatCol_;
    std::unique_ptr<TextPrinter> printer_;
    std::optional<LateralColourResult> result_;
    QString range_;
    QString failure_; // why the last computation failed, while no result is shown
    int computations_ = 0;
};

} // namespace voran
