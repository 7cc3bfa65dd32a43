/*
 * Forms the points of a sweep against focus, wavelength or field, has EvaluateSweep trace them,
 * and packs the value that the sweep kind asks for. The three sweep functions share one path: a
 * point builder, then Evaluate, then the axis ends, which Evaluate does not know. The builders
 * only do arithmetic on the ranges; errors in the design surface when the points are evaluated.
 * The field sweep is traced in radians or object heights, while its axis is labelled in degrees or
 * object heights.
 */
#include "analysis/sweeps/wavefront_sweep.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/errors.h"

namespace voran {

namespace {

// The kind picks the plotted value, narrowed to single precision; the RMS is kept in double
// precision for every kind, so a Strehl sweep carries it too.
WavefrontSweepResult Evaluate(const Design& d, const std::vector<SweepPoint>& points,
                              SweepKind kind) {
    const std::vector<SweepPointResult> all = EvaluateSweep(d, points);
    WavefrontSweepResult r;
    r.plot.kind = kind;
    const bool strehl = IsStrehlKind(kind);
    for (const SweepPointResult& p : all) {
        r.plot.values.push_back(static_cast<float>(strehl ? p.strehl : p.rms));
        r.rms.push_back(p.rms);
    }
    return r;
}

} // namespace

std::vector<SweepPoint> FocusSweepPoints(int slot, double centre, double defocus) {
    std::vector<SweepPoint> points;
    // With a centre of 50 and a defocus of 1 the step is 0.1 and the planes run from 49 to 51. A
    // defocus of 0 gives 21 equal planes.
    const float step = static_cast<float>(2 * defocus / 20);
    float distance = static_cast<float>(centre - defocus);
    for (int p = 0; p < kFocusSweepPoints; ++p) {
        // objectHeight 0: a finite object is analysed at its axial point.
        points.push_back({.slot = slot, .imageDistance = distance});
        // The sum is held in single precision, so its rounding carries from plane to plane and the
        // last one can differ slightly from centre + defocus.
        distance += step;
    }
    return points;
}

std::vector<SweepPoint> WavelengthSweepPoints(SweepKind kind, float shortWl, float longWl,
                                              double imageDistance) {
    const float lo = std::fabs(shortWl), hi = std::fabs(longWl);
    // Both steps divide by the 40 gaps between 41 points; they differ in the precision in which
    // the quotient is held, and `kind` chooses between them.
    const double wideStep = static_cast<double>(hi - lo) / (kWavelengthSweepPoints - 1);
    const float step = (hi - lo) / static_cast<float>(kWavelengthSweepPoints - 1);
    const bool wide = kind == SweepKind::StrehlVsWavelength;
    const float distance = static_cast<float>(imageDistance);
    std::vector<SweepPoint> points;
    float wavelength = lo;
    for (int p = 0; p < kWavelengthSweepPoints; ++p) {
        points.push_back({.wavelength = wavelength, .imageDistance = distance});
        // Both sums end up in single precision, but the wide one adds an unrounded step, so the
        // two kinds can trace wavelengths that differ in the last digits.
        wavelength = wide ? static_cast<float>(wavelength + wideStep) : wavelength + step;
    }
    return points;
}

std::vector<SweepPoint> FieldSweepPoints(const Design& d, int slot, double imageDistance,
                                         double fieldYDeg, double fieldXDeg) {
    const float distance = static_cast<float>(imageDistance);
    // An object distance of 0 stands for an object at infinity, whose field is an angle and not a
    // height.
    const bool finite = d.ObjectDistance != 0;
    // A half-field of 10 degrees steps by 0.5 degrees, about 0.00873 radians; the 21st point
    // reaches the full field.
    const double stepY = fieldYDeg * std::numbers::pi / 180 / 20;
    const double stepX = fieldXDeg * std::numbers::pi / 180 / 20;
    const double stepH = d.ObjectHeight / 20;
    std::vector<SweepPoint> points;
    double y = 0, x = 0, h = 0;
    for (int p = 0; p < kFieldSweepPoints; ++p) {
        // The first point is traced on the axis itself, so that the traced
        // field is the one the table lists; a negative height is traced on
        // its own side.
        SweepPoint point{.slot = slot, .imageDistance = distance};
        if (finite)
            point.objectHeight = h;
        else {
            point.fieldY = y;
            point.fieldX = x;
        }
        // The point is stored before the sums advance, which keeps the first one on the axis.
        points.push_back(point);
        y += stepY;
        x += stepX;
        h += stepH;
    }
    return points;
}

// Angles of 3 and -5 degrees give 5, and a height of -10 gives 10: the axis runs to the right even
// where the traced field is negative.
float PlotFieldMax(const Design& d, SweepKind kind, double fieldYDeg, double fieldXDeg) {
    const double most = d.ObjectDistance != 0
                            ? std::fabs(d.ObjectHeight)
                            : std::max(std::fabs(fieldYDeg), std::fabs(fieldXDeg));
    const float end = static_cast<float>(most);
    // Tested after narrowing, so a field too small for single precision also gets the substitute
    // end below.
    if (end != 0) return end;
    return kind == SweepKind::StrehlVsField ? 0.000001f : 0.0001f;
}

WavefrontSweepResult SweepAgainstFocus(const Design& d, SweepKind kind, int slot, double centre,
                                       double defocus) {
    WavefrontSweepResult r = Evaluate(d, FocusSweepPoints(slot, centre, defocus), kind);
    // The ends are offsets from the centre; the table adds `bfl` to them, so 50 and 1 list from
    // 49.000 to 51.000.
    r.plot.x0 = static_cast<float>(-defocus);
    r.plot.x1 = static_cast<float>(defocus);
    r.plot.bfl = centre;
    return r;
}

WavefrontSweepResult SweepAgainstWavelength(const Design& d, SweepKind kind, float shortWl,
                                            float longWl, double imageDistance) {
    // The signs are dropped here as well as in the point builder, because the axis ends below need
    // the magnitudes too.
    const float lo = std::fabs(shortWl), hi = std::fabs(longWl);
    // An empty or unreadable range box reads as 0.
    if (!(lo > 0) || !(hi > 0))
        throw InputError("The short and the long wavelength must both be greater than 0.");
    WavefrontSweepResult r =
        Evaluate(d, WavelengthSweepPoints(kind, lo, hi, imageDistance), kind);
    r.plot.x0 = lo;
    r.plot.x1 = hi;
    return r;
}

WavefrontSweepResult SweepAgainstField(const Design& d, SweepKind kind, int slot,
                                       double imageDistance, double fieldYDeg, double fieldXDeg) {
    WavefrontSweepResult r =
        Evaluate(d, FieldSweepPoints(d, slot, imageDistance, fieldYDeg, fieldXDeg), kind);
    r.plot.x0 = 0;
    // The points step both angles together, but the plot has one axis, so it takes the larger of
    // the two.
    r.plot.x1 = PlotFieldMax(d, kind, fieldYDeg, fieldXDeg);
    return r;
}

} // namespace voran
