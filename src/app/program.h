// The program's one design, its lens-data sheet and the main window, and the
// wiring between the sheet and the windows around it.
#pragma once

namespace voran {

struct Design;
class LensDataSheet;
class MDIForm1;
class Frmdati;

Design& TheDesign();
LensDataSheet& TheSheet();

MDIForm1* MainWindow();
void SetMainWindow(MDIForm1* window);

// The lens-data window inside the main window, created and loaded if needed.
Frmdati* LensDataWindow();

// The program's main window as the splash window hands over to it: made the
// program's, its commands connected, shown at its first-run size in the
// middle of the screen (maximised where that does not fit) and with the
// lens-data window in it. It is deleted when it closes. Nothing of a run
// before is read, and nothing is kept for the next one.
MDIForm1* OpenMainWindow();

// Connects a sheet's hooks to the message boxes and the main window.
void InstallSheetHooks(LensDataSheet& sheet);
// Installs the hooks of the program's sheet and of ResetDesign.
void InstallProgramHooks();

} // namespace voran
