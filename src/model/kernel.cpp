/*
 * Traces rays through a lens design, one surface after another. The constructor condenses the
 * design into table_, and the ray itself lives in member registers that each step reads and
 * updates, so the order of calls matters: load an index column, start a ray, trace the surfaces,
 * then land on the image. Step failures come back as codes and are thrown together with the
 * current surface number. The block trace runs several rays at once from the same table and hands
 * failed lanes to the single-ray path. The meridional steps are separate and carry a ray in a
 * plane as MerQ and MerU.
 */
#include "model/kernel.h"

#include <algorithm>
#include <cmath>

#include "model/block_trace.h"
#include "model/sampling_scale.h"

namespace voran {

namespace {
// Where the meridional asphere iteration stops, mm, times the design's
// sampling scale: the last step's slope is the one the ray refracts at.
constexpr double kMeridionalTolerance = 1e-8;
} // namespace

// The result is the vector (tan angleX, tan angleY, 1) brought to unit length, multiplied through
// by both cosines so that no tangent is formed. With both angles at 45 degrees, d is 0.866 and
// each component is 0.5 / 0.866 = 0.577. Angles are in radians.
std::array<double, 3> FieldDirection(double angleY, double angleX) {
    const double sy = std::sin(angleY), cy = std::cos(angleY);
    const double sx = std::sin(angleX), cx = std::cos(angleX);
    const double d = std::sqrt(sy * sy * cx * cx + cy * cy);
    return {sx * cy / d, cx * sy / d, cx * cy / d};
}

// Copies what the trace needs into table_, so the surface loop reads plain numbers and precomputed
// sines, cosines and curvatures. Frames are filled for slots 0 to 125, beyond the last surface,
// because the image plane's decenter and tilt sit in slot n + 1. Index slot 1 is loaded at the
// end, so the kernel can trace at once.
Kernel::Kernel(const Design& design) : design_(design) {
    const int n = design.SurfaceCount;
    if (n < 0 || n > 101) throw IndexError(n, 0, 101);
    table_.n = n;
    for (int i = 0; i <= 125; ++i) {
        steps::Frame& f = table_.frames[static_cast<std::size_t>(i)];
        f.decX = design.DecenterX[i];
        f.decY = design.DecenterY[i];
        const double a = design.TraceTiltA[i], b = design.TraceTiltB[i];
        // Sine and cosine are set for nonzero tilts alone; the flags also tell traceSurfaces
        // whether a mirror has a tilt to turn back.
        f.tiltA = a != 0;
        f.tiltB = b != 0;
        if (f.tiltA) f.cosA = std::cos(a), f.sinA = std::sin(a);
        if (f.tiltB) f.cosB = std::cos(b), f.sinB = std::sin(b);
        const float order = design.TiltOrder[i];
        // An order of 0 counts as 1, and a value other than 0, 1 or 2 becomes 0.
        f.order = order == 0 || order == 1 ? 1 : order == 2 ? 2 : 0;
    }
    for (int i = 1; i <= n; ++i) {
        steps::Surface& s = table_.surfaces[static_cast<std::size_t>(i)];
        s.radius = design.Radius[i];
        // Radius 0 stands for a plane, so its curvature is 0 rather than a division by zero.
        s.curvature = s.radius == 0 ? 0 : 1 / s.radius;
        // Surface 1 has no distance before it because StartRay already brings the ray to its
        // vertex plane.
        s.distBefore = i == 1 ? 0 : design.Thickness[i - 1];
        s.conic = design.Conic[i];
        s.a4 = design.CoefA4[i];
        s.a6 = design.CoefA6[i];
        s.a8 = design.CoefA8[i];
        s.halfDiameter = design.HalfDiameter[i].toNumber();
        const float type = design.SurfaceType[i];
        // Types other than 1 to 4 become 0 when below 4 and 5 otherwise: 2.5 gives 0 and 7 gives
        // 5. The trace bends the ray at neither.
        s.type = type == 1 ? 1 : type == 2 ? 2 : type == 3 ? 3 : type == 4 ? 4 : (type < 4 ? 0 : 5);
        // The mirror test always uses slot 1: every column has the same signs.
        const double before = i == 1 ? 1.0 : design.SurfaceIndexWL1[i - 1];
        // A mirror shows as a change of sign in the index: 1 to -1 reflects, -1 to -1.5 does not.
        // An index of 0 on either side rules it out.
        s.reflects = (before < 0) != (design.SurfaceIndexWL1[i] < 0) && before != 0 &&
                     design.SurfaceIndexWL1[i] != 0;
    }
    table_.objectDistance = design.ObjectDistance;
    table_.pupil = design.EntrancePupilPos;
    table_.objectHeight = design.ObjectHeight;
    table_.lengthScale = SamplingScale(design);
    UseIndexSlot(1);
}

// Builds the full table from the design, then replaces radius, curvature, distance and conic with
// the trial values. Everything else, including asphere coefficients, half-diameters, indices and
// the length scale, stays as the design gave it. The surface counts must agree, since the frames
// and types are matched to the trial by number.
Kernel::Kernel(const Design& design, const TrialShape& shape) : Kernel(design) {
    const int n = table_.n;
    if (shape.surfaces != n) throw IndexError(shape.surfaces, n, n);
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        steps::Surface& s = table_.surfaces[k];
        s.radius = shape.radius[k];
        s.curvature = s.radius == 0 ? 0 : 1 / s.radius;
        s.distBefore = i == 1 ? 0 : shape.thickness[k - 1];
        s.conic = shape.conic[k];
    }
}

