// "Wave Front  ( Optical Path Difference )": the wavefront of the design at
// one wavelength and one field point as a colour map over the pupil, with
// its colour bar and scale and the peak-to-valley, RMS and Strehl readouts,
// and beside the map the same wavefront as a rotatable 3-D surface.
#pragma once

#include <array>
#include <vector>

#include "analysis/wavefront/gui/wavefront_window.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "analysis/wavefront/wavefront_stats.h"
#include "common/view3d.h"

class QCheckBox;
class QComboBox;
class QProgressBar;
class QRadioButton;
class QScrollBar;
class QSlider;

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

    // The 3-D surface (wavefront_surface_view.cpp). DrawSurface paints the
    // map and the surface from the wavefront held, never sampling again;
    // with none held it clears the surface to its background.
    void DrawSurface();
    void HScroll1_Change() { DrawSurface(); } // "X-rotation"
    void HScroll2_Change() { DrawSurface(); } // "Y-rotation"
    void HScroll3_Change() { DrawSurface(); } // "Z-rotation"
    // The zoom: a left click closes in on the pointer, a right click shows
    // the whole mesh; x and y in the surface picture's units.
    void Picture1_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    void Picture1_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
    float zoomLevel() const { return ViewZoomLevel_; }

protected:
    void runUpdate() override { CmdWF_Click(); }
    void Form_Resize() override;
    QString helpTopic() const override { return QStringLiteral("WaveFront"); }

private:
    // Samples with the window's settings, then shows the readouts, the bar
    // and the map; a failure blanks them all and says why.
    void RunWavefront();
    void blank();
    // The surface's controls under its picture.
    void buildSurfaceView(QWidget* body);
    // After an update: the zoom undone and the whole mesh in view.
    void resetSurfaceView();

    std::array<QRadioButton*, 4> grid_{}; // Option7..Option10
    QComboBox* ComboField_;
    QCheckBox* CheckReverse_;
    QProgressBar* ProgressBar1_;
    QLabel *Label19_, *Label20_, *Label21_;          // PV, RMS, Strehl
    std::array<QLabel*, 4> scale_{};                  // Label22, Label27, Label26, Label23
    DrawingSurface *Picture1_, *Picture4_, *Picture5_;
    Result result_; // its storage serves every update
    bool shown_ = false;
    // The 3-D surface.
    QScrollBar *HScroll1_ = nullptr, *HScroll2_ = nullptr, *HScroll3_ = nullptr;
    QSlider* SliderRelief_ = nullptr;
    QRadioButton *OptionWhite_ = nullptr, *OptionBlack_ = nullptr;
    float ViewZoomLevel_ = 0;
    int ViewGridSide_ = 0;         // the grid side the view was last set up for
    std::vector<ViewFacet> facets_; // storage reused by every redraw
};

} // namespace voran
