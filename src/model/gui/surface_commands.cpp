#include "model/gui/surface_commands.h"

#include "app/main_window.h"
#include "app/program.h"
#include "app/scale_commands.h"
#include "model/gui/delete_dialog.h"
#include "model/gui/edge_contact_dialog.h"
#include "model/gui/insert_dialog.h"
#include "model/gui/tilt_window.h"
#include "model/lens_data_sheet.h"

namespace voran {

void ConnectSurfaceCommands(MDIForm1& main) {
    // Each operation writes the lens-data window, which is created if it is not open.
    main.setWindowFactory(QStringLiteral("FrmInsert"), [&main]() -> QWidget* {
        LensDataWindow();
        return new FrmInsert(TheSheet(), &main);
    });
    main.setWindowFactory(QStringLiteral("FrmDelete"), [&main]() -> QWidget* {
        LensDataWindow();
        return new FrmDelete(TheSheet(), &main);
    });
    main.setWindowFactory(QStringLiteral("FrmSolve"), [&main]() -> QWidget* {
        LensDataWindow();
        return new FrmSolve(TheSheet(), &main);
    });
    main.setWindowFactory(QStringLiteral("FrmTilt"), []() -> QWidget* {
        LensDataWindow();
        return new FrmTilt(TheSheet());
    });
    main.setCommandHandler(QStringLiteral("MnuToolsFactor"), MnuToolsFactor_Click);
    main.setCommandHandler(QStringLiteral("MnuToolsFocal"), MnuToolsFocal_Click);
}

} // namespace voran
