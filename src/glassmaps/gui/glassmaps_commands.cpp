#include "glassmaps/gui/glassmaps_commands.h"

#include "glassmaps/gui/glass_data_window.h"
#include "glassmaps/gui/glass_diagram_window.h"
#include "model/lens_data_sheet.h"
#include "platform/command_registry.h"

namespace voran {

void ConnectGlassMapCommands(CommandRegistry& app, LensDataSheet& sheet) {
    // "Glass Catalog": every use opens a fresh window.
    app.setWindowFactory(QStringLiteral("FrmGlassData"),
                         [&sheet] { return new FrmGlassData(sheet.design()); });
    // The diagrams: likewise a fresh window each time.
    app.setWindowFactory(QStringLiteral("FrmGlassNdVd"),
                         [&sheet] { return new FrmGlassNdVd(sheet.design()); });
    app.setWindowFactory(QStringLiteral("FrmGlassPFE"),
                         [&sheet] { return new FrmGlassPFE(sheet.design()); });
    app.setWindowFactory(QStringLiteral("FrmPvsP"),
                         [&sheet] { return new FrmPvsP(sheet.design()); });
}

} // namespace voran
