#include "analysis/aberrations/field_curvature.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/plot_range.h"
#include "common/errors.h"
#include "model/kernel.h"
#include "model/sampling_scale.h"

namespace voran {

namespace {

// The neighbours' offset from the chief ray in the vertex plane of surface
// 1, mm (times the design's SamplingScale).
constexpr double kOffset = 0.0005;

struct Landing {
    double x, y;   // on the image plane, mm
    double sx, sy; // axial slopes L/N and M/N there
};

Landing Land(Kernel& k, double bfl) {
    k.TraceSurfaces(RayTraceOptions{.vignetting = false});
    k.LandOnImage(bfl, 0);
    if (k.RayN == 0) throw MathError(MathFailure::DivisionByZero, "ray along the image plane");
    return {k.RayX, k.RayY, k.RayL / k.RayN, k.RayM / k.RayN};
}

// Where a neighbour crosses the chief ray, along the axis from the plane.
double Crossing(double chief, double chiefSlope, double neighbour, double neighbourSlope) {
    const double spread = neighbourSlope - chiefSlope;
    if (spread == 0)
        throw MathError(MathFailure::DivisionByZero, "neighbour parallel to the chief ray");
    return (chief - neighbour) / spread;
}

} // namespace

FieldCurvatureResult ComputeFieldCurvature(const Design& d, const FieldCurvatureSettings& s) {
    if (s.slot < 1 || s.slot > kMaxWavelengths) throw IndexError(s.slot, 1, kMaxWavelengths);
    if (d.index(s.slot, 1) == 0) throw InputError("The wavelength slot is not defined");
    Kernel k(d);
    k.UseIndexSlot(s.slot);

    FieldCurvatureResult r;
    r.finite = d.ObjectDistance != 0;
    r.bfl = s.bfl != 0 ? static_cast<double>(s.bfl)
                       : static_cast<double>(static_cast<float>(d.ReferenceBfl));
    double angle = std::abs(s.angles.y) >= std::abs(s.angles.x) ? s.angles.y : s.angles.x;
    if (angle == 0) angle = 0.1;
    const double step = angle * kRadiansPerDegree / 10;
    const double pupil = d.EntrancePupilPos;
    const double offset = SamplingLength(d, kOffset);

    for (int f = 0; f < kFieldCurvatureSteps; ++f) {
        const auto F = static_cast<std::size_t>(f);
        double y0 = 0, h = 0, m = 0, n = 1;
        if (!r.finite) {
            const double u = f == 0 ? step / 10 : f * step;
            r.field[F] = u / kRadiansPerDegree;
            y0 = std::tan(u) * pupil;
            m = std::sin(u);
            n = std::cos(u);
            k.StartRayInVertexPlane(0, y0, 0, m, n);
        } else {
            h = f == 0 ? d.ObjectHeight / 100 : d.ObjectHeight * f / 10;
            r.field[F] = h;
            RayTraceOptions start{.vignetting = false, .axialObject = true, .objectHeight = h};
            k.StartRay(0, 0, start); // through the pupil centre to the first vertex plane
            y0 = k.RayY;
        }
        const Landing chief = Land(k, r.bfl);

        // The neighbours start beside the chief ray; from a finite object
        // they come from the same object point.
        auto neighbour = [&](double x, double y) {
            if (!r.finite) {
                k.StartRayInVertexPlane(x, y, 0, m, n);
            } else {
                const double dy = y - h, dz = d.ObjectDistance;
                const double len = std::sqrt(x * x + dy * dy + dz * dz);
                k.StartRayInVertexPlane(x, y, x / len, dy / len, dz / len);
            }
            return Land(k, r.bfl);
        };
        const Landing meridional = neighbour(0, y0 + offset);
        const Landing sagittal = neighbour(offset, y0);

        r.y[F] = chief.y;
        // Both foci along the axis: the slopes are L/N and M/N, not the
        // slopes against the chief ray's own direction.
        r.zT[F] = Crossing(chief.y, chief.sy, meridional.y, meridional.sy);
        r.zS[F] = Crossing(chief.x, chief.sx, sagittal.x, sagittal.sx);
    }
    for (std::size_t f = 1; f < kFieldCurvatureSteps; ++f) {
        const double sags = (r.zS[f] - r.zS[0]) + (r.zT[f] - r.zT[0]);
        r.radius[f] = sags == 0 ? std::numeric_limits<float>::infinity()
                                : static_cast<float>(r.y[f] * r.y[f] / (2 * sags / 2));
    }
    return r;
}

double FieldCurvatureHalfWidth(const FieldCurvatureResult& r) {
    double largest = 0;
    for (std::size_t f = 0; f < kFieldCurvatureSteps; ++f)
        largest = std::max({largest, std::abs(r.zS[f]), std::abs(r.zT[f])});
    return LabelledRange(largest, kFieldCurvatureDecimals, kNominalFieldCurvature);
}

} // namespace voran
