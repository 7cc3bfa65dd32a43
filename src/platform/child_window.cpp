#include "platform/child_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "platform/application_filter.h"
#include "platform/capture.h"
#include "platform/focus_rules.h"
#include "platform/message_box.h"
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
    ratio_ = devicePixelRatio();
    WatchApplication<ProgramForms>();
    KeepFocusInWindow(this);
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

bool ChildWindow::event(QEvent* e) {
    // On a screen of another pixel ratio the pictures are drawn again, once
    // every picture of the window has followed the screen.
    if (e->type() == QEvent::ScreenChangeInternal && shownOnce_ && devicePixelRatio() != ratio_) {
        ratio_ = devicePixelRatio();
        QTimer::singleShot(0, this, [this] { windowResized(); });
    }
    return QWidget::event(e);
}

void ChildWindow::closeEvent(QCloseEvent* e) {
    RestoreMaximisedWindows(AreaOf(this));
    e->accept();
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

namespace {
// What an opening at normal size does once the frame shows: the frame takes
// the window's size `want` again where its menu bar took from it, and lies,
// shrunk if need be (it then scrolls), inside the visible area.
void SettleAtNormalSize(QMdiSubWindow* sub, QSize want) {
    QWidget* w = sub->widget();
    if (want.isValid() && w && w->size() != want) sub->resize(want + (sub->size() - w->size()));
    PlaceInsideWorkArea(sub);
}
} // namespace

QMdiSubWindow* ShowChildWindow(QMdiArea* area, QWidget* w) {
    // A window that set its own size keeps it inside its frame; its menu bar
    // is filled by now, and its client area keeps the designed size below it.
    ApplyDesignedSize(w);
    const QSize want = w->testAttribute(Qt::WA_Resized) ? w->size() : QSize();
    // Closing the active window gives the front back to the one that was
    // active before it, as the window system does, not to the next created.
    area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    QMdiSubWindow* sub = NewChildFrame();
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
    // Set once the frame has shown maximised: it has no place of its own yet.
    auto unplaced = std::make_shared<bool>(false);
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, area,
                     [area, sub, want, unplaced](Qt::WindowStates before, Qt::WindowStates now) {
                         // A window with a place of its own gets it back from
                         // the toolkit. One that opened maximised was placed
                         // for another size: at its first normal size it goes
                         // where an opening at normal size puts it, once the
                         // menu bar has given back the row its buttons took
                         // from the area, unless something placed it meanwhile
                         // (Cascade, Tile).
                         if (*unplaced && !(now & (Qt::WindowMaximized | Qt::WindowMinimized)))
                             QTimer::singleShot(
                                 0, sub, [sub, want, unplaced, at = sub->geometry()] {
                                     if (!*unplaced || sub->isMaximized() || sub->isMinimized())
                                         return;
                                     *unplaced = false;
                                     if (sub->geometry() == at) SettleAtNormalSize(sub, want);
                                 });
                         // Minimising the active window hands the front to the
                         // window now on top, as the window system does: it
                         // becomes the active one, its activation runs and the
                         // Windows list ticks it, not the icon.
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
    sub->show();
    // Opened while another window is maximised, the frame is maximised as it
    // shows: it keeps the whole area, and its controls grow with it, as when
    // it is maximised with its own button.
    if (sub->isMaximized())
        *unplaced = true;
    else
        SettleAtNormalSize(sub, want);
    area->setActiveSubWindow(sub);
    return sub;
}

void RestoreMaximisedWindows(QMdiArea* area) {
    if (!area) return;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->isMaximized()) sub->showNormal();
}

} // namespace voran
