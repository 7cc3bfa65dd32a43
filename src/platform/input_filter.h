// What the user types or pastes into a box, checked as it arrives. A box's key
// filter judges only the keys that type a character (Backspace included):
// Tab and Shift+Tab move the focus, and Enter, Escape, Delete, the arrows and
// shortcuts reach the box and its window unfiltered. Text that reaches a box
// other than by a typed key (pasted with Ctrl+V or the context menu, dropped)
// passes the same check as typed text.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace voran {

// The code of the character `key` types, or nothing for a key that types
// none (a control code other than Backspace, 8, or a key held with Ctrl, Alt
// or Meta). On X11 Delete carries the text U+007F and Tab "\t": neither is a
// typed character.
std::optional<int> TypedCharacter(const QKeyEvent& key);

// After this, each character typed into `box` goes first to `keyPress` (the
// box's key handler, by character code), which drops it by returning false.
void FilterTypedKeys(QWidget* box, std::function<bool(int code)> keyPress);

// After this, a change of `box`'s text by the user is refused whole unless
// each character it puts in, blanks that pad the text aside, passes `accepts`
// (the box's key filter, by character code), as if it had been typed, and the
// text stays within a double's range; `refused` is then called once, after
// the change, with the refused text, to tell the user. What the program wrote
// and the user leaves is not judged again (" 1068.125", "1E-05"), and texts a
// program sets are kept as they are, without a word.
void CheckNumberInput(QLineEdit* box, std::function<bool(int code)> accepts,
                      std::function<void(const QString& text)> refused);

// Both: typed keys through `keyPress`, pasted text checked by `accepts`.
void FilterKeys(QLineEdit* box, std::function<bool(int code)> keyPress,
                std::function<bool(int code)> accepts,
                std::function<void(const QString& text)> refused);

} // namespace voran
