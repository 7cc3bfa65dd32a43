#pragma once

#include <QDialog>

class QLineEdit;

namespace voran {

class LensDataSheet;

// "New Design": how many surfaces the new design has.
class Frmnumsup : public QDialog {
    Q_OBJECT
public:
    explicit Frmnumsup(LensDataSheet& sheet, QWidget* parent = nullptr);
    void CmdOK_Click();
    void Command1_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LensDataSheet& sheet_;
    QLineEdit* Txtnumerosuperfici_;
};

} // namespace voran
