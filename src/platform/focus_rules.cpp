#include "platform/focus_rules.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHash>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <utility>

#include "platform/application_filter.h"
#include "platform/message_box.h"

namespace voran {

namespace {
// The control that had the keys as a message box, an input box or a common
// dialog came up over its window, for as long as the box holds them, and
// once it has closed, until the keys are back. Such a box is no window of
// the program's own: the user answers it and goes on where the keys were.
class KeysHeldByBoxes : public QObject {
public:
    static KeysHeldByBoxes& Instance() {
        static KeysHeldByBoxes* watching = [] {
            auto* w = new KeysHeldByBoxes(qApp);
            qApp->installEventFilter(w);
            return w;
        }();
        return *watching;
    }

    // Whether `e` is the keys going from `control` to such a box or coming
    // back to it from one.
    bool held(const QWidget* control, const QFocusEvent* e) const {
        if (e->reason() != Qt::ActiveWindowFocusReason || !control) return false;
        if (e->type() == QEvent::FocusIn) return control == back_;
        const QWidget* front = QApplication::activeWindow();
        return front && front != control->window() && IsSystemBox(front) &&
               from_.value(front) == control;
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if ((e->type() != QEvent::Show && e->type() != QEvent::Hide) || !watched->isWidgetType())
            return false;
        auto* box = static_cast<QWidget*>(watched);
        if (!box->isWindow() || !IsSystemBox(box)) return false;
        // Shown before the window system gives it the keys; hidden before it
        // hands them back.
        if (e->type() == QEvent::Show)
            from_.insert(box, QApplication::focusWidget());
        else
            back_ = from_.take(box);
        return false;
    }

private:
    explicit KeysHeldByBoxes(QObject* parent) : QObject(parent) {
        // Once the keys are in a control of the program again, whichever it
        // is, they are back (sent after that control's focus event).
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && !IsSystemBox(now->window())) back_ = nullptr;
        });
    }

    QHash<const QWidget*, QPointer<QWidget>> from_;
    QPointer<QWidget> back_;
};
} // namespace

bool IsRealFocusMove(const QWidget* control, const QFocusEvent* e) {
    // The menu bar takes the keys while Alt or a list is walked, and a list
    // is a window of its own while it is open: both hand them back as they
    // close.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::MenuBarFocusReason) return false;
    return !KeysHeldByBoxes::Instance().held(control, e);
}

void WhenFocusReallyLeaves(QWidget* box, const QFocusEvent* e, std::function<void()> left) {
    if (!box->isVisible() || !IsRealFocusMove(box, e)) return;
    // Should the window's frame take the focus for a moment and hand it
    // straight back, no focus left the box.
    QWidget* to = QApplication::focusWidget();
    if (qobject_cast<QMdiSubWindow*>(to) && to->isAncestorOf(box)) {
        QTimer::singleShot(0, box, [box, left = std::move(left)] {
            if (box->isVisible() && !box->hasFocus()) left();
        });
        return;
    }
    left();
}

// ---------------------------------------------------------------- Windows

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

const char* const kKeepsFocus = "voranKeepsFocus";

