// When a child window's activation runs: once each time it becomes the
// active child window, when the user goes to it from another child window or
// one of the program's own forms closes over it, and never for a window
// behind the active one, nor when a message box, a common dialog or another
// program takes the focus and gives it back.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/child_window.h"
#include "platform/counted_window.h"

namespace voran {
namespace {

using test::Counted;

struct Desktop {
    QMainWindow main;
    QMdiArea* area = new QMdiArea;
    QWidget other; // another program's window
    Desktop() {
        other.show();
        main.setCentralWidget(area);
        main.resize(1000, 700);
        main.show();
        front();
    }
    Counted* open(const char* name, bool onWindowChange = false) {
        auto* w = new Counted(QString::fromLatin1(name), onWindowChange);
        ShowChildWindow(area, w);
        QApplication::processEvents();
        return w;
    }
    static QMdiSubWindow* frame(QWidget* w) {
        return qobject_cast<QMdiSubWindow*>(w->parentWidget());
    }
    // The user clicks into `w`.
    static void click(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Another program comes to the front, then the main window again.
    void away() {
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    void front() {
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }
    // `count` of the program's own modal forms open one over the other, then
    // close, and the main window gets the focus back.
    void closeForms(int count) {
        std::vector<std::unique_ptr<QDialog>> forms;
        QWidget* over = &main;
        for (int k = 0; k < count; ++k) {
            forms.push_back(std::make_unique<QDialog>(over));
            forms.back()->setModal(true);
            forms.back()->show();
            forms.back()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(forms.back().get()));
            over = forms.back().get();
        }
        while (!forms.empty()) {
            forms.back()->hide();
            forms.pop_back();
            QApplication::processEvents();
        }
        front();
    }
};

TEST(ChildWindowActivation, RunsOnceForEachTimeTheWindowBecomesTheActiveChildWindow) {
    Desktop d;
    Counted* a = d.open("FrmA");
    EXPECT_EQ(a->activations, 1) << "shown";
    Counted* b = d.open("FrmB");
    EXPECT_EQ(b->activations, 1);
    EXPECT_EQ(a->activations, 1);

    // Going from one child window to another, as a click or the Windows list does.
    d.area->setActiveSubWindow(Desktop::frame(a));
    QApplication::processEvents();
    EXPECT_EQ(a->activations, 2);
    d.area->setActiveSubWindow(Desktop::frame(a));
    QApplication::processEvents();
    EXPECT_EQ(a->activations, 2) << "already active";
    d.click(b);
    EXPECT_EQ(d.area->activeSubWindow(), Desktop::frame(b));
    EXPECT_EQ(b->activations, 2);
    EXPECT_EQ(a->activations, 2);

    // Another program, a message box or a common dialog takes the focus and
    // gives it back: the window system deactivates and activates the main
    // window, which is no activation of a child window.
    d.away();
    d.front();
    QMessageBox box(QMessageBox::Information, QStringLiteral("VORAN"), QStringLiteral("Done"),
                    QMessageBox::Ok, &d.main);
    QFileDialog files(&d.main);
    for (QDialog* system : {static_cast<QDialog*>(&box), static_cast<QDialog*>(&files)}) {
        system->setModal(true);
        system->show();
        system->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(system));
        system->hide();
        d.front();
    }
    EXPECT_EQ(b->activations, 2);
    EXPECT_EQ(a->activations, 2);

    // One of the program's own forms closing over it activates the active
    // child window, once, however many forms were open.
    d.closeForms(1);
    EXPECT_EQ(b->activations, 3);
    EXPECT_EQ(a->activations, 2);
    d.closeForms(2);
    EXPECT_EQ(b->activations, 4);
    EXPECT_EQ(a->activations, 2);

    // Closing the active window makes another one active.
    Desktop::frame(b)->close();
    QApplication::processEvents();
    EXPECT_EQ(a->activations, 3);
}

TEST(ChildWindowActivation, AWindowThatKeepsItsEditsIsActivatedOnlyAfterAnotherWindow) {
    Desktop d;
    Counted* a = d.open("FrmA");
    Counted* kept = d.open("FrmKept", true);
    EXPECT_EQ(kept->activations, 1) << "shown";
    d.away();
    d.front();
    EXPECT_EQ(kept->activations, 1) << "the main window back at the front";
    d.closeForms(1);
    EXPECT_EQ(kept->activations, 1) << "a form closed over it";
    d.area->setActiveSubWindow(Desktop::frame(a));
    d.area->setActiveSubWindow(Desktop::frame(kept));
    QApplication::processEvents();
    EXPECT_EQ(kept->activations, 2);
    EXPECT_EQ(a->activations, 2);
}

// Choosing a minimised window from a window list brings it back at its size
// and makes it the active one.
TEST(ChildWindowActivation, TheWindowListRestoresAMinimisedWindow) {
    Desktop d;
    Counted* a = d.open("FrmA");
    Counted* b = d.open("FrmB");
    Desktop::frame(a)->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(Desktop::frame(a)->isMinimized());
    d.area->setActiveSubWindow(Desktop::frame(b));
    QApplication::processEvents();
    const int before = a->activations;

    QMenuBar* bar = b->menuBar();
    QAction* windows = bar->actions().back();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(windows).center());
    QApplication::processEvents();
    auto* list = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(list, nullptr);
    QAction* entry = nullptr;
    for (QAction* action : list->actions())
        if (action->text().endsWith(QLatin1String("FrmA"))) entry = action;
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(list, Qt::LeftButton, {}, list->actionGeometry(entry).center());
    QApplication::processEvents();
    EXPECT_FALSE(Desktop::frame(a)->isMinimized());
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(d.area->activeSubWindow(), Desktop::frame(a));
    EXPECT_EQ(a->activations, before + 1);
}

} // namespace
} // namespace voran
