/*
 * Turns a field point, a focus and a choice of wavelengths into trace options, then finds where
 * rays land on the image surface. PrepareImageTrace comes first, and its result serves both
 * TraceLandings, which gathers the rays that get through, and UnstoppedLanding, which follows a
 * single ray past the stops. Both take that result as const, so one preparation can serve many
 * calls.
 */
#include "analysis/spot/image_trace.h"

#include <cstdint>

#include "common/errors.h"
#include "model/grid_trace.h"
#include "model/sampling_scale.h"

namespace voran {

ImageTrace PrepareImageTrace(const Design& design, const ImageTraceSettings& settings,
                             double axialHeight) {
    ImageTrace t;
    // On axis both angles are forced to 0, so an X angle left in the settings cannot mark the
    // trace as uncentred.
    const double angleY = settings.fullField ? settings.fieldYDegrees * kRadiansPerDegree : 0;
    const double angleX = settings.fullField ? settings.fieldXDegrees * kRadiansPerDegree : 0;
    t.uncentred = design.UncenteredFlag != 0 || angleX != 0;
    const auto dir = FieldDirection(angleY, angleX);
    t.opt.setField(dir);
    // Full field takes the design's object height; on axis a point just off
    // the axis.
    t.opt.axialObject = !settings.fullField;
    t.opt.objectHeight = SamplingLength(design, axialHeight);
    t.opt.imageRadius = settings.imageRadius;
    t.opt.imageDistance =
        settings.imageDistance != 0 ? settings.imageDistance : design.ReferenceBfl;
    // Packs the checked slots to the front; slots count from 1 and flags from 0. Flags 0 and 3
    // give tracedSlots 1, 4 and a slotCount of 2.
    for (int slot = 1; slot <= kMaxWavelengths; ++slot)
        if (settings.wavelengths[static_cast<std::size_t>(slot - 1)])
            t.tracedSlots[t.slotCount++] = slot;
    return t;
}

int TraceLandings(const Design& design, const ImageTrace& trace, std::span<const double> xs,
                  std::span<const double> ys, std::vector<Landing>& passed,
                  const std::function<void(int)>& progress) {
    passed.clear();
    // Points without a partner in the other span are ignored.
    const std::size_t perSlot = std::min(xs.size(), ys.size());
    if (perSlot == 0 || trace.slotCount == 0) return 0;
    // Every ray writes its own place, so the order is the serial one on any
    // number of threads; the passed ones are then gathered in order.
    thread_local std::vector<Landing> placeBuffer;
    thread_local std::vector<std::uint8_t> okBuffer;
    placeBuffer.resize(perSlot);
    okBuffer.resize(perSlot);
    // The workers write the caller's buffers, not thread-locals of their own.
    Landing* const place = placeBuffer.data();
    std::uint8_t* const ok = okBuffer.data();
    const Kernel kernel(design);
    int vignetted = 0;
    for (std::size_t s = 0; s < trace.slotCount; ++s) {
        // One slot for each call, so `first` counts within the slot and the buffers need only
        // perSlot places. They must be gathered before the next slot overwrites them.
        TraceGridSlots(kernel, xs.first(perSlot), ys.first(perSlot),
                       std::span<const int>(&trace.tracedSlots[s], 1), true, trace.opt,
                       [&](int first, int, const RayBlock& b) {
                           for (std::size_t j = 0; j < static_cast<std::size_t>(b.count); ++j) {
                               const auto r = static_cast<std::size_t>(first) + j;
                               place[r] = {b.RayX[j], b.RayY[j]};
                               ok[r] = b.RayVignetted[j] > 0 ? 0 : 1;
                           }
                       });
        for (std::size_t r = 0; r < perSlot; ++r)
            ok[r] ? passed.push_back(place[r]) : void(++vignetted);
        // Whole percent, rounded down: three slots report 33, 66 and 100.
        if (progress) progress(static_cast<int>((s + 1) * 100 / trace.slotCount));
    }
    return vignetted;
}

std::optional<Landing> UnstoppedLanding(const Design& design, const ImageTrace& trace, double x,
                                        double y) {
    if (trace.slotCount == 0) return std::nullopt;
    Kernel k(design);
    k.UseIndexSlot(trace.tracedSlots[0], true);
    RayTraceOptions opt = trace.opt;
    opt.stopAtClip = false; // flagged, traced on
    // Unlike TraceLandings, which lets these errors out, a ray that cannot be traced is an
    // ordinary answer here.
    try {
        k.TraceRayToImage(x, y, opt);
    } catch (const RayError&) {
        return std::nullopt;
    } catch (const MathError&) {
        return std::nullopt;
    }
    return Landing{k.RayX, k.RayY};
}

} // namespace voran
