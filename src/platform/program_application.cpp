#include "platform/program_application.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <exception>

#include "platform/message_box.h"

namespace voran {

namespace {

// One failure is told at a time: the rest of a burst (every step of a drag,
// every paint of a window behind the box) would only bury the first.
bool& Telling() {
    static bool telling = false;
    return telling;
}

// A picture that fails to paint fails again at each expose: told once.
constexpr char kPaintFailureTold[] = "voranPaintFailureTold";

void Tell(QObject* receiver, QEvent::Type type, const QString& what) {
    qWarning("VORAN: %s failed on %s: %s", receiver->metaObject()->className(),
             qPrintable(receiver->objectName()), qPrintable(what));
    if (type == QEvent::Paint) {
        if (receiver->property(kPaintFailureTold).toBool()) return;
        receiver->setProperty(kPaintFailureTold, true);
    }
    if (Telling()) return;
    Telling() = true;
    // Told after the event: a box's own event loop inside a paint, a layout
    // or a resize would run the program's events in the middle of it.
    QTimer::singleShot(0, qApp, [text = EscapedFailureText(what)] {
        MsgBox(text, MsgButtons::Ok, QString(), MsgIcon::Exclamation);
        Telling() = false;
    });
}

} // namespace

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        Tell(receiver, type, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Tell(receiver, type, QString());
    }
    return false;
}

QString EscapedFailureText(const QString& what) {
    QString text = QStringLiteral("This step could not be finished");
    if (!what.isEmpty()) text += QStringLiteral(": ") + what;
    return text + QStringLiteral(".\nThe design and the open windows are kept.");
}

} // namespace voran
