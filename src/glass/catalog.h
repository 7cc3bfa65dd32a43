// The compiled-in glass catalogs and their look-ups on the glass registers.
//
// Every catalog has an index look-up (name -> index at `CalcWavelength`), a
// name-at look-up (position -> key) and, where it holds the data, an expansion
// look-up (name -> expansion and density). Names are compared exactly: same
// characters, same letter case, nothing trimmed. A name or position that the
// catalog does not hold makes the look-up return false and change no register,
// so a misspelt glass never gets the index of the glass looked up before.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/errors.h"
#include "glass/glass_registers.h"
#include "glass/glass_table.h"

namespace voran {

struct Catalog {
    std::string_view name; // "SCHOTT", ...: also the medium text of its surfaces
    int mediumCode;        // the MediumCode of its surfaces
    const GlassTable* table;
    bool temperatureModel; // indices corrected to the ambient conditions
    bool hasExpansion;     // expansion and density data
};

const Catalog& SchottCatalog();
const Catalog& OharaCatalog();
const Catalog& CorningCatalog();
const Catalog& HoyaCatalog();
const Catalog& LzosCatalog();
const Catalog& SpecialCatalog();
const Catalog& ChengduCatalog();
// The seven catalogs in medium-code order.
std::span<const Catalog* const> AllCatalogs();

// The catalog of a medium code (2 SCHOTT, ...), or nullptr for air, typed
// indices and unknown codes.
const Catalog* CatalogForMedium(int mediumCode);

// The catalog named `name` exactly ("SCHOTT", ...), or nullptr.
const Catalog* CatalogNamed(std::string_view name);

// The row whose key is `key` exactly, or nullptr. A binary search over the
// table's sorted key index.
const GlassRow* FindGlass(const Catalog& c, std::string_view key);
// The same for a stored name; a key that is not a text (empty, a number) is no
// glass name.
const GlassRow* FindGlass(const Catalog& c, const Tagged& key);
// The row at catalog position `position` (1-based), or nullptr.
const GlassRow* GlassAt(const Catalog& c, int position);

// A glass a catalog does not hold, or holds without data.
class GlassLookupError : public InputError {
public:
    enum class Reason { NotInCatalog, NoData };
    // `surface` 0: no surface applies. `glass` is the name as stored; an empty
    // one means no glass is named.
    GlassLookupError(Reason reason, std::string_view catalog, std::string_view glass,
                     int surface = 0);
    Reason reason() const { return reason_; }
    const std::string& catalog() const { return catalog_; }
    const std::string& glass() const { return glass_; }
    int surface() const { return surface_; }

private:
    Reason reason_;
    std::string catalog_, glass_;
    int surface_;
};

// Index look-up. On a match: `GlassDisplayName`, the working registers and
// `CalcIndex` (corrected to `AmbientTemperature` and `AmbientPressure` for the
// catalogs with a temperature model). Throws GlassLookupError(NoData) for a
// glass the catalog lists without constants, MathError from the formulas.
bool CatalogIndex(GlassRegisters& r, const Catalog& c);
// The index at the catalog's reference conditions, uncorrected; otherwise as
// CatalogIndex.
bool CatalogDispersion(GlassRegisters& r, const Catalog& c);
// Name-at look-up: `GlassKey` holds a whole number 1..count; writes the key at
// that position into `GlassDisplayName`.
bool CatalogNameAt(GlassRegisters& r, const Catalog& c);
// Expansion look-up: `GlassExpansion` and `GlassDensity`. False, writing
// nothing, for a catalog that holds no expansion data.
bool CatalogExpansion(GlassRegisters& r, const Catalog& c);

// The catalog routines by name.
inline bool SchottIndex(GlassRegisters& r) { return CatalogIndex(r, SchottCatalog()); }
inline bool SchottSellmeier(GlassRegisters& r) { return CatalogDispersion(r, SchottCatalog()); }
inline bool SchottNameAt(GlassRegisters& r) { return CatalogNameAt(r, SchottCatalog()); }
inline bool SchottExpansion(GlassRegisters& r) { return CatalogExpansion(r, SchottCatalog()); }

inline bool OharaIndex(GlassRegisters& r) { return CatalogIndex(r, OharaCatalog()); }
inline bool OharaSellmeier(GlassRegisters& r) { return CatalogDispersion(r, OharaCatalog()); }
inline bool OharaNameAt(GlassRegisters& r) { return CatalogNameAt(r, OharaCatalog()); }
inline bool OharaExpansion(GlassRegisters& r) { return CatalogExpansion(r, OharaCatalog()); }

inline bool CorningIndex(GlassRegisters& r) { return CatalogIndex(r, CorningCatalog()); }
inline bool CorningNameAt(GlassRegisters& r) { return CatalogNameAt(r, CorningCatalog()); }

inline bool HoyaIndex(GlassRegisters& r) { return CatalogIndex(r, HoyaCatalog()); }
inline bool HoyaNameAt(GlassRegisters& r) { return CatalogNameAt(r, HoyaCatalog()); }

inline bool LzosIndex(GlassRegisters& r) { return CatalogIndex(r, LzosCatalog()); }
inline bool LzosNameAt(GlassRegisters& r) { return CatalogNameAt(r, LzosCatalog()); }
inline bool LzosExpansion(GlassRegisters& r) { return CatalogExpansion(r, LzosCatalog()); }

// Each medium names its own formula: Sellmeier or the power series.
inline bool SpecialIndex(GlassRegisters& r) { return CatalogIndex(r, SpecialCatalog()); }
inline bool SpecialNameAt(GlassRegisters& r) { return CatalogNameAt(r, SpecialCatalog()); }
inline bool SpecialExpansion(GlassRegisters& r) { return CatalogExpansion(r, SpecialCatalog()); }

// H-ZLAF75 is listed without data: its index look-up throws
// GlassLookupError(NoData); its expansion and density read 0, as does the
// expansion of H-QF50, for which no value is published.
inline bool ChengduIndex(GlassRegisters& r) { return CatalogIndex(r, ChengduCatalog()); }
inline bool ChengduNameAt(GlassRegisters& r) { return CatalogNameAt(r, ChengduCatalog()); }
inline bool ChengduExpansion(GlassRegisters& r) { return CatalogExpansion(r, ChengduCatalog()); }

} // namespace voran
