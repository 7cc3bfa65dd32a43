#include "analysis/aberrations/focal_shift.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/plot_range.h"
#include "common/errors.h"
#include "glass/glass_registers.h"
#include "model/first_order.h"
#include "model/kernel.h"
#include "model/medium_index.h"
#include "model/sampling_scale.h"

namespace voran {

namespace {

// The reference ray's height above the axis in the vertex plane of surface
// 1, and the lowest zone height, below which the zone ray's focus drowns in
// rounding, mm (SamplingLength: in proportion to a narrow beam).
constexpr double kReferenceHeight = 1e-7;
constexpr double kLowestZone = 1;

struct Exit {
    double y, z; // in the last surface's frame, mm
    double u;    // slope angle, radians
};

// Traces a ray that starts `height` above the vertex of surface 1 (from the
// axial object point, or parallel to the axis) through every surface.
Exit Trace(Kernel& k, const Design& d, double height) {
    if (d.ObjectDistance == 0) {
        k.StartRayInVertexPlane(0, height, 0, 0, 1);
    } else {
        const double len = std::hypot(height, d.ObjectDistance);
        k.StartRayInVertexPlane(0, height, 0, height / len, d.ObjectDistance / len);
    }
    k.TraceSurfaces(RayTraceOptions{.vignetting = false});
    const double c2 = 1 - k.RayM * k.RayM;
    if (!(c2 > 0)) throw MathError(MathFailure::DivisionByZero, "ray perpendicular to the axis");
    return {k.RayY, k.RayZ, std::atan(k.RayM / std::sqrt(c2))};
}

// A typed value kept in single precision, as the range and the zone are.
float Single(double v, const char* what) {
    if (!(std::abs(v) <= std::numeric_limits<float>::max()))
        throw MathError(MathFailure::Overflow, what);
    return static_cast<float>(v);
}

} // namespace

FocalShiftResult ComputeFocalShift(const Design& d, const FocalShiftSettings& s) {
    FocalShiftResult r;
    r.shortWL = Single(std::abs(s.shortWL), "wavelength beyond single precision");
    r.longWL = Single(std::abs(s.longWL), "wavelength beyond single precision");
    r.step = (r.longWL - r.shortWL) / 20;
    r.zone = std::abs(s.zone);
    r.zoneHeight = Single(r.zone * d.EntranceBeamRadius, "zone beyond single precision");
    const double lowest = SamplingLength(d, kLowestZone);
    if (std::abs(r.zoneHeight) < lowest) r.zoneHeight = static_cast<float>(lowest);
    r.referenceBfl = s.referenceBfl;

    const double referenceHeight = SamplingLength(d, kReferenceHeight);
    Kernel k(d);
    GlassRegisters glass;
    // A medium no catalog knows keeps the index it had, from 0: such a
    // surface fails at the first wavelength.
    std::array<double, 103> column{};
    column[0] = 1;
    float wavelength = r.shortWL;
    for (int i = 0; i < kFocalShiftWavelengths; ++i) {
        for (int j = 1; j <= d.SurfaceCount; ++j)
            if (const auto n = MediumIndexAt(d, glass, j, wavelength))
                column[static_cast<std::size_t>(j)] = *n;
        k.UseIndexColumn(column);
        const Exit ref = Trace(k, d, referenceHeight);
        const Exit zone = Trace(k, d, r.zoneHeight);
        const auto I = static_cast<std::size_t>(i);
        r.backFocus[I] = zone.z + CrossingDistance(zone.y - ref.y, zone.u - ref.u,
                                                   "zone ray parallel to the reference ray");
        r.shift[I] = r.backFocus[I] - r.referenceBfl;
        r.wavelength[I] = r.shortWL + static_cast<float>(i) * r.step;
        // The traced wavelengths are a running sum, as the list's steps are.
        wavelength += r.step;
    }

    const auto [lo, hi] = std::minmax_element(r.backFocus.begin(), r.backFocus.end());
    r.nearest = *lo;
    r.farthest = *hi;
    r.focalRange = r.farthest - r.nearest;
    // A quarter wave of defocus: 2 N^2 lambda either side in air, |n'| times
    // deeper in an image-space medium, where the shift is measured.
    const double ratio = d.FocalRatio;
    r.diffractionRange =
        4 * ratio * ratio * ImageSpaceIndex(d) * static_cast<double>(d.Wavelength[1]) / 1000;
    if (s.scale != 0) {
        r.halfWidth = s.scale;
    } else {
        const double largest =
            std::max(std::abs(r.nearest - r.referenceBfl), std::abs(r.farthest - r.referenceBfl));
        const double nominal =
            r.diffractionRange > 0 ? r.diffractionRange / 2 : kFocalShiftNominalWidth;
        r.halfWidth = LabelledRange(largest, kFocalShiftDecimals, nominal);
    }
    r.plotSpan = r.longWL != r.shortWL ? r.longWL - r.shortWL : kFocalShiftNominalSpan;
    return r;
}

} // namespace voran
