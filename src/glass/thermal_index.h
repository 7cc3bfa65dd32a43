// Temperature and pressure correction of the SCHOTT and OHARA indices: the
// catalogs give the index relative to air at their reference temperature and
// normal pressure, and dn/dT constants of the absolute index.
#pragma once

#include <string_view>

#include "glass/glass_registers.h"

namespace voran {

struct GlassRow;

// Index of standard air at 15 degrees Celsius and normal pressure (Edlen), at
// `lambda` micrometres.
double AirIndex15(double lambda);
// Air index at temperature `t` (Celsius) and pressure `p` (normal = 1).
double AirIndex(double lambda, double t, double p);

// Reference temperature of a catalog's data: 20 for "SCHOTT", "CORNING", "HOYA",
// "LZOS", "SPECIAL" and "DIRECT", 25 for "OHARA", 0 for any other name.
double ReferenceTemperature(std::string_view catalog);

// Brings a catalog index from the reference temperature and normal pressure to
// `AmbientTemperature` and `AmbientPressure`: the index is made absolute with
// the air index at the reference, the dn/dT change is added and the sum is
// divided by the air index at the ambient conditions. `CalcIndex` gets the
// result rounded to 10 decimals. For "SCHOTT" and "OHARA" the index at the
// reference comes from looking `GlassKey` up in that catalog (GlassLookupError
// when it holds no such glass); for any other name the index that `CalcIndex`
// holds is corrected.
void ThermalIndex(GlassRegisters& r, std::string_view catalog, const ThermalCoefs& tc);

// The correction with reference temperature `t0`; the index at the reference
// is evaluated from `row` (display name and dispersion slots loaded first), or,
// with no row, taken from `CalcIndex`.
void CorrectedIndex(GlassRegisters& r, double t0, const ThermalCoefs& tc, const GlassRow* row,
                    std::string_view catalog);

} // namespace voran
