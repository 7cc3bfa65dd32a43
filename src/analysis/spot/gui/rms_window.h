// "RMS Spot size Versus ....": the RMS spot radius plotted against the
// field, the focus or the wavelength, the one sweep of the menu item that
// opened the window.
#pragma once

#include "analysis/gui/analysis_window.h"
#include "analysis/spot/rms_sweeps.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace voran {

class DrawingSurface;
class LensDataSheet;

enum class RmsMode { Focus, Field, Wavelength };

class FrmRMS : public AnalysisWindow {
    Q_OBJECT
public:
    explicit FrmRMS(LensDataSheet& sheet, QWidget* parent = nullptr);

    // What the opening command does after showing the window: its mode's
    // button alone enabled, the mode's boxes shown.
    void setMode(RmsMode mode);

    void CmdRMSfield_Click();
    void CmdRMSfocus_Click();
    void CmdRMSwl_Click();
    void Command1_Click(); // AutoFocus, then the mode's sweep

    WavelengthChecks* wavelengths() const { return checks_; }
    DrawingSurface* picture() const { return Picture1_; }
    // The last sweep drawn, if any.
    const RmsSweepResult* result() const { return drawn_ ? &result_ : nullptr; }

protected:
    void Form_Activate() override;
    void showHelp() override;

private:
    void runSweep(RmsMode mode);
    void draw(const Design& d, RmsMode mode, const RmsSweepSettings& s);
    void applyVisibility();
    void fillWavelengthLimits();

    LensDataSheet& sheet_;
    DrawingSurface* Picture1_;
    WavelengthChecks* checks_;
    QPushButton *Command1_, *CmdRMSfocus_, *CmdRMSfield_, *CmdRMSwl_;
    QLabel *Label16_, *Label2_, *Label3_, *Label4_, *Label14_, *Label15_, *Label17_;
    QLineEdit *Text1_, *Text2_, *Text3_, *Text4_, *Text5_, *Text6_, *Text7_;
    RmsSweepResult result_;
    RmsMode drawnMode_ = RmsMode::Focus; // how result_ was swept
    RmsSweepSettings drawnSettings_;
    bool drawn_ = false;
};

} // namespace voran
