#include "analysis/wavefront/zernike_fit.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "analysis/wavefront/wavefront_sampler.h"
#include "common/errors.h"
#include "common/parallel.h"

namespace voran {

namespace {

// The 37 terms at (x, y) into z[0] .. z[36]; T a double or a vector of
// points, each lane seeing the operations a double would.
template <class T, class Terms>
inline __attribute__((always_inline)) void TermsAt(const T& x, const T& y, Terms& z) {
    const T r2 = x * x + y * y;
    // r^m cos(mt) and r^m sin(mt) by the angle-addition recurrence.
    const T c1 = x, s1 = y;
    const T c2 = x * c1 - y * s1, s2 = x * s1 + y * c1;
    const T c3 = x * c2 - y * s2, s3 = x * s2 + y * c2;
    const T c4 = x * c3 - y * s3, s4 = x * s3 + y * c3;
    const T c5 = x * c4 - y * s4, s5 = x * s4 + y * c4;
    // Radial factors in r2, Horner's form.
    const T r31 = 3 * r2 - 2;
    const T r51 = (10 * r2 - 12) * r2 + 3;
    const T r71 = ((35 * r2 - 60) * r2 + 30) * r2 - 4;
    const T r91 = (((126 * r2 - 280) * r2 + 210) * r2 - 60) * r2 + 5;
    const T r42 = 4 * r2 - 3;
    const T r62 = (15 * r2 - 20) * r2 + 6;
    const T r82 = ((56 * r2 - 105) * r2 + 60) * r2 - 10;
    const T r53 = 5 * r2 - 4;
    const T r73 = (21 * r2 - 30) * r2 + 10;
    const T r64 = 6 * r2 - 5;
    z[0] = T{} + 1;
    z[1] = c1;
    z[2] = s1;
    z[3] = 2 * r2 - 1;
    z[4] = c2;
    z[5] = s2;
    z[6] = r31 * c1;
    z[7] = r31 * s1;
    z[8] = (6 * r2 - 6) * r2 + 1;
    z[9] = c3;
    z[10] = s3;
    z[11] = r42 * c2;
    z[12] = r42 * s2;
    z[13] = r51 * c1;
    z[14] = r51 * s1;
    z[15] = ((20 * r2 - 30) * r2 + 12) * r2 - 1;
    z[16] = c4;
    z[17] = s4;
    z[18] = r53 * c3;
    z[19] = r53 * s3;
    z[20] = r62 * c2;
    z[21] = r62 * s2;
    z[22] = r71 * c1;
    z[23] = r71 * s1;
    z[24] = (((70 * r2 - 140) * r2 + 90) * r2 - 20) * r2 + 1;
    z[25] = c5;
    z[26] = s5;
    z[27] = r64 * c4;
    z[28] = r64 * s4;
    z[29] = r73 * c3;
    z[30] = r73 * s3;
    z[31] = r82 * c2;
    z[32] = r82 * s2;
    z[33] = r91 * c1;
    z[34] = r91 * s1;
    z[35] = ((((252 * r2 - 630) * r2 + 560) * r2 - 210) * r2 + 30) * r2 - 1;
    z[36] = (((((924 * r2 - 2772) * r2 + 3150) * r2 - 1680) * r2 + 420) * r2 - 42) * r2 + 1;
}

} // namespace

void ZernikeTerms(double x, double y, ZernikeTermValues& z) { TermsAt(x, y, z); }

double ZernikeTerm(int k, double x, double y) {
    if (k < 0 || k >= kZernikeTerms) return 0;
    ZernikeTermValues z;
    ZernikeTerms(x, y, z);
    return z[static_cast<std::size_t>(k)];
}

void SolveGaussJordan(std::vector<double>& a, std::vector<double>& b, int n, double relativePivot) {
    if (n < 1 || a.size() < static_cast<std::size_t>(n) * static_cast<std::size_t>(n) ||
        b.size() < static_cast<std::size_t>(n))
        throw InputError("Linear system of order " + std::to_string(n) + " without its matrix");
    const auto N = static_cast<std::size_t>(n);
    auto at = [&](std::size_t r, std::size_t c) -> double& { return a[r * N + c]; };
    double largest = 0;
    for (std::size_t e = 0; e < N * N; ++e)
        largest = std::max(largest, std::fabs(a[e]));
    // Relative to the matrix: a pivot lost in the rounding of the others
    // would give coefficients of no meaning rather than a failure.
    const double threshold = relativePivot * largest;
    std::vector<char> used(N, 0);
    for (std::size_t step = 0; step < N; ++step) {
        double big = -1;
        std::size_t pr = 0, pc = 0;
        for (std::size_t j = 0; j < N; ++j) {
            if (used[j]) continue;
            for (std::size_t k = 0; k < N; ++k) {
                if (used[k]) continue;
                const double m = std::fabs(at(j, k));
                if (m >= big) big = m, pr = j, pc = k;
            }
        }
        if (!(big > threshold))
            throw MathError(MathFailure::DivisionByZero,
                            "singular normal equations: the samples cannot tell the terms apart");
        used[pc] = 1;
        if (pr != pc) {
            for (std::size_t l = 0; l < N; ++l)
                std::swap(at(pr, l), at(pc, l));
            std::swap(b[pr], b[pc]);
        }
        const std::size_t q = pc;
        const double f = 1 / at(q, q);
        at(q, q) = 1;
        for (std::size_t l = 0; l < N; ++l)
            at(q, l) *= f;
        b[q] *= f;
        // Four elements of a row to a vector: each sees the operations of
        // the plain loop.
        using Quad = double __attribute__((vector_size(32)));
        const double* pivotRow = &at(q, 0);
        for (std::size_t r = 0; r < N; ++r) {
            if (r == q) continue;
            const double d = at(r, q);
            at(r, q) = 0;
            double* row = &at(r, 0);
            std::size_t l = 0;
            for (; l + 4 <= N; l += 4) {
                Quad v, p;
                __builtin_memcpy(&v, row + l, sizeof v);
                __builtin_memcpy(&p, pivotRow + l, sizeof p);
                v -= p * d;
                __builtin_memcpy(row + l, &v, sizeof v);
            }
            for (; l < N; ++l)
                row[l] -= pivotRow[l] * d;
            b[r] -= b[q] * d;
        }
    }
}

namespace {

// Samples per chunk of the normal equations; fixed, so that the sums, taken
// per chunk and then chunk by chunk in order, do not depend on the threads.
constexpr std::size_t kSamplesPerChunk = 256;
// A sample's row: its 37 terms, its value, two zeros; the products are
// formed eight columns at a time.
constexpr std::size_t kBlock = 8;
constexpr std::size_t kRow = 40;
static_assert(kRow % kBlock == 0 && kRow >= kZernikeTerms + 1);

// One chunk's sums: element (r, c) of the upper triangle the sum of
// term r times term c, column 37 the sum of term r times the value.
struct ChunkSums {
    std::array<double, kZernikeTerms * kRow> a;
    int samples;
};

// The sums of a few rows from r against the blocks of columns from r's
// block on, over the chunk's k sample rows: each block's sums held in
// registers over the samples, in sample order, four columns to a vector.
// The rows share the loads of the columns. Every element is the same chain
// of products and additions on every path, so the bits do not depend on the
// vector length.
using Quad = double __attribute__((vector_size(32)));

// The lanes of a and b (b's numbered 4 to 7) in the order given.
#if defined(__clang__)
#define Shuffle(a, b, i, j, k, l) __builtin_shufflevector(a, b, i, j, k, l)
#else
#define Shuffle(a, b, i, j, k, l)                                                                  \
    __builtin_shuffle(a, b, (long long __attribute__((vector_size(32)))){i, j, k, l})
#endif

// Rows r .. r + 3 (Four) or row r alone; the sums are named one by one so
// that they stay in registers.
template <bool Four>
inline __attribute__((always_inline)) void SumRows(const double (*rows)[kRow], std::size_t k,
                                                   std::size_t r, double* out) {
    for (std::size_t c0 = r / kBlock * kBlock; c0 < kRow; c0 += kBlock) {
        Quad a0{}, a1{}, b0{}, b1{}, c0s{}, c1s{}, d0{}, d1{};
        for (std::size_t q = 0; q < k; ++q) {
            const double* row = rows[q];
            Quad v0, v1;
            __builtin_memcpy(&v0, row + c0, sizeof v0);
            __builtin_memcpy(&v1, row + c0 + 4, sizeof v1);
            a0 += row[r] * v0;
            a1 += row[r] * v1;
            if constexpr (Four) {
                b0 += row[r + 1] * v0;
                b1 += row[r + 1] * v1;
                c0s += row[r + 2] * v0;
                c1s += row[r + 2] * v1;
                d0 += row[r + 3] * v0;
                d1 += row[r + 3] * v1;
            }
        }
        const Quad sums[4][2] = {{a0, a1}, {b0, b1}, {c0s, c1s}, {d0, d1}};
        for (std::size_t i = 0; i < (Four ? 4 : 1); ++i)
            __builtin_memcpy(out + (r + i) * kRow + c0, sums[i], sizeof sums[i]);
    }
}

// Row r of the sums against the columns from r's block of eight on: element
// (r, c) the sum of term r times term c over the samples, column 37 term r
// times the value. Rows four at a time; the four lie in one block.
inline __attribute__((always_inline)) void SumProductsImpl(const double (*rows)[kRow],
                                                           std::size_t k, double* out) {
    constexpr auto T = static_cast<std::size_t>(kZernikeTerms);
    std::size_t r = 0;
    for (; r + 4 <= T; r += 4)
        SumRows<true>(rows, k, r, out);
    for (; r < T; ++r)
        SumRows<false>(rows, k, r, out);
}

// One chunk's rows of terms and its sums. The terms of four samples are
// formed at once, lane by lane; a sample's row is the same whichever lane
// or path formed it.
inline __attribute__((always_inline)) void SumChunkImpl(
    std::span<const double> x, std::span<const double> y, std::span<const double> w,
    std::span<const std::uint8_t> valid, double radius, std::size_t begin, std::size_t end,
    ChunkSums& out) {
    constexpr auto T = static_cast<std::size_t>(kZernikeTerms);
    alignas(64) double rows[kSamplesPerChunk][kRow];
    const double r2 = radius * radius;
    std::size_t k = 0;
    std::size_t at[4];
    std::size_t waiting = 0;
    for (std::size_t p = begin; p < end; ++p) {
        if (!valid[p] || !(x[p] * x[p] + y[p] * y[p] <= r2)) continue;
        at[waiting++] = p;
        if (waiting < 4) continue;
        const Quad qx = Quad{x[at[0]], x[at[1]], x[at[2]], x[at[3]]} / radius;
        const Quad qy = Quad{y[at[0]], y[at[1]], y[at[2]], y[at[3]]} / radius;
        Quad z[kZernikeTerms];
        TermsAt(qx, qy, z);
        // Term t of sample j is lane j of z[t]: four terms of four samples
        // at a time turned into four terms of each sample's row (single
        // lanes read back from a vector just stored would wait on it).
        std::size_t t = 0;
        for (; t + 4 <= T; t += 4) {
            const Quad lo0 = Shuffle(z[t], z[t + 1], 0, 4, 2, 6);
            const Quad hi0 = Shuffle(z[t], z[t + 1], 1, 5, 3, 7);
            const Quad lo1 = Shuffle(z[t + 2], z[t + 3], 0, 4, 2, 6);
            const Quad hi1 = Shuffle(z[t + 2], z[t + 3], 1, 5, 3, 7);
            const Quad sample[4] = {Shuffle(lo0, lo1, 0, 1, 4, 5), Shuffle(hi0, hi1, 0, 1, 4, 5),
                                    Shuffle(lo0, lo1, 2, 3, 6, 7), Shuffle(hi0, hi1, 2, 3, 6, 7)};
            for (std::size_t j = 0; j < 4; ++j)
                __builtin_memcpy(&rows[k + j][t], &sample[j], sizeof sample[j]);
        }
        for (; t < T; ++t)
            for (std::size_t j = 0; j < 4; ++j)
                rows[k + j][t] = z[t][j];
        k += 4;
        waiting = 0;
    }
    for (std::size_t j = 0; j < waiting; ++j) {
        double z[kZernikeTerms];
        TermsAt(x[at[j]] / radius, y[at[j]] / radius, z);
        std::copy_n(z, T, rows[k + j]);
    }
    k += waiting;
    // The values, in the same sample order.
    std::size_t q = 0;
    for (std::size_t p = begin; p < end; ++p) {
        if (!valid[p] || !(x[p] * x[p] + y[p] * y[p] <= r2)) continue;
        rows[q][T] = w[p];
        rows[q][T + 1] = rows[q][T + 2] = 0;
        ++q;
    }
    out.samples = static_cast<int>(k);
    SumProductsImpl(rows, k, out.a.data());
}

void SumChunkBaseline(std::span<const double> x, std::span<const double> y,
                      std::span<const double> w, std::span<const std::uint8_t> valid,
                      double radius, std::size_t begin, std::size_t end, ChunkSums& out) {
    SumChunkImpl(x, y, w, valid, radius, begin, end, out);
}

#if defined(VORAN_BLOCK_X86)
// The same in 256-bit registers where the CPU has them (no FMA: the same bits).
__attribute__((target("avx2"))) void SumChunkAvx2(std::span<const double> x,
                                                  std::span<const double> y,
                                                  std::span<const double> w,
                                                  std::span<const std::uint8_t> valid,
                                                  double radius, std::size_t begin,
                                                  std::size_t end, ChunkSums& out) {
    SumChunkImpl(x, y, w, valid, radius, begin, end, out);
}
#endif

void SumChunk(std::span<const double> x, std::span<const double> y, std::span<const double> w,
              std::span<const std::uint8_t> valid, double radius, std::size_t begin,
              std::size_t end, ChunkSums& out) {
#if defined(VORAN_BLOCK_X86)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return SumChunkAvx2(x, y, w, valid, radius, begin, end, out);
#endif
    SumChunkBaseline(x, y, w, valid, radius, begin, end, out);
}

} // namespace

ZernikeFit FitZernike(std::span<const double> x, std::span<const double> y,
                      std::span<const double> w, std::span<const std::uint8_t> valid,
                      double radius) {
    if (!(radius > 0) || !std::isfinite(radius))
        throw InputError("Entrance beam radius must be above 0 to fit Zernike terms");
    constexpr auto T = static_cast<std::size_t>(kZernikeTerms);
    const std::size_t count = std::min({x.size(), y.size(), w.size(), valid.size()});
    // The normal equations over the upper triangle, summed per chunk of
    // samples on the cores, then the chunks in order.
    const std::size_t chunks = (count + kSamplesPerChunk - 1) / kSamplesPerChunk;
    std::vector<ChunkSums> parts(chunks);
    ParallelFor(static_cast<int>(chunks), 1, [&](int first, int last) {
        for (int c = first; c < last; ++c) {
            const std::size_t begin = static_cast<std::size_t>(c) * kSamplesPerChunk;
            SumChunk(x, y, w, valid, radius, begin, std::min(count, begin + kSamplesPerChunk),
                     parts[static_cast<std::size_t>(c)]);
        }
    });
    std::vector<double> a(T * T, 0.0), b(T, 0.0);
    ZernikeFit fit;
    for (const ChunkSums& part : parts) {
        for (std::size_t r = 0; r < T; ++r) {
            for (std::size_t c = r; c < T; ++c)
                a[r * T + c] += part.a[r * kRow + c];
            b[r] += part.a[r * kRow + T];
        }
        fit.samples += part.samples;
    }
    if (fit.samples < kZernikeTerms)
        throw InputError("Only " + std::to_string(fit.samples) +
                         " samples inside the pupil carry a ray: 37 Zernike terms need 37");
    for (std::size_t r = 1; r < T; ++r)
        for (std::size_t c = 0; c < r; ++c)
            a[r * T + c] = a[c * T + r];
    SolveGaussJordan(a, b, kZernikeTerms);
    for (std::size_t k = 0; k < T; ++k)
        fit.coef[k] = b[k];
    return fit;
}

ZernikeFit FitZernike(const WavefrontSample& s, double radius) {
    if (!(s.wavelengthMm > 0))
        throw InputError("Wavelength must be above 0 to fit a wavefront in waves");
    ZernikeFit fit = FitZernike(s.x, s.y, s.opd, s.valid, radius);
    for (double& c : fit.coef)
        c /= s.wavelengthMm;
    return fit;
}

} // namespace voran
