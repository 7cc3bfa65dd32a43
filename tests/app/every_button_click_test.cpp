// Every push button of every window takes a mouse click at its centre: the
// widget under that point is the button itself (no control on top of it, no
// parent that lets the mouse through), and a press and release there reach
// its click handler. The dialogs the buttons open are walked the same way,
// one level deep, and closed; every message box is answered by cancelling,
// every file or printer dialog cancelled.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "every_window.h"
#include "gui_test_support.h"
#include "platform/common_dialog.h"
#include "platform/message_box.h"
#include "program_fixture.h"

namespace voran {
namespace {

std::string Name(const QWidget* w) {
    if (!w) return "(nothing)";
    std::string path = w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                                 : w->objectName().toStdString();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        path += " \"" + b->text().toStdString() + "\"";
    return path;
}

class ButtonWalk {
public:
    explicit ButtonWalk(QMdiArea* area) : area_(area) {}

    // Clicks every visible, enabled push button of `window` from the
    // `from`th on; a modal dialog a click opens is walked too (up to
    // `kDepth` levels) and then closed. When a click closes the window, the
    // index of the next button, for a walk of the window opened again; -1
    // when every button had its click.
    int walk(QWidget* window, int depth = 0, int from = 0) {
        walking_.insert(window);
        const QPointer<QWidget> alive(window);
        std::vector<QPointer<QPushButton>> buttons;
        for (QPushButton* b : window->findChildren<QPushButton*>())
            buttons.emplace_back(b);
        int next = -1;
        for (int i = from; i < static_cast<int>(buttons.size()); ++i) {
            const QPointer<QPushButton>& b = buttons[static_cast<std::size_t>(i)];
            if (!b || !b->isVisible() || !b->isEnabled()) continue;
            click(window, b, depth);
            if (!alive || !alive->isVisible()) { // the button closed it
                if (i + 1 < static_cast<int>(buttons.size())) next = i + 1;
                break;
            }
        }
        walking_.erase(window);
        return next;
    }
    int clicked() const { return clicked_; }

private:
    static constexpr int kDepth = 1;

    void bringToFront(QWidget* window) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
            if (sub->isMinimized() || sub->isMaximized()) sub->showNormal();
            area_->setActiveSubWindow(sub);
            sub->raise();
        } else {
            window->raise();
            window->activateWindow();
        }
    }

    void click(QWidget* window, QPushButton* b, int depth) {
        bringToFront(window);
        const std::string where = Name(window) + " / " + Name(b);
        QWidget* top = b->window();
        const QPoint at = b->mapTo(top, b->rect().center());
        QWidget* hit = top->childAt(at);
        if (hit != b && !b->isAncestorOf(hit)) {
            ADD_FAILURE() << where << ": the mouse at its centre reaches " << Name(hit);
            return;
        }
        // Modal windows the click opens: walked (or just closed) by a timer
        // of this level's own, as a timer does not fire inside itself.
        QTimer closer;
        closer.setInterval(1);
        QObject::connect(&closer, &QTimer::timeout, [this, &closer, depth] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || walking_.count(modal)) return;
            closer.stop();
            if (depth < kDepth) walk(modal, depth + 1);
            close(modal);
            closer.start();
        });
        closer.start();
        QSignalSpy spy(b, &QAbstractButton::clicked);
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(top, at));
        QApplication::processEvents();
        closer.stop();
        EXPECT_EQ(spy.count(), 1) << where << ": the click did not reach its handler";
        ++clicked_;
        // A modeless dialog a click left open goes, so it covers nothing.
        while (QWidget* modal = QApplication::activeModalWidget()) {
            if (walking_.count(modal)) break;
            close(modal);
        }
    }

    static void close(QWidget* modal) {
        if (!modal->isVisible()) return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QApplication::processEvents();
    }

    QMdiArea* area_;
    std::set<const QWidget*> walking_;
    int clicked_ = 0;
};

// One run per share of a top-level menu's windows, so each stays short.
struct MenuShare {
    const char* menu;
    int share = 0, shares = 1; // the windows numbered n with n % shares == share
};
void PrintTo(const MenuShare& m, std::ostream* os) {
    *os << m.menu << " " << m.share + 1 << "/" << m.shares;
}

class EveryButtonTakesAClick : public ::testing::TestWithParam<MenuShare> {};

TEST_P(EveryButtonTakesAClick, AtItsCentre) {
    const MenuShare& share = GetParam();
    test::GoingOnResponders responders;
    const test::DesignFile singlet;
    test::Program p;
    p.main.resize(1280, 800);
    QApplication::processEvents();
    ButtonWalk walk(p.main.mdiArea());
    int windows = 0, n = 0;
    bool inMenu = false;
    for (const CommandEntry& e : CommandTable()) {
        if (e.kind == EntryKind::Menu) inMenu = QLatin1String(e.name) == share.menu;
        if (!inMenu || !test::OpensWindow(e) || n++ % share.shares != share.share) continue;
        // Each window on the design as read: an earlier one may have changed it.
        p.main.CloseChildWindows();
        singlet.open(p);
        responders.install();
        SCOPED_TRACE(e.name);
        // A button that closes the window: opened again for the rest.
        for (int next = 0, opened = 0; next >= 0 && opened < 20; ++opened) {
            const int from = next;
            next = -1;
            if (!test::VisitCommandWindow(p, e, [&](QWidget* w) { next = walk.walk(w, 0, from); }))
                break;
            windows += opened == 0;
            p.main.CloseChildWindows();
            QApplication::processEvents();
            if (next < 0) break;
            singlet.open(p);
            responders.install();
        }
    }
    EXPECT_GT(windows, 0) << "no window opened";
    EXPECT_GT(walk.clicked(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, EveryButtonTakesAClick,
    ::testing::Values(MenuShare{"MnuEdit"}, MenuShare{"MnuTools"}, MenuShare{"MnuAnl", 0, 4},
                      MenuShare{"MnuAnl", 1, 4}, MenuShare{"MnuAnl", 2, 4},
                      MenuShare{"MnuAnl", 3, 4}, MenuShare{"MnuTelDes", 0, 2},
                      MenuShare{"MnuTelDes", 1, 2}, MenuShare{"MnuGlass"}, MenuShare{"MnuHelp"}),
    [](const ::testing::TestParamInfo<MenuShare>& info) {
        return std::string(info.param.menu) + "_" + std::to_string(info.param.share + 1);
    });

} // namespace
} // namespace voran
