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

// After this, a change of `box`'s text by the user (typed, pasted or dropped)
// is judged as the keys that would type it: each character it puts in, blanks
// that pad the text aside, goes to `accepts` (the box's key filter, by
// character code), and the first one refused is handed to `keyPress` (the
// box's key handler), which tells it as it tells that key typed, or says
// nothing, as the box's key handler does; the change is then undone. A text
// beyond a double's range is refused too, and `refused` tells it. Either is
// told once, after the change. What the program wrote and the user leaves
// is not judged again (" 1068.125", "1E-05"), texts a program sets are kept
// as they are, without a word, and a refused drop leaves its source as it was.
void CheckInputAsKeys(QLineEdit* box, std::function<bool(int code)> accepts,
                      std::function<bool(int code)> keyPress,
                      std::function<void(const QString& text)> refused);

// Both: typed keys through `keyPress`, any other change judged as typed keys.
void FilterKeys(QLineEdit* box, std::function<bool(int code)> keyPress,
                std::function<bool(int code)> accepts,
                std::function<void(const QString& text)> refused);

// For a grid's cell editor: as FilterKeys, but nothing it refuses goes
// without a word. A typed character its key handler drops is told through
// `refused` with the text the key would have made (the key put at the caret,
// in place of a selection), and so is a paste or drop holding a character
// that `accepts` refuses, with the text it would have made; the box keeps its
// text either way.
void FilterCellKeys(QLineEdit* box, std::function<bool(int code)> keyPress,
                    std::function<bool(int code)> accepts,
                    std::function<void(const QString& text)> refused);

// For a number box with no key filter: a change by the user, typed, pasted or
// dropped, is refused only when the text can no longer become a number by
// typing on at its end ("1e" and "-" can, "1x" cannot) or leaves a double's
// range; `refused` then tells it, once, after the change. Refused drops and
// texts a program sets as with CheckInputAsKeys.
void CheckNumberInput(QLineEdit* box, std::function<void(const QString& text)> refused);

// Makes `box` one that takes text, not a number (a name, a material): the
// check of CheckEveryNumberBox leaves it alone, and what the user types
// stands as typed. A key filter of its own, if it has one, still judges it.
void TakesText(QLineEdit* box);

// From now on, every box the user types a number into that has no check of
// its own (an analysis window's focus and scale boxes, a pre-designer's
// inputs, a dialog's values) gets CheckNumberInput as it is first shown, its
// refusal told as "<its caption>: '<text>' is not a number" (BoxCaption):
// a comma typed for a point, or a word after the number, is never read as
// the number before it. Boxes with a check, boxes that take text
// (TakesText), read-only boxes, the text of a list and the system's own
// dialogs are left as they are. Called once at start-up.
void CheckEveryNumberBox();

} // namespace voran