// The grid a cell editor gives the keys back to when it is hidden.
class KeysBack : public QObject {
public:
    static KeysBack& Of(QWidget* editor) {
        KeysBack* back = Find(editor);
        return back ? *back : *new KeysBack(editor);
    }
    static QWidget* From(const QWidget* editor) {
        const KeysBack* back = Find(editor);
        return back ? back->grid_.data() : nullptr;
    }
    QPointer<QWidget> grid_;

private:
    using QObject::QObject;
    static KeysBack* Find(const QWidget* editor) {
        for (QObject* child : editor->children())
            if (auto* back = dynamic_cast<KeysBack*>(child)) return back;
        return nullptr;
    }
};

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
        // Sent before the window system moves the focus on. The program's
        // window minimised by the window system hides every control too, as
        // a hide the system sends: nothing is hidden in a shown window then,
        // and the focus stays where it is until the program comes back.
        if (e->type() != QEvent::Hide || e->spontaneous() || !watched->isWidgetType()) return false;
        auto* hidden = static_cast<QWidget*>(watched);
        if (hidden->isWindow()) return false;
        // The window's focus control, even while a dialog is in front.
        QWidget* focus = hidden->window()->focusWidget();
        if (!focus || (focus != hidden && !hidden->isAncestorOf(focus))) return false;
        QWidget* child = ChildWindowOf(hidden);
        // A window that closes or is minimised gives the front away itself.
        if (!child || !child->isVisible()) return false;
        // A cell editor closing gives the keys back to its grid, whose
        // current cell it edited.
        QWidget* next = KeysBack::From(hidden);
        if (!next || !next->isVisible() || !next->isEnabled())
            next = NextControlIn(child, hidden, hidden);
        (next ? next : child)->setFocus(Qt::TabFocusReason);
        return false;
    }

private:
    static QWidget* ChildWindowOf(QWidget* control) {
        for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
            if (w->property(kKeepsFocus).toBool()) return w;
            if (w->isWindow()) break;
        }
        return nullptr;
    }
};

// The frame of a child window. It owns which control of the window gets the
// keys: the one that had them last (`control_`), whichever way the window
// comes back to the front. The area's own frame remembers the control that
// had the focus when the window last went behind and hands the focus to it
// once, the next time the frame itself is given the focus, even when the
// user has typed in another control of the window since: so the focus
// leaves a window going behind before the area notes it, and a frame never
// takes the focus from a control of its own window.
class ChildFrame : public QMdiSubWindow {
public:
    ChildFrame() {
        // Before the area's own handler, which takes the window in front out
        // of the front.
        connect(this, &QMdiSubWindow::aboutToActivate, this, &ChildFrame::comingToFront);
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* now) { noteFocus(now); });
        connect(this, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates, Qt::WindowStates now) {
                    if (!(now & Qt::WindowActive) || (now & Qt::WindowMinimized)) return;
                    // Once Qt has placed the focus itself.
                    QTimer::singleShot(0, this, [this] { giveFocusInFront(); });
                });
    }

    // The control that gets the keys when the window comes back to the front.
    void returnKeysTo(QWidget* control) { control_ = control; }

protected:
    // A press on the frame of a window behind: the keys go on to its control.
    void focusInEvent(QFocusEvent* e) override {
        QMdiSubWindow::focusInEvent(e);
        if (parked_ || e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason)
            return;
        if (usable(control_)) control_->setFocus(e->reason());
    }

    // Qt hides the frame while it maximises, restores or minimises it, and
    // the hiding hands the focus to the next control of the window, one
    // control after another while they hide, before the frame gives it
    // back: each runs what taking and losing the focus means to it (the
    // lens-data grid commits and closes the cell being edited, a pupil box
    // pulls its coordinate back), and the last one would be taken for the
    // control that had the keys. Through such a change the focus stays
    // where it is; a window being minimised hands it from the control
    // straight to its frame, before its controls hide, and the frame keeps
    // it until the window now in front takes it. The control gets the keys
    // back when the window returns.
    bool event(QEvent* e) override {
        if (e->type() != QEvent::WindowStateChange) return QMdiSubWindow::event(e);
        const auto* change = static_cast<QWindowStateChangeEvent*>(e);
        if ((windowState() & Qt::WindowMinimized) && !(change->oldState() & Qt::WindowMinimized))
            park();
        // The change sends itself further ones while it runs.
        const bool outer = keepFocus_;
        keepFocus_ = true;
        const bool done = QMdiSubWindow::event(e);
        keepFocus_ = outer;
        return done;
    }
    bool focusNextPrevChild(bool next) override {
        if (keepFocus_ && !isVisible()) return true;
        return QMdiSubWindow::focusNextPrevChild(next);
    }

