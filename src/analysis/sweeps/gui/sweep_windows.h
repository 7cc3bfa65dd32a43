// The frame of every wavefront sweep window (RMS wavefront or Strehl ratio
// against focus, field or wavelength): the focus boxes, the buttons, the
// plot, the table, the progress bar, the read-out in the caption, the menus
// and the help, all taken from one table of window values by the sweep's
// kind. The windows plot and list on demand only (Update, or AutoFocus then
// Update); a failure says why and keeps the previous plot and table.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "analysis/diffraction/gui/diffraction_frame.h"
#include "analysis/gui/analysis_window.h"
#include "analysis/sweeps/wavefront_sweep.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace voran {

class DrawingSurface;
class SpectrumPicture;
class LensDataSheet;

// What differs from one sweep window to the next, besides its controls.
struct SweepWindowValues {
    const char* objectName;
    QString caption;       // as the window opens
    QString readoutPrefix; // the caption over the plot starts with it
    QString restCaption;   // the caption over the window outside the plot
    QString valueLabel;    // the read-out's vertical value, three decimals
    QString axisLabel;     // and its horizontal value
    int axisDecimals;
    QString helpTitle, helpText;
    QString command1; // the Update button
    QString table;    // the table before the first Update
    int widthTwips, heightTwips;
    DiffractionFrameRow row;
};

const SweepWindowValues& SweepWindowRow(SweepKind kind);

// An activation refills the boxes only when the design's reference focus or
// wavelengths changed since they were last filled, so a typed value or an
// AutoFocus result survives switching windows and message boxes.
class SweepWindow : public AnalysisWindow {
    Q_OBJECT
public:
    void Command1_Click(); // Update: the sweep
    void Command2_Click(); // AutoFocus, then the sweep

    SweepKind kind() const { return kind_; }
    // The last completed sweep; none before the first.
    const WavefrontSweepResult* result() const { return result_ ? &*result_ : nullptr; }
    DrawingSurface* plot() const { return Picture1_; }

protected:
    SweepWindow(LensDataSheet& sheet, SweepKind kind, QWidget* parent);

    const Design& design() const;
    const LensDataSheet& sheet() const { return sheet_; }
    // The sweep with the window's settings; throws what the core throws.
    virtual WavefrontSweepResult computeSweep() const = 0;
    virtual int autoFocusSlot() const = 0;
    // Fills the boxes from the design: the focus boxes when the reference
    // focus changed, the wavelength boxes when the wavelengths did.
    virtual void fillBoxes(bool focusChanged, bool wavelengthsChanged) = 0;
    // The curve's colour at a wavelength, for the wavelength sweeps.
    virtual std::function<QColor(float)> curveColours() const { return {}; }
    // Before the plot is drawn (the strip repaints itself).
    virtual void beforePlot() {}

    void Form_Activate() override;
    bool editsOutdated() const override;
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
    void RunSweep();
    void drawResult();
    // The caption while the pointer is over the plot at (x, y).
    QString readout(double x, double y) const;

    LensDataSheet& sheet_;
    SweepKind kind_;
    std::optional<WavefrontSweepResult> result_;
    // What the boxes were last filled from.
    std::optional<double> filledBfl_;
    std::optional<std::array<float, 7>> filledWavelengths_;
    std::uint64_t filledRevision_ = 0; // the design's revision at the last fill
};

// The windows that sweep at one design wavelength: against focus (`Text1`
// the defocus, typed) or against field (`Text1` shows the full field of the
// lens data, which the sweep reads there).
class SlotSweepWindow : public SweepWindow {
    Q_OBJECT
public:
    WavelengthOptions* wavelengths() const { return options_; }

protected:
    SlotSweepWindow(LensDataSheet& sheet, SweepKind kind, QWidget* parent);

    WavefrontSweepResult computeSweep() const override;
    int autoFocusSlot() const override;
    void fillBoxes(bool focusChanged, bool wavelengthsChanged) override;

private:
    // The half-field angles typed in the lens data, degrees.
    double fieldY() const;
    double fieldX() const;

    WavelengthOptions* options_;
    QLabel* Label1_;
    QLineEdit* Text1_;
};

// The windows that sweep over 41 wavelengths of a typed range, with a
// spectrum strip that colours the curve.
class WavelengthSweepWindow : public SweepWindow {
    Q_OBJECT
public:
    DrawingSurface* strip() const { return Picture5_; }

protected:
    WavelengthSweepWindow(LensDataSheet& sheet, SweepKind kind, QWidget* parent);

    WavefrontSweepResult computeSweep() const override;
    int autoFocusSlot() const override { return 1; }
    void fillBoxes(bool focusChanged, bool wavelengthsChanged) override;
    std::function<QColor(float)> curveColours() const override;
    void beforePlot() override;
    void Form_Resize() override;

private:
    const SpectrumPicture& spectrum() const;

    QLineEdit *Text1_, *Text2_; // short and long wavelength, micrometres
    DrawingSurface* Picture5_;
};

} // namespace voran
