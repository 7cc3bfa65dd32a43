/*
 * Builds the frame from the command table and turns clicks into windows or operations. Two things
 * decide whether an entry can be chosen: its switch in `on_` or `buttonOn_`, and whether a handler
 * or factory is registered for it; refreshEnabled combines them and has to run after either
 * changes. A menu click goes through runCommand, and a toolbar button either borrows a menu
 * command or calls open itself. Windows are found again by the objectName of the widget inside the
 * MDI subwindow.
 */
#include "app/main_window.h"

#include <QCloseEvent>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <algorithm>

#include "app/command_table.h"
#include "app/program.h"
#include "app/toolbar_icons.h"
#include "model/gui/lens_data_window.h"
#include "platform/child_window.h"
#include "platform/message_box.h"
#include "platform/twips.h"
#include "platform/window_fit.h"

namespace voran {

namespace {
const QString kCaption = QStringLiteral("VORAN- Optical Design and Analysis Software");
}

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(kCaption);
    setWindowIcon(ApplicationIcon());
    mdi_->setObjectName(QStringLiteral("MDIClient"));
    mdi_->setBackground(QColor(192, 255, 255));
    // A window partly outside the visible area can be scrolled to.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(status);
    // Both builders must run before DefaultSize, which reads `toolbar_`, and before
    // refreshEnabled, which looks up every action and button they store.
    buildMenus();
    buildToolbar();
    resize(DefaultSize());
    // Nothing is registered yet, so all plain commands start disabled here, even those the table
    // switches on; each registration later refreshes them.
    refreshEnabled();
}

QSize MDIForm1::DefaultSize() const {
    // The designed client area, and at least the whole toolbar.
    const int width = std::max(TwipsToPixels(11955), toolbar_->sizeHint().width() + 8);
    return {width, TwipsToPixels(7530) + menuBar()->sizeHint().height() +
                       toolbar_->sizeHint().height() + statusBar()->sizeHint().height()};
}

QSize MDIForm1::FirstRunSize(const QRect& available) const {
    // A tenth of the work area is left for the frame and the desktop around
    // it. Each way on its own: a screen too short for the designed height
    // still gives the child windows its whole width, where they scroll down.
    return {available.width() * 9 / 10, available.height() * 9 / 10};
}

void MDIForm1::buildMenus() {
    QMenu* menu = nullptr;
    QMenu* submenu = nullptr;
    for (const CommandEntry& e : CommandTable()) {
        const QString name = QString::fromLatin1(e.name);
        const QString caption = QString::fromLatin1(e.caption);
        // The table's order carries the structure: a level 2 entry joins the latest submenu, other
        // entries the latest menu. A menu title must therefore come before its entries, and a
        // submenu before its own, or the pointer used here is null or belongs to the previous
        // group.
        QMenu* into = e.level == 2 ? submenu : menu;
        QAction* a = nullptr;
        switch (e.kind) {
        case EntryKind::Menu:
            menu = menuBar()->addMenu(caption);
            menu->setObjectName(name);
            a = menu->menuAction();
            if (name == QLatin1String("MnuWindows")) {
                // The list is filled each time the menu is about to open, so it reflects the
                // windows open at that moment. The pointer is copied into `m` because `menu` moves
                // on to later menus as the loop continues.
                connect(menu, &QMenu::aboutToShow, this, [this, m = menu] { fillWindowList(m); });
            }
            break;
        case EntryKind::Submenu:
            submenu = menu->addMenu(caption);
            submenu->setObjectName(name);
            a = submenu->menuAction();
            break;
        case EntryKind::Separator: a = into->addSeparator(); break;
        case EntryKind::Command:
            a = into->addAction(caption);
            connect(a, &QAction::triggered, this, [this, name] { runCommand(name); });
            break;
        }
        // Menus and submenus are stored through their menuAction, so one hash serves all kinds of
        // entry. A name inserted twice would keep just the later action, and refreshEnabled could
        // no longer reach the earlier one.
        a->setObjectName(name);
        actions_.insert(name, a);
        on_.insert(name, !e.disabledAtStart);
    }
}

void MDIForm1::buildToolbar() {
    toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(32, 32));
    // Nineteen 32-pixel buttons fit the window's width with tight padding.
    toolbar_->setStyleSheet(QStringLiteral("QToolButton { padding: 1px; margin: 0px; }"));
    int position = 0;
    for (const ToolbarEntry& t : ToolbarTable()) {
        ++position;
        QAction* a = nullptr;
        if (!t.key) {
            a = toolbar_->addSeparator();
        } else {
            a = toolbar_->addAction(QIcon(ToolbarPicture(t.icon)), QString::fromLatin1(t.tooltip));
            a->setObjectName(QString::fromLatin1(t.key));
            a->setToolTip(QString::fromLatin1(t.tooltip));
            // `position` is captured by value; a reference would refer to a local that is gone by
            // the time of the click.
            connect(a, &QAction::triggered, this,
                    [this, position] { Toolbar1_ButtonClick(position); });
        }
        // Separators take a slot in both lists too, which keeps element p - 1 in step with
        // position p of the table.
        buttons_.append(a);
        buttonOn_.append(t.key ? t.enabledAtStart : false);
    }
}

