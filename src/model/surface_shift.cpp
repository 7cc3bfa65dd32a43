#include "model/surface_shift.h"

#include "common/errors.h"
#include "glass/catalog.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"

namespace voran {

namespace {

// A stored plane (a radius above 99999999) goes into the grid as "0"; the
// commit turns it back into a plane.
void PlaneRule(Design& d, int surface) {
    if (d.Radius[surface] > 99999999) d.Radius[surface] = 0;
}

// Grid columns 2 to 4 of row `row` from surface `surface` of the design.
void WriteLengthCells(Design& d, TextTable& grid, int surface, int row) {
    PlaneRule(d, surface);
    WriteSurfaceRow(grid, row, SurfaceRowOf(d, surface), {.cells = kLengthCells});
}

// The seven decenter and tilt values of s in the snapshot become those of t.
void MoveTilt(Design& d, const SurfaceSnapshot& snap, int s, int t) {
    d.DecenterY[t] = snap.DecenterY[s];
    d.DecenterX[t] = snap.DecenterX[s];
    d.TraceTiltA[t] = snap.TraceTiltA[s];
    d.TraceTiltB[t] = snap.TraceTiltB[s];
    d.TiltA[t] = snap.TiltA[s];
    d.TiltB[t] = snap.TiltB[s];
    d.TiltOrder[t] = snap.TiltOrder[s];
}

} // namespace

void KeepSurfaceRow(Design& d, TextTable& grid, int r) { WriteLengthCells(d, grid, r, r); }

void MoveSurfaceRow(Design& d, TextTable& grid, const SurfaceSnapshot& snap, int s, int t) {
    MoveTilt(d, snap, s, t);

    // Half-diameter, radius and thickness are still in the old numbering.
    WriteLengthCells(d, grid, s, t);

    d.MediumSource[t] = snap.MediumSource[s];
    for (int code : {2, 3, 5, 6, 7, 8, 9})
        d.glassNames(code)[t] = snap.glassNames(code)[s];
    // Indices are copied, never recomputed: a surface keeps what it had, in
    // every slot, and a typed-index medium keeps its fit.
    d.SurfaceIndexWL1[t] = snap.SurfaceIndexWL1[s];
    d.SurfaceIndexWL2[t] = snap.SurfaceIndexWL2[s];
    d.SurfaceIndexWL3[t] = snap.SurfaceIndexWL3[s];
    d.SurfaceIndexWL4[t] = snap.SurfaceIndexWL4[s];
    d.SurfaceIndexWL5[t] = snap.SurfaceIndexWL5[s];
    d.SurfaceIndexWL6[t] = snap.SurfaceIndexWL6[s];
    d.SurfaceType[t] = snap.SurfaceType[s];
    d.Conic[t] = snap.Conic[s];
    d.CoefA2[t] = snap.CoefA2[s];
    d.CoefA4[t] = snap.CoefA4[s];
    d.CoefA6[t] = snap.CoefA6[s];
    d.CoefA8[t] = snap.CoefA8[s];
    d.DirectCoef[t] = snap.DirectCoef[s];

    WriteMediumCells(d, grid, t);
}

// The glass name a moved row shows: its catalog's display name, else as stored.
std::string ShownGlassName(const Design& d, int surface) {
    const int code = d.MediumSource[surface];
    const Tagged& stored = d.glassNames(code)[surface];
    // A name no catalog knows shows as stored, never as the glass looked up before.
    std::string name = stored.toText();
    if (const Catalog* catalog = CatalogForMedium(code))
        if (const GlassRow* row = FindGlass(*catalog, stored)) name = std::string(row->displayName);
    return name;
}

std::string GlassIndexCellText(const Design& d, int surface) {
    return GlassCellText(ShownGlassName(d, surface), d.SurfaceIndexWL1[surface] < 0);
}

void WriteMediumCells(const Design& d, TextTable& grid, int t) {
    SurfaceRow row = SurfaceRowOf(d, t);
    if (IsCatalogMedium(row.medium)) row.glass = ShownGlassName(d, t);
    WriteSurfaceRow(grid, t, row, {.cells = kMediumCells | kTypeCell});
}

void MoveImagePlane(Design& d, const SurfaceSnapshot& snap, int oldCount, int newCount) {
    MoveTilt(d, snap, oldCount + 1, newCount + 1);
}

void ClearAboveImage(Design& d, int newCount, int top, float order) {
    ClearSurfaces(d, newCount + 2, top, order);
}

void ShiftSurfaces(LensDataSheet& sheet, int newCount,
                   const std::function<void(ShiftWork&)>& shift) {
    if (newCount < 1 || newCount > kMaxSurfaces)
        throw InputError("a design holds 1 to 100 surfaces");
    sheet.ensureLoaded();
    // What an open cell editor holds moves with its surface.
    if (!sheet.commitOpenEditor()) throw InputError("the lens data could not be committed");
    ShiftWork work{sheet.design(), sheet.MSFlexGrid1};
    work.grid.onChange = nullptr;
    work.design.SurfaceCount = static_cast<std::int16_t>(newCount);
    work.grid.setRows(newCount + 1);
    shift(work);

    // Complete. A chooser still open over a cell is closed first: the row it
    // stood over now holds another surface.
    sheet.MSFlexGrid1_LeaveCell();
    sheet.design() = work.design;
    sheet.txtnumsup.setText(std::to_string(newCount));
    TextTable& grid = sheet.MSFlexGrid1;
    for (int r = 1; r <= newCount; ++r)
        for (int c = kColStop; c < kGridColumns; ++c)
            grid.setText(r, c, work.grid.text(r, c));
    sheet.cmdupdate_Click();
}

int CurrentStopSurface(const Design& d, const TextTable& grid) {
    const int n = d.SurfaceCount;
    if (d.StopSurface >= 1 && d.StopSurface <= n) return d.StopSurface;
    for (int r = 1; r <= n && r < grid.rows(); ++r)
        if (!grid.text(r, kColStop).empty()) return r;
    return 0;
}

void MoveStopMark(Design& d, TextTable& grid, int from, int to) {
    if (from >= 1 && from < grid.rows()) grid.setText(from, kColStop, StopCellText(false));
    grid.setText(to, kColStop, StopCellText(true));
    d.StopSurface = to;
}

} // namespace voran
