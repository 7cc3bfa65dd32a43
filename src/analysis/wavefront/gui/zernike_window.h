// "Zernike Analysis of WaveFront": the 37 Fringe Zernike coefficients of the
// design's wavefront at the full field, in waves, listed beside the name of
// each term. The wavefront is sampled on a 32 x 32 pupil grid at the chosen
// wavelength and focus, with the field angles in the lens-data boxes.
#pragma once

#include <optional>

#include "analysis/wavefront/gui/wavefront_window.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "analysis/wavefront/zernike_fit.h"

class QLabel;
class QPushButton;

namespace voran {

class Grid;

class FrmZernike : public WavefrontWindow {
    Q_OBJECT
public:
    explicit FrmZernike(LensDataSheet& sheet, QWidget* parent = nullptr);

    void CmdZernike_Click(); // "Calculate Zernikes Coeff."

    // The fit the grid shows; none before the first calculation and after
    // a failed one.
    const ZernikeFit* fit() const { return fit_ ? &*fit_ : nullptr; }
    Grid* coefficientGrid() const { return MSFlexGrid1_; }

protected:
    void runUpdate() override { CmdZernike_Click(); }
    // The frame's labels and boxes, then the field caption and value.
    void Form_Activate() override;

private:
    // The grid's header, numbering, colours and term names.
    void Form_Load();
    // Samples, fits and lists; a failure empties the coefficients and says why.
    void RunZernike();
    void clearCoefficients();

    QPushButton* CmdZernike_;
    QLabel *Label7_, *Label28_; // field caption and value
    Grid* MSFlexGrid1_;
    WavefrontSample sample_; // the last run's samples; its storage serves every run
    std::optional<ZernikeFit> fit_;
};

} // namespace voran
