// The isometric view of the geometric PSF's cell counts: each cell a
// quadrilateral whose corners stand at the counts of four neighbouring
// cells, coloured by its own count in five bands from dark blue to red,
// rotated and projected orthographically, in a fixed painting order.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "analysis/spot/geometric_psf.h"
#include "common/view3d.h"

namespace voran {

// The picture's user scale runs from -kPsfViewHalfSpan to kPsfViewHalfSpan
// both ways, y downwards; the fullest cell stands at height -15.
constexpr double kPsfViewHalfSpan = 21;

// Rows 1..30, columns 1..29; corners (x', y') of (i,j), (i,j+1), (i+1,j+1), (i+1,j).
using PsfViewCell = ViewFacet;

// The colour of a cell holding `v` when the fullest holds `maxCount` (> 0):
// band k of five spans ((k-1) max/5, k max/5], the first from 0. A count in
// no band keeps `previous`.
std::int32_t PsfBandColour(double v, double maxCount, std::int32_t previous);

// The quadrilaterals in painting order (row 1 first, each row from column
// 1; a later one covers an earlier one), rotated about x, y and z by the
// angles in degrees in that order. No cell when nothing was counted: the
// picture stays cleared.
std::vector<PsfViewCell> BuildPsfView(const PsfCells& cells, double xDegrees, double yDegrees,
                                      double zDegrees);

} // namespace voran
