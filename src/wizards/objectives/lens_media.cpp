/*
 * Turns the chosen design lines and lens glasses into refractive indices and stores them in a
 * design. StoreObjectiveWavelengths takes new lines and re-indexes the given lenses;
 * LensGlassChoice holds one lens's choice while it is being made. There load() comes first,
 * chooseCatalog(), chooseGlass() and typeIndex() change the held state, and ok() writes medium,
 * names and indices to the design. Both storing paths compute the new indices before their first
 * write, so a reported lookup or fit failure leaves the design as it was.
 */
#include "wizards/objectives/lens_media.h"

#include <algorithm>
#include <memory>

#include "common/errors.h"
#include "common/number_text.h"
#include "glass/catalog.h"
#include "model/design.h"
#include "model/direct_fit.h"
#include "spectrum/glass_pick.h"
#include "spectrum/wavelength_table.h"
#include "wizards/schmidt/corrector_glass.h"

namespace voran {

namespace {

// The slots a lens is indexed at: at least the three design wavelengths.
int SlotCount(const Design& d) { return std::clamp<int>(d.WavelengthCount, 3, kMaxWavelengths); }

std::array<float, kMaxWavelengths> Wavelengths(const Design& d) {
    std::array<float, kMaxWavelengths> w{};
    for (int k = 1; k <= kMaxWavelengths; ++k)
        w[static_cast<std::size_t>(k - 1)] = d.Wavelength[k];
    return w;
}

// Null for an entry outside the list, including the -1 that stands for no choice yet.
const Catalog* CatalogOfEntry(int entry) {
    const auto& entries = CorrectorCatalogEntries();
    if (entry < 0 || entry >= static_cast<int>(entries.size())) return nullptr;
    return CatalogNamed(entries[static_cast<std::size_t>(entry)]);
}

// A catalog missing from the list gives entries.size(), which chooseCatalog() ignores as out of
// range.
int EntryOfCatalog(const Catalog& c) {
    const auto& entries = CorrectorCatalogEntries();
    return static_cast<int>(std::find(entries.begin(), entries.end(), c.name) - entries.begin());
}

// The catalog's names, sorted with letter case ignored as the glass pickers sort.
std::vector<std::string> SortedNames(const Catalog& c) {
    GlassPicker p = *PickerForMedium(c.mediumCode);
    p.sorted = true;
    return PickerListNames(p);
}

// The names are kept in a separate array for each catalog, so the surface's entry is emptied in
// the others and no earlier glass name stays behind. ok() passes -1 for typed indices, which keeps
// no name.
void WriteNames(Design& d, int surface, int keptCode, const std::string& kept) {
    for (const Catalog* c : AllCatalogs())
        d.glassNames(c->mediumCode)[surface] =
            Tagged::text(c->mediumCode == keptCode ? kept : std::string());
}

} // namespace

// ---------------------------------------------------------------- wavelengths

const std::array<ObjectiveLine, 24>& ObjectiveLines() {
    // Built once, on first use. A row text such as "0.5460 " gives the label "0.5460 micr. " and
    // the number 0.546; the space at its end makes the prefix test below match a whole number.
    static const std::array<ObjectiveLine, 24> lines = [] {
        std::array<ObjectiveLine, 24> rows;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string value(kStandardWavelengths[i]); // "0.5460 "
            rows[i] = {value + "micr. ", static_cast<float>(Val(value))};
            // A named line shows its name and stores the line's own value.
            for (std::size_t j = 0; j < kNamedLines.size(); ++j)
                if (kNamedLines[j].starts_with(value)) {
                    // kNamedLines and DesignLines() are read with the same j, so both lists must
                    // keep the same order.
                    rows[i] = {std::string(kNamedLines[j]), DesignLines()[j].micrometres};
                    break;
                }
        }
        return rows;
    }();
    return lines;
}

// Compares floats exactly, which finds a value stored from this table; a wavelength that differs
// in the last bit gives nullopt.
std::optional<int> ObjectiveLineOf(float micrometres) {
    const auto& lines = ObjectiveLines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].micrometres == micrometres) return static_cast<int>(i);
    return std::nullopt;
}

// Replaces slots 1 to 3 whenever fewer than three are in use, including one or two already set. It
// does not update lens indices; the result tells the caller that the wavelengths changed.
bool EnsureThreeWavelengths(Design& d) {
    if (d.WavelengthCount >= 3) return false;
    SetWavelengthCount(d, 3);
    d.Wavelength[1] = ObjectiveLines()[kObjectiveELine].micrometres;
    d.Wavelength[2] = ObjectiveLines()[kObjectiveFLine].micrometres;
    d.Wavelength[3] = ObjectiveLines()[kObjectiveCLine].micrometres;
    return true;
}

