// "Diffraction PSF  ( FFT method )": the diffraction point-spread function
// of the design at one wavelength, on axis or at full field, as a map of the
// whole transform with its colour legend and as a rotated 3-D relief of its
// central half; both pictures zoom with the mouse.
#pragma once

#include <array>
#include <optional>

#include "analysis/diffraction/psf.h"
#include "analysis/diffraction/psf_surface.h"
#include "analysis/wavefront/gui/wavefront_window.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace voran {

class DrawingSurface;

// When a picture painted below shows: at once, or with its next paint (a
// resize, which paints the whole window anyway).
enum class PsfShow { AtOnce, WithNextPaint };

// The map's colours as last worked out, for the look they were worked out
// for; a new size of the picture paints them again as they are. Cleared
// when the PSF changes.
struct PsfMapCells {
    bool built = false;
    bool falseColour = false, whiteBackground = true;
    std::vector<std::int32_t> colours;
};
// Paints the map of `psf` over the whole of `map` at its current scale, one
// square per sample (column to the right, row downwards); the picture is
// cleared to its background first. With `kept`, the colours kept there
// serve when they were worked out for the look's colours, else are worked
// out there.
void PaintPsfMap(DrawingSurface& map, const DiffractionPsfResult& psf, const PsfLook& look,
                 PsfShow show = PsfShow::AtOnce, PsfMapCells* kept = nullptr);
// Paints the colour legend: the grey ramp, or the five bands from black to
// red, lowest on the left.
void PaintPsfLegend(DrawingSurface& legend, bool falseColour, PsfShow show = PsfShow::AtOnce);
// The relief's facets as last built, for the PSF, look and sampling step
// they were built with; a new size of the picture paints them again as
// they are. Cleared when the PSF changes.
struct PsfSurfaceFacets {
    PsfLook look;
    int step = 0; // 0: none built
    std::vector<PsfViewCell> facets;
};
// Clears `picture` to the look's background and paints the relief of `psf`
// at the picture's current scale, sampled as finely as the scale lets its
// facets stay a few pixels wide. Returns the sampling step. With `kept`, the
// facets kept there serve when they were built alike, else are built there.
int PaintPsfSurface(DrawingSurface& picture, const DiffractionPsfResult& psf, const PsfLook& look,
                    PsfSurfaceFacets* kept = nullptr, PsfShow show = PsfShow::AtOnce);

class FrmDiffPSF : public WavefrontWindow {
    Q_OBJECT
public:
    explicit FrmDiffPSF(LensDataSheet& sheet, QWidget* parent = nullptr);

    void Command1_Click();     // "Update PSF"
    void Cmdautofocus_Click(); // "Auto-Focus   (Min.on-axis RMS)", then the update

    // What the pictures show; none before the first update.
    const DiffractionPsfResult* result() const { return result_ ? &*result_ : nullptr; }
    DrawingSurface* surfaceView() const { return Picture1_; }
    DrawingSurface* map() const { return Picture2_; }
    DrawingSurface* legend() const { return Picture4_; }
    float surfaceZoom() const { return SurfaceZoom_; }
    int mapZoom() const { return MapZoom_; }
    // The relief's sampling step as last drawn (1: every sample).
    int surfaceStep() const { return surfaceStep_; }
    PsfLook look() const;

protected:
    void runUpdate() override { Command1_Click(); }
    void Form_Activate() override;
    void Form_Resize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Computes with the window's settings; on success the legend, the map
    // and the surface are drawn afresh, on a failure "ERROR!" is shown and
    // the pictures keep what they showed.
    void RunPsf();
    DiffractionPsfSettings settings() const;
    void DrawPsfMap(PsfShow show = PsfShow::AtOnce);
    void DrawSurface(PsfShow show = PsfShow::AtOnce);
    void Picture1_MouseDown(Qt::MouseButton button);
    void Picture1_MouseUp(Qt::MouseButton button, double x, double y);
    void Picture2_MouseDown(Qt::MouseButton button);
    void Picture2_MouseUp(Qt::MouseButton button, double x, double y);

    std::array<QRadioButton*, 4> grid_{}; // Option7..Option10
    QComboBox *ComboField_, *Combo1_, *Combo2_, *Combo3_;
    QPushButton* Command1_;
    QProgressBar* ProgressBar1_;
    QRadioButton *Option15_, *Option16_;
    std::array<QScrollBar*, 3> HScroll_{}; // HScroll1..HScroll3
    std::array<QLabel*, 3> angle_{};       // Label21..Label23
    DrawingSurface *Picture1_, *Picture2_, *Picture4_;
    std::optional<DiffractionPsfResult> result_;
    PsfSurfaceFacets facets_;       // of result_
    PsfMapCells mapCells_;          // of result_
    DiffractionPsfScratch scratch_; // its storage serves every update
    DiffractionPsfResult spare_;    // the next update's storage, the last result's
    float SurfaceZoom_ = 0;
    int MapZoom_ = 0;
    int surfaceStep_ = 1;
};

} // namespace voran
