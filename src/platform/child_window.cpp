#include "platform/child_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "platform/capture.h"
#include "platform/controls.h"
#include "platform/printing.h"
#include "platform/resize_controls.h"
#include "platform/twips.h"
#include "platform/widget_lifetime.h"
#include "platform/window_fit.h"

namespace voran {

ChildWindow::ChildWindow(const QString& objectName, const QString& caption, QWidget* parent)
    : QWidget(parent), menuBar_(new QMenuBar(this)), body_(new QWidget(this)) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(body_);
    menuBar_->setObjectName(QStringLiteral("MenuBar"));
    menuBar_->hide(); // until the window has a command
    body_->setObjectName(objectName + QStringLiteral("_body"));
    // One order at every size change: the controls first, then the window's
    // own shaping and drawing, which a later layout would undo.
    WatchSizeChanges(this, [this] {
        if (scalesControls_) FollowWindowSize(this);
        windowResized();
    });
}

void ChildWindow::scaleControlsWithWindow() { scalesControls_ = true; }

ChildWindow::~ChildWindow() {
    // The widgets may point into the owned objects: they go first.
    DeleteChildren(this);
}

QAction* ChildWindow::addCommand(const char* name, const QString& caption,
                                 std::function<void()> run) {
    QAction* a = menuBar_->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, std::move(run));
    menuBar_->show();
    return a;
}

QMenu* ChildWindow::addWindowsMenu(const char* name, const QString& caption) {
    QMenu* windows = menuBar_->addMenu(caption);
    windows->setObjectName(QString::fromLatin1(name));
    auto listed = std::make_shared<QList<QAction*>>();
    connect(windows, &QMenu::aboutToShow, this,
            [this, windows, listed] { FillWindowList(windows, AreaOf(this), *listed); });
    menuBar_->show();
    return windows;
}

void ChildWindow::Exit_Click() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void ChildWindow::Print_Click() {
    const PrintOutcome outcome = PrintWindowCommand(
        this,
        [this] {
            setPrintLook(true);
            repaint();
        },
        !silentPrintFailure_);
    // Declined before anything was touched: nothing to put back or redraw.
    if (outcome == PrintOutcome::Declined) return;
    setPrintLook(false);
    repaint();
    afterPrint();
}

void ChildWindow::SaveImage_Click() { SaveWindowBitmapCommand(this); }

namespace {
std::function<void(const QString&)>& HelpViewer() {
    static std::function<void(const QString&)> show;
    return show;
}
} // namespace

void ChildWindow::SetHelpViewer(std::function<void(const QString&)> show) {
    HelpViewer() = std::move(show);
}

void ChildWindow::showHelp() {
    if (HelpViewer()) HelpViewer()(helpTopic());
}

void ChildWindow::setSizeTwips(int width, int height) {
    SetDesignedSize(this, TwipsSize(width, height));
}

void ChildWindow::selectAllOnFocus(QLineEdit* box) { SelectAllOnFocus(box); }

// ---------------------------------------------------------------- ProgramForms

namespace {
// Installs one `Filter` on the application, the first time it is asked for:
// it then sees the events of every window.
template <typename Filter> void WatchApplication() {
    static Filter* filter = nullptr;
    if (filter || !qApp) return;
    filter = new Filter(qApp);
    qApp->installEventFilter(filter);
}
} // namespace

// Watches the program's own modal forms (the dialogs of the program, not the
// boxes that stand for the system's): one opening deactivates the current
// child window, and the last one closing activates the current child window
// again, once the code that opened the form has run on.
class ProgramForms : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Show && e->type() != QEvent::Hide) return false;
        if (!watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow()) return false;
        if (e->type() == QEvent::Show) {
            if (!w->isModal() || IsSystemBox(w) || open_.contains(w)) return false;
            open_.insert(w);
            connect(w, &QObject::destroyed, this, [this, w] { closed(w); });
            for (ChildWindow* child : CurrentChildWindows())
                child->formOpened();
        } else {
            closed(w);
        }
        return false;
    }

