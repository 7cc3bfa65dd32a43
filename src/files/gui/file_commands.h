// The File menu's design-file commands: open, save and the three imports.
#pragma once

#include <QString>

namespace voran {

class CommandRegistry;
class LensDataSheet;

// "Save Current Design" (and the toolbar's "Save"): the sheet's design,
// committed first. True when it was saved. The design's own file, changed by
// another program since it was opened or saved, is replaced only when the
// user says so.
bool SaveDesignAs(CommandRegistry& app, LensDataSheet& sheet);
// Before the design is replaced or the program ends: when the design has
// changed since it was opened or saved, asks "Save changes to <name>?".
// Yes saves through SaveDesignAs; true when the caller may go on (saved or
// No), false for Cancel or a save that did not happen.
bool ConfirmDiscardChanges(CommandRegistry& app, LensDataSheet& sheet);

// After the design was cleared for a new one (New, a pre-design): the design
// forgets its file, so neither the save question nor Save As offers the old
// name, and the cleared design holds nothing worth that question yet.
void StartUntitledDesign(LensDataSheet& sheet);

// The folder the design-file dialogs start in: the last one a design file was
// chosen in, else the user's home.
QString DesignFolder();

// Connects open, save and the three imports (of the older layouts) to the
// menu and toolbar, and the save question to the program's end.
void ConnectFileCommands(CommandRegistry& app, LensDataSheet& sheet);

} // namespace voran
