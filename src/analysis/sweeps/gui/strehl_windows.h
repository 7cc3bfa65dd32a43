// The three Strehl sweep windows: "Strehl Ratio versus Focus Shift" (21
// image planes either side of a centre), "Strehl Ratio vs. Field" (21 field
// points from the axis to the full field), both at one design wavelength,
// and "Strehl Ratio versus WaveLength" (41 wavelengths with a spectrum strip
// that colours the curve).
#pragma once

#include "analysis/sweeps/gui/sweep_windows.h"

namespace voran {

class FrmStrehlVSFocus : public SlotSweepWindow {
    Q_OBJECT
public:
    explicit FrmStrehlVSFocus(LensDataSheet& sheet, QWidget* parent = nullptr);
};

class FrmStrehlVSField : public SlotSweepWindow {
    Q_OBJECT
public:
    explicit FrmStrehlVSField(LensDataSheet& sheet, QWidget* parent = nullptr);
};

class FrmStrehlVSWaveL : public WavelengthSweepWindow {
    Q_OBJECT
public:
    explicit FrmStrehlVSWaveL(LensDataSheet& sheet, QWidget* parent = nullptr);
};

} // namespace voran
