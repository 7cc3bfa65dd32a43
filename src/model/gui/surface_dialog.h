#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace voran {

class LensDataSheet;

// The conic constant and aspheric coefficients of the grid's current row.
class frmSurface : public QDialog {
    Q_OBJECT
public:
    explicit frmSurface(LensDataSheet& sheet, QWidget* parent = nullptr);
    // Prepares the dialog for a CONIC (2) or HIGH-ORDER (3) surface of `row`.
    void prepare(int row, int typeCode);

    void cmd_OK_Click();
    void Cmdignora_Click();
    void CmdHelp_Click();

    // Escape and the close button cancel as "Cancel" does: the type cell
    // goes back to the surface's stored type.
    void reject() override;

private:
    LensDataSheet& sheet_;
    QLabel *Label4_, *Label2_, *Label3_, *Label1_;
    QLineEdit *txt_conica_, *txt_poli_b_, *txt_poli_c_, *txt_poli_d_;
};

} // namespace voran
