#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace voran {

class LensDataSheet;

// "Insert Surface/s": how many new surfaces, after or before which surface.
class FrmInsert : public QDialog {
    Q_OBJECT
public:
    explicit FrmInsert(LensDataSheet& sheet, QWidget* parent = nullptr);
    void Command1_Click(); // APPLY
    void Command2_Click(); // CANCEL

protected:
    void showEvent(QShowEvent* event) override;

private:
    LensDataSheet& sheet_;
    QRadioButton *Option1_, *Option2_;
    QLineEdit *Text1_, *Text2_;
};

} // namespace voran
