// "Diffraction  MTF ": the diffraction MTF of the design at one wavelength on
// axis, at 0.7 of the field and at the full field, one plot each (red
// tangential, blue sagittal, black diffraction-limited), with the pointer's
// modulation and frequency in the caption and the table in "MTF  Text".
#pragma once

#include <array>
#include <optional>

#include "analysis/diffraction/mtf.h"
#include "analysis/wavefront/gui/wavefront_window.h"

class QProgressBar;
class QPushButton;
class QRadioButton;

namespace voran {

class DrawingSurface;

class FrmMTFfield : public WavefrontWindow {
    Q_OBJECT
public:
    explicit FrmMTFfield(LensDataSheet& sheet, QWidget* parent = nullptr);

    void Command1_Click();     // " MTF Plot  "
    void Cmdautofocus_Click(); // the on-axis wavefront focus, then the plot
    void Command2_Click();     // "MTF  Text": the table of the last plot, modal

    // The last plot's three field points (on axis, 0.7, full field); none
    // before the first plot. The read-out and the table use this alone.
    const std::array<DiffractionMtfResult, 3>* result() const {
        return result_ ? &*result_ : nullptr;
    }
    DrawingSurface* picture(int k) const { return pictures_[static_cast<std::size_t>(k)]; }
    QPushButton* textButton() const { return Command2_; }
    // The caption text for the pointer at (x, y) of a plot.
    void Picture_MouseMove(double x, double y);

protected:
    void runUpdate() override { Command1_Click(); }
    void Form_Activate() override;
    void Form_Resize() override;
    QString helpTopic() const override { return QStringLiteral("DiffractionMTF"); }
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Computes the three field points with the window's choices; on success
    // they are drawn and kept, on a failure "ERROR!" is shown and the
    // pictures and the kept result stay as they were.
    void RunMtfPlot();
    DiffractionMtfSettings settings() const;
    void DrawPlots();

    std::array<DrawingSurface*, 3> pictures_{}; // Picture1..Picture3
    std::array<QRadioButton*, 4> grid_{};       // Option7..Option10
    QPushButton *Command1_, *Command2_;
    QProgressBar* ProgressBar1_;
    std::optional<std::array<DiffractionMtfResult, 3>> result_;
};

} // namespace voran
