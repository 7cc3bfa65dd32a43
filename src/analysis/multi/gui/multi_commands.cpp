/*
 * Registers a factory that builds a new multi-analysis window per request; the captured sheet
 * reference must outlive the registry's use.
 */
#include "analysis/multi/gui/multi_commands.h"

#include "analysis/multi/gui/multi_window.h"
#include "model/lens_data_sheet.h"
#include "platform/command_registry.h"

namespace voran {

void ConnectMultiCommands(CommandRegistry& app, LensDataSheet& sheet) {
    app.setWindowFactory(QStringLiteral("FrmMultiAnl"),
                         [&sheet] { return new FrmMultiAnl(sheet); });
}

} // namespace voran
