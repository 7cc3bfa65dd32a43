#include "analysis/aberrations/gui/aberration_commands.h"

#include "analysis/aberrations/gui/paraxial_window.h"
#include "analysis/aberrations/gui/spherical_window.h"
#include "model/lens_data_sheet.h"
#include "platform/command_registry.h"

namespace voran {

void ConnectAberrationCommands(CommandRegistry& app, LensDataSheet& sheet) {
    // "Paraxial Analysis" and the toolbar's "Seidel".
    app.setWindowFactory(QStringLiteral("Frmseidel1"), [&sheet] { return new Frmseidel1(sheet); });
    // "Spherical Aberr. + Coma (O.S.C.)" and the toolbar's "Spherical".
    app.setWindowFactory(QStringLiteral("Frmabsferica"),
                         [&sheet] { return new Frmabsferica(sheet); });
}

} // namespace voran