// The error carries CurSurface, so that register must be set before a step that can fail.
[[noreturn]] void Kernel::fail(RayFailure kind) const { throw RayError(kind, CurSurface); }

[[noreturn]] void Kernel::failMath(MathFailure kind, const char* what) const {
    throw MathError(kind, what, CurSurface);
}

// Throws the failure a step reported.
void Kernel::throwFailure(steps::Failure code) const {
    // The cases need no break because fail and failMath do not return.
    switch (static_cast<int>(code)) {
    case static_cast<int>(steps::kMiss): fail(RayFailure::NoIntersection);
    case static_cast<int>(steps::kTotalReflection): fail(RayFailure::TotalInternalReflection);
    case static_cast<int>(steps::kNoConvergence): fail(RayFailure::NoConvergence);
    case static_cast<int>(steps::kParallelToVertexPlane):
        failMath(MathFailure::DivisionByZero, "ray parallel to the vertex plane");
    case static_cast<int>(steps::kMeetsFromBehind):
        failMath(MathFailure::DivisionByZero, "ray meets the surface from behind");
    case static_cast<int>(steps::kIndexZero):
        failMath(MathFailure::DivisionByZero, "index 0 after the surface");
    case static_cast<int>(steps::kTangentToAsphere):
        failMath(MathFailure::DivisionByZero, "ray tangent to the asphere");
    case static_cast<int>(steps::kObjectInPupilPlane):
        failMath(MathFailure::DivisionByZero, "object point in the pupil plane");
    case static_cast<int>(steps::kParallelToObjectPlane):
        failMath(MathFailure::DivisionByZero, "ray parallel to the object plane");
    default: failMath(MathFailure::Domain, "unknown ray failure");
    }
}

// The check after every step, kept inline: the throw is the rare case.
inline void Kernel::check(steps::Failure code) const {
    if (code != steps::kTraced) [[unlikely]]
        throwFailure(code);
}

// ---------------------------------------------------------------- frames

namespace {

// The shift touches x and y alone; the distance from the previous vertex enters through base in
// the two rotations. The three moves are passed as callables, which leaves their sequence to
// EnterFrameSteps and the frame's order.
void EnterFrame(const steps::Frame& f, double base, double& x, double& y, double& z, double& l,
                double& m, double& n) {
    steps::EnterFrameSteps(
        f, [&] { x -= f.decX, y -= f.decY; }, [&] { steps::RotateA(f, base, y, z, m, n); },
        [&] { steps::RotateB(f, base, x, z, l, n); });
}

} // namespace

