// The arithmetic of one ray at one step of the real-ray trace, shared by the
// one-ray kernel and the block trace, so both do the same operations in the
// same order and land on the same bits. Each step runs straight through
// without branching on the ray and returns the first failure it met as a
// failure code; the one-ray kernel throws it, the block keeps each lane's
// first. The codes are doubles, so a loop over lanes selects them with the
// same vector masks as the coordinates, even without AVX2. Translation
// units that include this header are compiled without contraction into FMA
// and without errno from the square root.
#pragma once

#include <cmath>

namespace voran::steps {

// A lane's first failure; kTraced when the ray went through.
using Failure = double;
constexpr Failure kTraced = 0;
constexpr Failure kMiss = 1;                  // RayFailure::NoIntersection
constexpr Failure kTotalReflection = 2;       // RayFailure::TotalInternalReflection
constexpr Failure kNoConvergence = 3;         // RayFailure::NoConvergence
constexpr Failure kParallelToVertexPlane = 4; // the rest are divisions by zero
constexpr Failure kMeetsFromBehind = 5;
constexpr Failure kIndexZero = 6;
constexpr Failure kTangentToAsphere = 7;
constexpr Failure kObjectInPupilPlane = 8;
constexpr Failure kParallelToObjectPlane = 9;

// Where the asphere iteration stops, mm along the ray, times the design's
// sampling scale: the last step's normal is the one the ray refracts at.
constexpr double kAsphereTolerance = 1e-8;

// The earlier of two failures: `code` unless it is kTraced. A select of
// doubles, which vector code does without a branch.
inline Failure First(Failure code, Failure then) { return code != kTraced ? code : then; }

// Keeps the first failure: `code` unless it is still kTraced and `bad`
// holds.
inline Failure Keep(Failure code, bool bad, Failure kind) {
    return First(code, bad ? kind : kTraced);
}

// Decenter and tilt of one surface, as the trace applies them.
struct Frame {
    double decX = 0, decY = 0;
    double cosA = 1, sinA = 0, cosB = 1, sinB = 0;
    bool tiltA = false, tiltB = false;
    int order = 1; // 1 (and 0): decenter then tilt; 2: tilt then decenter; else none
};

// One surface of the compact table a trace runs over.
struct Surface {
    double radius = 0, curvature = 0;
    double distBefore = 0; // thickness of the previous surface; 0 for surface 1
    double conic = 0, a4 = 0, a6 = 0, a8 = 0;
    double halfDiameter = 0;
    int type = 0;
    bool reflects = false; // indices before and after have opposite signs
};

// Rotation about the vertex in the y-z plane; `base` is the vertex's z.
inline void RotateA(const Frame& f, double base, double& y, double& z, double& m, double& n) {
    const double zeta = z - base, y0 = y, m0 = m;
    y = y0 * f.cosA + zeta * f.sinA;
    z = base + (zeta * f.cosA - y0 * f.sinA);
    m = m0 * f.cosA + n * f.sinA;
    n = n * f.cosA - m0 * f.sinA;
}

// Rotation about the vertex in the x-z plane.
inline void RotateB(const Frame& f, double base, double& x, double& z, double& l, double& n) {
    const double zeta = z - base, x0 = x, l0 = l;
    x = x0 * f.cosB - zeta * f.sinB;
    z = base + (zeta * f.cosB + x0 * f.sinB);
    l = l0 * f.cosB - n * f.sinB;
    n = n * f.cosB + l0 * f.sinB;
}

// The direction from a finite object point (objectX, height), `dz` before
// the pupil plane, to the start point (x, y) in that plane.
inline Failure DirectionFromObject(double x, double y, double objectX, double height, double dz,
                                   double& l, double& m, double& n) {
    const double dx = x - objectX, dy = y - height;
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    l = dx / len;
    m = dy / len;
    n = dz / len;
    return len == 0 ? kObjectInPupilPlane : kTraced;
}

// The distance from the object point to the first vertex plane, `distance`
// away along the axis, along a ray of axial direction cosine n.
inline Failure PathFromObject(double distance, double n, double& path) {
    path = distance / n;
    return n == 0 ? kParallelToObjectPlane : kTraced;
}

// The order of a surface's decenter and rotations as a ray enters its frame,
// for one ray or a block alike: the callables apply each step.
template <typename Decenter, typename RotA, typename RotB>
void EnterFrameSteps(const Frame& f, Decenter&& decenter, RotA&& rotateA, RotB&& rotateB) {
    if (!f.tiltA && !f.tiltB) {
        decenter();
    } else if (f.order == 1) {
        decenter();
        if (f.tiltA) rotateA();
        if (f.tiltB) rotateB();
    } else if (f.order == 2) {
        if (f.tiltB) rotateB();
        if (f.tiltA) rotateA();
        decenter();
    }
}

// The rotations again after a reflection at a tilted surface; the decenter
// is neither applied nor removed.
template <typename RotA, typename RotB>
void LeaveFrameSteps(const Frame& f, RotA&& rotateA, RotB&& rotateB) {
    if (f.order == 1) {
        if (f.tiltA) rotateA();
        if (f.tiltB) rotateB();
    } else if (f.order == 2) {
        if (f.tiltB) rotateB();
        if (f.tiltA) rotateA();
    }
}

// Snell's law in vector form at a sphere of curvature c after the transfer
// to its vertex plane `dist` ahead: r' = mu r + g n. `disc` and `radicand`
// keep the values whose square roots are taken.
inline Failure SphereStep(double c, double mu, double dist, double& x, double& y, double& z,
                          double& l, double& m, double& n, double& disc, double& radicand) {
    const bool parallel = n == 0;
    const double k = (dist - z) / n;
    const double x0 = x + k * l, y0 = y + k * m;
    const double f = c * (x0 * x0 + y0 * y0);
    const double g0 = n - c * (l * x0 + m * y0);
    disc = g0 * g0 - c * f;
    const bool miss = !(disc >= 0);
    const double s = std::sqrt(disc); // cosine of the incidence angle
    const double den = g0 + s;
    const bool behind = den == 0;
    const double t = f / den;
    x = x0 + l * t;
    y = y0 + m * t;
    z = n * t;
    radicand = 1 - mu * mu * (1 - s * s);
    const bool reflected = !(radicand >= 0);
    const double g = std::sqrt(radicand) - mu * s;
    n = mu * n - g * (c * z - 1);
    m = mu * m - g * c * y;
    l = mu * l - g * c * x;
    // The first failure is the one the one-ray path stops at.
    Failure code = reflected ? kTotalReflection : kTraced;
    code = behind ? kMeetsFromBehind : code;
    code = miss ? kMiss : code;
    return parallel ? kParallelToVertexPlane : code;
}

// The asphere's transfer to its vertex plane.
inline Failure AsphereTransfer(double dist, double& x, double& y, double& z, double l, double m,
                               double n) {
    const bool parallel = n == 0;
    const double k = (z - dist) / n;
    z = 0;
    y -= m * k;
    x -= l * k;
    return parallel ? kParallelToVertexPlane : kTraced;
}

struct AsphereShape {
    double c = 0, kc2 = 0, a4 = 0, a6 = 0, a8 = 0;
    double tolerance = kAsphereTolerance; // of the iteration, mm along the ray
};

// `lengthScale`: the sampling scale the iteration's tolerance follows.
inline AsphereShape MakeAsphereShape(double radius, double conic, double a4, double a6, double a8,
                                     double lengthScale = 1) {
    const double c = radius == 0 ? 0 : 1 / radius;
    return {c, (conic + 1) * c * c, a4, a6, a8, kAsphereTolerance * lengthScale};
}

// One Newton step along the ray towards the asphere; (nx, ny, nz) the
// normal at the point it started from; `done` when the step was within the
// tolerance.
inline Failure NewtonStep(const AsphereShape& a, double& x, double& y, double& z, double l,
                          double m, double n, double& nx, double& ny, double& nz, bool& done) {
    const double h2 = x * x + y * y;
    const double arg = 1 - a.kc2 * h2;
    const bool miss = !(arg >= 0);
    const double s = std::sqrt(arg);
    const double sag = a.c * h2 / (1 + s) + h2 * h2 * (a.a4 + h2 * (a.a6 + h2 * a.a8));
    const double e = a.c + s * h2 * (4 * a.a4 + h2 * (6 * a.a6 + h2 * 8 * a.a8));
    nx = -x * e;
    ny = -y * e;
    nz = s;
    const double den = l * nx + m * ny + n * nz;
    const bool tangent = den == 0;
    const double delta = (sag - z) * s / den;
    x += l * delta;
    y += m * delta;
    z += n * delta;
    done = std::fabs(delta) <= a.tolerance;
    return miss ? kMiss : tangent ? kTangentToAsphere : kTraced;
}

// Refraction at the asphere with the normal of the last Newton step.
inline Failure AsphereRefract(double mu, double nx, double ny, double nz, double& l, double& m,
                              double& n, double& radicand) {
    const double q = nx * nx + ny * ny + nz * nz;
    const double d = l * nx + m * ny + n * nz;
    radicand = mu * mu * d * d + (1 - mu * mu) * q;
    const bool reflected = !(radicand >= 0);
    const double gamma = (std::sqrt(radicand) - mu * d) / q;
    n = mu * n + gamma * nz;
    m = mu * m + gamma * ny;
    l = mu * l + gamma * nx;
    return reflected ? kTotalReflection : kTraced;
}

// Optical path of the segment from where the ray stood in the surface's
// frame (z0, direction n0) to its intersection z, in a medium of `index`.
inline double PathSegment(double index, double dist, double z0, double n0, double z) {
    return index * (dist - z0 + z) / n0;
}

// The vignetting test of one surface, reduced to what varies per ray.
struct ClipTest {
    enum Mode { kNone, kOutside, kAlways, kInside } mode = kNone;
    double limit2 = 0;

    bool clips(double x, double y) const {
        const double rho2 = x * x + y * y;
        return mode == kAlways || (mode == kOutside && rho2 > limit2) ||
               (mode == kInside && rho2 < limit2);
    }
};

// Ordinary surfaces clip beyond their half-diameter plus `margin`, an
// obstruction screen inside its half-diameter.
inline ClipTest MakeClipTest(const Surface& s, double margin) {
    ClipTest t;
    if (s.type < 4) {
        const double limit = s.halfDiameter + margin;
        t.mode = limit < 0 ? ClipTest::kAlways : ClipTest::kOutside;
        t.limit2 = limit * limit;
    } else if (s.type == 4 && s.halfDiameter > 0) {
        t.mode = ClipTest::kInside;
        t.limit2 = s.halfDiameter * s.halfDiameter;
    }
    return t;
}

} // namespace voran::steps
