// What a subsystem's window code needs of the main window, without knowing
// it: connecting the command table's entries to windows and operations, and
// the few services the commands use. The main window implements it; each
// subsystem connects its commands in one Connect<Subsystem>Commands().
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace voran {

class CommandRegistry {
public:
    using WindowFactory = std::function<QWidget*()>;

    // How to make the window with object name `window` (a QDialog for the
    // modal ones).
    virtual void setWindowFactory(const QString& window, WindowFactory factory) = 0;
    // The operation of a command that runs without a window of its own.
    virtual void setCommandHandler(const QString& name, std::function<void()> run) = 0;
    // Runs after a command has opened its window (modes, check boxes).
    virtual void setAfterOpen(const QString& name, std::function<void(QWidget*)> after) = 0;
    // Asked before the program ends, after the exit question; false keeps it
    // running.
    virtual void setCloseGuard(std::function<bool()> guard) = 0;

    // The window dialogs of the commands belong to.
    virtual QWidget* frameWindow() = 0;
    // The commands that need a committed design go off, toolbar and menus
    // alike, until the next commit (a cancelled new design, file reading).
    virtual void DisableToolbarWithoutDesign() = 0;
    // The lens-data window, created and loaded if it is not open.
    virtual QWidget* showLensDataWindow() = 0;

protected:
    ~CommandRegistry() = default;
};

} // namespace voran
