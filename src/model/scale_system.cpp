/*
 * Rescales the committed lens design by one factor and turns typed answers into such a factor.
 * Scaling runs in two passes: the first computes and checks the new values in local storage, where
 * a refusal can still throw, and the second writes them out. The sheet's own commit then reads the
 * cells and boxes back into the design, so it has to come last.
 */
#include "model/scale_system.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "common/errors.h"
#include "common/number_text.h"
#include "model/cell_texts.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"

namespace voran {

namespace {

// `v` scaled by `factor` and rounded as its cell keeps it. A length that is
// not 0 and would round to 0 refuses the factor: the design would lose it
// for good. `place` names the value for that refusal.
double Scaled(double v, float factor, int decimals, const std::string& place) {
    const double s = v * static_cast<double>(factor);
    if (!std::isfinite(s)) throw MathError(MathFailure::Overflow, "scaled length too large");
    const double rounded = RoundDecimals(s, decimals);
    // A stored 0 passes, but 0.004 at factor 0.1 and 3 decimals becomes 0.0004, rounds to 0 and is
    // refused.
    if (rounded == 0 && v != 0)
        throw InputError("Scale factor " + PlainSingle(factor) + " would round " + place + " " +
                         PlainDouble(v) + " to 0");
    return rounded;
}

double Divided(double a, double divisor) {
    const double q = a / divisor;
    if (!std::isfinite(q)) throw MathError(MathFailure::Overflow, "scaled coefficient too large");
    return q;
}

std::optional<float> SingleFactor(double v) {
    v = std::fabs(v);
    // Written as a negated comparison so that NaN is caught too, before a cast whose result would
    // be undefined out of range.
    if (!(v <= FLT_MAX)) return std::nullopt;
    const auto f = static_cast<float>(v);
    // A nonzero double too small for a float turns into 0 in the cast, hence a test after it.
    if (f == 0) return std::nullopt;
    return f;
}

} // namespace

bool ScaleSystem(LensDataSheet& sheet, float ScaleFactor) {
    if (ScaleFactor == 0) throw MathError(MathFailure::DivisionByZero, "scale factor of 0");
    sheet.ensureLoaded();
    // The values below come from the design, which holds the editor's text only once it is
    // committed.
    if (!sheet.commitOpenEditor()) return false;
    Design& d = sheet.design();
    const double f = ScaleFactor;
    const int n = d.SurfaceCount;

    struct Row {
        double halfDiameter, radius, thickness, a4, a6, a8;
    };
    // Indexed by surface number from 1; entry 0 stays unused.
    std::vector<Row> rows(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
        Row& r = rows[static_cast<std::size_t>(i)];
        r.halfDiameter =
            Scaled(d.HalfDiameter[i].toNumber(), ScaleFactor, 2, CellPlace(i, kColHalfDiameter));
        // A plane has no length to scale: it stays a plane whatever the factor.
        r.radius = IsStoredPlane(d.Radius[i])
                       ? kPlaneRadius
                       : Scaled(d.Radius[i], ScaleFactor, 3, CellPlace(i, kColRadius));
        r.thickness = Scaled(d.Thickness[i], ScaleFactor, 3, CellPlace(i, kColThickness));
        r.a4 = d.CoefA4[i], r.a6 = d.CoefA6[i], r.a8 = d.CoefA8[i];
        // A h^k keeps its shape when A is divided by f^(k - 1).
        if (d.SurfaceType[i] == 3) {
            // With factor 2, A4 is divided by 8: at height 2h the term is A4 / 8 * 16 h^4, twice
            // the old sag, as the scaled shape needs.
            r.a4 = Divided(r.a4, std::pow(f, 3));
            r.a6 = Divided(r.a6, std::pow(f, 5));
            r.a8 = Divided(r.a8, std::pow(f, 7));
        }
    }
    const double beam = Scaled(d.EntranceBeamRadius, ScaleFactor, 2, kBeamPlace);
    const bool finite = sheet.Option2.value() == 1;
    const double distance =
        finite ? Scaled(d.ObjectDistance, ScaleFactor, 3, kObjectDistancePlace) : 0;

    TextTable& grid = sheet.MSFlexGrid1;
    for (int i = 1; i <= n; ++i) {
        const Row& r = rows[static_cast<std::size_t>(i)];
        d.Radius[i] = r.radius;
        // The commit does not read the coefficients from the grid, so they are stored directly.
        d.CoefA4[i] = r.a4, d.CoefA6[i] = r.a6, d.CoefA8[i] = r.a8;
        SurfaceRow row;
        row.halfDiameter = Tagged::number(r.halfDiameter);
        row.radius = r.radius;
        row.thickness = r.thickness;
        WriteSurfaceRow(grid, i, row, {.cells = kLengthCells, .plane = IsScaledPlane});
    }
    sheet.Text1.setText(NumberCellText(beam));
    if (finite) sheet.Text2.setText(NumberCellText(distance));
    sheet.cmdupdate_Click();
    return true;
}

double NumberFromAnswer(const std::string& answer, const std::string& place) {
    if (!IsNumberText(answer)) throw InputError(NotANumberText(place, answer));
    return Val(answer);
}

std::optional<float> ScaleFactorFromAnswer(const std::string& answer) {
    return SingleFactor(NumberFromAnswer(answer, kScaleFactorPlace));
}

std::optional<float> FocalScaleFactor(double newFocalLength, double focalLength) {
    if (focalLength == 0) return std::nullopt;
    // Magnitudes make the factor positive: 50 asked of a focal length of -100 gives 0.5.
    return SingleFactor(std::fabs(newFocalLength) / std::fabs(focalLength));
}

} // namespace voran
