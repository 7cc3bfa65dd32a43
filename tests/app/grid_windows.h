// The grids of the program's windows as a user reaches them: the Cooke
// triplet opened, with surfaces inserted, a grid's window opened from its
// menu, its rows scrolled to their end.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "analysis/flat_plot_support.h"
#include "gui_test_support.h"
#include "platform/grid.h"
#include "program_fixture.h"
#include "window_presses.h"

namespace voran::test {

// The program on the Cooke triplet, with `more` plane surfaces in air
// inserted after its last one through Edit > Insert Surface/s.
inline void OpenCooke(Program& p, int more = 0) {
    p.toFront();
    OpenExample(p.main, "cooke_triplet_50_f5.vrn");
    p.toFront();
    if (more == 0) return;
    p.withModal([&] { p.chooseMenu("MnuEdit", "MnuEditInsert"); },
                [more](QWidget* dialog) {
                    dialog->findChild<QLineEdit*>("Text2")->setText(QString::number(more));
                    QTest::mouseClick(dialog->findChild<QPushButton*>("Command1"), Qt::LeftButton);
                });
    QApplication::processEvents();
    p.toFront();
    ASSERT_EQ(TheDesign().SurfaceCount, 6 + more);
}

// The grid of child window `name`, opened from menu `menu`, entry `entry`.
inline Grid* OpenGridOf(Program& p, const char* menu, const char* entry, const char* name) {
    p.chooseMenu(menu, entry);
    p.toFront();
    QWidget* w = p.main.childWindow(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w ? w->findChild<Grid*>(QStringLiteral("MSFlexGrid1")) : nullptr;
}

// The rows scrolled to their end with the scroll bar's arrow.
inline void ScrollToTheEnd(QScrollBar* bar) {
    ClickScrollArrow(bar, bar->maximum() - bar->value());
    ASSERT_EQ(bar->value(), bar->maximum());
}

} // namespace voran::test
