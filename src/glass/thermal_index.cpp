/*
 * Converts an index measured against air at a reference temperature into one against air at the
 * ambient temperature and pressure. ThermalIndex chooses the reference and, for catalogs with a
 * temperature model, the row; CorrectedIndex does the arithmetic and overwrites `CalcIndex`.
 * Without a row that register is also the input, so a second call would correct the index twice.
 */
#include "glass/thermal_index.h"

#include <cmath>

#include "common/number_text.h"
#include "glass/catalog.h"
#include "common/checked_math.h"

namespace voran {

using checked::Finite;
using checked::Quotient;

namespace {

constexpr const char* kAir = "the air index";
constexpr const char* kDnDt = "the dn/dT correction";

// Scales the index of standard air at 15 C to temperature `t` and pressure `p`.
double AirFrom15(double nAir15, double t, double p) {
    // Only the excess over 1 is scaled: at 15 degrees the divisor is 1, at 20 it is 1.0173925, and
    // zero pressure gives an index of exactly 1.
    double scale = Finite(1 + 3.4785e-3 * (t - 15), kAir);
    return Finite(1 + Quotient(Finite((nAir15 - 1) * p, kAir), scale, kAir), kAir);
}

} // namespace

double AirIndex15(double lambda) {
    double L = Finite(std::pow(lambda, 2), kAir);
    double a = Quotient(Finite(2949810 * L, kAir), Finite(146 * L - 1, kAir), kAir);
    double b = Quotient(Finite(25540 * L, kAir), Finite(41 * L - 1, kAir), kAir);
    // At 1 micrometre a is about 20343.5 and b is 638.5, which gives about 1.000274.
    return Finite(1 + 1e-8 * Finite((a + 6432.8) + b, kAir), kAir);
}

double AirIndex(double lambda, double t, double p) { return AirFrom15(AirIndex15(lambda), t, p); }

double ReferenceTemperature(std::string_view catalog) {
    if (catalog == "SCHOTT") return 20;
    if (catalog == "OHARA") return 25;
    for (std::string_view name : {"CORNING", "HOYA", "LZOS", "SPECIAL", "DIRECT"})
        if (catalog == name) return 20;
    return 0;
}

void CorrectedIndex(GlassRegisters& r, double t0, const ThermalCoefs& tc, const GlassRow* row,
                    std::string_view catalog) {
    double lambda = r.CalcWavelength;
    double t = r.AmbientTemperature;
    double p = r.AmbientPressure;
    double dT = t - t0;
    double nAir15 = AirIndex15(lambda);
    double nAir0 = AirFrom15(nAir15, t0, 1);
    // Has to run before `CalcIndex` is read below, since the row's index arrives through that
    // register.
    if (row) EvaluateGlassRow(r, *row, catalog);
    double n = r.CalcIndex;
    double nAbs = Finite(n * nAir0, kDnDt);
    double nAir = AirFrom15(nAir15, t, p);
    double L = std::pow(lambda, 2);
    double dT2 = std::pow(dT, 2);
    double dT3 = std::pow(dT, 3);
    double q = Quotient(Finite(tc.E0 * dT + tc.E1 * dT2, kDnDt),
                        Finite(L - std::pow(tc.lambdaTK, 2), kDnDt), kDnDt);
    // With n = 1.5, dT = 10, D0 = 2e-6 and the other constants 0, this is 1.25 / 3 * 2e-5, about
    // 8.33e-6.
    double dn = Finite(Quotient(Finite(n * n - 1, kDnDt), 2 * n, kDnDt) *
                           Finite(((tc.D0 * dT + tc.D1 * dT2) + tc.D2 * dT3) + q, kDnDt),
                       kDnDt);
    r.CalcIndex = RoundDecimals(Quotient(Finite(nAbs + dn, kDnDt), nAir, kDnDt), 10);
}

void ThermalIndex(GlassRegisters& r, std::string_view catalog, const ThermalCoefs& tc) {
    double t0 = ReferenceTemperature(catalog);
    const GlassRow* row = nullptr;
    // The row supplies only the reference index; the dn/dT constants used are the caller's `tc`,
    // not those in the row.
    if (const Catalog* c = CatalogNamed(catalog); c && c->temperatureModel) {
        row = FindGlass(*c, r.GlassKey);
        if (!row)
            throw GlassLookupError(GlassLookupError::Reason::NotInCatalog, catalog,
                                   r.GlassKey.isText() ? r.GlassKey.toText() : "");
    }
    CorrectedIndex(r, t0, tc, row, catalog);
}

} // namespace voran
