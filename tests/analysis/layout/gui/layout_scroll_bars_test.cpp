// The scroll bars of the layout drawings driven with the mouse: a dragged
// thumb redraws once, where it is let go, as every other bar of the program.
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "analysis/layout/gui/layout_test_support.h"
#include "analysis/program_designs.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"

namespace voran {
namespace {

// Drags the thumbs of four scroll bars in three drawing windows and checks that value and picture
// hold still until the release, which then gives one value change and a new picture. Each case
// opens its window through the fixture's menu command, takes the bar's value and the image as its
// reference, and closes the window before the next case.
struct LayoutScrollBars : test::LayoutWindowFixture {};

TEST_F(LayoutScrollBars, ADraggedThumbRedrawsOnceWhereItIsLetGo) {
    test::CommitCookeTriplet();
    struct Case {
        const char *command, *window, *bar;
    } cases[] = {{"MnuAnlLayout", "Frmlayout", "HScroll4"},
                 {"MnuAnlLayout", "Frmlayout", "HScroll5"},
                 {"MnuAnlGhost", "FrmGhost", "HScroll5"},
                 {"MnuAnlLayout3D", "Frmlayout3D", "HScroll3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + "." + c.bar);
        auto* w = openWindow<QWidget>(c.command, c.window);
        ASSERT_NE(w, nullptr);
        auto* bar = control<QScrollBar>(w, c.bar);
        auto* picture = control<DrawingSurface>(w, "Picture1");
        ASSERT_TRUE(bar && picture);
        const int start = bar->value();
        const QImage before = picture->image();
        // Attached once the window is open, so value changes made while it was being set up are
        // not counted.
        QSignalSpy changes(bar, &QScrollBar::valueChanged);
        int moves = 0;
        test::DragThumb(bar, 12, 4, [&] {
            ++moves;
            EXPECT_EQ(bar->value(), start) << "move " << moves;
            EXPECT_TRUE(picture->image() == before) << "redrawn during the drag, move " << moves;
        });
        EXPECT_GT(bar->value(), start) << "the thumb was let go further on";
        EXPECT_EQ(changes.count(), 1);
        EXPECT_FALSE(picture->image() == before) << "redrawn at the release";
        // Frmlayout comes up in two cases running and is looked up by name, so the close is
        // processed before the next one opens.
        w->close();
        QApplication::processEvents();
    }
}

} // namespace
} // namespace voran
