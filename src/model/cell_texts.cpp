/*
 * Turns the values of a surface row into the texts of its grid cells, and filters the keys that
 * may be typed there. The functions keep no state, so a writer can call them in any order. Medium
 * codes and chooser positions are converted through one table, which keeps both directions in
 * step.
 */
#include "model/cell_texts.h"

#include <array>
#include <cmath>

#include "common/number_text.h"
#include "model/design.h"

namespace voran {

namespace {

// Medium chooser entries in list order.
constexpr std::array<int, 10> kMediumListCodes{0, 1, 2, 3, 5, 6, 7, 8, 4, 9};

} // namespace

std::string SurfaceNumberText(int row) { return std::to_string(row) + " "; }
std::string StopCellText(bool stop) { return stop ? "AS" : ""; }
std::string NumberCellText(double value) { return PlainDouble(value); }
// A half-diameter held as text is shown unchanged; only a number goes through the number format.
std::string HalfDiameterCellText(const Tagged& halfDiameter) {
    if (halfDiameter.isEmpty()) return {};
    return halfDiameter.isText() ? halfDiameter.toText() : NumberCellText(halfDiameter.toNumber());
}
// One-sided: a radius of -1e9 is not a stored plane and is shown as a number.
bool IsStoredPlane(double radius) { return radius > 99999999; }
// Written as a negated "less than" so that NaN counts as a plane too.
bool IsScaledPlane(double radius) { return !(std::fabs(radius) < 9999999); }
std::string RadiusCellText(double radius) {
    return IsStoredPlane(radius) ? "0" : NumberCellText(radius);
}
std::string MediumCellText(int mediumCode) { return MediumText(mediumCode); }
std::string AirIndexText(bool negative) { return negative ? "- 1" : "+ 1"; }
std::string ChosenAirIndexText(bool negative) { return negative ? "-1" : "1"; }
std::string GlassCellText(const std::string& name, bool negative) {
    return (negative ? "- " : "+ ") + name;
}
std::string TypeCellText(int typeCode) { return SurfaceTypeText(typeCode); }

bool IsNumberKey(int code) { return code == 8 || (code >= 45 && code <= 57); }
bool IsCellNumberKey(int code) {
    return IsNumberKey(code) || code == 'E' || code == 'e' || code == '+';
}

std::string CellPlace(int row, int col) {
    static const char* const kNames[kGridColumns] = {
        "Surface", "Stop", "Half-diameter", "Radius", "Thickness", "Medium", "Index", "Type"};
    // The column is checked before the name table is read; column 9 gives "column 9".
    return "Surface " + std::to_string(row) + ", " +
           (col >= 0 && col < kGridColumns ? kNames[col] : "column " + std::to_string(col));
}

// Code 4 (DIRECT) is at position 8, and position 4 holds code 5. Unknown codes give -1.
int MediumListPosition(int mediumCode) {
    for (int pos = 0; pos < 10; ++pos)
        if (kMediumListCodes[static_cast<std::size_t>(pos)] == mediumCode) return pos;
    return -1;
}

int MediumCodeAtListPosition(int position) {
    return position >= 0 && position < 10 ? kMediumListCodes[static_cast<std::size_t>(position)]
                                          : -1;
}

} // namespace voran
