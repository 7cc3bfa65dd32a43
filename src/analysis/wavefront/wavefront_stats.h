// The figures of a sampled wavefront: extremes, peak-to-valley, mean, RMS
// about the mean and the Strehl ratio, over the samples whose ray passed.
// Every wavefront window and sweep takes its statistics from here, so every
// Strehl ratio the program shows is the same figure.
#pragma once

#include <cstdint>
#include <vector>

namespace voran {

struct WavefrontSample;

struct WavefrontStats {
    double max = 0, min = 0; // largest and smallest valid OPD, waves
    double pv = 0;           // max - min, waves
    double mean = 0;         // waves
    double rms = 0;          // about the mean, waves
    // About the least-squares plane through the valid samples (piston and
    // tilt removed), waves: the error that lowers the image's peak, where
    // the tilt only moves the image.
    double tiltFreeRms = 0;
    double strehl = 1; // e^-(2 pi tiltFreeRms)^2
    int count = 0;     // valid samples
};

// Over the samples flagged in `valid`, each value divided by `wave` (the
// wavelength in the values' unit; 1 when they are waves already); `x` and
// `y` are the samples' pupil coordinates, which the tilt is fitted over.
// An OPD of exactly 0 counts like any other. Samples that lie on one line
// have only the tilt along it removed, a single sample none. No valid
// sample throws InputError("No ray passed ..."), never a division by 0;
// coordinates missing for some sample throw InputError.
WavefrontStats ComputeWavefrontStats(const std::vector<double>& opd,
                                     const std::vector<std::uint8_t>& valid,
                                     const std::vector<double>& x, const std::vector<double>& y,
                                     double wave = 1);
// The same over a sample, in waves of its wavelength.
WavefrontStats ComputeWavefrontStats(const WavefrontSample& sample);

// The Strehl ratio of an RMS wavefront error in waves (Marechal).
double StrehlFromRms(double rmsWaves);

} // namespace voran
