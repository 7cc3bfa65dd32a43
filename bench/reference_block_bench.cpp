// BM_ReferenceBlockStep: the bare sphere intersect-and-refract loop of
// BM_ReferenceSphereStep interleaved over 8 rays, compiled as the kernel's
// block trace is (no FMA, no errno) and for AVX2 where the CPU has it: what
// one core can do at most with this arithmetic.
#include <benchmark/benchmark.h>

#include <cmath>

#include "kernel_bench.h"
#include "test_designs.h"

namespace {

constexpr int kLanes = 8;

// Entries count from 1 as in Design and place 0 stays unused, so n must not exceed 7.
struct Surfaces {
    int n = 0;
    double c[8], dist[8], mu[8];
};

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
double
TraceEight(const Surfaces& s, const double* xs, const double* ys) {
    // One array per coordinate, so the inner loop does the same arithmetic on eight independent
    // rays and can be vectorised.
    double x[kLanes], y[kLanes], z[kLanes], l[kLanes], m[kLanes], nn[kLanes];
    for (int j = 0; j < kLanes; ++j) {
        x[j] = xs[j], y[j] = ys[j], z[j] = 0;
        l[j] = 0, m[j] = std::sin(voran::bench::kField), nn[j] = std::cos(voran::bench::kField);
    }
    for (int i = 1; i <= s.n; ++i) {
        const double c = s.c[i], dist = s.dist[i], mu = s.mu[i];
        for (int j = 0; j < kLanes; ++j) {
            // z is measured from the previous vertex, so dist - z is the axial way left to the
            // next vertex plane: with z = 2, dist = 10 and nn = 1, k is 8.
            const double k = (dist - z[j]) / nn[j];
            const double x0 = x[j] + k * l[j], y0 = y[j] + k * m[j];
            const double f = c * (x0 * x0 + y0 * y0);
            const double g0 = nn[j] - c * (l[j] * x0 + m[j] * y0);
            // Nothing tests for a ray that misses the sphere, which would put a branch in the
            // loop; a negative root becomes NaN and carries through to the sum.
            const double sq = std::sqrt(g0 * g0 - c * f);
            // Never divides by c, so a flat surface gives t = 0. For c = 0.01, y0 = 10 and a ray
            // along the axis, f = 1, sq = 0.995 and t = 0.5013, the sag of the sphere there.
            const double t = f / (g0 + sq);
            // Must come before the direction updates, since it needs the incoming l, m and nn.
            x[j] = x0 + l[j] * t, y[j] = y0 + m[j] * t, z[j] = nn[j] * t;
            const double g = std::sqrt(1 - mu * mu * (1 - sq * sq)) - mu * sq;
            nn[j] = mu * nn[j] - g * (c * z[j] - 1);
            m[j] = mu * m[j] - g * c * y[j];
            l[j] = mu * l[j] - g * c * x[j];
        }
    }
    double sum = 0;
    for (int j = 0; j < kLanes; ++j)
        sum += x[j] + y[j];
    return sum;
}

void BM_ReferenceBlockStep(benchmark::State& state) {
    auto d = voran::test::CookeTriplet();
    voran::bench::Bundle b = voran::bench::GridFor(*d, 40);
    // TraceEight reads eight rays at a time, so 13 points would be padded to 16. The added rays
    // cost the same work and are counted in the report.
    while (b.x.size() % kLanes != 0)
        b.x.push_back(0), b.y.push_back(0);
    Surfaces s;
    s.n = d->SurfaceCount;
    for (int i = 1; i <= s.n; ++i) {
        s.c[i] = 1 / d->Radius[i];
        // Rays start on the first vertex plane, hence 0; later surfaces take the thickness behind
        // the one before.
        s.dist[i] = i == 1 ? 0 : d->Thickness[i - 1];
        const double before = i == 1 ? 1 : d->SurfaceIndexWL1[i - 1];
        s.mu[i] = before / d->SurfaceIndexWL1[i];
    }
    for (auto _ : state) {
        double sum = 0;
        for (std::size_t r = 0; r < b.x.size(); r += kLanes)
            sum += TraceEight(s, &b.x[r], &b.y[r]);
        benchmark::DoNotOptimize(sum);
    }
    voran::bench::Report(state, b.x.size(), s.n);
}
BENCHMARK(BM_ReferenceBlockStep);

} // namespace
