// The File menu's design-file commands: open, save and the three imports.
#pragma once

#include <QString>

namespace voran {

class MDIForm1;

// "Open Existing Design" (and the toolbar's "Open").
void OpenDesign();
// "Save Current Design" (and the toolbar's "Save"). True when it was saved.
bool SaveDesignAs();
// Before the design is replaced or the program ends: when the design has
// changed since it was opened or saved, asks "Save changes to <name>?".
// Yes saves through SaveDesignAs; true when the caller may go on (saved or
// No), false for Cancel or a save that did not happen.
bool ConfirmDiscardChanges();
// The imports of the older layouts.
void ImportDesignV35();
void ImportDesignV40();
void ImportDesignV51();

// The folder the design-file dialogs start in: the last one a design file was
// chosen in, else the user's home.
QString DesignFolder();

// Connects the commands above to the main window's menu and toolbar.
void ConnectFileCommands(MDIForm1& main);

} // namespace voran
