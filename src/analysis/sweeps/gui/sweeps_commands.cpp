#include "analysis/sweeps/gui/sweeps_commands.h"

#include "analysis/sweeps/gui/strehl_windows.h"
#include "model/lens_data_sheet.h"
#include "platform/command_registry.h"

namespace voran {

void ConnectSweepCommands(CommandRegistry& app, LensDataSheet& sheet) {
    // Analysis > "Strehl Ratio versus..." > "...Wavelenght" and "...Focus".
    app.setWindowFactory(QStringLiteral("FrmStrehlVSWaveL"),
                         [&sheet] { return new FrmStrehlVSWaveL(sheet); });
    app.setWindowFactory(QStringLiteral("FrmStrehlVSFocus"),
                         [&sheet] { return new FrmStrehlVSFocus(sheet); });
}

} // namespace voran
