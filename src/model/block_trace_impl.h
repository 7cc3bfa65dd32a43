// The block trace, written once and compiled once per instruction set: each
// block_trace_<target>.cpp defines VORAN_BLOCK_NS and includes this file.
// Every step is a loop over the lanes around the one-ray arithmetic of
// ray_steps.h; what depends only on the surface is decided outside the
// loops, so each loop body is straight-line code the compiler vectorises.
// A lane that fails carries on with meaningless values and keeps its first
// failure; the caller traces it again one ray at a time.
#ifndef VORAN_BLOCK_NS
#error "define VORAN_BLOCK_NS before including block_trace_impl.h"
#endif

#include <cmath>

#include "model/block_trace.h"
#include "model/kernel.h"
#include "model/ray_block.h"
#include "model/ray_steps.h"

namespace voran::VORAN_BLOCK_NS {

namespace {

constexpr int L = RayBlock::kLanes;
using Lanes = double[L];

// The block's rays as one array per quantity: index j is the same ray in each. It has no initial
// values, so Start must run before anything reads it.
struct State {
    Lanes x, y, z, l, m, n, path, objectPath, vignetted;
    Lanes code; // each lane's first failure
};

// Hands the steps over as loops over all lanes, so what EnterFrameSteps decides from the frame is
// decided once per block and not once per ray.
void EnterFrame(const steps::Frame& frame, double base, State& r) {
    const steps::Frame f = frame; // a local copy, so no store can alias it
    const double dx = f.decX, dy = f.decY;
    auto decenter = [&] {
        for (int j = 0; j < L; ++j) {
            r.x[j] -= dx;
            r.y[j] -= dy;
        }
    };
    auto rotateA = [&] {
        for (int j = 0; j < L; ++j)
            steps::RotateA(f, base, r.y[j], r.z[j], r.m[j], r.n[j]);
    };
    auto rotateB = [&] {
        for (int j = 0; j < L; ++j)
            steps::RotateB(f, base, r.x[j], r.z[j], r.l[j], r.n[j]);
    };
    steps::EnterFrameSteps(f, decenter, rotateA, rotateB);
}

// Passes on only the two rotations, with base 0 where EnterFrame passes a distance. The x and y
// shift of EnterFrame has no counterpart here.
void LeaveFrame(const steps::Frame& frame, State& r) {
    const steps::Frame f = frame;
    steps::LeaveFrameSteps(
        f,
        [&] {
            for (int j = 0; j < L; ++j)
                steps::RotateA(f, 0, r.y[j], r.z[j], r.m[j], r.n[j]);
        },
        [&] {
            for (int j = 0; j < L; ++j)
                steps::RotateB(f, 0, r.x[j], r.z[j], r.l[j], r.n[j]);
        });
}

// Moves the lanes to a surface of curvature c and refracts them there; mu is the index before
// divided by the index after. With c = 0 and mu = 1 it is a plain transfer to a plane, which is
// how Start uses it.
void Sphere(double c, double mu, double dist, State& r) {
    for (int j = 0; j < L; ++j) {
        double disc, radicand;
        const steps::Failure code = steps::SphereStep(c, mu, dist, r.x[j], r.y[j], r.z[j], r.l[j],
                                                      r.m[j], r.n[j], disc, radicand);
        r.code[j] = steps::First(r.code[j], code);
    }
}

// Works in three stages: transfer over the distance before the surface, Newton steps to the
// surface point, then refraction with the normal that the last step of each lane left.
void Asphere(const steps::Surface& s, double mu, double lengthScale, State& r) {
    const steps::AsphereShape a =
        steps::MakeAsphereShape(s.radius, s.conic, s.a4, s.a6, s.a8, lengthScale);
    const double dist = s.distBefore;
    for (int j = 0; j < L; ++j) {
        const steps::Failure code =
            steps::AsphereTransfer(dist, r.x[j], r.y[j], r.z[j], r.l[j], r.m[j], r.n[j]);
        r.code[j] = steps::First(r.code[j], code);
    }
    // Newton per lane: a lane stops moving once it has converged or failed.
    Lanes nx, ny, nz, active;
    for (int j = 0; j < L; ++j) {
        // A lane that failed earlier takes no Newton step, so it needs some defined normal for the
        // refraction below.
        nx[j] = 0, ny[j] = 0, nz[j] = 1;
        active[j] = r.code[j] == steps::kTraced ? 1 : 0;
    }
    for (int step = 0; step < Kernel::kMaxNewtonSteps; ++step) {
        for (int j = 0; j < L; ++j) {
            // The step runs on copies for all lanes, and the selects below write back only the
            // active ones. A converged lane thus keeps its exact bits while others go on, which
            // lets a block give the same result as tracing each ray alone.
            double x = r.x[j], y = r.y[j], z = r.z[j], px, py, pz;
            bool done;
            const steps::Failure code =
                steps::NewtonStep(a, x, y, z, r.l[j], r.m[j], r.n[j], px, py, pz, done);
            const bool on = active[j] != 0;
            r.x[j] = on ? x : r.x[j];
            r.y[j] = on ? y : r.y[j];
            r.z[j] = on ? z : r.z[j];
            nx[j] = on ? px : nx[j];
            ny[j] = on ? py : ny[j];
            nz[j] = on ? pz : nz[j];
            r.code[j] = on ? code : r.code[j]; // an active lane has not failed yet
            // Plain & instead of && keeps branches out of the loop body. A lane that goes inactive
            // never becomes active again.
            active[j] = (on & (code == steps::kTraced) & !done) ? 1 : 0;
        }
        // Tested once per step for the whole block, so the slowest lane sets the number of steps,
        // up to kMaxNewtonSteps.
        bool any = false;
        for (int j = 0; j < L; ++j)
            any |= active[j] != 0;
        if (!any) break;
    }
    for (int j = 0; j < L; ++j) {
        // A lane still active here has used up its steps without converging. After an early break
        // no lane is active, so none is marked.
        r.code[j] = steps::Keep(r.code[j], active[j] != 0, steps::kNoConvergence);
        double radicand;
        const steps::Failure code =
            steps::AsphereRefract(mu, nx[j], ny[j], nz[j], r.l[j], r.m[j], r.n[j], radicand);
        r.code[j] = steps::First(r.code[j], code);
    }
}

// Fills the whole state from the start points on the pupil plane. An object distance of 0 gives
// all lanes the one field direction in the options; otherwise each lane gets its own direction
// from the object point.
void Start(const TraceTable& t, const RayTraceOptions& opt, const RayBlock& b, State& r) {
    for (int j = 0; j < L; ++j) {
        r.x[j] = b.startX[j];
        r.y[j] = b.startY[j];
        r.z[j] = 0;
        r.path[j] = 0;
        r.objectPath[j] = 0;
        r.vignetted[j] = 0;
        r.code[j] = 0;
    }
    if (t.objectDistance == 0) {
        const double fl = opt.fieldL, fm = opt.fieldM, fn = opt.fieldN;
        for (int j = 0; j < L; ++j)
            r.l[j] = fl, r.m[j] = fm, r.n[j] = fn;
    } else {
        const double height = opt.axialObject ? opt.objectHeight : t.objectHeight;
        const double dz = t.objectDistance - t.pupil, objectX = opt.objectX;
        // Assigned without First because no earlier step can have failed.
        for (int j = 0; j < L; ++j)
            r.code[j] = steps::DirectionFromObject(r.x[j], r.y[j], objectX, height, dz, r.l[j],
                                                   r.m[j], r.n[j]);
        if (opt.trackPath) {
            const double d = t.objectDistance;
            for (int j = 0; j < L; ++j)
                r.code[j] =
                    steps::First(r.code[j], steps::PathFromObject(d, r.n[j], r.objectPath[j]));
        }
    }
    if (t.pupil != 0) Sphere(0, 1, t.pupil, r); // from the pupil plane to the first vertex
}

void Surfaces(const TraceTable& t, const RayTraceOptions& opt, State& r) {
    Lanes z0{}, n0{};
    // A lastSurface of 0 or less, or past the end, means all surfaces: with t.n = 10, a value of 4
    // stops after surface 4, while 0 and 12 both give 10.
    const int last = opt.lastSurface > 0 && opt.lastSurface < t.n ? opt.lastSurface : t.n;
    const double margin = opt.vignettingMargin * t.lengthScale; // as the one-ray path scales it
    for (int i = 1; i <= last; ++i) {
        const steps::Surface& s = t.surfaces[static_cast<std::size_t>(i)];
        const steps::Frame& f = t.frames[static_cast<std::size_t>(i)];
        const double before = t.index[static_cast<std::size_t>(i - 1)];
        const double after = t.index[static_cast<std::size_t>(i)];
        const double dist = s.distBefore;
        EnterFrame(f, dist, r);
        // Taken after the frame change and before the surface step overwrites z and n, so both
        // ends of the path segment are measured in the same frame.
        if (opt.trackPath)
            for (int j = 0; j < L; ++j)
                z0[j] = r.z[j], n0[j] = r.n[j];
        const bool stepped = s.type >= 1 && s.type <= 4;
        // Marked before the division by `after` below. That division then yields an infinity or
        // NaN, but the lane keeps kIndexZero and not some later failure caused by the bad values.
        if (stepped && after == 0)
            for (int j = 0; j < L; ++j)
                r.code[j] = steps::Keep(r.code[j], true, steps::kIndexZero);
        // Type 4, the obscuration screen, is stepped like a sphere. A type outside 1 to 4 leaves
        // the lanes where EnterFrame put them and adds no path.
        if (s.type == 1 || s.type == 4)
            Sphere(s.curvature, before / after, dist, r);
        else if (s.type == 2 || s.type == 3)
            Asphere(s, before / after, t.lengthScale, r);
        if (opt.trackPath && stepped) {
            for (int j = 0; j < L; ++j) {
                r.code[j] = steps::Keep(r.code[j], n0[j] == 0, steps::kParallelToVertexPlane);
                r.path[j] += steps::PathSegment(before, dist, z0[j], n0[j], r.z[j]);
            }
        }
        // Must follow the path segment, which needs z as it was in the surface's frame.
        if (s.reflects && (f.tiltA || f.tiltB)) LeaveFrame(f, r);
        if (opt.vignetting) {
            const steps::ClipTest clip = steps::MakeClipTest(s, margin);
            if (clip.mode != steps::ClipTest::kNone)
                for (int j = 0; j < L; ++j)
                    r.vignetted[j] = clip.clips(r.x[j], r.y[j]) ? 1 : r.vignetted[j];
        }
    }
}

// The image plane's frame stands in the slot after the last surface, so t.frames must reach index
// t.n + 1. An image radius of 0 means a flat image; a radius of 50 gives a curvature of 0.02. No
// path is added for this step.
void Land(const TraceTable& t, const RayTraceOptions& opt, State& r) {
    EnterFrame(t.frames[static_cast<std::size_t>(t.n + 1)], opt.imageDistance, r);
    const double radius = opt.imageRadius;
    Sphere(radius == 0 ? 0 : 1 / radius, 1, opt.imageDistance, r); // equal indices
}

} // namespace

void TraceLanes(const TraceTable& t, const RayTraceOptions& opt, BlockEnd end, RayBlock& b) {
    State r;
    Start(t, opt, b, r);
    Surfaces(t, opt, r);
    if (end == BlockEnd::Image) Land(t, opt, r);
    // Failed lanes are copied out too, so the caller must look at failure[j] before using the
    // other values of lane j.
    for (int j = 0; j < L; ++j) {
        b.RayX[j] = r.x[j];
        b.RayY[j] = r.y[j];
        b.RayZ[j] = r.z[j];
        b.RayL[j] = r.l[j];
        b.RayM[j] = r.m[j];
        b.RayN[j] = r.n[j];
        b.OpticalPath[j] = r.path[j];
        b.ObjectPath[j] = r.objectPath[j];
        b.RayVignetted[j] = static_cast<float>(r.vignetted[j]);
        b.failure[j] = r.code[j];
    }
}

} // namespace voran::VORAN_BLOCK_NS
