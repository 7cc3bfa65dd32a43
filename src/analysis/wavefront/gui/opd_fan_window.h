// "OPD Fans  (optical path difference)": the tangential and sagittal OPD fans
// of every defined wavelength, at full field (top row) and on axis (bottom
// row), and their tables in a text view.
#pragma once

#include <array>

#include "analysis/wavefront/gui/wavefront_window.h"
#include "analysis/wavefront/opd_fans.h"

class QPushButton;

namespace voran {

class DrawingSurface;

// Draws one run: axes, ticks and "+x.xxx waves" labels on both pictures, one
// scale for the two, then a curve per traced slot in its colour, broken at
// every vignetted zone. Curves are relative to each fan's centre zone.
void PlotOpdFans(DrawingSurface* tangential, DrawingSurface* sagittal, const OpdFanData& data,
                 const Design& design, double beamRadius);

class FrmOPDfan : public WavefrontWindow {
    Q_OBJECT
public:
    explicit FrmOPDfan(LensDataSheet& sheet, QWidget* parent = nullptr);

    void Command1_Click(); // "OPD Fans Plot"
    void Command2_Click(); // "OPD Fans TEXT"

    // Picture1 on-axis tangential, 2 on-axis sagittal, 3 and 4 full field.
    DrawingSurface* picture(int k) const { return pictures_[static_cast<std::size_t>(k - 1)]; }
    QPushButton* textButton() const { return Command2_; }
    QLabel* wavelengthLabel(int slot) const {
        return waveLabels_[static_cast<std::size_t>(slot - 1)];
    }
    // The runs of the last plot (full field, on axis); the text view uses
    // their zones, image surface and field. None before a plot or after a failure.
    const OpdFanData* fullField() const { return plotted_ ? &fullField_ : nullptr; }
    const OpdFanData* onAxis() const { return plotted_ ? &onAxis_ : nullptr; }

protected:
    void runUpdate() override { Command1_Click(); }
    void Form_Activate() override;
    void Form_Resize() override;
    QString helpTopic() const override { return QStringLiteral("OPDrayfan"); }

private:
    // Both runs into locals, then kept and drawn; a failure clears the
    // pictures and says why.
    void RunPlot();
    void RunText();
    void drawRuns();
    // The full-field start: the lens-data window's angles now, or the
    // design's object height for a finite object.
    void setFullField(OpdFanData& full) const;
    void clearPictures();

    std::array<DrawingSurface*, 4> pictures_{};
    std::array<QLabel*, 4> axisCaptions_{}; // each picture's pupil direction
    std::array<QLabel*, 6> waveLabels_{};   // Label10..Label15
    QPushButton* Command2_;
    OpdFanData fullField_, onAxis_;
    bool plotted_ = false;
};

} // namespace voran