QAction* MDIForm1::toolbarButton(int position) const {
    return position >= 1 && position <= buttons_.size() ? buttons_[position - 1] : nullptr;
}

bool MDIForm1::isButtonSwitchedOn(int position) const {
    return position >= 1 && position <= buttonOn_.size() && buttonOn_[position - 1];
}

// Tells whether choosing the entry would have an effect: a Run command needs a handler under its
// own name, a command that opens a window needs a factory under the window's name. Menu titles and
// submenus count as implemented even if everything below them is disabled.
bool MDIForm1::implemented(const CommandEntry& e) const {
    switch (e.kind) {
    case EntryKind::Menu:
    case EntryKind::Submenu: return true;
    case EntryKind::Separator: return false;
    case EntryKind::Command:
        if (e.action == OpenAction::Run) return handlers_.contains(QString::fromLatin1(e.name));
        return e.window && factories_.contains(QString::fromLatin1(e.window));
    }
    return false;
}

bool MDIForm1::implemented(const ToolbarEntry& t) const {
    if (!t.key) return false;
    // A button that borrows a menu command is implemented exactly when that command is. The menu
    // entry's switch is not consulted, since the button has its own in `buttonOn_`.
    if (t.command) {
        const CommandEntry* e = FindCommand(t.command);
        return e && implemented(*e);
    }
    return t.window && factories_.contains(QString::fromLatin1(t.window));
}

void MDIForm1::refreshEnabled() {
    for (const CommandEntry& e : CommandTable()) {
        if (e.kind == EntryKind::Separator) continue;
        const QString name = QString::fromLatin1(e.name);
        actions_[name]->setEnabled(on_.value(name) && implemented(e));
    }
    int position = 0;
    for (const ToolbarEntry& t : ToolbarTable()) {
        ++position;
        if (t.key) buttons_[position - 1]->setEnabled(buttonOn_[position - 1] && implemented(t));
    }
}

void MDIForm1::EnableDesignCommands() {
    for (const CommandEntry& e : CommandTable())
        if (e.disabledAtStart) on_[QString::fromLatin1(e.name)] = true;
    // Separators in this range are switched on as well, without effect, because refreshEnabled
    // skips positions that have no key. Positions outside 3 to 22 keep their state.
    for (int p = 3; p <= 22; ++p)
        buttonOn_[p - 1] = true;
    refreshEnabled();
}

void MDIForm1::DisableToolbarWithoutDesign() {
    // Off until the next commit: whatever is off at start needs a design,
    // in the menus and on the toolbar alike.
    for (const CommandEntry& e : CommandTable())
        if (e.disabledAtStart) on_[QString::fromLatin1(e.name)] = false;
    int position = 0;
    for (const ToolbarEntry& t : ToolbarTable()) {
        ++position;
        if (t.key && !t.enabledAtStart) buttonOn_[position - 1] = false;
    }
    refreshEnabled();
}

void MDIForm1::CloseChildWindows() {
    // The active window goes last, so no window about to close is made
    // active (and refreshed) in its place.
    QMdiSubWindow* active = mdi_->activeSubWindow();
    // subWindowList returns a list of its own, so closing windows inside the loop does not disturb
    // the iteration.
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (sub != active) sub->close();
    if (active) active->close();
}

// Registering the same window again replaces its factory. The refresh makes the entries that open
// it available at once, provided they are switched on.
void MDIForm1::setWindowFactory(const QString& window, WindowFactory factory) {
    factories_.insert(window, std::move(factory));
    refreshEnabled();
}

void MDIForm1::setCommandHandler(const QString& name, std::function<void()> run) {
    handlers_.insert(name, std::move(run));
    refreshEnabled();
}

// The key is the command's name, or the button's key for a button that opens its window itself,
// not the name of the window. No refresh is needed, as these functions play no part in enabling.
void MDIForm1::setAfterOpen(const QString& name, std::function<void(QWidget*)> after) {
    after_.insert(name, std::move(after));
}

QWidget* MDIForm1::childWindow(const QString& window) const {
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == window) return sub->widget();
    return nullptr;
}

QWidget* MDIForm1::reopen(const QString& window) {
    // Open copies are closed before the factory is looked up, so without a factory the window is
    // still closed and the result is null.
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == window) sub->close();
    const auto factory = factories_.value(window);
    if (!factory) return nullptr;
    QWidget* w = factory();
    if (!w) return nullptr;
    showChild(w);
    return w;
}

