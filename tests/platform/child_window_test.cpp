// When a child window's activation runs: once each time it becomes the
// active child window, whether the user goes to it from another child window
// or brings the whole main window back to the front, and never for a window
// behind the active one.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/child_window.h"

namespace voran {
namespace {

class Counted : public ChildWindow {
public:
    Counted(const QString& name, bool onWindowChange) : ChildWindow(name, name) {
        if (onWindowChange) activateOnWindowChange();
        setSizeTwips(3000, 2000);
    }
    int activations = 0;

protected:
    void Form_Activate() override { ++activations; }
};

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
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &other);
    }
    void front() {
        main.activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &main);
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

    // The main window back at the front: the active child window only.
    d.away();
    d.front();
    EXPECT_EQ(b->activations, 3);
    EXPECT_EQ(a->activations, 2);
    d.front();
    EXPECT_EQ(b->activations, 3) << "no new activation";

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
    d.area->setActiveSubWindow(Desktop::frame(a));
    d.area->setActiveSubWindow(Desktop::frame(kept));
    QApplication::processEvents();
    EXPECT_EQ(kept->activations, 2);
    EXPECT_EQ(a->activations, 2);
}

} // namespace
} // namespace voran
