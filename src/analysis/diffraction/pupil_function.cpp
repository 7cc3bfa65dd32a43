#include "analysis/diffraction/pupil_function.h"

#include <algorithm>
#include <cmath>

#include "common/errors.h"
#include "common/parallel.h"

namespace voran {

namespace {

void RequireGrid(const WavefrontSample& w) {
    if (w.size <= 0) throw InputError("The pupil function needs a pupil grid, not a point list");
}

int TransformSizeFor(const WavefrontSample& w, const PsfSettings& s) {
    RequireGrid(w);
    return s.transformSize != 0 ? s.transformSize : 2 * w.size;
}

} // namespace

WavefrontSettings DiffractionSampling(int halfCount, int slot, double imageDistance,
                                      double imageRadius) {
    WavefrontSettings w;
    w.slot = slot;
    w.reference = ChiefReference::ExitPupilPlane;
    w.imageDistance = imageDistance;
    w.imageRadius = imageRadius;
    w.gridSize = 2 * halfCount;
    w.stopAtClip = true;
    return w;
}

namespace {

// Grid rows a thread takes at a time when placing the pupil and forming the
// intensity; fixed, so the partial sums do not depend on the thread count.
constexpr int kRowsPerChunk = 16;

// PlacePupilFunction, returning the cells that carry a phasor. Each grid
// row is cleared and filled by one thread.
int PlacePupil(const WavefrontSample& w, double beamRadius, int m, bool reversed,
               ComplexGrid& out) {
    RequireGrid(w);
    if (!IsPowerOfTwoSize(m)) throw FftLengthError(m);
    if (w.size > m)
        throw InputError("The pupil grid (" + std::to_string(w.size) +
                         " rows) is larger than the transform (" + std::to_string(m) + ")");
    if (!(w.wavelengthMm > 0)) throw MathError(MathFailure::DivisionByZero, "wavelength of 0");
    out.size = m;
    const std::size_t cells = static_cast<std::size_t>(m) * static_cast<std::size_t>(m);
    // Every cell is written below.
    out.re.resize(cells);
    out.im.resize(cells);
    const int offset = (m - w.size) / 2;
    const double r2 = beamRadius * beamRadius;
    constexpr double twoPi = 2 * 3.14159265358979;
    const int chunks = (m + kRowsPerChunk - 1) / kRowsPerChunk;
    std::vector<int> passing(static_cast<std::size_t>(chunks), 0);
    ParallelFor(m, kRowsPerChunk, [&](int firstRow, int endRow) {
        int count = 0;
        for (int e = firstRow; e < endRow; ++e) {
            double* re = out.re.data() + out.At(e, 0);
            double* im = out.im.data() + out.At(e, 0);
            std::fill(re, re + m, 0.0);
            std::fill(im, im + m, 0.0);
            const int i = reversed ? m - 1 - offset - e : e - offset; // the pupil row
            if (i < 0 || i >= w.size) continue;
            for (int j = 0; j < w.size; ++j) {
                const std::size_t c =
                    static_cast<std::size_t>(i) * static_cast<std::size_t>(w.size) +
                    static_cast<std::size_t>(j);
                // The sampler's mask marks a missing ray; an OPD of exactly 0 is a
                // perfect sample, not a hole.
                if (!w.valid[c] || r2 < w.x[c] * w.x[c] + w.y[c] * w.y[c]) continue;
                const double phase = twoPi * (w.opd[c] / w.wavelengthMm);
                const int f = reversed ? m - 1 - offset - j : offset + j;
                // sin and cos are never both 0: every placed cell counts.
                re[f] = std::sin(phase);
                im[f] = std::cos(phase);
                ++count;
            }
        }
        passing[static_cast<std::size_t>(firstRow / kRowsPerChunk)] = count;
    });
    int total = 0;
    for (const int c : passing)
        total += c;
    return total;
}

} // namespace

void PlacePupilFunction(const WavefrontSample& w, double beamRadius, int m, bool reversed,
                        ComplexGrid& out) {
    PlacePupil(w, beamRadius, m, reversed, out);
}

PointSpreadFunction FormPointSpreadFunction(const WavefrontSample& w, double beamRadius,
                                            const PsfSettings& s) {
    ComplexGrid grid;
    return FormPointSpreadFunction(w, beamRadius, s, grid);
}

PointSpreadFunction FormPointSpreadFunction(const WavefrontSample& w, double beamRadius,
                                            const PsfSettings& s, ComplexGrid& grid) {
    PointSpreadFunction psf;
    FormPointSpreadFunction(w, beamRadius, s, grid, psf);
    return psf;
}

void FormPointSpreadFunction(const WavefrontSample& w, double beamRadius, const PsfSettings& s,
                             ComplexGrid& grid, PointSpreadFunction& psf) {
    const int m = TransformSizeFor(w, s);
    const int passing = PlacePupil(w, beamRadius, m, true, grid);
    // The pupil's rows and columns (placed or reversed) are the only ones not 0.
    const int offset = (m - w.size) / 2;
    Fourier2d(grid, offset, w.size, offset, w.size);
    psf.size = m;
    psf.passing = passing;
    const auto side = static_cast<std::size_t>(m);
    psf.intensity.resize(side * side); // every cell is written below

    // |F|^2 with the quadrants swapped, zero frequency from (0, 0) to the
    // centre: each half row moves as a block. The extremes and the total go
    // with it, per chunk of rows, and the chunks are summed in row order.
    struct Part {
        double min, max, total;
    };
    const int h = m / 2;
    const auto half = static_cast<std::size_t>(h);
    const int chunks = (m + kRowsPerChunk - 1) / kRowsPerChunk;
    std::vector<Part> parts(static_cast<std::size_t>(chunks));
    ParallelFor(m, kRowsPerChunk, [&](int firstRow, int endRow) {
        Part part{0, 0, 0};
        for (int e = firstRow; e < endRow; ++e) {
            const std::size_t from = grid.At(e < h ? e + h : e - h, 0);
            const double* re = grid.re.data() + from;
            const double* im = grid.im.data() + from;
            double* to = psf.intensity.data() + grid.At(e, 0);
            for (std::size_t f = 0; f < half; ++f) {
                to[f] = re[half + f] * re[half + f] + im[half + f] * im[half + f];
                to[half + f] = re[f] * re[f] + im[f] * im[f];
            }
            if (e == firstRow) part.min = part.max = to[0];
            double lo = part.min, hi = part.max, sum = 0;
            for (std::size_t f = 0; f < side; ++f) {
                const double v = to[f];
                lo = v < lo ? v : lo;
                hi = v > hi ? v : hi;
                sum += v;
            }
            part.min = lo;
            part.max = hi;
            part.total += sum;
        }
        parts[static_cast<std::size_t>(firstRow / kRowsPerChunk)] = part;
    });
    psf.min = parts[0].min;
    psf.max = parts[0].max;
    psf.total = 0;
    for (const Part& p : parts) {
        psf.min = std::min(psf.min, p.min);
        psf.max = std::max(psf.max, p.max);
        psf.total += p.total;
    }
}

} // namespace voran
