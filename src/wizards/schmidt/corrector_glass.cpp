/*
 * Holds the choice of corrector glass and up to three design wavelengths, and writes it straight
 * into the Design it refers to. A new line or a catalog's default glass goes through chooseGlass,
 * which looks up the index at each wavelength slot in use and then stores glass name, indices and
 * texts together. DIRECT cuts that path: the texts then come from typeIndex and reach the design
 * only when storeTypedIndices is called. The Design must outlive this object, which keeps just a
 * reference to it.
 */
#include "wizards/schmidt/corrector_glass.h"

#include <algorithm>
#include <span>

#include "common/errors.h"
#include "common/number_text.h"
#include "glass/catalog.h"
#include "model/design.h"
#include "model/direct_fit.h"
#include "spectrum/glass_pick.h"

namespace voran {

namespace {

// The default glass of each catalog where it is not the first.
std::string_view NamedDefault(std::string_view catalog) {
    if (catalog == "SCHOTT") return "N-BK7";
    if (catalog == "OHARA") return "S-BSL7";
    // An empty name sends chooseCatalog to a default by position instead.
    return {};
}

} // namespace

// The order matters: the header's constants 9, 10 and 4 are zero-based places in this table (e, F
// and C). A line inserted above them would change what load opens on.
const std::array<DesignLine, 16>& DesignLines() {
    static const std::array<DesignLine, 16> lines{{
        {"1.0139  (t  line)", 1.01398f},
        {"0.8521  (s  line)", 0.85211f},
        {"0.7682  (A' line)", 0.76819f},
        {"0.7065  (r  line)", 0.70652f},
        {"0.6562  (C  line)", 0.65627f},
        {"0.6438  (C' line)", 0.64385f},
        {"0.6328  (He-Ne)", 0.6328f},
        {"0.5892  (D  line)", 0.58929f},
        {"0.5875  (d  line)", 0.58756f},
        {"0.5460  (e  line)", 0.54607f},
        {"0.4861  (F  line)", 0.48613f},
        {"0.4799  (F' line)", 0.47999f},
        {"0.4415  (He-Cd)", 0.44157f},
        {"0.4358  (g  line)", 0.435835f},
        {"0.4046  (h  line)", 0.404656f},
        {"0.3650  (i  line)", 0.365015f},
    }};
    return lines;
}

const std::array<std::string_view, 8>& CorrectorCatalogEntries() {
    static const std::array<std::string_view, 8> entries{
        "SCHOTT", "OHARA", "CORNING", "HOYA", "LZOS", "SPECIAL", kDirectEntry, "CHENGDU"};
    return entries;
}

CorrectorGlass::CorrectorGlass(Design& d, CorrectorGlassOptions o)
    : d_(d), options_(std::move(o)) {}

void CorrectorGlass::load() {
    if (options_.lines == 3) {
        const int start[3] = {kELinePosition, kFLinePosition, kCLinePosition};
        SetWavelengthCount(d_, 3);
        // The catalog's default glass is looked up before the lines are
        // chosen: never at a slot that holds no wavelength yet.
        for (int k = 1; k <= 3; ++k)
            if (d_.Wavelength[k] == 0)
                d_.Wavelength[k] = DesignLines()[static_cast<std::size_t>(start[k - 1])].micrometres;
        // Gives each chooseLine below a glass to look up again at its own line.
        chooseCatalog(0);
        for (int k = 1; k <= 3; ++k)
            chooseLine(k, start[k - 1]);
        return;
    }
    SetWavelengthCount(d_, 1);
    if (d_.Wavelength[1] == 0) d_.Wavelength[1] = DesignLines()[kELinePosition].micrometres;
    // On a first load no catalog is chosen yet, so this only sets the line and the wavelength; the
    // index is first looked up in chooseCatalog.
    chooseLine(kELinePosition);
    chooseCatalog(0);
}

std::optional<std::string> CorrectorGlass::chooseLine(int slot, int position) {
    if (slot < 1 || slot > options_.lines) return std::nullopt;
    const auto k = static_cast<std::size_t>(slot - 1);
    const int previousLine = lines_[k];
    const float previousWavelength = d_.Wavelength[slot];
    if (position >= 0 && position < static_cast<int>(DesignLines().size())) {
        lines_[k] = position;
        d_.Wavelength[slot] = DesignLines()[static_cast<std::size_t>(position)].micrometres;
    }
    // Passing the current glass back keeps the choice and only computes its indices again.
    auto why = chooseGlass(glass_);
    if (why && options_.keepGlassOnFailure) {
        // The indices kept are the previous line's: so is the line.
        lines_[k] = previousLine;
        d_.Wavelength[slot] = previousWavelength;
    }
    return why;
}

std::string_view CorrectorGlass::catalogText() const {
    if (entry_ < 0) return {};
    return CorrectorCatalogEntries()[static_cast<std::size_t>(entry_)];
}

const Catalog* CorrectorGlass::catalog() const {
    const std::string_view text = catalogText();
    return text.empty() ? nullptr : CatalogNamed(text);
}

int CorrectorGlass::mediumCode() const {
    if (direct()) return static_cast<int>(MediumCode::Direct);
    const Catalog* c = catalog();
    return c ? c->mediumCode : 0;
}

bool CorrectorGlass::chooseCatalog(int position) {
    if (position < 0 || position >= static_cast<int>(CorrectorCatalogEntries().size()))
        return false;
    entry_ = position;
    // The old entry's indices must not stand under the new one; a look-up that succeeds fills the
    // texts again.
    for (std::string& t : indexTexts_)
        t.clear();
    if (direct()) return true; // the glass list and its choice stay, unseen
    const Catalog& c = *catalog();
    glasses_.clear();
    // The old position means nothing in the new list. With -1, a failed first look-up also falls
    // back to "none chosen".
    glass_ = -1;
    GlassRegisters r;
    // Catalog positions count from 1, and those without a name are skipped, so a place in glasses_
    // can differ from the catalog's. Look-ups therefore go by name.
    for (int p = 1; p <= c.table->count; ++p) {
        r.GlassKey = Tagged::number(p);
        if (CatalogNameAt(r, c)) glasses_.push_back(r.GlassDisplayName);
    }
    int chosen = 0;
    const std::string_view named = NamedDefault(c.name);
    if (!named.empty()) {
        // The last entry of that name, as a scan over the whole list leaves it.
        const auto it = std::find(glasses_.rbegin(), glasses_.rend(), named);
        // Turns the reverse iterator into a forward position: a match at position 3 lies 4 steps
        // from rend, and 4 - 1 = 3.
        chosen = it == glasses_.rend() ? -1 : static_cast<int>(glasses_.rend() - it) - 1;
    } else if (options_.secondCorningHoya && (c.name == "CORNING" || c.name == "HOYA")) {
        chosen = 1;
    }
    // A named glass that is not listed, or a list too short for the default, leaves no glass
    // chosen.
    if (chosen >= 0 && chosen < static_cast<int>(glasses_.size())) chooseGlass(chosen);
    return false;
}

std::optional<std::string> CorrectorGlass::chooseGlass(int position) {
    const int previous = glass_;
    if (position >= 0 && position < static_cast<int>(glasses_.size())) glass_ = position;
    const Catalog* c = catalog();
    // No catalog, no look-up: what the box holds (a typed index) stays.
    if (!c || glass_ < 0) return std::nullopt;
    const std::string& name = glasses_[static_cast<std::size_t>(glass_)];
    const int slots = std::clamp<int>(d_.WavelengthCount, 0, kMaxWavelengths);
    std::array<double, kMaxWavelengths + 1> index{};
    try {
        // All indices are gathered before the first write, so a throw at a later slot leaves the
        // design's names and indices untouched.
        for (int k = 1; k <= slots; ++k)
            index[static_cast<std::size_t>(k)] = CatalogGlassIndex(d_, *c, name, d_.Wavelength[k]);
    } catch (const VoranError& e) {
        // Another glass's index must not stand beside this glass's name.
        if (options_.keepGlassOnFailure)
            glass_ = previous;
        else
            indexTexts_[0].clear();
        return std::string(e.what());
    }
    for (int k = 1; k <= slots; ++k) {
        for (int s : options_.surfaces) {
            d_.glassNames(c->mediumCode)[s] = Tagged::text(name);
            d_.setIndex(k, s, index[static_cast<std::size_t>(k)]);
        }
        // The design may use more wavelengths than there are index boxes; the extra slots get an
        // index but no text.
        if (k <= options_.lines)
            indexTexts_[static_cast<std::size_t>(k - 1)] = StrDouble(index[static_cast<std::size_t>(k)]);
    }
    return std::nullopt;
}

void CorrectorGlass::typeIndex(int slot, std::string text) {
    if (direct() && slot >= 1 && slot <= options_.lines)
        indexTexts_[static_cast<std::size_t>(slot - 1)] = std::move(text);
}

void CorrectorGlass::storeTypedIndices() {
    if (!direct()) return;
    const int m = options_.lines;
    std::array<double, 3> typed{};
    for (int k = 1; k <= m; ++k)
        typed[static_cast<std::size_t>(k - 1)] = Val(indexTexts_[static_cast<std::size_t>(k - 1)]);
    // Fitted first: a fit that fails leaves the series and the indices as they were.
    for (int s : options_.surfaces)
        FitDirectMedium(d_, s, std::span<const double>(typed.data(), static_cast<std::size_t>(m)));
    // Surfaces {1, 3} with three lines take six writes, the same three values on each face.
    for (int s : options_.surfaces) {
        for (int k = 1; k <= m; ++k)
            d_.setIndex(k, s, typed[static_cast<std::size_t>(k - 1)]);
    }
}

} // namespace voran
