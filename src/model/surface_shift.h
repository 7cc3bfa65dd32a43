// Renumbering surfaces: the machinery that inserting and deleting share.
//
// Every per-surface value moves with its surface through the design arrays,
// except half-diameter, radius and thickness, which travel through the
// lens-data grid and come back with the commit. The image plane's decenter
// and tilt move with the last surface. The work is done on copies of the
// design and of the grid texts and written into the sheet only when it is
// complete, so a failure part-way never leaves a design half renumbered.
#pragma once

#include <functional>
#include <string>

#include "common/text_table.h"
#include "model/design.h"

namespace voran {

class LensDataSheet;

// The values that move through the design arrays, taken before anything is
// written. The moves read only surfaces 1..n and the image plane n + 1 of it,
// so a copy of the whole design serves.
using SurfaceSnapshot = Design;

// A surface whose number does not change: grid columns 2 to 4 of row r from
// the design (a stored plane becomes the grid's "0").
void KeepSurfaceRow(Design& d, TextTable& grid, int r);

// Surface s of the old numbering becomes surface t of the new one: its moving
// values from the snapshot, its half-diameter, radius and thickness into grid
// row t, and its medium and type cells.
void MoveSurfaceRow(Design& d, TextTable& grid, const SurfaceSnapshot& snap, int s, int t);

// Columns "  MEDIUM", "Glass/Index" and "Surf. Type" of row t from the design
// values at t. A medium code or type outside the known ones leaves its cells.
void WriteMediumCells(const Design& d, TextTable& grid, int t);

// The Glass/Index text of a catalog glass: its catalog's display name, or the
// stored name when no catalog knows it; "+ " or "- " by the sign of slot 1.
std::string GlassIndexCellText(const Design& d, int surface);

// The image plane's seven decenter and tilt values from old index
// oldCount + 1 to newCount + 1.
void MoveImagePlane(Design& d, const SurfaceSnapshot& snap, int oldCount, int newCount);

// Clears every per-surface and tilt value of indices newCount + 2 .. top, with
// `order` for TiltOrder.
void ClearAboveImage(Design& d, int newCount, int top, float order);

// What an insert or delete works on: copies of the design and of the grid,
// the grid already sized for the new count.
struct ShiftWork {
    Design design;
    TextTable grid;
};

// Runs `shift` on copies of the sheet's design and grid with the surface count
// set to `newCount`; when it returns, writes the count into the surface-count
// box, the grid texts of columns 1 to 7 into the sheet and the design into the
// sheet's design, then runs "UPDATE PARAMETERS". A cell editor left open is
// committed before the copies are made; when that commit fails (its message
// shown) InputError is thrown. When `shift` throws, the sheet and the design
// are left exactly as they were and the error propagates.
void ShiftSurfaces(LensDataSheet& sheet, int newCount,
                   const std::function<void(ShiftWork&)>& shift);

// The stop surface as the grid shows it: StopSurface when it names a surface
// of the design, else the first row of 1..n that carries the stop mark, else 0.
// A window that has just loaded marks row 1 without setting StopSurface.
int CurrentStopSurface(const Design& d, const TextTable& grid);

// Moves the stop mark from row `from` (when the grid still has it) to row `to`
// and makes `to` the stop surface.
void MoveStopMark(Design& d, TextTable& grid, int from, int to);

} // namespace voran
