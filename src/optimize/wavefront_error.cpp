/*
 * Turns a trial shape into wavefront residuals. The settings for the sampler are filled once with
 * the shape, image surface and ray points, then changed per field point and slot before each
 * sampling call. Path differences and weights pile up over a field point's slots, and its
 * residuals follow once their common mean is known.
 */
#include "optimize/wavefront_error.h"

#include <cmath>

#include "analysis/wavefront/wavefront_sampler.h"
#include "common/errors.h"

namespace voran {

WavefrontResidualsResult WavefrontResiduals(const Design& design, const TrialShape& trial,
                                            const ErrorSettings& s) {
    CheckErrorSettings(s);
    const RaySet& set = s.raySet;
    const auto count = static_cast<std::size_t>(set.RaySetCount);
    WavefrontSettings ws;
    ws.shape = &trial;
    ws.imageDistance = s.backFocus;
    ws.imageRadius = s.imageRadius;
    ws.vignetting = false; // every ray counts, whatever the half-diameters
    ws.points.resize(count);
    // Shifted by one to leave out entry 0, the unweighted pupil centre; sample index j therefore
    // pairs with ray weight j + 1 below.
    for (std::size_t j = 0; j < count; ++j)
        ws.points[j] = {set.PupilGridX[j + 1], set.PupilGridY[j + 1]};

    WavefrontResidualsResult res;
    std::vector<double> weights; // wavelength x ray weight of each stored ray
    WavefrontSample sample;
    for (int p = 0; p < s.fieldPointCount; ++p) {
        const FieldPoint& fp = s.fieldPoints[static_cast<std::size_t>(p)];
        ws.fieldY = s.fieldAngleY * fp.fraction * kRadiansPerDegree;
        ws.fieldX = s.fieldAngleX * fp.fraction * kRadiansPerDegree;
        ws.objectHeight = design.ObjectHeight * fp.fraction;
        // Where this field point's entries begin. The path differences and the weights grow
        // together and are not cleared, so one index serves both.
        const std::size_t first = res.opd.size();
        double sw = 0, so = 0;
        for (int slot = 1; slot <= kMaxWavelengths; ++slot) {
            if (!s.ticked[static_cast<std::size_t>(slot - 1)]) continue;
            const double wl = s.wavelengthWeight[static_cast<std::size_t>(slot - 1)];
            ws.slot = slot;
            ws.referenceSlot = slot == 1 ? 0 : 1;
            SampleWavefront(design, ws, sample);
            for (std::size_t j = 0; j < count; ++j) {
                // A lost ray stops the evaluation instead of being skipped, so the residual count
                // stays fixed for given settings: 2 field points, 3 slots and 18 rays give 108.
                if (!sample.valid[j])
                    throw MathError(MathFailure::Domain, "a ray of the set lies outside the pupil");
                const double w = wl * set.RaySetWeight[j + 1];
                res.opd.push_back(sample.opd[j]);
                weights.push_back(w);
                sw += w;
                so += w * sample.opd[j];
            }
        }
        if (sw == 0) throw MathError(MathFailure::DivisionByZero, "wavefront weights add up to 0");
        const double mean = so / sw;
        // Signed, so that a linearised step sees which way each ray moves.
        for (std::size_t i = first; i < res.opd.size(); ++i)
            res.residuals.push_back(std::sqrt(weights[i] * fp.weight) * (res.opd[i] - mean));
    }
    return res;
}

} // namespace voran
