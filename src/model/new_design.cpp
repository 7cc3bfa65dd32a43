/*
 * Replaces the sheet's design with a neutral one. The typed count is validated before anything is
 * touched. The design is then cleared, the sheet's fields are reset, the grid rows are written,
 * and cmdupdate_Click commits the result.
 */
#include "model/new_design.h"

#include "common/errors.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"

namespace voran {

NewDesignResult CreateNewDesign(LensDataSheet& sheet, const std::string& countText) {
    double count = 0;
    try {
        count = Val(countText);
    } catch (const MathError&) {
        return NewDesignResult::InvalidCount;
    }
    // The limits apply before rounding: 0.7 is refused, although it would round to 1. In range,
    // halves go to the even number, so 2.5 gives 2 surfaces.
    if (count < 1 || count > kMaxSurfaces) return NewDesignResult::InvalidCount;
    try {
        Design& d = sheet.design();
        d.UncenteredFlag = 0;
        // The range covers every possible surface, not just the new count, so nothing of a longer
        // earlier design remains.
        ClearSurfaces(d, 1, kMaxSurfaces, 0);
        d.WavelengthCount = 1;
        d.Wavelength[1] = 0.54607f;
        d.DesignFileName.clear();

        sheet.ensureLoaded();
        sheet.Txtcaratteristiche.setText("");
        sheet.Lblbfl.setText("");
        sheet.Lblfocale.setText("");
        sheet.Lblrappfoc.setText("");
        sheet.Lblnome.setText("");
        sheet.Text1.setText("");
        sheet.Txtangolo.setText("0");
        sheet.cmdupdate.setEnabled(true);
        sheet.CmdWLSel.setEnabled(true);

        const int n = static_cast<int>(RoundHalfEven(count));
        d.SurfaceCount = static_cast<std::int16_t>(n);
        sheet.txtnumsup.setText(" " + std::to_string(n));
        // Planes in air 1 mm apart, the last one the image's.
        TextTable& g = sheet.MSFlexGrid1;
        SurfaceRow row;
        row.halfDiameter = Tagged::number(1);
        for (int r = 1; r <= n; ++r) {
            // Three surfaces get thicknesses 1, 1 and 0.
            row.thickness = r == n ? 0 : 1;
            WriteSurfaceRow(g, r, row);
            g.setText(r, kColGlass, " 1"); // as a new design has always shown its air
        }
        sheet.Text1.setText("1");
    } catch (const std::exception&) {
        return NewDesignResult::Failed;
    }
    // A neutral design holds nothing worth a question before it is replaced.
    if (sheet.cmdupdate_Click()) sheet.markSaved();
    return NewDesignResult::Created;
}

} // namespace voran
