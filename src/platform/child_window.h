// The frame of every child window inside the main window: its commands in its
// own menu bar, the Windows list, closing that gives maximised windows back
// their normal size, a size in twips that the resizer scales from, and the
// headless objects its widgets point into, which outlive those widgets. The
// focus rules its frame and boxes keep are in platform/focus_rules.h.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QLineEdit;
class QMdiArea;
class QMenu;
class QMenuBar;
class QMdiSubWindow;

namespace voran {

class ChildWindow : public QWidget {
    Q_OBJECT
public:
    ChildWindow(const QString& objectName, const QString& caption, QWidget* parent = nullptr);
    // Deletes the child widgets first, then the owned objects.
    ~ChildWindow() override;

    QMenuBar* menuBar() const { return menuBar_; }
    // Closes the window (its frame inside the main window).
    void Exit_Click();
    // Prints the client area fitted to one page, through the printer dialog,
    // with the window's print look. Answered No, changes nothing; otherwise
    // the look is put back and afterPrint runs, whatever the outcome.
    void Print_Click();
    // Saves the whole window as a bitmap, through the save dialog.
    void SaveImage_Click();
    // The window's help.
    void Help_Click() { showHelp(); }
    // How a Help command shows the page of a topic key: the help viewer,
    // which sits above the platform, so the program installs it at start-up.
    static void SetHelpViewer(std::function<void(const QString& topic)> show);

protected:
    // A command of the window's own menu bar, named `name` (its objectName).
    QAction* addCommand(const char* name, const QString& caption, std::function<void()> run);
    // The window-list menu ("&Windows" by default): the main window's child
    // windows, the active one checked.
    QMenu* addWindowsMenu(const char* name = "MnuWindows",
                          const QString& caption = QStringLiteral("&Windows"));
    // A failing print then ends without "Print Error!".
    void setSilentPrintFailure() { silentPrintFailure_ = true; }

    // An object the window's widgets point into (a sheet, a table): made and
    // owned by the frame, so it is destroyed after every child widget.
    template <typename T, typename... Args> T& own(Args&&... args) {
        auto object = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *object;
        owned_.push_back(std::move(object));
        return ref;
    }

    // The area below the menu bar, where the window's controls go.
    QWidget* body() const { return body_; }
    // The designed client size in twips, the area below the menu bar;
    // controls are then placed in twips and scale from this size.
    void setSizeTwips(int width, int height);

    // The controls grow and shrink with the window, from its designed size.
    void scaleControlsWithWindow();
    // The window's size changed, or it is first shown: once for each change
    // (WatchSizeChanges), after its controls followed it. Also when it came
    // to a screen of another pixel ratio, so that it draws its pictures
    // again in the screen's pixels.
    virtual void windowResized() {}
    // Makes `box` select its whole text when it is entered (SelectAllOnFocus).
    void selectAllOnFocus(QLineEdit* box);

    // The window became the active child window: when first shown, when the
    // user goes to it from another child window, and, by default, when the
    // last of the program's own modal forms that opened over it closes; once
    // for each. A message box, an input box, a common dialog or another
    // program taking the focus and giving it back is no activation. After
    // activateOnWindowChange() only when another child window was active in
    // between (a window whose unstored edits a refill would throw away).
    virtual void Form_Activate() {}
    void activateOnWindowChange() { onWindowChange_ = true; }
    // True once what the window was filled from changed since its last fill
    // (a commit changed the design): its unstored edits no longer fit it, or
    // what it shows is no longer the design. The end of a command that
    // changed the design while the window stayed in front then activates it
    // (FollowDesignChangeInFront); for a window of activateOnWindowChange(),
    // so does a form closing over it.
    virtual bool editsOutdated() const { return false; }
    // The help: by default the page of helpTopic().
    virtual void showHelp();
    virtual QString helpTopic() const { return {}; }
    // The look while printing (white) and after it.
    virtual void setPrintLook(bool /*printing*/) {}
    // Runs after a print the user did not decline, whatever its outcome.
    virtual void afterPrint() {}

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    friend class ProgramForms;
    QMenuBar* menuBar_;
    QWidget* body_;
    // Runs Form_Activate unless it ran for the current activation.
    void activate();
    // One of the program's own forms opened over the window, or the last of
    // them closed.
    void formOpened();
    void formsClosed();
    // The design changed with no form over the window.
    void designChanged();

    bool scalesControls_ = false;
    bool shownOnce_ = false;
    bool onWindowChange_ = false;
    bool silentPrintFailure_ = false;
    bool activated_ = false; // Form_Activate ran since the window became active
    double ratio_ = 0;       // the screen's pixel ratio the window was drawn at
    std::vector<std::shared_ptr<void>> owned_;
};

// To be called at every change of the design: once the command that made it
// is done and no modal window is left open, each child window in front whose
// unstored edits or page no longer fit the design (editsOutdated) fills
// again. A change made under one of the program's forms is followed when the
// form closes; one made by a menu command or a box's answer (Scale System)
// here.
void FollowDesignChangeInFront();

// The MDI area a child window lives in, or nullptr.
QMdiArea* AreaOf(const QWidget* window);
// Refills `menu`'s list of `area`'s child windows ("&1 caption", the active one
// checked, choosing one restores it if it is minimised and activates it).
// The list replaces the actions in `listed` (the entries of the previous
// fill), which it then holds; other entries of the menu stay.
// With `separated`, a separator stands before a non-empty list.
void FillWindowList(QMenu* menu, QMdiArea* area, QList<QAction*>& listed, bool separated = false);
// Shows `window` as a child window of `area`, at the size it set itself (if
// any) and inside the visible part of the area, and activates it. A closed
// window of the area gives the front to the one that was active before it.
// Whenever the window comes to the front, the keys go to the control that
// last had the focus in it, or else to its first control.
QMdiSubWindow* ShowChildWindow(QMdiArea* area, QWidget* window);
// Gives every maximised child window of `area` its normal size again.
void RestoreMaximisedWindows(QMdiArea* area);

} // namespace voran
