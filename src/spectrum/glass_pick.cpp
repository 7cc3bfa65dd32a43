/*
 * Puts a catalog glass, or a medium given by typed indices, on one surface of the design. The
 * catalog path runs from a fixed table of pickers through a list of names to a preview that
 * computes the indices, which the store then writes to the design and the grid row. The typed path
 * fits coefficients to the typed indices and takes the slot values from that fit. Both paths
 * finish the lookups or the fit before they write the medium and its index slots, and report a
 * failure there through the sheet's message hook.
 */
#include "spectrum/glass_pick.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <span>

#include "common/errors.h"
#include "common/number_text.h"
#include "glass/catalog.h"
#include "model/direct_fit.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"

namespace voran {

namespace {

// Packs medium codes into a mask with one bit per code: Bits({3, 5}) is 8 + 32 = 40. Codes must
// lie in 0 to 15 to fit the 16 bits.
constexpr std::uint16_t Bits(std::initializer_list<int> codes) {
    std::uint16_t b = 0;
    for (int c : codes)
        b = static_cast<std::uint16_t>(b | (1u << c));
    return b;
}

constexpr std::string_view kSelectGlass =
    "Select  glass  then click OK button to store the refraction indexes";

// Which other catalogs' names a store clears: a surface keeps the LZOS,
// SPECIAL and CHENGDU names where the table below leaves them.
const std::array<GlassPicker, 7> kPickers{{
    {"FrmSchott", "SCHOTT Glasses", "ComboSchott", 2, false, Bits({3, 5, 6, 7}), kSelectGlass},
    {"FrmOh", "Ohara Glasses", "ComboOhara", 3, false, Bits({2, 5, 6}), kSelectGlass},
    {"FrmCorning", "CORNING  glass", "ComboCorning", 5, false, Bits({2, 3, 6}), kSelectGlass},
    {"FrmHoya", "HOYA glass", "ComboHoya", 6, false, Bits({2, 3, 5}), kSelectGlass},
    {"FrmLZOS", "LZOS glasses (Russian)", "ComboLZOS", 7, false, Bits({2, 3, 5, 6, 8}),
     kSelectGlass},
    {"FrmSPECIAL", "SPECIAL medium", "ComboSpecial", 8, true, Bits({2, 3, 5, 6, 7}),
     "Select  medium  then click OK button to store the refraction indexes"},
    {"FrmChengdu", "CHENGDU Glass", "ComboChengdu", 9, true, Bits({2, 3, 5, 6, 8}), kSelectGlass},
}};

// The lambda takes its characters as unsigned char because std::tolower is undefined for a
// negative plain char, which a name with non-ASCII bytes can hold.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

void Say(LensDataSheet& sheet, std::string_view text) {
    if (sheet.hooks.message) sheet.hooks.message(std::string(text));
}

// A surface whose grid row a store can write.
void CheckSurface(const LensDataSheet& sheet, int surface) {
    const int n = sheet.design().SurfaceCount;
    if (surface < 1 || surface > n) throw IndexError(surface, 1, n);
    // Surface numbers are also grid rows, counted from 1, so surface 5 needs a grid of at least 6
    // rows; the glass column must exist too.
    if (surface >= sheet.MSFlexGrid1.rows() || sheet.MSFlexGrid1.cols() <= kColGlass)
        throw IndexError(surface, 1, sheet.MSFlexGrid1.rows() - 1);
}

} // namespace

const std::array<GlassPicker, 7>& GlassPickers() { return kPickers; }

const GlassPicker* PickerForMedium(int mediumCode) {
    for (const GlassPicker& p : kPickers)
        if (p.mediumCode == mediumCode) return &p;
    return nullptr;
}

// Dereferences the lookup unchecked, so a picker's medium code must be one that CatalogForMedium
// has a catalog for.
const Catalog& PickerCatalog(const GlassPicker& p) { return *CatalogForMedium(p.mediumCode); }

// Asks the catalog for the name at each position from 1 to its count and skips a position that
// yields none. An index into the result is therefore not a table position, even where the picker
// does not sort.
std::vector<std::string> PickerListNames(const GlassPicker& p) {
    const Catalog& c = PickerCatalog(p);
    std::vector<std::string> names;
    GlassRegisters r;
    for (int pos = 1; pos <= c.table->count; ++pos) {
        r.GlassKey = Tagged::integer(pos);
        if (CatalogNameAt(r, c)) names.push_back(r.GlassDisplayName);
    }
    if (p.sorted) std::stable_sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

std::optional<int> PreselectedEntry(const Design& d, const GlassPicker& p, int surface,
                                    const std::vector<std::string>& names) {
    const Tagged& stored = d.glassNames(p.mediumCode)[surface];
    // An entry that is not text, such as the integer 0 StoreCatalogGlass writes into the names it
    // clears, gives no glass to look for: the first name is proposed, or nothing when the list is
    // empty.
    if (!stored.isText()) return names.empty() ? std::nullopt : std::optional<int>(0);
    const auto it = std::find(names.begin(), names.end(), stored.toText());
    // The match is exact, case included. A stored name that the list lacks selects nothing, so
    // another glass is not offered in its place.
    if (it == names.end()) return std::nullopt;
    return static_cast<int>(it - names.begin());
}

// The index is the one at the design's ambient temperature and pressure, not at its current ones.
// A failed lookup throws, so a caller never gets a leftover register value.
double CatalogGlassIndex(const Design& d, const Catalog& c, const std::string& name,
                         float wavelength) {
    GlassRegisters r;
    r.GlassKey = Tagged::text(name);
    r.CalcWavelength = wavelength;
    r.AmbientTemperature = d.AmbientTemperature;
    r.AmbientPressure = d.AmbientPressure;
    if (!CatalogIndex(r, c))
        throw GlassLookupError(GlassLookupError::Reason::NotInCatalog, c.name, name);
    return r.CalcIndex;
}

GlassPreview PreviewGlass(const Design& d, const Catalog& c, const std::string& name) {
    GlassPreview g;
    g.count = std::clamp<int>(d.WavelengthCount, 0, kMaxWavelengths);
    for (int k = 1; k <= g.count; ++k)
        g.index[static_cast<std::size_t>(k)] = CatalogGlassIndex(d, c, name, d.Wavelength[k]);
    g.nd = CatalogGlassIndex(d, c, name, 0.58756f);
    const double nC = CatalogGlassIndex(d, c, name, 0.65627f);
    const double nF = CatalogGlassIndex(d, c, name, 0.48613f);
    // With nd 1.5168, nF 1.5224 and nC 1.5143 this gives 0.5168 / 0.0081, about 63.8. Equal nF and
    // nC would divide by zero, so vd then keeps its initial value.
    if (nF != nC) g.vd = (g.nd - 1) / (nF - nC);
    return g;
}

void EnsureOneWavelength(Design& d) {
    if (d.WavelengthCount != 0) return;
    d.WavelengthCount = 1;
    d.Wavelength[1] = 0.54607f;
}

bool StoreCatalogGlass(LensDataSheet& sheet, const GlassPicker& p, int surface,
                       const std::string& name, bool negative) {
    // The open editor is committed before the design is read, since the commit may change the
    // values that the preview is computed from.
    if (!sheet.commitOpenEditor()) return false;
    Design& d = sheet.design();
    GlassPreview g;
    try {
        CheckSurface(sheet, surface);
        g = PreviewGlass(d, PickerCatalog(p), name);
    } catch (const std::exception& e) {
        Say(sheet, e.what());
        return false;
    }
    std::array<double, 7> values{};
    for (int k = 1; k <= g.count; ++k)
        values[static_cast<std::size_t>(k)] =
            negative ? -g.index[static_cast<std::size_t>(k)] : g.index[static_cast<std::size_t>(k)];

    d.MediumSource[surface] = static_cast<std::int16_t>(p.mediumCode);
    d.glassNames(p.mediumCode)[surface] = Tagged::text(name);
    WriteIndexSlots(d, surface, values, g.count, false);
    SurfaceRow row;
    row.medium = p.mediumCode;
    row.glass = name;
    row.negative = negative;
    WriteSurfaceRow(sheet.MSFlexGrid1, surface, row, {.cells = kMediumCells});
    // No picker's mask holds its own code, so the name stored above survives this loop. The update
    // comes last, when the design and the grid row already agree.
    for (int code = 2; code <= 9; ++code)
        if (p.clears & (1u << code)) d.glassNames(code)[surface] = Tagged::integer(0);
    sheet.cmdupdate_Click();
    return true;
}

// ---------------------------------------------------------------- typed indices

std::string DirectEqualLinesWarning(int first, int second, float wavelength) {
    const auto line = [](int k) { return "WL " + std::to_string(k); };
    return "Warning: " + line(first) + " and " + line(second) + " are the same wavelength (" +
           PlainSingle(wavelength) +
           " microns): no dispersion coefficients can be computed from two indexes at one "
           "wavelength.\nPlease Select a different wavelength for one of them in the WaveLengths "
           "windows and \nthen enter the refraction indexes again.";
}

std::array<std::string, 6> DirectIndexTexts(const Design& d, int surface) {
    std::array<std::string, 6> texts{};
    const int n = std::clamp<int>(d.WavelengthCount, 0, kMaxWavelengths);
    // Slots count from 1 and boxes from 0: slot 1 goes to texts[0]. Boxes past the wavelength
    // count stay empty.
    for (int k = 1; k <= n; ++k)
        texts[static_cast<std::size_t>(k - 1)] = StrDouble(d.index(k, surface));
    return texts;
}

DirectStore StoreDirectMedium(LensDataSheet& sheet, int surface,
                              const std::array<std::string, 6>& texts) {
    Design& d = sheet.design();
    const int n = d.WavelengthCount;
    if (n < 3 || n > kMaxWavelengths) {
        Say(sheet, kDirectCountWarning);
        return DirectStore::TooFewWavelengths;
    }
    try {
        CheckSurface(sheet, surface);
    } catch (const std::exception& e) {
        Say(sheet, e.what());
        return DirectStore::Refused;
    }
    std::array<double, 6> typed{};
    for (int k = 0; k < n; ++k) {
        double v = 0;
        try {
            v = Val(texts[static_cast<std::size_t>(k)]);
        } catch (const MathError&) {
            // Text that Val cannot evaluate counts as 0, and an index of 0 is refused below, so
            // both end in the same message with the surface unchanged.
            v = 0;
        }
        if (v == 0) {
            Say(sheet, kInvalidIndexMessage);
            return DirectStore::Refused;
        }
        typed[static_cast<std::size_t>(k)] = v;
    }

    // Fit and evaluate first; the surface changes only when both succeed.
    const auto oldCoef = d.DirectCoef[surface];
    const double oldSlot1 = d.SurfaceIndexWL1[surface];
    std::array<double, 7> values{};
    try {
        FitDirectMedium(d, surface,
                        std::span<const double>(typed.data(), static_cast<std::size_t>(n)));
        d.SurfaceIndexWL1[surface] = typed[0]; // the typed slot 1 gives every slot its sign
        values = DirectSlotValues(d, surface);
    } catch (const std::exception& e) {
        // The fit works on the design itself, so its coefficients and slot 1 are put back
        // whichever step threw; the medium code, the other slots and the grid have not been
        // touched yet.
        d.DirectCoef[surface] = oldCoef;
        d.SurfaceIndexWL1[surface] = oldSlot1;
        const auto* equal = dynamic_cast<const EqualLinesError*>(&e);
        Say(sheet, equal ? DirectEqualLinesWarning(equal->first(), equal->second(),
                                                   d.Wavelength[equal->first()])
                         : std::string(e.what()));
        return DirectStore::Refused;
    }
    d.MediumSource[surface] = static_cast<std::int16_t>(MediumCode::Direct);
    WriteIndexSlots(d, surface, values, n, false);
    SurfaceRow row;
    row.medium = static_cast<int>(MediumCode::Direct);
    // The grid row gets the first index as typed, while the slots hold the values evaluated from
    // the fit.
    row.typedIndex = typed[0];
    WriteSurfaceRow(sheet.MSFlexGrid1, surface, row, {.cells = kMediumCells});
    return DirectStore::Stored;
}

} // namespace voran
