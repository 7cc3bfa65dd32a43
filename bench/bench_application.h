// The application the benchmarks of widgets need: the offscreen platform
// needs no display. Made once and kept to the end of the run.
#pragma once

#include <QApplication>

namespace voran::bench {

inline void EnsureApplication() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "voran_bench";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

} // namespace voran::bench
