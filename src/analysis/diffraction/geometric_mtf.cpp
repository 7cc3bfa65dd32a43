#include "analysis/diffraction/geometric_mtf.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

#include "common/errors.h"
#include "common/number_text.h"
#include "common/parallel.h"
#include "model/field_axes.h"
#include "model/grid_trace.h"
#include "model/kernel.h"
#include "model/pupil_grid.h"
#include "model/sampling_scale.h"

namespace voran {

namespace {

constexpr double kTwoPi = 6.28318530717958;
// An inner edge within this share of the extent takes a landing half and half.
constexpr double kEdgeShare = 1e-9;

} // namespace

LineSpread CountLineSpread(const std::vector<double>& positions) {
    LineSpread s;
    if (positions.empty()) return s;
    const auto [lo, hi] = std::minmax_element(positions.begin(), positions.end());
    s.low = *lo;
    s.width = *hi - *lo;
    if (s.point()) {
        s.counts[0] = static_cast<double>(positions.size());
        return s;
    }
    constexpr int n = kGeometricMtfSteps;
    const double tolerance = kEdgeShare * n; // in bins
    for (const double v : positions) {
        const double t = (v - s.low) / s.width * n;
        const double edge = std::round(t);
        if (edge >= 1 && edge <= n - 1 && std::fabs(t - edge) <= tolerance) {
            const auto e = static_cast<std::size_t>(edge);
            s.counts[e - 1] += 0.5;
            s.counts[e] += 0.5;
        } else {
            const int bin = std::clamp(static_cast<int>(std::floor(t)), 0, n - 1);
            s.counts[static_cast<std::size_t>(bin)] += 1;
        }
    }
    return s;
}

double GeometricFactor(const LineSpread& s, double frequency) {
    if (s.point()) return 1;
    // Centres from the lower end of the spot: the modulus does not depend on
    // the origin, and small phases keep their digits.
    const double bin = s.width / kGeometricMtfSteps;
    double sum = 0, re = 0, im = 0;
    for (std::size_t j = 0; j < s.counts.size(); ++j) {
        const double w = s.counts[j];
        if (w == 0) continue;
        const double phase = kTwoPi * frequency * (static_cast<double>(j) + 0.5) * bin;
        sum += w;
        re += w * std::cos(phase);
        im += w * std::sin(phase);
    }
    return sum > 0 ? std::hypot(re, im) / sum : 1;
}

int GeometricMtfDensity(int slots) {
    constexpr int kDensity[7] = {0, 12, 11, 9, 8, 7, 6};
    return slots >= 1 && slots <= 6 ? kDensity[slots] : 0;
}

void GeometricMtfPattern(double r, int density, std::vector<double>& xs, std::vector<double>& ys) {
    xs.assign(1, 0.0);
    ys.assign(1, 0.0);
    if (density < 1) return;
    const double step = std::fabs(r / density);
    const double left = static_cast<float>(-r);
    const double limit = r * r + SamplingArea(r, 0.00001);
    const double scale = SamplingScale(r);
    for (int row = 0; row <= 2 * density; ++row) {
        const double y = OffAxisRow(r - row * step, scale);
        for (int c = 0; c <= 2 * density; ++c) {
            const double x = left + c * step;
            // The left edge starts at the radius in single precision: a rim
            // point is kept whichever way that rounds.
            if (OnOrInsideRim(c - density, density - row, density) || x * x + y * y <= limit) {
                xs.push_back(x);
                ys.push_back(y);
            }
        }
    }
}

GeometricMtfResult ComputeGeometricMtf(const Design& d, const GeometricMtfSettings& s) {
    std::array<int, kMaxWavelengths> slots{};
    std::size_t count = 0;
    float shortest = 0;
    for (int k = 1; k <= kMaxWavelengths; ++k) {
        if (!s.wavelengths[static_cast<std::size_t>(k - 1)]) continue;
        const float w = d.Wavelength[k];
        if (!(w > 0)) throw InputError("Wavelength " + std::to_string(k) + " is not defined");
        if (count == 0 || w < shortest) shortest = w;
        slots[count++] = k;
    }
    if (count == 0) throw InputError("No wavelength is checked: no geometric MTF");

    GeometricMtfResult r;
    r.wavelengthMm = static_cast<double>(shortest) / 1000;
    r.cutoff = DiffractionCutoff(d, r.wavelengthMm);
    r.density = GeometricMtfDensity(static_cast<int>(count));

    std::vector<double> xs, ys;
    GeometricMtfPattern(d.EntranceBeamRadius, r.density, xs, ys);
    // The pattern's rows along the field's tangential direction, and the
    // landings read along it and across it.
    const FieldAxes axes = FieldAxesOf(d, s.fieldY, s.fieldX);
    if (!axes.alongY)
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const auto p = axes.Point(xs[i], ys[i]);
            xs[i] = p[0];
            ys[i] = p[1];
        }