private:
    void closed(QObject* form) {
        if (!open_.remove(form)) return;
        disconnect(form, &QObject::destroyed, this, nullptr);
        if (!open_.isEmpty()) return;
        QTimer::singleShot(0, this, [this] {
            if (!open_.isEmpty()) return; // another form opened meanwhile
            for (ChildWindow* child : CurrentChildWindows())
                child->formsClosed();
        });
    }

public:
    // Each window in front follows a change of the design made with no form
    // over it.
    static void DesignChanged() {
        for (ChildWindow* child : CurrentChildWindows())
            child->designChanged();
    }

private:
    // The current child window of each of the program's MDI areas.
    static QList<ChildWindow*> CurrentChildWindows() {
        QList<ChildWindow*> children;
        for (QWidget* top : QApplication::topLevelWidgets())
            for (QMdiArea* area : top->findChildren<QMdiArea*>())
                if (QMdiSubWindow* sub = area->currentSubWindow())
                    if (auto* child = qobject_cast<ChildWindow*>(sub->widget()))
                        children.append(child);
        return children;
    }

    QSet<QObject*> open_;
};

// ---------------------------------------------------------------- Focus

namespace {
// The first control after `from` in the focus order that takes the focus
// from the keyboard, among the shown controls of `window` outside `skip`.
QWidget* NextControlIn(QWidget* window, QWidget* from, QWidget* skip = nullptr) {
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
        if (window->isAncestorOf(w) && !(skip && (w == skip || skip->isAncestorOf(w))) &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible() &&
            w->isEnabled())
            return w;
    return nullptr;
}

// Keeps the focus inside a child window when the control holding it is
// hidden, as the window system does: the next control of the same window
// gets it. Left to itself, the main window would hand a hidden focus control
// (a floating editor hidden while a dialog it opened was up) to the next
// control of the whole frame when it is activated again, which may lie in
// another child window and bring that one to the front.
class FocusInWindow : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override {
        // Sent before the window system moves the focus on.
        if (e->type() != QEvent::Hide || !watched->isWidgetType()) return false;
        auto* hidden = static_cast<QWidget*>(watched);
        if (hidden->isWindow()) return false;
        // The window's focus control, even while a dialog is in front.
        QWidget* focus = hidden->window()->focusWidget();
        if (!focus || (focus != hidden && !hidden->isAncestorOf(focus))) return false;
        ChildWindow* child = ChildWindowOf(hidden);
        // A window that closes or is minimised gives the front away itself.
        if (!child || !child->isVisible()) return false;
        QWidget* next = NextControlIn(child, hidden, hidden);
        (next ? next : child)->setFocus(Qt::TabFocusReason);
        return false;
    }

private:
    static ChildWindow* ChildWindowOf(QWidget* control) {
        for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
            if (auto* child = qobject_cast<ChildWindow*>(w)) return child;
            if (w->isWindow()) break;
        }
        return nullptr;
    }
};

// Gives the keys of child window `w`, in frame `sub`, to `last` (the
// control that last had the focus in it) or else to its first control, when
// the window is in front and the main window sends them to no control.
void GiveFocusInFront(QMdiArea* area, QMdiSubWindow* sub, QWidget* w, QWidget* last) {
    if (area->activeSubWindow() != sub || sub->isMinimized() || !w->isVisible()) return;
    // A control that has the focus keeps it, and so does another window.
    QWidget* focus = w->window()->focusWidget();
    if (focus && focus != w && !focus->isAncestorOf(w)) return;
    if (!last || !last->isVisible() || !last->isEnabled() || last->focusPolicy() == Qt::NoFocus)
        last = NextControlIn(w, w);
    if (last) last->setFocus(Qt::ActiveWindowFocusReason);
}

