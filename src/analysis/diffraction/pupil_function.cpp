#include "analysis/diffraction/pupil_function.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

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
    w.measureShape = true;
    return w;
}

namespace {

// Grid rows a thread takes at a time when placing the pupil and forming the
// intensity; fixed, so the partial sums do not depend on the thread count.
// The intensity's chunks are those in which Fourier2dRows hands the rows over.
constexpr int kRowsPerChunk = 16;

// Whether sample c carries a phasor: its ray passed and it lies inside the
// beam (no tolerance).
bool Placed(const WavefrontSample& w, std::size_t c, double r2) {
    return w.valid[c] && !(r2 < w.x[c] * w.x[c] + w.y[c] * w.y[c]);
}

} // namespace

double ShareOfSteepSamples(const WavefrontSample& w, double beamRadius, double stepWaves) {
    RequireGrid(w);
    if (!(w.wavelengthMm > 0)) throw MathError(MathFailure::DivisionByZero, "wavelength of 0");
    const auto n = static_cast<std::size_t>(w.size);
    const double r2 = beamRadius * beamRadius;
    const double limit = stepWaves * w.wavelengthMm;
    // The steps are taken about their mean along rows and along columns: a
    // tilt moves the whole image round the periodic transform and folds
    // none of it into itself.
    double along[2] = {0, 0};
    long pairs[2] = {0, 0};
    auto pair = [&](std::size_t c, std::size_t next) { return Placed(w, c, r2) && Placed(w, next, r2); };
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t c = i * n + j;
            if (j + 1 < n && pair(c, c + 1)) {
                along[0] += w.opd[c + 1] - w.opd[c];
                ++pairs[0];
            }
            if (i + 1 < n && pair(c, c + n)) {
                along[1] += w.opd[c + n] - w.opd[c];
                ++pairs[1];
            }
        }
    const double tilt[2] = {pairs[0] > 0 ? along[0] / double(pairs[0]) : 0,
                            pairs[1] > 0 ? along[1] / double(pairs[1]) : 0};
    std::vector<char> steep(n * n, 0);
    long placed = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t c = i * n + j;
            if (!Placed(w, c, r2)) continue;
            ++placed;
            // A steep step marks both samples: the ray between them lands far.
            if (j + 1 < n && Placed(w, c + 1, r2) &&
                std::fabs(w.opd[c + 1] - w.opd[c] - tilt[0]) > limit)
                steep[c] = steep[c + 1] = 1;
            if (i + 1 < n && Placed(w, c + n, r2) &&
                std::fabs(w.opd[c + n] - w.opd[c] - tilt[1]) > limit)
                steep[c] = steep[c + n] = 1;
        }
    if (placed == 0) return 0;
    long count = 0;
    for (const char s : steep)
        count += s;
    return static_cast<double>(count) / static_cast<double>(placed);
}

double LightNearTransformEdge(const WavefrontSample& w, double beamRadius) {
    RequireGrid(w);
    // On the coarsest grids the margin takes at most three quarters of the
    // half-span.
    const double step = std::max(0.5 - kEdgeMarginLambdaF / w.size, 0.125);
    return ShareOfSteepSamples(w, beamRadius, step);
}

namespace {

bool Holds(const WavefrontSample& w, double nearEdge) {
    return nearEdge <= kMostLightNearEdge && std::fabs(w.shapeError) <= kMostShapeError;
}

} // namespace

bool GridHoldsImage(const WavefrontSample& w, double beamRadius) {
    return Holds(w, LightNearTransformEdge(w, beamRadius));
}

int SampleFinerGridHoldingImage(const Design& d, WavefrontSettings w, double beamRadius,
                                int largestRows, WavefrontSample& sample) {
    w.progress = nullptr;
    for (int rows = 2 * w.gridSize; rows <= largestRows; rows *= 2) {
        w.gridSize = rows;
        try {
            SampleWavefront(d, w, sample);
        } catch (const std::exception&) {
            continue; // no figure comes from this grid either
        }
        if (GridHoldsImage(sample, beamRadius)) return rows;
    }
    return 0;
}

