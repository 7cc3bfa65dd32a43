// The main window: a multiple-document frame that holds every other window,
// with the menu bar and toolbar of the command table.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <functional>

#include "platform/command_registry.h"

class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class QMenu;

namespace voran {

struct CommandEntry;
struct ToolbarEntry;

class MDIForm1 : public QMainWindow, public CommandRegistry {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return mdi_; }

    // A menu entry's action by name (a submenu's own action for a submenu).
    QAction* command(const QString& name) const { return actions_.value(name); }
    // A toolbar item by position, 1 to 23, separators included.
    QAction* toolbarButton(int position) const;
    // Whether an entry or button is switched on by the enabling rules; it
    // can be chosen when it is on and its command is connected.
    bool isSwitchedOn(const QString& name) const { return on_.value(name); }
    bool isButtonSwitchedOn(int position) const;

    // Enables the commands that need a design (every commit runs this).
    void EnableDesignCommands();
    // Switches off, until the next commit, every command that needs one.
    void DisableToolbarWithoutDesign() override;
    // Closes every child window; each one's own closing handlers run.
    void CloseChildWindows();

    // --- connecting commands (CommandRegistry) ---
    void setWindowFactory(const QString& window, WindowFactory factory) override;
    void setCommandHandler(const QString& name, std::function<void()> run) override;
    void setCloseGuard(std::function<bool()> guard) override { closeGuard_ = std::move(guard); }
    void setAfterOpen(const QString& name, std::function<void(QWidget*)> after) override;
    QWidget* frameWindow() override { return this; }
    QWidget* showLensDataWindow() override;

    // The click handler of a menu entry and of a toolbar button.
    void runCommand(const QString& name);
    void Toolbar1_ButtonClick(int position);

    // The open child window whose widget has object name `window`.
    QWidget* childWindow(const QString& window) const;
    // Closes the window if open, then shows it afresh inside the frame.
    QWidget* reopen(const QString& window);
    // Shows a window as a child inside the frame, at the size it set itself.
    QMdiSubWindow* showChild(QWidget* window);

    // Tiles the child windows as a grid, each at a usable size.
    void tile();
    // Cascades the child windows, each at its designed size.
    void cascade();
    // The designed size: the designed client area below the menu bar and
    // the whole toolbar.
    QSize DefaultSize() const;
    // The size of a first run on a screen whose work area is `available`:
    // most of the work area, nine tenths of it each way, so analysis windows
    // open whole, and on a screen smaller than the designed size the child
    // windows keep all the room it has (a window the height cannot hold
    // scrolls down). The tenth left is for the window manager's frame and the
    // desktop around.
    QSize FirstRunSize(const QRect& available) const;
    // Lines up the icons of minimised child windows along the bottom.
    void arrangeIcons();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void refreshEnabled();
    bool implemented(const CommandEntry& e) const;
    bool implemented(const ToolbarEntry& t) const;
    void open(const QString& window, int action, const QString& afterName);
    void fillWindowList(QMenu* menu);

    QMdiArea* mdi_;
    QToolBar* toolbar_;
    QHash<QString, QAction*> actions_;
    QHash<QString, bool> on_;
    QList<QAction*> buttons_;
    QList<bool> buttonOn_;
    QHash<QString, WindowFactory> factories_;
    QHash<QString, std::function<void()>> handlers_;
    QHash<QString, std::function<void(QWidget*)>> after_;
    QList<QAction*> windowListActions_;
    std::function<bool()> closeGuard_;
};

} // namespace voran