private:
    bool usable(const QWidget* c) const {
        return c && isAncestorOf(c) && c->isVisible() && c->isEnabled() &&
               c->focusPolicy() != Qt::NoFocus;
    }

    void noteFocus(QWidget* now) {
        const bool inside = now && now != this && isAncestorOf(now);
        if (inside) control_ = now;
        // A press on the title bar, the border, a label or an empty spot of
        // the window would give the frame the focus, and it would hand it on.
        setFocusPolicy(inside ? Qt::NoFocus : Qt::StrongFocus);
    }

    // The window is about to become the active one, by a command, the
    // Windows list or another window closing, while another child window
    // has the keys: they come to this window's control now.
    void comingToFront() {
        QMdiArea* area = mdiArea();
        if (!area) return;
        QWidget* focus = QApplication::focusWidget();
        // A maximised window in front would be given its normal size by the
        // area only once this one is active, and would then take the keys
        // back into one of its controls, behind: it is given its normal
        // size now, while it still has them, and this window is maximised
        // once it is in front.
        QMdiSubWindow* front = area->activeSubWindow();
        if (front && front != this && front->isMaximized() && front->isAncestorOf(focus)) {
            front->showNormal();
            connect(
                area, &QMdiArea::subWindowActivated, this,
                [this](QMdiSubWindow* now) {
                    if (now == this) showMaximized();
                },
                Qt::SingleShotConnection);
        }
        // The keys are here already, or in a window outside the area (a
        // dialog over it).
        if (focus && (focus == this || isAncestorOf(focus) || !area->isAncestorOf(focus))) return;
        // No control has them when the window in front has just closed (its
        // controls gave them up as they hid): they come back all the same.
        if (usable(control_))
            control_->setFocus(Qt::ActiveWindowFocusReason);
        else if (focus) // a window new to the front: its first control will get them
            focus->clearFocus();
    }

    // The keys leave the window's control for its frame, which holds them
    // without handing them on, so that Qt notes no control of the window as
    // the one to give them back to: the frame decides that (`control_`).
    void park() {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !isAncestorOf(focus)) return;
        parked_ = true;
        setFocus(Qt::OtherFocusReason);
        parked_ = false;
    }

    // Whenever the window is in front, the keys go to one of its controls,
    // as the window system sends them: Qt leaves the focus on the frame on
    // some ways back (a window restored from its icon), where typed keys are
    // lost while a box of the window shows the highlight.
    void giveFocusInFront() {
        QWidget* w = widget();
        if (!w || mdiArea()->activeSubWindow() != this || isMinimized() || !w->isVisible()) return;
        // A control that has the focus keeps it, and so does another window.
        QWidget* focus = w->window()->focusWidget();
        if (focus && focus != w && !focus->isAncestorOf(w)) return;
        QWidget* to = usable(control_) ? control_.data() : NextControlIn(w, w);
        if (to) to->setFocus(Qt::ActiveWindowFocusReason);
    }

    QPointer<QWidget> control_;
    bool keepFocus_ = false;
    bool parked_ = false;
};
} // namespace

QMdiSubWindow* NewChildFrame() { return new ChildFrame; }

void KeysToFirstControlOnReturn(QWidget* window) {
    for (QWidget* w = window; w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<ChildFrame*>(w)) {
            if (QWidget* first = NextControlIn(window, window)) frame->returnKeysTo(first);
            return;
        }
}

void KeepFocusInWindow(QWidget* window) {
    window->setProperty(kKeepsFocus, true);
    WatchApplication<FocusInWindow>();
}

void GiveKeysBackTo(QWidget* editor, QWidget* grid) { KeysBack::Of(editor).grid_ = grid; }

// ---------------------------------------------------------------- Boxes

namespace {
const char* const kCellEditor = "voranCellEditor";

// The control that last had the focus, or nullptr once the focus left the
// program's windows. A child window's frame and the menus do not count:
// they hand the focus straight back to the control that had it.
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
        if (!qobject_cast<QMdiSubWindow*>(to) && !qobject_cast<QMenu*>(to) &&
            !qobject_cast<QMenuBar*>(to))
            last_ = to;
    }

    QPointer<QWidget> last_;
};