namespace {

// PlacePupilFunction, returning the cells that carry a phasor. Each grid
// row is cleared and filled by one thread; without `wholeGrid` only the
// pupil's square is, and the cells around it are left as they were.
int PlacePupil(const WavefrontSample& w, double beamRadius, int m, bool reversed, ComplexGrid& out,
               bool wholeGrid = true) {
    RequireGrid(w);
    if (!IsPowerOfTwoSize(m)) throw FftLengthError(m);
    if (w.size > m)
        throw InputError("The pupil grid (" + std::to_string(w.size) +
                         " rows) is larger than the transform (" + std::to_string(m) + ")");
    if (!(w.wavelengthMm > 0)) throw MathError(MathFailure::DivisionByZero, "wavelength of 0");
    // A grid too coarse for its image gives no figure at all.
    const double nearEdge = LightNearTransformEdge(w, beamRadius);
    if (!Holds(w, nearEdge)) throw PupilGridTooCoarse(w.size, nearEdge);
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
            const int i = reversed ? m - 1 - offset - e : e - offset; // the pupil row
            const bool inside = i >= 0 && i < w.size;
            if (wholeGrid) {
                std::fill(re, re + m, 0.0);
                std::fill(im, im + m, 0.0);
            } else if (inside) {
                std::fill(re + offset, re + offset + w.size, 0.0);
                std::fill(im + offset, im + offset + w.size, 0.0);
            }
            if (!inside) continue;
            for (int j = 0; j < w.size; ++j) {
                const std::size_t c =
                    static_cast<std::size_t>(i) * static_cast<std::size_t>(w.size) +
                    static_cast<std::size_t>(j);
                // The sampler's mask marks a missing ray; an OPD of exactly 0 is a
                // perfect sample, not a hole.
                if (!Placed(w, c, r2)) continue;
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
    // Only the pupil's square is read by the transform below.
    const int passing = PlacePupil(w, beamRadius, m, true, grid, false);
    psf.size = m;
    psf.passing = passing;
    psf.formedRows = w.size;
    psf.shareKept = 1;
    psf.transformSize = m;
    const auto side = static_cast<std::size_t>(m);
    psf.intensity.resize(side * side); // every cell is written below

    // |F|^2 with the quadrants swapped, zero frequency from (0, 0) to the
    // centre, formed from each chunk of transformed rows as it comes: the
    // chunk of rows r0 .. r0 + 15 is the chunk of intensity rows from
    // r0 + m/2 (mod m). The extremes and the total go with it, per chunk of
    // rows, and the chunks are summed in row order.
    struct Part {
        double min, max, total;
    };
    const int h = m / 2;
    const auto half = static_cast<std::size_t>(h);
    const int chunks = (m + kRowsPerChunk - 1) / kRowsPerChunk;
    std::vector<Part> parts(static_cast<std::size_t>(chunks));
    // The pupil's rows and columns (placed or reversed) are the only ones not 0.
    const int offset = (m - w.size) / 2;
    Fourier2dRows(grid, offset, w.size, offset, w.size, [&](const TransformedRows& t) {
        const int firstRow = t.rowCount == m ? 0 : (t.firstRow + h) % m;
        const int endRow = firstRow + t.rowCount;
        // Transformed row t.firstRow + i is intensity row (t.firstRow + i +
        // h) mod m, column c intensity column (c + h) mod m: column by column,
        // so that the turned rows are read in the order they lie.
        const auto turned = static_cast<std::size_t>(t.rowCount); // at most kRowsPerChunk
        double* to[kRowsPerChunk];
        for (std::size_t i = 0; i < turned; ++i)
            to[i] = psf.intensity.data() + grid.At((t.firstRow + static_cast<int>(i) + h) % m, 0);
        for (std::size_t c = 0; c < side; ++c) {
            const std::size_t f = (c + half) % side;
            const double* re = t.re + c * turned;
            const double* im = t.im + c * turned;
            for (std::size_t i = 0; i < turned; ++i)
                to[i][f] = re[i] * re[i] + im[i] * im[i];
        }
        // Each row summed from its first cell to its last, the rows' sums
        // added in row order; up to four rows walked side by side, so that
        // their sums (and extremes) are independent chains.
        const double* rows = psf.intensity.data();
        Part part{rows[grid.At(firstRow, 0)], rows[grid.At(firstRow, 0)], 0};
        for (int e = firstRow; e < endRow; e += 4) {
            const int count = std::min(4, endRow - e);
            const double* p[4];
            for (int j = 0; j < 4; ++j)
                p[j] = rows + grid.At(e + std::min(j, count - 1), 0);
            // Element j of each is row e + j, named one by one so that they
            // stay in registers.
            double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
            double lo0 = part.min, lo1 = lo0, lo2 = lo0, lo3 = lo0;
            double hi0 = part.max, hi1 = hi0, hi2 = hi0, hi3 = hi0;
            for (std::size_t f = 0; f < side; ++f) {
                const double v0 = p[0][f], v1 = p[1][f], v2 = p[2][f], v3 = p[3][f];
                lo0 = v0 < lo0 ? v0 : lo0;
                lo1 = v1 < lo1 ? v1 : lo1;
                lo2 = v2 < lo2 ? v2 : lo2;
                lo3 = v3 < lo3 ? v3 : lo3;
                hi0 = v0 > hi0 ? v0 : hi0;
                hi1 = v1 > hi1 ? v1 : hi1;
                hi2 = v2 > hi2 ? v2 : hi2;
                hi3 = v3 > hi3 ? v3 : hi3;
                s0 += v0;
                s1 += v1;
                s2 += v2;
                s3 += v3;
            }
            const double lo[4] = {lo0, lo1, lo2, lo3}, hi[4] = {hi0, hi1, hi2, hi3};
            const double sum[4] = {s0, s1, s2, s3};
            for (int j = 0; j < count; ++j) {
                part.min = std::min(part.min, lo[j]);
                part.max = std::max(part.max, hi[j]);
                part.total += sum[j];
            }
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

void FormPointSpreadFunctionOfImage(const Design& d, const WavefrontSettings& sampling,
                                    double beamRadius, int largestRows, const PsfSettings& s,
                                    WavefrontSample& sample, ComplexGrid& grid,
                                    PointSpreadFunction& out) {
    const int m = TransformSizeFor(sample, s);
    try {
        FormPointSpreadFunction(sample, beamRadius, s, grid, out);
        return;
    } catch (const PupilGridTooCoarse&) {
        const int rows = sample.size;
        const int finer = SampleFinerGridHoldingImage(d, sampling, beamRadius, largestRows, sample);
        if (finer == 0) throw;
        // A pupil pitch 1/k as wide in a transform k times as wide: the same
        // pitch in the image over k times the span.
        PsfSettings wide = s;
        wide.transformSize = m * (finer / rows);
        PointSpreadFunction whole;
        whole.intensity.swap(out.intensity);
        FormPointSpreadFunction(sample, beamRadius, wide, grid, whole);
        // The middle m x m, zero frequency at (m/2, m/2) as in the chosen grid's own.
        const auto side = static_cast<std::size_t>(m);
        const auto from = static_cast<std::size_t>((whole.size - m) / 2);
        const auto wholeSide = static_cast<std::size_t>(whole.size);
        out.size = m;
        out.passing = whole.passing;
        out.formedRows = whole.formedRows;
        out.transformSize = whole.transformSize;
        out.intensity.resize(side * side);
        out.min = out.max = whole.intensity[from * wholeSide + from];
        out.total = 0;
        for (std::size_t i = 0; i < side; ++i) {
            const double* row = whole.intensity.data() + (from + i) * wholeSide + from;
            double* to = out.intensity.data() + i * side;
            double sum = 0;
            for (std::size_t j = 0; j < side; ++j) {
                to[j] = row[j];
                out.min = std::min(out.min, row[j]);
                out.max = std::max(out.max, row[j]);
                sum += row[j];
            }
            out.total += sum;
        }
        out.shareKept = whole.total > 0 ? out.total / whole.total : 1;
    }
}

namespace {

// The phasors of the placed samples, e^(i 2 pi W), row-major; 0 elsewhere.
// Up to a constant factor and a conjugation (which leave the intensity as
// it is), the transform at the cell (u, v) of a PSF of transform side T is
// the sum of phasor(r, c) e^(2 pi i (k r + l c) / T), k = u - size / 2 and
// l = v - size / 2 (the reversed placing and the centring undone), and the
// sum takes any k and l between the cells too.
struct PupilPhasors {
    int rows = 0;
    std::vector<double> re, im;
};

PupilPhasors PhasorsOf(const WavefrontSample& w, double beamRadius) {
    RequireGrid(w);
    if (!(w.wavelengthMm > 0)) throw MathError(MathFailure::DivisionByZero, "wavelength of 0");
    PupilPhasors p;
    p.rows = w.size;
    const std::size_t cells = static_cast<std::size_t>(w.size) * static_cast<std::size_t>(w.size);
    p.re.assign(cells, 0.0);
    p.im.assign(cells, 0.0);
    const double r2 = beamRadius * beamRadius;
    for (std::size_t c = 0; c < cells; ++c) {
        if (!Placed(w, c, r2)) continue;
        const double phase = 2 * std::numbers::pi * (w.opd[c] / w.wavelengthMm);
        p.re[c] = std::cos(phase);
        p.im[c] = std::sin(phase);
    }
    return p;
}

// Points per side of each lattice of the search, and its stages: each
// lattice spans the last one's spacing either side of its highest point.
constexpr int kPeakPoints = 7;
constexpr int kPeakStages = 4;
// Local maxima searched about, highest first.
constexpr int kPeakCandidates = 8;
// A point of the first lattice lies within a sixth of a cell of the
// highest point about it, where the image falls by less than this share of
// its peak: a lower one cannot come out highest.
constexpr double kPeakPruning = 0.9;

// The highest intensity on the kPeakPoints x kPeakPoints lattice of
// spacing `spacing` cells centred on (k, l), and where it lies.
struct PeakPoint {
    double value, k, l;
};
PeakPoint HighestAbout(const PupilPhasors& p, int transformSize, double k, double l,
                       double spacing) {
    const int n = p.rows;
    const auto side = static_cast<std::size_t>(n);
    constexpr int half = kPeakPoints / 2;
    const double turn = 2 * std::numbers::pi / transformSize;
    // e^(2 pi i l_b c / T) for each column frequency l_b.
    std::vector<double> colRe(kPeakPoints * side), colIm(colRe.size());
    for (int b = 0; b < kPeakPoints; ++b)
        for (std::size_t c = 0; c < side; ++c) {
            const double a = turn * (l + (b - half) * spacing) * static_cast<double>(c);
            colRe[static_cast<std::size_t>(b) * side + c] = std::cos(a);
            colIm[static_cast<std::size_t>(b) * side + c] = std::sin(a);
        }
    std::array<PeakPoint, kPeakPoints> best{};
    ParallelFor(kPeakPoints, 1, [&](int first, int end) {
        std::vector<double> sumRe(side), sumIm(side);
        for (int a = first; a < end; ++a) {
            const double ka = k + (a - half) * spacing;
            // The sum down each column at the row frequency k_a.
            std::fill(sumRe.begin(), sumRe.end(), 0.0);
            std::fill(sumIm.begin(), sumIm.end(), 0.0);
            for (int r = 0; r < n; ++r) {
                const double angle = turn * ka * r;
                const double wr = std::cos(angle), wi = std::sin(angle);
                const double* re = p.re.data() + static_cast<std::size_t>(r) * side;
                const double* im = p.im.data() + static_cast<std::size_t>(r) * side;
                for (std::size_t c = 0; c < side; ++c) {
                    sumRe[c] += wr * re[c] - wi * im[c];
                    sumIm[c] += wr * im[c] + wi * re[c];
                }
            }
            PeakPoint top{-1, ka, l};
            for (int b = 0; b < kPeakPoints; ++b) {
                const double* cr = colRe.data() + static_cast<std::size_t>(b) * side;
                const double* ci = colIm.data() + static_cast<std::size_t>(b) * side;
                double re = 0, im = 0;
                for (std::size_t c = 0; c < side; ++c) {
                    re += sumRe[c] * cr[c] - sumIm[c] * ci[c];
                    im += sumRe[c] * ci[c] + sumIm[c] * cr[c];
                }
                const double v = re * re + im * im;
                if (v > top.value) top = {v, ka, l + (b - half) * spacing};
            }
            best[static_cast<std::size_t>(a)] = top;
        }
    });
    PeakPoint top = best[0];
    for (const PeakPoint& q : best)
        if (q.value > top.value) top = q;
    return top;
}

} // namespace

double PointSpreadFunctionPeak(const WavefrontSample& w, double beamRadius,
                               const PointSpreadFunction& psf) {
    const int m = psf.size;
    const auto side = static_cast<std::size_t>(m);
    if (m <= 0 || psf.intensity.size() != side * side) return 0;
    double largest = 0;
    for (const double v : psf.intensity)
        largest = std::max(largest, v);
    if (!(largest > 0)) return largest;
    // The cells at least as high as their eight neighbours and as a quarter
    // of the largest: a peak between the cells reads no lower than that at
    // its nearest cells.
    struct Cell {
        double value;
        int u, v;
    };
    std::vector<Cell> cells;
    auto at = [&](int u, int v) {
        return psf.intensity[static_cast<std::size_t>(u) * side + static_cast<std::size_t>(v)];
    };
    for (int u = 0; u < m; ++u)
        for (int v = 0; v < m; ++v) {
            const double x = at(u, v);
            if (x < largest / 4) continue;
            bool highest = true;
            for (int du = -1; du <= 1 && highest; ++du)
                for (int dv = -1; dv <= 1; ++dv) {
                    const int a = u + du, b = v + dv;
                    if (a < 0 || a >= m || b < 0 || b >= m || (du == 0 && dv == 0)) continue;
                    if (at(a, b) > x) {
                        highest = false;
                        break;
                    }
                }
            if (highest) cells.push_back({x, u, v});
        }
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b) { return a.value > b.value; });
    if (cells.size() > kPeakCandidates) cells.resize(kPeakCandidates);
    const PupilPhasors phasors = PhasorsOf(w, beamRadius);
    const int transform = psf.transformSize > 0 ? psf.transformSize : m;
    // The first lattice spans a cell either side of each; only those that
    // come within kPeakPruning of the highest found on it go on.
    double spacing = 2.0 / (kPeakPoints - 1);
    std::vector<PeakPoint> found;
    double best = largest;
    for (const Cell& c : cells) {
        const PeakPoint at{c.value, static_cast<double>(c.u - m / 2),
                           static_cast<double>(c.v - m / 2)};
        const PeakPoint q = HighestAbout(phasors, transform, at.k, at.l, spacing);
        found.push_back(q.value > at.value ? q : at);
        best = std::max(best, found.back().value);
    }
    double peak = best;
    for (PeakPoint at : found) {
        if (at.value < kPeakPruning * best) continue;
        double finer = spacing;
        for (int stage = 1; stage < kPeakStages; ++stage) {
            finer *= 2.0 / (kPeakPoints - 1);
            const PeakPoint q = HighestAbout(phasors, transform, at.k, at.l, finer);
            if (q.value > at.value) at = q;
        }
        peak = std::max(peak, at.value);
    }
    return peak;
}

} // namespace voran
