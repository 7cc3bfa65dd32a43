// A window opened while another is maximised opens maximised too: it fills
// the main window's work area and its controls grow with it, as when it is
// maximised with its own frame's button.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "analysis/flat_plot_support.h"
#include "app/window_presses.h"
#include "gui_test_support.h"
#include "platform/window_fit.h"
#include "program_fixture.h"

namespace voran {
namespace {

// Where each named control of window `w` stands, in the window, and the
// size of its font.
std::map<QString, std::pair<QRect, int>> Places(const QWidget* w) {
    std::map<QString, std::pair<QRect, int>> places;
    for (const QWidget* c : w->findChildren<QWidget*>())
        if (!c->objectName().isEmpty() && c->isVisible())
            places[c->objectName()] = {QRect(c->mapTo(w, QPoint(0, 0)), c->size()),
                                       c->fontInfo().pixelSize()};
    return places;
}

TEST(OpenedOverAMaximisedWindow, FillsTheAreaWithItsControlsGrown) {
    struct Case {
        const char* entry;
        const char* window;
    };
    const Case cases[] = {{"MnuAnlSpot", "frmspot"}, {"MnuWF", "FrmWFront"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        test::Program p;
        p.main.resize(1600, 870);
        test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
        // The window maximised with its own frame's button first, for where
        // its controls then stand.
        p.chooseMenu("MnuAnl", c.entry);
        QWidget* w = p.main.childWindow(c.window);
        ASSERT_NE(w, nullptr);
        const QSize designed = w->size();
        test::ClickMaximiseBox(&p.main, w);
        ASSERT_TRUE(test::Frame(w)->isMaximized());
        QApplication::processEvents();
        const auto maximised = Places(w);
        test::Frame(w)->close();
        QApplication::processEvents();

        test::ClickMaximiseBox(&p.main, p.lens());
        ASSERT_TRUE(test::Frame(p.lens())->isMaximized());
        p.chooseMenu("MnuAnl", c.entry);
        QApplication::processEvents();
        w = p.main.childWindow(c.window);
        ASSERT_NE(w, nullptr);
        QMdiSubWindow* frame = test::Frame(w);
        EXPECT_TRUE(frame->isMaximized());
        EXPECT_EQ(p.main.mdiArea()->activeSubWindow(), frame);
        EXPECT_EQ(frame->geometry(), p.main.mdiArea()->viewport()->rect()) << "fills the area";
        EXPECT_EQ(w->geometry(), frame->contentsRect()) << "the form fills its frame";
        EXPECT_GT(w->width(), designed.width() * 3 / 2);
        // Its controls and their fonts grown, as by its own button.
        const auto opened = Places(w);
        EXPECT_EQ(opened.size(), maximised.size());
        for (const auto& [name, place] : maximised) {
            const auto it = opened.find(name);
            if (it == opened.end()) continue;
            EXPECT_EQ(it->second.first, place.first) << name.toStdString();
            EXPECT_EQ(it->second.second, place.second) << name.toStdString() << " font";
        }
        test::SaveScreenshot(
            &p.main, QStringLiteral("opened_over_maximised_%1").arg(QLatin1String(c.window)));
    }
}

// Restored with the area's restore box, a window that opened maximised comes
// back at its designed size, wholly in view, where it opens at normal size
// among the same windows. It came back where it was placed for the size it
// had before it was sized, in the area's bottom-right corner, most of it out
// of view.
TEST(OpenedOverAMaximisedWindow, ComesBackInViewWhenRestored) {
    struct Case {
        const char* entry;
        const char* window;
        QSize main; // the main window's size
    };
    const Case cases[] = {{"MnuAnlSpot", "frmspot", {1600, 870}},
                          {"MnuWF", "FrmWFront", {1600, 870}},
                          {"MnuAnlSpot", "frmspot", {1366, 700}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " in " + std::to_string(c.main.width()) + " x " +
                     std::to_string(c.main.height()));
        test::Program p;
        p.main.resize(c.main);
        QApplication::processEvents();
        const QRect area = p.main.mdiArea()->viewport()->rect();
        auto openWindows = [&](bool maximised) {
            test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
            for (const char* entry : {"MnuAnlDist", "MnuAnlLatCol", "MnuAnlCurv"})
                p.chooseMenu("MnuAnl", entry);
            QApplication::processEvents();
            test::ChooseWindow(p, p.lens());
            if (maximised) {
                test::ClickMaximiseBox(&p.main, p.lens());
                EXPECT_TRUE(test::Frame(p.lens())->isMaximized());
            }
            p.chooseMenu("MnuAnl", c.entry);
            QApplication::processEvents();
            QWidget* w = p.main.childWindow(c.window);
            EXPECT_NE(w, nullptr);
            return w;
        };
        QWidget* w = openWindows(false);
        ASSERT_NE(w, nullptr);
        const QRect normal = test::Frame(w)->geometry();
        ASSERT_TRUE(area.contains(normal));

        w = openWindows(true);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(test::Frame(w)->isMaximized());
        test::ClickRestoreBox(&p.main);
        QApplication::processEvents();
        QMdiSubWindow* frame = test::Frame(w);
        ASSERT_FALSE(frame->isMaximized());
        EXPECT_TRUE(area.contains(frame->geometry()))
            << "restored at " << frame->x() << "," << frame->y() << " " << frame->width() << "x"
            << frame->height() << " in " << area.width() << "x" << area.height();
        EXPECT_EQ(frame->size(), DesignedFrameSize(frame));
        EXPECT_EQ(frame->geometry(), normal) << "where it opens at normal size";
        test::SaveScreenshot(
            &p.main,
            QStringLiteral("restored_after_maximised_%1_%2").arg(c.window).arg(c.main.width()));
    }
}

} // namespace
} // namespace voran
