/*
 * Evaluates sweep points: each one becomes a set of sampler settings, the sampled wavefront is
 * reduced to statistics, and three of these are kept. The indices come either from one of the
 * design's wavelength slots or from a column computed afresh for the point's own wavelength. Both
 * ways pass the same check for an index of 0 before any ray is traced. A whole sweep spreads its
 * points over threads and returns the results in the order of the points.
 */
#include "analysis/sweeps/sweep_point.h"

#include <string>

#include "analysis/wavefront/wavefront_sampler.h"
#include "analysis/wavefront/wavefront_stats.h"
#include "common/errors.h"
#include "common/parallel.h"
#include "model/medium_index.h"

namespace voran {

namespace {

// Surfaces count from 1; element 0, the object space, is not checked. A negative index passes,
// since the indices are signed.
void RequireIndices(const Design& d, const IndexColumn& column) {
    for (int i = 1; i <= d.SurfaceCount; ++i)
        if (column[static_cast<std::size_t>(i)] == 0)
            throw InputError("The index after surface " + std::to_string(i) +
                             " is 0 at this wavelength.");
}

} // namespace

IndexColumn SweepIndexColumn(const Design& d, float wavelength) {
    // Written as a negated comparison so that a NaN is refused too.
    if (!(wavelength > 0)) throw InputError("The wavelength must be greater than 0.");
    IndexColumn column{};
    column[0] = 1;
    for (int i = 1; i <= d.SurfaceCount; ++i) {
        const std::optional<double> n = MediumIndexAt(d, i, wavelength);
        if (!n)
            throw InputError("Surface " + std::to_string(i) +
                             " has no medium to take an index from.");
        column[static_cast<std::size_t>(i)] = *n;
    }
    return column;
}

WavefrontSettings SweepPointSampling(const Design& d, const SweepPoint& p) {
    WavefrontSettings s;
    s.reference = ChiefReference::ReferenceSphere;
    s.imageDistance = p.imageDistance;
    s.imageRadius = 0;
    s.fieldY = p.fieldY;
    s.fieldX = p.fieldX;
    s.objectHeight = p.objectHeight;
    s.gridSize = 32;
    s.vignetting = true;
    s.stopAtClip = true;
    s.singleIndex = false;
    // A point's own wavelength takes precedence; its `slot` is then ignored.
    if (p.wavelength) {
        s.indexColumn = SweepIndexColumn(d, *p.wavelength);
        // Micrometres to millimetres: 0.55 becomes 0.00055.
        s.columnWavelengthMm = *p.wavelength / 1000.0;
    } else {
        s.slot = p.slot;
        if (!(d.Wavelength[p.slot] > 0))
            throw InputError("Wavelength " + std::to_string(p.slot) + " is not defined.");
        // The slot's column is fetched only for this check; the settings carry just the slot
        // number.
        RequireIndices(d, DesignIndexColumn(d, p.slot));
    }
    if (s.indexColumn) RequireIndices(d, *s.indexColumn);
    return s;
}

SweepPointResult EvaluateSweepPoint(const Design& d, const SweepPoint& p) {
    const WavefrontStats stats =
        ComputeWavefrontStats(SampleWavefront(d, SweepPointSampling(d, p)));
    return {stats.rms, stats.strehl, stats.count};
}

std::vector<SweepPointResult> EvaluateSweep(const Design& d,
                                            const std::vector<SweepPoint>& points) {
    // Sized in advance, so each chunk writes only its own elements and needs no lock.
    std::vector<SweepPointResult> out(points.size());
    // One point per chunk; the sampler inside a chunk then runs serially.
    ParallelFor(static_cast<int>(points.size()), 1, [&](int begin, int end) {
        for (int k = begin; k < end; ++k)
            out[static_cast<std::size_t>(k)] =
                EvaluateSweepPoint(d, points[static_cast<std::size_t>(k)]);
    });
    return out;
}

} // namespace voran
