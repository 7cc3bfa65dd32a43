/*
 * Finds the signed index of the medium after a surface, for one wavelength or for all the design's
 * slots. Both routes branch on a medium code: air is a constant, a catalog glass is looked up
 * through a GlassRegisters set, and typed indices come from their series or the held values. The
 * single look-up reads the code from MediumSource, while the refresh derives it from the grid
 * text. The refresh gathers its results in a list and writes them in a second pass.
 */
#include "model/medium_index.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "common/number_text.h"
#include "glass/catalog.h"
#include "model/direct_fit.h"

namespace voran {

namespace {

// The unsigned index of the surface's glass in catalog `c`; failures name the surface.
double GlassIndexOf(const Design& d, GlassRegisters& r, const Catalog& c, int surface,
                    float wavelength) {
    // The registers carry the look-up's input, and CalcIndex is read back as its result. All four
    // inputs are set on each call, so one register set can serve many surfaces in turn.
    r.CalcWavelength = wavelength;
    r.GlassKey = d.glassNames(c.mediumCode)[surface];
    r.AmbientTemperature = d.AmbientTemperature;
    r.AmbientPressure = d.AmbientPressure;
    try {
        if (!CatalogIndex(r, c))
            throw GlassLookupError(GlassLookupError::Reason::NotInCatalog, c.name,
                                   r.GlassKey.isText() ? r.GlassKey.toText() : "", surface);
    } catch (const GlassLookupError& e) {
        // Surface 0 means the error names none yet, so it is rebuilt with this one. An error that
        // already names a surface, such as the one thrown just above, passes on unchanged.
        if (e.surface() != 0) throw;
        throw GlassLookupError(e.reason(), e.catalog(), e.glass(), surface);
    } catch (const MathError& e) {
        if (e.surface() != 0) throw;
        throw MathError(e.kind(), e.what(), surface);
    }
    return r.CalcIndex;
}

double DirectIndexAt(const Design& d, int surface, float wavelength) {
    // With no series the medium has the indices it holds, at its lines only
    // (one never given any reads 0, as a series of zeros gives).
    if (!HasDirectSeries(d, surface) && HoldsTypedIndices(d, surface)) {
        // The wavelength must equal a design line exactly, as a float. A stored 0 counts as not
        // given and the search goes on. The magnitude is returned because the caller applies the
        // sign of slot 1.
        for (int k = 1; k <= std::min<int>(d.WavelengthCount, kMaxWavelengths); ++k)
            if (d.Wavelength[k] == wavelength && d.index(k, surface) != 0)
                return std::fabs(d.index(k, surface));
        throw NoDirectSeriesError(surface, wavelength);
    }
    try {
        return RoundDecimals(DirectSeriesIndex(d.DirectCoef[surface], wavelength), 8);
    } catch (const MathError& e) {
        if (e.surface() != 0) throw;
        throw MathError(e.kind(), e.what(), surface);
    }
}

// Expects an unsigned n. Signed(1.5, -1.7) gives -1.5, and a slot 1 of 0 leaves n positive.
double Signed(double n, double slot1) { return slot1 < 0 ? -n : n; }

struct Pending {
    int surface;
    std::array<double, 7> values;
    int count;
    bool wholeNumbers;
};

} // namespace

std::optional<double> MediumIndexAt(const Design& d, GlassRegisters& r, int surface,
                                    float wavelength) {
    int code = d.MediumSource[surface];
    switch (code) {
    case 0: return 1.0;
    case 1: return -1.0;
    case 4: return Signed(DirectIndexAt(d, surface, wavelength), d.SurfaceIndexWL1[surface]);
    default: break;
    }
    const Catalog* c = CatalogForMedium(code);
    if (!c) return std::nullopt;
    return Signed(GlassIndexOf(d, r, *c, surface, wavelength), d.SurfaceIndexWL1[surface]);
}

std::optional<double> MediumIndexAt(const Design& d, int surface, float wavelength) {
    GlassRegisters r;
    return MediumIndexAt(d, r, surface, wavelength);
}

MediaRefresh RefreshSurfaceMedia(Design& d, const MediumTextOfRow& mediumText) {
    return RefreshSurfaceMedia(d, mediumText, d.Wavelength);
}

MediaRefresh RefreshSurfaceMedia(Design& d, const MediumTextOfRow& mediumText,
                                 const CheckedArray<float, 1, 10>& heldAt) {
    int count = d.WavelengthCount;
    // Checked before the loops below, which use the slot number as an index into the seven-element
    // values array.
    if (count > kMaxWavelengths) throw IndexError(count, 0, kMaxWavelengths);
    GlassRegisters r;
    std::vector<Pending> pending;
    for (int s = 1; s <= d.SurfaceCount; ++s) {
        int code = MediumCodeOf(mediumText(s));
        Pending p{s, {}, count, false};
        if (code == 0 || code == 1) {
            if (count < 1) continue;
            for (int k = 1; k <= count; ++k)
                p.values[static_cast<std::size_t>(k)] = code ? -1 : 1;
            p.wholeNumbers = true;
        } else if (code == 4) {
            if (count < 3) return {false, s};
            p.values = DirectSlotValues(d, s, heldAt);
        } else if (const Catalog* c = CatalogForMedium(code)) {
            if (count < 1) continue;
            // Every slot takes the sign slot 1 has once it is recomputed.
            double slot1 = d.SurfaceIndexWL1[s];
            for (int k = 1; k <= count; ++k) {
                double v = Signed(GlassIndexOf(d, r, *c, s, d.Wavelength[k]), slot1);
                // With -1.6 stored and a computed 1.5, slot 1 becomes -1.5 and the later slots
                // follow its sign.
                if (k == 1) slot1 = v;
                p.values[static_cast<std::size_t>(k)] = v;
            }
        } else {
            // The surface never enters the list, so its slots keep their present values.
            continue;
        }
        pending.push_back(p);
    }
    for (const Pending& p : pending)
        WriteIndexSlots(d, p.surface, p.values, p.count, p.wholeNumbers);
    return {};
}

} // namespace voran
