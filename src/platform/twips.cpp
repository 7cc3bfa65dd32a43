#include "platform/twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace voran {

double TwipsPerPixel() {
    // Logical DPI is what point-sized fonts follow; the layout follows it too.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : kTwipsPerPixelAt96;
}

} // namespace voran
