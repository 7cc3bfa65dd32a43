#include "analysis/wavefront/wavefront_stats.h"

#include <algorithm>
#include <cmath>

#include "analysis/wavefront/wavefront_sampler.h"
#include "common/errors.h"
#include "common/parallel.h"

namespace voran {

namespace {

// Cells per chunk of the sums; fixed, so that the sums, taken per chunk and
// then chunk by chunk in order, do not depend on the threads. A grid of up
// to 90 x 90 is one chunk: its sums run cell by cell.
constexpr int kCellsPerChunk = 8192;

struct Part {
    double min = 0, max = 0, sum = 0;
    int count = 0;
};

} // namespace

double StrehlFromRms(double rmsWaves) {
    const double phase = 6.28318530717958 * rmsWaves;
    return std::exp(-phase * phase);
}

WavefrontStats ComputeWavefrontStats(const std::vector<double>& opd,
                                     const std::vector<std::uint8_t>& valid, double wave) {
    const int cells = static_cast<int>(std::min(opd.size(), valid.size()));
    const int chunks = (cells + kCellsPerChunk - 1) / kCellsPerChunk;
    std::vector<Part> parts(static_cast<std::size_t>(chunks));
    ParallelFor(cells, kCellsPerChunk, [&](int begin, int end) {
        Part p;
        for (int c = begin; c < end; ++c) {
            const auto i = static_cast<std::size_t>(c);
            if (!valid[i]) continue;
            const double w = opd[i] / wave;
            if (p.count == 0 || w > p.max) p.max = w;
            if (p.count == 0 || w < p.min) p.min = w;
            p.sum += w;
            ++p.count;
        }
        parts[static_cast<std::size_t>(begin / kCellsPerChunk)] = p;
    });
    WavefrontStats s;
    double sum = 0;
    for (const Part& p : parts) {
        if (p.count == 0) continue;
        if (s.count == 0 || p.max > s.max) s.max = p.max;
        if (s.count == 0 || p.min < s.min) s.min = p.min;
        sum += p.sum;
        s.count += p.count;
    }
    if (s.count == 0) throw InputError("No ray passed the system: no wavefront to measure");
    s.pv = s.max - s.min;
    s.mean = sum / s.count;
    // A second pass about the mean: no cancellation of large pistons.
    ParallelFor(cells, kCellsPerChunk, [&](int begin, int end) {
        double squares = 0;
        for (int c = begin; c < end; ++c) {
            const auto i = static_cast<std::size_t>(c);
            if (!valid[i]) continue;
            const double dev = opd[i] / wave - s.mean;
            squares += dev * dev;
        }
        parts[static_cast<std::size_t>(begin / kCellsPerChunk)].sum = squares;
    });
    double squares = 0;
    for (const Part& p : parts)
        squares += p.sum;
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
