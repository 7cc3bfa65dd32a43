// The program with its main window, for the sweep-window tests: opens a
// sweep window from its menu item and reads and drives its controls by name.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "analysis/sweeps/gui/sweep_windows.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "program_fixture.h"

namespace voran::test {

struct SweepWindowFixture : ::testing::Test, Program {
    template <typename W = SweepWindow> W* open(const char* command, const char* window) {
        main.command(QString::fromLatin1(command))->trigger();
        QApplication::processEvents();
        return qobject_cast<W*>(main.childWindow(QString::fromLatin1(window)));
    }
    template <typename W = QWidget> static W* find(QWidget* w, const char* name) {
        return w->findChild<W*>(QString::fromLatin1(name));
    }
    // The table's heading and value lines.
    static QStringList lines(QWidget* w) {
        return test::ControlText(w, "Text3").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // To the lens-data window and back, as a user switches.
    void switchAway(QWidget* w) {
        main.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(lens()->parentWidget()));
        main.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        QApplication::processEvents();
    }
    static QString Fixed(double v, int decimals) {
        return QString::fromStdString(FixedText(v, decimals));
    }
};

} // namespace voran::test