// Uses CurDistance as the way from the previous vertex, so the caller must set it first.
// CurSurface is changed too, which makes a later failure name this surface.
void Kernel::EnterSurfaceFrame(int i) {
    if (i < 0 || i > 125) throw IndexError(i, 0, 125);
    CurSurface = i;
    EnterFrame(table_.frames[static_cast<std::size_t>(i)], CurDistance, RayX, RayY, RayZ, RayL,
               RayM, RayN);
}

void Kernel::EnterImageFrame() { EnterSurfaceFrame(table_.n + 1); }

// Takes the turned ray out of the tilts again. The base is 0 here because the ray already stands
// at this surface, with no distance left to cover.
void Kernel::LeaveSurfaceFrame(int i) {
    if (i < 0 || i > 125) throw IndexError(i, 0, 125);
    const steps::Frame& f = table_.frames[static_cast<std::size_t>(i)];
    steps::LeaveFrameSteps(
        f, [&] { steps::RotateA(f, 0, RayY, RayZ, RayM, RayN); },
        [&] { steps::RotateB(f, 0, RayX, RayZ, RayL, RayN); });
}

// ---------------------------------------------------------------- vector trace

void Kernel::RefractSphere() {
    // Checked before the ratio is formed, so an index of 0 is reported as an error instead of
    // spreading infinities through the ray.
    if (CurIndexAfter == 0) failMath(MathFailure::DivisionByZero, "index 0 after the surface");
    sphereStep(CurRadius == 0 ? 0 : 1 / CurRadius, CurIndexBefore / CurIndexAfter);
}

// Moves the ray over CurDistance to the surface of curvature c and bends it with mu, the index
// before divided by the index after. A mu of 1 leaves the direction alone, which StartRay and
// LandOnImage use for a pure transfer.
void Kernel::sphereStep(double c, double mu) {
    check(steps::SphereStep(c, mu, CurDistance, RayX, RayY, RayZ, RayL, RayM, RayN,
                            SphereDiscriminant, RefractionRadicand));
}

// The ray is first moved by AsphereTransfer, then Newton steps bring it to the asphere, and only
// then is it refracted. It works from the Cur registers, so radius, conic, coefficients, distance
// and both indices must be loaded beforehand.
void Kernel::RefractAsphere() {
    if (CurIndexAfter == 0) failMath(MathFailure::DivisionByZero, "index 0 after the surface");
    const double mu = CurIndexBefore / CurIndexAfter;
    check(steps::AsphereTransfer(CurDistance, RayX, RayY, RayZ, RayL, RayM, RayN));
    const steps::AsphereShape a =
        steps::MakeAsphereShape(CurRadius, CurConic, CurA4, CurA6, CurA8, table_.lengthScale);
    double nx = 0, ny = 0, nz = 1;
    bool converged = false;
    // Each step also renews the normal, so the refraction below uses the one from the last step.
    // Running out of steps is a failure, not an approximate result.
    for (int step = 0; step < kMaxNewtonSteps && !converged; ++step)
        check(steps::NewtonStep(a, RayX, RayY, RayZ, RayL, RayM, RayN, nx, ny, nz, converged));
    if (!converged) fail(RayFailure::NoConvergence);
    check(steps::AsphereRefract(mu, nx, ny, nz, RayL, RayM, RayN, AsphereRadicand));
}

// ---------------------------------------------------------------- meridional trace

namespace {
// Arc sine of a ray angle's sine; |s| >= 1 means the ray misses (or is
// totally reflected), reported as `kind`.
inline bool SafeAsin(double s, double& angle) {
    const double r = 1 - s * s;
    // Written as a negated comparison so that a NaN is refused as well, and so that a sine of
    // exactly 1 does not divide by zero. The angle is then left untouched, and the caller chooses
    // which failure to throw.
    if (!(r > 0)) return false;
    angle = std::atan(s / std::sqrt(r));
    return true;
}
} // namespace

