/*
 * Ties an arithmetic failure to the typed values behind it, or leaves it unattributed, with an
 * empty list, when they are not known.
 */
#include "wizards/common/predesign_input.h"

#include "common/checked_math.h"

namespace voran {

PredesignInputError::PredesignInputError(const MathError& cause, std::vector<PredesignInput> inputs)
    : MathError(cause), inputs_(std::move(inputs)) {}

PredesignInputError BlameOf(const MathError& e) {
    if (const auto* laid = dynamic_cast<const PredesignInputError*>(&e)) return *laid;
    return PredesignInputError(e, {});
}

std::vector<PredesignInput> IfZero(double value, std::vector<PredesignInput> inputs) {
    return value == 0 ? std::move(inputs) : std::vector<PredesignInput>{};
}

double QuotientBy(double a, double b, const char* what, const std::vector<PredesignInput>& inputs) {
    // With a nonzero divisor any failure stays a plain MathError: `inputs` answer only for b being
    // zero.
    if (b != 0) return checked::Quotient(a, b, what);
    return Blaming(inputs, [&] { return checked::Quotient(a, b, what); });
}

} // namespace voran
