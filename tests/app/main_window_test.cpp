/*
 * Drives the main window as the user meets it: its captions, which commands and toolbar buttons
 * are on before, during and after a design, how child windows are reopened and arranged, and how
 * exit and errors are told. The expected on and off states come from the command and toolbar
 * tables, so the checks follow a table entry that changes, with some fixed counts and names beside
 * them. Most tests build a bare main window with its commands connected, register it as the
 * current one and unregister it at the end. Toolbar positions count from 1.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

#include "app/command_table.h"
#include "app/commands.h"
#include "app/program.h"
#include "gui_test_support.h"
#include "model/gui/lens_data_window.h"
#include "model/lens_data_sheet.h"
#include "program_fixture.h"

namespace voran {
namespace {

// A main window with the program's commands connected.
struct Main {
    MDIForm1 w;
    Main() {
        TheSheet().markSaved(); // nothing left over from an earlier test
        ConnectCommands(w);
        SetMainWindow(&w);
        w.show();
    }
    // The body runs before `w` is destroyed, so the child windows close while their main window
    // still exists, and the registered pointer is cleared before it would dangle.
    ~Main() {
        w.CloseChildWindows();
        SetMainWindow(nullptr);
    }
};

TEST(MainWindow, CaptionMenusAndToolbarAsDesigned) {
    Main m;
    EXPECT_EQ(m.w.windowTitle(), "VORAN- Optical Design and Analysis Software");
    EXPECT_EQ(m.w.objectName(), "MDIForm1");
    const QStringList titles = [&] {
        QStringList t;
        for (QAction* a : m.w.menuBar()->actions())
            t << a->text();
        return t;
    }();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Tools", "&Analysis", "Telescope &Pre-Design",
                                   "&Glass Diagram", "&Windows", "&?"}));
    // Each menu opens with its own Alt key.
    QSet<QChar> keys;
    for (const QString& t : titles) {
        // The key is the character after the ampersand, so "Telescope &Pre-Design" takes p, not t.
        // Lower case is compared because Alt keys ignore case. The assertion on `at` must come
        // first: without an ampersand `at` is -1 and the first letter would pass for the key.
        const qsizetype at = t.indexOf(QLatin1Char('&'));
        ASSERT_GE(at, 0) << t.toStdString();
        EXPECT_TRUE(!keys.contains(t.at(at + 1).toLower()))
            << t.toStdString() << ": its key is taken";
        keys.insert(t.at(at + 1).toLower());
    }
    // Texts are compared exactly, the trailing space and the runs of spaces included.
    EXPECT_EQ(m.w.command("MnuAnlSpot")->text(), "Detailed SpotDiagram ");
    EXPECT_EQ(m.w.command("MnuWinArrangeIcons")->text(), "Arrrange Icons");
    EXPECT_EQ(m.w.command("MnuTelDesCass")->text(), "Cassegrain                    type");
    EXPECT_TRUE(m.w.command("MnuAnlDiffMTFDiv4")->isSeparator());

    int separators = 0;
    for (int p = 1; p <= 23; ++p) {
        ASSERT_NE(m.w.toolbarButton(p), nullptr) << p;
        // The bool adds 0 or 1, so the sum is the number of separators.
        separators += m.w.toolbarButton(p)->isSeparator();
    }
    EXPECT_EQ(separators, 4);
    // One position past the last gives null, which fixes the toolbar's length at 23.
    EXPECT_EQ(m.w.toolbarButton(24), nullptr);
    EXPECT_EQ(m.w.toolbarButton(6)->objectName(), "SpotDiagram");
    EXPECT_EQ(m.w.toolbarButton(23)->toolTip(), "Telescope Pre-Design");
    EXPECT_TRUE(m.w.toolbarButton(12)->isSeparator());
}

TEST(MainWindow, OnlyTheStartEntriesAreOnUntilACommit) {
    Main m;
    int off = 0;
    for (const CommandEntry& e : CommandTable()) {
        if (e.kind == EntryKind::Separator || e.kind == EntryKind::Menu) continue;
        EXPECT_EQ(m.w.isSwitchedOn(e.name), !e.disabledAtStart) << e.name;
        off += !m.w.isSwitchedOn(e.name);
    }
    // The loop compares the window with the table's own flags, so a flag changed in the table
    // would pass there; the fixed count catches it.
    EXPECT_EQ(off, 43);
    // Separators are included here: at start they must report being switched off, as position 12
    // does.
    for (int p = 1; p <= 23; ++p)
        EXPECT_EQ(m.w.isButtonSwitchedOn(p), p == 1 || p == 2 || p == 23) << p;
    EXPECT_TRUE(m.w.command("mnuHelpAbout")->isEnabled());
    EXPECT_TRUE(m.w.command("mnuFileExit")->isEnabled());
    EXPECT_FALSE(m.w.command("mnuFileSave")->isEnabled());

    // A commit switches everything on.
    auto design = std::make_unique<Design>();
    // A sheet of its own over a local design, not the program's. The hooks have to be installed
    // before the commit, since it is through them that the commit reaches the main window.
    // `design` is declared first and so outlives the sheet built on it.
    LensDataSheet sheet(*design);
    InstallSheetHooks(sheet);
    sheet.Form_Load();
    sheet.txtnumsup.setText("1");
    sheet.MSFlexGrid1.setText(1, kColRadius, "-1000");
    sheet.MSFlexGrid1.setText(1, kColMedium, "AIR (Negat)");
    sheet.MSFlexGrid1.setText(1, kColGlass, "-1");
    sheet.cmdupdate_Click();
    for (const CommandEntry& e : CommandTable()) {
        if (e.kind != EntryKind::Separator && e.kind != EntryKind::Menu) {
            EXPECT_TRUE(m.w.isSwitchedOn(e.name)) << e.name;
        }
    }
    for (int p = 1; p <= 23; ++p)
        EXPECT_TRUE(m.w.isButtonSwitchedOn(p) || m.w.toolbarButton(p)->isSeparator());

    // Without a design (a cancelled new design, a file read) everything that
    // needs one goes off again, as at start.
    m.w.DisableToolbarWithoutDesign();
    for (const CommandEntry& e : CommandTable()) {
        if (e.kind == EntryKind::Separator || e.kind == EntryKind::Menu) continue;
        EXPECT_EQ(m.w.isSwitchedOn(e.name), !e.disabledAtStart) << e.name;
    }
    for (int p = 1; p <= 23; ++p) {
        if (!m.w.toolbarButton(p)->isSeparator()) {
            EXPECT_EQ(m.w.isButtonSwitchedOn(p), p == 1 || p == 2 || p == 23) << p;
        }
    }
}

// Create New Design cancelled leaves an emptied design: nothing that needs a
// committed one can be chosen, from the toolbar (the Paraxial button beside
// the separator included) or the menus, until the next design is committed.
TEST(MainWindow, CancelledNewDesignSwitchesOffEveryDesignCommand) {
    test::Program p;
    p.newDesign("2");
    ASSERT_TRUE(p.main.command("MnuAnlSpot")->isEnabled());
    ASSERT_TRUE(p.main.toolbarButton(11)->isEnabled());

    // The click is passed as a second function because the trigger does not return until the modal
    // dialog has closed.
    p.withModal([&] { p.main.command("mnuFileNew")->trigger(); },
                [](QWidget* dialog) {
                    QTest::mouseClick(dialog->findChild<QPushButton*>("Command1"), Qt::LeftButton);
                });
    for (const CommandEntry& e : CommandTable()) {
        if (e.kind == EntryKind::Separator || e.kind == EntryKind::Menu || e.level == 2) continue;
        if (e.disabledAtStart)
            EXPECT_FALSE(p.main.command(e.name)->isEnabled()) << e.name;
        else
            EXPECT_TRUE(p.main.isSwitchedOn(e.name)) << e.name;
    }
    int position = 0;
    for (const ToolbarEntry& t : ToolbarTable()) {
        // The position advances before entries without a key are skipped, so it stays in step with
        // the table: a skipped entry still takes up a place.
        QAction* button = p.main.toolbarButton(++position);
        if (!t.key) continue;
        if (t.enabledAtStart)
            EXPECT_TRUE(p.main.isButtonSwitchedOn(position)) << t.key;
        else
            EXPECT_FALSE(button->isEnabled()) << t.key;
    }
    // These buttons are looked up by object name and must be off whatever the table's start flag
    // says, which the loop above takes on trust.
    for (const char* key : {"Seidel", "WaveFront", "PSF", "Optimization"}) {
        const QAction* button = nullptr;
        for (int q = 1; q <= 23; ++q)
            if (p.main.toolbarButton(q)->objectName() == QLatin1String(key))
                button = p.main.toolbarButton(q);
        ASSERT_NE(button, nullptr) << key;
        EXPECT_FALSE(button->isEnabled()) << key;
    }

    p.newDesign("1");
    EXPECT_TRUE(p.main.command("MnuAnlSpot")->isEnabled());
    EXPECT_TRUE(p.main.toolbarButton(11)->isEnabled());
    EXPECT_TRUE(p.main.toolbarButton(22)->isEnabled());
}

// A window that counts how many of its kind are alive.
struct Probe : QWidget {
    // Shared by all tests in the program, so a count of 1 holds only if earlier probes have been
    // destroyed.
    static inline int alive = 0;
    explicit Probe(const char* name) {
        setObjectName(QString::fromLatin1(name));
        ++alive;
    }
    ~Probe() override { --alive; }
};

TEST(MainWindow, CommandsReopenTheirWindowAfresh) {
    Main m;
    m.w.setWindowFactory("frmspot", [] { return new Probe("frmspot"); });
    EXPECT_FALSE(m.w.command("MnuAnlSpot")->isEnabled()) << "needs a design";
    m.w.EnableDesignCommands();
    ASSERT_TRUE(m.w.command("MnuAnlSpot")->isEnabled());
    ASSERT_TRUE(m.w.toolbarButton(6)->isEnabled());
    m.w.command("MnuAnlSpot")->trigger();
    // The QPointer turns null when the window is destroyed, which shows that the second command
    // made a new window instead of raising the old one. Events are processed first because the
    // destruction may be deferred.
    QPointer<QWidget> first = m.w.childWindow("frmspot");
    ASSERT_FALSE(first.isNull());
    m.w.toolbarButton(6)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(first.isNull()) << "the open window was closed";
    EXPECT_NE(m.w.childWindow("frmspot"), nullptr);
    EXPECT_EQ(Probe::alive, 1);
}

TEST(MainWindow, ErrorTrapsOfMenuAndToolbarDiffer) {
    Main m;
    m.w.EnableDesignCommands();
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void, which does not fit a window factory.
    auto failing = []() -> QWidget* { throw std::runtime_error("load failed"); };
    m.w.setWindowFactory("Frmlayout", failing);
    m.w.setWindowFactory("Frmseidel1", failing);
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok).answer(MsgResult::Ok);
        m.w.runCommand("MnuAnlLayout");
        m.w.Toolbar1_ButtonClick(13); // 2D layout: silent
        m.w.Toolbar1_ButtonClick(11); // Seidel: its message
        // Three failing calls but two boxes: the same layout failure is told from the menu and
        // silent from the toolbar. The order of the boxes ties each prompt to its call.
        ASSERT_EQ(boxes.seen().size(), 2u);
        EXPECT_EQ(boxes.seen()[0].prompt, "ERROR! ");
        EXPECT_EQ(boxes.seen()[1].prompt, "ERROR ! Check input data");
    }
}

TEST(MainWindow, ExitAsksFirst) {
    Main m;
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::No);
        m.w.command("mnuFileExit")->trigger();
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt, "Do  you want to exit ?");
        EXPECT_EQ(boxes.seen()[0].title, "VORAN- Optical Design and Analysis Software");
        EXPECT_EQ(boxes.seen()[0].buttons, MsgButtons::YesNo);
    }
    EXPECT_TRUE(m.w.isVisible());
    // Opens a child window, so that the empty list after closing shows the children were closed
    // too.
    LensDataWindow();
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Yes);
        EXPECT_TRUE(m.w.close());
    }
    EXPECT_FALSE(m.w.isVisible());
    QApplication::processEvents();
    EXPECT_TRUE(m.w.mdiArea()->subWindowList().isEmpty());
}

TEST(MainWindow, AboutAndWindowArrangement) {
    Main m;
    bool shown = false;
    // Queued before the trigger, this runs inside the dialog's own event loop; accepting the
    // dialog there is what lets the trigger return.
    QTimer::singleShot(0, [&] {
        auto* about = m.w.findChild<QDialog*>("Frmabout");
        shown = about && about->windowTitle() == "About VORAN";
        if (about) about->accept();
    });
    m.w.command("mnuHelpAbout")->trigger();
    EXPECT_TRUE(shown);

    Frmdati* lens = LensDataWindow();
    ASSERT_NE(lens, nullptr);
    m.w.setWindowFactory("frmspot", [] { return new Probe("frmspot"); });
    m.w.reopen("frmspot");
    m.w.command("MnuWinTile")->trigger();
    const auto subs = m.w.mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 2);
    // Two windows side by side or one above the other, neither over the other.
    const QRect work = m.w.mdiArea()->viewport()->rect();
    EXPECT_TRUE(work.contains(subs[0]->geometry()));
    EXPECT_TRUE(work.contains(subs[1]->geometry()));
    EXPECT_FALSE(subs[0]->geometry().intersects(subs[1]->geometry()));
    m.w.command("MnuWinCascade")->trigger();
    EXPECT_NE(subs[0]->pos(), subs[1]->pos());
    m.w.mdiArea()->setActiveSubWindow(subs[0]);
    m.w.CloseChildWindows();
    QApplication::processEvents();
    // Reopened only so that the screenshot shows a window in the work area.
    LensDataWindow();
    test::SaveScreenshot(&m.w, "main_window");
}

} // namespace
} // namespace voran
