#include <QApplication>
#include <QScreen>

#include "app/commands.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/splash_window.h"
#include "platform/window_fit.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VORAN"));
    QApplication::setOrganizationName(QStringLiteral("VORAN"));
    voran::ApplyProgramLook();
    voran::InstallProgramHooks();
    auto* splash = new voran::frmSplash([] {
        auto* main = new voran::MDIForm1;
        main->setAttribute(Qt::WA_DeleteOnClose);
        voran::SetMainWindow(main);
        voran::ConnectCommands(*main);
        const QString key = QStringLiteral("MainWindow/geometry");
        QObject::connect(main, &voran::MDIForm1::aboutToClose, main,
                         [main, key] { voran::SaveWindowGeometry(main, key); });
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize size =
            screen ? main->FirstRunSize(screen->availableGeometry()) : main->DefaultSize();
        if (voran::RestoreWindowGeometry(main, key, size))
            main->showMaximized();
        else
            main->show();
        voran::LensDataWindow();
    });
    splash->show();
    return QApplication::exec();
}
