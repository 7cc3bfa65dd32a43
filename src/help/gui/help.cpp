#include "help/gui/help.h"

#include "platform/message_box.h"

namespace voran {

QString& HelpTopicKey() {
    static QString key;
    return key;
}

void ShowHelpTopic(const QString& key) {
    HelpTopicKey() = key;
    // The help pages are not written yet: name the topic the page will cover.
    MsgBox(QStringLiteral("Help on \"%1\" is not available in this version.").arg(key),
           MsgButtons::Ok, QString(), MsgIcon::Information);
}

} // namespace voran
