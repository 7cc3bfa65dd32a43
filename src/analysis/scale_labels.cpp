#include "analysis/scale_labels.h"

#include "common/number_text.h"

namespace voran {

std::vector<ScaleLabel> ScaleSizeLabels(double left, int decimals) {
    return {
        {left, FixedText(-left, decimals)}, {left / 2, FixedText(-left / 2, decimals)}, {0, "0"}};
}

} // namespace voran
