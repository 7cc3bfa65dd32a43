/*
 * Traces a first-order ray by carrying height and slope from surface to surface. Both public
 * overloads run the same loop and differ only in where radii and thicknesses come from.
 */
#include "model/paraxial_trace.h"

#include "common/checked_math.h"
#include "common/errors.h"

namespace voran {

IndexColumn DesignIndexColumn(const Design& d, int slot) {
    IndexColumn column{};
    // Elements past SurfaceCount stay 0, an index that the trace refuses as a divisor.
    column[0] = 1;
    for (int k = 1; k <= d.SurfaceCount; ++k)
        column[static_cast<std::size_t>(k)] = d.index(slot, k);
    return column;
}

namespace {

// Radii and thicknesses come from `radius(k)` and `thickness(k)`.
template <typename Radius, typename Thickness>
ParaxialRay Trace(int n, const IndexColumn& index, double y1, double u1, Radius radius,
                  Thickness thickness) {
    // The loop writes element n + 1, so the bound also protects the ray's arrays.
    if (n < 0 || n > kMaxSurfaces) throw IndexError(n, 0, kMaxSurfaces);
    ParaxialRay r;
    r.surfaces = n;
    double y = y1, u = u1;
    r.y[1] = y;
    r.u[1] = u;
    for (int k = 1; k <= n; ++k) {
        const auto K = static_cast<std::size_t>(k);
        const double n0 = index[K - 1], n1 = index[K];
        const double rk = radius(k);
        const double c = rk == 0 ? 0 : 1 / rk;
        // The transfer needs the refracted slope, so this comes first. From air into 1.5 with y =
        // 10, u = 0 and R = 50, u becomes -0.0667, and a thickness of 3 brings y to 9.8.
        u = checked::Quotient(n0 * u - (n1 - n0) * y * c, n1, "paraxial refraction, index 0");
        y = checked::Finite(y + thickness(k) * u, "paraxial transfer");
        r.u[K + 1] = u;
        r.y[K + 1] = y;
    }
    return r;
}

} // namespace

ParaxialRay TraceParaxialRay(const Design& d, const IndexColumn& index, double y1, double u1) {
    return Trace(
        d.SurfaceCount, index, y1, u1, [&d](int k) { return d.Radius[k]; },
        [&d](int k) { return d.Thickness[k]; });
}

ParaxialRay TraceParaxialRay(const TrialShape& shape, const IndexColumn& index, double y1,
                             double u1) {
    return Trace(
        shape.surfaces, index, y1, u1,
        [&shape](int k) { return shape.radius[static_cast<std::size_t>(k)]; },
        [&shape](int k) { return shape.thickness[static_cast<std::size_t>(k)]; });
}

} // namespace voran
