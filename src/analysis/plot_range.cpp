#include "analysis/plot_range.h"

#include <array>
#include <cmath>

#include "common/errors.h"
#include "common/number_text.h"

namespace voran {

double LabelUnit(int decimals) {
    // Literals, so each unit is the double nearest to its decimal value.
    static constexpr std::array<double, 16> kUnits = {1,     0.1,   0.01,  1e-3, 1e-4,  1e-5,
                                                      1e-6,  1e-7,  1e-8,  1e-9, 1e-10, 1e-11,
                                                      1e-12, 1e-13, 1e-14, 1e-15};
    if (decimals < 0 || decimals >= static_cast<int>(kUnits.size()))
        throw IndexError(decimals, 0, static_cast<int>(kUnits.size()) - 1);
    return kUnits[static_cast<std::size_t>(decimals)];
}

bool ReadsAsZero(double value, int decimals) {
    if (std::isnan(value)) return true;
    // Anything of a unit or more reads as a number, however it rounds.
    if (!(std::fabs(value) < LabelUnit(decimals))) return false;
    return RoundDecimals(std::fabs(value), decimals) == 0;
}

double LabelledRange(double largest, int decimals, double nominal) {
    if (!ReadsAsZero(largest, decimals)) return largest;
    const double unit = LabelUnit(decimals);
    return nominal > unit ? nominal : unit; // a NaN nominal too takes the unit
}

} // namespace voran
