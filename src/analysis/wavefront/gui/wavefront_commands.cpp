#include "analysis/wavefront/gui/wavefront_commands.h"

#include "analysis/wavefront/gui/opd_fan_window.h"
#include "analysis/wavefront/gui/wavefront_map_window.h"
#include "model/lens_data_sheet.h"
#include "platform/command_registry.h"

namespace voran {

void ConnectWavefrontCommands(CommandRegistry& app, LensDataSheet& sheet) {
    // "Wave Front " and the toolbar's "WaveFront".
    app.setWindowFactory(QStringLiteral("FrmWFront"), [&sheet] { return new FrmWFront(sheet); });
    // "OPD  Curves" and the toolbar's "OPDFan".
    app.setWindowFactory(QStringLiteral("FrmOPDfan"), [&sheet] { return new FrmOPDfan(sheet); });
}

} // namespace voran
