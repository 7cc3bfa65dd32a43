#include "analysis/wavefront/wavefront_sampler.h"

#include <array>
#include <cmath>

#include "common/checked_math.h"

#include "model/kernel.h"

namespace voran {

namespace {

// Where a ray leaving the last surface meets the exit-pupil plane and then
// the reference sphere (centre C, through the axial point of that plane).
struct Beyond {
    double px, py; // point on the exit-pupil plane
    double t;      // distance from there to the reference sphere
    double path;   // geometric path from the last surface to the sphere
};

Beyond ToReferenceSphere(const Kernel& k, double e, double cx, double cy, double cz,
                         double imageDistance) {
    Beyond b{};
    const double n = k.RayN;
    if (n == 0) throw MathError(MathFailure::DivisionByZero, "ray parallel to the exit pupil");
    b.px = k.RayX + k.RayL / n * (e - k.RayZ);
    b.py = k.RayY + k.RayM / n * (e - k.RayZ);
    const double qa = k.RayL * k.RayL + k.RayM * k.RayM + n * n;
    const double qb = 2 * k.RayL * (b.px - cx) + 2 * k.RayM * (b.py - cy) - 2 * n * (cz - e);
    const double qc = b.px * b.px + b.py * b.py - 2 * cx * b.px - 2 * cy * b.py;
    const double disc = qb * qb - 4 * qa * qc;
    if (!(disc >= 0)) throw RayError(RayFailure::NoIntersection, k.surfaceCount() + 1);
    const double root = std::sqrt(disc);
    b.t = imageDistance >= e ? (-qb - root) / (2 * qa) : (-qb + root) / (2 * qa);
    b.path = (e - k.RayZ) / n + b.t;
    return b;
}

} // namespace

WavefrontSample SampleWavefront(const Design& d, const WavefrontSettings& s) {
    const int n = d.SurfaceCount;
    Kernel k(d);
    k.UseIndexSlot(s.slot, true);
    const bool infinite = d.ObjectDistance == 0;

    // Exit pupil: the paraxial image of the first vertex.
    WavefrontSample res;
    {
        double u = infinite ? 0.1 : -0.01 / d.ObjectDistance, h = 0, hLast = 0;
        for (int i = 1; i <= n; ++i) {
            const double n0 = k.indexAfter(i - 1), n1 = k.indexAfter(i);
            // A radius of 0 is a plane here, as in the real-ray trace.
            const double c = d.Radius[i] == 0 ? 0 : 1 / d.Radius[i];
            u = checked::Quotient(n0 * u - (n1 - n0) * h * c, n1, "index 0");
            hLast = h;
            h += d.Thickness[i] * u;
        }
        res.exitPupil = checked::Quotient(-hLast, u, "afocal system: no exit pupil");
    }
    const double e = res.exitPupil;
    res.imageIndex = k.indexAfter(n);

    RayTraceOptions opt;
    const auto dir = FieldDirection(s.fieldY, s.fieldX);
    opt.fieldL = dir[0];
    opt.fieldM = dir[1];
    opt.fieldN = dir[2];
    opt.axialObject = true;
    opt.objectHeight = s.objectHeight;
    opt.trackPath = true;
    opt.vignetting = false;

    // The chief ray: its path to the last surface, then its image point,
    // which centres the reference sphere.
    k.StartRay(0, 0, opt);
    k.TraceSurfaces(opt);
    const double chiefPath = k.OpticalPath, chiefObject = k.ObjectPath;
    Kernel last = k; // the chief ray as it leaves the last surface
    k.LandOnImage(s.imageDistance, 0);
    const double alpha = d.TraceTiltA[n + 1], beta = d.TraceTiltB[n + 1];
    res.refX = k.RayX * std::cos(beta);
    res.refY = k.RayY * std::cos(alpha);
    res.refZ = s.imageDistance + k.RayZ + k.RayY * std::sin(alpha);
    const Beyond chief = ToReferenceSphere(last, e, res.refX, res.refY, res.refZ, s.imageDistance);

    // The grid: cell centres over the square that holds the pupil.
    const double r = d.EntranceBeamRadius;
    const int size = s.gridSize;
    const double step = r / (size / 2);
    const double x0 = static_cast<float>(-(r - step / 2));
    res.size = size;
    const std::size_t cells = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
    res.x.resize(cells);
    res.y.resize(cells);
    res.opd.assign(cells, 0);
    res.defocus.assign(cells, 0);
    res.valid.assign(cells, 0);
    opt.vignetting = s.vignetting;
    const double nImage = res.imageIndex;
    for (int i = 0; i < size; ++i) {
        double y = r - step / 2 - i * step;
        if (std::fabs(y) < 0.005) y = 0.0000005;
        double x = x0;
        for (int j = 0; j < size; ++j, x += step) {
            const std::size_t c = static_cast<std::size_t>(i * size + j);
            res.x[c] = x;
            res.y[c] = y;
            if (x * x + y * y > r * r + 0.0001) continue;
            k.StartRay(x, y, opt);
            k.TraceSurfaces(opt);
            if (k.RayVignetted > 0) continue;
            const double zN = k.RayZ;
            const Beyond ray =
                ToReferenceSphere(k, e, res.refX, res.refY, res.refZ, s.imageDistance);
            double opd = (chiefPath - k.OpticalPath) + nImage * (chief.path - ray.path);
            if (infinite)
                opd -= y * std::sin(s.fieldY) + x * std::sin(s.fieldX);
            else
                opd += chiefObject - k.ObjectPath;
            const double den = k.RayM * ray.py + k.RayL * ray.px + (zN - (res.refZ - e)) * k.RayN;
            res.opd[c] = opd;
            res.defocus[c] = -checked::Quotient(nImage * k.RayN * ray.t, den, "defocus of a ray");
            res.valid[c] = 1;
            ++res.validCount;
        }
    }
    return res;
}

} // namespace voran