// MerQ is the signed distance of the ray from the surface vertex and MerU its slope angle. The
// step refracts the ray and then refers it to the next vertex. CurDistance is therefore the
// distance behind this surface here, while the vector trace uses it for the distance in front.
void Kernel::MeridionalSphereStep() {
    if (CurRadius == 0) failMath(MathFailure::DivisionByZero, "plane given with radius 0");
    if (CurIndexAfter == 0) failMath(MathFailure::DivisionByZero, "index 0 after the surface");
    const double q = MerQ, u = MerU;
    // For radius 50, q = 5, u = 0 and indices 1 to 1.5, sinI is 0.1 and sinI2 is 0.0667. The
    // angles are 0.1002 and 0.0667, so u2 is -0.0335: the ray bends towards the axis.
    const double sinI = q / CurRadius + std::sin(u);
    const double sinI2 = CurIndexBefore / CurIndexAfter * sinI;
    double i1 = 0, i2 = 0;
    if (!SafeAsin(sinI, i1)) fail(RayFailure::NoIntersection);
    if (!SafeAsin(sinI2, i2)) fail(RayFailure::TotalInternalReflection);
    const double u2 = u - i1 + i2;
    const double den = std::cos(u) + std::cos(i1);
    if (den == 0) failMath(MathFailure::DivisionByZero, "meridional ray reversed");
    MerUPrime = u2;
    // This form needs no division by a sine, so a ray through the vertex, with q = 0, simply keeps
    // q = 0. In the example above it gives 5.0056.
    MerQNext = q * (std::cos(u2) + std::cos(i2)) / den;
    MerQ = MerQNext + CurDistance * std::sin(u2);
    MerU = u2;
}

// Finds the height y where the ray meets the asphere by Newton's method, then refracts with the
// slope found there. Unlike the sphere step it accepts radius 0 as a plane, because it works with
// the curvature. It also leaves the height in RayY.
void Kernel::MeridionalAsphereStep() {
    if (CurIndexAfter == 0) failMath(MathFailure::DivisionByZero, "index 0 after the surface");
    const double c = CurRadius == 0 ? 0 : 1 / CurRadius;
    // With conic 0 the base curve is a sphere. With conic -1 this factor is 0, so the square root
    // below stays 1 at every height.
    const double kc2 = (CurConic + 1) * c * c;
    const double a4 = MerA4, a6 = MerA6, a8 = MerA8;
    const double q = MerQ, u = MerU, cosU = std::cos(u), sinU = std::sin(u);
    double y = q, z = 0, slope = 0;
    bool converged = false;
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        const double y2 = y * y;
        const double arg = 1 - kc2 * y2;
        // The base curve does not reach this height, which counts as a miss; a NaN ends here too.
        if (!(arg > 0)) fail(RayFailure::NoIntersection);
        const double s = std::sqrt(arg);
        z = c * y2 / (1 + s) + y2 * y2 * (a4 + y2 * (a6 + y2 * a8));
        slope = c * y / s + y * y2 * (4 * a4 + y2 * (6 * a6 + y2 * 8 * a8));
        // The ray is the line y cos u - z sin u = q, so r is how far the current surface point
        // lies off it. The denominator below is the derivative of r with respect to y.
        const double r = (y * cosU - z * sinU) - q;
        const double den = cosU - slope * sinU;
        if (den == 0)
            failMath(MathFailure::DivisionByZero, "meridional ray tangent to the asphere");
        y -= r / den;
        // The test uses the residual from before the correction, so y has had one more step than z
        // and slope when the loop ends. The tolerance grows with the design's scale.
        if (std::fabs(r) < kMeridionalTolerance * table_.lengthScale) {
            converged = true;
            break;
        }
    }
    if (!converged) fail(RayFailure::NoConvergence);
    const double i1 = u + std::atan(slope);
    double i2 = 0;
    if (!SafeAsin(CurIndexBefore / CurIndexAfter * std::sin(i1), i2))
        fail(RayFailure::TotalInternalReflection);
    const double u2 = u - i1 + i2;
    MerUPrime = u2;
    // The same line equation, now with the refracted angle, gives the distance from this vertex;
    // adding CurDistance times the sine refers it to the next one.
    MerQNext = y * std::cos(u2) - z * std::sin(u2);
    RayY = y;
    MerQ = MerQNext + CurDistance * std::sin(u2);
    MerU = u2;
}