// Whenever child window `w` comes to the front, the keys go to one of its
// controls, as the window system sends them: Qt leaves the focus on the
// frame on some ways back (a window restored from its icon), where typed
// keys are lost while a box of the window shows the highlight.
void FocusControlInFront(QMdiArea* area, QMdiSubWindow* sub, QWidget* w) {
    auto last = std::make_shared<QPointer<QWidget>>();
    QObject::connect(qApp, &QApplication::focusChanged, w, [w, last](QWidget*, QWidget* now) {
        if (now && w->isAncestorOf(now)) *last = now;
    });
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, w,
                     [area, sub, w, last](Qt::WindowStates, Qt::WindowStates now) {
                         if (!(now & Qt::WindowActive) || (now & Qt::WindowMinimized)) return;
                         // Once Qt has placed the focus itself.
                         QTimer::singleShot(
                             0, w, [area, sub, w, last] { GiveFocusInFront(area, sub, w, *last); });
                     });
}

// The frame of a child window. Qt hides the frame while it maximises or
// restores it, and the hiding hands the focus to the next control of the
// window before the frame gives it back: that control runs what taking the
// focus means to it (the lens-data grid commits and closes the cell being
// edited). Through such a change the focus stays where it is; a window
// being minimised hands it on as before.
class ChildFrame : public QMdiSubWindow {
protected:
    void changeEvent(QEvent* e) override {
        if (e->type() != QEvent::WindowStateChange) {
            QMdiSubWindow::changeEvent(e);
            return;
        }
        // The change sends itself further ones while it runs.
        const bool outer = keepFocus_;
        keepFocus_ = !(windowState() & Qt::WindowMinimized);
        QMdiSubWindow::changeEvent(e);
        keepFocus_ = outer;
    }
    bool focusNextPrevChild(bool next) override {
        if (keepFocus_ && !isVisible()) return true;
        return QMdiSubWindow::focusNextPrevChild(next);
    }

private:
    bool keepFocus_ = false;
};
} // namespace

// ---------------------------------------------------------------- BoxStart

namespace {
// A box whose text the program writes shows the start of that text: left to
// itself the cursor stays at the end, and a number longer than the box
// would lose its head (9.18952308637936E-10 read as 18952308637936E-10).
// Typed, pasted or dropped text marks the box modified and is left as the
// user placed it; so is a box that has the focus.
class BoxStart : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override {
        // Sent once, before a control is first shown: the text written while
        // it was being built is shown from its start, and every later one.
        if (e->type() == QEvent::Polish)
            if (auto* box = qobject_cast<QLineEdit*>(watched)) {
                connect(box, &QLineEdit::textChanged, this, &BoxStart::written,
                        Qt::UniqueConnection);
                Home(box);
            }
        return false;
    }

private:
    void written() { Home(qobject_cast<QLineEdit*>(sender())); }
    static void Home(QLineEdit* box) {
        if (box && !box->hasFocus() && !box->isModified()) box->setCursorPosition(0);
    }
};
} // namespace

void ShowWrittenBoxesFromStart() { WatchApplication<BoxStart>(); }

bool IsSystemBox(const QWidget* window) {
    for (const char* system :
         {"QMessageBox", "QInputDialog", "QFileDialog", "QColorDialog", "QFontDialog",
          "QAbstractPrintDialog", "QPageSetupDialog", "QProgressDialog"})
        if (window->inherits(system)) return true;
    return false;
}

void ChildWindow::activate() {
    if (activated_) return;
    activated_ = true;
    Form_Activate();
}

void ChildWindow::formOpened() {
    if (!onWindowChange_) activated_ = false;
}

void ChildWindow::formsClosed() {
    if (onWindowChange_) {
        // Edits kept over a form (a help page, a variable dialog) are kept
        // only while what they were typed over is unchanged: a form that
        // changed the design (new wavelengths, Insert) refills.
        if (!editsOutdated()) return;
        activated_ = false;
    }
    activate();
}

void ChildWindow::designChanged() {
    if (!editsOutdated()) return;
    activated_ = false;
    activate();
}

