/*
 * Registers a factory for each of the six sweep windows, three for the Strehl ratio and three for
 * the RMS wavefront, under a string equal to its class name. Nothing is built here: a window is
 * created when its factory is called, and each call creates a new one.
 */
#include "analysis/sweeps/gui/sweeps_commands.h"

#include "analysis/sweeps/gui/rms_wavefront_windows.h"
#include "analysis/sweeps/gui/strehl_windows.h"
#include "model/lens_data_sheet.h"
#include "platform/command_registry.h"

namespace voran {

// The factories hold `sheet` by reference, so it must outlive every call made to them.
void ConnectSweepCommands(CommandRegistry& app, LensDataSheet& sheet) {
    // Analysis > "Strehl Ratio versus..." > "...Wavelenght", "...Focus" and "...Field".
    app.setWindowFactory(QStringLiteral("FrmStrehlVSWaveL"),
                         [&sheet] { return new FrmStrehlVSWaveL(sheet); });
    app.setWindowFactory(QStringLiteral("FrmStrehlVSFocus"),
                         [&sheet] { return new FrmStrehlVSFocus(sheet); });
    app.setWindowFactory(QStringLiteral("FrmStrehlVSField"),
                         [&sheet] { return new FrmStrehlVSField(sheet); });
    // Analysis > "RMS WaveFront versus..." > "...Wavelength", "...Focus" and "...Field".
    app.setWindowFactory(QStringLiteral("FrmRMSwavefrontVSWL"),
                         [&sheet] { return new FrmRMSwavefrontVSWL(sheet); });
    app.setWindowFactory(QStringLiteral("FrmRMSwavefrontVSFocus"),
                         [&sheet] { return new FrmRMSwavefrontVSFocus(sheet); });
    app.setWindowFactory(QStringLiteral("FrmRMSwavefrontVSField"),
                         [&sheet] { return new FrmRMSwavefrontVSField(sheet); });
}

} // namespace voran
