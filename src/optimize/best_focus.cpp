#include "optimize/best_focus.h"

#include <vector>

#include "analysis/spot/autofocus.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "common/errors.h"
#include "model/kernel.h"
#include "optimize/ray_set_trace.h"

namespace voran {

namespace {

// The grid's points: rows from y = +R down, each from x = -R up, stepped
// in single precision as the grid always was, kept where inside the pupil.
struct FocusGrid {
    std::vector<double> x, y;
};

FocusGrid FocusGridOf(double beamRadius) {
    FocusGrid g;
    const float r = static_cast<float>(beamRadius);
    const float d = r / 4;
    const double r2 = beamRadius * beamRadius;
    if (!(d > 0)) return g;
    for (float y = r; y >= -r; y = y + -d)
        for (float x = -r; x <= r; x = x + d) {
            const double xd = x, yd = y;
            if (xd * xd + yd * yd > r2) continue;
            g.x.push_back(xd);
            g.y.push_back(yd);
        }
    return g;
}

} // namespace

float BestFocusSpot(const Design& design, const TrialShape& trial, const ErrorSettings& s,
                    double backFocus) {
    CheckErrorSettings(s);
    const FocusGrid grid = FocusGridOf(design.EntranceBeamRadius);
    Kernel k(design, trial);
    RayTraceOptions opt;
    opt.imageDistance = backFocus;
    opt.vignetting = false;
    opt.axialObject = true; // on axis: the axial object point, direction (0, 0, 1)
    std::vector<FocusRay> rays;
    for (int slot = 1; slot <= kMaxWavelengths; ++slot) {
        if (!s.ticked[static_cast<std::size_t>(slot - 1)]) continue;
        const double w = s.wavelengthWeight[static_cast<std::size_t>(slot - 1)];
        k.UseIndexSlot(slot, true);
        TracePupilPoints(
            k, grid.x, grid.y, opt, BlockEnd::Image, [&](int, const RayBlock& b, int lane) {
                const auto l = static_cast<std::size_t>(lane);
                if (b.RayN[l] == 0)
                    throw MathError(MathFailure::DivisionByZero, "ray parallel to the image plane");
                rays.push_back(
                    {b.RayX[l], b.RayY[l], b.RayL[l] / b.RayN[l], b.RayM[l] / b.RayN[l], w});
            });
    }
    if (rays.empty()) throw InputError("no wavelength chosen for focusing");
    return static_cast<float>(GeometricFocusShift(rays, false));
}

float BestFocusWavefront(const Design& design, const TrialShape& trial, double backFocus) {
    const RaySet set = RaySetGaussian(design.EntranceBeamRadius);
    WavefrontSettings ws;
    ws.shape = &trial;
    ws.slot = 1;
    ws.imageDistance = backFocus;
    ws.vignetting = true;
    ws.points.resize(static_cast<std::size_t>(set.RaySetCount));
    for (std::size_t j = 0; j < ws.points.size(); ++j)
        ws.points[j] = {set.PupilGridX[j + 1], set.PupilGridY[j + 1]};
    // A ray's defocus coefficient is off the OPD's true rate of change by
    // the cosine of its angle, so one fit misses by about a quarter of a
    // percent of the shift at f/10; one more fit from the plane found makes
    // the miss second order.
    const double first = WavefrontFocusShift(SampleWavefront(design, ws));
    ws.imageDistance = backFocus + first;
    return static_cast<float>(first + WavefrontFocusShift(SampleWavefront(design, ws)));
}

ErrorFocus FocusForError(const Design& design, const TrialShape& trial, const ErrorSettings& s,
                         ErrorFunction function, double paraxialBackFocus) {
    ErrorFocus f;
    f.backFocus = paraxialBackFocus;
    try {
        const float shift = function == ErrorFunction::Spot
                                ? BestFocusSpot(design, trial, s, paraxialBackFocus)
                                : BestFocusWavefront(design, trial, paraxialBackFocus);
        f.backFocus = paraxialBackFocus + static_cast<double>(shift);
        f.focused = true;
    } catch (const VoranError& e) {
        f.why = e.what();
    }
    return f;
}

} // namespace voran
