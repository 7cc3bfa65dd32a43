/*
 * Passes a surface to the grid in two steps: SurfaceRowOf copies its values out of the design
 * arrays, then WriteSurfaceRow formats the cells the caller's mask selects. The copy between them
 * lets a caller adjust a value first, as WriteMediumCells does with the glass name. The other
 * functions work on the stop column and on the sheet's text boxes.
 */
#include "model/sheet_rows.h"

#include "common/number_text.h"
#include "model/lens_data_sheet.h"

namespace voran {

bool IsCatalogMedium(int code) {
    return code >= 2 && code <= 9 && code != static_cast<int>(MediumCode::Direct);
}

SurfaceRow SurfaceRowOf(const Design& d, int surface) {
    SurfaceRow s;
    s.halfDiameter = d.HalfDiameter[surface];
    s.radius = d.Radius[surface];
    s.thickness = d.Thickness[surface];
    s.medium = d.MediumSource[surface];
    // For air and typed-index media the name stays empty, and WriteSurfaceRow does not read it for
    // them.
    if (IsCatalogMedium(s.medium)) s.glass = d.glassNames(s.medium)[surface].toText();
    s.negative = d.SurfaceIndexWL1[surface] < 0;
    s.typedIndex = d.SurfaceIndexWL1[surface];
    s.type = d.SurfaceType[surface];
    return s;
}

void WriteSurfaceRow(TextTable& grid, int row, const SurfaceRow& s, const RowTexts& texts) {
    if (texts.cells & kHalfDiameterCell)
        grid.setText(row, kColHalfDiameter, HalfDiameterCellText(s.halfDiameter));
    if (texts.cells & kRadiusCell)
        grid.setText(row, kColRadius, texts.plane(s.radius) ? "0" : NumberCellText(s.radius));
    if (texts.cells & kThicknessCell) grid.setText(row, kColThickness, NumberCellText(s.thickness));
    // Medium and glass are written together or not at all, so a code of 12 with lastMedium 9
    // leaves the old pair intact.
    if ((texts.cells & kMediumCells) && s.medium >= 0 && s.medium <= texts.lastMedium) {
        grid.setText(row, kColMedium, MediumCellText(s.medium));
        if (s.medium == 0 || s.medium == 1)
            grid.setText(row, kColGlass, AirIndexText(s.medium == 1));
        else if (s.medium == static_cast<int>(MediumCode::Direct))
            grid.setText(row, kColGlass, NumberCellText(s.typedIndex));
        else
            grid.setText(row, kColGlass, GlassCellText(s.glass, s.negative));
    }
    // The float type must equal a whole code exactly: 2 matches on the second pass, while 2.5
    // matches none and the cell keeps its text.
    if (texts.cells & kTypeCell)
        for (int code = 1; code <= texts.lastType; ++code)
            if (s.type == static_cast<float>(code)) grid.setText(row, kColType, TypeCellText(code));
}

void SetStopRow(TextTable& grid, int row) {
    // Clearing starts below header row 0 and comes before the mark, which it would otherwise
    // erase.
    for (int r = 1; r < grid.rows(); ++r)
        grid.setText(r, kColStop, StopCellText(false));
    grid.setText(row, kColStop, StopCellText(true));
}

FieldAngles ReadFieldAngles(const LensDataSheet& sheet) {
    return {Val(sheet.Txtangolo.text()), Val(sheet.TxtangoloX.text())};
}

void WriteFieldAngles(LensDataSheet& sheet, FieldAngles angles) {
    sheet.Txtangolo.setText(NumberCellText(angles.y));
    sheet.TxtangoloX.setText(NumberCellText(angles.x));
}

void WriteFiniteObject(LensDataSheet& sheet, double distance, double height) {
    sheet.Text2.setText(NumberCellText(distance));
    sheet.Text3.setText(NumberCellText(height));
    sheet.chooseFinite();
}

} // namespace voran
