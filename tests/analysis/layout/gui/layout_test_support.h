// What the window tests of the layout drawings share: opening a window from
// the main window's menu, finding its controls, counting painted colours.
#pragma once

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "platform/child_window.h"
#include "program_fixture.h"

namespace voran::test {

inline int CountPixels(const QImage& image, const QColor& c) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == c;
    return n;
}

struct LayoutWindowFixture : ::testing::Test, Program {
    // The window `name` as the main window's `command` opens it.
    template <typename W> W* openWindow(const char* command, const char* name) {
        main.command(command)->trigger();
        auto* w = qobject_cast<W*>(main.childWindow(name));
        if (w) QApplication::processEvents();
        return w;
    }
    template <typename T> static T* control(QWidget* w, const char* name) {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static QString label(QWidget* w, const char* name) { return control<QLabel>(w, name)->text(); }
    // The names of a window's menu bar entries, in order.
    static QStringList menuNames(const ChildWindow* w) {
        QStringList names;
        for (QAction* a : w->menuBar()->actions())
            names << (a->menu() ? a->menu()->objectName() : a->objectName());
        return names;
    }
};

} // namespace voran::test
