#pragma once

#include <QDialog>

namespace voran {

// "About VORAN": the program's title and what it does.
class Frmabout : public QDialog {
    Q_OBJECT
public:
    explicit Frmabout(QWidget* parent = nullptr);
};

} // namespace voran
