#include <QApplication>

#include "app/commands.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/splash_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VORAN"));
    voran::InstallProgramHooks();
    auto* splash = new voran::frmSplash([] {
        auto* main = new voran::MDIForm1;
        main->setAttribute(Qt::WA_DeleteOnClose);
        voran::SetMainWindow(main);
        voran::ConnectCommands(*main);
        main->show();
        voran::LensDataWindow();
    });
    splash->show();
    return QApplication::exec();
}
