// The focus rules every control of the program's windows passes. Only a real
// move of the focus (a click on another control or window, Tab, a command
// that opens a window) runs what a box does on getting or losing the focus.
// A menu list opening and closing, Alt, the menu bar walked with the keys, a
// message box over the window until it is answered, or a press on a window's
// frame (its title bar, border, maximise box, a label or an empty spot)
// moves no focus: the box keeps its text, caret and selection, and the keys
// go on to it.
#pragma once

#include <functional>

class QFocusEvent;
class QLineEdit;
class QMdiSubWindow;
class QWidget;

namespace voran {

// Whether `e`, the focus going into or out of `control`, is a real move of
// the focus, not the menu bar, a menu list or a message box (an input box, a
// common dialog) taking the keys for a while and handing them back.
bool IsRealFocusMove(const QWidget* control, const QFocusEvent* e);

// Runs `left` when `e`, the focus going out of `box`, is a real move of the
// focus away from the shown box: at once, or, where the box's own window
// frame takes the focus for a moment, once the frame is done with it and
// only if the box has not got it back by then.
void WhenFocusReallyLeaves(QWidget* box, const QFocusEvent* e, std::function<void()> left);

// Every box, from now on, keeps its text, caret and selection while a menu,
// Alt or a message box holds the keys. Called once at start-up.
void KeepBoxesAsLeftThroughMenus();
// Makes `box` select its whole text whenever the focus really moves into it,
// from another control, another window or the keyboard.
void SelectAllOnFocus(QLineEdit* box);
// Makes the cell editor `box` select from its caret to the end of its text
// whenever the focus really moves into it: opened over a cell, with its
// caret at the start, it selects the whole text; coming back to it after
// End and more digits, the next key goes on after them.
void SelectToEndOnFocus(QLineEdit* box);
// Whether `box` is such a cell editor: left for another control or window
// while it stays open, it keeps its caret for the keys that follow when
// the user comes back.
bool IsCellEditor(const QWidget* box);
// Runs `lost` each time the focus really moves from `box` to another
// control or window, edited or not; not once the box is hidden, as when its
// window closes.
void OnFocusLoss(QWidget* box, std::function<void()> lost);

// A new frame for a child window of an MDI area, keeping these rules: while
// a control of the window has the focus a press on the frame takes none,
// and whenever the window comes to the front, by a press on its frame, a
// command or the Windows list, the keys go to the control of the window
// that had them last, or else to its first control.
QMdiSubWindow* NewChildFrame();
// The next time the child window of `window` comes back to the front, the
// keys go to its first control, whichever of its controls had them last.
void KeysToFirstControlOnReturn(QWidget* window);
// From now on, while `window` (a child window) is shown, hiding its focus
// control moves the focus on to its next control, or to the grid a hidden
// cell editor edited through (GiveKeysBackTo). Called as the window is first
// shown.
void KeepFocusInWindow(QWidget* window);
// A cell editor that is hidden while it has the keys gives them back to
// `grid`, whose current cell it edited.
void GiveKeysBackTo(QWidget* editor, QWidget* grid);

} // namespace voran
