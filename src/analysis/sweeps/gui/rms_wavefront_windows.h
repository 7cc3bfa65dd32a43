// The three RMS wavefront sweep windows: "RMS-WaveFront vs. Focus Shift" (21
// image planes either side of a centre) and "RMS-WaveFront vs. Field" (21
// field points from the axis to the full field), both at one design
// wavelength, and "RMS-WaveFront vs. WaveLength" (41 wavelengths, the curve
// coloured by a spectrum strip, the diffraction limit marked).
#pragma once

#include "analysis/sweeps/gui/sweep_windows.h"

namespace voran {

class FrmRMSwavefrontVSFocus : public SlotSweepWindow {
    Q_OBJECT
public:
    explicit FrmRMSwavefrontVSFocus(LensDataSheet& sheet, QWidget* parent = nullptr);
};

class FrmRMSwavefrontVSField : public SlotSweepWindow {
    Q_OBJECT
public:
    explicit FrmRMSwavefrontVSField(LensDataSheet& sheet, QWidget* parent = nullptr);
};

class FrmRMSwavefrontVSWL : public WavelengthSweepWindow {
    Q_OBJECT
public:
    explicit FrmRMSwavefrontVSWL(LensDataSheet& sheet, QWidget* parent = nullptr);
};

} // namespace voran
