// The conditions of the design (temperature and air pressure at which its
// data hold, and those at which to analyse it) and the thermal correction
// that carries the design from the one to the other: glass elements grow
// with their glass's expansion, mirrors in air with the mirror material's,
// and the SCHOTT and OHARA indices are recomputed at the new conditions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/design.h"

namespace voran {

class LensDataSheet;

// A surface in air on both sides whose slot-1 indices before and after are
// exactly +1 and -1, in either order.
bool IsMirrorInAir(const Design& d, int surface);
// The mirrors in air among surfaces 1..SurfaceCount.
int MirrorAirCount(const Design& d);

// The surfaces of glass elements (obstruction screens aside) whose glass has
// no expansion data: CORNING, HOYA and typed-index media, and names that
// their catalog does not hold. The correction scales them by 1 (expansion 0).
std::vector<int> SurfacesWithoutExpansion(const Design& d);

// The five boxes of the environment dialog.
struct EnvironmentTexts {
    std::string currentTemperature, actualTemperature;
    std::string currentPressure, actualPressure;
    std::string mirrorExpansion; // 1e-6 per kelvin
};

inline constexpr std::string_view kInvalidEnvironmentMessage = "Invalid Entry!";

enum class EnvironmentStore {
    Stored,       // conditions stored and the design corrected
    InvalidEntry, // an empty actual box or a value out of range (message shown)
    Failed,       // the correction failed (message shown); nothing changed
};

// What the dialog shows of the mirror expansion: 1e-6 per kelvin, compact form.
std::string MirrorExpansionText(const Design& d);

// "Store/Update": checks every box (the actual temperature and pressure must
// not be empty; temperatures above absolute zero, pressures not negative, all
// within single precision), stores the conditions and the mirror coefficient,
// marks the conditions as set and runs the correction. A box still showing
// what the dialog wrote there (the current conditions in both columns, the
// mirror expansion) keeps that value whole. A refusal or a failed correction
// leaves the design as it was.
EnvironmentStore StoreEnvironment(LensDataSheet& sheet, const EnvironmentTexts& texts);

// The thermal correction from the current to the ambient conditions: radius,
// thickness and half-diameter of every glass-element surface times
// 1 + dT x expansion of its glass (rounded to 4, 4 and 3 decimals), the radius
// of every mirror in air times 1 + dT x MirrorExpansion (a surface whose
// factor is 1 keeps its lengths as they are, unrounded), the SCHOTT and OHARA
// indices recomputed at the ambient conditions, the grid's cells rewritten,
// "UPDATE PARAMETERS", and then the ambient conditions become the current
// ones. Everything is computed before anything is written: the first failure
// is reported through the sheet's message hook and leaves the design and the
// grid as they were; the result is then false. A cell editor left open is
// committed first; when that commit fails nothing is corrected (false).
bool Correggi_Parametri_Indici(LensDataSheet& sheet);

} // namespace voran
