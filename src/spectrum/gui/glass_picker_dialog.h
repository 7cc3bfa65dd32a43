// The catalog glass pickers: one window class for the seven catalogs, named
// after its catalog (FrmSchott, FrmOh, FrmCorning, FrmHoya, FrmLZOS,
// FrmSPECIAL, FrmChengdu). It lists the catalog, shows the selected glass's
// index at every design wavelength with nd and vd, and stores the glass on
// the surface being edited with positive ("O.K. +") or negative ("O.K. -")
// indices. Both store buttons stay disabled until a glass is selected.
//
// Control arrays are named with their index: LblInd_0 .. LblInd_5 and
// Label16_0 .. Label16_5.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "spectrum/gui/dialog_controls.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace voran {

class LensDataSheet;
struct GlassPicker;

class FrmGlassCatalog : public dialog::CenteredDialog {
    Q_OBJECT
public:
    // The picker of `picker`'s catalog for the sheet's GlassPickSurface.
    FrmGlassCatalog(LensDataSheet& sheet, const GlassPicker& picker, QWidget* parent = nullptr);

    void Form_Load();
    void Combo_Click(); // ComboSchott_Click and its siblings
    void CmdPos_Click() { Store(false); }
    void CmdNeg_Click() { Store(true); }
    void CmdCancel_Click() { reject(); }

private:
    void build();
    void Store(bool negative);
    void ShowGlass(bool shown);

    LensDataSheet& sheet_;
    const GlassPicker& picker_;
    std::vector<std::string> names_;
    QComboBox* list_ = nullptr;
    std::array<QLabel*, 6> LblInd_{};
    std::array<QLabel*, 6> Label16_{};
    QLabel *Label8_ = nullptr, *Label10_ = nullptr;
    QPushButton *CmdPos_ = nullptr, *CmdNeg_ = nullptr;
};

} // namespace voran
