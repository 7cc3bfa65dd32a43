#include "analysis/wavefront/wavefront_surface.h"

#include "analysis/wavefront/wavefront_map.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "analysis/wavefront/wavefront_stats.h"
#include "model/kernel.h"

namespace voran {

void BuildWavefrontSurface(const WavefrontSample& w, const WavefrontStats& stats,
                           const WavefrontSurfaceView& view, std::vector<ViewFacet>& facets) {
    facets.clear();
    const int n = w.size;
    const auto cells = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    if (n < 2 || w.opd.size() < cells || w.valid.size() < cells || !(w.wavelengthMm > 0)) return;
    // The whole relief is N / relief units high; a flat wavefront has no
    // relief to scale (its PV is rounding noise or 0).
    const double s = (n / 2.0) / (view.relief < 1 ? 1 : view.relief);
    const bool flat = IsFlatWavefront(stats.pv);
    const double scale = flat ? 0 : s / stats.pv / w.wavelengthMm;
    // x' = Rz(-c), then Ry(-b), then Rx(a), as the view module turns frames.
    const Mat3 m = ViewRotation({Axis::Z, Axis::Y, Axis::X},
                                {-view.zDegrees * kRadiansPerDegree,
                                 -view.yDegrees * kRadiansPerDegree,
                                 view.xDegrees * kRadiansPerDegree});
    // Every sample is projected once; neighbouring facets share corners.
    const double half = n / 2.0;
    std::vector<std::array<double, 2>> at(cells);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const auto c = static_cast<std::size_t>(i * n + j);
            const double height = w.valid[c] ? -w.opd[c] * scale : 0;
            at[c] = ProjectOrthographic(m * Vec3{j - half, height, i - half});
        }
    const std::vector<std::int32_t> colours = WavefrontMapColours(w, stats);
    facets.reserve(static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(n - 1));
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            const auto c = static_cast<std::size_t>(i * n + j);
            const auto below = c + static_cast<std::size_t>(n);
            const bool whole = w.valid[c] && w.valid[c + 1] && w.valid[below] && w.valid[below + 1];
            facets.push_back({i, j, {at[c], at[c + 1], at[below + 1], at[below]},
                              whole ? colours[c] : kSurfaceApronColour});
        }
}

} // namespace voran
