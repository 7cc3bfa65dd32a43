// The program's application object: the last net under every event. A
// failure that leaves a command, a paint or any other event handler is told
// in a message box and the program goes on, with the design and every
// window as they were; each handler's own trap stays the place for the
// failures its window expects.
#pragma once

#include <QApplication>
#include <QString>

namespace voran {

class ProgramApplication : public QApplication {
public:
    ProgramApplication(int& argc, char** argv);

    // Delivers `event` as QApplication does; an exception it raises ends
    // there and is told (EscapedFailureText), once the event is over.
    bool notify(QObject* receiver, QEvent* event) override;
};

// What the user reads of a failure, `what` its own text (may be empty):
// "This step could not be finished: <what>. The design and the open
// windows are kept."
QString EscapedFailureText(const QString& what);

} // namespace voran
