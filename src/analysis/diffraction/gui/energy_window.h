// "Diffraction Energy  Plot (FFT method)": the share of the diffraction
// PSF's energy inside circles or squares of growing size, for one
// wavelength on axis or at full field, as a curve with its two scales and
// as a table. Computes only on "Update " and after AutoFocus.
#pragma once

#include <QStringList>
#include <optional>

#include "analysis/diffraction/energy.h"
#include "analysis/wavefront/gui/wavefront_window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace voran {

class DrawingSurface;

class FrmEEPDiff : public WavefrontWindow {
    Q_OBJECT
public:
    explicit FrmEEPDiff(LensDataSheet& sheet, QWidget* parent = nullptr);

    void Command1_Click();     // "Update "
    void Cmdautofocus_Click(); // "AutoFocus": best on-axis RMS wavefront, then Update

    // The curve shown; none before the first update.
    const DiffractionEnergyResult* result() const { return result_ ? &*result_ : nullptr; }
    double plotWidth() const { return plotWidth_; } // S, mm
    DrawingSurface* plot() const { return Picture2_; }
    DrawingSurface* percentScale() const { return Picture3_; }
    DrawingSurface* abscissaScale() const { return Picture4_; }
    // The table's lines as written into Text1.
    const QStringList& tableRows() const { return rows_; }

protected:
    void runUpdate() override { Command1_Click(); }
    void Form_Activate() override;
    void Form_Resize() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Computes with the window's settings; only a success clears and redraws
    // the pictures, the captions and the table, so a failure ("ERROR!")
    // leaves the last curve as it was. A width that cannot be drawn fails
    // the same way while drawing, with what was drawn of the new curve.
    void RunEnergy();
    DiffractionEnergySettings settings() const;
    // The curve, its scales and its table from the result kept; throws what
    // the drawing throws, the pictures shown as far as they were drawn.
    void DrawEnergy();
    void DrawEnergyPictures();
    void Picture2_MouseMove(double x, double y);
    void Form_MouseMove();

    QRadioButton *Option1_, *Option2_;
    QComboBox *ComboGrid_, *ComboField_;
    QLineEdit* TxtScale_;
    QPushButton* Command1_;
    QProgressBar* ProgressBar1_;
    QLabel *Label2_, *Label7_;
    QPlainTextEdit* Text1_;
    DrawingSurface *Picture2_, *Picture3_, *Picture4_;
    std::optional<DiffractionEnergyResult> result_;
    double plotWidth_ = 0;
    QStringList rows_;
    DiffractionPsfScratch scratch_; // its storage serves every update
};

} // namespace voran
