// The wavelength dialog "WaveLength  Selection": one to six wavelengths with
// weights and pen colours, presets, and pen colours read from a picture of
// the visible spectrum. Everything stays in the dialog until O.K., which
// commits the table (spectrum/wavelength_table.h); closing the dialog
// otherwise changes nothing.
//
// Control arrays are named with their index: ComboWL_0 .. ComboWL_5,
// Text1_0 .., Label1_0 .., Cmd1_0 ...
#pragma once

#include <array>
#include <cstdint>

#include "spectrum/gui/dialog_controls.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace voran {

class DrawingSurface;
class LensDataSheet;
class Shape;

class FrmWL : public dialog::CenteredDialog {
    Q_OBJECT
public:
    explicit FrmWL(LensDataSheet& sheet, QWidget* parent = nullptr);

    // The dialog's handlers.
    void Form_Load();
    void OptionClick(int count); // Option1_Click .. Option6_Click
    void CmdVis_Click() { ApplyPreset(0); }
    void CmdPhot_Click() { ApplyPreset(1); }
    void CmdScot_Click() { ApplyPreset(2); }
    void Cmd1_Click(int row);
    void CmdAutoPen_Click();
    void Cmdok_Click();
    // Key filter of the wavelength fields and weight boxes: true when the
    // character passes; a refused one shows " Invalid entry !".
    bool KeyPress(int code);

    // The number of rows in use (the chosen count option).
    int count() const { return count_; }
    // A row's swatch colour, RGB with red in the low byte.
    std::int32_t swatch(int row) const { return swatch_[static_cast<std::size_t>(row)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void ApplyPreset(int preset);
    void SelectCount(int count);
    void SetSwatch(int row, std::int32_t rgb);
    void SetWavelengthText(int row, const QString& text);
    void DrawSpectrum();

    LensDataSheet& sheet_;
    int count_ = 1;
    std::array<std::int32_t, 6> swatch_{};
    std::array<QRadioButton*, 6> Option_{};
    std::array<QPushButton*, 6> Cmd1_{};
    std::array<QLabel*, 6> Label1_{};
    std::array<QComboBox*, 6> ComboWL_{};
    std::array<QLineEdit*, 6> Text1_{};
    std::array<Shape*, 3> presetFrame_{};
    QListWidget* List1_ = nullptr;
    DrawingSurface* Picture5_ = nullptr;
    QPushButton* CmdOK_ = nullptr;
};

} // namespace voran
