/*
 * Gathers what is shown about one glass: its index at the spectral lines, the dispersion numbers
 * derived from seven wavelengths, expansion and density, and a curve of index against wavelength.
 * ComputeGlassData fills one local register set with the name and ambient conditions, then repeats
 * the index look-up on it, changing only the wavelength. `hasData` is set last, once every look-up
 * has succeeded.
 */
#include "glassmaps/glass_data.h"

#include "glass/catalog.h"
#include "model/design.h"
#include "spectrum/glass_pick.h"

namespace voran {

namespace {

// The lines of the derived values; g at 0.435835, not the table's 0.43583.
constexpr float kD = 0.58756f, kC = 0.65627f, kF = 0.48613f, kE = 0.54607f, kCp = 0.64385f,
                kFp = 0.47999f, kG = 0.435835f;

// The index of the glass in `r` at `wavelength`.
double IndexAt(GlassRegisters& r, const Catalog& c, float wavelength) {
    r.CalcWavelength = wavelength;
    if (!CatalogIndex(r, c))
        throw GlassLookupError(GlassLookupError::Reason::NotInCatalog, c.name, r.GlassKey.toText());
    return r.CalcIndex;
}

} // namespace

GlassConditions LookupConditions(const Design& d) {
    if (!d.EnvironmentSet) return {};
    return {d.AmbientTemperature, d.AmbientPressure};
}

GlassDispersion DispersionOf(float nd, float nC, float nF, float ne, float nCp, float nFp,
                             float ng) {
    GlassDispersion g{nd, nC, nF, ne, nCp, nFp, ng, {}, {}, {}, {}, {}, {}};
    // With nd = 1.5, nC = 1.498 and nF = 1.508 the difference is 0.01 and `vd` is 50. Equal
    // indices would mean division by zero, so the ratios then keep their initial values.
    const float dFC = nF - nC;
    if (dFC != 0) {
        g.vd = (nd - 1) / dFC;
        g.PeC = (ne - nC) / dFC;
        g.PFe = (nF - ne) / dFC;
        g.Pge = (ng - ne) / dFC;
        g.PgF = (ng - nF) / dFC;
    }
    const float dFCp = nFp - nCp;
    if (dFCp != 0) g.ve = (ne - 1) / dFCp;
    return g;
}

std::vector<std::string> AlphabeticalGlassNames(const Catalog& c) {
    // A copy, so that switching on `sorted` does not alter the picker it came from. The medium
    // code must have a picker, as the result is dereferenced at once.
    GlassPicker sorted = *PickerForMedium(c.mediumCode);
    sorted.sorted = true;
    return PickerListNames(sorted);
}

std::string_view CurveCaptionText(const Catalog& c) {
    // The spacing is not uniform (one space before Glass here, two in the others), so building the
    // captions from the catalog name would change them.
    if (c.name == "OHARA") return "INDEX                            OHARA Glass:  ";
    if (c.name == "SCHOTT") return "INDEX                           SCHOTT  Glass:  ";
    if (c.name == "CORNING") return "INDEX                           CORNING  Glass:  ";
    if (c.name == "HOYA") return "INDEX                           HOYA  Glass:  ";
    if (c.name == "LZOS") return "INDEX                           LZOS  Glass:  ";
    if (c.name == "SPECIAL") return "INDEX                           SPECIAL  Glass:  ";
    return "INDEX                           CHENGDU  Glass:  ";
}

GlassData ComputeGlassData(const Catalog& c, std::string_view name,
                           const GlassConditions& conditions) {
    GlassData g;
    g.name = std::string(name);
    GlassRegisters r;
    r.GlassKey = Tagged::text(g.name);
    r.AmbientTemperature = conditions.temperature;
    r.AmbientPressure = conditions.pressure;
    if (!FindGlass(c, name))
        throw GlassLookupError(GlassLookupError::Reason::NotInCatalog, c.name, name);
    try {
        for (std::size_t i = 0; i < kSpectralLines.size(); ++i)
            g.lineIndex[i] = IndexAt(r, c, kSpectralLines[i].wavelength);
    } catch (const GlassLookupError& e) {
        // A glass listed without constants is an ordinary result: it returns with its name and
        // cleared line indices. Other look-up errors go on to the caller.
        if (e.reason() != GlassLookupError::Reason::NoData) throw;
        g.lineIndex = {};
        return g;
    }
    auto at = [&](float w) { return static_cast<float>(IndexAt(r, c, w)); };
    const float nd = at(kD), nC = at(kC), nF = at(kF);
    const float ne = at(kE), nCp = at(kCp), nFp = at(kFp);
    const float ng = at(kG);
    g.dispersion = DispersionOf(nd, nC, nF, ne, nCp, nFp, ng);
    // Valid only after an index look-up, which is what writes this register.
    g.displayName = r.GlassDisplayName;
    g.caption = std::string(CurveCaptionText(c)) + g.displayName;
    if (CatalogExpansion(r, c)) {
        // From 1/K to millionths per K: 7.1e-6 becomes 7.1.
        g.expansion = r.GlassExpansion * 1000000;
        g.density = r.GlassDensity;
    }
    // Accumulated, not multiplied: the last point is 2.0 within rounding.
    double w = 0.3;
    for (CurvePoint& p : g.curve) {
        // The point keeps `w` in double precision, while the look-up takes it as a float.
        p = {w, static_cast<float>(IndexAt(r, c, static_cast<float>(w)))};
        w += 0.017;
    }
    g.hasData = true;
    return g;
}

} // namespace voran
