// "Interferogram": the full-field wavefront against a tilted test plate,
// drawn as grey, red or green fringes over the pupil, with the untilted
// peak-to-valley, RMS and Strehl readouts.
#pragma once

#include <array>

#include "analysis/wavefront/gui/wavefront_window.h"
#include "analysis/wavefront/interferogram.h"

class QComboBox;
class QProgressBar;
class QRadioButton;

namespace voran {

class DrawingSurface;

// Paints the fringes of `r` over the whole of `surface`, one square per
// cell, row 0 at the top; cells without a ray white.
void PaintFringes(DrawingSurface* surface, const InterferogramResult& r, FringeColourMode mode);

class FrmInterferogram : public WavefrontWindow {
    Q_OBJECT
public:
    explicit FrmInterferogram(LensDataSheet& sheet, QWidget* parent = nullptr);

    void CmdInterF_Click(); // "  Update    INTERFEROGRAM"

    // What the picture shows now; none before the first update and after a failure.
    const InterferogramResult* result() const { return shown_ ? &result_ : nullptr; }
    DrawingSurface* picture() const { return Picture5_; }

protected:
    void runUpdate() override { CmdInterF_Click(); }
    void Form_Activate() override;
    void Form_Resize() override;

private:
    // Samples and draws with the window's settings; a failure leaves the
    // picture blank and says why, with new readouts when the wavefront was
    // sampled (a fringe step that draws no fringes), else none.
    void RunInterferogram();
    void blank();
    // Peak to valley, RMS and Strehl ratio of the wavefront last sampled.
    void showReadouts();

    std::array<QRadioButton*, 4> grid_{}; // Option7..Option10
    QLineEdit *Text3_, *Text4_, *Text5_;
    QComboBox* Combo1_;
    QLabel *Label6_, *Label8_, *Label19_, *Label21_;
    QProgressBar* ProgressBar1_;
    DrawingSurface* Picture5_;
    InterferogramResult result_; // its storage serves every update
    FringeColourMode shownMode_ = FringeColourMode::Grey;
    bool shown_ = false;
};

} // namespace voran
