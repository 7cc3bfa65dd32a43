// The windows that place a grid from the room its rows ask for (the lens
// data, the optimiser) come to rest at every size they are given, maximised
// in the main window or not, and the lens data's rows and columns only grow
// as its frame is dragged larger: a bar once gone stays gone, and no band of
// empty room lies under the last row.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grid_windows.h"
#include "platform/grid.h"
#include "platform/window_fit.h"
#include "program_fixture.h"
#include "window_presses.h"

namespace voran {
namespace {

// Rounds of the event loop a window's layout may take to settle after one
// change of size, and the times its grid may be resized meanwhile: a layout
// that never settles fails the test at a cap instead of hanging it.
constexpr int kRoundsCap = 60;
constexpr int kResizesCap = 40;

// Counts the resizes of the grids inside a window; past the cap it stops
// every event for that window's widgets, which ends a layout that asks for
// itself again without end, so that the test can tell.
class LayoutBreaker : public QObject {
public:
    explicit LayoutBreaker(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~LayoutBreaker() override { qApp->removeEventFilter(this); }
    bool broke() const { return resizes_ > kResizesCap; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!o->isWidgetType() || !window_) return false;
        auto* w = static_cast<QWidget*>(o);
        if (w != window_ && !window_->isAncestorOf(w)) return false;
        if (broke()) return true;
        if (e->type() == QEvent::Resize && qobject_cast<Grid*>(w)) ++resizes_;
        return false;
    }

private:
    QPointer<QWidget> window_;
    int resizes_ = 0;
};

// Runs the event loop a round at a time until nothing is left to do;
// false where the layout of `window` does not come to rest.
bool Rests(QWidget* window) {
    const LayoutBreaker breaker(window);
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int round = 1; round <= kRoundsCap; ++round) {
        QCoreApplication::sendPostedEvents();
        if (!dispatcher->processEvents(QEventLoop::AllEvents)) return !breaker.broke();
    }
    return false;
}

// `w` given `size` (the main window, or a child window's frame), then left
// to settle: the test fails where `window` does not.
template <typename Widget>
bool RestsAt(Widget* w, QWidget* window, QSize size, const std::string& what) {
    w->resize(size);
    const bool rests = Rests(window);
    EXPECT_TRUE(rests) << what << " at " << size.width() << " x " << size.height()
                       << " never settles";
    return rests;
}

// The main window's sizes swept: coarse steps over the desktop's usual range,
// with the sizes users found a window never at rest at.
std::vector<QSize> MainWindowSizes() {
    std::vector<QSize> sizes = {{960, 700}, {900, 700}, {1000, 700}, {1024, 700}};
    for (int w = 900; w <= 1060; w += 32)
        for (int h = 640; h <= 800; h += 32)
            sizes.emplace_back(w, h);
    return sizes;
}

// The lens data over 12 to 20 surfaces, maximised in the main window (its
// frame's maximise box) and not, while the main window is dragged through
// its sizes; then its frame, back to normal, stepped a pixel at a time across
// the heights where the rows and their room meet, and from its designed size.
class LensDataSettles : public ::testing::TestWithParam<int> {};

TEST_P(LensDataSettles, AtEverySize) {
    const int surfaces = GetParam();
    test::Program p;
    p.main.resize(1024, 768);
    test::OpenCooke(p, surfaces - 6);
    QWidget* lens = p.lens();
    ASSERT_TRUE(Rests(lens));
    QMdiSubWindow* frame = test::Frame(lens);
    ASSERT_NE(frame, nullptr);
    const std::string what = std::to_string(surfaces) + " surfaces";
    test::ClickMaximiseBox(&p.main, lens);
    ASSERT_TRUE(frame->isMaximized());
    ASSERT_TRUE(Rests(lens));
    for (const QSize size : MainWindowSizes())
        ASSERT_TRUE(RestsAt(&p.main, lens, size, what + ", maximised, main window"));
    frame->showNormal();
    p.main.resize(1280, 900);
    ASSERT_TRUE(Rests(lens));
    for (int h = 500; h <= 560; ++h)
        ASSERT_TRUE(RestsAt(frame, lens, QSize(700, h), what + ", frame"));
    const QSize designed = DesignedFrameSize(frame);
    for (int d = 0; d <= 40; d += 2)
        ASSERT_TRUE(RestsAt(frame, lens, designed + QSize(d, d), what + ", frame"));
}

INSTANTIATE_TEST_SUITE_P(GridLayoutSettles, LensDataSettles, ::testing::Range(12, 21));

// The case users found, as they met it: the lens data of 14 surfaces
// maximised with its frame's box, the main window dragged from
// 1024 x 768 to 960 x 700. On X the window manager sizes the program's
// window, as a drag of its size grip does; offscreen the program does.
TEST(GridLayoutSettles, WhenTheMainWindowIsDraggedSmaller) {
    test::Program p;
    p.main.resize(1024, 768);
    test::OpenCooke(p, 8);
    QWidget* lens = p.lens();
    QMdiSubWindow* frame = test::Frame(lens);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(Rests(lens));
    test::ClickMaximiseBox(&p.main, lens);
    ASSERT_TRUE(Rests(lens));
    ASSERT_TRUE(frame->isMaximized());
    const QSize to(960, 700);
    for (const QSize size : {QSize(1000, 740), to}) {
        if (test::OnX()) {
            QProcess xdotool;
            xdotool.start(QStringLiteral("xdotool"),
                          {QStringLiteral("windowsize"), QString::number(p.main.winId()),
                           QString::number(size.width()), QString::number(size.height())});
            ASSERT_TRUE(xdotool.waitForFinished(5000));
            EXPECT_TRUE(QTest::qWaitFor([&] { return p.main.size() == size; }, 5000));
        } else {
            p.main.resize(size);
        }
        ASSERT_TRUE(Rests(lens)) << "the lens data at " << size.width() << " x " << size.height()
                                 << " never settles";
    }
    EXPECT_EQ(p.main.size(), to);
    // The program still answers: its File menu opens.
    QMenu* file = p.main.menuBar()->findChild<QMenu*>(QStringLiteral("Mnufile"));
    ASSERT_NE(file, nullptr);
    file->popup(p.main.mapToGlobal(QPoint(0, 0)));
    EXPECT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, 2000));
    file->close();
}

