// The Fourier transform against textbook transforms: a direct sum at every
// length, the two-point case, impulses (which fix the sign), a pure tone,
// the double transform, Parseval, refused lengths, and the 2-D pass on one
// thread against every thread.
#include <algorithm>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <utility>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "analysis/diffraction/fft.h"
#include "common/errors.h"
#include "common/parallel.h"

namespace voran {
namespace {

using Complex = std::complex<double>;

// Real and imaginary parts lie in two separate arrays, the form in which Fourier takes and fills
// them. re is declared before im because im takes its length from re.size() during construction.
struct Sequence {
    std::vector<double> re, im;
    explicit Sequence(int n) : re(static_cast<std::size_t>(n), 0.0), im(re.size(), 0.0) {}
    Complex operator[](int k) const {
        return {re[static_cast<std::size_t>(k)], im[static_cast<std::size_t>(k)]};
    }
    void Set(int k, Complex v) {
        re[static_cast<std::size_t>(k)] = v.real();
        im[static_cast<std::size_t>(k)] = v.imag();
    }
    int size() const { return static_cast<int>(re.size()); }
};

// Runs Fourier out of place: x stays const and the result goes to a new sequence of the same
// length. An exception from Fourier passes through to the caller.
Sequence Transform(const Sequence& x) {
    Sequence out(x.size());
    Fourier(x.re, x.im, out.re, out.im);
    return out;
}

// A fixed, uneven test signal.
Sequence Signal(int n) {
    Sequence x(n);
    // The steps of period 3 and 5 divide no power of two, so the signal has no symmetry within the
    // lengths tested that could hide a swapped or misplaced bin.
    for (int k = 0; k < n; ++k)
        x.Set(k, {std::sin(0.7 * k + 0.3) + 0.25 * (k % 3), std::cos(1.3 * k) - 0.1 * (k % 5)});
    return x;
}

// The reference is the definition itself, bin m = sum of x[k] exp(+2 pi i k m / n) without any
// scale factor, so both the sign and the missing 1/n are fixed here.
TEST(Fourier, MatchesTheDirectSumAtEveryLength) {
    for (int n = 2; n <= 256; n *= 2) {
        const Sequence x = Signal(n);
        const Sequence got = Transform(x);
        double worst = 0;
        for (int m = 0; m < n; ++m) {
            // Summed in long double so that, where that type is wider than double, the reference
            // adds little rounding error of its own.
            std::complex<long double> sum = 0;
            for (int k = 0; k < n; ++k) {
                // k * m is reduced modulo n before the division, which keeps the angle below one
                // turn and its sine and cosine accurate. For n = 8, k = 5, m = 7 the product 35
                // leaves 3, an angle of 3/8 turn. The largest product, 255 * 255, fits an int.
                const long double a =
                    2 * std::numbers::pi_v<long double> * static_cast<long double>(k * m % n) / n;
                sum += std::complex<long double>(x[k].real(), x[k].imag()) *
                       std::complex<long double>(std::cos(a), std::sin(a));
            }
            worst =
                std::max(worst, std::abs(got[m] - Complex(double(sum.real()), double(sum.imag()))));
        }
        // The bound grows with the number of terms summed: 2e-13 at n = 2, 2.56e-11 at n = 256.
        EXPECT_LT(worst, 1e-13 * n) << "n = " << n;
    }
}

TEST(Fourier, TwoPointsImpulsesAndAToneLandWhereTheTextbookSays) {
    // n = 2: the sum and the difference, exactly.
    Sequence two(2);
    two.Set(0, {3, 1});
    two.Set(1, {5, -2});
    // (3 + i) + (5 - 2i) = 8 - i and (3 + i) - (5 - 2i) = -2 + 3i. These are small whole numbers,
    // so equality needs no tolerance.
    const Sequence t2 = Transform(two);
    EXPECT_EQ(t2[0], Complex(8, -1));
    EXPECT_EQ(t2[1], Complex(-2, 3));

    // The lengths start at 4 because the quarter turn below is read from bin n / 4, which must be
    // a bin of its own.
    for (int n : {4, 16, 256}) {
        // An impulse at 0 is a constant 1, exactly.
        Sequence delta(n);
        delta.Set(0, 1);
        const Sequence flat = Transform(delta);
        for (int m = 0; m < n; ++m)
            EXPECT_EQ(flat[m], Complex(1, 0)) << n << " bin " << m;

        // An impulse at 1 turns counter-clockwise: exp(+2 pi i m / n).
        Sequence one(n);
        one.Set(1, 1);
        const Sequence turn = Transform(one);
        for (int m = 0; m < n; ++m) {
            const double a = 2 * std::numbers::pi * m / n;
            EXPECT_NEAR(turn[m].real(), std::cos(a), 1e-15) << n << " bin " << m;
            EXPECT_NEAR(turn[m].imag(), std::sin(a), 1e-15) << n << " bin " << m;
        }
        // For n >= 4 bin 1 stands at a quarter turn or less, where the sine is positive; a
        // transform with the opposite sign would give a negative value.
        EXPECT_GT(turn[1].imag(), 0);
        // The quarter turn is exact.
        EXPECT_EQ(turn[n / 4], Complex(0, 1));

        // exp(-2 pi i k p / n) puts all of its n in bin p.
        const int p = n / 4 + 1;
        // The tone's negative exponent cancels the transform's positive one in bin p, where n
        // terms of 1 add up. In the other bins the terms run through whole turns and cancel. p is
        // 2, 5 and 65 for the three lengths.
        Sequence tone(n);
        for (int k = 0; k < n; ++k)
            tone.Set(k, std::polar(1.0, -2 * std::numbers::pi * (k * p % n) / n));
        const Sequence bins = Transform(tone);
        for (int m = 0; m < n; ++m)
            EXPECT_NEAR(std::abs(bins[m]), m == p ? n : 0, 1e-12 * n) << n << " bin " << m;
    }
}

// Two transforms of the same sign do not invert each other: the double sum leaves n times x at
// index -k modulo n. For n = 8, k = 3 this is 8 * x[5]. The outer modulo maps k = 0 to index 0
// instead of n, which is past the end.
TEST(Fourier, TwiceGivesTheSequenceReversedTimesNAndKeepsItsInput) {
    for (int n : {2, 8, 64, 256}) {
        const Sequence x = Signal(n);
        const Sequence before = x;
        const Sequence twice = Transform(Transform(x));
        EXPECT_EQ(x.re, before.re);
        EXPECT_EQ(x.im, before.im);
        for (int k = 0; k < n; ++k)
            EXPECT_LT(std::abs(twice[k] - double(n) * x[(n - k) % n]), 1e-12 * n) << n << " " << k;
    }
}

TEST(Fourier, RefusesLengthsThatAreNoPowerOfTwo) {
    struct Case {
        long n;
        bool ok;
    };
    // Accepted lengths run from 2 to 65536. 1 and 131072 are powers of two as well but lie outside
    // that range.
    const Case cases[] = {{-4, false}, {0, false},  {1, false},  {2, true},     {3, false},
                          {6, false},  {12, false}, {256, true}, {65536, true}, {131072, false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPowerOfTwoSize(c.n), c.ok) << c.n;
    // A try block instead of EXPECT_THROW, because the length carried by the exception is checked
    // too.
    for (int n : {0, 1, 3, 12}) {
        Sequence x(n), out(n);
        try {
            Fourier(x.re, x.im, out.re, out.im);
            ADD_FAILURE() << "length " << n << " accepted";
        } catch (const FftLengthError& e) {
            EXPECT_EQ(e.length(), n);
        }
    }
    // Both lengths are valid by themselves; only the mismatch between input and output can be the
    // reason for refusal.
    Sequence a(8), b(4);
    EXPECT_THROW(Fourier(a.re, a.im, b.re, b.im), std::invalid_argument);
}

// The real part treats e and f differently, so a transform that confused rows with columns would
// give other values. In g.At(e, f), e is the row and f the column.
ComplexGrid SignalGrid(int n) {
    ComplexGrid g(n);
    for (int e = 0; e < n; ++e)
        for (int f = 0; f < n; ++f) {
            g.re[g.At(e, f)] = std::sin(0.37 * e + 0.11 * f * f) + (e == f ? 0.5 : 0);
            g.im[g.At(e, f)] = std::cos(0.23 * e * f) - 0.2;
        }
    return g;
}

// The thread count is shared by the whole process. Each test gets a new fixture, which stores the
// count before the body runs, and TearDown puts it back even after a failed assertion.
class Fourier2dTest : public ::testing::Test {
protected:
    void TearDown() override { SetParallelThreadCount(initial_); }
    int initial_ = ParallelThreadCount();
};

// Equality to the bit ties Fourier2d to this order of passes: rows first would give the same
// transform in exact arithmetic but could round differently.
TEST_F(Fourier2dTest, IsTheOneDimensionalTransformOnColumnsThenRows) {
    for (int n : {2, 16, 64}) {
        const ComplexGrid in = SignalGrid(n);
        ComplexGrid got = in;
        Fourier2d(got);
        ComplexGrid want = in;
        Sequence line(n), out(n);
        for (int f = 0; f < n; ++f) {
            for (int e = 0; e < n; ++e)
                line.Set(e, {want.re[want.At(e, f)], want.im[want.At(e, f)]});
            Fourier(line.re, line.im, out.re, out.im);
            for (int e = 0; e < n; ++e) {
                want.re[want.At(e, f)] = out[e].real();
                want.im[want.At(e, f)] = out[e].imag();
            }
        }
        // The second pass reads the columns' results from want, not the input grid.
        for (int e = 0; e < n; ++e) {
            for (int f = 0; f < n; ++f)
                line.Set(f, {want.re[want.At(e, f)], want.im[want.At(e, f)]});
            Fourier(line.re, line.im, out.re, out.im);
            for (int f = 0; f < n; ++f) {
                want.re[want.At(e, f)] = out[f].real();
                want.im[want.At(e, f)] = out[f].imag();
            }
        }
        EXPECT_EQ(got.re, want.re) << n;
        EXPECT_EQ(got.im, want.im) << n;
    }
}

TEST_F(Fourier2dTest, ParsevalAndAConstantGridGivesOnePeak) {
    for (int n : {4, 32, 256}) {
        const ComplexGrid in = SignalGrid(n);
        ComplexGrid g = in;
        Fourier2d(g);
        double before = 0, after = 0;
        for (std::size_t c = 0; c < g.re.size(); ++c) {
            before += in.re[c] * in.re[c] + in.im[c] * in.im[c];
            after += g.re[c] * g.re[c] + g.im[c] * g.im[c];
        }
        // The transform is unscaled, so the sum of squares grows by the number of cells, n * n:
        // 65536 for n = 256.
        EXPECT_NEAR(after, double(n) * n * before, 1e-12 * after) << n;

        ComplexGrid flat(n);
        std::fill(flat.re.begin(), flat.re.end(), 1.0);
        Fourier2d(flat);
        for (int e = 0; e < n; ++e)
            for (int f = 0; f < n; ++f) {
                const double want = e == 0 && f == 0 ? double(n) * n : 0;
                EXPECT_NEAR(flat.re[flat.At(e, f)], want, 1e-9) << n;
                EXPECT_NEAR(flat.im[flat.At(e, f)], 0, 1e-9) << n;
            }
    }
}

TEST_F(Fourier2dTest, OneThreadAndEveryThreadGiveTheSameBits) {
    const ComplexGrid in = SignalGrid(256);
    SetParallelThreadCount(1);
    ComplexGrid serial = in;
    Fourier2d(serial);
    // At least 4 threads are asked for, so the comparison is not serial against serial on a
    // machine whose count starts at 1.
    SetParallelThreadCount(std::max(4, initial_));
    ComplexGrid threaded = in;
    Fourier2d(threaded);
    EXPECT_EQ(serial.re, threaded.re);
    EXPECT_EQ(serial.im, threaded.im);
}

// A zero-padded pupil: skipping the empty columns changes no bit, for
// bands narrower than a chunk, across chunks and of the whole width.
TEST_F(Fourier2dTest, ABandOfColumnsGivesTheBitsOfTheWholeGrid) {
    struct Case {
        int n, first, count;
    };
    for (const Case c : {Case{128, 48, 32}, Case{256, 96, 64}, Case{256, 5, 70}, Case{64, 0, 64},
                         Case{16, 7, 1}}) {
        ComplexGrid in = SignalGrid(c.n);
        // The band form relies on the columns outside the band being 0, since a column of zeros
        // transforms to zeros. The test must clear them first, or the two results would differ.
        for (int e = 0; e < c.n; ++e)
            for (int f = 0; f < c.n; ++f)
                if (f < c.first || f >= c.first + c.count) in.re[in.At(e, f)] = in.im[in.At(e, f)] = 0;
        ComplexGrid whole = in, band = in;
        Fourier2d(whole);
        Fourier2d(band, c.first, c.count);
        EXPECT_EQ(band.re, whole.re) << c.n << " " << c.first;
        EXPECT_EQ(band.im, whole.im) << c.n << " " << c.first;
    }
    ComplexGrid g = SignalGrid(16);
    // A start before the grid, an empty band, and one that ends at column 17 of 16.
    for (const auto& [first, count] : {std::pair{-1, 4}, std::pair{0, 0}, std::pair{14, 3}})
        EXPECT_THROW(Fourier2d(g, first, count), std::invalid_argument) << first << " " << count;
}

// A zero-padded pupil in a window of rows and columns: the first stages
// skipped on lines that are mostly 0 give the values of the whole transform
// (a quarter of the side or less skips two stages, a half one), whether the
// rows are written back or handed over as they are done, on one thread or
// on every thread.
TEST_F(Fourier2dTest, AWindowGivesTheValuesOfTheWholeGrid) {
    struct Case {
        int n, firstRow, rowCount, firstColumn, columnCount;
    };
    // The windows cover exactly a quarter and a half of the side, one line more than each (9 and
    // 17 of 32), single lines, the full width, and windows that touch the far edge, such as
    // columns 50 to 63 of 64.
    for (const Case c : {Case{256, 96, 64, 96, 64}, Case{128, 32, 64, 32, 64},
                         Case{64, 3, 16, 50, 14}, Case{32, 0, 9, 7, 17}, Case{16, 7, 1, 7, 1},
                         Case{8, 2, 2, 0, 8}, Case{2, 1, 1, 0, 1}}) {
        ComplexGrid in = SignalGrid(c.n);
        for (int e = 0; e < c.n; ++e)
            for (int f = 0; f < c.n; ++f)
                if (e < c.firstRow || e >= c.firstRow + c.rowCount || f < c.firstColumn ||
                    f >= c.firstColumn + c.columnCount)
                    in.re[in.At(e, f)] = in.im[in.At(e, f)] = 0;
        ComplexGrid whole = in;
        Fourier2d(whole);
        for (const int threads : {1, std::max(4, initial_)}) {
            SetParallelThreadCount(threads);
            ComplexGrid window = in;
            Fourier2d(window, c.firstRow, c.rowCount, c.firstColumn, c.columnCount);
            // Vector equality compares values, so a +0 and a -0 count as equal.
            EXPECT_EQ(window.re, whole.re) << c.n << " " << c.firstRow << " " << threads;
            EXPECT_EQ(window.im, whole.im) << c.n << " " << c.firstRow << " " << threads;

            // Handed over: every row once, each where the turned layout says.
            ComplexGrid scratch = in;
            ComplexGrid handed(c.n);
            std::vector<int> seen(static_cast<std::size_t>(c.n), 0);
            // The callback writes only to the rows of its own block, so blocks handed over on
            // different threads touch different elements as long as no row comes twice.
            Fourier2dRows(scratch, c.firstRow, c.rowCount, c.firstColumn, c.columnCount,
                          [&](const TransformedRows& t) {
                              for (int i = 0; i < t.rowCount; ++i) {
                                  ++seen[static_cast<std::size_t>(t.firstRow + i)];
                                  for (int f = 0; f < c.n; ++f) {
                                      // Within a block the rows of one column lie side by side.
                                      // With 4 rows in the block, row 2 of column 3 is at 3 * 4 +
                                      // 2 = 14.
                                      const auto at = static_cast<std::size_t>(f * t.rowCount + i);
                                      handed.re[handed.At(t.firstRow + i, f)] = t.re[at];
                                      handed.im[handed.At(t.firstRow + i, f)] = t.im[at];
                                  }
                              }
                          });
            // Counting exposes a row handed over twice, which the value comparison below could
            // miss.
            EXPECT_EQ(seen, std::vector<int>(static_cast<std::size_t>(c.n), 1)) << c.n;
            EXPECT_EQ(handed.re, whole.re) << c.n << " " << c.firstRow << " " << threads;
            EXPECT_EQ(handed.im, whole.im) << c.n << " " << c.firstRow << " " << threads;
        }
    }
    ComplexGrid g = SignalGrid(16);
    // The column window is the whole width, so only the row window can be at fault.
    for (const auto& [first, count] : {std::pair{-1, 4}, std::pair{0, 0}, std::pair{14, 3}})
        EXPECT_THROW(Fourier2d(g, first, count, 0, 16), std::invalid_argument)
            << first << " " << count;
}

TEST_F(Fourier2dTest, RefusesABadSideAndLeavesTheGridAlone) {
    for (int n : {0, 1, 3, 12}) {
        ComplexGrid g(n);
        // A marker to show that the refusal comes before any write. The grid of side 0 has no
        // element to mark.
        if (!g.re.empty()) g.re[0] = 7;
        EXPECT_THROW(Fourier2d(g), FftLengthError) << n;
        if (!g.re.empty()) {
            EXPECT_EQ(g.re[0], 7);
        }
    }
    ComplexGrid mismatched(8);
    // The side 8 is a valid length, but im now holds 10 elements instead of the 64 of an 8 by 8
    // grid.
    mismatched.im.resize(10);
    EXPECT_THROW(Fourier2d(mismatched), std::invalid_argument);
}

} // namespace
} // namespace voran
