#include "glassmaps/gui/glassmaps_commands.h"

#include "glassmaps/gui/glass_data_window.h"
#include "model/lens_data_sheet.h"
#include "platform/command_registry.h"

namespace voran {

void ConnectGlassMapCommands(CommandRegistry& app, LensDataSheet& sheet) {
    // "Glass Catalog": every use opens a fresh window.
    app.setWindowFactory(QStringLiteral("FrmGlassData"),
                         [&sheet] { return new FrmGlassData(sheet.design()); });
}

} // namespace voran