// ---------------------------------------------------------------- whole system

void Kernel::UseIndexSlot(int slot, bool single) {
    // Slot 0 is object space with index 1, and surface 1 reads it as its index before. With single
    // set, each index is rounded to float precision first.
    table_.index[0] = 1;
    for (int i = 1; i <= table_.n; ++i) {
        const double n = design_.index(slot, i);
        table_.index[static_cast<std::size_t>(i)] =
            single ? static_cast<double>(static_cast<float>(n)) : n;
    }
}

void Kernel::UseIndexColumn(const std::array<double, 103>& column) {
    // The whole column is taken over, but its entry 0 is replaced because object space has index
    // 1.
    table_.index = column;
    table_.index[0] = 1;
}

// Places a ray at x, y in the entrance pupil plane, clears the path sums and the vignetting mark,
// and leaves the ray in the vertex plane of surface 1. An object distance of 0 means the direction
// comes from the options; otherwise it is computed from the object point.
void Kernel::StartRay(double x, double y, const RayTraceOptions& opt) {
    CurSurface = 0; // failures before the first surface are in object space
    RayVignetted = 0;
    OpticalPath = 0;
    ObjectPath = 0;
    RayX = x;
    RayY = y;
    RayZ = 0;
    const double objectDistance = table_.objectDistance;
    const double pupil = table_.pupil;
    if (objectDistance == 0) {
        RayL = opt.fieldL;
        RayM = opt.fieldM;
        RayN = opt.fieldN;
    } else {
        const double height = opt.axialObject ? opt.objectHeight : table_.objectHeight;
        // The distance is counted to the pupil plane, where x and y are given: object distance 100
        // and pupil position 20 leave 80.
        const double dz = objectDistance - pupil;
        check(steps::DirectionFromObject(x, y, opt.objectX, height, dz, RayL, RayM, RayN));
        // The object point to the first vertex plane.
        if (opt.trackPath) check(steps::PathFromObject(objectDistance, RayN, ObjectPath));
    }
    if (pupil != 0) {
        // From the pupil plane to the vertex plane of surface 1.
        CurRadius = 0;
        CurDistance = pupil;
        CurIndexBefore = CurIndexAfter = 1;
        sphereStep(0, 1);
    }
}

