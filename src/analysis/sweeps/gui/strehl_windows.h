// The two Strehl sweep windows: "Strehl Ratio versus Focus Shift" (21 image
// planes either side of a centre, at one design wavelength) and "Strehl
// Ratio versus WaveLength" (41 wavelengths with a spectrum strip that colours
// the curve). Both plot and list on demand only (Update, or AutoFocus then
// Update); a failure says why and keeps the previous plot and table.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "analysis/diffraction/gui/diffraction_frame.h"
#include "analysis/gui/analysis_window.h"
#include "analysis/sweeps/strehl_sweep.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace voran {

class DrawingSurface;
class LensDataSheet;

// What the two windows share: the focus boxes, the buttons, the plot, the
// table, the progress bar, the read-out in the caption and the rule that an
// activation refills the boxes only when the design's reference focus or
// wavelengths changed since they were last filled, so a typed value or an
// AutoFocus result survives switching windows and message boxes.
class StrehlWindow : public AnalysisWindow {
    Q_OBJECT
public:
    void Command1_Click(); // Update: the sweep
    void Command2_Click(); // AutoFocus, then the sweep

    // The last completed sweep; none before the first.
    const StrehlSweepResult* result() const { return result_ ? &*result_ : nullptr; }
    DrawingSurface* plot() const { return Picture1_; }

protected:
    struct Texts {
        QString caption, restCaption, helpTitle, helpText, command1;
        int widthTwips = 11500, heightTwips = 7410;
    };
    StrehlWindow(LensDataSheet& sheet, const QString& objectName, DiffractionFrameRow row,
                 const Texts& texts, QWidget* parent);

    const Design& design() const;
    // The sweep with the window's settings; throws what the core throws.
    virtual StrehlSweepResult computeSweep() const = 0;
    virtual int autoFocusSlot() const = 0;
    // Fills the boxes from the design: the focus boxes when the reference
    // focus changed, the wavelength boxes when the wavelengths did.
    virtual void fillBoxes(bool focusChanged, bool wavelengthsChanged) = 0;
    // The caption while the pointer is over the plot at (x, y).
    virtual QString readout(double x, double y) const = 0;
    // The curve's colour at a wavelength, for the wavelength sweep.
    virtual std::function<QColor(float)> curveColours() const { return {}; }
    // Before the plot is drawn (the strip repaints itself).
    virtual void beforePlot() {}

    void Form_Activate() override;
    void Form_Resize() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // The number at the start of `box`'s text, 0 when there is none.
    static double Number(const QLineEdit* box);

    QLabel *Label3_, *Label4_, *Label5_, *Label8_;
    QLineEdit* Text4_;
    QPushButton *Command1_, *Command2_;
    DrawingSurface* Picture1_;
    QPlainTextEdit* Text3_;
    QProgressBar* ProgressBar1_;

private:
    void RunStrehlSweep();
    void drawResult();

    LensDataSheet& sheet_;
    QString restCaption_;
    std::optional<StrehlSweepResult> result_;
    // What the boxes were last filled from.
    std::optional<double> filledBfl_;
    std::optional<std::array<float, 7>> filledWavelengths_;
};

class FrmStrehlVSFocus : public StrehlWindow {
    Q_OBJECT
public:
    explicit FrmStrehlVSFocus(LensDataSheet& sheet, QWidget* parent = nullptr);
    WavelengthOptions* wavelengths() const { return options_; }

protected:
    StrehlSweepResult computeSweep() const override;
    int autoFocusSlot() const override;
    void fillBoxes(bool focusChanged, bool wavelengthsChanged) override;
    QString readout(double x, double y) const override;

private:
    WavelengthOptions* options_;
    QLineEdit* Text1_; // Defocus, mm
};

class FrmStrehlVSWaveL : public StrehlWindow {
    Q_OBJECT
public:
    explicit FrmStrehlVSWaveL(LensDataSheet& sheet, QWidget* parent = nullptr);
    DrawingSurface* strip() const { return Picture5_; }

protected:
    StrehlSweepResult computeSweep() const override;
    int autoFocusSlot() const override { return 1; }
    void fillBoxes(bool focusChanged, bool wavelengthsChanged) override;
    QString readout(double x, double y) const override;
    std::function<QColor(float)> curveColours() const override;
    void beforePlot() override;
    void Form_Resize() override;

private:
    QLineEdit *Text1_, *Text2_; // short and long wavelength, micrometres
    DrawingSurface* Picture5_;
};

} // namespace voran
