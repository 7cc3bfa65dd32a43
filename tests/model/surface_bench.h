// A design held in a headless lens-data sheet, entered row by row as a user
// types it and committed, with every message the sheet shows recorded.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "model/lens_data_sheet.h"

namespace voran::test {

struct Row {
    std::string halfDiameter, radius, thickness;
    std::string medium = "AIR (Posit)";
    std::string glass = "1";
    int type = 1;
};

struct SheetBench {
    std::unique_ptr<Design> design = std::make_unique<Design>();
    LensDataSheet sheet{*design};
    std::vector<std::string> messages;

    SheetBench() {
        sheet.hooks.message = [this](const std::string& m) { messages.push_back(m); };
        sheet.Form_Load();
        design->WavelengthCount = 1;
        design->Wavelength[1] = 0.58756f;
    }
    TextTable& grid() { return sheet.MSFlexGrid1; }
    Design& d() { return *design; }
    std::string cell(int r, int c) { return grid().text(r, c); }

    // Writes the rows into the grid (medium codes from the medium texts) and
    // commits. Glass names and indices of glass rows are set by the caller
    // before `commit`.
    void enter(std::initializer_list<Row> rows) {
        sheet.txtnumsup.setText(std::to_string(rows.size()));
        int r = 0;
        for (const Row& row : rows) {
            ++r;
            grid().setText(r, kColHalfDiameter, row.halfDiameter);
            grid().setText(r, kColRadius, row.radius);
            grid().setText(r, kColThickness, row.thickness);
            grid().setText(r, kColMedium, row.medium);
            grid().setText(r, kColGlass, row.glass);
            grid().setText(r, kColType, TypeCellText(row.type));
            d().MediumSource[r] = static_cast<std::int16_t>(MediumCodeOf(row.medium));
            d().SurfaceType[r] = static_cast<float>(row.type);
        }
    }
    void commit() { sheet.cmdupdate_Click(); }
    // Marks `surface` as the stop, as the stop column does.
    void stopOn(int surface) {
        for (int r = 1; r < grid().rows(); ++r)
            grid().setText(r, kColStop, "");
        grid().setText(surface, kColStop, StopCellText(true));
        d().StopSurface = surface;
    }
    // The surface rows whose stop cell is not empty.
    std::vector<int> markedRows() {
        std::vector<int> rows;
        for (int r = 1; r < grid().rows(); ++r)
            if (!grid().text(r, kColStop).empty()) rows.push_back(r);
        return rows;
    }
};

} // namespace voran::test
