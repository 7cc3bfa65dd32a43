#include "analysis/wavefront/gui/wavefront_commands.h"

#include "analysis/wavefront/gui/wavefront_map_window.h"
#include "analysis/wavefront/gui/zernike_window.h"
#include "model/lens_data_sheet.h"
#include "platform/command_registry.h"

namespace voran {

void ConnectWavefrontCommands(CommandRegistry& app, LensDataSheet& sheet) {
    // "Wave Front " and the toolbar's "WaveFront".
    app.setWindowFactory(QStringLiteral("FrmWFront"), [&sheet] { return new FrmWFront(sheet); });
    // "Zernike Analysis".
    app.setWindowFactory(QStringLiteral("FrmZernike"), [&sheet] { return new FrmZernike(sheet); });
}

} // namespace voran
