// The glass data window: one catalog glass at a time, its indices at sixteen
// spectral lines, Abbe numbers, relative partial dispersions, expansion and
// density, and its index chart. It reads the catalogs only; the one write to
// the design is a first wavelength when the design has none.
#pragma once

#include <array>

#include "analysis/gui/analysis_window.h"
#include "glassmaps/glass_data.h"

class QComboBox;
class QLabel;
class QRadioButton;

namespace voran {

class DrawingSurface;

class FrmGlassData : public AnalysisWindow {
    Q_OBJECT
public:
    explicit FrmGlassData(Design& design, QWidget* parent = nullptr);

    DrawingSurface* picture() const { return Picture1_; }
    // The data of the glass shown last (hasData false before any).
    const GlassData& shown() const { return shown_; }

    // A catalog's option button: shows that catalog's list and its first glass.
    void OptionClick(int catalog);
    // A list's selection: shows the selected glass of that catalog.
    void ComboClick(int catalog);

    // Draws the chart's frame on a cleared surface.
    void PlotIndexCurve();

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void ShowGlass(int catalog, const std::string& name);
    void ShowNoData();

    Design& design_;
    std::array<QRadioButton*, 7> options_{};
    std::array<QComboBox*, 7> lists_{};
    std::array<QLabel*, 16> Label16_{};
    std::array<QLabel*, 16> LblInd_{};
    QLabel *Label8_ = nullptr, *Label10_ = nullptr, *Label27_ = nullptr, *Label30_ = nullptr,
           *Label31_ = nullptr, *Label36_ = nullptr, *LblExpansion_ = nullptr,
           *LblDensity_ = nullptr;
    DrawingSurface* Picture1_ = nullptr;
    GlassData shown_;
    bool centred_ = false;
};

} // namespace voran
