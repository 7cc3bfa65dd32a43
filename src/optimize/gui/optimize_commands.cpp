#include "optimize/gui/optimize_commands.h"

#include "optimize/gui/best_focus_window.h"
#include "platform/command_registry.h"

namespace voran {

void ConnectOptimizeCommands(CommandRegistry& app, LensDataSheet& sheet) {
    app.setWindowFactory(QStringLiteral("FrmBestFocus"), [&app, &sheet]() -> QWidget* {
        return new FrmBestFocus(sheet, app.frameWindow());
    });
}

} // namespace voran
