// The data sheet of one catalog glass: its index at sixteen spectral lines,
// the Abbe numbers and relative partial dispersions, expansion and density,
// and the points of its index curve from 0.3 to 2.0 micrometres.
//
// Everything is computed into a GlassData before anything is shown, so a
// glass that fails half-way never leaves a window showing half of it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace voran {

struct Catalog;
struct Design;

// One row of the line table.
struct SpectralLine {
    const char* label; // the name label's control name, "Label1"
    const char* name;  // "t", "s", "A'", ...
    float wavelength;  // micrometres, the look-up's input
    int red, green, blue;
    double points; // the name's font size
};
inline constexpr std::array<SpectralLine, 16> kSpectralLines{{
    {"Label1", "t", 1.01398f, 64, 0, 0, 9.75},
    {"Label2", "s", 0.85211f, 64, 0, 0, 9.75},
    {"Label3", "A'", 0.76819f, 128, 64, 64, 9.75},
    {"Label4", "r", 0.70652f, 128, 0, 0, 9.75},
    {"Label5", "C", 0.65627f, 255, 0, 0, 8.25},
    {"Label6", "C'", 0.64385f, 192, 64, 0, 9.75},
    {"Label14", "He-Ne", 0.6328f, 255, 128, 0, 8.25},
    {"Label17", "D", 0.58929f, 255, 255, 0, 9.75},
    {"Label18", "d", 0.58756f, 128, 128, 0, 9.75},
    {"Label19", "e", 0.54607f, 0, 255, 0, 12},
    {"Label20", "F", 0.48613f, 128, 128, 255, 9.75},
    {"Label21", "F'", 0.47999f, 0, 0, 255, 9.75},
    {"Label22", "He-Cd", 0.44157f, 0, 0, 128, 8.25},
    {"Label23", "g", 0.43583f, 255, 0, 255, 9.75},
    {"Label24", "h", 0.40465f, 192, 0, 192, 9.75},
    {"Label25", "i", 0.36501f, 128, 0, 128, 9.75},
}};

// The curve runs from 0.3 to 2.0 micrometres in steps of 0.017.
inline constexpr int kCurvePoints = 101;

// The conditions the SCHOTT and OHARA indices are corrected to.
struct GlassConditions {
    float temperature = 20; // degrees Celsius
    float pressure = 1;     // multiple of normal air pressure
};
// The design's ambient conditions, or the catalogs' own 20 degrees and normal
// pressure while the design's conditions were never set (its 0 degrees and
// pressure 0 then are no conditions at all).
GlassConditions LookupConditions(const Design& d);

// The Abbe numbers and relative partial dispersions of seven indices, in
// single precision. None where the denominator is 0 (nF = nC for all but ve,
// nF' = nC' for ve).
struct GlassDispersion {
    float nd = 0, nC = 0, nF = 0, ne = 0, nCp = 0, nFp = 0, ng = 0;
    std::optional<float> vd, ve;             // (nd-1)/(nF-nC), (ne-1)/(nF'-nC')
    std::optional<float> PeC, PFe, Pge, PgF; // (ne-nC), (nF-ne), (ng-ne), (ng-nF) over nF-nC
};
GlassDispersion DispersionOf(float nd, float nC, float nF, float ne, float nCp, float nFp,
                             float ng);

struct CurvePoint {
    double wavelength; // micrometres, accumulated in double precision
    float index;       // at the wavelength rounded to single precision
};

struct GlassData {
    // False for a glass the catalog lists without dispersion data: nothing
    // below but `name` is then set.
    bool hasData = false;
    std::string name;                   // the key as listed
    std::array<double, 16> lineIndex{}; // at kSpectralLines, as looked up (8 or 10 decimals)
    GlassDispersion dispersion;
    // Expansion in micrometres per metre and kelvin and density in g/cm3;
    // none for the catalogs that hold neither.
    std::optional<double> expansion, density;
    std::string displayName; // as the index look-up gives it
    std::string caption;     // the chart's caption line
    std::array<CurvePoint, kCurvePoints> curve{};
};

// The names of a catalog's glasses in alphabetical order, letter case ignored.
std::vector<std::string> AlphabeticalGlassNames(const Catalog& c);

// The caption-line text of a catalog's chart, in front of the glass name.
std::string_view CurveCaptionText(const Catalog& c);

// Looks everything up for glass `name` of catalog `c`. Throws
// GlassLookupError(NotInCatalog) for a name the catalog does not hold and
// MathError from the formulas; a glass listed without data gives hasData
// false.
GlassData ComputeGlassData(const Catalog& c, std::string_view name,
                           const GlassConditions& conditions);

} // namespace voran
