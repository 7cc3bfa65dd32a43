/*
 * Holds the program's one design, its sheet and a pointer to the main window, and ties them
 * together. Design and sheet are made at first use; the main window is held by a QPointer, which
 * turns null when the window is deleted, so MainWindow can return null before opening and after
 * closing. Control flows back from the sheet through its hooks, which show messages and dialogs
 * and switch the main window's commands on.
 */
#include "app/program.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>

#include "analysis/gui/analysis_window.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "files/design_file.h"
#include "help/gui/help.h"
#include "model/design.h"
#include "model/gui/lens_data_window.h"
#include "model/gui/surface_dialog.h"
#include "model/lens_data_sheet.h"
#include "platform/child_window.h"
#include "platform/message_box.h"
#include "platform/window_fit.h"
#include "spectrum/environment.h"
#include "spectrum/gui/spectrum_commands.h"

namespace voran {

namespace {
QPointer<MDIForm1>& MainPointer() {
    static QPointer<MDIForm1> main;
    return main;
}

// A window manager frames a window as it maps it, the frame standing where
// the window was asked to: only then is the frame known. The first time it
// is, a frame that sticks out of the work area is brought inside it.
class FrameInsideWorkArea : public QObject {
public:
    explicit FrameInsideWorkArea(QWidget* window) : QObject(window) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        const bool placed = event->type() == QEvent::Move || event->type() == QEvent::Resize;
        // Equal geometries mean that no frame has been added yet, so the filter stays and waits
        // for a later move or resize.
        if (!placed || window->frameGeometry() == window->geometry()) return false;
        // The filter is removed before the window is moved, or that move would call it again.
        // deleteLater is used because this object is still running its own eventFilter.
        window->removeEventFilter(this);
        deleteLater();
        if (const QScreen* screen = window->screen(); screen && !window->isMaximized())
            PlaceInsideArea(window, screen->availableGeometry());
        return false;
    }
};
} // namespace

Design& TheDesign() {
    static Design design;
    return design;
}

LensDataSheet& TheSheet() {
    // Calling TheDesign in the initialiser completes the design before the sheet, so at exit the
    // sheet is destroyed first and its reference never outlives the design.
    static LensDataSheet sheet(TheDesign());
    return sheet;
}

MDIForm1* MainWindow() { return MainPointer().data(); }
void SetMainWindow(MDIForm1* window) { MainPointer() = window; }

Frmdati* LensDataWindow() {
    MDIForm1* main = MainWindow();
    if (!main) return nullptr;
    // An existing lens-data window is found by type, not by name, and reused; a new one is made
    // only when none is open.
    for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
        if (auto* w = qobject_cast<Frmdati*>(sub->widget())) return w;
    auto* w = new Frmdati(TheSheet());
    main->showChild(w);
    return w;
}

MDIForm1* OpenMainWindow() {
    auto* main = new MDIForm1;
    main->setAttribute(Qt::WA_DeleteOnClose);
    // The pointer must be set before LensDataWindow is called below, which returns null without a
    // main window.
    SetMainWindow(main);
    ConnectCommands(*main);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size =
        screen ? main->FirstRunSize(screen->availableGeometry()) : main->DefaultSize();
    if (PlaceOnScreen(main, size)) {
        main->showMaximized();
    } else {
        // Installed before show, since the events it waits for come as the window is mapped. The
        // window is its parent, so it goes with the window if no frame ever appears.
        new FrameInsideWorkArea(main);
        main->show();
    }
    LensDataWindow();
    return main;
}

void InstallSheetHooks(LensDataSheet& sheet) {
    sheet.hooks.message = [](const std::string& text) { MsgBox(QString::fromStdString(text)); };
    sheet.hooks.askYesNo = [](const std::string& prompt, const std::string& title) {
        return MsgBox(QString::fromStdString(prompt), MsgButtons::YesNo,
                      QString::fromStdString(title)) == MsgResult::Yes;
    };
    sheet.hooks.enableDesignCommands = [] {
        if (MDIForm1* main = MainWindow()) main->EnableDesignCommands();
    };
    sheet.hooks.openSurfaceDialog = [&sheet](int row, int typeCode) {
        // The dialog lives on the stack: prepare loads it for the row and type code, and exec
        // keeps the hook from returning until it is closed.
        frmSurface dialog(sheet, LensDataWindow());
        dialog.prepare(row, typeCode);
        dialog.exec();
    };
    sheet.hooks.committed = [] {
        DesignCommits::instance().note();
        FollowDesignChangeInFront();
    };
    sheet.hooks.correctIndices = [&sheet] { Correggi_Parametri_Indici(sheet); };
    // The notes and angles are the sheet's own to compare.
    sheet.hooks.fileImage = [](const Design& d) { return DesignFileText(d, {}, 0, 0); };
    sheet.hooks.showWavelengthDialog = [&sheet] { ShowWavelengthDialog(sheet, MainWindow()); };
    sheet.hooks.openMediumDialog = [&sheet](int code) {
        OpenMediumDialog(sheet, code, MainWindow());
    };
}

void InstallProgramHooks() {
    InstallSheetHooks(TheSheet());
    ChildWindow::SetHelpViewer([](const QString& topic) { ShowHelpTopic(topic); });
    // Child windows are closed before the sheet is unloaded, so their closing handlers run while
    // it is still loaded. Without a main window only the sheet is unloaded.
    SetResetDesignWindowHook([] {
        if (MDIForm1* main = MainWindow()) main->CloseChildWindows();
        TheSheet().Unload();
    });
}

} // namespace voran
