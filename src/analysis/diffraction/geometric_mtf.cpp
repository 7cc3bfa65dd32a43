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
// The image pitch of a pattern: the neighbour step (along the direction read)
// that this share of the lattice's neighbouring rays keep within. A few rays
// at a caustic or a rim, spread far apart, add little contrast of their own.
constexpr double kPitchShare = 0.95;
// The image pitch a pattern is refined to, in cycles of the cut-off: its
// own contrast, at 1 / pitch, then lies well beyond the plot.
constexpr double kPitchAtCutoff = 0.8;

// A ray pattern with each ray's place in the (2G + 1)^2 lattice (row times
// the side plus column; -1 for the centre ray).
struct Pattern {
    int side = 0;
    std::vector<double> xs, ys;
    std::vector<int> place;
};

// Two fixed pseudo-random numbers in [-0.5, 0.5) for lattice place `n`.
std::array<double, 2> Jitter(unsigned long long n) {
    unsigned long long z = n * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    constexpr double kUnit = 1.0 / 4294967296.0;
    return {static_cast<double>(z >> 32) * kUnit - 0.5,
            static_cast<double>(z & 0xFFFFFFFFull) * kUnit - 0.5};
}

Pattern BuildPattern(double r, int density, bool jittered) {
    Pattern p;
    p.xs.assign(1, 0.0);
    p.ys.assign(1, 0.0);
    p.place.assign(1, -1);
    if (density < 1) return p;
    p.side = 2 * density + 1;
    const double step = std::fabs(r / density);
    const double left = static_cast<float>(-r);
    const double limit = r * r + SamplingArea(r, 0.00001);
    const double scale = SamplingScale(r);
    for (int row = 0; row <= 2 * density; ++row) {
        const double y0 = r - row * step;
        for (int c = 0; c <= 2 * density; ++c) {
            const int place = row * p.side + c;
            double x = left + c * step, y = OffAxisRow(y0, scale);
            bool keep = false;
            if (jittered) {
                const auto [u, v] = Jitter(static_cast<unsigned long long>(place));
                x += u * step;
                y = OffAxisRow(y0 + v * step, scale);
                keep = x * x + y * y <= limit;
            } else {
                // The left edge starts at the radius in single precision: a
                // rim point is kept whichever way that rounds.
                keep = OnOrInsideRim(c - density, density - row, density) || x * x + y * y <= limit;
            }
            if (!keep) continue;
            p.xs.push_back(x);
            p.ys.push_back(y);
            p.place.push_back(place);
        }
    }
    return p;
}

// The landings of one pattern for every slot, slot by slot in pattern order,
// along (tangential) and across (sagittal) the field; `passed` 0 for a ray
// the system clips.
struct Landings {
    std::vector<double> along, across;
    std::vector<unsigned char> passed;
};

Landings TracePattern(const Kernel& kernel, const Pattern& pattern, std::span<const int> slots,
                      const RayTraceOptions& opt, const FieldAxes& axes) {
    std::vector<double> xs = pattern.xs, ys = pattern.ys;
    // The pattern's rows along the field's tangential direction.
    if (!axes.alongY)
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const auto q = axes.Point(xs[i], ys[i]);
            xs[i] = q[0];
            ys[i] = q[1];
        }
    // Each ray writes its own place: the landings follow in tracing order,
    // whatever the threads.
    const std::size_t total = xs.size() * slots.size();
    Landings l;
    l.along.resize(total);
    l.across.resize(total);
    l.passed.resize(total);
    TraceGridSlots(kernel, xs, ys, slots, true, opt, [&](int first, int, const RayBlock& b) {
        for (int j = 0; j < b.count; ++j) {
            const auto at = static_cast<std::size_t>(first + j);
            const auto lane = static_cast<std::size_t>(j);
            l.along[at] = axes.Tangential(b.RayX[lane], b.RayY[lane]);
            l.across[at] = axes.Sagittal(b.RayX[lane], b.RayY[lane]);
            l.passed[at] = b.RayVignetted[lane] > 0 ? 0 : 1;
        }
    });
    return l;
}

// The kPitchShare quantile of `steps` (0 for none).
double Quantile(std::vector<double>& steps) {
    if (steps.empty()) return 0;
    const auto k = static_cast<std::size_t>(kPitchShare * static_cast<double>(steps.size() - 1));
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(k), steps.end());
    return steps[k];
}

// The image pitch of a regular pattern: the steps between the landings of
// neighbouring lattice rays of one slot (both passed), read along and
// across the field; the larger of the two directions' pitches, mm.
double ImagePitch(const Pattern& p, const Landings& l, std::size_t slots) {
    const std::size_t per = p.xs.size();
    std::vector<int> at(static_cast<std::size_t>(p.side) * static_cast<std::size_t>(p.side), -1);
    for (std::size_t i = 0; i < per; ++i)
        if (p.place[i] >= 0) at[static_cast<std::size_t>(p.place[i])] = static_cast<int>(i);
    std::vector<double> along, across;
    for (std::size_t s = 0; s < slots; ++s)
        for (std::size_t i = 0; i < per; ++i) {
            const int place = p.place[i];
            if (place < 0 || !l.passed[s * per + i]) continue;
            const bool lastColumn = place % p.side == p.side - 1;
            for (const int next : {lastColumn ? -1 : place + 1, place + p.side}) {
                if (next < 0 || next >= p.side * p.side) continue;
                const int j = at[static_cast<std::size_t>(next)];
                if (j < 0) continue;
                const std::size_t a = s * per + i, b = s * per + static_cast<std::size_t>(j);
                if (!l.passed[b]) continue;
                along.push_back(std::fabs(l.along[a] - l.along[b]));
                across.push_back(std::fabs(l.across[a] - l.across[b]));
            }
        }
    return std::max(Quantile(along), Quantile(across));
}

} // namespace