// The one loop behind all single-ray traces. Mode is a template argument, so the work for paths,
// records and clipping is compiled in only where it is asked for. Without steps the surfaces run
// in order up to last, or to the final one when last is 0. With steps, each entry names its
// surface, distance and indices, so a surface can be met more than once.
template <Kernel::LoopMode Mode>
void Kernel::traceSurfaces(double margin, RayPath* path, const std::vector<PathStep>* steps,
                           int last) {
    margin *= table_.lengthScale;
    const int count = steps ? static_cast<int>(steps->size()) : last > 0 ? last : table_.n;
    for (int k = 0; k < count; ++k) {
        int i = k + 1;
        bool reflects = false;
        if (steps) {
            const PathStep& p = (*steps)[static_cast<std::size_t>(k)];
            i = p.surface;
            if (i < 1 || i > table_.n) throw IndexError(i, 1, table_.n);
            CurDistance = p.distance;
            CurIndexBefore = p.indexBefore;
            CurIndexAfter = p.indexAfter;
            reflects = p.designMirror;
        }
        const steps::Surface& s = table_.surfaces[static_cast<std::size_t>(i)];
        const steps::Frame& f = table_.frames[static_cast<std::size_t>(i)];
        CurSurface = i;
        CurRadius = s.radius;
        if (!steps) {
            CurDistance = s.distBefore;
            CurIndexBefore = table_.index[static_cast<std::size_t>(i - 1)];
            CurIndexAfter = table_.index[static_cast<std::size_t>(i)];
            reflects = s.reflects;
        }
        CurSurfaceType = s.type;
        EnterFrame(f, CurDistance, RayX, RayY, RayZ, RayL, RayM, RayN);
        // Kept before the step overwrites them; the path segment needs the position and direction
        // the ray had on entering the frame.
        const double z0 = RayZ, n0 = RayN;
        bool stepped = true;
        if (s.type == 1 || s.type == 4) {
            if (CurIndexAfter == 0)
                failMath(MathFailure::DivisionByZero, "index 0 after the surface");
            sphereStep(s.curvature, CurIndexBefore / CurIndexAfter);
        } else if (s.type == 2 || s.type == 3) {
            // RefractAsphere reads these registers rather than the table.
            CurConic = s.conic;
            CurA4 = s.a4;
            CurA6 = s.a6;
            CurA8 = s.a8;
            RefractAsphere();
        } else {
            // Other types let the ray pass without moving or bending it, and no optical path is
            // added, but recording and clipping still apply.
            stepped = false;
        }
        if constexpr (Mode.trackPath) {
            // The segment from where the ray stood (in this surface's frame)
            // to its intersection, in the medium before the surface.
            if (stepped) {
                if (n0 == 0)
                    failMath(MathFailure::DivisionByZero, "ray parallel to the vertex plane");
                OpticalPath += steps::PathSegment(CurIndexBefore, CurDistance, z0, n0, RayZ);
            }
        }
        // Along a given path the entry follows the step, not the surface: for surfaces 1, 2, 1 the
        // entries are 1, 2 and 3, so the second visit does not overwrite the first.
        [[maybe_unused]] const int at = steps ? k + 1 : i; // where the record and clip go
        if constexpr (Mode.record) {
            const auto e = static_cast<std::size_t>(at);
            path->x[e] = RayX, path->y[e] = RayY, path->z[e] = RayZ;
            path->reached = at;
        }
        // A tilted mirror turns the beam, but the frame itself is turned back before the next
        // surface. The recorded point above was taken before this and stays in the tilted frame.
        if (reflects && (f.tiltA || f.tiltB)) LeaveSurfaceFrame(i);
        if constexpr (Mode.vignetting) {
            if (steps::MakeClipTest(s, margin).clips(RayX, RayY)) {
                RayVignetted = 1;
                if constexpr (Mode.stopAtClip) {
                    if constexpr (Mode.record) path->clippedAt = at;
                    // The ray stays at the clipping surface, so callers look at RayVignetted
                    // before they land it on the image.
                    return;
                }
            }
        }
    }
}

// Picks the loop variant that matches the options once, outside the loop. stopAtClip has an effect
// only together with vignetting.
void Kernel::TraceSurfaces(const RayTraceOptions& opt) {
    const int last = opt.lastSurface;
    if (last < 0 || last > table_.n) throw IndexError(last, 0, table_.n);
    const double margin = opt.vignettingMargin;
    if (opt.vignetting && opt.stopAtClip) {
        if (opt.trackPath)
            traceSurfaces<LoopMode{.vignetting = true, .trackPath = true, .stopAtClip = true}>(
                margin, nullptr, nullptr, last);
        else
            traceSurfaces<LoopMode{.vignetting = true, .stopAtClip = true}>(margin, nullptr,
                                                                            nullptr, last);
    } else if (opt.vignetting) {
        if (opt.trackPath)
            traceSurfaces<LoopMode{.vignetting = true, .trackPath = true}>(margin, nullptr, nullptr,
                                                                           last);
        else
            traceSurfaces<LoopMode{.vignetting = true}>(margin, nullptr, nullptr, last);
    } else {
        if (opt.trackPath)
            traceSurfaces<LoopMode{.trackPath = true}>(0, nullptr, nullptr, last);
        else
            traceSurfaces<LoopMode{}>(0, nullptr, nullptr, last);
    }
}

