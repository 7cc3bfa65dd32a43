#include <QApplication>

#include "app/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VORAN"));
    voran::MDIForm1 main;
    main.show();
    return QApplication::exec();
}
