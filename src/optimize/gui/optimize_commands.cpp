#include "optimize/gui/optimize_commands.h"

#include "optimize/gui/best_focus_window.h"
#include "optimize/gui/optimize_window.h"
#include "optimize/optimizer_model.h"
#include "platform/command_registry.h"

namespace voran {

void ConnectOptimizeCommands(CommandRegistry& app, LensDataSheet& sheet) {
    app.setWindowFactory(QStringLiteral("FrmBestFocus"), [&app, &sheet]() -> QWidget* {
        return new FrmBestFocus(sheet, app.frameWindow());
    });
    // The marks live with the window: an open one is shown, not replaced.
    app.setWindowFactory(QStringLiteral("FrmOpt"), [&app, &sheet]() -> QWidget* {
        app.showLensDataWindow();
        return new FrmOpt(sheet, ProgramPickupTables());
    });
}

} // namespace voran
