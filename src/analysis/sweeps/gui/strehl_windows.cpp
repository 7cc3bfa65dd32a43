/*
 * Binds the Strehl kinds to the shared sweep windows; the constructors add no controls or state,
 * so layout and behaviour come from the bases.
 */
#include "analysis/sweeps/gui/strehl_windows.h"

namespace voran {

FrmStrehlVSFocus::FrmStrehlVSFocus(LensDataSheet& sheet, QWidget* parent)
    : SlotSweepWindow(sheet, SweepKind::StrehlVsFocus, parent) {}

FrmStrehlVSField::FrmStrehlVSField(LensDataSheet& sheet, QWidget* parent)
    : SlotSweepWindow(sheet, SweepKind::StrehlVsField, parent) {}

FrmStrehlVSWaveL::FrmStrehlVSWaveL(LensDataSheet& sheet, QWidget* parent)
    : WavelengthSweepWindow(sheet, SweepKind::StrehlVsWavelength, parent) {}

} // namespace voran
