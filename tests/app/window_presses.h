// Presses a user makes on the program's child windows through the main
// window, as the window system delivers them: a click at a spot, on a title
// bar, on an empty spot, a label or the maximise box, a title bar or a frame's
// edge dragged, the mouse wheel, a window chosen from the Windows list, and an entry chosen
// from a chooser.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionComplex>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>

#include "program_fixture.h"

namespace voran::test {

// The user moves the mouse to `at` of `w` and clicks there, as the window
// system delivers it to the main window (a title bar's button acts on the
// part under the pointer).
inline void ClickAt(QWidget* main, QWidget* w, QPoint at) {
    QWindow* handle = main->windowHandle();
    const QPoint inMain = main->mapFromGlobal(w->mapToGlobal(at));
    QTest::mouseMove(handle, inMain);
    QTest::mouseClick(handle, Qt::LeftButton, {}, inMain);
    QApplication::processEvents();
}

// The user turns the mouse wheel `notches` notches over `at` of `w` (a
// positive count away from the user, scrolling up), as the window system
// delivers it to the main window, which hands it to the control under the
// pointer.
inline void TurnWheel(QWidget* main, QWidget* w, QPoint at, int notches) {
    QWindow* handle = main->windowHandle();
    const QPoint inMain = main->mapFromGlobal(w->mapToGlobal(at));
    QTest::mouseMove(handle, inMain);
    QWheelEvent wheel(inMain, main->mapToGlobal(inMain), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(handle, &wheel);
    QApplication::processEvents();
}

// The user chooses `entry` from the chooser `combo` that stands open over a
// cell: a click opens its list, a click on the entry chooses it.
inline void ChooseFromList(QComboBox* combo, const QString& entry) {
    ASSERT_TRUE(combo->isVisible());
    QTest::mouseClick(combo, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(combo->view()->isVisible()) << "the click opens the list";
    // A list takes no choice from a release that follows its opening at once.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const int at = combo->findText(entry);
    ASSERT_GE(at, 0) << entry.toStdString();
    const QModelIndex index = combo->model()->index(at, 0);
    QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {},
                      combo->view()->visualRect(index).center());
    QApplication::processEvents();
}

// Whether the tests run on an X server with a window manager, which then
// minimises, restores and activates the program's own window.
inline bool OnX() {
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// Asks the window manager, through xdotool, to do `what` ("windowminimize",
// "windowactivate") to the main window, and waits until `done` holds, the
// program's events running meanwhile.
template <typename Done> void AskWindowManager(QWidget* main, const char* what, Done done) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QString::fromLatin1(what), QString::number(main->winId())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(done, 5000)) << what;
    QApplication::processEvents();
}

// The user minimises the program's window with its frame's minimise box and
// brings it back from the task bar. On X the window manager does both, and
// takes the keys from the program while it is an icon; offscreen the window
// is minimised and another window has the keys until it comes back.
inline void MinimiseProgramAndBack(QWidget* main) {
    if (OnX()) {
        // An icon for a while: the program hears that it lost the keys (Qt
        // waits a moment for a focus that may come straight back).
        AskWindowManager(main, "windowminimize",
                         [main] { return main->isMinimized() && !main->isActiveWindow(); });
        AskWindowManager(main, "windowactivate",
                         [main] { return !main->isMinimized() && main->isActiveWindow(); });
        return;
    }
    const bool maximised = main->isMaximized();
    main->showMinimized();
    QApplication::processEvents();
    {
        QWidget other;
        other.show();
        other.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    if (maximised)
        main->showMaximized();
    else
        main->showNormal();
    main->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(main));
    QApplication::processEvents();
}

// Where part `part` of the title bar of `frame` lies, in the frame.
inline QRect TitleBarPart(QMdiSubWindow* frame, QStyle::SubControl part) {
    QStyleOptionTitleBar o;
    o.initFrom(frame);
    o.subControls = QStyle::SC_All;
    o.titleBarFlags = frame->windowFlags();
    o.titleBarState = frame->windowState() | Qt::WindowActive;
    o.state |= QStyle::State_Active;
    o.text = frame->windowTitle();
    o.rect = QRect(0, 0, frame->width(),
                   frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, frame));
    return frame->style()->subControlRect(QStyle::CC_TitleBar, &o, part, frame);
}