std::vector<double> GeometricFactors(const std::vector<double>& v, double step, int steps) {
    const auto n = static_cast<std::size_t>(std::max(steps, 0));
    std::vector<double> factors(n, 1.0);
    if (v.empty() || n == 0) return factors;
    // Phases from the lower end of the spot: the modulus does not depend on
    // the origin, and small phases keep their digits.
    const double low = *std::min_element(v.begin(), v.end());
    std::vector<double> re(n), im(n);
    // Each landing's phasor at k steps by repeated multiplication, a block
    // of landings at a time.
    constexpr std::size_t kLanes = 8;
    for (std::size_t b = 0; b < v.size(); b += kLanes) {
        double wr[kLanes], wi[kLanes], zr[kLanes], zi[kLanes];
        for (std::size_t j = 0; j < kLanes; ++j) {
            const bool lane = b + j < v.size();
            const double phase = lane ? kTwoPi * step * (v[b + j] - low) : 0;
            wr[j] = zr[j] = lane ? std::cos(phase) : 0;
            wi[j] = zi[j] = lane ? std::sin(phase) : 0;
        }
        for (std::size_t k = 0; k < n; ++k) {
            double sr = 0, si = 0;
            for (std::size_t j = 0; j < kLanes; ++j) {
                sr += zr[j];
                si += zi[j];
                const double r = zr[j] * wr[j] - zi[j] * wi[j];
                zi[j] = zr[j] * wi[j] + zi[j] * wr[j];
                zr[j] = r;
            }
            re[k] += sr;
            im[k] += si;
        }
    }
    const double count = static_cast<double>(v.size());
    for (std::size_t k = 0; k < n; ++k)
        factors[k] = std::min(1.0, std::hypot(re[k], im[k]) / count);
    return factors;
}

int GeometricMtfDensity(int slots) {
    constexpr int kDensity[7] = {0, 12, 11, 9, 8, 7, 6};
    return slots >= 1 && slots <= 6 ? kDensity[slots] : 0;
}

void GeometricMtfPattern(double r, int density, std::vector<double>& xs, std::vector<double>& ys,
                         bool jittered) {
    Pattern p = BuildPattern(r, density, jittered);
    xs = std::move(p.xs);
    ys = std::move(p.ys);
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

    const FieldAxes axes = FieldAxesOf(d, s.fieldY, s.fieldX);
    RayTraceOptions opt;
    const auto dir = FieldDirection(s.fieldY, s.fieldX);
    opt.setField(dir);
    opt.axialObject = true;
    opt.objectHeight = s.objectHeight;
    opt.imageDistance = s.imageDistance;
    opt.imageRadius = s.imageRadius;
    // A clipped ray ends where it is clipped: nothing behind can fail it.
    opt.stopAtClip = true;

    const Kernel kernel(d);
    const std::span<const int> traced(slots.data(), count);
    const double beam = d.EntranceBeamRadius;
    Pattern pattern = BuildPattern(beam, r.density, false);
    Landings landings = TracePattern(kernel, pattern, traced, opt, axes);
    // A lattice whose image has pitch p adds contrast of its own near
    // f = 1 / p: where that falls inside the plot, a finer lattice whose
    // pitch lies beyond it, or, where that would take more than the rays
    // allowed, a jittered one, which has no pitch.
    const double pitchCycles = ImagePitch(pattern, landings, count) * r.cutoff;
    const double wanted = std::ceil(r.density * pitchCycles / kPitchAtCutoff);
    if (wanted > r.density) {
        const int finest = static_cast<int>(
            std::sqrt(kGeometricMtfRays / (3.14159265358979 * static_cast<double>(count))));
        r.jittered = wanted > finest;
        r.density = r.jittered ? finest : static_cast<int>(wanted);
        pattern = BuildPattern(beam, r.density, r.jittered);
        landings = TracePattern(kernel, pattern, traced, opt, axes);
    }

    std::vector<double> across, along;
    across.reserve(landings.passed.size());
    along.reserve(landings.passed.size());
    for (std::size_t i = 0; i < landings.passed.size(); ++i)
        if (landings.passed[i]) {
            across.push_back(landings.across[i]);
            along.push_back(landings.along[i]);
        }
    if (across.empty()) throw InputError("No ray reaches the image: every ray is vignetted");
    r.landings = static_cast<int>(across.size());

    const double step = r.cutoff / kGeometricMtfSteps;
    const std::vector<double> sag = GeometricFactors(across, step, kGeometricMtfSteps),
                              tan = GeometricFactors(along, step, kGeometricMtfSteps);
    for (int k = 1; k <= kGeometricMtfSteps; ++k) {
        const double f = r.cutoff * k / kGeometricMtfSteps;
        // Every value of a row at the row's own frequency, not at that
        // frequency rounded to whole cycles per mm: the rounding would move
        // the ideal curve by up to half a cycle, more the smaller the cut-off
        // (a lens scaled up would read other values), and the row would no
        // longer show one frequency.
        const double ideal = DiffLimitMtf(f, r.cutoff);
        const auto i = static_cast<std::size_t>(k - 1);
        r.frequencies.push_back(f);
        r.ideal.push_back(ideal);
        r.tangential.push_back(tan[i] * ideal);
        r.sagittal.push_back(sag[i] * ideal);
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
