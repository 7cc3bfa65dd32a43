/*
 * Traces one ray in two stages, through the surfaces and then to the image plane. A kernel
 * exception from either becomes fields of the result, so the rows already gathered survive it,
 * while an unusable slot throws before any tracing.
 */
#include "analysis/layout/real_ray.h"

#include "analysis/layout/vignetting.h"
#include "common/errors.h"
#include "model/kernel.h"

namespace voran {

double ClampToBeam(double coordinate, double beamRadius) {
    if (coordinate > beamRadius) return beamRadius;
    if (coordinate < -beamRadius) return -beamRadius;
    return coordinate;
}

RealRayResult TraceRealRay(const Design& design, const RealRaySettings& settings) {
    // The range test must come first, because the slot then selects a column of the design.
    if (settings.slot < 1 || settings.slot > kMaxWavelengths || design.index(settings.slot, 1) == 0)
        throw InputError("No indices for this wavelength !");
    RealRayResult res;
    res.uncentred = design.UncenteredFlag == 1;
    Kernel k(design);
    // The column as the design holds it now, not as it was when the
    // wavelength was chosen.
    k.UseIndexSlot(settings.slot, true);
    RayTraceOptions opt;
    opt.fieldL = design.StartDirL;
    opt.fieldM = design.StartDirM;
    opt.fieldN = design.StartDirN;
    RayPath path;
    try {
        k.StartRay(settings.pupilX, settings.pupilY, opt);
        k.TraceSurfacesRecorded(path, false);
    } catch (const VoranError& e) {
        res.failed = true;
        res.failedAt = k.CurSurface;
        res.failure = e.what();
    }
    // The path counts from 1, and its reached count bounds the loop, so a failed ray lists just
    // the surfaces it met.
    for (int i = 1; i <= path.reached; ++i) {
        const auto e = static_cast<std::size_t>(i);
        res.rows.push_back({i, path.x[e], path.y[e], path.z[e],
                            k.Clips(i, path.x[e], path.y[e], kVignettingMargin)});
    }
    if (res.failed) return res;
    try {
        // Carries on from the registers the surface trace left, which is why a failed trace
        // returns first.
        k.LandOnImage(settings.imageDistance, 0);
    } catch (const VoranError& e) {
        res.failed = true;
        res.failedAt = design.SurfaceCount + 1;
        res.failure = e.what();
        return res;
    }
    res.landed = true;
    res.imageX = k.RayX;
    res.imageY = k.RayY;
    res.imageZ = k.RayZ;
    return res;
}

} // namespace voran
