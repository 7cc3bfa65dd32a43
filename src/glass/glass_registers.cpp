/*
 * Turns the dispersion constants of a glass into its refractive index. EvaluateGlassRow copies a
 * table row into the register slots and picks the formula; the formulas read only those slots and
 * `CalcWavelength`. Both clear `CalcIndex` before any arithmetic, so a throw cannot leave the
 * index of an earlier glass behind.
 */
#include "glass/glass_registers.h"

#include <cmath>

#include "common/number_text.h"
#include "glass/catalog.h"
#include "common/checked_math.h"
#include "glass/glass_table.h"

namespace voran {

using checked::Finite;
using checked::Quotient;
using checked::Root;

namespace {
constexpr const char* kSellmeier = "the Sellmeier formula";
constexpr const char* kPowerSeries = "the power series";
} // namespace

void SellmeierIndex(GlassRegisters& r) {
    r.CalcIndex = 0;
    const auto& k = r.DispersionCoef;
    double lambda = r.CalcWavelength;
    double L = Finite(lambda * lambda, kSellmeier);
    // Slot 1 pairs with 4, 2 with 5 and 3 with 6. With L = 0.25, B1 = 1 and C1 = 0.01 the first
    // term is 0.25 / 0.24, about 1.0417.
    auto term = [&](int slot) {
        return Quotient(Finite(L * k[slot], kSellmeier), L - k[slot + 3], kSellmeier);
    };
    double s = Finite(term(1) + term(2), kSellmeier);
    double n2 = Finite(Finite(term(3) + s, kSellmeier) + 1, kSellmeier);
    r.CalcIndex = RoundDecimals(Root(n2, kSellmeier), 8);
}

void PowerSeriesIndex(GlassRegisters& r) {
    // With 2.25 in slot 1, 0 in the others and a wavelength of 1, n2 is 2.25 and the index 1.5.
    r.CalcIndex = 0;
    const auto& a = r.DispersionCoef;
    double lambda = r.CalcWavelength;
    double l2 = Finite(std::pow(lambda, 2), kPowerSeries);
    double l4 = Finite(std::pow(lambda, 4), kPowerSeries);
    double l6 = Finite(std::pow(lambda, 6), kPowerSeries);
    double l8 = Finite(std::pow(lambda, 8), kPowerSeries);
    // Slots 4, 1, 2, 5, 3, 6: A1 l^2 + A0 + A2/l^2 + A3/l^4 + A4/l^6 + A5/l^8.
    double n2 = Finite(a[4] * l2 + a[1], kPowerSeries);
    n2 = Finite(n2 + Quotient(a[2], l2, kPowerSeries), kPowerSeries);
    n2 = Finite(n2 + Quotient(a[5], l4, kPowerSeries), kPowerSeries);
    n2 = Finite(n2 + Quotient(a[3], l6, kPowerSeries), kPowerSeries);
    n2 = Finite(n2 + Quotient(a[6], l8, kPowerSeries), kPowerSeries);
    r.CalcIndex = RoundDecimals(Root(n2, kPowerSeries), 8);
}

void EvaluateGlassRow(GlassRegisters& r, const GlassRow& row, std::string_view catalog) {
    if (!row.hasDispersion)
        throw GlassLookupError(GlassLookupError::Reason::NoData, catalog, row.key);
    r.GlassDisplayName = row.displayName;
    // The register slots count from 1, the row's array from 0.
    for (int slot = 1; slot <= 6; ++slot)
        r.DispersionCoef[slot] = row.coef[slot - 1];
    if (row.formula == DispersionFormula::Sellmeier)
        SellmeierIndex(r);
    else
        PowerSeriesIndex(r);
}

} // namespace voran
