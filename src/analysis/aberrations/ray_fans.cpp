#include "analysis/aberrations/ray_fans.h"

#include "model/field_axes.h"
#include "model/kernel.h"
#include "model/sampling_scale.h"

namespace voran {

namespace {

// Half-diameters are passed by this much before a ray counts as vignetted.
constexpr double kFanMargin = 0.5;

struct FanTracer {
    Kernel& k;
    RayTraceOptions pilot, fan;
    FieldAxes axes;   // the fans' directions
    double scale = 1; // the design's SamplingScale, for the offsets from the pupil centre

    // Where the ray from the pupil point `p` along the fan's direction
    // (`sagittal` or tangential) lands, read along that direction.
    double land(bool sagittal, double p, bool test, bool& vignetted) {
        const auto at = sagittal ? axes.Point(p, 0) : axes.Point(0, p);
        k.TraceRayToImage(at[0], at[1], test ? fan : pilot);
        vignetted = k.RayVignetted != 0;
        return sagittal ? axes.Sagittal(k.RayX, k.RayY) : axes.Tangential(k.RayX, k.RayY);
    }

    // One fan, less `reference`.
    RayFan trace(bool sagittal, double beam, double reference) {
        RayFan f;
        bool flag = false;
        const double c = land(sagittal, 0.0001 * scale, false, flag) - reference;
        f.value[0] = f.value[11] = c;
        const auto step = 0.1 * static_cast<double>(static_cast<float>(beam));
        for (int half = 0; half < 2; ++half) {
            const double sign = half == 0 ? 1 : -1;
            double p = sign * 0.1 * beam;
            for (int j = 1; j <= 10; ++j) {
                const auto e = static_cast<std::size_t>(half == 0 ? j : j + 11);
                f.value[e] = land(sagittal, p, true, flag) - reference;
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
    // The angles as the window keeps them, in single precision.
    const float fieldY = static_cast<float>(s.fieldY), fieldX = static_cast<float>(s.fieldX);
    if (d.ObjectDistance == 0) {
        opt.setField(FieldDirection(fieldY, fieldX));
    } else {
        opt.axialObject = true;
        opt.objectHeight = fieldY;
    }
    FanTracer t{k, opt, opt, FieldAxesOf(d, fieldY, fieldX), SamplingScale(d)};
    t.pilot.vignetting = false;
    t.fan.vignetting = true;
    t.fan.vignettingMargin = kFanMargin;

    RayFanResult r;
    r.axes = t.axes;
    const double beam = d.EntranceBeamRadius;
    bool flag = false;
    for (int slot = 1; slot <= kMaxWavelengths; ++slot) {
        if (!WavelengthSlotDefined(d, slot)) continue;
        const auto S = static_cast<std::size_t>(slot - 1);
        r.defined[S] = true;
        k.UseIndexSlot(slot);
        // Every slot is measured from slot 1's chief ray, so the others'
        // centres show the lateral colour.
        if (slot == 1) r.chiefY = t.land(false, 1e-8 * t.scale, false, flag);
        r.tangential[S] = t.trace(false, beam, r.chiefY);
        if (slot == 1) r.chiefX = t.land(true, 1e-7 * t.scale, false, flag);
        r.sagittal[S] = t.trace(true, beam, r.chiefX);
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