// Results are counted by slot: n[1] belongs to wavelengths[0], while n[0] and the slots past the
// given wavelengths stay 0. A medium that is neither a catalog's nor direct gives nullopt, which
// is no error.
std::optional<std::array<double, 7>> LensSurfaceIndices(const Design& d, int surface,
                                                        std::span<const float> wavelengths) {
    const int code = d.MediumSource[surface];
    const Catalog* c = CatalogForMedium(code);
    if (!c && code != static_cast<int>(MediumCode::Direct)) return std::nullopt;
    std::array<double, 7> n{};
    const std::size_t count = std::min<std::size_t>(wavelengths.size(), kMaxWavelengths);
    try {
        for (std::size_t k = 0; k < count; ++k) {
            if (c) {
                const Tagged& name = d.glassNames(code)[surface];
                n[k + 1] =
                    CatalogGlassIndex(d, *c, name.isText() ? name.toText() : "", wavelengths[k]);
            } else {
                n[k + 1] = DirectSeriesIndex(d.DirectCoef[surface], wavelengths[k]);
            }
        }
    } catch (const GlassLookupError& e) {
        // The index functions are not told the surface, so it is added here for the message.
        throw GlassLookupError(e.reason(), e.catalog(), e.glass(), surface);
    } catch (const MathError& e) {
        if (e.surface() != 0) throw;
        throw MathError(e.kind(), e.what(), surface);
    }
    return n;
}

// Works on a copy of the wavelengths: a lookup that fails for one lens returns a message before
// anything is written, so the lenses are not left indexed at different wavelengths. An unset or
// out-of-range choice keeps the slot's present wavelength.
std::optional<std::string>
StoreObjectiveWavelengths(Design& d, const std::array<std::optional<int>, 3>& chosen,
                          std::span<const int> lenses) {
    auto w = Wavelengths(d);
    for (std::size_t i = 0; i < chosen.size(); ++i)
        if (chosen[i] && *chosen[i] >= 0 && *chosen[i] < static_cast<int>(ObjectiveLines().size()))
            w[i] = ObjectiveLines()[static_cast<std::size_t>(*chosen[i])].micrometres;
    const int count = SlotCount(d);
    std::vector<std::pair<int, std::array<double, 7>>> indexed;
    try {
        // A lens with neither a catalog nor a direct medium is skipped and keeps its indices.
        for (int s : lenses)
            if (auto n = LensSurfaceIndices(d, s, std::span<const float>(w.data(), count)))
                indexed.emplace_back(s, *n);
    } catch (const VoranError& e) {
        return "The wavelengths are not stored. " + Capitalised(e.what()) + ".";
    }
    for (int k = 1; k <= 3; ++k)
        d.Wavelength[k] = w[static_cast<std::size_t>(k - 1)];
    for (const auto& [s, n] : indexed)
        WriteIndexSlots(d, s, n, count, false);
    return std::nullopt;
}

std::array<std::string, 3> LensIndexTexts(const Design& d, int surface) {
    return {StrDouble(d.index(1, surface)), StrDouble(d.index(2, surface)),
            StrDouble(d.index(3, surface))};
}

// ---------------------------------------------------------------- one lens

LensGlassChoice::LensGlassChoice(Design& d, int surface) : d_(d), surface_(surface) {
    if (surface < 1 || surface > kMaxSurfaces) throw IndexError(surface, 1, kMaxSurfaces);
}

bool LensGlassChoice::direct() const {
    return entry_ >= 0 &&
           CorrectorCatalogEntries()[static_cast<std::size_t>(entry_)] == kDirectEntry;
}

// Brings the held state in line with the design; a returned text says why the stored glass is not
// selected. A catalog glass is indexed afresh through chooseGlass(), while a direct medium shows
// the indices the design holds.
std::optional<std::string> LensGlassChoice::load() {
    EnsureThreeWavelengths(d_);
    entry_ = glass_ = -1;
    glasses_.clear();
    texts_ = {};
    const int code = d_.MediumSource[surface_];
    if (code == static_cast<int>(MediumCode::Direct)) {
        const auto& entries = CorrectorCatalogEntries();
        chooseCatalog(static_cast<int>(std::find(entries.begin(), entries.end(), kDirectEntry) -
                                       entries.begin()));
        texts_ = LensIndexTexts(d_, surface_);
        return std::nullopt;
    }
    const Catalog* c = CatalogForMedium(code);
    if (!c) return std::nullopt;
    chooseCatalog(EntryOfCatalog(*c));
    const Tagged& stored = d_.glassNames(code)[surface_];
    const std::string name = stored.isText() ? stored.toText() : "";
    const auto it = std::find(glasses_.begin(), glasses_.end(), name);
    if (it == glasses_.end())
        return Capitalised(
                   GlassLookupError(GlassLookupError::Reason::NotInCatalog, c->name, name, surface_)
                       .what()) +
               ". Choose a glass.";
    return chooseGlass(static_cast<int>(it - glasses_.begin()));
}

