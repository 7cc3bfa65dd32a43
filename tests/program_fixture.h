// The program's main window with its commands and sheet hooks, for window
// tests that drive the program as a user does: menu commands, the lens-data
// grid and the modal dialogs they open.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "app/commands.h"
#include "app/main_window.h"
#include "app/program.h"
#include "model/cell_texts.h"
#include "model/gui/lens_data_window.h"
#include "model/lens_data_sheet.h"
#include "platform/grid.h"

namespace voran::test {

// The frame of child window `w` inside the main window.
inline QMdiSubWindow* Frame(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }

// Clicks cell (row, col) of `grid` and returns the cell editor it opens in
// `window` (the lens data, tilt or optimiser window).
inline QLineEdit* OpenCellEditor(QWidget* window, Grid* grid, int row, int col) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, col)).center());
    QApplication::processEvents();
    auto* editor = window->findChild<QLineEdit*>("txtDataEntry");
    EXPECT_TRUE(editor && editor->isVisible());
    return editor;
}

// The program's main window with its commands, reset for each test.
struct Program {
    MDIForm1 main;
    Program() {
        InstallProgramHooks();
        TheSheet().markSaved(); // nothing left over from an earlier test
        // Each test starts as a run does: the wavelength dialog never opened.
        TheDesign().WavelengthSetupFlag.clear();
        ConnectCommands(main);
        SetMainWindow(&main);
        main.show();
        // On X the window manager sizes the window as it maps it: a test's
        // resize asked for before then is undone for a moment and comes
        // back, and every size change runs twice.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
    }
    ~Program() {
        main.CloseChildWindows();
        QApplication::processEvents();
        SetMainWindow(nullptr);
    }
    // The window system brings the main window to the front, as when the
    // program starts, a dialog over it or a menu list closes (the offscreen
    // platform leaves the front with the list), and whatever that
    // activation starts runs.
    void toFront() {
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
        QApplication::processEvents();
    }
    // The user types `keys` on the keyboard: the window system hands them to
    // the main window, which gives them to the control with the focus. Events
    // waiting (a box selecting its text as it gets the focus) run between keys.
    void type(const char* keys) {
        for (const char* k = keys; *k; ++k) {
            QApplication::processEvents();
            QTest::keyClick(main.windowHandle(), *k);
        }
        QApplication::processEvents();
    }
    // The user presses `key` `times` times, with `modifiers` held, likewise.
    void press(Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = {}) {
        QApplication::processEvents();
        for (int i = 0; i < times; ++i)
            QTest::keyClick(main.windowHandle(), key, modifiers);
        QApplication::processEvents();
    }
    // Runs `act` on the modal dialog that `open` shows, once it is up. An
    // assertion that fails inside `act` closes the dialog it left open, so
    // that the test ends instead of waiting on it.
    template <typename Open, typename Act> void withModal(Open open, Act act) {
        QTimer::singleShot(0, [act] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            const QPointer<QWidget> up = modal;
            const bool failedBefore = ::testing::Test::HasFatalFailure();
            act(modal);
            if (!failedBefore && ::testing::Test::HasFatalFailure() && up && up->isVisible())
                up->close();
        });
        open();
    }
    // "Create New Design" answered with `count`.
    void newDesign(const QString& count) {
        withModal([&] { main.command("mnuFileNew")->trigger(); },
                  [count](QWidget* dialog) {
                      auto* box = dialog->findChild<QLineEdit*>("Txtnumerosuperfici");
                      box->setText(count);
                      QTest::mouseClick(dialog->findChild<QPushButton*>("CmdOK"), Qt::LeftButton);
                  });
    }
    // Types each (box, text) into pre-design window `wizard`, then clicks
    // its calculation (Command1) and its commit (CommandOK).
    static void
    calculateAndCommit(QWidget* wizard,
                       std::initializer_list<std::pair<const char*, const char*>> boxes) {
        for (auto [box, text] : boxes) {
            auto* edit = wizard->findChild<QLineEdit*>(QString::fromLatin1(box));
            ASSERT_NE(edit, nullptr) << box;
            edit->clear();
            QTest::keyClicks(edit, QString::fromLatin1(text));
        }
        QTest::mouseClick(wizard->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        QTest::mouseClick(wizard->findChild<QPushButton*>("CommandOK"), Qt::LeftButton);
        QApplication::processEvents();
    }
    // The user clicks menu `menu` of the main window's menu bar (by name);
    // returns the list that opens, or nullptr (the test then fails).
    QMenu* openMenu(const char* menu) {
        QMenuBar* bar = main.menuBar();
        QMenu* list = SubMenu(bar->actions(), menu);
        if (!list) {
            ADD_FAILURE() << "no menu " << menu;
            return nullptr;
        }
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(list->menuAction()).center());
        if (!QTest::qWaitFor([list] { return list->isVisible(); }, 1000)) {
            ADD_FAILURE() << menu << " does not open";
            return nullptr;
        }
        return list;
    }
    // The user clicks menu `menu` of the main window's menu bar, then its
    // entry `entry` in the list that opens (both by name); with `submenu`,
    // first that entry of the list, then `entry` in the list it opens.
    void chooseMenu(const char* menu, const char* entry) { chooseMenu(menu, nullptr, entry); }
    void chooseMenu(const char* menu, const char* submenu, const char* entry) {
        QMenu* list = openMenu(menu);
        if (!list) return;
        if (submenu) {
            QMenu* inner = SubMenu(list->actions(), submenu);
            ASSERT_NE(inner, nullptr) << submenu;
            QTest::mouseClick(list, Qt::LeftButton, {},
                              list->actionGeometry(inner->menuAction()).center());
            ASSERT_TRUE(QTest::qWaitFor([inner] { return inner->isVisible(); }, 1000)) << submenu;
            list = inner;
        }
        for (QAction* a : list->actions())
            if (a->objectName() == QLatin1String(entry)) {
                ASSERT_TRUE(a->isEnabled()) << entry;
                QTest::mouseClick(list, Qt::LeftButton, {}, list->actionGeometry(a).center());
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no entry " << entry << " in " << menu;
        list->hide();
    }
    // The menu named `name` among `actions`, or nullptr.
    static QMenu* SubMenu(const QList<QAction*>& actions, const char* name) {
        for (QAction* a : actions)
            if (a->menu() && a->menu()->objectName() == QLatin1String(name)) return a->menu();
        return nullptr;
    }
    // The child window `window` that command `entry` of menu `menu` opens,
    // chosen with the mouse, the main window in front again as the list
    // closes; the lens data window for no menu. Null if it is not open.
    QWidget* openChild(const char* menu, const char* entry, const char* window) {
        if (!menu) return lens();
        chooseMenu(menu, entry);
        toFront();
        return main.childWindow(QString::fromLatin1(window));
    }
    Frmdati* lens() { return LensDataWindow(); }
    Grid* grid() { return lens()->grid(); }
    void clickCell(int row, int col) {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          grid()->visualRect(grid()->model()->index(row, col)).center());
    }
    void typeCell(int row, int col, const QString& text) {
        clickCell(row, col);
        auto* editor = lens()->findChild<QLineEdit*>("txtDataEntry");
        ASSERT_TRUE(editor->isVisible());
        QTest::keyClicks(editor, text);
    }
    // Rows 1..`rows` typed over as planes ("0" in their radius cells), then
    // UPDATE PARAMETERS pressed: the afocal stack of the same lens.
    void typeEveryRadiusAPlane(int rows) {
        for (int row = 1; row <= rows; ++row) {
            clickCell(row, kColRadius);
            auto* editor = lens()->findChild<QLineEdit*>(QStringLiteral("txtDataEntry"));
            ASSERT_TRUE(editor && editor->isVisible()) << row;
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("0"));
        }
        QTest::mouseClick(lens()->findChild<QPushButton*>(QStringLiteral("cmdupdate")),
                          Qt::LeftButton);
        QApplication::processEvents();
    }
    QString cell(int row, int col) {
        return QString::fromStdString(TheSheet().MSFlexGrid1.text(row, col));
    }
    // The box's text replaced by `text`, typed as a user types it.
    static void retype(QLineEdit* box, const QString& text) {
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
};

} // namespace voran::test
