#include "analysis/wavefront/wavefront_stats.h"

#include <cmath>

#include "analysis/wavefront/wavefront_sampler.h"
#include "common/errors.h"

namespace voran {

double StrehlFromRms(double rmsWaves) {
    const double phase = 6.28318530717958 * rmsWaves;
    return std::exp(-phase * phase);
}

WavefrontStats ComputeWavefrontStats(const std::vector<double>& opd,
                                     const std::vector<std::uint8_t>& valid, double wave) {
    WavefrontStats s;
    double sum = 0;
    bool any = false;
    for (std::size_t c = 0; c < opd.size() && c < valid.size(); ++c) {
        if (!valid[c]) continue;
        const double w = opd[c] / wave;
        if (!any || w > s.max) s.max = w;
        if (!any || w < s.min) s.min = w;
        any = true;
        sum += w;
        ++s.count;
    }
    if (s.count == 0) throw InputError("No ray passed the system: no wavefront to measure");
    s.pv = s.max - s.min;
    s.mean = sum / s.count;
    // A second pass about the mean: no cancellation of large pistons.
    double squares = 0;
    for (std::size_t c = 0; c < opd.size() && c < valid.size(); ++c) {
        if (!valid[c]) continue;
        const double dev = opd[c] / wave - s.mean;
        squares += dev * dev;
    }
    s.rms = std::sqrt(squares / s.count);
    s.strehl = StrehlFromRms(s.rms);
    return s;
}

WavefrontStats ComputeWavefrontStats(const WavefrontSample& sample) {
    if (!(sample.wavelengthMm > 0))
        throw InputError("Wavelength must be above 0 to measure a wavefront in waves");
    return ComputeWavefrontStats(sample.opd, sample.valid, sample.wavelengthMm);
}

} // namespace voran
