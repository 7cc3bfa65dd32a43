// Giving one surface a medium: a glass from one of the seven catalogs (the
// picker windows) or indices typed at the design wavelengths, through which
// the dispersion series is fitted (the typed-index dialog).
//
// Both stores check and compute everything first and only then write the
// surface: a glass the catalog cannot evaluate, a refused index or a fit that
// cannot be solved leaves the surface, the grid and the fit as they were.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/design.h"

namespace voran {

class LensDataSheet;
struct Catalog;

// One catalog picker window.
struct GlassPicker {
    std::string_view window;      // the window's name, "FrmSchott"
    std::string_view caption;     // "SCHOTT Glasses"
    std::string_view list;        // the list control, "ComboSchott"
    int mediumCode;               // 2 SCHOTT, ...
    bool sorted;                  // the list sorts its names, letter case ignored
    std::uint16_t clears;         // bit c: the store sets glass name array c to 0
    std::string_view instruction; // the line above the list
};

// The seven pickers in medium-code order.
const std::array<GlassPicker, 7>& GlassPickers();
// The picker of a catalog medium code, or nullptr.
const GlassPicker* PickerForMedium(int mediumCode);
// The picker's catalog.
const Catalog& PickerCatalog(const GlassPicker& p);

// The names the picker lists, in its list order.
std::vector<std::string> PickerListNames(const GlassPicker& p);

// The entry the picker opens on for `surface`: the position in `names` of the
// name the picker's array holds (exactly equal), the first entry when the
// array holds no name (0 or never set), none when it names a glass the list
// does not hold.
std::optional<int> PreselectedEntry(const Design& d, const GlassPicker& p, int surface,
                                    const std::vector<std::string>& names);

// The index of a glass at `wavelength`: SCHOTT and OHARA at the design's
// ambient temperature and pressure, the others as their catalogs give them.
// A name the catalog does not hold throws GlassLookupError.
double CatalogGlassIndex(const Design& d, const Catalog& c, const std::string& name,
                         float wavelength);

// What a picker shows for a selected glass.
struct GlassPreview {
    std::array<double, 7> index{}; // slots 1..count at Wavelength(1..count)
    int count = 0;
    double nd = 0;            // at the d line, 0.58756
    std::optional<double> vd; // (nd - 1) / (nF - nC); none when nF = nC
};
GlassPreview PreviewGlass(const Design& d, const Catalog& c, const std::string& name);

// Opening a picker or the typed-index dialog while no wavelength is set: one
// wavelength, 0.54607.
void EnsureOneWavelength(Design& d);

// The store of a picker ("O.K. +" and "O.K. -"): the surface's medium code,
// glass name and index slots (1..count, negated when `negative`, 0 above),
// the grid's medium and glass cells, the clearing of the other catalogs'
// names; then "UPDATE PARAMETERS". A surface outside the design or a glass
// the catalog cannot evaluate is reported through the sheet's message hook
// and changes nothing; the result is then false. So is a lens-data cell
// editor left open whose commit fails.
bool StoreCatalogGlass(LensDataSheet& sheet, const GlassPicker& p, int surface,
                       const std::string& name, bool negative);

// --- typed indices ---

// The warning of the typed-index dialog with fewer than three wavelengths.
inline constexpr std::string_view kDirectCountWarning =
    "Warning: Min. 3  Refr. Indexes are needed for computing dispersion coefficients.\n"
    "Please Select (at least) three wavelengths in the WaveLengths windows and \n"
    "then enter three refraction indexes .";
// The refusal of indices typed at two lines of one wavelength (`first` and
// `second`, 1..6), which no dispersion series passes through.
std::string DirectEqualLinesWarning(int first, int second, float wavelength);
// A typed index that is 0, empty or no number.
inline constexpr std::string_view kInvalidIndexMessage = "Invalid Entry!";

// The texts the typed-index dialog opens with for `surface`: the number text
// of its index slots 1..WavelengthCount.
std::array<std::string, 6> DirectIndexTexts(const Design& d, int surface);

enum class DirectStore {
    Stored,
    TooFewWavelengths, // fewer than three wavelengths: warning shown, nothing stored
    Refused,           // a refused index or a fit that fails: message shown, nothing stored
};

// The store of the typed-index dialog for `surface` with the typed texts of
// slots 1..WavelengthCount: fits the series exactly through the typed indices
// (their squares), stores the medium code DIRECT, the series and the indices
// it gives at the design wavelengths (8 decimals, all with the sign of the
// typed slot-1 index; 0 above the count) and writes the grid's medium cell
// "DIRECT" and glass cell (the typed slot-1 value). It runs no "UPDATE
// PARAMETERS": the next one takes the medium into the first-order data.
DirectStore StoreDirectMedium(LensDataSheet& sheet, int surface,
                              const std::array<std::string, 6>& texts);

} // namespace voran
