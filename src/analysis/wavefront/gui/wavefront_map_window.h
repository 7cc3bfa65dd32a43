// "Wave Front  ( Optical Path Difference )": the wavefront of the design at
// one wavelength and one field point as a colour map over the pupil, with
// its colour bar and scale and the peak-to-valley, RMS and Strehl readouts.
#pragma once

#include <array>

#include "analysis/wavefront/gui/wavefront_window.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "analysis/wavefront/wavefront_stats.h"

class QCheckBox;
class QComboBox;
class QProgressBar;
class QRadioButton;

namespace voran {

class DrawingSurface;

// Paints the map of `sample` over the whole of `surface`, one square per
// cell, row 0 at the top, with the colours of its statistics (waves).
void PaintWavefrontMap(DrawingSurface* surface, const WavefrontSample& sample,
                       const WavefrontStats& stats);
// Paints the colour bar's ramp, VALLEY (black) at the bottom to PEAK (red).
void PaintWavefrontBar(DrawingSurface* surface);

class FrmWFront : public WavefrontWindow {
    Q_OBJECT
public:
    explicit FrmWFront(LensDataSheet& sheet, QWidget* parent = nullptr);

    void CmdWF_Click(); // "     Update      WAVE FRONT"
    void ExportOPD_Click(); // the ".OPD" export window, modal

    struct Result {
        WavefrontSample sample;
        WavefrontStats stats; // waves
    };
    // What the map shows now; none before the first update and after a failure.
    const Result* result() const { return shown_ ? &result_ : nullptr; }
    DrawingSurface* map() const { return Picture5_; }
    DrawingSurface* colourBar() const { return Picture4_; }
    DrawingSurface* surfaceView() const { return Picture1_; }

protected:
    void runUpdate() override { CmdWF_Click(); }
    void Form_Resize() override;
    QString helpTopic() const override { return QStringLiteral("WaveFront"); }

private:
    // Samples with the window's settings, then shows the readouts, the bar
    // and the map; a failure blanks them all and says why.
    void RunWavefront();
    void blank();

    std::array<QRadioButton*, 4> grid_{}; // Option7..Option10
    QComboBox* ComboField_;
    QCheckBox* CheckReverse_;
    QProgressBar* ProgressBar1_;
    QLabel *Label19_, *Label20_, *Label21_;          // PV, RMS, Strehl
    std::array<QLabel*, 4> scale_{};                  // Label22, Label27, Label26, Label23
    DrawingSurface *Picture1_, *Picture4_, *Picture5_;
    Result result_; // its storage serves every update
    bool shown_ = false;
};

} // namespace voran
