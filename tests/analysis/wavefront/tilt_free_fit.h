// The figures of a sampled wavefront worked out afresh for the tests, apart
// from the program's own statistics: the RMS about a least-squares plane
// (piston and tilt out) and the RMS and peak-to-valley about the chief
// ray's reference sphere (the mean alone out).
#pragma once

#include <algorithm>
#include <cmath>

#include "analysis/wavefront/wavefront_sampler.h"

namespace voran::test {

// The RMS about the least-squares plane a + bx + cy, from the normal
// equations in long double, solved by Cramer's rule.
inline double TiltFreeRms(const WavefrontSample& w) {
    long double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, sw = 0, sxw = 0, syw = 0;
    for (std::size_t i = 0; i < w.opd.size(); ++i) {
        if (!w.valid[i]) continue;
        const long double x = w.x[i], y = w.y[i], v = w.opd[i] / w.wavelengthMm;
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
        sw += v;
        sxw += x * v;
        syw += y * v;
    }
    auto det3 = [](long double a, long double b, long double c, long double d, long double e,
                   long double f, long double g, long double h, long double k) {
        return a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
    };
    const long double det = det3(n, sx, sy, sx, sxx, sxy, sy, sxy, syy);
    const long double a = det3(sw, sx, sy, sxw, sxx, sxy, syw, sxy, syy) / det;
    const long double b = det3(n, sw, sy, sx, sxw, sxy, sy, syw, syy) / det;
    const long double c = det3(n, sx, sw, sx, sxx, sxw, sy, sxy, syw) / det;
    long double squares = 0;
    for (std::size_t i = 0; i < w.opd.size(); ++i) {
        if (!w.valid[i]) continue;
        const long double r = w.opd[i] / w.wavelengthMm - a - b * w.x[i] - c * w.y[i];
        squares += r * r;
    }
    return static_cast<double>(std::sqrt(squares / n));
}

// The RMS and extremes about the chief ray's sphere, the mean alone taken out.
struct AboutTheSphere {
    double rms, pv;
};
inline AboutTheSphere AboutTheChiefRaysSphere(const WavefrontSample& w) {
    double sum = 0, hi = -1e300, lo = 1e300;
    int n = 0;
    for (std::size_t i = 0; i < w.opd.size(); ++i) {
        if (!w.valid[i]) continue;
        const double v = w.opd[i] / w.wavelengthMm;
        sum += v;
        hi = std::max(hi, v);
        lo = std::min(lo, v);
        ++n;
    }
    double squares = 0;
    for (std::size_t i = 0; i < w.opd.size(); ++i)
        if (w.valid[i]) squares += std::pow(w.opd[i] / w.wavelengthMm - sum / n, 2);
    return {std::sqrt(squares / n), hi - lo};
}

// The RMS about the chief ray's sphere (tilt in) and about the best plane
// (tilt out), waves, of the on-axis wavefront with the image plane at
// `distance` from the last vertex, on the Wave Front window's 64 x 64 grid.
struct OnAxisRms {
    double sphere, tiltFree;
};
inline OnAxisRms OnAxisRmsAt(const Design& d, double distance) {
    WavefrontSettings s;
    s.gridSize = 64;
    s.imageDistance = distance;
    const WavefrontSample w = SampleWavefront(d, s);
    return {AboutTheChiefRaysSphere(w).rms, TiltFreeRms(w)};
}

// Where `rms` of an image plane is least between `lo` and `hi`, by a
// golden-section search to 0.01 micron.
template <typename F> double LeastAt(F rms, double lo, double hi) {
    const double g = (std::sqrt(5.0) - 1) / 2;
    double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
    double fa = rms(a), fb = rms(b);
    while (hi - lo > 1e-5) {
        if (fa < fb) {
            hi = b, b = a, fb = fa;
            a = hi - g * (hi - lo), fa = rms(a);
        } else {
            lo = a, a = b, fa = fb;
            b = lo + g * (hi - lo), fb = rms(b);
        }
    }
    return (lo + hi) / 2;
}

} // namespace voran::test
