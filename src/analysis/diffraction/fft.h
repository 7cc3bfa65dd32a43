// The fast Fourier transform of the diffraction analyses: an iterative
// radix-2 transform with the positive exponent and no scaling, in one
// dimension and over a square complex grid. Twiddles come from exact tables
// per length, built once and shared read-only; every call owns its data.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace voran {

// The longest transform taken, in one dimension and per side of a grid.
constexpr long kMaxFftLength = 65536;

// True exactly when n is a power of two from 2 to kMaxFftLength.
bool IsPowerOfTwoSize(long n);

// X(m) = sum over k of x(k) exp(+2 pi i k m / n), m = 0 .. n - 1, unscaled,
// with n the length of the spans (all four equal). The input is left as it
// is; the output may not overlap it. Throws FftLengthError for a length that
// IsPowerOfTwoSize refuses and std::invalid_argument for spans of unequal
// length.
void Fourier(std::span<const double> inRe, std::span<const double> inIm, std::span<double> outRe,
             std::span<double> outIm);

// A square grid of complex values, row-major: element (e, f), e the row
// (first index), f the column, lies at e * size + f.
struct ComplexGrid {
    int size = 0;
    std::vector<double> re, im;

    ComplexGrid() = default;
    explicit ComplexGrid(int n)
        : size(n), re(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0),
          im(re.size(), 0.0) {}
    std::size_t At(int e, int f) const {
        return static_cast<std::size_t>(e) * static_cast<std::size_t>(size) +
               static_cast<std::size_t>(f);
    }
};

// Transforms the grid in place along both indices (the 1-D transform above
// on every column, then on every row). The columns and rows run on every
// core; the result has the bits of a run on one. Throws FftLengthError for
// a side that IsPowerOfTwoSize refuses (the grid is then unchanged) and
// std::invalid_argument when the arrays do not hold size^2 values.
void Fourier2d(ComplexGrid& grid);
// The same for a grid whose values all lie in columns firstColumn ..
// firstColumn + columnCount - 1 (a zero-padded pupil): the other columns
// transform to 0 along the first index, so that pass skips them. The result
// has the values of the full transform. Throws as above, and
// std::invalid_argument for columns outside the grid.
void Fourier2d(ComplexGrid& grid, int firstColumn, int columnCount);
// The same for values that all lie in rows firstRow .. firstRow + rowCount
// - 1 of those columns. Both passes skip the work on what is known to be 0
// (a window at most a quarter of the side skips the first two stages of
// every line); the values are those of the full transform (zeros aside,
// whose sign may differ). Throws as above, and std::invalid_argument for
// rows outside the grid.
void Fourier2d(ComplexGrid& grid, int firstRow, int rowCount, int firstColumn, int columnCount);

// Rows firstRow .. firstRow + rowCount - 1 of a transformed grid, turned:
// the value of row firstRow + i, column f at re[f * rowCount + i] (and im).
struct TransformedRows {
    int firstRow = 0, rowCount = 0;
    const double* re = nullptr;
    const double* im = nullptr;
};
// The transform of the window form above, but each chunk of rows of the
// result (16 rows, or the whole grid when it has fewer) goes to `use` as it
// is done, on any core, instead of back into the grid; the grid is left as
// scratch. For a caller that reduces the result at once (the PSF's
// intensity): the transform is not stored and read again.
void Fourier2dRows(ComplexGrid& grid, int firstRow, int rowCount, int firstColumn,
                   int columnCount, const std::function<void(const TransformedRows&)>& use);

} // namespace voran
