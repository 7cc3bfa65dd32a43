#include "analysis/spot/autofocus.h"

#include <vector>

#include "analysis/wavefront/wavefront_sampler.h"
#include "model/grid_trace.h"
#include "model/kernel.h"
#include "model/pupil_grid.h"

namespace voran {

double GeometricFocusShift(std::span<const FocusRay> rays, bool centredX) {
    if (rays.empty()) throw InputError("no ray to focus");
    // A ray moved to a plane shifted by s lands at (x + u s, y + v s); the
    // shift minimises the weighted squared distances from the weighted
    // centre.
    double sw = 0, sx = 0, su = 0, sy = 0, sv = 0;
    for (const FocusRay& r : rays) {
        sw += r.w;
        sx += r.w * r.x;
        su += r.w * r.u;
        sy += r.w * r.y;
        sv += r.w * r.v;
    }
    if (sw == 0) throw MathError(MathFailure::DivisionByZero, "wavelength weights of 0");
    const double mx = centredX ? 0 : sx / sw, mu = centredX ? 0 : su / sw;
    const double my = sy / sw, mv = sv / sw;
    double a = 0, b = 0;
    for (const FocusRay& r : rays) {
        a += r.w * ((r.u - mu) * (r.u - mu) + (r.v - mv) * (r.v - mv));
        b += r.w * ((r.x - mx) * (r.u - mu) + (r.y - my) * (r.v - mv));
    }
    if (a == 0) throw MathError(MathFailure::DivisionByZero, "all rays parallel: no focus");
    return -b / a;
}

double WavefrontFocusShift(const WavefrontSample& w) {
    if (w.validCount == 0) throw InputError("no ray reaches the image");
    double so = 0, sa = 0;
    for (std::size_t c = 0; c < w.opd.size(); ++c)
        if (w.valid[c]) so += w.opd[c], sa += w.defocus[c];
    const double mo = so / w.validCount, ma = sa / w.validCount;
    double sxx = 0, sxy = 0;
    for (std::size_t c = 0; c < w.opd.size(); ++c) {
        if (!w.valid[c]) continue;
        sxx += (w.defocus[c] - ma) * (w.defocus[c] - ma);
        sxy += (w.opd[c] - mo) * (w.defocus[c] - ma);
    }
    if (sxx == 0) throw MathError(MathFailure::DivisionByZero, "no defocus to fit");
    return -sxy / sxx;
}

float AutoFocusGeometric(const Design& design, const std::array<bool, kMaxWavelengths>& flagged) {
    const bool uncentred = design.UncenteredFlag != 0;
    thread_local PupilGrid grid; // its buffers are kept from call to call
    grid.GridDensity = 12;
    BuildPupilGrid(grid, design.EntranceBeamRadius, uncentred);

    const Kernel kernel(design);
    RayTraceOptions opt;
    opt.imageDistance = design.ReferenceBfl;
    opt.vignetting = false; // clipped and obstructed rays count as if clear
    opt.axialObject = true; // the axial object point

    std::array<int, kMaxWavelengths> slots{};
    std::size_t slotCount = 0;
    for (int slot = 1; slot <= kMaxWavelengths; ++slot)
        if (flagged[static_cast<std::size_t>(slot - 1)]) slots[slotCount++] = slot;
    std::vector<FocusRay> rays(slotCount * static_cast<std::size_t>(grid.count() + 1));
    TraceGridSlots(
        kernel, grid, std::span<const int>(slots.data(), slotCount), true, opt,
        [&](int first, int slot, const RayBlock& b) {
            const double w = design.WavelengthWeight[slot];
            for (std::size_t j = 0; j < static_cast<std::size_t>(b.count); ++j) {
                if (b.RayN[j] == 0)
                    throw MathError(MathFailure::DivisionByZero, "ray parallel to the image plane");
                rays[static_cast<std::size_t>(first) + j] = {
                    b.RayX[j], b.RayY[j], b.RayL[j] / b.RayN[j], b.RayM[j] / b.RayN[j], w};
            }
        });
    if (rays.empty()) throw InputError("no wavelength chosen for focusing");
    return static_cast<float>(GeometricFocusShift(rays, !uncentred));
}

float AutoFocusWavefront(const Design& design, int slot, double bfl) {
    if (slot < 1 || slot > kMaxWavelengths) throw IndexError(slot, 1, kMaxWavelengths);
    WavefrontSettings s;
    s.slot = slot;
    s.imageDistance = bfl;
    const WavefrontSample w = SampleWavefront(design, s);
    return static_cast<float>(WavefrontFocusShift(w));
}

} // namespace voran
