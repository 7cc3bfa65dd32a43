// The index of a surface's medium: one look-up at any wavelength, and the
// recomputation of every surface's six index columns at the design wavelengths.
//
// The medium after surface i is air (+1 or -1), a catalog glass named in that
// catalog's glass-name array, or typed indices fitted to a series (DirectCoef).
// A negative index marks light travelling backwards after a reflection: air
// carries the sign in its medium code, a glass or typed-index medium in the
// sign of its stored slot-1 index, which a recomputation never changes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "glass/glass_registers.h"
#include "model/design.h"

namespace voran {

// The signed index of the medium after `surface` (by its MediumSource) at
// `wavelength` micrometres: +1 / -1 for air; for a catalog glass the catalog's
// index (SCHOTT and OHARA at the design's AmbientTemperature and
// AmbientPressure), negated when slot 1 holds a negative index; for typed
// indices the fitted series rounded to 8 decimals, signed the same way (with
// no series, the index held at a design line of that wavelength, else
// NoDirectSeriesError). No value for a medium code outside 0..9.
// A glass the catalog does not hold throws GlassLookupError naming the surface
// and the glass; formula faults throw MathError naming the surface.
// For a catalog glass `r` is left holding the look-up (GlassKey, CalcWavelength,
// CalcIndex, GlassDisplayName, ...).
std::optional<double> MediumIndexAt(const Design& d, GlassRegisters& r, int surface,
                                    float wavelength);
std::optional<double> MediumIndexAt(const Design& d, int surface, float wavelength);

// The warning a caller shows when RefreshSurfaceMedia stops at a typed-index
// medium because fewer than three wavelengths are set.
inline constexpr std::string_view kDirectWavelengthWarning =
    "Warning: Min. 3 wavelengths are needed for computing dispersion coefficients!\n"
    "Please select (at least) three wavelengths then open the\n"
    "DIRECT INDEX window  and enter refraction index for 3 wavelengths !";

struct MediaRefresh {
    bool complete = true; // false: stopped at a typed-index medium, nothing written
    int stoppedAt = 0;    // that surface
};

// The medium text of lens-data grid row `row` (the "  MEDIUM" column, 5), as the
// grid shows it; row r is surface r.
using MediumTextOfRow = std::function<std::string(int row)>;

// Recomputes the index slots of surfaces 1..SurfaceCount at Wavelength(1..c),
// c = WavelengthCount, taking each surface's medium from `mediumText` (the grid
// decides, not MediumSource; the glass name still comes from the catalog's
// name array):
//  - "AIR (Posit)" / "AIR (Negat)": +1 / -1 in slots 1..c (c 1..6);
//  - a catalog text ("SCHOTT", ...): that catalog's index at each wavelength,
//    negated when slot 1 was negative (c 0 leaves the surface alone);
//  - "DIRECT": the fitted series (EvalDirectFit), or with no series the
//    indices held at the lines `heldAt` gives for the slots (the table
//    before the change; an InputError where it holds none, where a change
//    would lose one or where a moved line meets two: DirectSlotValues);
//    with c < 3 the run stops and reports the surface (the caller shows
//    kDirectWavelengthWarning);
//  - any other text: the surface is left alone.
// Slots c+1..6 of a recomputed surface become 0. Every surface is computed
// before any is written: a stop, a glass the catalog does not hold
// (GlassLookupError naming surface and glass) or a formula fault (MathError)
// leaves every index as it was. Writes nothing into the grid.
MediaRefresh RefreshSurfaceMedia(Design& d, const MediumTextOfRow& mediumText,
                                 const CheckedArray<float, 1, 10>& heldAt);
// The same with the slots held at the design's present lines.
MediaRefresh RefreshSurfaceMedia(Design& d, const MediumTextOfRow& mediumText);

} // namespace voran
