// "Enter Direct Glass Index": indices typed at the design wavelengths for the
// surface being edited; OK fits the dispersion series through them and stores
// the medium DIRECT (spectrum/glass_pick.h).
//
// The index boxes are named TextA_0 .. TextA_5, the wavelength labels
// Label16_0 .. Label16_5.
#pragma once

#include <array>

#include "spectrum/gui/dialog_controls.h"

class QLabel;
class QLineEdit;

namespace voran {

class LensDataSheet;

class FrmDirect : public dialog::CenteredDialog {
    Q_OBJECT
public:
    explicit FrmDirect(LensDataSheet& sheet, QWidget* parent = nullptr);

    void Form_Load();
    void Command1_Click();
    void CmdCancel_Click() { reject(); }

private:
    LensDataSheet& sheet_;
    std::array<QLabel*, 6> rowLabel_{};
    std::array<QLabel*, 6> Label16_{};
    std::array<QLineEdit*, 6> TextA_{};
};

} // namespace voran
