// Writing a design into the lens-data sheet: one surface into one grid row,
// the stop mark, the half-field angles and a finite object. Every writer of
// the sheet (file reading, new design, insert/delete, scaling, the thermal
// correction, the pickers, and later the optimiser) goes through these, so a
// row reads the same whoever wrote it; the writer then commits.
#pragma once

#include <string>

#include "common/tagged.h"
#include "common/text_table.h"
#include "model/cell_texts.h"
#include "model/design.h"
#include "model/first_order.h"

namespace voran {

class LensDataSheet;

// The cells of a surface row a writer fills; the others keep their texts.
enum RowCells : unsigned {
    kHalfDiameterCell = 1u << 0,
    kRadiusCell = 1u << 1,
    kThicknessCell = 1u << 2,
    kMediumCells = 1u << 3, // "  MEDIUM" and "Glass/Index"
    kTypeCell = 1u << 4,
    kLengthCells = kHalfDiameterCell | kRadiusCell | kThicknessCell,
    kAllRowCells = kLengthCells | kMediumCells | kTypeCell,
};

// One surface as a grid row shows it.
struct SurfaceRow {
    Tagged halfDiameter;   // mm; one that holds nothing shows an empty cell
    double radius = 0;     // mm; a plane shows "0"
    double thickness = 0;  // mm to the next surface
    int medium = 0;        // MediumCode after the surface
    std::string glass;     // name shown for a catalog medium
    bool negative = false; // a catalog glass crossed backwards ("- ")
    double typedIndex = 0; // slot-1 index shown for a typed-index medium
    float type = 1;        // SurfaceType
};

// A medium whose glass comes from a catalog (not air, not a typed index).
bool IsCatalogMedium(int code);

// Surface `surface` of `d` as a row: the glass name as stored, its sign and the
// typed index from slot 1.
SurfaceRow SurfaceRowOf(const Design& d, int surface);

// How a writer shows its rows; the defaults show every cell as the lens-data
// window does.
struct RowTexts {
    unsigned cells = kAllRowCells;
    bool (*plane)(double radius) = IsStoredPlane;
    int lastMedium = 9; // a medium code outside 0..lastMedium leaves both medium cells
    int lastType = 4;   // a type outside 1..lastType leaves the type cell
};

// Writes `s` into the cells of grid row `row` that `texts` names, in column
// order. Air shows "+ 1" or "- 1", a typed index its slot-1 value, a catalog
// glass "+ NAME" or "- NAME".
void WriteSurfaceRow(TextTable& grid, int row, const SurfaceRow& s, const RowTexts& texts = {});

// Marks grid row `row` as the stop's: "AS" there, every other stop cell emptied.
void SetStopRow(TextTable& grid, int row);

// The half-field angles in the boxes, degrees. Throws MathError for a text
// beyond the range of a double.
FieldAngles ReadFieldAngles(const LensDataSheet& sheet);
// Writes the angles into the Y and X boxes.
void WriteFieldAngles(LensDataSheet& sheet, FieldAngles angles);
// Writes a finite object's distance and height (mm) into their boxes and
// chooses "Finite".
void WriteFiniteObject(LensDataSheet& sheet, double distance, double height);

} // namespace voran
