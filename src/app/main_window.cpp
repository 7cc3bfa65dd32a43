#include "app/main_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace voran {

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("VORAN- Optical Design and Analysis Software"));
    mdi_->setObjectName(QStringLiteral("MDIClient"));
    setCentralWidget(mdi_);
    resize(1024, 740);
}

} // namespace voran

namespace voran {

void MDIForm1::EnableDesignCommands() {}

void MDIForm1::CloseChildWindows() {
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        sub->close();
}

} // namespace voran
