/*
 * Checks a table of solved surfaces, words why such a design could not work, and writes the table
 * into the lens-data sheet and the design behind it. CommitPredesign runs CheckPredesign first and
 * touches the sheet only when that finds nothing, so the later steps can rely on finite values,
 * known types and rows that fit. PredesignBuildProblem and PredesignRimProblems only read the
 * commit and return text; CommitPredesign does not call them, so a caller that wants their verdict
 * asks for it separately.
 */
#include "wizards/common/commit_predesign.h"

#include <cmath>

#include "common/number_text.h"
#include "model/cell_texts.h"
#include "model/design.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"

namespace voran {

namespace {

int MediumCodeOf(const PredesignRow& row, int glassCatalog) {
    switch (row.medium) {
    case PredesignMedium::AirForward: return static_cast<int>(MediumCode::AirPositive);
    case PredesignMedium::AirBackward: return static_cast<int>(MediumCode::AirNegative);
    case PredesignMedium::Direct: return static_cast<int>(MediumCode::Direct);
    case PredesignMedium::Glass: break;
    }
    return row.catalog ? row.catalog : glassCatalog;
}

double IndexOf(const PredesignRow& row, double index) { return row.index.value_or(index); }

// A row with its own catalog shows the name held for its own surface, while a row on the commit's
// catalog shows surface 1's name: surface 3 with catalog 0 reads slot 1. The names come from d, so
// CopyMedia must have run before when there is a working design.
std::string GlassCell(const Design& d, const PredesignRow& row, int surface, int glassCatalog,
                      double index) {
    switch (row.medium) {
    case PredesignMedium::AirForward: return AirIndexText(false);
    case PredesignMedium::AirBackward: return AirIndexText(true);
    case PredesignMedium::Direct: return StrDouble(IndexOf(row, index));
    case PredesignMedium::Glass: break;
    }
    if (row.catalog) return "+ " + d.glassNames(row.catalog)[surface].toText();
    return "+ " + d.glassNames(glassCatalog)[1].toText();
}

// Codes 2 to 9 count as catalogs, except the code of a typed index.
bool IsCatalog(int code) {
    return code >= 2 && code <= 9 && code != static_cast<int>(MediumCode::Direct);
}

// What a wizard's working design chose for the rows 1..n: wavelengths, then
// each row's names, indices and series.
void CopyMedia(const Design& w, Design& d, int n) {
    d.Wavelength = w.Wavelength;
    d.WavelengthCount = w.WavelengthCount;
    d.WavelengthWeight = w.WavelengthWeight;
    d.WavelengthColour = w.WavelengthColour;
    for (int r = 1; r <= n; ++r) {
        for (int code : {2, 3, 5, 6, 7, 8, 9})
            d.glassNames(code)[r] = w.glassNames(code)[r];
        // Every slot is copied, not just the first WavelengthCount, so no index of the former
        // design remains in rows 1 to n.
        for (int k = 1; k <= kMaxWavelengths; ++k)
            d.setIndex(k, r, w.index(k, r));
        d.DirectCoef[r] = w.DirectCoef[r];
    }
}

} // namespace

std::optional<std::string> CheckPredesign(const PredesignCommit& c) {
    const int n = static_cast<int>(c.rows.size());
    if (n < 1 || n > kMaxSurfaces) return "Pre-design: " + std::to_string(n) + " surfaces";
    if (c.stopRow < 0 || c.stopRow > n)
        return "Pre-design: stop on surface " + std::to_string(c.stopRow);
    if (!std::isfinite(c.beamHalfDiameter) || !std::isfinite(c.index))
        return "Pre-design: the beam or the index is not a number";
    bool glass = false; // a Glass row of the commit's catalog
    for (int r = 1; r <= n; ++r) {
        const PredesignRow& row = c.rows[static_cast<std::size_t>(r - 1)];
        const double values[] = {row.halfDiameter, row.radius, row.thickness.value_or(0),
                                 row.conic,        row.coefA2, row.coefA4,
                                 row.coefA6,       row.tiltA,  row.index.value_or(0)};
        for (double v : values)
            if (!std::isfinite(v))
                return "Pre-design: surface " + std::to_string(r) +
                       " holds a value that is not a number";
        if (row.type < 1 || row.type > 4)
            return "Pre-design: surface " + std::to_string(r) + " has no surface type";
        if (row.medium == PredesignMedium::Glass && row.catalog && !IsCatalog(row.catalog))
            return "Pre-design: surface " + std::to_string(r) + " has no glass catalog";
        // Only Glass rows without a catalog of their own depend on the commit's, so a mirror-only
        // table passes whatever glassCatalog holds.
        glass = glass || (row.medium == PredesignMedium::Glass && !row.catalog);
    }
    if (glass && !IsCatalog(c.glassCatalog)) return "Pre-design: no glass catalog";
    return std::nullopt;
}

// Only the first screen or backward-air row behind glass is judged; the walk ends there either
// way.
std::string PredesignBuildProblem(const PredesignCommit& c) {
    bool glass = false; // a corrector in front of the row
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        const PredesignRow& row = c.rows[r];
        const bool screen = row.type == 4;
        if (glass && (screen || row.medium == PredesignMedium::AirBackward)) {
            // glass is set only at the end of an earlier pass, so r is at least 1 here and row r -
            // 1 exists.
            const std::optional<double> gap = c.rows[r - 1].thickness;
            // A missing, zero or positive gap means that nothing lies in front of the corrector.
            if (!gap || !(*gap < 0)) return {};
            // A screen with a gap of -35.89 and a thickness of 340 gives 35.89 mm, S = 340.000 and
            // DP = -35.89 + 340 = 304.11; a mirror with the same gap gives DP = -35.89.
            std::string text = std::string("The ") + (screen ? "secondary" : "mirror") + " lies " +
                               FixedText(-*gap, 2) + " mm in front of the " + c.corrector + ": ";
            // The shadow stands S before the primary, so DP = gap + S.
            if (screen && row.thickness)
                return text + "S = " + FixedText(*row.thickness, 3) +
                       " > DP = " + FixedText(*gap + *row.thickness, 2);
            return text + "DP = " + FixedText(*gap, 2);
        }
        glass =
            glass || row.medium == PredesignMedium::Glass || row.medium == PredesignMedium::Direct;
    }
    return {};
}

