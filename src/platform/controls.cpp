#include "platform/controls.h"

#include <QApplication>
#include <QPalette>

namespace voran {

void ShowDisabledCaptionsGreyed() {
    // The system's grey for a disabled caption.
    const QColor grey(128, 128, 128);
    QPalette p = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, grey);
    QApplication::setPalette(p);
}

} // namespace voran
