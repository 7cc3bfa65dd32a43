#include "analysis/aberrations/ray_fans.h"

#include "model/kernel.h"
#include "model/sampling_scale.h"

namespace voran {

namespace {

// Half-diameters are passed by this much before a ray counts as vignetted.
constexpr double kFanMargin = 0.5;

struct FanTracer {
    Kernel& k;
    RayTraceOptions pilot, fan;
    double scale = 1; // the design's SamplingScale, for the offsets from the pupil centre

    // Where the ray from pupil point (x, y) lands: x and y.
    std::array<double, 2> land(double x, double y, bool test, bool& vignetted) {
        k.TraceRayToImage(x, y, test ? fan : pilot);
        vignetted = k.RayVignetted != 0;
        return {k.RayX, k.RayY};
    }

    // One fan along the pupil axis `axis` (0 x, 1 y); the landing on that
    // axis less `reference`.
    RayFan trace(int axis, double beam, double reference) {
        const auto A = static_cast<std::size_t>(axis);
        auto point = [axis](double p) {
            return axis == 0 ? std::array<double, 2>{p, 0} : std::array<double, 2>{0, p};
        };
        RayFan f;
        bool flag = false;
        const auto centre = point(0.0001 * scale);
        const double c = land(centre[0], centre[1], false, flag)[A] - reference;
        f.value[0] = f.value[11] = c;
        const auto step = 0.1 * static_cast<double>(static_cast<float>(beam));
        for (int half = 0; half < 2; ++half) {
            const double sign = half == 0 ? 1 : -1;
            double p = sign * 0.1 * beam;
            for (int j = 1; j <= 10; ++j) {
                const auto e = static_cast<std::size_t>(half == 0 ? j : j + 11);
                const auto at = point(p);
                f.value[e] = land(at[0], at[1], true, flag)[A] - reference;
                f.vignetted[e] = flag;
                p += sign * step;
            }
        }
        return f;
    }
};

} // namespace

RayFanResult ComputeRayFans(const Design& d, const RayFanSettings& s) {
    Kernel k(d);
    RayTraceOptions opt;
    opt.imageDistance = s.bfl;
    opt.imageRadius = s.imageRadius;
    if (d.ObjectDistance == 0) {
        // The angles as the window keeps them, in single precision.
        const auto dir = FieldDirection(static_cast<float>(s.fieldY), static_cast<float>(s.fieldX));
        opt.setField(dir);
    } else {
        opt.axialObject = true;
        opt.objectHeight = static_cast<float>(s.fieldY);
    }
    FanTracer t{k, opt, opt, SamplingScale(d)};
    t.pilot.vignetting = false;
    t.fan.vignetting = true;
    t.fan.vignettingMargin = kFanMargin;

    RayFanResult r;
    const double beam = d.EntranceBeamRadius;
    bool flag = false;
    for (int slot = 1; slot <= kMaxWavelengths; ++slot) {
        if (!WavelengthSlotDefined(d, slot)) continue;
        const auto S = static_cast<std::size_t>(slot - 1);
        r.defined[S] = true;
        k.UseIndexSlot(slot);
        // Every slot is measured from slot 1's chief ray, so the others'
        // centres show the lateral colour.
        if (slot == 1) r.chiefY = t.land(0, 1e-8 * t.scale, false, flag)[1];
        r.tangential[S] = t.trace(1, beam, r.chiefY);
        if (slot == 1) r.chiefX = t.land(1e-7 * t.scale, 0, false, flag)[0];
        r.sagittal[S] = t.trace(0, beam, r.chiefX);
    }
    return r;
}

std::array<RayFanResult, 3> ComputeRayFanColumns(const Design& d, FieldAngles angles, float bfl,
                                                 double imageRadius) {
    std::array<RayFanResult, 3> columns;
    const double factors[3] = {0, 0.7, 1};
    for (std::size_t c = 0; c < 3; ++c) {
        RayFanSettings s;
        s.bfl = bfl;
        s.imageRadius = imageRadius;
        if (d.ObjectDistance == 0) {
            s.fieldY = static_cast<float>(factors[c] * angles.y * kRadiansPerDegree);
            s.fieldX = static_cast<float>(factors[c] * angles.x * kRadiansPerDegree);
        } else {
            s.fieldY = static_cast<float>(factors[c] * d.ObjectHeight);
        }
        columns[c] = ComputeRayFans(d, s);
    }
    return columns;
}

} // namespace voran
