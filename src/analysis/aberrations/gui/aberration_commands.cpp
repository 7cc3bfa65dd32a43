#include "analysis/aberrations/gui/aberration_commands.h"

#include "analysis/aberrations/gui/distortion_window.h"
#include "analysis/aberrations/gui/field_curvature_window.h"
#include "analysis/aberrations/gui/focal_shift_window.h"
#include "analysis/aberrations/gui/lateral_colour_window.h"
#include "analysis/aberrations/gui/paraxial_window.h"
#include "analysis/aberrations/gui/ray_fan_window.h"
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
    // "Field Curvature (Sag.,Tang. and Average)" and the toolbar's
    // "FieldCurvature" compute once more after showing the window.
    app.setWindowFactory(QStringLiteral("Frmcodding"), [&sheet] { return new Frmcodding(sheet); });
    for (const char* command : {"MnuAnlCurv", "FieldCurvature"})
        app.setAfterOpen(QString::fromLatin1(command), [](QWidget* w) {
            if (auto* f = qobject_cast<Frmcodding*>(w)) f->RunFieldCurvature();
        });
    // "Ray-Intercept curves" and the toolbar's "RayFan".
    app.setWindowFactory(QStringLiteral("FrmRayFan"), [&sheet] { return new FrmRayFan(sheet); });

    // "Chromatic Focal Shift".
    app.setWindowFactory(QStringLiteral("FrmCFS"), [&sheet] { return new FrmCFS(sheet); });

    // "Distortion" and "Lateral Color".
    app.setWindowFactory(QStringLiteral("FrmDist"), [&sheet] { return new FrmDist(sheet); });
    app.setWindowFactory(QStringLiteral("FrmLatCol"), [&sheet] { return new FrmLatCol(sheet); });
}

} // namespace voran
