// The typed values of the pre-design calculations, by meaning, and the
// arithmetic failure that names the values it comes from, so that a window
// can tell the user which of its boxes to mend. A calculation names them
// where the cause is plain (a zero divisor typed as such, an index of 1);
// elsewhere it throws a plain MathError.
#pragma once

#include <vector>

#include "common/errors.h"

namespace voran {

// What a box of a pre-design window holds; each window knows its boxes'.
enum class PredesignInput {
    FocalLength,       // EFL, or the F of a single mirror or an objective, mm
    PrimaryFocal,      // F1 of a two-mirror system, mm
    Diameter,          // D1, the primary's (or an objective's), mm
    CorrectorDiameter, // DC, mm
    FocusDistance,     // E, from the primary (or the axis) to the focal plane, mm
    FieldDiameter,     // Df, mm
    Obstruction,       // the Couder's linear obstruction
    CorrectorDistance, // DP, mm
    Thickness,         // the corrector's or the meniscus's, mm
    NeutralZone,       // k
    Index,             // n at the design wavelength
};

// A MathError that the typed values `inputs` cause together (a zero F1, an
// index of 1, EFL = F1). Empty `inputs`: the cause is not known.
class PredesignInputError : public MathError {
public:
    PredesignInputError(const MathError& cause, std::vector<PredesignInput> inputs);
    const std::vector<PredesignInput>& inputs() const { return inputs_; }

private:
    std::vector<PredesignInput> inputs_;
};

// `e` as a PredesignInputError: the values it names, or none.
PredesignInputError BlameOf(const MathError& e);

// a / b (checked::Quotient) where b vanishes only through `inputs`: a zero
// b is laid at them.
double QuotientBy(double a, double b, const char* what, const std::vector<PredesignInput>& inputs);

// `inputs` when `value`, which they make, is 0; else none.
std::vector<PredesignInput> IfZero(double value, std::vector<PredesignInput> inputs);

// Runs `step`, whose failures only `inputs` can cause, laying a MathError
// from it at them; one already laid at some values keeps them.
template <typename Step>
auto Blaming(const std::vector<PredesignInput>& inputs, Step step) -> decltype(step()) {
    try {
        return step();
    } catch (const PredesignInputError&) {
        throw;
    } catch (const MathError& e) {
        throw PredesignInputError(e, inputs);
    }
}

} // namespace voran
