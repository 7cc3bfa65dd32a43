/*
 * Each constructor passes a shared base window the SweepKind that picks its texts and calculation;
 * focus and field take the wavelength-selection layout, wavelength the range-box layout.
 */
#include "analysis/sweeps/gui/rms_wavefront_windows.h"

namespace voran {

FrmRMSwavefrontVSFocus::FrmRMSwavefrontVSFocus(LensDataSheet& sheet, QWidget* parent)
    : SlotSweepWindow(sheet, SweepKind::RmsVsFocus, parent) {}

FrmRMSwavefrontVSField::FrmRMSwavefrontVSField(LensDataSheet& sheet, QWidget* parent)
    : SlotSweepWindow(sheet, SweepKind::RmsVsField, parent) {}

FrmRMSwavefrontVSWL::FrmRMSwavefrontVSWL(LensDataSheet& sheet, QWidget* parent)
    : WavelengthSweepWindow(sheet, SweepKind::RmsVsWavelength, parent) {}

} // namespace voran
