// The dispersion series of a typed-index medium: n^2 = c1 + c2 x^2 + c3 x^-2 +
// c4 x^-4 + c5 x^-6 + c6 x^-8 with x the wavelength in millimetres, passed
// exactly through the indices typed at the design wavelengths (as many terms
// as typed indices, 1 to 6; the others 0). Its coefficients live in the
// design's `DirectCoef` row of the surface.
#pragma once

#include <array>
#include <span>

#include "model/design.h"

namespace voran {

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

// Solves rows and columns 1..m of `system` by Gauss-Jordan elimination with full
// pivoting and stores c1..cm in `DirectCoef`(surface, 1..m), 0 in the terms
// above m. A singular system (two typed indices at one wavelength, in any
// order of the lines) throws MathError(DivisionByZero); a surface outside 0..102 or m outside 1..6
// throws IndexError. On any failure `DirectCoef` is left as it was.
void SolveDirectFit(Design& d, int surface, int m, DirectFitSystem system);

// DirectFitRows and SolveDirectFit: fits the medium after `surface` through
// indices typed at the first indices.size() design wavelengths.
void FitDirectMedium(Design& d, int surface, std::span<const double> indices);

// Stores values(1..count) in the index slots 1..count of `surface` and 0 in the
// slots above. Slot 5 keeps whole values (air, cleared slots) as whole numbers
// when `wholeNumbers` is set, and every cleared slot 5 as the whole number 0.
void WriteIndexSlots(Design& d, int surface, const std::array<double, 7>& values, int count,
                     bool wholeNumbers);

// The values EvalDirectFit writes into slots 1..WavelengthCount (3..6), without
// writing them.
std::array<double, 7> DirectSlotValues(const Design& d, int surface);

// Writes the series of `surface` at `Wavelength`(1..WavelengthCount) into its
// index slots, rounded to 8 decimals, and 0 into the slots above the count.
// The sign is + when the slot-1 index is above 0, else - (a slot-1 index of 0
// gives negative values). Does nothing unless WavelengthCount is 3..6. All
// slots are computed before any is written, so a MathError changes nothing.
void EvalDirectFit(Design& d, int surface);

} // namespace voran
