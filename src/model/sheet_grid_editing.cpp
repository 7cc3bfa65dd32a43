// Editing the lens-data grid: the cell editor, the stop question, the medium
// and surface-type choosers and the surface-type dialog's answers.
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"

namespace voran {

// ---------------------------------------------------------------- grid editing

void LensDataSheet::clickCell(int row, int col) {
    if (row != MSFlexGrid1.row() || col != MSFlexGrid1.col()) {
        MSFlexGrid1_LeaveCell();
        MSFlexGrid1.setCurrent(row, col);
    }
    MSFlexGrid1_Click();
}

void LensDataSheet::MSFlexGrid1_Click() {
    const int r = MSFlexGrid1.row(), c = MSFlexGrid1.col();
    if (r == 0 || c == 0) return;
    switch (c) {
    case kColStop: {
        MSFlexGrid1.setBack(r, c, kStopQuestionBack);
        const bool yes = hooks.askYesNo && hooks.askYesNo("Aperture Stop on this Surface?",
                                                          "Surface N°" + std::to_string(r));
        if (yes) {
            SetStopRow(MSFlexGrid1, r);
            design_.StopSurface = r;
            cmdupdate_Click();
        }
        MSFlexGrid1.setBack(MSFlexGrid1.row(), MSFlexGrid1.col(), kWhite);
        break;
    }
    case kColHalfDiameter:
    case kColRadius:
    case kColThickness:
        if (r == design_.SurfaceCount && c == kColThickness) return;
        txtDataEntry.setText(MSFlexGrid1.text(r, c));
        txtDataEntry.setVisible(true);
        // The text belongs to this cell alone. A command that writes the
        // cell, or takes its row away, while the editor is open replaces what
        // it stood over (a new design, a pre-design): the text goes with it.
        // Commands that edit the design in place take it first
        // (commitOpenEditor), so their writes find the editor closed.
        MSFlexGrid1.watchEditor(r, c, [this] { txtDataEntry.setVisible(false); });
        break;
    case kColMedium: {
        const std::string& text = MSFlexGrid1.text(r, c);
        if (text.empty()) {
            ComboGlass.setValue(-1);
        } else {
            const int code = MediumCodeOf(text);
            if (code >= 0) ComboGlass.setValue(MediumListPosition(code));
        }
        ComboGlass.setVisible(true);
        break;
    }
    case kColGlass: MSFlexGrid1.setBack(r, c, kGlassCellBack); break;
    case kColType: {
        const std::string& text = MSFlexGrid1.text(r, c);
        if (text.empty()) {
            Combotipo.setValue(-1);
        } else {
            for (int code = 1; code <= 4; ++code)
                if (text == SurfaceTypeText(code)) Combotipo.setValue(code - 1);
        }
        Combotipo.setVisible(true);
        break;
    }
    default: break;
    }
}

bool LensDataSheet::txtDataEntry_KeyPress(int code) {
    if (!IsCellNumberKey(code)) return false;
    MSFlexGrid1.editorWrite(txtDataEntry.text());
    return true;
}

void LensDataSheet::CommitGridEdit() {
    if (!txtDataEntry.visible()) return;
    MSFlexGrid1.editorCommit(txtDataEntry.text());
    txtDataEntry.setVisible(false);
}

bool LensDataSheet::commitOpenEditor() {
    return !loaded_ || !txtDataEntry.visible() || cmdupdate_Click();
}

void LensDataSheet::MSFlexGrid1_LeaveCell() {
    ComboGlass.setVisible(false);
    Combotipo.setVisible(false);
    CommitGridEdit();
}

void LensDataSheet::MSFlexGrid1_GotFocus() { CommitGridEdit(); }

void LensDataSheet::MSFlexGrid1_Scroll() {
    // The editor stands over a cell that is moving away: keep what was typed.
    CommitGridEdit();
    ComboGlass.setVisible(false);
    Combotipo.setVisible(false);
}

void LensDataSheet::ComboGlass_Click() {
    if (!ComboGlass.visible()) return;
    const int r = MSFlexGrid1.row();
    GlassPickSurface = r;
    const int code = MediumCodeAtListPosition(ComboGlass.value());
    if (code == 0 || code == 1) {
        MSFlexGrid1.setText(r, kColMedium, MediumCellText(code));
        MSFlexGrid1.setText(r, kColGlass, ChosenAirIndexText(code == 1));
        design_.MediumSource[r] = static_cast<std::int16_t>(code);
    } else if (code > 1 && hooks.openMediumDialog) {
        hooks.openMediumDialog(code);
    }
    ComboGlass.setVisible(false);
}

void LensDataSheet::Combotipo_Click() {
    if (!Combotipo.visible()) return;
    const int r = MSFlexGrid1.row();
    try {
        switch (Combotipo.value()) {
        case 0:
            MSFlexGrid1.setText(r, kColType, TypeCellText(1));
            if (hooks.clearSurfaceDialog) hooks.clearSurfaceDialog();
            design_.SurfaceType[r] = 1;
            design_.Conic[r] = 0;
            break;
        case 1:
        case 2: {
            const int code = Combotipo.value() + 1;
            MSFlexGrid1.setText(r, kColType, TypeCellText(code));
            // The dialog's Cancel selects the stored type again while the
            // dialog is still open: that run must not open a second one.
            if (hooks.openSurfaceDialog && !inSurfaceDialog_) {
                inSurfaceDialog_ = true;
                try {
                    hooks.openSurfaceDialog(r, code);
                } catch (...) {
                    inSurfaceDialog_ = false;
                    throw;
                }
                inSurfaceDialog_ = false;
            }
            break;
        }
        case 3:
            MSFlexGrid1.setText(r, kColType, TypeCellText(4));
            design_.SurfaceType[r] = 4;
            break;
        default: break;
        }
    } catch (const std::exception&) {
        return; // ends without a message; the chooser stays open
    }
    Combotipo.setVisible(false);
}

// ---------------------------------------------------------------- surface-type dialog

void LensDataSheet::StoreSurfaceCoefficients(const std::string& k, const std::string& a4,
                                             const std::string& a6, const std::string& a8) {
    const int r = MSFlexGrid1.row();
    const int pos = Combotipo.value();
    // A box still showing the value it was given keeps every digit of it.
    auto read = [](const std::string& text, double held) {
        return ShowsDouble(text, held) ? held : Val(text);
    };
    if (pos == 1) {
        design_.SurfaceType[r] = 2;
        design_.Conic[r] = read(k, design_.Conic[r]);
    } else if (pos == 2) {
        design_.SurfaceType[r] = 3;
        design_.Conic[r] = read(k, design_.Conic[r]);
        design_.CoefA2[r] = 0;
        design_.CoefA4[r] = read(a4, design_.CoefA4[r]);
        design_.CoefA6[r] = read(a6, design_.CoefA6[r]);
        design_.CoefA8[r] = read(a8, design_.CoefA8[r]);
    }
    cmdupdate_Click();
}

void LensDataSheet::CancelSurfaceCoefficients() {
    const int r = MSFlexGrid1.row();
    Combotipo.setValue(static_cast<int>(RoundHalfEven(design_.SurfaceType[r])) - 1);
}

} // namespace voran
