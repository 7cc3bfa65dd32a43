// "Geometrical Encircled Energy Plot  (2D Energy Distribution)": the share
// of the passed rays inside circles of 20 growing radii about the chief ray
// or the centroid, as a curve with the Airy radius marked and as a table.
#pragma once

#include <QStringList>

#include "analysis/gui/analysis_window.h"
#include "analysis/spot/encircled_energy.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace voran {

class DrawingSurface;
class LensDataSheet;

class Frmeep : public AnalysisWindow {
    Q_OBJECT
public:
    explicit Frmeep(LensDataSheet& sheet, QWidget* parent = nullptr);

    void Command1_Click(); // "Update   E.E.P."
    void Command2_Click(); // AutoFocus

    WavelengthChecks* wavelengths() const { return checks_; }
    DrawingSurface* plot() const { return Picture2_; }
    DrawingSurface* table() const { return Picture1_; }
    // The rows of the table as drawn: radius (4 decimals), share (1 decimal).
    const QStringList& tableRows() const { return rows_; }
    // The last computation that had a passed ray.
    const EncircledEnergyResult& result() const { return result_; }

protected:
    void Form_Activate() override;
    // Its help is the guide page on the plot, not a help-viewer topic.
    void showHelp() override;

private:
    void RunEncircledEnergy();
    void PlotEncircledEnergy(const Design& d);

    LensDataSheet& sheet_;
    DrawingSurface *Picture2_, *Picture1_;
    QPushButton *Command1_, *Command2_;
    QComboBox *Comboraggi_, *ComboField_;
    WavelengthChecks* checks_;
    QRadioButton *Option1_, *Option2_;
    QLineEdit *Txtrcpf_, *Txtbflattuale_;
    QLabel *Lbl_bflrif_, *Label2_, *Label12_;
    QProgressBar* ProgressBar1_;
    bool computing_ = false;
    QStringList rows_;
    EncircledEnergyResult result_;
    EncircledEnergyResult scratch_; // computed into, so its landing buffer is kept
    EnergyReference plotted_ = EnergyReference::ChiefRay; // what result_'s radii start from
};

} // namespace voran