void Kernel::TraceSurfaces(const RayTraceOptions& opt, const std::vector<PathStep>& path) {
    // A ray along a given path is not stopped at a clip here, merely marked, and its optical path
    // is not summed.
    if (opt.vignetting)
        traceSurfaces<LoopMode{.vignetting = true}>(opt.vignettingMargin, nullptr, &path);
    else
        traceSurfaces<LoopMode{}>(0, nullptr, &path);
}

// Starts a ray directly in the vertex plane of surface 1, with no transfer from the pupil. The
// direction cosines are taken as given and are not normalised.
void Kernel::StartRayInVertexPlane(double x, double y, double l, double m, double n) {
    CurSurface = 0;
    RayVignetted = 0;
    OpticalPath = 0;
    ObjectPath = 0;
    RayX = x, RayY = y, RayZ = 0;
    RayL = l, RayM = m, RayN = n;
}

void Kernel::TraceSurfacesRecorded(RayPath& path, bool stopAtRim, double rimMargin) {
    // Both are reset because the caller may reuse the record. Afterwards reached is the last entry
    // written, and clippedAt stays 0 for a ray that was not stopped.
    path.reached = 0;
    path.clippedAt = 0;
    // The rim test of a drawing is exact: a ray at the rim passes.
    if (stopAtRim)
        traceSurfaces<LoopMode{.vignetting = true, .record = true, .stopAtClip = true}>(rimMargin,
                                                                                        &path);
    else
        traceSurfaces<LoopMode{.record = true}>(0, &path);
}

void Kernel::TraceSurfacesRecorded(RayPath& path, bool stopAtRim,
                                   const std::vector<PathStep>& steps, double rimMargin) {
    path.reached = 0;
    path.clippedAt = 0;
    // Entry 0 is not written by the trace, so the arrays need one place more than there are steps.
    if (steps.size() + 1 > path.x.size()) throw IndexError(static_cast<long>(steps.size()), 0, 300);
    if (stopAtRim)
        traceSurfaces<LoopMode{.vignetting = true, .record = true, .stopAtClip = true}>(
            rimMargin, &path, &steps);
    else
        traceSurfaces<LoopMode{.record = true}>(0, &path, &steps);
}

// The distance must be in CurDistance before the image frame is entered, since its tilts use it. A
// radius of 0 gives a flat image.
void Kernel::LandOnImage(double distance, double radius) {
    CurSurface = table_.n + 1;
    CurRadius = radius;
    CurDistance = distance;
    CurIndexBefore = CurIndexAfter = table_.index[static_cast<std::size_t>(table_.n)];
    EnterImageFrame();
    sphereStep(radius == 0 ? 0 : 1 / radius, 1); // equal indices: no refraction
}

// Holds position, direction and the vignetting mark. The path sums and the Cur registers are not
// included, so they keep their later values after RestoreRay.
Kernel::RayRegisters Kernel::SaveRay() const {
    return {RayX, RayY, RayZ, RayL, RayM, RayN, RayVignetted};
}

void Kernel::RestoreRay(const RayRegisters& r) {
    RayX = r.x, RayY = r.y, RayZ = r.z;
    RayL = r.l, RayM = r.m, RayN = r.n;
    RayVignetted = r.vignetted;
}

// Returns one lane in the form RestoreRay takes, so a ray from a block can be continued singly.
Kernel::RayRegisters Kernel::LaneRegisters(const RayBlock& b, int lane) {
    if (lane < 0 || lane >= RayBlock::kLanes) throw IndexError(lane, 0, RayBlock::kLanes - 1);
    const auto j = static_cast<std::size_t>(lane);
    return {b.RayX[j], b.RayY[j], b.RayZ[j], b.RayL[j], b.RayM[j], b.RayN[j], b.RayVignetted[j]};
}

