#include "help/gui/help.h"

#include <QPointer>

#include "help/gui/help_viewer.h"

namespace voran {

namespace {
// The viewer left open by a Help command without modality.
QPointer<FrmGuida>& OpenViewer() {
    static QPointer<FrmGuida> viewer;
    return viewer;
}
} // namespace

QString& HelpTopicKey() {
    static QString key;
    return key;
}

void ShowHelpTopic(const QString& key, bool modal) {
    HelpTopicKey() = key;
    // A second viewer would hide the first or be hidden by it.
    if (FrmGuida* open = OpenViewer()) {
        open->LoadTopic();
        open->showNormal();
        open->raise();
        open->activateWindow();
        return;
    }
    if (modal) {
        FrmGuida viewer;
        viewer.exec();
        return;
    }
    auto* viewer = new FrmGuida;
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    OpenViewer() = viewer;
    viewer->show();
}

} // namespace voran
