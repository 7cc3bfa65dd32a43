#pragma once

#include <QDialog>

class QLineEdit;

namespace voran {

class LensDataSheet;

// "Solve for edge contact between.....": the thickness that makes the rims of
// two consecutive surfaces meet.
class FrmSolve : public QDialog {
    Q_OBJECT
public:
    explicit FrmSolve(LensDataSheet& sheet, QWidget* parent = nullptr);
    void Command1_Click();

private:
    LensDataSheet& sheet_;
    QLineEdit *Text1_, *Text2_;
};

} // namespace voran
