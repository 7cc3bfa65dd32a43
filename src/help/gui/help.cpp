#include "help/gui/help.h"

#include "platform/message_box.h"

namespace voran {

QString& HelpTopicKey() {
    static QString key;
    return key;
}

void ShowHelpTopic(const QString& key, bool modal) {
    // The pages shown so far are message boxes, which wait either way.
    (void)modal;
    HelpTopicKey() = key;
    // Until the help viewer and its pages exist, the pages written so far
    // show in a message box, the others are named.
    if (key == QLatin1String("TiltDecenter")) {
        MsgBox(QStringLiteral(
                   "Each row holds a surface, the last row (Img) the image plane.\n"
                   "Decenter Y and X move the vertex, in mm, in the frame of the previous "
                   "surface.\n"
                   "Tilt A turns the surface in the Y-Z plane, Tilt B in the X-Z plane, in "
                   "degrees.\n"
                   "\" Dec. + Tilt\" decenters first, then tilts; \" Tilt + Dec.\" the other "
                   "way round: click a cell of these columns to choose.\n"
                   "O.K stores the table and updates the system."),
               MsgButtons::Ok, QStringLiteral("Tilt/Decenter Help"));
        return;
    }
    MsgBox(QStringLiteral("Help on \"%1\" is not available in this version.").arg(key),
           MsgButtons::Ok, QString(), MsgIcon::Information);
}

} // namespace voran
