// A design on a lens-data sheet, filled the way the grid editor fills it, with
// every message recorded and the thermal correction connected as the program
// connects it.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "model/lens_data_sheet.h"
#include "spectrum/environment.h"
#include "spectrum/wavelength_table.h"

namespace voran::test {

struct Surface {
    const char* halfDiameter;
    const char* radius;
    const char* thickness;
    int medium;             // MediumCode after the surface
    std::string glass = {}; // name in the medium's catalog
    bool negative = false;  // a glass crossed backwards
};

struct SpectrumBench {
    std::unique_ptr<Design> design = std::make_unique<Design>();
    LensDataSheet sheet{*design};
    std::vector<std::string> messages;

    SpectrumBench() {
        sheet.hooks.message = [this](const std::string& m) { messages.push_back(m); };
        sheet.hooks.correctIndices = [this] { Correggi_Parametri_Indici(sheet); };
        sheet.Form_Load();
    }
    TextTable& grid() { return sheet.MSFlexGrid1; }
    const std::string& cell(int r, int c) { return grid().text(r, c); }

    // Types the surfaces into the sheet, sets the wavelengths and commits
    // them, so that every index is the catalog's.
    void build(std::initializer_list<Surface> surfaces,
               const std::vector<const char*>& wavelengths) {
        sheet.txtnumsup.setText(std::to_string(surfaces.size()));
        sheet.Text1.setText("10");
        int r = 0;
        for (const Surface& s : surfaces) {
            ++r;
            grid().setText(r, kColHalfDiameter, s.halfDiameter);
            grid().setText(r, kColRadius, s.radius);
            grid().setText(r, kColThickness, s.thickness);
            grid().setText(r, kColMedium, MediumCellText(s.medium));
            grid().setText(r, kColType, TypeCellText(1));
            design->SurfaceType[r] = 1;
            design->MediumSource[r] = static_cast<std::int16_t>(s.medium);
            if (s.medium < 2) {
                grid().setText(r, kColGlass, AirIndexText(s.medium == 1));
            } else if (s.medium != 4) {
                grid().setText(r, kColGlass, GlassCellText(s.glass, s.negative));
                design->glassNames(s.medium)[r] = Tagged::text(s.glass);
                design->SurfaceIndexWL1[r] = s.negative ? -1.5 : 1.5;
            }
        }
        WavelengthEntries e;
        e.count = static_cast<int>(wavelengths.size());
        int j = 0;
        for (const char* w : wavelengths)
            e.wavelength[static_cast<std::size_t>(j++)] = w;
        CommitWavelengths(sheet, e);
    }
};

} // namespace voran::test