void FollowDesignChangeInFront() {
    QTimer::singleShot(0, qApp, [] {
        // A form still open follows the change when it closes; a box open
        // now belongs to a command not yet done.
        if (!QApplication::activeModalWidget()) ProgramForms::DesignChanged();
    });
}

void ChildWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (shownOnce_) return;
    shownOnce_ = true;
    WatchApplication<ProgramForms>();
    WatchApplication<FocusInWindow>();
    // Going from one child window to another sends no activation event:
    // the area says which window became active. The main window losing the
    // focus and getting it back (a message box, another program) changes
    // nothing.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub && sub->mdiArea()) {
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* w) {
            // No window active (the focus left the area): nothing changes.
            if (!w) return;
            if (w != sub)
                activated_ = false;
            else
                activate();
        });
    }
    // A window opened inside an inactive frame gets no activation event.
    activated_ = true;
    Form_Activate();
}

void ChildWindow::closeEvent(QCloseEvent* e) {
    RestoreMaximisedWindows(AreaOf(this));
    e->accept();
}

namespace {
// The control that last had the focus, or nullptr once the focus left the
// program's windows. A child window's frame does not count: a press on its
// title bar, its border, a label or an empty spot of the window gives the
// frame the focus, and the frame hands it straight back to the control that
// had it.
class LastFocus : public QObject {
public:
    static QWidget* Control() { return Instance().last_; }
    // Starts watching, from the focus as it stands now.
    static void Watch() { Instance(); }

private:
    explicit LastFocus(QWidget* now) : QObject(qApp) {
        note(now);
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* to) { note(to); });
    }
    static LastFocus& Instance() {
        static LastFocus* watching = new LastFocus(QApplication::focusWidget());
        return *watching;
    }
    void note(QWidget* to) {
        if (!qobject_cast<QMdiSubWindow*>(to)) last_ = to;
    }

    QPointer<QWidget> last_;
};

// Selects a box's whole text once the focus has settled in it, when the
// focus comes from another control, another window or the keyboard. A focus
// that only passed through the window's frame finds the box as the user left
// it: the caret and the selection come back (Qt drops the selection when the
// focus leaves), and the next key goes on from there.
class SelectAllFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box || (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut)) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // A menu opening and closing over the box takes no focus from it.
        if (reason == Qt::PopupFocusReason) return false;
        if (e->type() == QEvent::FocusOut) {
            left_ = {box->text(), box->cursorPosition(), box->selectionStart(),
                     box->selectionLength()};
            return false;
        }
        const bool keyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                              reason == Qt::ShortcutFocusReason;
        if (keyboard || LastFocus::Control() != box)
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        else if (box->text() == left_.text)
            left_.restore(box);
        return false;
    }

private:
    struct State {
        QString text;
        int cursor = 0;
        int start = -1; // of the selection, -1 for none
        int length = 0;
        void restore(QLineEdit* box) const {
            if (start < 0 || length == 0)
                box->setCursorPosition(cursor);
            else if (cursor == start) // selected leftwards
                box->setSelection(start + length, -length);
            else
                box->setSelection(start, length);
        }
    };
    State left_;
};

// Runs `lost` when the focus leaves the box for another control or another
// window. A press on the box's own window gives the focus to the window's
// frame, which hands it straight back: no focus left the box then, and its
// text stays as typed.
class FocusLossFilter : public QObject {
public:
    FocusLossFilter(QWidget* box, std::function<void()> lost)
        : QObject(box), lost_(std::move(lost)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* box = static_cast<QWidget*>(watched);
        if (e->type() != QEvent::FocusOut || !box->isVisible()) return false;
        QWidget* to = QApplication::focusWidget();
        if (qobject_cast<QMdiSubWindow*>(to) && to->isAncestorOf(box)) {
            // Once the frame has done with the focus.
            QTimer::singleShot(0, this, [this, box] {
                if (box->isVisible() && !box->hasFocus()) lost_();
            });
            return false;
        }
        lost_();
        return false;
    }

private:
    std::function<void()> lost_;
};
} // namespace

