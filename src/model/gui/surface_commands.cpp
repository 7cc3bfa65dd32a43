/*
 * Registers, under fixed names, how four surface windows are built and what two scaling commands
 * run. Nothing is created here: each lambda runs when the registry calls it. The lambdas hold the
 * registry and the sheet by reference, so both must outlive these registrations.
 */
#include "model/gui/surface_commands.h"

#include "model/gui/delete_dialog.h"
#include "model/gui/edge_contact_dialog.h"
#include "model/gui/insert_dialog.h"
#include "model/gui/scale_commands.h"
#include "model/gui/tilt_window.h"
#include "model/lens_data_sheet.h"
#include "platform/command_registry.h"

namespace voran {

void ConnectSurfaceCommands(CommandRegistry& app, LensDataSheet& sheet) {
    // Each operation writes the lens-data window, which is created if it is not open.
    app.setWindowFactory(QStringLiteral("FrmInsert"), [&app, &sheet]() -> QWidget* {
        app.showLensDataWindow();
        return new FrmInsert(sheet, app.frameWindow());
    });
    app.setWindowFactory(QStringLiteral("FrmDelete"), [&app, &sheet]() -> QWidget* {
        app.showLensDataWindow();
        return new FrmDelete(sheet, app.frameWindow());
    });
    app.setWindowFactory(QStringLiteral("FrmSolve"), [&app, &sheet]() -> QWidget* {
        app.showLensDataWindow();
        return new FrmSolve(sheet, app.frameWindow());
    });
    app.setWindowFactory(QStringLiteral("FrmTilt"), [&app, &sheet]() -> QWidget* {
        app.showLensDataWindow();
        // Gets no parent here, unlike the three dialogs above, which are given the frame window.
        return new FrmTilt(sheet);
    });
    // The scaling commands are plain handlers that return no window; they show the lens-data
    // window themselves before asking for a value.
    app.setCommandHandler(QStringLiteral("MnuToolsFactor"),
                          [&app, &sheet] { MnuToolsFactor_Click(app, sheet); });
    app.setCommandHandler(QStringLiteral("MnuToolsFocal"),
                          [&app, &sheet] { MnuToolsFocal_Click(app, sheet); });
}

} // namespace voran
