// Text that reaches a box other than by a typed key (pasted with Ctrl+V or
// the context menu, dropped) passes the same check as typed text.
#pragma once

#include <QString>
#include <functional>

class QLineEdit;

namespace voran {

// After this, a change of `box`'s text by the user is refused whole when the
// new text holds a character `accepts` (the box's key filter, by character
// code) refuses or reads as a number beyond a double's range; `refused` is
// then called once, after the change, with the refused text, to tell the
// user. Texts a program sets are kept as they are (a box that does not have
// the focus says nothing).
void CheckNumberInput(QLineEdit* box, std::function<bool(int code)> accepts,
                      std::function<void(const QString& text)> refused);

} // namespace voran
