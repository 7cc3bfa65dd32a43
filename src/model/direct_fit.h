// The dispersion series of a typed-index medium: n^2 = c1 + c2 x^2 + c3 x^-2 +
// c4 x^-4 + c5 x^-6 + c6 x^-8 with x the wavelength in millimetres, passed
// exactly through the indices typed at the design wavelengths (as many terms
// as typed indices, 1 to 6; the others 0). Its coefficients live in the
// design's `DirectCoef` row of the surface.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <utility>

#include "common/errors.h"
#include "model/design.h"

namespace voran {

// A fit refused because two of its lines are one wavelength: the system is
// singular, whatever the indices. `first` < `second` are the lines (1..6),
// numbered as the fit's rows.
class EqualLinesError : public MathError {
public:
    EqualLinesError(int first, int second);
    int first() const { return first_; }
    int second() const { return second_; }

private:
    int first_, second_;
};

// The square system of a fit; row k is the equation of typed index k, column j
// term j (index 0 unused). `DirectFitRhs`(k) is the square of typed index k.
struct DirectFitSystem {
    std::array<std::array<double, 7>, 7> DirectFitMatrix{};
    std::array<double, 7> DirectFitRhs{};
};

// Term j (1..6) of the series at x millimetres: 1, x^2, x^-2, x^-4, x^-6, x^-8.
double DirectTerm(int j, double x);

// The value of a surface's series at `wavelength` micrometres: the square root
// of the sum of the six terms. MathError for a negative sum or a wavelength 0.
double DirectSeriesIndex(const CheckedArray<double, 0, 6>& coef, double wavelength);

// The system for indices typed at `Wavelength`(1..m), m = indices.size() (1..6).
DirectFitSystem DirectFitRows(const Design& d, std::span<const double> indices);
// The same for indices at `wavelengths` (micrometres), one each.
DirectFitSystem DirectFitRows(std::span<const float> wavelengths, std::span<const double> indices);

// Solves rows and columns 1..m of `system` by Gauss-Jordan elimination with full
// pivoting and stores c1..cm in `DirectCoef`(surface, 1..m), 0 in the terms
// above m. Two equal rows (two typed indices at one wavelength, in any order
// of the lines) throw EqualLinesError, a MathError(DivisionByZero); a
// surface outside 0..102 or m outside 1..6 throws IndexError. On any failure
// `DirectCoef` is left as it was.
void SolveDirectFit(Design& d, int surface, int m, DirectFitSystem system);

// DirectFitRows and SolveDirectFit: fits the medium after `surface` through
// indices typed at the first indices.size() design wavelengths.
void FitDirectMedium(Design& d, int surface, std::span<const double> indices);

// Fits the series of `surface` again through the indices it holds at
// `Wavelength`(1..WavelengthCount), as a design file stored them: each line
// once, so a line repeated with the same index (lines made equal after the
// medium was typed) is one point, the fit has as many terms as different
// lines (one line gives a constant index), and the series passes through
// every stored index. A line repeated with another index, which no series
// passes through, leaves the surface with no series (`DirectCoef` cleared)
// and returns that pair of lines. Throws as FitDirectMedium for anything
// else (no line at all, a fit out of range); `DirectCoef` is then unchanged.
std::optional<std::pair<int, int>> FitStoredIndices(Design& d, int surface);

// Whether `surface` has a series: a row of zeros, which gives an index of 0
// at every wavelength, is none. A typed-index medium without one (its file
// held indices no series passes through) keeps the indices it holds until
// it is typed again: it is never given a zero index in their place.
bool HasDirectSeries(const Design& d, int surface);

// Whether any index slot of `surface` holds an index (not 0). A typed-index
// medium that holds none and has no series was never given indices: it reads
// 0 everywhere, as before it is typed.
bool HoldsTypedIndices(const Design& d, int surface);

// The refusals of a typed-index medium with no series, at `wavelength`
// micrometres: asked for its index where it holds none; a change of lines
// that would leave the index it holds there in no slot; a slot moved to a
// line where it holds two differing indices, of which it cannot pick one.
InputError NoDirectSeriesError(int surface, float wavelength);
InputError LostDirectIndexError(int surface, float wavelength);
InputError TwoDirectIndicesError(int surface, float wavelength);

// Stores values(1..count) in the index slots 1..count of `surface` and 0 in the
// slots above. Slot 5 keeps whole values (air, cleared slots) as whole numbers
// when `wholeNumbers` is set, and every cleared slot 5 as the whole number 0.
void WriteIndexSlots(Design& d, int surface, const std::array<double, 7>& values, int count,
                     bool wholeNumbers);

// The values EvalDirectFit writes into slots 1..WavelengthCount (3..6), without
// writing them. A surface with no series has indices only at the lines it
// holds them for: `heldAt`(k) is the line its slot k was computed at (the
// wavelength table before a change; by default the design's own lines). A
// slot whose line is unchanged keeps its own index; a moved one takes the
// index held at its new line. Every index held must still stand in a slot at
// its line. Unless the surface holds none at all, a change that loses one
// (a line moved away, a smaller count) throws LostDirectIndexError, a moved
// slot whose line holds two differing indices TwoDirectIndicesError, and one
// whose line holds none (a line added or changed since) NoDirectSeriesError.
std::array<double, 7> DirectSlotValues(const Design& d, int surface);
std::array<double, 7> DirectSlotValues(const Design& d, int surface,
                                       const CheckedArray<float, 1, 10>& heldAt);

// Writes the series of `surface` at `Wavelength`(1..WavelengthCount) into its
// index slots, rounded to 8 decimals, and 0 into the slots above the count.
// The sign is + when the slot-1 index is above 0, else - (a slot-1 index of 0
// gives negative values). Does nothing unless WavelengthCount is 3..6. All
// slots are computed before any is written, so a MathError changes nothing.
void EvalDirectFit(Design& d, int surface);

} // namespace voran