void SelectAllOnFocus(QLineEdit* box) {
    LastFocus::Watch();
    box->installEventFilter(new SelectAllFilter(box));
}

void MakeTypableList(QComboBox* box) {
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
}

void SetFillColour(QWidget* w, const QColor& fill) {
    QPalette p = w->palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window})
        p.setColor(role, fill);
    w->setPalette(p);
    // A drop-down list opens in a window of its own, drawn with the menus'
    // palette: only its background is given the fill.
    if (qobject_cast<QComboBox*>(w))
        w->setStyleSheet(
            QStringLiteral("QComboBox QAbstractItemView { background: %1; }").arg(fill.name()));
}

void SetCheckColours(QWidget* box, const QColor& back, const QColor& caption) {
    QPalette p = box->palette();
    // A check box fills with either role, by style.
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Button, back);
    p.setColor(QPalette::WindowText, caption);
    box->setPalette(p);
    box->setAutoFillBackground(true);
}

void OnFocusLoss(QWidget* box, std::function<void()> lost) {
    box->installEventFilter(new FocusLossFilter(box, std::move(lost)));
}

QMdiArea* AreaOf(const QWidget* window) {
    for (QWidget* w = window ? window->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* area = qobject_cast<QMdiArea*>(w)) return area;
    return nullptr;
}

void FillWindowList(QMenu* menu, QMdiArea* area, QList<QAction*>& listed, bool separated) {
    for (QAction* a : listed) {
        menu->removeAction(a);
        a->deleteLater();
    }
    listed.clear();
    if (!area || area->subWindowList().isEmpty()) return;
    if (separated) listed.append(menu->addSeparator());
    int n = 0;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == area->activeSubWindow());
        // A minimised window comes back at its size, or nothing would show.
        QObject::connect(a, &QAction::triggered, area, [area, sub] {
            if (sub->isMinimized()) sub->showNormal();
            area->setActiveSubWindow(sub);
        });
        listed.append(a);
    }
}

QMdiSubWindow* ShowChildWindow(QMdiArea* area, QWidget* w) {
    // A window that set its own size keeps it inside its frame; its menu bar
    // is filled by now, and its client area keeps the designed size below it.
    ApplyDesignedSize(w);
    const QSize want = w->testAttribute(Qt::WA_Resized) ? w->size() : QSize();
    // Closing the active window gives the front back to the one that was
    // active before it, as the window system does, not to the next created.
    area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    QMdiSubWindow* sub = new ChildFrame;
    sub->setWidget(w);
    area->addSubWindow(sub);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (want.isValid()) {
        // Sized before it is first shown: windows record their layout then.
        const int frame =
            sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
        const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
        sub->resize(want + QSize(2 * frame, title + frame));
    }
    // Minimising the active window hands the front to the window now on top,
    // as the window system does: it becomes the active one, its activation
    // runs and the Windows list ticks it, not the icon.
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, area,
                     [area, sub](Qt::WindowStates before, Qt::WindowStates now) {
                         if (!(now & Qt::WindowMinimized) || (before & Qt::WindowMinimized) ||
                             area->activeSubWindow() != sub)
                             return;
                         const auto stack = area->subWindowList(QMdiArea::StackingOrder);
                         for (auto it = stack.rbegin(); it != stack.rend(); ++it)
                             if (*it != sub && (*it)->isVisible() && !(*it)->isMinimized()) {
                                 area->setActiveSubWindow(*it);
                                 return;
                             }
                     });
    FocusControlInFront(area, sub, w);
    sub->show();
    if (want.isValid() && w->size() != want) sub->resize(want + (sub->size() - w->size()));
    // Moved, and if need be shrunk (it then scrolls), into the visible area.
    PlaceInsideWorkArea(sub);
    area->setActiveSubWindow(sub);
    return sub;
}

void RestoreMaximisedWindows(QMdiArea* area) {
    if (!area) return;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->isMaximized()) sub->showNormal();
}

} // namespace voran