// Traces the ray from the pupil centre with the design's start direction to a flat image at
// ReferenceBfl. It switches the kernel to index slot 1 and leaves it there.
void Kernel::TraceSystemRay() {
    UseIndexSlot(1);
    RayTraceOptions opt;
    opt.fieldL = design_.StartDirL;
    opt.fieldM = design_.StartDirM;
    opt.fieldN = design_.StartDirN;
    opt.vignetting = false;
    StartRay(0, 0, opt);
    TraceSurfaces(opt);
    LandOnImage(design_.ReferenceBfl, 0);
}

void Kernel::TraceRayToImage(double x, double y, const RayTraceOptions& opt) {
    StartRay(x, y, opt);
    TraceSurfaces(opt);
    // A ray stopped at a rim keeps its position on that surface; a ray that is merely marked as
    // vignetted still goes on to the image.
    if (!(opt.vignetting && opt.stopAtClip && RayVignetted > 0))
        LandOnImage(opt.imageDistance, opt.imageRadius);
}

// Tests a point without a ray and without changing the registers. The margin is scaled as in the
// trace, so both agree on the rim.
bool Kernel::Clips(int surface, double x, double y, double margin) const {
    if (surface < 1 || surface > table_.n) throw IndexError(surface, 1, table_.n);
    return steps::MakeClipTest(table_.surfaces[static_cast<std::size_t>(surface)],
                               margin * table_.lengthScale)
        .clips(x, y);
}

// ---------------------------------------------------------------- block trace

void Kernel::TraceBlockLanes(RayBlock& b, const RayTraceOptions& opt, BlockEnd end,
                             BlockTarget target) const {
    // Idle lanes repeat the last ray, so they cost what it costs and fail
    // only where it fails.
    const int used = std::clamp(b.count, 0, RayBlock::kLanes);
    // With 3 rays, the lanes from 3 on take the start of lane 2; with none, they start at 0, 0.
    for (int j = used; j < RayBlock::kLanes; ++j) {
        b.startX[static_cast<std::size_t>(j)] =
            used > 0 ? b.startX[static_cast<std::size_t>(used - 1)] : 0;
        b.startY[static_cast<std::size_t>(j)] =
            used > 0 ? b.startY[static_cast<std::size_t>(used - 1)] : 0;
    }
    BlockTraceFor(target)(table_, opt, end, b);
}

// Repeats one lane through the single-ray path. If that fails as well, its exception leaves from
// here with the surface number; if it succeeds, its results replace the lane's and the failure
// mark is cleared. The kernel's own ray registers are overwritten on the way.
void Kernel::RetraceLane(RayBlock& b, int lane, const RayTraceOptions& opt, BlockEnd end) {
    if (lane < 0 || lane >= RayBlock::kLanes) throw IndexError(lane, 0, RayBlock::kLanes - 1);
    const auto j = static_cast<std::size_t>(lane);
    StartRay(b.startX[j], b.startY[j], opt);
    TraceSurfaces(opt);
    const bool stopped = opt.vignetting && opt.stopAtClip && RayVignetted > 0;
    if (end == BlockEnd::Image && !stopped) LandOnImage(opt.imageDistance, opt.imageRadius);
    b.RayX[j] = RayX, b.RayY[j] = RayY, b.RayZ[j] = RayZ;
    b.RayL[j] = RayL, b.RayM[j] = RayM, b.RayN[j] = RayN;
    b.OpticalPath[j] = OpticalPath, b.ObjectPath[j] = ObjectPath;
    b.RayVignetted[j] = RayVignetted;
    b.failure[j] = steps::kTraced;
}

void Kernel::TraceBlock(RayBlock& b, const RayTraceOptions& opt, BlockEnd end) {
    if (opt.lastSurface < 0 || opt.lastSurface > table_.n)
        throw IndexError(opt.lastSurface, 0, table_.n);
    TraceBlockLanes(b, opt, end, BestBlockTarget());
    // Only lanes that hold requested rays are examined, in order, so the first one whose retrace
    // throws ends the call and later lanes keep their failure codes.
    for (int j = 0; j < b.count; ++j)
        if (b.failure[static_cast<std::size_t>(j)] != steps::kTraced) RetraceLane(b, j, opt, end);
}

} // namespace voran
