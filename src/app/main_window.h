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

private:
    QMdiArea* mdi_;
};

} // namespace voran
