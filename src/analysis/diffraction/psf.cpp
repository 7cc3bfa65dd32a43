#include "analysis/diffraction/psf.h"

#include <cmath>
#include <string>
#include <utility>

#include "analysis/diffraction/pupil_function.h"
#include "analysis/wavefront/wavefront_stats.h"
#include "common/errors.h"
#include "model/kernel.h"
#include "model/sampling_scale.h"

namespace voran {

namespace {

// The share of the progress bar that the ray trace takes; the transform
// and the intensity take the rest.
constexpr int kTracePercent = 80;

void Report(const DiffractionPsfSettings& s, int percent) {
    if (s.progress) s.progress(percent);
}

} // namespace

int DiffractionPsfSize(int halfCount) { return halfCount == 16 ? 128 : 256; }

DiffractionPsfResult ComputeDiffractionPsf(const Design& d, const DiffractionPsfSettings& s) {
    DiffractionPsfScratch scratch;
    return ComputeDiffractionPsf(d, s, scratch);
}

DiffractionPsfResult ComputeDiffractionPsf(const Design& d, const DiffractionPsfSettings& s,
                                           DiffractionPsfScratch& scratch) {
    DiffractionPsfResult r;
    ComputeDiffractionPsf(d, s, scratch, r);
    return r;
}

void ComputeDiffractionPsf(const Design& d, const DiffractionPsfSettings& s,
                           DiffractionPsfScratch& scratch, DiffractionPsfResult& r) {
    r.size = 0;
    const int n = s.halfCount;
    if (n < 4 || n > 128 || (n & (n - 1)) != 0)
        throw InputError("The pupil grid has 8, 16, 32, 64, 128 or 256 rows, not " +
                         std::to_string(2 * n));
    WavefrontSettings w = DiffractionSampling(n, s.slot, s.imageDistance, s.imageRadius);
    // On axis a finite object is a point just off the axis, so that its
    // chief ray has a direction.
    w.objectHeight = SamplingLength(d, 0.001);
    if (s.fullField) {
        w.fieldY = s.fieldYDegrees * kRadiansPerDegree;
        w.fieldX = s.fieldXDegrees * kRadiansPerDegree;
        w.objectHeight = d.ObjectHeight;
    }
    if (s.progress)
        w.progress = [&s](int done, int rows) {
            s.progress(static_cast<int>(std::nearbyint(kTracePercent * double(done) / rows)));
        };
    Report(s, 0);
    SampleWavefront(d, w, scratch.sample);
    const WavefrontSample& sample = scratch.sample;
    // No passing ray throws here, before the transform of an empty pupil.
    const WavefrontStats stats = ComputeWavefrontStats(sample);

    r.pupilRows = 2 * n;
    r.rms = stats.rms;
    r.wavelengthMm = sample.wavelengthMm;
    PsfSettings p;
    p.transformSize = s.transformSize != 0 ? s.transformSize : DiffractionPsfSize(n);
    // The result's own storage takes the intensity.
    PointSpreadFunction psf;
    psf.intensity.swap(r.intensity);
    const int finest = 2 * s.largestHalfCount;
    if (!s.refuseCoarseGrid) {
        FormPointSpreadFunctionOfImage(d, w, d.EntranceBeamRadius, finest, p, scratch.sample,
                                       scratch.grid, psf);
    } else {
        try {
            FormPointSpreadFunction(sample, d.EntranceBeamRadius, p, scratch.grid, psf);
        } catch (const PupilGridTooCoarse& e) {
            throw e.heldBy(
                SampleFinerGridHoldingImage(d, w, d.EntranceBeamRadius, finest, scratch.sample));
        }
    }
    const double peak = PointSpreadFunctionPeak(scratch.sample, d.EntranceBeamRadius, psf);
    r.intensity.swap(psf.intensity);
    r.size = psf.size;
    r.passing = psf.passing;
    r.formedRows = psf.formedRows;
    r.shareKept = psf.shareKept;
    r.min = static_cast<float>(psf.min);
    r.max = static_cast<float>(psf.max);
    r.range = r.max - r.min;
    // The image's own peak, between the cells where it falls there,
    // against that of every phasor in phase: a tilt moves the image and
    // leaves its peak as it is.
    const double unaberrated = static_cast<double>(r.passing) * r.passing;
    r.strehl = unaberrated > 0 ? static_cast<float>(peak / unaberrated) : 0.0f;
    Report(s, 100);
}

} // namespace voran
