// Inserting and deleting surfaces: what the two dialogs accept and the
// operations themselves. Both renumber the design through surface_shift.h
// and end with "UPDATE PARAMETERS"; the aperture stop follows its surface.
#pragma once

#include <optional>
#include <string>

#include "model/design.h"

namespace voran {

class LensDataSheet;

// A surface number or count as typed: the leading number of the text. Empty
// when it is not a whole number (a fraction, or too large to read).
std::optional<int> WholeNumberOf(const std::string& text);

// k new surfaces after surface N (0 puts them before surface 1).
struct InsertRequest {
    int N = 0;
    int k = 0;
};
// The insert dialog's entries: `after` for "Insert after surface", else
// "Insert before surface"; the surface number's sign is dropped. Empty when
// refused: a surface outside 0..SurfaceCount, a negative or fractional count,
// or more than 100 surfaces in all.
std::optional<InsertRequest> ReadInsertRequest(const Design& d, bool after,
                                               const std::string& surface,
                                               const std::string& count);

// Inserts k plane, spherical, untilted surfaces in air after surface N and
// commits. Surfaces behind them, the image plane's decenter and tilt, and the
// stop (when it lies behind N) move back by k. Throws, changing nothing, when
// the work fails.
void InsertSurfaces(LensDataSheet& sheet, int N, int k);

// K consecutive surfaces from surface N.
struct DeleteRequest {
    int N = 0;
    int K = 1;
};
// The delete dialog's entries: one surface (`range` false, `single`) or the
// range `first` to `last`. Empty when refused: a surface outside
// 1..SurfaceCount, a fractional number, a range whose last surface lies in
// front of its first or beyond the design, or a deletion that would leave no
// surface.
std::optional<DeleteRequest> ReadDeleteRequest(const Design& d, bool range,
                                               const std::string& single, const std::string& first,
                                               const std::string& last);

// Deletes surfaces N .. N + K - 1 and commits. Surfaces behind them and the
// image plane's decenter and tilt move forward by K. A stop in front of the
// range keeps its surface; a deleted stop passes to the surface in front of
// the range (surface 1 when the range starts there). Throws, changing nothing,
// when the work fails.
void DeleteSurfaces(LensDataSheet& sheet, int N, int K);

} // namespace voran
