// "RonchiGram Simulation": the Ronchi test of the design, each cell of the
// entrance pupil painted by the grating stripe its ray lands in, optionally
// smoothed by a 5 x 5 mean.
#pragma once

#include <array>
#include <optional>

#include "analysis/wavefront/gui/wavefront_window.h"
#include "analysis/wavefront/ronchigram.h"

class QCheckBox;
class QProgressBar;
class QRadioButton;
class QSlider;

namespace voran {

class DrawingSurface;

// Paints `r` on `surface` (user scale: the pupil with a margin of R/10 on
// each side): the cells in their stripe colours, the pupil circle white on
// black or black on white.
void PaintRonchigram(DrawingSurface* surface, const RonchigramResult& r, bool darkCentre,
                     bool whiteBackground);
// Smooths the picture of `surface` through the pixel access, by way of the
// work surface `work` (made the picture's size), and gives the result back
// to `surface` pixel for pixel.
void SmoothPicture(DrawingSurface* surface, DrawingSurface* work);

class FrmRonchi : public WavefrontWindow {
    Q_OBJECT
public:
    explicit FrmRonchi(LensDataSheet& sheet, QWidget* parent = nullptr);

    void Command1_Click(); // "UPDATE"
    void Picture1_MouseMove(double x, double y);

    const RonchigramResult* result() const { return result_ ? &*result_ : nullptr; }
    DrawingSurface* picture() const { return Picture1_; }

protected:
    void runUpdate() override { Command1_Click(); }
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Traces, paints and (when asked) smooths; the event loop does not run
    // meanwhile and UPDATE is disabled. A failure keeps the cleared picture
    // and says why.
    void ComputeRonchigram();
    void DrawRonchigram();

    QRadioButton *Option7_, *Option8_, *Option9_, *Option10_;
    QLineEdit* Text1_;
    QSlider* Slider1_;
    QCheckBox* Check1_;
    QPushButton* Command1_;
    QProgressBar* ProgressBar1_;
    DrawingSurface *Picture1_, *picResult_;
    std::optional<RonchigramResult> result_;
    struct Look {
        bool darkCentre = false, whiteBackground = false, smooth = false;
    } look_; // as result_ was drawn
};

} // namespace voran
