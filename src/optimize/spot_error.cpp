/*
 * Turns a trial shape into spot residuals in two passes per field point. The first traces every
 * ticked wavelength through one kernel, storing each landing and summing its weights; the second
 * measures the stored landings from the centroid, which is known only once all colours are in.
 */
#include "optimize/spot_error.h"

#include <cmath>

#include "common/errors.h"
#include "model/kernel.h"
#include "optimize/ray_set_trace.h"

namespace voran {

SpotResidualsResult SpotResiduals(const Design& design, const TrialShape& trial,
                                  const ErrorSettings& s) {
    CheckErrorSettings(s);
    Kernel k(design, trial);
    const RaySet& set = s.raySet;
    SpotResidualsResult res;
    const std::size_t perSlot = static_cast<std::size_t>(set.RaySetCount);
    struct Stored {
        double x, y, w, fieldW;
    };
    std::vector<Stored> stored;
    stored.reserve(2 * kMaxWavelengths * perSlot);
    for (int p = 0; p < s.fieldPointCount; ++p) {
        const RayTraceOptions opt = FieldPointOptions(design, s, p);
        const double fieldW = s.fieldPoints[static_cast<std::size_t>(p)].weight;
        auto& landings = res.landings[static_cast<std::size_t>(p)];
        stored.clear();
        bool haveReference = false;
        double refX = 0, refY = 0, sw = 0, sx = 0, sy = 0;
        for (int slot = 1; slot <= kMaxWavelengths; ++slot) {
            if (!s.ticked[static_cast<std::size_t>(slot - 1)]) continue;
            const double wl = s.wavelengthWeight[static_cast<std::size_t>(slot - 1)];
            k.UseIndexSlot(slot, true);
            TraceRaySet(k, set, opt, BlockEnd::Image, [&](int j, const RayBlock& b, int lane) {
                const auto l = static_cast<std::size_t>(lane);
                // Set once per field point, by the chief ray of the first ticked slot. Later slots
                // keep the same origin, so a sideways shift between colours stays in the landings
                // and widens the spot.
                if (!haveReference) refX = b.RayX[l], refY = b.RayY[l], haveReference = true;
                const double x = b.RayX[l] - refX, y = b.RayY[l] - refY;
                landings.push_back({x, y, slot, j == 0});
                // The chief ray goes to the picture only and must not reach the sums or the
                // residuals.
                if (j == 0) return;
                const double w = wl * set.RaySetWeight[static_cast<std::size_t>(j)];
                stored.push_back({x, y, w, fieldW});
                sw += w;
                sx += w * x;
                sy += w * y;
            });
        }
        if (sw == 0) throw MathError(MathFailure::DivisionByZero, "spot weights add up to 0");
        const double cx = sx / sw, cy = sy / sw;
        res.centroidX[static_cast<std::size_t>(p)] = cx;
        res.centroidY[static_cast<std::size_t>(p)] = cy;
        for (const Stored& r : stored) {
            const double dx = r.x - cx, dy = r.y - cy;
            // The field weight enters here and not in the centroid, where a common factor would
            // cancel. With w = 0.25, field weight 1 and offsets 0.003 and 0.004, the residual is
            // 0.5 * 0.005 = 0.0025.
            res.residuals.push_back(std::sqrt(r.w * r.fieldW) * std::sqrt(dx * dx + dy * dy));
        }
    }
    return res;
}

} // namespace voran
