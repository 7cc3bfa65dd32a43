/*
 * Registers factories for the layout windows with the command registry, keyed by window name, so a
 * window is built only when its factory is called. They all work on the one sheet passed in, and
 * the two sagitta commands add a step after opening that sets the mode of the window they share.
 */
#include "analysis/layout/gui/layout_commands.h"

#include "analysis/layout/gui/element_window.h"
#include "analysis/layout/gui/footprint_window.h"
#include "analysis/layout/gui/ghost_window.h"
#include "analysis/layout/gui/layout3d_window.h"
#include "analysis/layout/gui/layout_window.h"
#include "analysis/layout/gui/real_ray_window.h"
#include "analysis/layout/gui/sagitta_window.h"
#include "analysis/layout/gui/vignetting_window.h"
#include "platform/command_registry.h"

namespace voran {

// The factories capture `sheet` by reference, so it must outlive the registry's use of them, not
// just this call.
void ConnectLayoutCommands(CommandRegistry& app, LensDataSheet& sheet) {
    // "2 D-Layout" and the toolbar's "2DLayout".
    app.setWindowFactory(QStringLiteral("Frmlayout"), [&sheet] { return new Frmlayout(sheet); });
    // "3 D-Layout" and the toolbar's "3DLayout".
    app.setWindowFactory(QStringLiteral("Frmlayout3D"),
                         [&sheet] { return new Frmlayout3D(sheet); });
    // "Ghost Analysis".
    app.setWindowFactory(QStringLiteral("FrmGhost"), [&sheet] { return new FrmGhost(sheet); });
    // "Vignetting Plot".
    app.setWindowFactory(QStringLiteral("FrmVign"), [&sheet] { return new FrmVign(sheet); });
    // "Real Rays".
    app.setWindowFactory(QStringLiteral("FrmRealRay"), [&sheet] { return new FrmRealRay(sheet); });
    // "Sagitta Table" and "Aberration Allowances": one window, in the
    // command's mode.
    app.setWindowFactory(QStringLiteral("FrmSagitta"), [&sheet] { return new FrmSagitta(sheet); });
    const std::pair<const char*, int> sagittaModes[] = {{"MnuToolsSagitta", 1},
                                                        {"MnuToolAbAll", 2}};
    // `mode = mode` copies the number into the closure; the table is local and ends with this
    // function, so a reference would dangle.
    for (const auto& [command, mode] : sagittaModes)
        app.setAfterOpen(QString::fromLatin1(command), [mode = mode](QWidget* w) {
            // A widget of another class gives a null cast and is left alone.
            if (auto* sagitta = qobject_cast<FrmSagitta*>(w)) sagitta->setMode(mode);
        });
    // "FootPrint".
    app.setWindowFactory(QStringLiteral("FrmFootPrint"),
                         [&sheet] { return new FrmFootPrint(sheet); });
    // "Element Drawing".
    app.setWindowFactory(QStringLiteral("FrmVolume"), [&sheet] { return new FrmVolume(sheet); });
}

} // namespace voran
