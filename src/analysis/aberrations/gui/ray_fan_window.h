// "Ray-Intercept Curves": the tangential and sagittal ray fans of every
// defined wavelength at three field points (on axis, 0.7 and the full
// field), each plot on its own scale, on an image surface set in the window.
#pragma once

#include <array>
#include <optional>

#include "analysis/aberrations/ray_fans.h"
#include "analysis/gui/analysis_window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

class DrawingSurface;
class LensDataSheet;

// The fans of one field point in `surface`, every defined slot in its colour
// and a vignetted ray's segment in light grey; the largest value of the plot
// reaches its frame.
void PlotFanY(DrawingSurface* surface, const RayFanResult& r, const Design& d);
void PlotFanX(DrawingSurface* surface, const RayFanResult& r, const Design& d);

class FrmRayFan : public AnalysisWindow {
    Q_OBJECT
public:
    explicit FrmRayFan(LensDataSheet& sheet, QWidget* parent = nullptr);

    void Command1_Click(); // "Update  Ray-Intercept "
    void Command2_Click(); // AutoFocus on slot 1, then update

    // The six plots: column 0..2 (axis, 0.7, full field), tangential or not.
    DrawingSurface* plot(int column, bool tangential) const;
    // What the plots show now; none after a failure.
    const std::optional<std::array<RayFanResult, 3>>& result() const { return result_; }

protected:
    void Form_Activate() override;
    void Form_Resize() override;
    void computeOnOpening() override { Command1_Click(); }
    QString helpTopic() const override { return QStringLiteral("RayFan"); }

private:
    // Traces the three field points, then draws all six plots.
    void RunRayFan();

    LensDataSheet& sheet_;
    QLineEdit *Text1_, *Text2_;
    QLabel *Label3_, *Label17_;
    std::array<QLabel*, 6> legend_{};
    std::array<DrawingSurface*, 6> pictures_{}; // Picture1..Picture6
    std::optional<std::array<RayFanResult, 3>> result_;
    QString failure_; // why the last computation failed, while no result is shown
};

} // namespace voran