// The optimiser shares the grid and asks for its room the same way.
TEST(GridLayoutSettles, OptimiserAtEverySize) {
    for (int surfaces : {14, 20}) {
        SCOPED_TRACE(surfaces);
        test::Program p;
        p.main.resize(1024, 768);
        test::OpenCooke(p, surfaces - 6);
        Grid* grid = test::OpenGridOf(p, "MnuTools", "MnuToolsOPT", "FrmOpt");
        ASSERT_NE(grid, nullptr);
        QWidget* window = p.main.childWindow(QStringLiteral("FrmOpt"));
        QMdiSubWindow* frame = test::Frame(window);
        ASSERT_NE(frame, nullptr);
        const std::string what = std::to_string(surfaces) + " surfaces, optimiser";
        test::ClickMaximiseBox(&p.main, window);
        ASSERT_TRUE(frame->isMaximized());
        ASSERT_TRUE(Rests(window));
        for (const QSize size : MainWindowSizes())
            ASSERT_TRUE(RestsAt(&p.main, window, size, what + ", maximised, main window"));
        frame->showNormal();
        p.main.resize(1440, 1000);
        ASSERT_TRUE(Rests(window));
        const QSize designed = DesignedFrameSize(frame);
        for (int d = -40; d <= 40; d += 2)
            ASSERT_TRUE(RestsAt(frame, window, designed + QSize(d, d), what + ", frame"));
    }
}

// What a grid shows that should only grow with its frame.
struct GridShows {
    std::vector<int> rows, cols; // heights, widths
    bool down = false, across = false;
    int band = 0; // empty pixels under the last row, all rows shown
};

GridShows Shown(Grid* grid) {
    GridShows s;
    int rows = 0;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        s.rows.push_back(grid->rowHeight(r));
        rows += grid->isRowHidden(r) ? 0 : grid->rowHeight(r);
    }
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        s.cols.push_back(grid->columnWidth(c));
    s.down = grid->verticalScrollBar()->isVisible();
    s.across = grid->horizontalScrollBar()->isVisible();
    if (!s.down) s.band = grid->viewport()->height() - rows;
    return s;
}

// The lens data over 13 and 14 surfaces, its frame made taller a pixel at a
// time at its designed width, wider at its designed height, and both: no
// row or column gets smaller, a bar that goes does not come back, and where
// every row shows the rows fill the grid's room, but for the pixels its
// frame and rounding keep.
class LensDataGrid : public ::testing::TestWithParam<int> {};