// The text, caret and selection of every box as the focus left it. A focus
// that a menu or Alt only held for a while comes back to the box as the
// user left it (Qt drops the selection when the menu bar takes the keys),
// and the next key goes on from there. A drop-down list the user may type
// into holds its text in a box of its own.
class BoxesAsLeft : public QObject {
public:
    using QObject::QObject;

    // Puts `box` back as the focus left it, unless its text changed since.
    static void Restore(QLineEdit* box) {
        const auto it = Left().constFind(box);
        if (it != Left().cend() && box->text() == it->text) it->restore(box);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut) return false;
        QLineEdit* box = BoxOf(watched);
        if (!box) return false;
        if (e->type() == QEvent::FocusOut) {
            if (!Left().contains(box))
                connect(box, &QObject::destroyed, qApp, [box] { Left().remove(box); });
            Left().insert(box, {box->text(), box->cursorPosition(), box->selectionStart(),
                                box->selectionLength()});
        } else if (!IsRealFocusMove(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(e))) {
            Restore(box);
        }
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
    static QHash<const QObject*, State>& Left() {
        static QHash<const QObject*, State> left;
        return left;
    }
    static QLineEdit* BoxOf(QObject* watched) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) return box;
        if (auto* list = qobject_cast<QComboBox*>(watched)) return list->lineEdit();
        return nullptr;
    }
};

// What a box does as the focus really comes into it: select its whole text,
// or from its caret to the end, once the focus has settled. A focus that
// the window's frame only held for a while finds the box as the user left
// it.
class SelectOnFocus : public QObject {
public:
    SelectOnFocus(QLineEdit* box, bool toEnd) : QObject(box), toEnd_(toEnd) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (!box || e->type() != QEvent::FocusIn) return false;
        const auto* focus = static_cast<QFocusEvent*>(e);
        if (!IsRealFocusMove(box, focus)) return false; // as left (BoxesAsLeft)
        const Qt::FocusReason reason = focus->reason();
        const bool keyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                              reason == Qt::ShortcutFocusReason;
        if (!keyboard && LastFocus::Control() == box) {
            BoxesAsLeft::Restore(box);
            return false;
        }
        if (toEnd_) {
            // Before the box's own handling, which selects everything on Tab.
            const int caret = box->cursorPosition();
            QTimer::singleShot(0, box, [box, caret] {
                box->setSelection(caret, static_cast<int>(box->text().size()) - caret);
            });
        } else {
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        return false;
    }

private:
    bool toEnd_;
};

// Runs `lost` when the focus really leaves the box for another control or
// another window (WhenFocusReallyLeaves): a frame that only held the focus
// for a moment leaves the text as typed.
class FocusLoss : public QObject {
public:
    FocusLoss(QWidget* box, std::function<void()> lost) : QObject(box), lost_(std::move(lost)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::FocusOut)
            WhenFocusReallyLeaves(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(e),
                                  [this] { lost_(); });
        return false;
    }

private:
    std::function<void()> lost_;
};
} // namespace

void SelectAllOnFocus(QLineEdit* box) {
    LastFocus::Watch();
    box->installEventFilter(new SelectOnFocus(box, false));
}

void SelectToEndOnFocus(QLineEdit* box) {
    LastFocus::Watch();
    box->setProperty(kCellEditor, true);
    box->installEventFilter(new SelectOnFocus(box, true));
}

bool IsCellEditor(const QWidget* box) { return box->property(kCellEditor).toBool(); }

void KeepBoxesAsLeftThroughMenus() {
    KeysHeldByBoxes::Instance();
    WatchApplication<BoxesAsLeft>();
}

void OnFocusLoss(QWidget* box, std::function<void()> lost) {
    box->installEventFilter(new FocusLoss(box, std::move(lost)));
}

} // namespace voran
