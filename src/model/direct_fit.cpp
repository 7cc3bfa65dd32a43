/*
 * Turns indices typed at a few wavelengths into a dispersion series, and fills a surface's index
 * slots from that series. A fit builds one equation per wavelength, solves the square system and
 * stores the answer in the surface's DirectCoef row; evaluation reads that row, computes the slot
 * values and hands them to WriteIndexSlots. A row of zeros means no series: the indices in the
 * slots are then the only record, so they are carried to the slots of their lines or the change is
 * refused. Coefficients and slot values are computed in full before they are stored.
 */
#include "model/direct_fit.h"

#include <algorithm>
#include <cmath>

#include "common/checked_math.h"
#include "common/number_text.h"

namespace voran {

using checked::Finite;
using checked::Power;
using checked::Root;

namespace {

constexpr const char* kSeries = "the typed-index series";
constexpr const char* kFit = "the typed-index fit";
// The exponent of x in term j. Entries 0 and 1 are never used, because DirectTerm answers term 1
// without a power.
constexpr double kTermPower[7] = {0, 0, 2, -2, -4, -6, -8};

// The fit arrays have room for rows and columns 1 to 6, so a count is checked before it indexes
// them.
void CheckCount(int m) {
    if (m < 1 || m > 6) throw IndexError(m, 1, 6);
}

} // namespace

EqualLinesError::EqualLinesError(int first, int second)
    : MathError(MathFailure::DivisionByZero, "two indices at one wavelength (lines " +
                                                 std::to_string(first) + " and " +
                                                 std::to_string(second) + ") in " + kFit),
      first_(first), second_(second) {}

// With x in millimetres the negative powers are large: at 0.5 micrometres x is 0.0005 and term 3
// is 4,000,000.
double DirectTerm(int j, double x) {
    if (j < 1 || j > 6) throw IndexError(j, 1, 6);
    return j == 1 ? 1.0 : Power(x, kTermPower[j], kSeries);
}

double DirectSeriesIndex(const CheckedArray<double, 0, 6>& coef, double wavelength) {
    double x = wavelength / 1000;
    // Term 1 is the constant 1, so c1 starts the sum. The powers of the other terms are evaluated
    // even where their coefficient is 0, so a wavelength of 0 fails for a constant series too.
    double s = coef[1];
    for (int j = 2; j <= 6; ++j)
        s = Finite(s + Finite(coef[j] * DirectTerm(j, x), kSeries), kSeries);
    return Root(s, kSeries);
}

DirectFitSystem DirectFitRows(const Design& d, std::span<const double> indices) {
    const int m = static_cast<int>(indices.size());
    // Must come before the copy below, whose local array holds six wavelengths.
    CheckCount(m);
    std::array<float, 6> wavelengths{};
    for (int k = 1; k <= m; ++k)
        wavelengths[static_cast<std::size_t>(k - 1)] = d.Wavelength[k];
    return DirectFitRows(std::span<const float>(wavelengths.data(), indices.size()), indices);
}

DirectFitSystem DirectFitRows(std::span<const float> wavelengths, std::span<const double> indices) {
    const int m = static_cast<int>(indices.size());
    CheckCount(m);
    if (wavelengths.size() != indices.size())
        throw IndexError(static_cast<long>(wavelengths.size()), m, m);
    DirectFitSystem sys;
    for (int k = 1; k <= m; ++k) {
        double x = static_cast<double>(wavelengths[static_cast<std::size_t>(k - 1)]) / 1000;
        // Only as many terms as rows are filled, which keeps the system square.
        for (int j = 1; j <= m; ++j)
            sys.DirectFitMatrix[k][j] = DirectTerm(j, x);
        double n = indices[static_cast<std::size_t>(k - 1)];
        // The series gives the square of the index, so the sign is lost here: 1.5 and -1.5 both
        // give 2.25. DirectSlotValues puts it back from slot 1.
        sys.DirectFitRhs[k] = n * n;
    }
    return sys;
}

// Each pass brings one pivot onto the diagonal and clears the rest of its column, applying the
// same steps to the right-hand side, which ends as the coefficients. The system is a copy, so the
// elimination may overwrite it.
void SolveDirectFit(Design& d, int surface, int m, DirectFitSystem system) {
    if (!SurfaceArray<double>::inBounds(surface)) throw IndexError(surface, 0, 102);
    CheckCount(m);
    auto& a = system.DirectFitMatrix;
    auto& b = system.DirectFitRhs;
    // Two equal rows (two indices at one wavelength) make the system
    // singular, whatever their order: the elimination meets an exact zero
    // pivot in some orders only and, in the others, solves the rounding
    // left of the two rows into a meaningless series.
    for (int j = 1; j <= m; ++j)
        for (int k = j + 1; k <= m; ++k)
            if (std::equal(a[j].begin() + 1, a[j].begin() + 1 + m, a[k].begin() + 1))
                throw EqualLinesError(j, k);
    // Set to 1 once column k has supplied a pivot; row k is then finished as well, because the
    // pivot row is moved there.
    int used[7] = {};
    for (int pass = 1; pass <= m; ++pass) {
        // Pivot: the largest remaining element; on a tie the last one scanned.
        double big = 0;
        int irow = 0, icol = 0;
        for (int j = 1; j <= m; ++j) {
            if (used[j] == 1) continue;
            for (int k = 1; k <= m; ++k)
                if (used[k] == 0 && std::fabs(a[j][k]) >= big) {
                    big = std::fabs(a[j][k]);
                    irow = j;
                    icol = k;
                }
        }
        // Still 0 only when no candidate compares, as with NaN. A remainder of zeros does select a
        // pivot, since 0 >= 0, and goes on to the division.
        if (icol == 0)
            throw MathError(MathFailure::Domain, std::string("invalid value in ") + kFit);
        ++used[icol];
        // Swapping rows only reorders the equations, so the right-hand side must move along and
        // the unknowns keep their numbers.
        if (irow != icol) {
            for (int l = 1; l <= m; ++l)
                std::swap(a[irow][l], a[icol][l]);
            std::swap(b[irow], b[icol]);
        }
        double pivinv = checked::Quotient(1.0, a[icol][icol], kFit);
        // Set to 1 before the scaling, so the cell ends as the reciprocal: a pivot of 4 leaves
        // 0.25.
        a[icol][icol] = 1;
        for (int l = 1; l <= m; ++l)
            a[icol][l] *= pivinv;
        b[icol] *= pivinv;
        for (int r = 1; r <= m; ++r) {
            if (r == icol) continue;
            // Saved first, because the cell is cleared and then changed by the loop that still
            // needs the factor.
            double f = a[r][icol];
            a[r][icol] = 0;
            for (int l = 1; l <= m; ++l)
                a[r][l] -= a[icol][l] * f;
            b[r] -= b[icol] * f;
        }
        // Checked after each pass, so a value out of range stops the fit before the design is
        // touched.
        for (int r = 1; r <= m; ++r) {
            Finite(b[r], kFit);
            for (int l = 1; l <= m; ++l)
                Finite(a[r][l], kFit);
        }
    }
    // The first write to the design. Terms above m are zeroed so that none of an earlier, longer
    // fit remains.
    auto& coef = d.DirectCoef[surface];
    for (int k = 1; k <= 6; ++k)
        coef[k] = k <= m ? b[k] : 0.0;
}

void FitDirectMedium(Design& d, int surface, std::span<const double> indices) {
    SolveDirectFit(d, surface, static_cast<int>(indices.size()), DirectFitRows(d, indices));
}

std::optional<std::pair<int, int>> FitStoredIndices(Design& d, int surface) {
    const int count = d.WavelengthCount;
    CheckCount(count);
    std::array<float, 6> lines{};
    std::array<double, 6> indices{};
    // The wavelength slot each merged point came from, needed because the returned pair names
    // slots, not points.
    std::array<int, 6> slotOf{};
    std::size_t m = 0;
    for (int k = 1; k <= count; ++k) {
        const float wavelength = d.Wavelength[k];
        const double index = d.index(k, surface);
        // Searches only the m points gathered so far, so the zeros in unused entries cannot match.
        const auto* same = std::find(lines.begin(), lines.begin() + m, wavelength);
        if (same == lines.begin() + m) {
            lines[m] = wavelength;
            indices[m] = index;
            slotOf[m++] = k;
            continue;
        }
        const auto j = static_cast<std::size_t>(same - lines.begin());
        if (indices[j] != index) {
            d.DirectCoef[surface] = {};
            return std::pair{slotOf[j], k};
        }
    }
    SolveDirectFit(d, surface, static_cast<int>(m),
                   DirectFitRows(std::span<const float>(lines.data(), m),
                                 std::span<const double>(indices.data(), m)));
    return std::nullopt;
}

bool HasDirectSeries(const Design& d, int surface) {
    const auto& coef = d.DirectCoef[surface];
    for (int j = 1; j <= 6; ++j)
        if (coef[j] != 0) return true;
    return false;
}

bool HoldsTypedIndices(const Design& d, int surface) {
    // Looks at all six slots, whatever WavelengthCount is, so an index above the count is found
    // too.
    for (int k = 1; k <= kMaxWavelengths; ++k)
        if (d.index(k, surface) != 0) return true;
    return false;
}

namespace {

// "...so <what> <wavelength> micron<then>.": the unit right after its number.
InputError NoSeriesRefusal(int surface, const std::string& what, float wavelength,
                           const std::string& then = {}) {
    return InputError("Surface " + std::to_string(surface) +
                      ": its typed indices fit no dispersion series, so " + what + " " +
                      PlainSingle(wavelength) + " micron" + then +
                      ". Enter its indices again (DIRECT).");
}

} // namespace

InputError NoDirectSeriesError(int surface, float wavelength) {
    return NoSeriesRefusal(surface, "it has no index at", wavelength);
}

InputError LostDirectIndexError(int surface, float wavelength) {
    return NoSeriesRefusal(surface, "its index at", wavelength, " would be lost");
}

InputError TwoDirectIndicesError(int surface, float wavelength) {
    return NoSeriesRefusal(surface, "it holds two indices at", wavelength);
}

void WriteIndexSlots(Design& d, int surface, const std::array<double, 7>& values, int count,
                     bool wholeNumbers) {
    for (int k = 1; k <= 6; ++k) {
        double v = k <= count ? values[static_cast<std::size_t>(k)] : 0.0;
        // Slot 5 bypasses setIndex here, which would keep it as floating point. The cast drops a
        // fraction, so wholeNumbers suits only values that are already whole.
        if (k == 5 && (k > count || wholeNumbers))
            d.SurfaceIndexWL5[surface] = Tagged::integer(static_cast<std::int32_t>(v));
        else
            d.setIndex(k, surface, v);
    }
}

std::array<double, 7> DirectSlotValues(const Design& d, int surface) {
    return DirectSlotValues(d, surface, d.Wavelength);
}

std::array<double, 7> DirectSlotValues(const Design& d, int surface,
                                       const CheckedArray<float, 1, 10>& heldAt) {
    int count = d.WavelengthCount;
    if (count < 3 || count > 6) throw IndexError(count, 3, 6);
    std::array<double, 7> values{};
    if (!HasDirectSeries(d, surface)) {
        // No series: an index stands only at the line it was held for, and
        // is the medium's only record of its index there, so none may be
        // dropped and none picked in silence.
        if (!HoldsTypedIndices(d, surface)) return values;
        // A slot holds an index only if both its line and its index are nonzero.
        auto held = [&](int j) { return heldAt[j] != 0 && d.index(j, surface) != 0; };
        // Each index held still at its line (with `byValue`, in some slot there).
        auto checkKept = [&](bool byValue) {
            // Runs over all six old slots, not just the new count, so that lowering the count
            // cannot drop an index unnoticed.
            for (int j = 1; j <= kMaxWavelengths; ++j) {
                if (!held(j)) continue;
                bool stands = false;
                for (int k = 1; k <= count && !stands; ++k)
                    stands =
                        d.Wavelength[k] == heldAt[j] &&
                        (!byValue || values[static_cast<std::size_t>(k)] == d.index(j, surface));
                if (!stands) throw LostDirectIndexError(surface, heldAt[j]);
            }
        };
        // A line gone is lost whatever the slots would take: said first.
        checkKept(false);
        for (int k = 1; k <= count; ++k) {
            const float line = d.Wavelength[k];
            double& value = values[static_cast<std::size_t>(k)];
            if (heldAt[k] == line && d.index(k, surface) != 0) {
                value = d.index(k, surface);
                continue;
            }
            // Goes on after a match to find a second, differing index at the same line; a value of
            // 0 means none found yet.
            for (int j = 1; j <= kMaxWavelengths; ++j) {
                if (!held(j) || heldAt[j] != line) continue;
                if (value != 0 && value != d.index(j, surface))
                    throw TwoDirectIndicesError(surface, line);
                value = d.index(j, surface);
            }
            if (value == 0) throw NoDirectSeriesError(surface, line);
        }
        // The line may remain while one of its indices is gone. With 1.52 and 1.53 held at 0.55 in
        // slots 1 and 2 and 1.51 at 0.65 in slot 3, moving slot 2 to 0.65 leaves 1.53 nowhere,
        // which is refused here.
        checkKept(true);
        return values;
    }
    const auto& coef = d.DirectCoef[surface];
    // Slot 1 decides the sign of every slot, and is read as it stands after
    // slot 1 has been computed: a slot-1 index of 0 counts as negative.
    double slot1 = d.SurfaceIndexWL1[surface];
    for (int k = 1; k <= count; ++k) {
        double n = DirectSeriesIndex(coef, d.Wavelength[k]);
        double v = RoundDecimals(slot1 > 0 ? n : -n, 8);
        if (k == 1) slot1 = v;
        values[static_cast<std::size_t>(k)] = v;
    }
    return values;
}

void EvalDirectFit(Design& d, int surface) {
    int count = d.WavelengthCount;
    // DirectSlotValues throws for such a count; testing it first makes this call do nothing
    // instead.
    if (count < 3 || count > 6) return;
    WriteIndexSlots(d, surface, DirectSlotValues(d, surface), count, false);
}

} // namespace voran
