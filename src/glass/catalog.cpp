/*
 * Answers look-ups on seven compiled-in catalogs, each a constant descriptor that pairs a row
 * table with flags for the data it holds. A look-up by name finds the row by binary search on
 * `GlassKey`, then evaluates it directly or passes it through the temperature and pressure
 * correction. Inputs and results share the caller's register set, so the key and wavelength must
 * be stored before the call.
 */
#include "glass/catalog.h"

#include <algorithm>
#include <cmath>

#include "glass/thermal_index.h"

namespace voran {

namespace {

// SCHOTT and OHARA publish dn/dT data; CORNING and HOYA no expansion data.
constexpr Catalog kSchott{"SCHOTT", 2, &kSchottTable, true, true};
constexpr Catalog kOhara{"OHARA", 3, &kOharaTable, true, true};
constexpr Catalog kCorning{"CORNING", 5, &kCorningTable, false, false};
constexpr Catalog kHoya{"HOYA", 6, &kHoyaTable, false, false};
constexpr Catalog kLzos{"LZOS", 7, &kLzosTable, false, true};
constexpr Catalog kSpecial{"SPECIAL", 8, &kSpecialTable, false, true};
constexpr Catalog kChengdu{"CHENGDU", 9, &kChengduTable, false, true};

constexpr const Catalog* kCatalogs[] = {&kSchott, &kOhara,   &kCorning, &kHoya,
                                        &kLzos,   &kSpecial, &kChengdu};

ThermalCoefs DnDtOf(const GlassRow& row) {
    return {row.dndt[0], row.dndt[1], row.dndt[2], row.dndt[3], row.dndt[4], row.dndt[5]};
}

std::string LookupMessage(GlassLookupError::Reason reason, std::string_view catalog,
                          std::string_view glass, int surface) {
    // For surface 3, SCHOTT and a glass X1 the finished text is: Surface 3: the glass "X1" is not
    // in the SCHOTT catalog.
    std::string text = surface > 0 ? "Surface " + std::to_string(surface) + ": " : "";
    if (glass.empty()) return text + "no " + std::string(catalog) + " glass is named";
    if (reason == GlassLookupError::Reason::NoData)
        return text + "the " + std::string(catalog) + " catalog holds no data for the glass \"" +
               std::string(glass) + "\"";
    return text + "the glass \"" + std::string(glass) + "\" is not in the " + std::string(catalog) +
           " catalog";
}

} // namespace

GlassLookupError::GlassLookupError(Reason reason, std::string_view catalog, std::string_view glass,
                                   int surface)
    : InputError(LookupMessage(reason, catalog, glass, surface)), reason_(reason),
      catalog_(catalog), glass_(glass), surface_(surface) {}

const Catalog& SchottCatalog() { return kSchott; }
const Catalog& OharaCatalog() { return kOhara; }
const Catalog& CorningCatalog() { return kCorning; }
const Catalog& HoyaCatalog() { return kHoya; }
const Catalog& LzosCatalog() { return kLzos; }
const Catalog& SpecialCatalog() { return kSpecial; }
const Catalog& ChengduCatalog() { return kChengdu; }

std::span<const Catalog* const> AllCatalogs() { return kCatalogs; }

const Catalog* CatalogForMedium(int mediumCode) {
    for (const Catalog* c : kCatalogs)
        if (c->mediumCode == mediumCode) return c;
    return nullptr;
}

const Catalog* CatalogNamed(std::string_view name) {
    for (const Catalog* c : kCatalogs)
        if (c->name == name) return c;
    return nullptr;
}

const GlassRow* FindGlass(const Catalog& c, std::string_view key) {
    const GlassTable& t = *c.table;
    const std::uint16_t* end = t.byKey + t.count;
    // The search gives the first key not less than the wanted one, which may be a different glass,
    // so equality is tested afterwards. The end test has to come first because `*it` cannot be
    // read there.
    const std::uint16_t* it = std::lower_bound(
        t.byKey, end, key, [&](std::uint16_t i, std::string_view k) { return t.rows[i].key < k; });
    if (it == end || t.rows[*it].key != key) return nullptr;
    return &t.rows[*it];
}

const GlassRow* FindGlass(const Catalog& c, const Tagged& key) {
    return key.isText() ? FindGlass(c, key.toText()) : nullptr;
}

const GlassRow* GlassAt(const Catalog& c, int position) {
    if (position < 1 || position > c.table->count) return nullptr;
    return &c.table->rows[position - 1];
}

bool CatalogIndex(GlassRegisters& r, const Catalog& c) {
    const GlassRow* row = FindGlass(c, r.GlassKey);
    if (!row) return false;
    if (!c.temperatureModel) {
        EvaluateGlassRow(r, *row, c.name);
        return true;
    }
    // Tested before the display name is written, so that a row without constants leaves the
    // registers as they were.
    if (!row->hasDispersion)
        throw GlassLookupError(GlassLookupError::Reason::NoData, c.name, row->key);
    r.GlassDisplayName = row->displayName;
    r.ThermalCoef = DnDtOf(*row);
    // `ThermalCoef` goes in by reference from the same register set that the call modifies. This
    // works because evaluating the row writes only the display name, the dispersion slots and
    // `CalcIndex`.
    CorrectedIndex(r, ReferenceTemperature(c.name), r.ThermalCoef, row, c.name);
    return true;
}

bool CatalogDispersion(GlassRegisters& r, const Catalog& c) {
    const GlassRow* row = FindGlass(c, r.GlassKey);
    if (!row) return false;
    EvaluateGlassRow(r, *row, c.name);
    return true;
}

bool CatalogNameAt(GlassRegisters& r, const Catalog& c) {
    if (!r.GlassKey.isNumber()) return false;
    double p = r.GlassKey.toNumber();
    // 2.5 fails the floor test, and so does NaN, being unequal to itself. With the range test,
    // only values remain that convert to int exactly and for which GlassAt returns a row.
    if (p != std::floor(p) || p < 1 || p > c.table->count) return false;
    r.GlassDisplayName = GlassAt(c, static_cast<int>(p))->key;
    return true;
}

bool CatalogExpansion(GlassRegisters& r, const Catalog& c) {
    if (!c.hasExpansion) return false;
    const GlassRow* row = FindGlass(c, r.GlassKey);
    if (!row) return false;
    // A row stores 0 for an unknown value, and the look-up still returns true for it.
    r.GlassExpansion = row->expansion;
    r.GlassDensity = row->density;
    return true;
}

} // namespace voran
