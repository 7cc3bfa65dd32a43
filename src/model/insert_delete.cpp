/*
 * Turns the text typed into the insert and delete dialogs into checked requests, and carries such
 * requests out on a lens data sheet. The readers answer with an empty optional on bad input, while
 * the operations check their numbers again and throw. Both operations note the stop surface first,
 * then give ShiftSurfaces the new surface count and a callback. That callback rewrites the rows
 * from a snapshot of the old design, moves the image plane, clears what lies above it and finally
 * places the stop mark.
 */
#include "model/insert_delete.h"

#include <cmath>

#include "common/errors.h"
#include "common/number_text.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "model/surface_shift.h"

namespace voran {

// A text that makes Val throw is answered like a fraction: empty, with no exception passed on. The
// limit of 1e6 also keeps later sums of such numbers within int.
std::optional<int> WholeNumberOf(const std::string& text) {
    double v = 0;
    try {
        v = Val(text);
    } catch (const MathError&) {
        return std::nullopt;
    }
    // Far beyond any surface number, yet safe to convert.
    if (v != std::floor(v) || std::fabs(v) > 1e6) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<InsertRequest> ReadInsertRequest(const Design& d, bool after,
                                               const std::string& surface,
                                               const std::string& count) {
    const std::optional<int> number = WholeNumberOf(surface);
    const std::optional<int> k = WholeNumberOf(count);
    if (!number || !k) return std::nullopt;
    // Both choices are reduced to "after N": before surface 3 and after surface 2 both give N = 2.
    // Before surface 0 gives -1 and is refused.
    const int N = std::abs(*number) - (after ? 0 : 1);
    if (N < 0 || N > d.SurfaceCount) return std::nullopt;
    if (*k < 0 || d.SurfaceCount + *k > kMaxSurfaces) return std::nullopt;
    return InsertRequest{N, *k};
}

void InsertSurfaces(LensDataSheet& sheet, int N, int k) {
    const int n = sheet.design().SurfaceCount;
    if (N < 0 || N > n || k < 0) throw InputError("no such insertion");
    // Read before the shift, while the grid still carries the old numbering.
    const int stop = CurrentStopSurface(sheet.design(), sheet.MSFlexGrid1);
    ShiftSurfaces(sheet, n + k, [&](ShiftWork& w) {
        Design& d = w.design;
        TextTable& g = w.grid;
        // The moves below read old rows from here because d is overwritten as they go. With n = 5,
        // N = 2 and k = 2, row 5 is filled from old row 3 before old row 5 is needed for row 7.
        const SurfaceSnapshot snap = sheet.design();

        for (int r = 1; r <= N; ++r)
            KeepSurfaceRow(d, g, r);

        // Object space is air that no mirror has turned.
        const bool negative = N > 0 && d.SurfaceIndexWL1[N] <= 0;
        for (int j = 1; j <= k; ++j) {
            const int r = N + j;
            d.MediumSource[r] = negative ? 1 : 0;
            // A plane of thickness 0 with the half-diameter of the surface
            // that had this number, else of surface N.
            SurfaceRow row;
            const Tagged& own = d.HalfDiameter[r];
            const bool none = own.isEmpty() || (own.isNumber() && own.toNumber() == 0);
            row.halfDiameter = d.HalfDiameter[none ? N : r];
            row.medium = d.MediumSource[r];
            WriteSurfaceRow(g, r, row);
            d.DecenterY[r] = d.DecenterX[r] = 0;
            d.TraceTiltA[r] = d.TraceTiltB[r] = d.TiltA[r] = d.TiltB[r] = 0;
            d.TiltOrder[r] = 1;
            d.SurfaceType[r] = 1;
            d.Conic[r] = d.CoefA2[r] = d.CoefA4[r] = d.CoefA6[r] = d.CoefA8[r] = 0;
        }

        for (int t = N + k + 1; t <= n + k; ++t)
            MoveSurfaceRow(d, g, snap, t - k, t);
        MoveImagePlane(d, snap, n, n + k);
        ClearAboveImage(d, n + k, 100, 1);

        // A stop at N or in front of it keeps its number; 0 fails this test too.
        if (stop > N) MoveStopMark(d, g, stop, stop + k);
    });
}

std::optional<DeleteRequest> ReadDeleteRequest(const Design& d, bool range,
                                               const std::string& single, const std::string& first,
                                               const std::string& last) {
    const int n = d.SurfaceCount;
    int N = 0, K = 1;
    if (!range) {
        const std::optional<int> s = WholeNumberOf(single);
        if (!s) return std::nullopt;
        N = *s;
    } else {
        const std::optional<int> a = WholeNumberOf(first), b = WholeNumberOf(last);
        if (!a || !b) return std::nullopt;
        N = *a;
        K = *b - *a + 1;
    }
    // With 6 surfaces, the range 3 to 4 gives N = 3 and K = 2 and passes, while 4 to 3 gives K = 0
    // and is refused. Unlike the insert entries, a negative number is not turned positive.
    if (N <= 0 || N > n || K <= 0 || N + K - 1 > n) return std::nullopt;
    // At least one surface stays.
    if (K >= n) return std::nullopt;
    return DeleteRequest{N, K};
}

void DeleteSurfaces(LensDataSheet& sheet, int N, int K) {
    const int n = sheet.design().SurfaceCount;
    if (N < 1 || K < 1 || N + K - 1 > n || K >= n) throw InputError("no such deletion");
    const int stop = CurrentStopSurface(sheet.design(), sheet.MSFlexGrid1);
    ShiftSurfaces(sheet, n - K, [&](ShiftWork& w) {
        Design& d = w.design;
        TextTable& g = w.grid;
        const SurfaceSnapshot snap = sheet.design();

        for (int r = 1; r <= N - 1; ++r)
            KeepSurfaceRow(d, g, r);
        // With n = 6, N = 3 and K = 2, rows 3 and 4 are filled from old rows 5 and 6.
        for (int t = N; t <= n - K; ++t)
            MoveSurfaceRow(d, g, snap, t + K, t);
        MoveImagePlane(d, snap, n, n - K);
        ClearAboveImage(d, n - K, 102, 0);

        if (stop == 0) return;
        if (stop < N) {
            MoveStopMark(d, g, stop, stop); // in front of the range: it stays
        } else if (stop > N + K - 1) {
            // With surfaces 3 and 4 deleted, a stop at 5 becomes 3.
            MoveStopMark(d, g, stop, stop - K);
        } else {
            MoveStopMark(d, g, stop, N > 1 ? N - 1 : 1); // the stop itself is deleted
        }
    });
}

} // namespace voran
