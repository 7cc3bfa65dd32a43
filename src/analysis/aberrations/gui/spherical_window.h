// "Spherical Aberration  + COMA  (O.S.C.)": the longitudinal spherical
// aberration against the pupil zone, the transverse aberration across the
// whole pupil and the offence against the sine condition at ten zones, for
// every defined wavelength, on an image plane the user sets.
#pragma once

#include <array>
#include <optional>

#include "analysis/aberrations/spherical_zones.h"
#include "analysis/gui/analysis_window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

class DrawingSurface;
class LensDataSheet;

class Frmabsferica : public AnalysisWindow {
    Q_OBJECT
public:
    explicit Frmabsferica(LensDataSheet& sheet, QWidget* parent = nullptr);

    void Command2_Click(); // UPDATE
    void Command1_Click(); // Auto Focus on slot 1
    void CmdText_Click();  // Show TEXT

    // The tables the plots show: the last computation that succeeded.
    const std::optional<ZonalTables>& result() const { return result_; }
    DrawingSurface* picture(int k) const { return pictures_[static_cast<std::size_t>(k - 1)]; }

protected:
    QString helpTopic() const override { return QStringLiteral("AbSferica"); }
    void Form_Activate() override;
    void Form_Resize() override;

private:
    // The plots and the sine-condition table of `z`, at the pictures' size.
    void drawResult(const ZonalTables& z);
    void PlotLongSpherical(const ZonalTables& z);
    void PlotTransverseSphericalOSC(const ZonalTables& z);
    void WriteSineConditionTable(const ZonalTables& z);

    LensDataSheet& sheet_;
    std::array<DrawingSurface*, 3> pictures_{};
    QLineEdit *Text1_, *TxtScala_;
    QLabel* Label11_;
    std::array<QLabel*, 6> wavelengthLabels_{}; // Label14..Label19
    std::array<QLabel*, 6> slotNames_{};        // Label4..Label9
    std::optional<ZonalTables> result_;
    double scale_ = 0; // the scale box the plots of result_ were drawn at
};

} // namespace voran
