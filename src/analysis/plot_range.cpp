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

double LabelledRange(double largest, int decimals, double nominal, double innerTick) {
    if (!ReadsAsZero(largest, decimals)) return largest;
    // 1 unit with the end alone labelled, 2 with a half or 0.7 tick.
    const double units = innerTick > 0 && innerTick < 1 ? std::ceil(1 / innerTick) : 1;
    const double least = units * LabelUnit(decimals);
    return nominal > least ? nominal : least; // a NaN nominal too takes the least
}

} // namespace voran