// The user clicks the maximise box of `w`'s frame, the pointer coming to it
// from beside it: a window opened where an earlier one stood may find the
// pointer already on its box, where a move to the same spot is no move and
// the box would not know the pointer over it.
inline void ClickMaximiseBox(QWidget* main, QWidget* w) {
    QMdiSubWindow* frame = Frame(w);
    const QPoint box = main->mapFromGlobal(
        frame->mapToGlobal(TitleBarPart(frame, QStyle::SC_TitleBarMaxButton).center()));
    QTest::mouseMove(main->windowHandle(), box - QPoint(3, 3));
    ClickAt(main, main, box);
}

// The user clicks the title bar of `w`'s frame, beside its buttons, where
// no other window covers it.
inline void ClickTitleBar(QWidget* main, QWidget* w) {
    QMdiSubWindow* frame = Frame(w);
    const QRect bar = TitleBarPart(frame, QStyle::SC_TitleBarLabel);
    // From the middle outwards, clear of the buttons at either end.
    for (int off = 0; off < bar.width() / 2 - 10; off += 5)
        for (int x : {bar.center().x() - off, bar.center().x() + off}) {
            const QPoint at(x, bar.center().y());
            if (main->childAt(main->mapFromGlobal(frame->mapToGlobal(at))) == frame) {
                ClickAt(main, frame, at);
                return;
            }
        }
    ADD_FAILURE() << "the title bar of " << w->objectName().toStdString() << " is covered";
}

// The user drags `w`'s frame by its title bar until its top-left corner
// stands at `to` in the area, as the window system delivers the press, the
// moves and the release to the main window. The bar is taken at a spot that
// keeps the pointer inside the area all the way.
inline void DragTitleBar(QWidget* main, QWidget* w, QPoint to) {
    QMdiSubWindow* frame = Frame(w);
    const QRect bar = TitleBarPart(frame, QStyle::SC_TitleBarLabel);
    const int width = frame->parentWidget()->width();
    const int lo = std::max({bar.left() + 3, 3 - frame->x(), 3 - to.x()});
    const int hi = std::min({bar.right() - 3, width - 3 - frame->x(), width - 3 - to.x()});
    ASSERT_LE(lo, hi) << "no spot of the title bar stays in the area";
    const QPoint grab(std::clamp(bar.center().x(), lo, hi), bar.center().y());
    QWindow* handle = main->windowHandle();
    const QPoint from = main->mapFromGlobal(frame->mapToGlobal(grab));
    const QPoint by = to - frame->pos();
    QTest::mouseMove(handle, from);
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    // In steps, as a hand moves it.
    for (int step = 1; step <= 8; ++step) {
        QTest::mouseMove(handle, from + by * step / 8);
        QApplication::processEvents();
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + by);
    QApplication::processEvents();
}

// The user brings child window `w` to the front from the main window's
// Windows list.
inline void ChooseWindow(Program& p, QWidget* w) {
    QMenu* windows = p.openMenu("MnuWindows");
    ASSERT_NE(windows, nullptr);
    for (QAction* a : windows->actions())
        if (a->text().endsWith(QStringLiteral(" ") + w->windowTitle())) {
            QTest::mouseClick(windows, Qt::LeftButton, {}, windows->actionGeometry(a).center());
            p.toFront();
            ASSERT_EQ(p.main.mdiArea()->activeSubWindow(), Frame(w));
            return;
        }
    ADD_FAILURE() << "no entry for " << w->objectName().toStdString();
    windows->hide();
}

