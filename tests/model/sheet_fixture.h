// A design typed into a headless lens-data sheet as a user types it, with
// every message, question and hook call recorded: the one fixture of the tests
// that drive a sheet without its window.
#pragma once

#include <cmath>
#include <deque>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "spectrum/environment.h"
#include "spectrum/wavelength_table.h"

namespace voran::test {

// The helium d line, micrometres.
inline constexpr float kHeliumD = 0.58756f;

// One surface row as typed: the texts of its cells and the surface type
// chosen. A catalog glass is typed "+ NAME" or "- NAME".
struct Row {
    std::string halfDiameter, radius, thickness;
    std::string medium = "AIR (Posit)";
    std::string glass = "1";
    int type = 1;
};

// Types the surface count and the rows into `sheet`, and chooses each row's
// medium and type as the choosers do. A catalog glass also gets its name and
// an index of 1.5 with the typed sign; a caller sets other indices before
// committing.
inline void EnterRows(LensDataSheet& sheet, std::span<const Row> rows) {
    Design& d = sheet.design();
    TextTable& grid = sheet.MSFlexGrid1;
    sheet.txtnumsup.setText(std::to_string(rows.size()));
    int r = 0;
    for (const Row& row : rows) {
        ++r;
        grid.setText(r, kColHalfDiameter, row.halfDiameter);
        grid.setText(r, kColRadius, row.radius);
        grid.setText(r, kColThickness, row.thickness);
        grid.setText(r, kColMedium, row.medium);
        grid.setText(r, kColGlass, row.glass);
        grid.setText(r, kColType, TypeCellText(row.type));
        const int code = MediumCodeOf(row.medium);
        d.MediumSource[r] = static_cast<std::int16_t>(code);
        d.SurfaceType[r] = static_cast<float>(row.type);
        if (code >= 2 && code != 4 && row.glass.size() > 2) {
            d.glassNames(code)[r] = Tagged::text(row.glass.substr(2));
            d.SurfaceIndexWL1[r] = row.glass[0] == '-' ? -1.5 : 1.5;
        }
    }
}
inline void EnterRows(LensDataSheet& sheet, std::initializer_list<Row> rows) {
    EnterRows(sheet, std::span<const Row>(rows.begin(), rows.size()));
}

// How a fixture starts.
struct SheetOptions {
    bool load = true;     // loaded, as the lens-data window opens
    float wavelength = 0; // micrometres: a table of this one line; 0 leaves it empty
};

struct SheetFixture {
    std::unique_ptr<Design> design = std::make_unique<Design>();
    LensDataSheet sheet{*design};
    std::vector<std::string> messages;
    std::deque<bool> answers; // to the Yes/No questions in turn; No when none is left
    int enables = 0;          // calls of the hook that enables the design commands
    int corrections = 0;      // calls of the index hook (the thermal correction)

    explicit SheetFixture(SheetOptions o = {}) {
        sheet.hooks.message = [this](const std::string& m) { messages.push_back(m); };
        sheet.hooks.askYesNo = [this](const std::string&, const std::string&) {
            const bool a = !answers.empty() && answers.front();
            if (!answers.empty()) answers.pop_front();
            return a;
        };
        sheet.hooks.enableDesignCommands = [this] { ++enables; };
        // As the program connects it.
        sheet.hooks.correctIndices = [this] {
            ++corrections;
            Correggi_Parametri_Indici(sheet);
        };
        if (o.load) sheet.Form_Load();
        if (o.wavelength != 0) {
            design->WavelengthCount = 1;
            design->Wavelength[1] = o.wavelength;
        }
    }
    SheetFixture(const SheetFixture&) = delete;
    SheetFixture& operator=(const SheetFixture&) = delete;

    TextTable& grid() { return sheet.MSFlexGrid1; }
    Design& d() { return *design; }
    std::string cell(int r, int c) const { return sheet.MSFlexGrid1.text(r, c); }

    // Types the texts of grid row `r` and nothing else; a surface without a
    // type becomes a sphere, as the commit makes it.
    void row(int r, const char* hd, const char* radius, const char* thickness, const char* medium,
             const char* glass, const char* type = "SPHERE") {
        grid().setText(r, kColHalfDiameter, hd);
        grid().setText(r, kColRadius, radius);
        grid().setText(r, kColThickness, thickness);
        grid().setText(r, kColMedium, medium);
        grid().setText(r, kColGlass, glass);
        grid().setText(r, kColType, type);
        if (design->SurfaceType[r] == 0) design->SurfaceType[r] = 1;
    }

    // Types the surface count and the rows (EnterRows).
    void enter(std::initializer_list<Row> rows) { EnterRows(sheet, rows); }
    void enter(const std::vector<Row>& rows) { EnterRows(sheet, rows); }
    // Types the rows with an entrance beam of 10 and commits the wavelength
    // table of `lines` (micrometres), which gives every catalog glass its
    // catalog indices.
    void enter(std::initializer_list<Row> rows, const std::vector<const char*>& lines) {
        enter(rows);
        sheet.Text1.setText("10");
        WavelengthEntries e;
        e.count = static_cast<int>(lines.size());
        int j = 0;
        for (const char* w : lines)
            e.wavelength[static_cast<std::size_t>(j++)] = w;
        CommitWavelengths(sheet, e);
    }
    bool commit() { return sheet.cmdupdate_Click(); }

    // Types the surfaces of `source` (a design of tests/test_designs.h) with
    // its wavelengths, types, conic constants and coefficients, air as "1" or
    // "-1" and a glass as its typed index in every slot, the stop on surface
    // 1, then the beam and the Y field in degrees, and commits.
    bool load(const Design& source, const char* beam, const char* fieldY) {
        Design& d = *design;
        const int n = source.SurfaceCount;
        d.WavelengthCount = source.WavelengthCount;
        for (int k = 1; k <= kMaxWavelengths; ++k) {
            d.Wavelength[k] = source.Wavelength[k];
            d.WavelengthWeight[k] = 1;
        }
        // The stored conditions are the analysed ones: no index is recomputed.
        d.EnvironmentSet = true;
        d.CurrentTemperature = d.AmbientTemperature = 20;
        d.CurrentPressure = d.AmbientPressure = 1;
        sheet.txtnumsup.setText(std::to_string(n));
        for (int i = 1; i <= n; ++i) {
            SurfaceRow r;
            r.halfDiameter = source.HalfDiameter[i];
            r.radius = source.Radius[i];
            r.thickness = source.Thickness[i];
            const double index = source.index(1, i);
            r.medium = std::abs(index) == 1 ? (index < 0 ? 1 : 0) : 4;
            r.typedIndex = index;
            r.type = source.SurfaceType[i];
            WriteSurfaceRow(grid(), i, r);
            d.MediumSource[i] = static_cast<std::int16_t>(r.medium);
            for (int k = 1; k <= kMaxWavelengths; ++k)
                d.setIndex(k, i, source.index(k, i));
            d.SurfaceType[i] = source.SurfaceType[i];
            d.Conic[i] = source.Conic[i];
            d.CoefA4[i] = source.CoefA4[i];
            d.CoefA6[i] = source.CoefA6[i];
            d.CoefA8[i] = source.CoefA8[i];
        }
        stopOn(1);
        sheet.Text1.setText(beam);
        sheet.Txtangolo.setText(fieldY);
        return commit();
    }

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
