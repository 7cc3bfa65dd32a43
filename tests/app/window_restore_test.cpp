// Where a child window stands when it is restored from maximised or opened
// among windows that stick out of the area: a window the user placed gets
// its own place and size back; one opened or restored among others that make
// the area show scroll bars stands clear of them.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "analysis/flat_plot_support.h"
#include "app/window_presses.h"
#include "gui_test_support.h"
#include "platform/window_fit.h"
#include "program_fixture.h"

namespace voran {
namespace {

std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           " x " + std::to_string(r.height());
}

// The user makes the main window `size`; on X the window manager answers
// in its own time.
void ResizeMain(test::Program& p, QSize size) {
    p.main.resize(size);
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.main.size() == size; }, 5000));
    QApplication::processEvents();
}

// Where the user drags the lens data: partly out at the bottom, at the left,
// and at the right and the bottom with the maximise box still in view.
class RestoredWindow : public ::testing::TestWithParam<QPoint> {};

// Maximised and restored with the frame's buttons, a window the user placed
// comes back at its place and size, as from a minimise. It was moved inside
// the area instead (300,500 came back at 300,238).
TEST_P(RestoredWindow, ComesBackWhereTheUserPlacedIt) {
    test::Program p;
    ResizeMain(p, {1440, 810});
    QMdiSubWindow* frame = test::Frame(p.lens());
    test::ChooseWindow(p, p.lens());
    test::DragTitleBar(&p.main, p.lens(), GetParam());
    const QRect placed = frame->geometry();
    ASSERT_EQ(placed.topLeft(), GetParam()) << "dragged to " << Text(placed);
    ASSERT_FALSE(p.main.mdiArea()->viewport()->rect().contains(placed)) << "partly out";

    test::ClickMaximiseBox(&p.main, p.lens());
    ASSERT_TRUE(frame->isMaximized());
    test::ClickRestoreBox(&p.main);
    QApplication::processEvents();
    ASSERT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->geometry(), placed) << "restored at " << Text(frame->geometry());
    test::SaveScreenshot(
        &p.main,
        QStringLiteral("restored_where_placed_%1_%2").arg(GetParam().x()).arg(GetParam().y()));
}

INSTANTIATE_TEST_SUITE_P(PartlyOut, RestoredWindow,
                         ::testing::Values(QPoint(300, 500), QPoint(-200, 120), QPoint(662, 424)),
                         [](const ::testing::TestParamInfo<QPoint>& info) {
                             auto number = [](int n) {
                                 return (n < 0 ? "Minus" : "") + std::to_string(std::abs(n));
                             };
                             return "At" + number(info.param.x()) + "_" + number(info.param.y());
                         });

// Restored while the main window is small, the lens data stick out of it;
// the main window made large again, they have their own size. They were
// shrunk into the small area and stayed so (445 px high instead of 485).
TEST(RestoredInASmallerMainWindow, HasItsOwnSizeOnceTheMainWindowGrowsAgain) {
    test::Program p;
    ResizeMain(p, {1440, 810});
    QMdiSubWindow* frame = test::Frame(p.lens());
    test::ChooseWindow(p, p.lens());
    const QRect placed = frame->geometry();
    test::ClickMaximiseBox(&p.main, p.lens());
    ASSERT_TRUE(frame->isMaximized());
    ResizeMain(p, {920, 532});
    ASSERT_LT(p.main.mdiArea()->viewport()->height(), placed.height());
    test::ClickRestoreBox(&p.main);
    QApplication::processEvents();
    ASSERT_FALSE(frame->isMaximized());
    ResizeMain(p, {1440, 810});
    EXPECT_EQ(frame->geometry(), placed) << "at " << Text(frame->geometry());
}

// How the spot diagram comes to normal size among the windows.
enum class Shown { OpenedAtNormalSize, RestoredAfterOpeningMaximised };

void PrintTo(Shown s, std::ostream* os) {
    *os << (s == Shown::OpenedAtNormalSize ? "OpenedAtNormalSize"
                                           : "RestoredAfterOpeningMaximised");
}

class AreaShowingScrollBars : public ::testing::TestWithParam<Shown> {};

// Three analyses the user dragged partly out of the area make it show both
// scroll bars; the spot diagram, opened at normal size or restored after
// opening over the maximised lens data, stands wholly in what the area
// shows, clear of both bars. It was placed in the area without its bars
// (608,44, 758 x 569 in a visible 1352 x 599).
TEST_P(AreaShowingScrollBars, TheSpotDiagramStandsClearOfBothBars) {
    test::Program p;
    ResizeMain(p, {1366, 700});
    QMdiArea* area = p.main.mdiArea();
    test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
    for (const char* entry : {"MnuAnlDist", "MnuAnlLatCol", "MnuAnlCurv"})
        p.chooseMenu("MnuAnl", entry);
    QApplication::processEvents();
    test::DragTitleBar(&p.main, p.main.childWindow("FrmDist"), {700, 0});
    test::DragTitleBar(&p.main, p.main.childWindow("FrmLatCol"), {0, 300});
    ASSERT_TRUE(area->horizontalScrollBar()->isVisible());
    ASSERT_TRUE(area->verticalScrollBar()->isVisible());

    const bool overMaximised = GetParam() == Shown::RestoredAfterOpeningMaximised;
    if (overMaximised) {
        test::ChooseWindow(p, p.lens());
        test::ClickMaximiseBox(&p.main, p.lens());
        ASSERT_TRUE(test::Frame(p.lens())->isMaximized());
    }
    p.chooseMenu("MnuAnl", "MnuAnlSpot");
    QApplication::processEvents();
    QWidget* w = p.main.childWindow("frmspot");
    ASSERT_NE(w, nullptr);
    QMdiSubWindow* frame = test::Frame(w);
    if (overMaximised) {
        ASSERT_TRUE(frame->isMaximized());
        test::ClickRestoreBox(&p.main);
        QApplication::processEvents();
    }
    ASSERT_FALSE(frame->isMaximized());
    // The others still make the area show both bars.
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    const QRect visible = area->viewport()->rect();
    EXPECT_TRUE(visible.contains(frame->geometry()))
        << "at " << Text(frame->geometry()) << " in " << Text(visible);
    EXPECT_EQ(frame->size(), DesignedFrameSize(frame)) << "it fits there at its size";
    test::SaveScreenshot(&p.main, QStringLiteral("spot_clear_of_bars_") +
                                      (overMaximised ? "restored" : "opened"));
}

INSTANTIATE_TEST_SUITE_P(BothWays, AreaShowingScrollBars,
                         ::testing::Values(Shown::OpenedAtNormalSize,
                                           Shown::RestoredAfterOpeningMaximised),
                         ::testing::PrintToStringParamName());

} // namespace
} // namespace voran
