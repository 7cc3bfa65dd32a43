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

// Connects a sheet's hooks to the message boxes and the main window.
void InstallSheetHooks(LensDataSheet& sheet);
// Installs the hooks of the program's sheet and of ResetDesign.
void InstallProgramHooks();

} // namespace voran
