#include "spectrum/environment.h"

#include <cmath>
#include <limits>
#include <optional>

#include "common/errors.h"
#include "common/number_text.h"
#include "glass/catalog.h"
#include "model/lens_data_sheet.h"
#include "model/medium_index.h"
#include "model/sheet_rows.h"

namespace voran {

namespace {

constexpr double kAbsoluteZero = -273.15;
// A scaled radius beyond this is a plane.
constexpr double kLargestRadius = 999999999;

bool IsGlass(int code) { return code >= 2; }

// The glass of the element a surface belongs to: the medium after it, or the
// one before it on the rear surface of an element. None for a surface in air
// on both sides and for obstruction screens.
struct ElementGlass {
    int code;
    Tagged name;
};
std::optional<ElementGlass> ElementGlassOf(const Design& d, int i) {
    if (d.SurfaceType[i] >= 4) return std::nullopt;
    // Typed-index media have no name to look up.
    auto named = [&d](int code, int surface) {
        return ElementGlass{code, CatalogForMedium(code) ? d.glassNames(code)[surface] : Tagged()};
    };
    const int after = d.MediumSource[i], before = d.MediumSource[i - 1];
    if (IsGlass(after)) return named(after, i);
    if (IsGlass(before)) return named(before, i - 1);
    return std::nullopt;
}

// The expansion of an element's glass (1/K); none where the catalogs hold no
// value for it.
std::optional<double> ExpansionOf(const ElementGlass& g) {
    const Catalog* c = CatalogForMedium(g.code);
    if (!c || !c->hasExpansion) return std::nullopt;
    GlassRegisters r;
    r.GlassKey = g.name;
    if (!CatalogExpansion(r, *c)) return std::nullopt;
    return r.GlassExpansion;
}

bool Blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

double ScaledRadius(double factor, double radius) {
    double r = factor * radius;
    if (std::fabs(r) > kLargestRadius) r = 0;
    return RoundDecimals(r, 4);
}

void Say(LensDataSheet& sheet, const std::string& text) {
    if (sheet.hooks.message) sheet.hooks.message(text);
}

// One surface's new lengths.
struct LengthChange {
    int surface;
    bool element; // half-diameter and thickness too
    double halfDiameter, radius, thickness;
};
// One surface's new index slots 1..count.
struct IndexChange {
    int surface;
    std::array<double, 7> value;
};

} // namespace

bool IsMirrorInAir(const Design& d, int surface) {
    const double after = d.SurfaceIndexWL1[surface], before = d.SurfaceIndexWL1[surface - 1];
    return (after == -1 && before == 1) || (after == 1 && before == -1);
}

int MirrorAirCount(const Design& d) {
    int count = 0;
    for (int i = 1; i <= d.SurfaceCount; ++i)
        if (IsMirrorInAir(d, i)) ++count;
    return count;
}

std::vector<int> SurfacesWithoutExpansion(const Design& d) {
    std::vector<int> surfaces;
    for (int i = 1; i <= d.SurfaceCount; ++i)
        if (const auto g = ElementGlassOf(d, i); g && !ExpansionOf(*g)) surfaces.push_back(i);
    return surfaces;
}

bool Correggi_Parametri_Indici(LensDataSheet& sheet) {
    if (!sheet.commitOpenEditor()) return false;
    Design& d = sheet.design();
    const int n = d.SurfaceCount;
    const float dT = d.AmbientTemperature - d.CurrentTemperature;
    std::vector<LengthChange> lengths;
    std::vector<IndexChange> indices;
    try {
        if (n > kMaxSurfaces) throw IndexError(n, 0, kMaxSurfaces);
        if (n > 0 && (n >= sheet.MSFlexGrid1.rows() || sheet.MSFlexGrid1.cols() <= kColThickness))
            throw IndexError(n, 0, sheet.MSFlexGrid1.rows() - 1);
        for (int i = 1; i <= n; ++i) {
            if (d.SurfaceType[i] >= 4) continue;
            // A surface that does not grow or shrink (no change of
            // temperature, a glass without expansion data) keeps its lengths
            // as they are, with every digit they were given.
            if (const auto glass = ElementGlassOf(d, i)) {
                const double f = static_cast<double>(dT) * ExpansionOf(*glass).value_or(0) + 1;
                if (f == 1) continue;
                lengths.push_back({i, true, RoundDecimals(f * d.HalfDiameter[i].toNumber(), 3),
                                   ScaledRadius(f, d.Radius[i]),
                                   RoundDecimals(f * d.Thickness[i], 4)});
            } else if (IsMirrorInAir(d, i)) {
                const double f = static_cast<double>(dT) * d.MirrorExpansion + 1;
                if (f == 1) continue;
                lengths.push_back({i, false, 0, ScaledRadius(f, d.Radius[i]), 0});
            }
        }
        // Only SCHOTT and OHARA have a temperature model; the other media keep
        // their indices, and the slots above the count are left alone.
        for (int i = 1; i <= n; ++i) {
            const int code = d.MediumSource[i];
            if (code != 2 && code != 3) continue;
            IndexChange change{i, {}};
            for (int k = 1; k <= d.WavelengthCount && k <= kMaxWavelengths; ++k)
                change.value[static_cast<std::size_t>(k)] = *MediumIndexAt(d, i, d.Wavelength[k]);
            indices.push_back(change);
        }
    } catch (const std::exception& e) {
        Say(sheet, std::string("Environmental correction not applied:\n") + e.what());
        return false;
    }

    TextTable& grid = sheet.MSFlexGrid1;
    for (const LengthChange& c : lengths) {
        const int i = c.surface;
        d.Radius[i] = c.radius;
        if (c.element) {
            d.HalfDiameter[i] = Tagged::number(c.halfDiameter);
            d.Thickness[i] = c.thickness;
        }
        SurfaceRow row = SurfaceRowOf(d, i);
        if (i == n) row.thickness = 0;
        // A mirror in air changes only its radius.
        WriteSurfaceRow(grid, i, row, {.cells = c.element ? kLengthCells : kRadiusCell});
    }
    for (const IndexChange& c : indices)
        for (int k = 1; k <= d.WavelengthCount && k <= kMaxWavelengths; ++k)
            d.setIndex(k, c.surface, c.value[static_cast<std::size_t>(k)]);

    // Without a design in the lens data there is nothing to commit.
    if (sheet.cmdupdate.enabled()) sheet.cmdupdate_Click();
    d.CurrentTemperature = d.AmbientTemperature;
    d.CurrentPressure = d.AmbientPressure;
    return true;
}

std::string MirrorExpansionText(const Design& d) { return StrDouble(d.MirrorExpansion / 1e-6); }

EnvironmentStore StoreEnvironment(LensDataSheet& sheet, const EnvironmentTexts& texts) {
    Design& d = sheet.design();
    auto refuse = [&sheet] {
        Say(sheet, std::string(kInvalidEnvironmentMessage));
        return EnvironmentStore::InvalidEntry;
    };
    if (Blank(texts.actualTemperature) || Blank(texts.actualPressure)) return refuse();
    // A box still showing what the dialog wrote there keeps the value it
    // was written from, every digit of it.
    const double tc = ReadShownSingle(texts.currentTemperature, d.CurrentTemperature),
                 ta = ReadShownSingle(texts.actualTemperature, d.CurrentTemperature);
    const double pc = ReadShownSingle(texts.currentPressure, d.CurrentPressure),
                 pa = ReadShownSingle(texts.actualPressure, d.CurrentPressure);
    const bool mirrorShown = texts.mirrorExpansion == MirrorExpansionText(d);
    const double mirror =
        mirrorShown ? d.MirrorExpansion / 1e-6 : ValOrInfinity(texts.mirrorExpansion);
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    for (double t : {tc, ta})
        if (!(t > kAbsoluteZero && t <= kFloatMax)) return refuse();
    for (double p : {pc, pa})
        if (!(p >= 0 && p <= kFloatMax)) return refuse();
    if (!std::isfinite(mirror)) return refuse();

    struct Conditions {
        float tc, ta, pc, pa;
        bool set;
        double mirror;
    };
    const Conditions before{d.CurrentTemperature, d.AmbientTemperature, d.CurrentPressure,
                            d.AmbientPressure,    d.EnvironmentSet,     d.MirrorExpansion};
    d.CurrentTemperature = static_cast<float>(tc);
    d.AmbientTemperature = static_cast<float>(ta);
    d.CurrentPressure = static_cast<float>(pc);
    d.AmbientPressure = static_cast<float>(pa);
    d.MirrorExpansion = mirrorShown ? before.mirror : mirror * 1e-6;
    // 0 degrees and a pressure of 0 are conditions like any other.
    d.EnvironmentSet = true;
    if (!Correggi_Parametri_Indici(sheet)) {
        d.CurrentTemperature = before.tc;
        d.AmbientTemperature = before.ta;
        d.CurrentPressure = before.pc;
        d.AmbientPressure = before.pa;
        d.EnvironmentSet = before.set;
        d.MirrorExpansion = before.mirror;
        return EnvironmentStore::Failed;
    }
    return EnvironmentStore::Stored;
}

} // namespace voran
