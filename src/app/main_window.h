// The main window: a multiple-document frame that holds every other window.
#pragma once

#include <QMainWindow>

class QMdiArea;

namespace voran {

class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return mdi_; }

    // Enables the commands that need a design (every commit runs this).
    void EnableDesignCommands();
    // Closes every child window; each one's own closing handlers run.
    void CloseChildWindows();

private:
    QMdiArea* mdi_;
};

} // namespace voran
