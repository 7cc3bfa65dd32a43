#include "analysis/diffraction/fft.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>
#include <stdexcept>

#include "common/errors.h"
#include "common/parallel.h"

namespace voran {

namespace {

constexpr int kMaxFftBits = 16; // log2 of kMaxFftLength

// exp(+2 pi i k / n) for k = 0 .. n/2 - 1, and the bit-reversed order of
// 0 .. n - 1. Each twiddle is computed on its own from the first octant, so
// no rounding builds up along a block and the quarter turns are exact.
struct Twiddles {
    int n = 0;
    std::vector<double> cos, sin;
    std::vector<int> reversed;
};

// exp(+2 pi i k / n) for 0 <= k < n / 4, from sin and cos below pi / 4.
std::pair<double, double> FirstQuadrant(long k, long n) {
    constexpr double twoPi = 2 * std::numbers::pi;
    if (8 * k <= n) {
        const double a = twoPi * static_cast<double>(k) / static_cast<double>(n);
        return {std::cos(a), std::sin(a)};
    }
    const double a = twoPi * static_cast<double>(n / 4 - k) / static_cast<double>(n);
    return {std::sin(a), std::cos(a)};
}

std::unique_ptr<Twiddles> MakeTwiddles(int bits) {
    auto t = std::make_unique<Twiddles>();
    const int n = 1 << bits;
    t->n = n;
    const auto half = static_cast<std::size_t>(n / 2);
    t->cos.resize(half);
    t->sin.resize(half);
    for (long k = 0; k < n / 2; ++k) {
        double c = 1, s = 0;
        if (k > 0 && k < n / 4) {
            std::tie(c, s) = FirstQuadrant(k, n);
        } else if (k > 0) {
            // A quarter turn further: multiply by i.
            const auto [c0, s0] = k == n / 4 ? std::pair{1.0, 0.0} : FirstQuadrant(k - n / 4, n);
            c = s0 == 0 ? 0.0 : -s0;
            s = c0;
        }
        t->cos[static_cast<std::size_t>(k)] = c;
        t->sin[static_cast<std::size_t>(k)] = s;
    }
    t->reversed.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        unsigned r = 0, v = static_cast<unsigned>(i);
        for (int b = 0; b < bits; ++b, v >>= 1)
            r = 2 * r + (v & 1u);
        t->reversed[static_cast<std::size_t>(i)] = static_cast<int>(r);
    }
    return t;
}

// The tables of length n, built on first use and then only read.
const Twiddles& TwiddlesFor(long n) {
    static std::array<std::once_flag, kMaxFftBits + 1> once;
    static std::array<std::unique_ptr<Twiddles>, kMaxFftBits + 1> tables;
    const int bits = std::countr_zero(static_cast<unsigned long>(n));
    const auto b = static_cast<std::size_t>(bits);
    std::call_once(once[b], [&] { tables[b] = MakeTwiddles(bits); });
    return *tables[b];
}

// The butterflies run across `width` sequences side by side: element r of
// sequence c lies at r * stride + c. The loops over the sequences are written
// with explicit vectors of four (the compiler leaves such loops scalar at
// -O2); each sequence sees the same operations, in the same order, whatever
// the width or the vector length, so every path gives the same bits.
using Quad = double __attribute__((vector_size(32)));
constexpr std::size_t kLanes = 4;

#define VORAN_INLINE inline __attribute__((always_inline))

template <class T> VORAN_INLINE void Load(T& v, const double* p) { __builtin_memcpy(&v, p, sizeof v); }
template <class T> VORAN_INLINE void Store(double* p, const T& v) { __builtin_memcpy(p, &v, sizeof v); }

// y' = x - w y, x' = x + w y.
template <class T>
VORAN_INLINE void Butterfly(T& xr, T& xi, T& yr, T& yi, double wr, double wi) {
    const T tr = wr * yr - wi * yi;
    const T ti = wr * yi + wi * yr;
    yr = xr - tr;
    yi = xi - ti;
    xr = xr + tr;
    xi = xi + ti;
}

// One radix-2 butterfly on rows j and m, at columns c .. c + lanes - 1.
template <class T>
VORAN_INLINE void Pair(double* re, double* im, std::size_t j, std::size_t m, double wr, double wi) {
    T xr, xi, yr, yi;
    Load(xr, re + j), Load(xi, im + j), Load(yr, re + m), Load(yi, im + m);
    Butterfly(xr, xi, yr, yi, wr, wi);
    Store(re + j, xr), Store(im + j, xi), Store(re + m, yr), Store(im + m, yi);
}

// Two stages at once on rows a, a + h, a + 2h, a + 3h (h the smaller
// stage's half block): the butterflies of both stages as they come one
// stage after the other, the four rows kept in registers in between.
template <class T>
VORAN_INLINE void Pair2(double* re, double* im, const std::size_t (&o)[4], const double (&w)[6]) {
    T ar, ai, br, bi, cr, ci, dr, di;
    Load(ar, re + o[0]), Load(ai, im + o[0]), Load(br, re + o[1]), Load(bi, im + o[1]);
    Load(cr, re + o[2]), Load(ci, im + o[2]), Load(dr, re + o[3]), Load(di, im + o[3]);
    Butterfly(ar, ai, br, bi, w[0], w[1]);
    Butterfly(cr, ci, dr, di, w[0], w[1]);
    Butterfly(ar, ai, cr, ci, w[2], w[3]);
    Butterfly(br, bi, dr, di, w[4], w[5]);
    Store(re + o[0], ar), Store(im + o[0], ai), Store(re + o[1], br), Store(im + o[1], bi);
    Store(re + o[2], cr), Store(im + o[2], ci), Store(re + o[3], dr), Store(im + o[3], di);
}

// The stages of blocks from 2 * firstHalf up, on sequences already in
// bit-reversed order, two stages to a pass over the data while two remain.
VORAN_INLINE void RunStagesImpl(double* re, double* im, std::size_t stride, std::size_t width,
                                const Twiddles& t, int firstHalf) {
    const int n = t.n;
    const std::size_t vectorEnd = width / kLanes * kLanes;
    int half = firstHalf;
    for (; 4 * half <= n; half *= 4) {
        const int step = n / (2 * half); // twiddle index stride of the first stage
        for (int start = 0; start < n; start += 4 * half)
            for (int k = 0; k < half; ++k) {
                const auto t1 = static_cast<std::size_t>(k * step);
                const auto t2 = static_cast<std::size_t>(k * step / 2);
                const auto t3 = static_cast<std::size_t>((k + half) * step / 2);
                const double w[6] = {t.cos[t1], t.sin[t1], t.cos[t2],
                                     t.sin[t2], t.cos[t3], t.sin[t3]};
                std::size_t o[4];
                for (int q = 0; q < 4; ++q)
                    o[q] = static_cast<std::size_t>(start + k + q * half) * stride;
                std::size_t c = 0;
                for (; c < vectorEnd; c += kLanes) {
                    const std::size_t oc[4] = {o[0] + c, o[1] + c, o[2] + c, o[3] + c};
                    Pair2<Quad>(re, im, oc, w);
                }
                for (; c < width; ++c) {
                    const std::size_t oc[4] = {o[0] + c, o[1] + c, o[2] + c, o[3] + c};
                    Pair2<double>(re, im, oc, w);
                }
            }
    }
    if (half < n) { // one stage left: the last, whole-length block
        for (int k = 0; k < half; ++k) {
            const double wr = t.cos[static_cast<std::size_t>(k)];
            const double wi = t.sin[static_cast<std::size_t>(k)];
            const std::size_t j = static_cast<std::size_t>(k) * stride;
            const std::size_t m = static_cast<std::size_t>(k + half) * stride;
            std::size_t c = 0;
            for (; c < vectorEnd; c += kLanes)
                Pair<Quad>(re, im, j + c, m + c, wr, wi);
            for (; c < width; ++c)
                Pair<double>(re, im, j + c, m + c, wr, wi);
        }
    }
}

void RunStagesBaseline(double* re, double* im, std::size_t stride, std::size_t width,
                       const Twiddles& t, int firstHalf) {
    RunStagesImpl(re, im, stride, width, t, firstHalf);
}

#if defined(VORAN_BLOCK_X86)
// The same code in 256-bit registers where the CPU has them: no FMA, so the
// same bits.
__attribute__((target("avx2"))) void RunStagesAvx2(double* re, double* im, std::size_t stride,
                                                   std::size_t width, const Twiddles& t,
                                                   int firstHalf) {
    RunStagesImpl(re, im, stride, width, t, firstHalf);
}
#endif

void RunStages(double* re, double* im, std::size_t stride, std::size_t width, const Twiddles& t,
               int firstHalf) {
#if defined(VORAN_BLOCK_X86)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return RunStagesAvx2(re, im, stride, width, t, firstHalf);
#endif
    RunStagesBaseline(re, im, stride, width, t, firstHalf);
}

// The first stages of a transform whose input is 0 outside the indices
// first .. first + count - 1, folded into laying that input out in
// bit-reversed order. With count <= n / 4 each block of the first two stages
// (a length-4 transform of x(k), x(k + n/4), x(k + n/2), x(k + 3n/4)) holds
// at most one value v that is not 0, at j n/4 + k, and its outputs are
// v i^(jm), m = 0 .. 3: turns by quarters, exact, the values the butterflies
// would give. With count <= n / 2 the same holds for the first stage alone.
// `load(k, re, im)` writes the `width` values of input index k. Returns the
// half block of the first stage still to run.
template <class Load>
int PlacePruned(double* re, double* im, std::size_t width, const Twiddles& t, int first, int count,
                Load&& load) {
    const int n = t.n;
    const int pruned = 4 * count <= n ? 2 : 2 * count <= n ? 1 : 0;
    const int block = 1 << pruned;
    const int q = n >> pruned;
    for (int k0 = 0; k0 < q; ++k0) {
        // The one index of the input in range that is k0 modulo q, if any.
        const int k = first + ((k0 - first) % q + q) % q;
        const auto base =
            static_cast<std::size_t>(t.reversed[static_cast<std::size_t>(k0 << pruned)] << pruned);
        double* r0 = re + base * width;
        double* i0 = im + base * width;
        if (k - first >= count) {
            std::fill(r0, r0 + block * width, 0.0);
            std::fill(i0, i0 + block * width, 0.0);
            continue;
        }
        load(k, r0, i0);
        const int j = k / q;
        for (int m = 1; m < block; ++m) {
            double* rm = r0 + static_cast<std::size_t>(m) * width;
            double* imm = i0 + static_cast<std::size_t>(m) * width;
            // v times i^turns.
            const int turns = (j * m * (4 >> pruned)) & 3;
            for (std::size_t c = 0; c < width; ++c) {
                const double vr = r0[c], vi = i0[c];
                rm[c] = turns == 0 ? vr : turns == 1 ? -vi : turns == 2 ? -vr : vi;
                imm[c] = turns == 0 ? vi : turns == 1 ? vr : turns == 2 ? -vi : -vr;
            }
        }
    }
    return block;
}

// Transforms `width` sequences side by side, in place: element r of
// sequence c lies at r * stride + c.
void TransformColumns(double* re, double* im, std::size_t stride, int width, const Twiddles& t) {
    const int n = t.n;
    const auto w = static_cast<std::size_t>(width);
    auto row = [stride](double* base, int r) {
        return base + static_cast<std::size_t>(r) * stride;
    };
    // Bit-reversed order, decimation in time.
    for (int r = 0; r < n; ++r) {
        const int q = t.reversed[static_cast<std::size_t>(r)];
        if (q <= r) continue;
        std::swap_ranges(row(re, r), row(re, r) + w, row(re, q));
        std::swap_ranges(row(im, r), row(im, r) + w, row(im, q));
    }
    RunStages(re, im, stride, w, t, 1);
}

// Lines per chunk of a 2-D pass: a chunk's lines (both parts) stay in the
// core's cache through all its stages, and a transform of 256 still makes
// enough chunks to keep every core busy. Each line sees the same operations
// whatever the chunk's width.
constexpr int kColumnsPerChunk = 8;
constexpr int kRowsPerChunk = 16;

// The part of the grid that may hold values other than 0.
struct Window {
    int firstRow, rowCount, firstColumn, columnCount;
};

// Along the first index: the window's columns, those of a chunk laid side
// by side into a small grid of the thread's own (in bit-reversed order, the
// window's rows only), transformed there and copied back. In place, a grid
// row apart is a power of two in bytes, so a chunk's lines would fight over
// a few cache sets.
void TransformAllColumns(ComplexGrid& g, const Twiddles& t, const Window& win) {
    const int n = g.size;
    ParallelFor(win.columnCount, kColumnsPerChunk, [&](int begin, int end) {
        const auto w = static_cast<std::size_t>(end - begin);
        const int first = win.firstColumn + begin;
        thread_local std::vector<double> re, im;
        re.resize(static_cast<std::size_t>(n) * w);
        im.resize(re.size());
        const int half = PlacePruned(re.data(), im.data(), w, t, win.firstRow, win.rowCount,
                                     [&](int k, double* toRe, double* toIm) {
                                         const std::size_t at = g.At(k, first);
                                         std::copy_n(g.re.data() + at, w, toRe);
                                         std::copy_n(g.im.data() + at, w, toIm);
                                     });
        RunStages(re.data(), im.data(), w, w, t, half);
        for (int r = 0; r < n; ++r) {
            const std::size_t at = g.At(r, first);
            const std::size_t from = static_cast<std::size_t>(r) * w;
            std::copy_n(re.data() + from, w, g.re.data() + at);
            std::copy_n(im.data() + from, w, g.im.data() + at);
        }
    });
}

// Along the second index: the window's columns of a chunk of rows turned
// into the columns of a small grid of the thread's own, transformed side by
// side and turned back whole, or handed to `use` as they are.
void TransformAllRows(ComplexGrid& g, const Twiddles& t, const Window& win,
                      const std::function<void(const TransformedRows&)>* use) {
    const int n = g.size;
    ParallelFor(n, kRowsPerChunk, [&](int r0, int r1) {
        const int width = r1 - r0;
        const auto w = static_cast<std::size_t>(width);
        thread_local std::vector<double> re, im;
        re.resize(static_cast<std::size_t>(n) * w);
        im.resize(re.size());
        const double* gRe = g.re.data() + g.At(r0, 0);
        const double* gIm = g.im.data() + g.At(r0, 0);
        const auto side = static_cast<std::size_t>(n);
        const int half = PlacePruned(re.data(), im.data(), w, t, win.firstColumn, win.columnCount,
                                     [&](int f, double* toRe, double* toIm) {
                                         const auto c = static_cast<std::size_t>(f);
                                         for (std::size_t i = 0; i < w; ++i) {
                                             toRe[i] = gRe[i * side + c];
                                             toIm[i] = gIm[i * side + c];
                                         }
                                     });
        RunStages(re.data(), im.data(), w, w, t, half);
        if (use) return (*use)(TransformedRows{r0, width, re.data(), im.data()});
        for (int i = 0; i < width; ++i) {
            double* toRe = g.re.data() + g.At(r0 + i, 0);
            double* toIm = g.im.data() + g.At(r0 + i, 0);
            for (int f = 0; f < n; ++f) {
                const std::size_t from =
                    static_cast<std::size_t>(f) * w + static_cast<std::size_t>(i);
                toRe[f] = re[from];
                toIm[f] = im[from];
            }
        }
    });
}

} // namespace

