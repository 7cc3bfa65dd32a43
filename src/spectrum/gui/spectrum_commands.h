// The wavelength, environment and medium dialogs as the program reaches
// them: the main window's commands "WaveLengths" and "Environmental
// Conditions", and the lens-data window's wavelength button and medium column.
#pragma once

class QWidget;

namespace voran {

class CommandRegistry;
class LensDataSheet;

// Registers the windows of the Edit menu's "WaveLengths" (FrmWL) and
// "Environmental Conditions" (FrmEnvCond) commands on `sheet`.
void ConnectSpectrumCommands(CommandRegistry& app, LensDataSheet& sheet);

// The wavelength dialog for `sheet`, modal.
void ShowWavelengthDialog(LensDataSheet& sheet, QWidget* parent);

// The catalog picker (codes 2, 3, 5..9) or the typed-index dialog (4) for
// the sheet's GlassPickSurface, modal; other codes open nothing.
void OpenMediumDialog(LensDataSheet& sheet, int mediumCode, QWidget* parent);

} // namespace voran