std::vector<std::string> PredesignRimProblems(const PredesignCommit& c) {
    std::vector<std::string> problems;
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        const PredesignRow& row = c.rows[r];
        if (row.radius == 0 || row.type == 4 || row.halfDiameter == 0) continue;
        // The kernel traces a SPHERE row as a sphere, its conic unused.
        const bool sphere = row.type == 1;
        const double k = sphere ? 0 : row.conic;
        // With R = -51.266 and h = 100 a sphere gives 10000 > 2628.2 and is reported; with K = -1
        // the left side is 0, so a paraboloid reaches any rim. h is squared, so its sign does not
        // matter.
        const double h = row.halfDiameter;
        // Not through the curvature 1/R, whose rounding can put a hemisphere
        // (h = |R|) past its own rim.
        if (!((1 + k) * h * h > row.radius * row.radius)) continue;
        std::string text =
            "Surface " + std::to_string(r + 1) + " (radius " + FixedText(row.radius, 3) + " mm";
        if (!sphere) text += ", K = " + PlainDouble(RoundDecimals(k, 5));
        problems.push_back(text + ") cannot reach its half-diameter of " +
                           FixedText(std::fabs(h), 2) + " mm");
    }
    return problems;
}

// The order matters: the media are copied before GlassCell reads names from d, the tilts are
// cleared before the rows set theirs, and the update comes last, when the grid and the arrays are
// both filled.
std::optional<std::string> CommitPredesign(LensDataSheet& sheet, const PredesignCommit& c) {
    if (auto refused = CheckPredesign(c)) return refused;
    sheet.ensureLoaded();
    Design& d = sheet.design();
    const int n = static_cast<int>(c.rows.size());
    if (c.working && c.working != &d) CopyMedia(*c.working, d, n);
    // Done after CopyMedia, which would overwrite slot 1 with the working design's wavelength.
    if (c.mirrorsOnly) d.Wavelength[1] = kMirrorWavelength;
    sheet.txtnumsup.setText(StrDouble(n));

    // The stop the grid marks and the stop of the design are one surface.
    const int stop = c.stopRow == 0 ? 1 : c.stopRow;
    SetStopRow(sheet.MSFlexGrid1, stop);
    d.StopSurface = stop;

    // Tilts typed while the wizard was open would leave the new design uncentred.
    for (int i = 0; i <= 102; ++i) {
        d.TiltA[i] = 0;
        d.TiltB[i] = 0;
    }
    TextTable& g = sheet.MSFlexGrid1;
    for (int r = 1; r <= n; ++r) {
        const PredesignRow& row = c.rows[static_cast<std::size_t>(r - 1)];
        const int medium = MediumCodeOf(row, c.glassCatalog);
        g.setText(r, kColHalfDiameter, StrDouble(row.halfDiameter));
        g.setText(r, kColRadius, StrDouble(row.radius));
        if (row.thickness) g.setText(r, kColThickness, StrDouble(*row.thickness));
        g.setText(r, kColMedium, MediumCellText(medium));
        g.setText(r, kColGlass, GlassCell(d, row, r, c.glassCatalog, c.index));
        g.setText(r, kColType, TypeCellText(row.type));
        d.SurfaceType[r] = static_cast<float>(row.type);
        d.MediumSource[r] = static_cast<std::int16_t>(medium);
        d.Conic[r] = row.conic;
        d.CoefA2[r] = row.coefA2;
        d.CoefA4[r] = row.coefA4;
        d.CoefA6[r] = row.coefA6;
        // PredesignRow has no such coefficient, so one left from the former design is cleared.
        d.CoefA8[r] = 0;
        d.TiltA[r] = row.tiltA;
        if (row.medium == PredesignMedium::Glass || row.medium == PredesignMedium::Direct)
            d.SurfaceIndexWL1[r] = IndexOf(row, c.index);
    }
    // A beam of 101.604 is written as 101.6 unless beamRounded is false.
    sheet.Text1.setText(
        StrDouble(c.beamRounded ? RoundDecimals(c.beamHalfDiameter, 2) : c.beamHalfDiameter));
    ResetTiltDecenter(d);
    sheet.cmdupdate_Click();
    return std::nullopt;
}

} // namespace voran
