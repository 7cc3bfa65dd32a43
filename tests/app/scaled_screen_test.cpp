// The main window on a small or scaled screen, as a laptop's display scaling
// makes it: the first-run window stands whole inside the screen's work area,
// taking the room it has each way, with the lens data whole in it and its
// Notes box framed whole, and a menu taller than the screen opens below the
// menu bar in one column that scrolls to its last entry, below the bar
// whatever scrolls it. Run by their
// own ctest entries on a 1600 x 900 screen at 150 % and 200 %, offscreen and
// on a real X server, and the first run on a very small screen too
// (tests/CMakeLists.txt); they hold on any screen.
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

#include "analysis/program_designs.h"
#include "app/main_window.h"
#include "app/program.h"
#include "gui_test_support.h"
#include "model/gui/lens_data_window.h"
#include "model/lens_data_sheet.h"
#include "platform/visibility.h"
#include "platform/window_fit.h"
#include "program_fixture.h"

namespace voran {
namespace {

std::string Text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

QRect GlobalRect(const QWidget* w) { return {w->mapToGlobal(QPoint(0, 0)), w->size()}; }

// The main window as the program opens it on its first run.
struct FirstRun {
    QPointer<MDIForm1> main;
    FirstRun() {
        InstallProgramHooks();
        TheSheet().markSaved();
        main = OpenMainWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
        // A window manager frames the window as it maps it; the program
        // may then place it again.
        EXPECT_TRUE(QTest::qWaitFor([this] { return main->frameGeometry() != main->geometry(); }))
            << "the window has a frame";
        (void)QTest::qWaitFor([this] { return Inside(); }, 1000);
    }
    bool Inside() const {
        return main->screen()->availableGeometry().contains(main->frameGeometry());
    }
    ~FirstRun() {
        if (!main) return;
        main->CloseChildWindows();
        QApplication::processEvents();
        delete main.data();
        SetMainWindow(nullptr);
    }
};

// The first run's window, frame and status bar included, inside the work
// area, taking the room the screen has each way: nine tenths of the area's
// width and of its height at least, with its frame.
TEST(ScaledScreen, FirstRunMainWindowStandsWholeInsideTheScreen) {
    FirstRun run;
    ASSERT_TRUE(run.main);
    const QRect avail = run.main->screen()->availableGeometry();
    const QRect frame = run.main->frameGeometry();
    test::SaveScreenshot(run.main, QStringLiteral("first_run_scaled"));
    EXPECT_TRUE(run.Inside()) << "frame " << Text(frame) << " on " << Text(avail);
    EXPECT_TRUE(avail.contains(GlobalRect(run.main->statusBar())))
        << "status bar " << Text(GlobalRect(run.main->statusBar()));
    EXPECT_GE(frame.width(), avail.width() * 9 / 10)
        << "frame " << Text(frame) << " on " << Text(avail);
    EXPECT_GE(frame.height(), avail.height() * 9 / 10)
        << "frame " << Text(frame) << " on " << Text(avail);
}

// The lens data as the first run opens it: inside the main window's area and
// as wide as it is designed, so it scrolls, where the area's height cannot
// hold it, with a bar of its own down and none across. Each of its controls
// comes whole into view by that bar, its caption whole inside it.
TEST(ScaledScreen, FirstRunShowsTheLensDataWhole) {
    FirstRun run;
    ASSERT_TRUE(run.main);
    QApplication::processEvents();
    Frmdati* lens = LensDataWindow();
    ASSERT_NE(lens, nullptr);
    QMdiSubWindow* sub = test::Frame(lens);
    ASSERT_NE(sub, nullptr);
    test::SaveScreenshot(run.main, QStringLiteral("first_run_lens_data_scaled"));
    const QRect work = run.main->mdiArea()->viewport()->rect();
    EXPECT_TRUE(work.contains(sub->geometry()))
        << "lens data " << Text(sub->geometry()) << " in " << Text(work);
    // The area's width in a main window nine tenths as wide as the screen.
    const int room = run.main->screen()->availableGeometry().width() * 9 / 10 -
                     (run.main->width() - work.width());
    if (DesignedFrameSize(sub).width() > room)
        GTEST_SKIP() << "a screen narrower than the lens data";
    for (QScrollBar* bar : lens->findChildren<QScrollBar*>())
        EXPECT_FALSE(IsFormScrollBar(bar) && bar->orientation() == Qt::Horizontal &&
                     bar->isVisible())
            << "the lens data scrolls across";
    for (QWidget* c : lens->findChildren<QWidget*>()) {
        const bool captioned = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLabel*>(c) ||
                               qobject_cast<QLineEdit*>(c);
        if (!captioned || !c->isVisibleTo(lens) || c->isWindow() || IsFloating(c)) continue;
        const std::string name = c->objectName().toStdString();
        ScrollWindowsToShow(c, c->rect());
        QApplication::processEvents();
        EXPECT_EQ(ShownPart(c, c->rect()), c->rect()) << name << " cut";
        QString text;
        int room = c->width();
        if (auto* b = qobject_cast<QPushButton*>(c)) {
            QStyleOptionButton opt;
            opt.initFrom(b);
            room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width() -
                   (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
            text = b->text();
        } else if (auto* l = qobject_cast<QLabel*>(c)) {
            room = l->contentsRect().width() - 2 * l->margin();
            text = l->text();
        }
        if (!text.isEmpty()) {
            EXPECT_LE(QFontMetrics(c->font()).horizontalAdvance(text), room)
                << name << " \"" << text.toStdString() << "\" cut";
        }
    }
}

// From each edge of `box` inwards, the first pixel that is not its window's
// background is the frame's line, darker than the white of the text area.
void ExpectWholeFrame(QPlainTextEdit* box) {
    const std::string name = box->objectName().toStdString();
    const QImage image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = box->parentWidget()->palette().color(QPalette::Window).rgb();
    const int white = qGray(box->palette().color(QPalette::Base).rgb());
    const int w = image.width(), h = image.height();
    // From the middle of each edge inwards, a third of the way along it (clear
    // of the scroll bar's arrows).
    const struct {
        const char* edge;
        QPoint from, step;
    } edges[] = {{"top", {w / 3, 0}, {0, 1}},
                 {"bottom", {w / 3, h - 1}, {0, -1}},
                 {"left", {0, h / 3}, {1, 0}},
                 {"right", {w - 1, h / 3}, {-1, 0}}};
    for (const auto& e : edges) {
        QPoint at = e.from;
        while (image.rect().contains(at) && image.pixel(at) == background)
            at += e.step;
        ASSERT_TRUE(image.rect().contains(at)) << name << " " << e.edge;
        EXPECT_LT(qGray(image.pixel(at)), white - 30)
            << name << ", the " << e.edge << " line: pixel " << at.x() << "," << at.y() << " of "
            << w << "x" << h << " is " << std::hex << image.pixel(at);
    }
}

// The lens data's Notes box as the first run opens it shows its whole frame.
// At 150 % its text area and scroll bar painted over the bottom line.
TEST(ScaledScreen, FirstRunNotesBoxShowsItsWholeFrame) {
    FirstRun run;
    ASSERT_TRUE(run.main);
    QApplication::processEvents();
    Frmdati* lens = LensDataWindow();
    ASSERT_NE(lens, nullptr);
    auto* notes = lens->findChild<QPlainTextEdit*>(QStringLiteral("Txtcaratteristiche"));
    ASSERT_NE(notes, nullptr);
    ExpectWholeFrame(notes);
}

// The other windows' text areas (the optimiser's log, the diffraction
// energy's table, a sweep's table) show their whole frames too.
TEST(ScaledScreen, EveryTextAreaShowsItsWholeFrame) {
    FirstRun run;
    ASSERT_TRUE(run.main);
    test::CommitCookeTriplet();
    const struct {
        const char* command;
        const char* window;
    } windows[] = {{"MnuToolsOPT", "FrmOpt"},
                   {"MnuAnlEEPDiff", "FrmEEPDiff"},
                   {"MnuAnlRmsWFvsWL", "FrmRMSwavefrontVSWL"}};
    for (const auto& w : windows) {
        run.main->command(QString::fromLatin1(w.command))->trigger();
        QApplication::processEvents();
        QWidget* window = run.main->childWindow(QString::fromLatin1(w.window));
        ASSERT_NE(window, nullptr) << w.window;
        const auto boxes = window->findChildren<QPlainTextEdit*>();
        EXPECT_FALSE(boxes.isEmpty()) << w.window;
        for (QPlainTextEdit* box : boxes) {
            ScrollWindowsToShow(box, box->rect());
            QApplication::processEvents();
            ExpectWholeFrame(box);
        }
    }
}

// The main window at the top of the screen, half its size, with a design
// every analysis can be chosen for; its Analysis menu, whose last entry is
// "3 D-Layout".
struct AnalysisMenuAtTheTop {
    test::Program p;
    QRect avail = p.main.screen()->availableGeometry();
    bool active = false;
    QMenuBar* bar = p.main.menuBar();
    QAction* analysis = p.main.command(QStringLiteral("MnuAnl"));
    QMenu* menu = analysis->menu();
    QAction* last = p.main.command(QStringLiteral("MnuAnlLayout3D"));
    AnalysisMenuAtTheTop() {
        p.main.move(avail.topLeft());
        p.main.resize(avail.size() / 2);
        active = test::Activate(&p.main);
        test::CommitCookeTriplet();
    }
};

// The Analysis menu, opened from the bar by a click on its title and by
// Alt+A, each time in a main window at the top of the screen: the menu is
// taller than the room below the bar.
TEST(ScaledScreen, AMenuTallerThanTheScreenOpensBelowTheBarAndScrollsToItsEnd) {
    AnalysisMenuAtTheTop m;
    test::Program& p = m.p;
    QMenuBar* bar = m.bar;
    QAction *analysis = m.analysis, *last = m.last;
    QMenu* menu = m.menu;
    const QRect& avail = m.avail;
    ASSERT_TRUE(m.active);
    ASSERT_EQ(menu->actions().back(), last);
    ASSERT_GT(menu->sizeHint().height(), avail.height() - GlobalRect(bar).bottom())
        << "the Analysis menu is taller than the room below the bar";

    const std::pair<const char*, std::function<void()>> ways[] = {
        {"a click",
         [&] {
             QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(analysis).center());
         }},
        {"Alt+A", [&] { p.press(Qt::Key_A, 1, Qt::AltModifier); }},
    };
    for (const auto& [way, open] : ways) {
        SCOPED_TRACE(way);
        p.main.mdiArea()->setActiveSubWindow(test::Frame(p.lens()));
        p.toFront();
        open();
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        QApplication::processEvents();
        test::SaveScreenshot(menu, QStringLiteral("analysis_menu_scaled"));
        const QRect shown = menu->geometry();
        EXPECT_GT(shown.top(), GlobalRect(bar).bottom())
            << "menu " << Text(shown) << " over the bar " << Text(GlobalRect(bar));
        EXPECT_TRUE(avail.contains(shown)) << "menu " << Text(shown) << " on " << Text(avail);
        for (QAction* a : menu->actions())
            EXPECT_EQ(menu->actionGeometry(a).left(), menu->actionGeometry(last).left())
                << a->text().toStdString() << " stands in a column of its own";

        // Down the menu to its last entry: the menu scrolls it into view.
        for (qsizetype k = 0; k < menu->actions().size() && menu->activeAction() != last; ++k)
            QTest::keyClick(menu, Qt::Key_Down);
        ASSERT_EQ(menu->activeAction(), last);
        QApplication::processEvents();
        EXPECT_TRUE(menu->rect().contains(menu->actionGeometry(last)))
            << "\"3 D-Layout\" at " << Text(menu->actionGeometry(last)) << " in "
            << Text(menu->rect());
        QSignalSpy chosen(last, &QAction::triggered);
        QTest::keyClick(menu, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(chosen.count(), 1);
        EXPECT_FALSE(menu->isVisible());
        QMdiSubWindow* front = p.main.mdiArea()->activeSubWindow();
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->widget()->objectName(), QStringLiteral("Frmlayout3D"));
    }
}

// The Analysis menu, taller than the room below the bar, scrolled to its
// last entry by the wheel, by the mouse resting on its lower scroll arrow
// and by the keys: it stays where it opened, below the bar, and a click on
// its last entry chooses it.
TEST(ScaledScreen, AScrollingMenuStaysBelowItsBarWhateverScrollsIt) {
    AnalysisMenuAtTheTop m;
    test::Program& p = m.p;
    QMenuBar* bar = m.bar;
    QAction *analysis = m.analysis, *last = m.last;
    QMenu* menu = m.menu;
    ASSERT_TRUE(m.active);
    ASSERT_EQ(menu->actions().back(), last);
    ASSERT_GT(menu->sizeHint().height(), m.avail.height() - GlobalRect(bar).bottom())
        << "the Analysis menu is taller than the room below the bar";
    auto lastShown = [&] { return menu->rect().contains(menu->actionGeometry(last)); };

    const std::pair<const char*, std::function<void()>> ways[] = {
        {"the wheel",
         [&] {
             const QPoint at = menu->rect().center();
             for (int turn = 0; turn < 100 && !lastShown(); ++turn) {
                 QWheelEvent wheel(at, menu->mapToGlobal(at), QPoint(), QPoint(0, -120),
                                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                 QApplication::sendEvent(menu->windowHandle(), &wheel);
                 QApplication::processEvents();
             }
         }},
        {"the scroll arrow",
         [&] {
             QTest::mouseMove(menu, QPoint(menu->width() / 2, menu->height() - 3));
             (void)QTest::qWaitFor(lastShown, 5000);
         }},
        {"the keys",
         [&] {
             for (qsizetype k = 0; k < menu->actions().size() && menu->activeAction() != last; ++k)
                 QTest::keyClick(menu, Qt::Key_Down);
         }},
    };
    for (const auto& [way, scroll] : ways) {
        SCOPED_TRACE(way);
        p.main.mdiArea()->setActiveSubWindow(test::Frame(p.lens()));
        p.toFront();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(analysis).center());
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        QApplication::processEvents();
        const QRect opened = menu->geometry();
        ASSERT_GT(opened.top(), GlobalRect(bar).bottom());
        ASSERT_FALSE(lastShown()) << "the menu opens at its first entries";
        scroll();
        QApplication::processEvents();
        ASSERT_TRUE(lastShown()) << "scrolled to \"3 D-Layout\"";
        EXPECT_EQ(Text(menu->geometry()), Text(opened)) << "bar " << Text(GlobalRect(bar));
        QSignalSpy chosen(last, &QAction::triggered);
        const QPoint at = menu->actionGeometry(last).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_EQ(chosen.count(), 1) << "a click on \"3 D-Layout\"";
        if (menu->isVisible()) menu->close();
        QApplication::processEvents();
        if (QWidget* layout = p.main.childWindow(QStringLiteral("Frmlayout3D")))
            test::Frame(layout)->close();
        QApplication::processEvents();
    }
}

} // namespace
} // namespace voran