// Drops the selected glass, so ok() refuses a catalog until one is chosen again. The index texts
// stay, so changing to direct entry leaves the last glass's indices in the boxes to be edited.
void LensGlassChoice::chooseCatalog(int entry) {
    if (entry < 0 || entry >= static_cast<int>(CorrectorCatalogEntries().size())) return;
    entry_ = entry;
    glass_ = -1;
    glasses_.clear();
    if (const Catalog* c = CatalogOfEntry(entry)) glasses_ = SortedNames(*c);
}

std::optional<std::string> LensGlassChoice::chooseGlass(int position) {
    const Catalog* c = CatalogOfEntry(entry_);
    if (!c || position < 0 || position >= static_cast<int>(glasses_.size())) return std::nullopt;
    const std::string& name = glasses_[static_cast<std::size_t>(position)];
    const auto w = Wavelengths(d_);
    std::array<double, 7> n{};
    try {
        for (int k = 1; k <= SlotCount(d_); ++k)
            n[static_cast<std::size_t>(k)] =
                CatalogGlassIndex(d_, *c, name, w[static_cast<std::size_t>(k - 1)]);
    } catch (const VoranError& e) {
        // Another glass's indices must not stand beside this glass's name.
        glass_ = -1;
        texts_ = {};
        return Capitalised(e.what()) + ". Choose another glass.";
    }
    glass_ = position;
    // The full numbers are held for ok(); the texts are for display. They belong to the present
    // wavelengths, which must not change before ok().
    staged_ = n;
    for (std::size_t k = 0; k < texts_.size(); ++k)
        texts_[k] = StrDouble(n[k + 1]);
    return std::nullopt;
}

// Typing counts in direct entry alone; the texts of a catalog glass stay as computed.
void LensGlassChoice::typeIndex(int box, std::string text) {
    if (direct() && box >= 0 && box < static_cast<int>(texts_.size()))
        texts_[static_cast<std::size_t>(box)] = std::move(text);
}

LensGlassChoice::Outcome LensGlassChoice::ok() {
    const int count = SlotCount(d_);
    if (!direct()) {
        const Catalog* c = CatalogOfEntry(entry_);
        if (!c || glass_ < 0) return {false, std::string(kSelectGlassMessage), false};
        const std::string& name = glasses_[static_cast<std::size_t>(glass_)];
        d_.MediumSource[surface_] = static_cast<std::int16_t>(c->mediumCode);
        WriteNames(d_, surface_, c->mediumCode, name);
        WriteIndexSlots(d_, surface_, staged_, count, false);
        caption_ = name;
        return {true, {}, false};
    }

    std::array<double, 7> n{};
    for (std::size_t k = 0; k < texts_.size(); ++k) {
        double v = 0;
        try {
            v = Val(texts_[k]);
        } catch (const MathError&) {
            v = 0;
        }
        // Written as a negation so that NaN is refused too; 1 is the lowest index accepted, and a
        // text that Val() throws on arrives as 0.
        if (!(v >= 1)) return {false, std::string(kInvalidLensIndexMessage), true};
        n[k + 1] = v;
    }
    // The fit goes through the three typed indices at slots 1..3; the series
    // fills any further slot in use.
    const auto w = Wavelengths(d_);
    if (w[0] == w[1] || w[0] == w[2] || w[1] == w[2])
        return {
            false,
            "The typed indices cannot be fitted: two of the three design wavelengths are equal.",
            false};
    // The fit writes to a spare design holding the same wavelengths, so a failure leaves d_ as it
    // was.
    auto scratch = std::make_unique<Design>();
    scratch->Wavelength = d_.Wavelength;
    try {
        FitDirectMedium(*scratch, surface_, std::span<const double>(n.data() + 1, 3));
        // With 5 slots in use, n[4] and n[5] come from the fitted series while n[1] to n[3] keep
        // the typed numbers.
        for (int k = 4; k <= count; ++k)
            n[static_cast<std::size_t>(k)] = DirectSeriesIndex(scratch->DirectCoef[surface_],
                                                               w[static_cast<std::size_t>(k - 1)]);
    } catch (const VoranError& e) {
        return {false, "The typed indices cannot be fitted: " + std::string(e.what()) + ".", false};
    }
    d_.MediumSource[surface_] = static_cast<std::int16_t>(MediumCode::Direct);
    WriteNames(d_, surface_, -1, {});
    WriteIndexSlots(d_, surface_, n, count, false);
    // Stored along with the indices because LensSurfaceIndices() evaluates this series when the
    // wavelengths change later.
    d_.DirectCoef[surface_] = scratch->DirectCoef[surface_];
    caption_ = "Direct";
    return {true, {}, false};
}

} // namespace voran