// The user drags edge `edge` (Qt::RightEdge or Qt::BottomEdge) of `w`'s
// frame by `by` pixels (negative: left or up), in moves of a few pixels, as
// the window system delivers them to the main window; `pressed` runs once
// the button is down on the edge, `during` after each move.
inline void DragFrameEdge(QWidget* main, QWidget* w, Qt::Edge edge, int by,
                          const std::function<void()>& during = {},
                          const std::function<void()>& pressed = {}) {
    QMdiSubWindow* frame = Frame(w);
    QWindow* handle = main->windowHandle();
    const bool across = edge == Qt::RightEdge;
    // On the frame's border, halfway along the edge.
    const int border =
        frame->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
    const QPoint onEdge = across ? QPoint(frame->width() - 1 - border / 2, frame->height() / 2)
                                 : QPoint(frame->width() / 2, frame->height() - 1 - border / 2);
    QPoint at = main->mapFromGlobal(frame->mapToGlobal(onEdge));
    // Onto the edge from inside the frame: the frame knows which edge the
    // pointer is over only from a move onto it.
    QTest::mouseMove(handle, at - (across ? QPoint(12, 0) : QPoint(0, 12)));
    QTest::mouseMove(handle, at);
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    if (pressed) pressed();
    const int step = by < 0 ? -5 : 5;
    for (int moved = 0; moved != by;) {
        const int next = std::abs(by - moved) < 5 ? by - moved : step;
        moved += next;
        at += across ? QPoint(next, 0) : QPoint(0, next);
        QTest::mouseMove(handle, at);
        QApplication::processEvents();
        if (during) during();
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

// The buttons a maximised child window shows in the main window's menu bar.
inline QWidget* MaximisedControls(QWidget* main) {
    for (auto* bar : main->findChildren<QMenuBar*>())
        if (QWidget* corner = bar->cornerWidget(Qt::TopRightCorner); corner && corner->isVisible())
            return corner;
    return nullptr;
}

// The user clicks the restore box among the buttons a maximised child
// window shows in the main window's menu bar.
inline void ClickRestoreBox(QWidget* main) {
    QWidget* controls = MaximisedControls(main);
    ASSERT_NE(controls, nullptr);
    QStyleOptionComplex o;
    o.initFrom(controls);
    o.subControls =
        QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    ClickAt(main, controls,
            controls->style()
                ->subControlRect(QStyle::CC_MdiControls, &o, QStyle::SC_MdiNormalButton, controls)
                .center());
}

// A press on the window that gives the focus to no other control.
enum class Press { TitleBar, EmptySpot, Label, MaximiseAndBack };

inline void PrintTo(Press p, std::ostream* os) {
    const char* names[] = {"TitleBar", "EmptySpot", "Label", "MaximiseAndBack"};
    *os << names[static_cast<int>(p)];
}

// Presses `press` on child window `w`.
inline void PressOn(QWidget* main, QWidget* w, Press press) {
    switch (press) {
    case Press::TitleBar: ClickTitleBar(main, w); return;
    case Press::EmptySpot:
        // A spot of the window no control covers, towards its bottom right.
        for (int y = w->height() - 4; y > 0; y -= 7)
            for (int x = w->width() - 4; x > 0; x -= 7)
                if (!w->childAt(x, y) || w->childAt(x, y)->objectName().endsWith("_body")) {
                    ClickAt(main, w, {x, y});
                    return;
                }
        ADD_FAILURE() << "no empty spot";
        return;
    case Press::Label:
        for (QLabel* label : w->findChildren<QLabel*>()) {
            const QPoint centre = label->rect().center();
            if (label->isVisible() && label->width() > 4 &&
                w->childAt(label->mapTo(w, centre)) == label) {
                ClickAt(main, label, centre);
                return;
            }
        }
        ADD_FAILURE() << "no label";
        return;
    case Press::MaximiseAndBack: {
        ClickAt(main, Frame(w), TitleBarPart(Frame(w), QStyle::SC_TitleBarMaxButton).center());
        ASSERT_TRUE(Frame(w)->isMaximized());
        ClickRestoreBox(main);
        ASSERT_FALSE(Frame(w)->isMaximized());
        return;
    }
    }
}

} // namespace voran::test
