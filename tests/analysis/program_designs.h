// Designs typed into the program's lens-data sheet as a user types them and
// committed with "UPDATE PARAMETERS", for the window tests that open the
// analysis windows from the menu.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>

#include "app/program.h"
#include "common/number_text.h"
#include "model/cell_texts.h"
#include "model/design.h"
#include "model/direct_fit.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"

namespace voran::test {

struct SheetRow {
    const char* hd;
    const char* radius;
    const char* thickness;
    double index[3]; // after the surface, at the three wavelengths; 1 / -1 for air
};

// Writes the rows into the program's sheet with three wavelengths (d, F, C),
// the beam radius and the Y half-field angle, and commits them.
inline void Commit(std::initializer_list<SheetRow> rows, const char* beam, const char* fieldY) {
    ResetDesign(TheDesign());
    Design& d = TheDesign();
    LensDataSheet& sheet = TheSheet();
    sheet.Unload();
    sheet.Form_Load();
    d.WavelengthCount = 3;
    const float wl[3] = {0.58756f, 0.48613f, 0.65627f};
    for (int k = 1; k <= 3; ++k) {
        d.Wavelength[k] = wl[k - 1];
        d.WavelengthWeight[k] = 1;
    }
    sheet.txtnumsup.setText(std::to_string(rows.size()));
    int r = 0;
    for (const SheetRow& row : rows) {
        ++r;
        TextTable& g = sheet.MSFlexGrid1;
        g.setText(r, kColHalfDiameter, row.hd);
        g.setText(r, kColRadius, row.radius);
        g.setText(r, kColThickness, row.thickness);
        g.setText(r, kColType, "SPHERE");
        const bool air = std::fabs(row.index[0]) == 1;
        g.setText(r, kColMedium, air ? MediumCellText(row.index[0] < 0 ? 1 : 0) : "DIRECT");
        g.setText(r, kColGlass, air ? AirIndexText(row.index[0] < 0) : PlainDouble(row.index[0]));
        for (int k = 1; k <= 3; ++k)
            d.setIndex(k, r, row.index[k - 1]);
        d.MediumSource[r] = air ? (row.index[0] < 0 ? 1 : 0) : 4;
        // Typed indices, fitted as the direct-index dialog fits them.
        if (!air) FitDirectMedium(d, r, row.index);
    }
    sheet.Text1.setText(beam);
    sheet.Txtangolo.setText(fieldY);
    sheet.cmdupdate_Click();
}

// A Cooke triplet of about 50 mm at f/5, 10 degrees of half field.
inline void CommitCookeTriplet() {
    Commit({{"8", "22.01359", "3.25896", {1.62041, 1.62756, 1.61727}},
            {"8", "-435.76044", "6.00755", {1, 1, 1}},
            {"6", "-22.21328", "0.99997", {1.62004, 1.63208, 1.61503}},
            {"6", "20.29192", "4.75041", {1, 1, 1}},
            {"8", "79.68360", "2.95208", {1.62041, 1.62756, 1.61727}},
            {"8", "-18.39533", "0", {1, 1, 1}}},
           "5", "10");
}

// A concave mirror of radius `radius` (negative) and half-diameter `beam`
// filled by the beam; a conic when `conic` is not 0.
inline void CommitMirror(const char* radius, double conic, const char* beam) {
    Commit({{beam, radius, "0", {-1, -1, -1}}}, beam, "0");
    if (conic == 0) return;
    TheDesign().SurfaceType[1] = 2;
    TheDesign().Conic[1] = conic;
    TheSheet().MSFlexGrid1.setText(1, kColType, "CONIC");
    TheSheet().cmdupdate_Click();
}

} // namespace voran::test
