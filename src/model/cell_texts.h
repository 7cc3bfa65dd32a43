// The texts of the lens-data grid's cells and of the messages that name a
// place in the window: one form for each, whoever writes the grid.
#pragma once

#include <string>

#include "common/number_text.h" // NotANumberText, which names a place
#include "common/tagged.h"

namespace voran {

// Columns of the surface grid.
enum GridColumn : int {
    kColSurface = 0,
    kColStop = 1,
    kColHalfDiameter = 2,
    kColRadius = 3,
    kColThickness = 4,
    kColMedium = 5,
    kColGlass = 6,
    kColType = 7,
    kGridColumns = 8,
};

// Surface number column: "12 ".
std::string SurfaceNumberText(int row);
// Stop column: "AS" on the stop's row, empty elsewhere.
std::string StopCellText(bool stop);
// A number in a numeric cell: the general text form (15 digits, ".").
std::string NumberCellText(double value);
// Half-diameter cell: empty for a value that holds nothing.
std::string HalfDiameterCellText(const Tagged& halfDiameter);
// The radii a writer shows as a plane ("0"). Lens data and files: a stored
// plane, above 99 999 999 mm. Scaling: 9 999 999 mm or more either way.
bool IsStoredPlane(double radius);
bool IsScaledPlane(double radius);
// Radius cell: "0" for a stored plane.
std::string RadiusCellText(double radius);
// Medium column for a medium code: "AIR (Posit)" .. "CHENGDU".
std::string MediumCellText(int mediumCode);
// Glass/index column of an air medium as the writers of whole rows show it
// (files, insert, the shifting of surfaces, pre-designs): "+ 1" or "- 1".
std::string AirIndexText(bool negative);
// The same as the medium chooser writes it: "1" or "-1". Both read back as
// the same index.
std::string ChosenAirIndexText(bool negative);
// Glass/index column of a catalog glass: "+ N-BK7" or "- N-BK7".
std::string GlassCellText(const std::string& name, bool negative);
// Surface-type column: "SPHERE" .. "OBS.SCREEN".
std::string TypeCellText(int typeCode);
// The keys the half-field angle boxes accept: Backspace and the codes 45 to
// 57 ("-", ".", "/" and the digits).
bool IsNumberKey(int code);
// The keys the grids' cell editors accept: those and the exponent's 'E', 'e'
// and '+', so that "1e5" and "2.5E+3" can be typed.
bool IsCellNumberKey(int code);
// Where a number is typed, as messages name it: "Surface 3, Radius".
std::string CellPlace(int row, int col);
// The boxes of the window by what they hold: "Entrance beam half-diameter".
inline constexpr const char* kBeamPlace = "Entrance beam half-diameter";
inline constexpr const char* kObjectDistancePlace = "Object distance";
inline constexpr const char* kObjectHeightPlace = "Object height";
inline constexpr const char* kAngleYPlace = "Y half-field angle";
inline constexpr const char* kAngleXPlace = "X half-field angle";

// Medium chooser list order (DIRECT stands after SPECIAL): list position of a
// medium code and back.
int MediumListPosition(int mediumCode);
int MediumCodeAtListPosition(int position);

} // namespace voran
