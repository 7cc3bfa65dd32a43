#include "analysis/wavefront/gui/wavefront_commands.h"

#include "analysis/wavefront/gui/interferogram_window.h"
#include "analysis/wavefront/gui/ronchi_window.h"
#include "analysis/wavefront/gui/wavefront_map_window.h"
#include "model/lens_data_sheet.h"
#include "platform/command_registry.h"

namespace voran {

void ConnectWavefrontCommands(CommandRegistry& app, LensDataSheet& sheet) {
    // "Wave Front " and the toolbar's "WaveFront".
    app.setWindowFactory(QStringLiteral("FrmWFront"), [&sheet] { return new FrmWFront(sheet); });
    // "Interferogram" and the toolbar's "Interferogram".
    app.setWindowFactory(QStringLiteral("FrmInterferogram"),
                         [&sheet] { return new FrmInterferogram(sheet); });
    app.setWindowFactory(QStringLiteral("FrmRonchi"), [&sheet] { return new FrmRonchi(sheet); });
}

} // namespace voran
