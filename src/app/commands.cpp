/*
 * Fills the main window's registry, so that table entries gain something to run. Handlers are
 * stored under a command name, factories under the object name of the window they make.
 * ConnectCommands registers the general entries itself and hands the same window and sheet to one
 * connect function for each feature area. The window enables a command only once it is registered,
 * so an entry left out here stays greyed.
 */
#include "app/commands.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "analysis/aberrations/gui/aberration_commands.h"
#include "analysis/diffraction/gui/diffraction_commands.h"
#include "analysis/gui/analysis_commands.h"
#include "analysis/layout/gui/layout_commands.h"
#include "analysis/multi/gui/multi_commands.h"
#include "analysis/multi/gui/report_window.h"
#include "analysis/sweeps/gui/sweeps_commands.h"
#include "analysis/wavefront/gui/wavefront_commands.h"
#include "app/about_box.h"
#include "app/main_window.h"
#include "app/program.h"
#include "files/gui/file_commands.h"
#include "glassmaps/gui/glassmaps_commands.h"
#include "help/gui/data_entry_guide.h"
#include "model/design.h"
#include "model/gui/lens_data_window.h"
#include "model/gui/new_design_dialog.h"
#include "model/gui/surface_commands.h"
#include "model/lens_data_sheet.h"
#include "optimize/gui/optimize_commands.h"
#include "spectrum/gui/spectrum_commands.h"
#include "wizards/common/gui/wizard_commands.h"

namespace voran {

namespace {

// Create New Design: a cleared, untitled design, a fresh lens-data window in
// the top-left corner, then the new-design dialog.
void CreateNewDesignCommand(MDIForm1& main) {
    // The question comes before anything is reset, so a refusal ends the command with the design
    // untouched.
    if (!ConfirmDiscardChanges(main, TheSheet())) return;
    ResetToFreshLensData(main, TheSheet());
    StartUntitledDesign(TheSheet());
    // The callback lets the dialog switch off the commands that need a design. Capturing `main` by
    // reference holds because exec blocks until the dialog is finished.
    Frmnumsup dialog(
        TheSheet(), [&main] { main.DisableToolbarWithoutDesign(); }, &main);
    dialog.exec();
}

} // namespace

void ConnectCommands(MDIForm1& main) {
    main.setCommandHandler(QStringLiteral("mnuFileNew"), [&main] { CreateNewDesignCommand(main); });
    main.setCommandHandler(QStringLiteral("mnuFileExit"), [&main] { main.close(); });
    main.setCommandHandler(QStringLiteral("MnuWinCascade"), [&main] { main.cascade(); });
    main.setCommandHandler(QStringLiteral("MnuWinTile"), [&main] { main.tile(); });
    main.setCommandHandler(QStringLiteral("MnuWinArrangeIcons"), [&main] { main.arrangeIcons(); });
    // The name given here has to match both the `window` field of the command table and the
    // objectName the widget sets for itself, since open windows are later found by that
    // objectName.
    main.setWindowFactory(QStringLiteral("Frmabout"), [&main] { return new Frmabout(&main); });
    main.setWindowFactory(QStringLiteral("Frmguidadati"),
                          [&main] { return new Frmguidadati(&main); });
    // The sheet is a function-local static, so lambdas that capture this reference stay valid
    // after the function returns.
    LensDataSheet& sheet = TheSheet();
    ConnectAnalysisCommands(main, sheet);
    ConnectAberrationCommands(main, sheet);
    ConnectLayoutCommands(main, sheet);
    ConnectSurfaceCommands(main, sheet);
    ConnectSpectrumCommands(main, sheet);
    ConnectFileCommands(main, sheet);
    ConnectWizardCommands(main, sheet);
    ConnectGlassMapCommands(main, sheet);
    ConnectWavefrontCommands(main, sheet);
    ConnectDiffractionCommands(main, sheet);
    ConnectSweepCommands(main, sheet);
    ConnectOptimizeCommands(main, sheet);
    ConnectMultiCommands(main, sheet);
    // "System Data Reports": a fresh report each time.
    main.setWindowFactory(QStringLiteral("FrmReport"), [&sheet] { return new FrmReport(sheet); });
}

} // namespace voran
