/*
 * Opens the wavelength, environment and medium dialogs on a lens-data sheet. Two dialogs are given
 * to the command registry as factories that make a new window on each call. The direct paths build
 * theirs on the stack and block in exec() until the user closes it.
 */
#include "spectrum/gui/spectrum_commands.h"

#include "model/design.h"
#include "platform/command_registry.h"
#include "spectrum/glass_pick.h"
#include "spectrum/gui/direct_index_dialog.h"
#include "spectrum/gui/environment_dialog.h"
#include "spectrum/gui/glass_picker_dialog.h"
#include "spectrum/gui/wavelength_dialog.h"

namespace voran {

void ConnectSpectrumCommands(CommandRegistry& app, LensDataSheet& sheet) {
    // Both lambdas hold references, so the registry and the sheet must outlive these
    // registrations.
    app.setWindowFactory(QStringLiteral("FrmWL"),
                         [&app, &sheet] { return new FrmWL(sheet, app.frameWindow()); });
    app.setWindowFactory(QStringLiteral("FrmEnvCond"),
                         [&app, &sheet] { return new FrmEnvCond(sheet, app.frameWindow()); });
}

void ShowWavelengthDialog(LensDataSheet& sheet, QWidget* parent) {
    FrmWL dialog(sheet, parent);
    dialog.exec();
}

void OpenMediumDialog(LensDataSheet& sheet, int mediumCode, QWidget* parent) {
    if (mediumCode == static_cast<int>(MediumCode::Direct)) {
        FrmDirect dialog(sheet, parent);
        dialog.exec();
    } else if (const GlassPicker* picker = PickerForMedium(mediumCode)) {
        FrmGlassCatalog dialog(sheet, *picker, parent);
        dialog.exec();
    }
}

} // namespace voran