TEST_P(LensDataGrid, OnlyGrowsWithItsFrame) {
    const struct {
        const char* drag;
        QSize step;
    } drags[] = {{"taller", {0, 1}}, {"wider", {1, 0}}, {"both", {1, 1}}};
    {
        const int surfaces = GetParam();
        test::Program p;
        p.main.resize(1440, 900);
        test::OpenCooke(p, surfaces - 6);
        Grid* grid = p.grid();
        QMdiSubWindow* frame = test::Frame(p.lens());
        ASSERT_NE(frame, nullptr);
        const QSize designed = DesignedFrameSize(frame);
        for (const auto& d : drags) {
            SCOPED_TRACE(d.drag);
            frame->resize(designed);
            ASSERT_TRUE(Rests(p.lens()));
            GridShows before = Shown(grid);
            for (int i = 1; i <= 60; ++i) {
                const QSize size = designed + d.step * i;
                ASSERT_TRUE(RestsAt(frame, p.lens(), size, "the lens data"));
                const GridShows now = Shown(grid);
                const std::string at =
                    std::to_string(size.width()) + " x " + std::to_string(size.height());
                for (std::size_t r = 0; r < now.rows.size(); ++r)
                    EXPECT_GE(now.rows[r], before.rows[r]) << "row " << r << " at " << at;
                for (std::size_t c = 0; c < now.cols.size(); ++c)
                    EXPECT_GE(now.cols[c], before.cols[c]) << "column " << c << " at " << at;
                EXPECT_FALSE(now.down && !before.down) << "the bar down back at " << at;
                EXPECT_FALSE(now.across && !before.across) << "the bar across back at " << at;
                if (!now.down) {
                    EXPECT_LE(now.band, 3) << "empty under the last row at " << at;
                }
                before = now;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ThirteenAndFourteen, LensDataGrid, ::testing::Values(13, 14));

// The lens data of `surfaces` (1 to 13): the Cooke with planes inserted
// after its last surface, or its first surfaces deleted.
void OpenLensDataOf(test::Program& p, int surfaces) {
    test::OpenCooke(p, std::max(0, surfaces - 6));
    if (surfaces >= 6) return;
    p.withModal([&] { p.chooseMenu("MnuEdit", "MnuEditDel"); },
                [surfaces](QWidget* dialog) {
                    QTest::mouseClick(dialog->findChild<QRadioButton*>("Option2"), Qt::LeftButton);
                    dialog->findChild<QLineEdit*>("Text1")->setText(QStringLiteral("1"));
                    dialog->findChild<QLineEdit*>("Text2")->setText(QString::number(6 - surfaces));
                    QTest::mouseClick(dialog->findChild<QPushButton*>("Command1"), Qt::LeftButton);
                });
    QApplication::processEvents();
    p.toFront();
    ASSERT_EQ(TheDesign().SurfaceCount, surfaces);
}

// Whether the grid keeps room below its rows for no bar: the bar across
// not shown, and yet as much room asked as a bar's, or, every row shown, a
// band as high as a bar empty under the last row (the few pixels the rows
// leave at the designed size grow with them).
void ExpectNoRoomForAMissingBar(Grid* grid, const std::string& at) {
    if (grid->horizontalScrollBar()->isVisible()) return;
    const int bar = grid->horizontalScrollBar()->sizeHint().height();
    EXPECT_FALSE(grid->scrollsAcross()) << "no bar across at " << at;
    EXPECT_LT(grid->roomBelowRows(), bar) << at;
    const GridShows now = Shown(grid);
    if (!now.down) {
        EXPECT_LT(now.band, bar) << "empty under the last row at " << at;
    }
}

// The lens data of 1 to 13 surfaces grown well past its designed size in
// both directions, and maximised in main windows of several sizes: where no
// bar across comes, the grid keeps no room for one under its rows.
TEST(LensDataGrid, GrownKeepsNoRoomForABarThatDoesNotCome) {
    for (int surfaces : {1, 3, 6, 9, 13}) {
        SCOPED_TRACE(surfaces);
        test::Program p;
        p.main.resize(1600, 1000);
        OpenLensDataOf(p, surfaces);
        Grid* grid = p.grid();
        QMdiSubWindow* frame = test::Frame(p.lens());
        ASSERT_NE(frame, nullptr);
        const QSize designed = DesignedFrameSize(frame);
        for (int percent = 100; percent <= 130; percent += 3) {
            const QSize size = designed * (percent / 100.0);
            ASSERT_TRUE(RestsAt(frame, p.lens(), size, "the lens data"));
            ExpectNoRoomForAMissingBar(grid, std::to_string(percent) + " %");
        }
        test::ClickMaximiseBox(&p.main, p.lens());
        ASSERT_TRUE(frame->isMaximized());
        for (const QSize size : {QSize(1024, 768), QSize(1280, 900), QSize(1600, 1000)}) {
            ASSERT_TRUE(RestsAt(&p.main, p.lens(), size, "the lens data maximised"));
            ExpectNoRoomForAMissingBar(grid, "maximised in " + std::to_string(size.width()) +
                                                 " x " + std::to_string(size.height()));
        }
        frame->showNormal();
    }
}

} // namespace
} // namespace voran
