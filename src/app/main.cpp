/*
 * Starts the program: the application object comes before any widget, the look and hooks before
 * the splash window, whose callback opens the main window.
 */
#include "app/program.h"
#include "app/splash_window.h"
#include "platform/program_application.h"
#include "platform/window_fit.h"

int main(int argc, char** argv) {
    voran::ProgramApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VORAN"));
    QApplication::setOrganizationName(QStringLiteral("VORAN"));
    voran::ApplyProgramLook();
    voran::InstallProgramHooks();
    auto* splash = new voran::frmSplash([] { voran::OpenMainWindow(); });
    splash->show();
    return QApplication::exec();
}
