// The message box and the input box every window uses. Both go through one
// responder: the program's own shows real modal dialogs; tests install a
// scripted one, so an unexpected box fails the test instead of hanging it.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace voran {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
// The button pressed; the values are Basic's.
enum class MsgResult { Ok = 1, Cancel = 2, Retry = 4, Yes = 6, No = 7 };

// The title every box takes when its caller gives none.
QString DefaultBoxTitle();

MsgResult MsgBox(const QString& prompt, MsgButtons buttons = MsgButtons::Ok,
                 const QString& title = QString(), MsgIcon icon = MsgIcon::None);

// Asks for one value; returns the typed text, or an empty text on Cancel.
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());

struct BoxRequest {
    bool isInput = false;
    QString prompt;
    QString title;
    QString defaultText; // input box only
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
};
struct BoxAnswer {
    MsgResult button = MsgResult::Ok;
    QString text; // input box only
};
using BoxResponder = std::function<BoxAnswer(const BoxRequest&)>;

// Replaces the responder; an empty one restores the real dialogs.
void SetBoxResponder(BoxResponder responder);

// Whether `window` is one of the boxes that stand for the system's own (the
// message box, the input box, the common dialogs): no window of the program.
bool IsSystemBox(const QWidget* window);

} // namespace voran
