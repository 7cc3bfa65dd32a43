/*
 * Checks the evaluation settings and turns one field point into ray-trace options.
 * FieldPointOptions does not check its index, so p must lie within the fieldPoints array.
 */
#include "optimize/error_settings.h"

#include <string>

#include "common/errors.h"

namespace voran {

void CheckErrorSettings(const ErrorSettings& s) {
    if (s.fieldPointCount < 1 || s.fieldPointCount > 2) throw IndexError(s.fieldPointCount, 1, 2);
    // A negative weight has no square root: refuse it before any ray.
    for (int p = 0; p < s.fieldPointCount; ++p)
        if (!(s.fieldPoints[static_cast<std::size_t>(p)].weight >= 0))
            throw InputError("Field point " + std::to_string(p + 1) +
                             ": the weight must not be negative");
    // Only ticked slots are checked; an unticked one may hold any weight. Written as !(w >= 0),
    // the test refuses NaN too.
    for (int k = 1; k <= kMaxWavelengths; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        if (s.ticked[i] && !(s.wavelengthWeight[i] >= 0))
            throw InputError("Wavelength " + std::to_string(k) +
                             ": the weight must not be negative");
    }
}

RayTraceOptions FieldPointOptions(const Design& d, const ErrorSettings& s, int p) {
    const double f = s.fieldPoints[static_cast<std::size_t>(p)].fraction;
    RayTraceOptions opt;
    opt.imageDistance = s.backFocus;
    opt.imageRadius = s.imageRadius;
    opt.vignetting = false; // every ray counts, whatever the half-diameters
    // The fraction scales the angle itself, not its tangent: 20 degrees at fraction 0.8 gives 16
    // degrees.
    const auto dir = FieldDirection(s.fieldAngleY * f * kRadiansPerDegree,
                                    s.fieldAngleX * f * kRadiansPerDegree);
    opt.setField(dir);
    opt.axialObject = true; // the field point's own object height
    opt.objectHeight = d.ObjectHeight * f;
    return opt;
}

} // namespace voran
