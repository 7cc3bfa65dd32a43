/*
 * Turns a focus range or a wavelength range into a list of sweep points, has EvaluateSweep trace
 * them, and packs the Strehl ratios for the plot with the RMS values beside them. Each sweep
 * function works in the same order: form the points, evaluate them, then fill in the axis ends. No
 * state is kept between calls, and an error from a point leaves through the caller without a
 * partial result.
 */
#include "analysis/sweeps/strehl_sweep.h"

#include <cmath>

#include "common/errors.h"

namespace voran {

namespace {

// Leaves the axis ends and `bfl` at 0; the calling sweep sets them afterwards.
StrehlSweepResult Evaluate(const Design& d, const std::vector<SweepPoint>& points, SweepKind kind) {
    const std::vector<SweepPointResult> all = EvaluateSweep(d, points);
    StrehlSweepResult r;
    r.plot.kind = kind;
    for (const SweepPointResult& p : all) {
        r.plot.values.push_back(static_cast<float>(p.strehl));
        r.rms.push_back(p.rms);
    }
    return r;
}

} // namespace

std::vector<SweepPoint> StrehlFocusPoints(int slot, double centre, double defocus) {
    std::vector<SweepPoint> points;
    // 21 planes have 20 gaps: a defocus of 0.5 about a centre of 100 gives a step of 0.05, from
    // 99.5 to 100.5.
    const float step = static_cast<float>(2 * defocus / 20);
    float distance = static_cast<float>(centre - defocus);
    for (int p = 0; p < kStrehlFocusPoints; ++p) {
        // objectHeight 0: a finite object is analysed at its axial point.
        points.push_back({.slot = slot, .imageDistance = distance});
        distance += step;
    }
    return points;
}

std::vector<SweepPoint> StrehlWavelengthPoints(float shortWl, float longWl, double imageDistance) {
    const float lo = std::fabs(shortWl), hi = std::fabs(longWl);
    // 41 wavelengths have 40 gaps: 0.4 to 0.8 gives a step of about 0.01. Equal ends give a step
    // of 0 and the same wavelength 41 times.
    const double step = static_cast<double>(hi - lo) / (kStrehlWavelengthPoints - 1);
    const float distance = static_cast<float>(imageDistance);
    std::vector<SweepPoint> points;
    float wavelength = lo;
    for (int p = 0; p < kStrehlWavelengthPoints; ++p) {
        points.push_back({.wavelength = wavelength, .imageDistance = distance});
        wavelength = static_cast<float>(wavelength + step);
    }
    return points;
}

StrehlSweepResult StrehlAgainstFocus(const Design& d, int slot, double centre, double defocus) {
    StrehlSweepResult r =
        Evaluate(d, StrehlFocusPoints(slot, centre, defocus), SweepKind::StrehlVsFocus);
    r.plot.x0 = static_cast<float>(-defocus);
    r.plot.x1 = static_cast<float>(defocus);
    // The ends are offsets from the centre, so the table needs `bfl` to list image distances.
    r.plot.bfl = centre;
    return r;
}

StrehlSweepResult StrehlAgainstWavelength(const Design& d, float shortWl, float longWl,
                                          double imageDistance) {
    const float lo = std::fabs(shortWl), hi = std::fabs(longWl);
    // An empty or unreadable range box reads as 0.
    if (!(lo > 0) || !(hi > 0))
        throw InputError("The short and the long wavelength must both be greater than 0.");
    StrehlSweepResult r = Evaluate(d, StrehlWavelengthPoints(lo, hi, imageDistance),
                                   SweepKind::StrehlVsWavelength);
    r.plot.x0 = lo;
    r.plot.x1 = hi;
    return r;
}

} // namespace voran
