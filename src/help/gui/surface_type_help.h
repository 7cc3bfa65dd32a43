#pragma once

#include <QDialog>

namespace voran {

// The help page on surface types and their sag formula.
class Frmguidatiposup : public QDialog {
    Q_OBJECT
public:
    explicit Frmguidatiposup(QWidget* parent = nullptr);
};

} // namespace voran
