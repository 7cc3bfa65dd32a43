#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;

namespace voran {

class LensDataSheet;

// "New Design": how many surfaces the new design has.
class Frmnumsup : public QDialog {
    Q_OBJECT
public:
    // `noDesign` runs when the dialog is cancelled before any design exists
    // (the toolbar then goes to its no-design state).
    explicit Frmnumsup(LensDataSheet& sheet, std::function<void()> noDesign = {},
                       QWidget* parent = nullptr);
    void CmdOK_Click();
    void Command1_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    LensDataSheet& sheet_;
    std::function<void()> noDesign_;
    QLineEdit* Txtnumerosuperfici_;
};

} // namespace voran