    RayTraceOptions opt;
    const auto dir = FieldDirection(s.fieldY, s.fieldX);
    opt.setField(dir);
    opt.axialObject = true;
    opt.objectHeight = s.objectHeight;
    opt.imageDistance = s.imageDistance;
    opt.imageRadius = s.imageRadius;
    // A clipped ray ends where it is clipped: nothing behind can fail it.
    opt.stopAtClip = true;

    // Each ray writes its own place; the pooled landings then follow in
    // tracing order, whatever the threads.
    const std::size_t perSlot = xs.size(), total = perSlot * count;
    std::vector<double> lx(total), ly(total);
    std::vector<unsigned char> passed(total);
    const Kernel kernel(d);
    TraceGridSlots(kernel, xs, ys, std::span<const int>(slots.data(), count), true, opt,
                   [&](int first, int, const RayBlock& b) {
                       for (int j = 0; j < b.count; ++j) {
                           const auto at = static_cast<std::size_t>(first + j);
                           const auto lane = static_cast<std::size_t>(j);
                           lx[at] = b.RayX[lane];
                           ly[at] = b.RayY[lane];
                           passed[at] = b.RayVignetted[lane] > 0 ? 0 : 1;
                       }
                   });
    std::vector<double> across, along;
    across.reserve(total);
    along.reserve(total);
    for (std::size_t i = 0; i < total; ++i)
        if (passed[i]) {
            across.push_back(axes.Sagittal(lx[i], ly[i]));
            along.push_back(axes.Tangential(lx[i], ly[i]));
        }
    if (across.empty()) throw InputError("No ray reaches the image: every ray is vignetted");
    r.landings = static_cast<int>(across.size());

    const LineSpread sag = CountLineSpread(across), tan = CountLineSpread(along);
    for (int k = 1; k <= kGeometricMtfSteps; ++k) {
        const double f = r.cutoff * k / kGeometricMtfSteps;
        // Every value of a row at the row's own frequency, not at that
        // frequency rounded to whole cycles per mm: the rounding would move
        // the ideal curve by up to half a cycle, more the smaller the cut-off
        // (a lens scaled up would read other values), and the row would no
        // longer show one frequency.
        const double ideal = DiffLimitMtf(f, r.cutoff);
        r.frequencies.push_back(f);
        r.ideal.push_back(ideal);
        r.tangential.push_back(GeometricFactor(tan, f) * ideal);
        r.sagittal.push_back(GeometricFactor(sag, f) * ideal);
    }
    return r;
}

std::vector<GeometricMtfResult>
ComputeGeometricMtfs(const Design& d, const std::vector<GeometricMtfSettings>& settings) {
    std::vector<GeometricMtfResult> results(settings.size());
    ParallelFor(static_cast<int>(settings.size()), 1, [&](int begin, int end) {
        for (int k = begin; k < end; ++k) {
            const auto i = static_cast<std::size_t>(k);
            results[i] = ComputeGeometricMtf(d, settings[i]);
        }
    });
    return results;
}

std::vector<MtfTableLine> GeometricMtfTable(const std::array<GeometricMtfResult, 3>& blocks,
                                            const std::array<const char*, 3>& titles,
                                            const std::string* designName) {
    std::vector<MtfTableLine> lines;
    if (designName) lines.push_back({{*designName}, true});
    auto empty = [&] { lines.push_back({}); };
    for (std::size_t k = 0; k < 3; ++k) {
        const GeometricMtfResult& r = blocks[k];
        empty();
        lines.push_back({{titles[k]}});
        if (k == 0) {
            empty();
            lines.push_back({{"FREQ.", "TANG.", "SAG.", "IDEAL"}});
        }
        empty();
        for (std::size_t i = 0; i < r.frequencies.size(); ++i)
            lines.push_back({{FixedText(r.frequencies[i], 2), FixedText(r.tangential[i], 3),
                              FixedText(r.sagittal[i], 3), FixedText(r.ideal[i], 3)}});
    }
    return lines;
}

} // namespace voran
