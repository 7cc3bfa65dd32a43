// A filter of the whole program's events, installed once.
#pragma once

#include <QApplication>

namespace voran {

// Installs one `Filter` on the application, the first time it is asked for:
// it then sees the events of every window.
template <typename Filter> void WatchApplication() {
    static Filter* filter = nullptr;
    if (filter || !qApp) return;
    filter = new Filter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace voran
