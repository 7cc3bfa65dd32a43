// The glass look-up registers and the two dispersion formulas every catalog
// uses.
//
// A look-up is: store the glass name (or, for a name-at look-up, the 1-based
// catalog position) in `GlassKey` and the wavelength in `CalcWavelength`, call
// one catalog routine (catalog.h), read the outputs before the next look-up.
// Each computation owns its register set, so two computations never share one.
#pragma once

#include <string>
#include <string_view>

#include "common/checked_array.h"
#include "common/tagged.h"

namespace voran {

// dn/dT constants of the absolute index of a glass (1/K, 1/K^2, 1/K^3, um^2/K,
// um^2/K^2, um).
struct ThermalCoefs {
    double D0 = 0, D1 = 0, D2 = 0, E0 = 0, E1 = 0, lambdaTK = 0;
};

struct GlassRegisters {
    // Inputs.
    Tagged GlassKey;               // a glass name (text) or a catalog position (number)
    float CalcWavelength = 0;      // micrometres
    float AmbientTemperature = 20; // degrees Celsius, for the corrected catalogs
    float AmbientPressure = 1;     // multiple of normal air pressure
    // Outputs.
    double CalcIndex = 0;
    std::string GlassDisplayName;
    double GlassExpansion = 0; // 1/K
    double GlassDensity = 0;   // g/cm3
    // Working registers: slots 1..6 are B1, B2, B3, C1, C2, C3 for the Sellmeier
    // formula and A0, A2, A4, A1, A3, A5 for the power series.
    CheckedArray<double, 1, 6> DispersionCoef{};
    ThermalCoefs ThermalCoef{};
};

// n^2 = 1 + B1 L/(L - C1) + B2 L/(L - C2) + B3 L/(L - C3), L = lambda^2, from
// `DispersionCoef` at `CalcWavelength`; `CalcIndex` gets n rounded to 8
// decimals. A pole or a negative n^2 throws MathError with `CalcIndex` at 0.
void SellmeierIndex(GlassRegisters& r);

// n^2 = A0 + A1 l^2 + A2 l^-2 + A3 l^-4 + A4 l^-6 + A5 l^-8; otherwise as
// SellmeierIndex. A wavelength of 0 throws MathError.
void PowerSeriesIndex(GlassRegisters& r);

// Loads a table row into the registers (display name and dispersion slots) and
// evaluates its formula into `CalcIndex`. A row without dispersion data throws
// GlassLookupError before any register changes.
struct GlassRow;
void EvaluateGlassRow(GlassRegisters& r, const GlassRow& row, std::string_view catalog);

} // namespace voran
