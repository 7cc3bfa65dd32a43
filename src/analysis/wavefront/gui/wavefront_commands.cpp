#include "analysis/wavefront/gui/wavefront_commands.h"

#include "analysis/wavefront/gui/interferogram_window.h"
#include "analysis/wavefront/gui/opd_fan_window.h"
#include "analysis/wavefront/gui/ronchi_window.h"
#include "analysis/wavefront/gui/wavefront_map_window.h"
#include "analysis/wavefront/gui/zernike_window.h"
#include "model/lens_data_sheet.h"
#include "platform/command_registry.h"

namespace voran {

void ConnectWavefrontCommands(CommandRegistry& app, LensDataSheet& sheet) {
    // "Wave Front " and the toolbar's "WaveFront".
    app.setWindowFactory(QStringLiteral("FrmWFront"), [&sheet] { return new FrmWFront(sheet); });
    // "OPD  Curves" and the toolbar's "OPDFan".
    app.setWindowFactory(QStringLiteral("FrmOPDfan"), [&sheet] { return new FrmOPDfan(sheet); });
    // "Interferogram" and the toolbar's "Interferogram".
    app.setWindowFactory(QStringLiteral("FrmInterferogram"),
                         [&sheet] { return new FrmInterferogram(sheet); });
    app.setWindowFactory(QStringLiteral("FrmRonchi"), [&sheet] { return new FrmRonchi(sheet); });
    // "Zernike Analysis".
    app.setWindowFactory(QStringLiteral("FrmZernike"), [&sheet] { return new FrmZernike(sheet); });
}

} // namespace voran
