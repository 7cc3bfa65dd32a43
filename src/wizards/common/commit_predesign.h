// Writing a solved pre-design into the lens-data sheet: one row table per
// design, written the same way by every wizard, then "UPDATE PARAMETERS".
// The whole table is checked before anything is written, so a refused commit
// leaves the sheet and the design as they were.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace voran {

class LensDataSheet;
struct Design;

enum class PredesignMedium {
    AirForward,  // "AIR (Posit)", "+ 1"
    AirBackward, // "AIR (Negat)", "- 1" (after a mirror)
    Glass,       // a catalog glass: the name held for surface 1 in that catalog
    Direct,      // a typed index
};

struct PredesignRow {
    double halfDiameter = 0;
    double radius = 0; // 0 is a plane
    // Distance to the next surface; none leaves the cell as it stands.
    std::optional<double> thickness = 0.0;
    PredesignMedium medium = PredesignMedium::AirForward;
    int type = 1; // 1 SPHERE, 2 CONIC, 3 HIGH-ORDER, 4 OBS.SCREEN
    double conic = 0, coefA2 = 0, coefA4 = 0, coefA6 = 0;
    double tiltA = 0; // radians
    // A Glass row of its own catalog (a medium code), showing the name that
    // catalog holds for this row's surface; 0 takes the commit's catalog and
    // surface 1's name.
    int catalog = 0;
    // The slot-1 index of a Glass or Direct row; none takes the commit's.
    std::optional<double> index = std::nullopt;
};

struct PredesignCommit {
    std::vector<PredesignRow> rows; // row r - 1 is surface r
    int stopRow = 0;                // 0: the table marks no stop (row 1 gets it)
    double beamHalfDiameter = 0;    // written rounded to 2 decimals
    bool beamRounded = true;        // false: written as it stands
    bool mirrorsOnly = false;       // slot 1 becomes the e line
    int glassCatalog = 2;           // medium code of the Glass rows
    double index = 0;               // slot-1 index of the Glass and Direct rows
    // A wizard's own working design: its wavelength table and, for the rows
    // written, the glass names, indices and dispersion series are copied
    // across first, so the lens data gets the wavelengths the indices were
    // looked up at. None: the program's design already holds them.
    const Design* working = nullptr;
    // What PredesignBuildProblem calls the glass in front of the mirrors.
    const char* corrector = "corrector";
};

// The e line, micrometres: the wavelength of the mirror-only designs.
inline constexpr float kMirrorWavelength = 0.54607f;

// Why `commit` cannot be written (a value that is not finite, a count or stop
// out of range), or nothing when it can.
std::optional<std::string> CheckPredesign(const PredesignCommit& commit);

// Why the design of `commit` cannot be built, or empty when it can: the
// first mirror, or the secondary's shadow (an obstruction screen) that stands
// for the secondary, lies in front of the corrector, the space between them
// being negative ("The secondary lies 35.89 mm in front of the meniscus:
// S = 340.000 > DP = 304.11"). A design without a corrector has nothing to
// lie in front of.
std::string PredesignBuildProblem(const PredesignCommit& commit);

// Each surface of `commit` that cannot reach its half-diameter h, in surface
// order: a conic of radius R and constant K ends where (1 + K) h^2 = R^2, so
// it cannot span (1 + K) h^2 > R^2 ("Surface 2 (radius -51.266 mm) cannot
// reach its half-diameter of 100.00 mm"; a CONIC or HIGH-ORDER surface names
// its K too). A sphere is traced as one whatever its conic (K = 0); a plane,
// an obstruction screen and a half-diameter of 0 reach any rim. Empty when
// every surface reaches its own.
std::vector<std::string> PredesignRimProblems(const PredesignCommit& commit);

// Writes `commit` into `sheet` (loading it if needed): count, stop, rows, the
// arrays beside the grid, the beam; clears the tilts, decenters and
// coefficients the table does not set; then commits the sheet. Returns the
// reason when the table is refused (nothing written) and nothing otherwise;
// a failing recompute reports itself through the sheet.
std::optional<std::string> CommitPredesign(LensDataSheet& sheet, const PredesignCommit& commit);

} // namespace voran
