// How widely a set of landing points spreads about its weighted centroid:
// the one computation behind every RMS spot radius. Points are summed about
// a reference landing, so far off the axis the sums stay small.
#pragma once

#include <array>
#include <cmath>
#include <span>

#include "analysis/spot/spot_diagram.h"

namespace voran {

// The weighted moments of some landing points about a reference point.
struct SpotSpread {
    float weight = 0;      // the weights summed in single precision, as shown
    double w = 0;          // the same in double precision
    double mx = 0, my = 0; // weighted mean, relative to the reference
    double qx = 0, qy = 0; // weighted squared deviations from that mean
};

// The spread of the passed rays of `rays` about (refX, refY), each weighted
// by `weights[slot]`; with `mirrored` each counts again with x negated (the
// other half of a centred system's pupil).
inline SpotSpread SpreadOf(std::span<const SpotRay> rays,
                           const std::array<float, kMaxWavelengths + 1>& weights, double refX,
                           double refY, bool mirrored) {
    auto forPassed = [&](auto&& g) {
        for (const SpotRay& ray : rays) {
            if (ray.vignetted) continue;
            const float w = weights[static_cast<std::size_t>(ray.slot)];
            g(ray.x, ray.y, w);
            if (mirrored) g(-ray.x, ray.y, w);
        }
    };
    SpotSpread s;
    double sx = 0, sy = 0;
    forPassed([&](double x, double y, float w) {
        s.weight += w;
        s.w += w;
        sx += w * (x - refX);
        sy += w * (y - refY);
    });
    if (s.w == 0) return s;
    s.mx = sx / s.w;
    s.my = sy / s.w;
    forPassed([&](double x, double y, float w) {
        const double dx = x - refX - s.mx;
        const double dy = y - refY - s.my;
        s.qx += w * dx * dx;
        s.qy += w * dy * dy;
    });
    return s;
}

// The RMS distance of the points of `s` from their weighted centroid, mm;
// NaN when they weigh nothing.
inline double RmsRadius(const SpotSpread& s) {
    return std::sqrt(s.qx / s.weight + s.qy / s.weight);
}

} // namespace voran
