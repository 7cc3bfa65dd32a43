// The two geometric MTF windows: "Geometric MTF " at three field points and
// "Geometric  Through/Focus  MTF" at three focus positions of the full field.
// They share their frame: the wavelength boxes, the reference and actual
// back focus, the image-surface radius, the design name, the geometric
// Auto-Focus and the text command, which lists the window's own last plot.
// A plot is computed whole before anything is drawn; a failure says why and
// leaves the pictures and the table as they were.
#pragma once

#include <array>
#include <optional>

#include "analysis/diffraction/geometric_mtf.h"
#include "analysis/gui/analysis_window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

class DrawingSurface;
class LensDataSheet;

class GeometricMtfWindow : public AnalysisWindow {
    Q_OBJECT
public:
    void Command1_Click(); // the plot
    void Command2_Click(); // "Geom. MTF  Text": the table of the last plot, modal
    void Command3_Click(); // "Auto-Focus", then the plot

    WavelengthChecks* wavelengths() const { return checks_; }
    QPushButton* textButton() const { return Command2_; }
    // The last plot's three blocks; none before the first plot.
    const std::array<GeometricMtfResult, 3>* result() const {
        return result_ ? &*result_ : nullptr;
    }

protected:
    GeometricMtfWindow(LensDataSheet& sheet, const QString& objectName, const QString& caption,
                       const AnalysisFrame& frame, QWidget* parent);

    // The three computations of a plot with the window's choices.
    virtual std::vector<GeometricMtfSettings> plotSettings() = 0;
    // The plot's computations succeeded: what plotSettings read is now the plot's.
    virtual void plotAccepted() {}
    virtual void drawPlots() = 0;
    virtual const std::array<const char*, 3>& tableTitles() const = 0;

    void Form_Activate() override;
    void Form_Resize() override { drawPlots(); }

    LensDataSheet& sheet() const { return sheet_; }
    const Design& design() const;
    // The settings every computation shares: the checked slots and the image
    // surface, "Actual  B.F.L." 0 (or empty) meaning the reference.
    GeometricMtfSettings baseSettings() const;

    QLineEdit *Text1_, *Text2_;
    QLabel *Label3_, *Label15_;
    QPushButton *Command1_, *Command2_, *Command3_;
    WavelengthChecks* checks_;

private:
    LensDataSheet& sheet_;
    std::optional<std::array<GeometricMtfResult, 3>> result_;
};

class FrmMTFGeoField : public GeometricMtfWindow {
    Q_OBJECT
public:
    explicit FrmMTFGeoField(LensDataSheet& sheet, QWidget* parent = nullptr);

    DrawingSurface* picture(int k) const { return pictures_[static_cast<std::size_t>(k)]; }
    // The caption text for the pointer at (x, y) of a plot.
    void Picture_MouseMove(double x, double y);

protected:
    std::vector<GeometricMtfSettings> plotSettings() override;
    void drawPlots() override;
    const std::array<const char*, 3>& tableTitles() const override {
        return kGeometricFieldTitles;
    }

private:
    std::array<DrawingSurface*, 3> pictures_{}; // Picture1..Picture3
};

class FrmMTFGeotfocus : public GeometricMtfWindow {
    Q_OBJECT
public:
    explicit FrmMTFGeotfocus(LensDataSheet& sheet, QWidget* parent = nullptr);

    DrawingSurface* picture() const { return Picture1_; }
    QLineEdit* defocusBox() const { return Text3_; }

protected:
    std::vector<GeometricMtfSettings> plotSettings() override;
    void plotAccepted() override { plottedStep_ = step_; }
    void drawPlots() override;
    const std::array<const char*, 3>& tableTitles() const override {
        return kGeometricFocusTitles;
    }

private:
    DrawingSurface* Picture1_;
    QLineEdit* Text3_;
    float step_ = 0, plottedStep_ = 0; // the defocus step read, and the last plot's
};

} // namespace voran
