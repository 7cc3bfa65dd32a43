/*
 * Sizes a Wright camera and its diagonal, then builds the rows for the commit. SolveWrightCamera
 * derives the power and the conic from the rounded distance ratio and keeps the plate at power 1;
 * WrightCameraCommit scales that plate by the power it is given, while the mirror keeps the solved
 * conic.
 */
#include "wizards/schmidt/wright_camera.h"

#include <cmath>
#include <string>

#include "common/checked_math.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "wizards/common/predesign_input.h"
#include "wizards/schmidt/schmidt_camera.h"

namespace voran {

WrightCameraSolution SolveWrightCamera(const WrightCameraInputs& typed) {
    using namespace checked;
    using enum PredesignInput;
    CheckCorrectorInputs(typed.index, typed.neutralZone, kWrightZoneRefusal);
    WrightCameraSolution s;
    s.inputs = typed;
    WrightCameraInputs& in = s.inputs;
    in.focalLength = std::fabs(in.focalLength);
    const double f1 = in.focalLength, dc = in.correctorDiameter, df = in.fieldDiameter;
    const double e = in.axisToFocus, dp = in.plateDistance;
    // The power and the conic follow the ratio as it is shown.
    s.ratio = RoundDecimals(QuotientBy(dp, f1, "the plate's distance", {FocalLength}), 3);
    // DP = 1000 and F1 = 1500 give a ratio of 0.667, hence a power of 2.9985 and a conic of 1.9985
    // rather than 3 and 2. For DC = 200 and Df = 30 the mirror is 2 * (10 + 100) = 220 wide.
    s.mirrorDiameter = Finite(2 * (((df / 2) / f1) * dp + dc / 2), "the mirror's diameter");
    s.apertureRatio = QuotientBy(f1, dc, "the aperture ratio", {CorrectorDiameter});
    // The width of the converging beam at E from the focus: Df for E = 0, DC for E = F1. In the
    // same example E = 150 gives 20 + 30 - 3 = 47.
    s.minorAxis = RoundDecimals(Finite(Quotient(e, s.apertureRatio, "the diagonal") + df -
                                           Quotient(e * df, f1, "the diagonal"),
                                       "the diagonal"),
                                2);
    // Uses the rounded minor axis, so it agrees with the value shown.
    s.decentering = QuotientBy(s.minorAxis * (s.mirrorDiameter - s.minorAxis), 4 * (f1 - e),
                               "the diagonal's decentering", {FocalLength, FocusDistance});
    s.zoneHeight = in.neutralZone * (dc / 2);
    // The ratio, kept to 3 decimals, is 0 for a DP below 0.0005 F1.
    s.referencePower = QuotientBy(2, s.ratio, "the corrector power", {CorrectorDistance});
    s.conic = RoundDecimals(s.referencePower - 1, 4);
    // The zone is a fraction of the plate's diameter here, not of the wider mirror's.
    s.corrector = SolveSchmidtCorrector(f1, dc, in.neutralZone, in.index);
    s.shown = ScaleCorrector(s.corrector, s.referencePower);
    return s;
}

PredesignCommit WrightCameraCommit(const WrightCameraSolution& s, double power, int medium,
                                   double index) {
    // Zero and non-finite powers are refused before any scaling, so they get this message instead
    // of a MathError.
    if (power == 0 || !std::isfinite(power)) throw InputError(std::string(kCorrectorPowerRefusal));
    const double f1 = s.inputs.focalLength, dc = s.inputs.correctorDiameter;
    const ScaledCorrector p = ScaleCorrector(s.corrector, power);
    PredesignCommit c = CorrectorCommit(dc, s.inputs.thickness, medium, index);
    c.rows.push_back({.halfDiameter = dc / 2,
                      .radius = p.radius,
                      .thickness = s.inputs.plateDistance,
                      .medium = PredesignMedium::AirForward,
                      .type = 3,
                      .conic = -1,
                      .coefA4 = p.A4,
                      .coefA6 = p.A6});
    c.rows.push_back({.halfDiameter = s.mirrorDiameter / 2,
                      .radius = -2 * f1,
                      .thickness = 0,
                      .medium = PredesignMedium::AirBackward,
                      .type = 2,
                      .conic = s.conic});
    return c;
}

} // namespace voran