QMdiSubWindow* MDIForm1::showChild(QWidget* w) { return ShowChildWindow(mdi_, w); }

// `action` is an OpenAction passed as an int, because the class header does not declare that enum.
// `afterName` selects the function from setAfterOpen that receives the new widget.
void MDIForm1::open(const QString& window, int action, const QString& afterName) {
    QWidget* w = nullptr;
    switch (static_cast<OpenAction>(action)) {
    case OpenAction::Reopen: w = reopen(window); break;
    case OpenAction::Show:
        // A window already open is only brought to the front, restored first if minimised. The
        // early return skips the after-open function, which runs for newly made windows alone.
        if (QWidget* open = childWindow(window)) {
            auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget());
            if (sub && sub->isMinimized()) sub->showNormal();
            mdi_->setActiveSubWindow(sub);
            return;
        }
        w = reopen(window);
        break;
    case OpenAction::ReopenModal:
    case OpenAction::ShowModal: {
        if (static_cast<OpenAction>(action) == OpenAction::ReopenModal)
            for (QMdiSubWindow* sub : mdi_->subWindowList())
                if (sub->widget() && sub->widget()->objectName() == window) sub->close();
        const auto factory = factories_.value(window);
        if (!factory) return;
        w = factory();
        auto* dialog = qobject_cast<QDialog*>(w);
        if (!dialog) return;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The after-open function has to run before exec: exec blocks until the dialog closes, and
        // WA_DeleteOnClose then deletes it, so `w` must not be used afterwards. That is why this
        // case returns instead of reaching the shared call at the end.
        if (after_.contains(afterName)) after_[afterName](w);
        dialog->exec();
        return;
    }
    default: return;
    }
    // Modeless windows are already shown when their after-open function runs; `w` is null when no
    // factory was registered or it made nothing.
    if (w && after_.contains(afterName)) after_[afterName](w);
}

void MDIForm1::runCommand(const QString& name) {
    const CommandEntry* e = FindCommand(name.toLatin1().constData());
    if (!e || e->kind != EntryKind::Command) return;
    auto body = [&] {
        if (e->action == OpenAction::Run) {
            if (handlers_.contains(name)) handlers_[name]();
        } else {
            open(QString::fromLatin1(e->window), static_cast<int>(e->action), name);
        }
    };
    // Without a trap, an exception passes on to the caller. With one, anything derived from
    // std::exception ends the command and shows the trap's fixed text, not the exception's own.
    if (!e->trap) return body();
    try {
        body();
    } catch (const std::exception&) {
        MsgBox(QString::fromLatin1(e->trap));
    }
}

void MDIForm1::Toolbar1_ButtonClick(int position) {
    QAction* a = toolbarButton(position);
    if (!a || !a->isEnabled()) return;
    // toolbarButton has returned null for positions outside its list, so the index is in range
    // here: position 1 reads element 0.
    const ToolbarEntry& t = ToolbarTable()[static_cast<std::size_t>(position - 1)];
    // The menu command brings its own trap and after-open function; the button's `trap` and key
    // are used only when it opens a window itself.
    if (t.command) return runCommand(QString::fromLatin1(t.command));
    const QString key = QString::fromLatin1(t.key);
    auto body = [&] { open(QString::fromLatin1(t.window), static_cast<int>(t.action), key); };
    if (!t.trap) return body();
    try {
        body();
    } catch (const std::exception&) {
        // An empty trap text swallows the exception without a message.
        if (*t.trap) MsgBox(QString::fromLatin1(t.trap));
    }
}

void MDIForm1::tile() { TileAsGrid(mdi_); }

void MDIForm1::cascade() { CascadeAtDesignedSizes(mdi_); }

void MDIForm1::arrangeIcons() {
    const QRect area = mdi_->viewport()->rect();
    int x = 0;
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (!sub->isMinimized()) continue;
        const QSize s = sub->size();
        // Each minimised window stands on the bottom edge, to the right of the one before: two
        // that are 160 pixels wide go to x = 0 and x = 160.
        sub->move(x, area.height() - s.height());
        x += s.width();
    }
}

QWidget* MDIForm1::showLensDataWindow() { return LensDataWindow(); }

void MDIForm1::fillWindowList(QMenu* menu) { FillWindowList(menu, mdi_, windowListActions_, true); }

// The user's answer comes first, then the close guard, and either can keep the window open. Child
// windows are closed only after both have agreed, so a cancelled exit leaves them as they were.
// With no guard set, the answer alone decides.
void MDIForm1::closeEvent(QCloseEvent* event) {
    if (MsgBox(QStringLiteral("Do  you want to exit ?"), MsgButtons::YesNo, kCaption) ==
        MsgResult::No) {
        event->ignore();
        return;
    }
    if (closeGuard_ && !closeGuard_()) {
        event->ignore();
        return;
    }
    CloseChildWindows();
    event->accept();
}

} // namespace voran
