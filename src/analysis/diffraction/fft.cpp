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

// One butterfly across `width` sequences: rows j and m of the block.
void Butterfly(double* __restrict rj, double* __restrict ij, double* __restrict rm,
               double* __restrict im, std::size_t width, double wr, double wi) {
    for (std::size_t c = 0; c < width; ++c) {
        const double tr = wr * rm[c] - wi * im[c];
        const double ti = wr * im[c] + wi * rm[c];
        rm[c] = rj[c] - tr;
        im[c] = ij[c] - ti;
        rj[c] = rj[c] + tr;
        ij[c] = ij[c] + ti;
    }
}

// Transforms `width` sequences side by side, in place: element r of
// sequence c lies at r * stride + c. The butterflies run along a row of
// sequences at once, which the compiler turns into vector operations; each
// sequence sees the same operations whatever the width.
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
    for (int half = 1; half < n; half *= 2) {
        const int step = n / (2 * half); // twiddle index stride at this block size
        for (int start = 0; start < n; start += 2 * half)
            for (int k = 0; k < half; ++k) {
                const auto tw = static_cast<std::size_t>(k * step);
                Butterfly(row(re, start + k), row(im, start + k), row(re, start + k + half),
                          row(im, start + k + half), w, t.cos[tw], t.sin[tw]);
            }
    }
}

// Lines per chunk of a 2-D pass: a chunk's lines (both parts) stay in the
// core's cache through all its stages, and a transform of 256 still makes
// enough chunks to keep every core busy. Each line sees the same operations
// whatever the chunk's width.
constexpr int kColumnsPerChunk = 8;
constexpr int kRowsPerChunk = 16;

// Along the first index: columns first .. first + count - 1, those of a
// chunk copied side by side into a small grid of the thread's own,
// transformed there and copied back. In place, a grid row apart is a power
// of two in bytes, so a chunk's lines would fight over a few cache sets.
void TransformAllColumns(ComplexGrid& g, const Twiddles& t, int first, int count) {
    const int n = g.size;
    ParallelFor(count, kColumnsPerChunk, [&](int begin, int end) {
        const auto w = static_cast<std::size_t>(end - begin);
        thread_local std::vector<double> re, im;
        re.resize(static_cast<std::size_t>(n) * w);
        im.resize(re.size());
        for (int r = 0; r < n; ++r) {
            const std::size_t at = g.At(r, first + begin);
            const std::size_t to = static_cast<std::size_t>(r) * w;
            std::copy_n(g.re.data() + at, w, re.data() + to);
            std::copy_n(g.im.data() + at, w, im.data() + to);
        }
        TransformColumns(re.data(), im.data(), w, end - begin, t);
        for (int r = 0; r < n; ++r) {
            const std::size_t at = g.At(r, first + begin);
            const std::size_t from = static_cast<std::size_t>(r) * w;
            std::copy_n(re.data() + from, w, g.re.data() + at);
            std::copy_n(im.data() + from, w, g.im.data() + at);
        }
    });
}

// Along the second index: the rows of a chunk turned into the columns of a
// small grid of the thread's own, transformed side by side and turned back.
void TransformAllRows(ComplexGrid& g, const Twiddles& t) {
    const int n = g.size;
    ParallelFor(n, kRowsPerChunk, [&](int r0, int r1) {
        const int width = r1 - r0;
        const auto w = static_cast<std::size_t>(width);
        thread_local std::vector<double> re, im;
        re.resize(static_cast<std::size_t>(n) * w);
        im.resize(re.size());
        for (int i = 0; i < width; ++i) {
            const double* fromRe = g.re.data() + g.At(r0 + i, 0);
            const double* fromIm = g.im.data() + g.At(r0 + i, 0);
            for (int f = 0; f < n; ++f) {
                const std::size_t to =
                    static_cast<std::size_t>(f) * w + static_cast<std::size_t>(i);
                re[to] = fromRe[f];
                im[to] = fromIm[f];
            }
        }
        TransformColumns(re.data(), im.data(), w, width, t);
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

void Fourier2d(ComplexGrid& g) { Fourier2d(g, 0, g.size); }

void Fourier2d(ComplexGrid& g, int firstColumn, int columnCount) {
    if (!IsPowerOfTwoSize(g.size)) throw FftLengthError(g.size);
    const std::size_t cells = static_cast<std::size_t>(g.size) * static_cast<std::size_t>(g.size);
    if (g.re.size() != cells || g.im.size() != cells)
        throw std::invalid_argument("Fourier2d: grid arrays do not match its size");
    if (firstColumn < 0 || columnCount < 1 || firstColumn > g.size - columnCount)
        throw std::invalid_argument("Fourier2d: columns outside the grid");
    const Twiddles& t = TwiddlesFor(g.size);
    TransformAllColumns(g, t, firstColumn, columnCount);
    TransformAllRows(g, t);
}

} // namespace voran
