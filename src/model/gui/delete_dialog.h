#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace voran {

class LensDataSheet;

// "Delete Surface/s": one surface, or a range of consecutive surfaces.
class FrmDelete : public QDialog {
    Q_OBJECT
public:
    explicit FrmDelete(LensDataSheet& sheet, QWidget* parent = nullptr);
    void Option1_Click();
    void Option2_Click();
    void Command1_Click(); // APPLY
    void Command2_Click(); // CANCEL

protected:
    void showEvent(QShowEvent* event) override;

private:
    LensDataSheet& sheet_;
    QRadioButton *Option1_, *Option2_;
    QLineEdit *Text1_, *Text2_, *Text3_;
};

} // namespace voran