bool IsPowerOfTwoSize(long n) { return n >= 2 && n <= kMaxFftLength && (n & (n - 1)) == 0; }

void Fourier(std::span<const double> inRe, std::span<const double> inIm, std::span<double> outRe,
             std::span<double> outIm) {
    const std::size_t n = inRe.size();
    if (inIm.size() != n || outRe.size() != n || outIm.size() != n)
        throw std::invalid_argument("Fourier: input and output lengths differ");
    if (n > static_cast<std::size_t>(kMaxFftLength) || !IsPowerOfTwoSize(static_cast<long>(n)))
        throw FftLengthError(static_cast<long>(n));
    std::copy(inRe.begin(), inRe.end(), outRe.begin());
    std::copy(inIm.begin(), inIm.end(), outIm.begin());
    TransformColumns(outRe.data(), outIm.data(), 1, 1, TwiddlesFor(static_cast<long>(n)));
}

void Fourier2d(ComplexGrid& g) { Fourier2d(g, 0, g.size, 0, g.size); }

void Fourier2d(ComplexGrid& g, int firstColumn, int columnCount) {
    Fourier2d(g, 0, g.size, firstColumn, columnCount);
}

namespace {

void Transform2d(ComplexGrid& g, const Window& win,
                 const std::function<void(const TransformedRows&)>* use) {
    const auto [firstRow, rowCount, firstColumn, columnCount] = win;
    if (!IsPowerOfTwoSize(g.size)) throw FftLengthError(g.size);
    const std::size_t cells = static_cast<std::size_t>(g.size) * static_cast<std::size_t>(g.size);
    if (g.re.size() != cells || g.im.size() != cells)
        throw std::invalid_argument("Fourier2d: grid arrays do not match its size");
    if (firstColumn < 0 || columnCount < 1 || firstColumn > g.size - columnCount)
        throw std::invalid_argument("Fourier2d: columns outside the grid");
    if (firstRow < 0 || rowCount < 1 || firstRow > g.size - rowCount)
        throw std::invalid_argument("Fourier2d: rows outside the grid");
    const Twiddles& t = TwiddlesFor(g.size);
    TransformAllColumns(g, t, win);
    TransformAllRows(g, t, win, use);
}

} // namespace

void Fourier2d(ComplexGrid& g, int firstRow, int rowCount, int firstColumn, int columnCount) {
    Transform2d(g, Window{firstRow, rowCount, firstColumn, columnCount}, nullptr);
}

void Fourier2dRows(ComplexGrid& g, int firstRow, int rowCount, int firstColumn, int columnCount,
                   const std::function<void(const TransformedRows&)>& use) {
    Transform2d(g, Window{firstRow, rowCount, firstColumn, columnCount}, &use);
}

} // namespace voran
