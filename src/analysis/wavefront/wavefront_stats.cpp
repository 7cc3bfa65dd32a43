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

// One chunk's sums: the first pass fills the extremes, the count and the
// plain sums, the second the moments about the means, the third the
// squares about the fitted plane.
struct Part {
    double min = 0, max = 0, sum = 0, sumX = 0, sumY = 0;
    int count = 0;
    double ww = 0, xx = 0, yy = 0, xy = 0, xw = 0, yw = 0;
    double residual = 0;
};

// The slopes of the least-squares plane w = a + bx + cy from the moments
// about the means. Samples on one line (x and y proportional, or one of
// them constant) fit the slope along the line alone; it takes the whole
// linear trend there.
struct Slopes {
    double x = 0, y = 0;
};
Slopes PlaneSlopes(const Part& m) {
    const double det = m.xx * m.yy - m.xy * m.xy;
    if (m.xx > 0 && m.yy > 0 && det > 1e-12 * m.xx * m.yy)
        return {(m.xw * m.yy - m.yw * m.xy) / det, (m.yw * m.xx - m.xw * m.xy) / det};
    if (m.xx >= m.yy && m.xx > 0) return {m.xw / m.xx, 0};
    if (m.yy > 0) return {0, m.yw / m.yy};
    return {};
}

} // namespace

double StrehlFromRms(double rmsWaves) {
    const double phase = 6.28318530717958 * rmsWaves;
    return std::exp(-phase * phase);
}

WavefrontStats ComputeWavefrontStats(const std::vector<double>& opd,
                                     const std::vector<std::uint8_t>& valid,
                                     const std::vector<double>& x, const std::vector<double>& y,
                                     double wave) {
    const int cells = static_cast<int>(std::min(opd.size(), valid.size()));
    if (x.size() < static_cast<std::size_t>(cells) || y.size() < static_cast<std::size_t>(cells))
        throw InputError("Every wavefront sample needs its place in the pupil");
    const int chunks = (cells + kCellsPerChunk - 1) / kCellsPerChunk;
    std::vector<Part> parts(static_cast<std::size_t>(chunks));
    auto partOf = [&](int begin) -> Part& {
        return parts[static_cast<std::size_t>(begin / kCellsPerChunk)];
    };
    ParallelFor(cells, kCellsPerChunk, [&](int begin, int end) {
        Part p;
        for (int c = begin; c < end; ++c) {
            const auto i = static_cast<std::size_t>(c);
            if (!valid[i]) continue;
            const double w = opd[i] / wave;
            if (p.count == 0 || w > p.max) p.max = w;
            if (p.count == 0 || w < p.min) p.min = w;
            p.sum += w;
            p.sumX += x[i];
            p.sumY += y[i];
            ++p.count;
        }
        partOf(begin) = p;
    });
    WavefrontStats s;
    double sum = 0, sumX = 0, sumY = 0;
    for (const Part& p : parts) {
        if (p.count == 0) continue;
        if (s.count == 0 || p.max > s.max) s.max = p.max;
        if (s.count == 0 || p.min < s.min) s.min = p.min;
        sum += p.sum;
        sumX += p.sumX;
        sumY += p.sumY;
        s.count += p.count;
    }
    if (s.count == 0) throw InputError("No ray passed the system: no wavefront to measure");
    s.pv = s.max - s.min;
    s.mean = sum / s.count;
    const double meanX = sumX / s.count, meanY = sumY / s.count;
    // A second pass about the means: no cancellation of large pistons or of
    // a pupil far from the axis.
    ParallelFor(cells, kCellsPerChunk, [&](int begin, int end) {
        Part& p = partOf(begin);
        p.ww = p.xx = p.yy = p.xy = p.xw = p.yw = 0;
        for (int c = begin; c < end; ++c) {
            const auto i = static_cast<std::size_t>(c);
            if (!valid[i]) continue;
            const double dev = opd[i] / wave - s.mean;
            const double dx = x[i] - meanX, dy = y[i] - meanY;
            p.ww += dev * dev;
            p.xx += dx * dx;
            p.yy += dy * dy;
            p.xy += dx * dy;
            p.xw += dx * dev;
            p.yw += dy * dev;
        }
    });
    Part moments;
    for (const Part& p : parts) {
        moments.ww += p.ww;
        moments.xx += p.xx;
        moments.yy += p.yy;
        moments.xy += p.xy;
        moments.xw += p.xw;
        moments.yw += p.yw;
    }
    s.rms = std::sqrt(moments.ww / s.count);
    // The residuals themselves, not the moments' difference: a tilt far
    // larger than what is left over cancels nothing away.
    const Slopes slope = PlaneSlopes(moments);
    ParallelFor(cells, kCellsPerChunk, [&](int begin, int end) {
        double squares = 0;
        for (int c = begin; c < end; ++c) {
            const auto i = static_cast<std::size_t>(c);
            if (!valid[i]) continue;
            const double r =
                opd[i] / wave - s.mean - slope.x * (x[i] - meanX) - slope.y * (y[i] - meanY);
            squares += r * r;
        }
        partOf(begin).residual = squares;
    });
    double residual = 0;
    for (const Part& p : parts)
        residual += p.residual;
    s.tiltFreeRms = std::sqrt(residual / s.count);
    s.strehl = StrehlFromRms(s.tiltFreeRms);
    return s;
}

WavefrontStats ComputeWavefrontStats(const WavefrontSample& sample) {
    if (!(sample.wavelengthMm > 0))
        throw InputError("Wavelength must be above 0 to measure a wavefront in waves");
    return ComputeWavefrontStats(sample.opd, sample.valid, sample.x, sample.y, sample.wavelengthMm);
}

} // namespace voran
