/*
 * Writes a scale's numbers so that each fits its place, trying fixed decimals first and falling
 * back to exponent form when they are too long.
 */
#include "analysis/scale_labels.h"

#include "common/number_text.h"

namespace voran {

std::string ScaleNumberText(double value, int decimals, const LabelFits& fits) {
    std::string text = FixedText(value, decimals);
    // A zero has no size to write shorter.
    if (!fits || value == 0 || fits(text)) return text;
    // The first try keeps all the decimals; each retry drops one, and d = 0 stands even if too
    // long.
    for (int d = decimals; d >= 0; --d) {
        text = FormatNumber(value, (d > 0 ? "0." + std::string(static_cast<std::size_t>(d), '0')
                                          : std::string("0")) +
                                       "E+00");
        if (fits(text)) break;
    }
    return text;
}

std::vector<ScaleLabel> ScaleSizeLabels(double left, int decimals, const LabelFits& fits) {
    return {{left, ScaleNumberText(-left, decimals, fits)},
            {left / 2, ScaleNumberText(-left / 2, decimals, fits)},
            {0, "0"}};
}

} // namespace voran
