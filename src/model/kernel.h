// The real-ray trace kernel: the ray and surface registers, the surface steps
// (frames, sphere and asphere refraction, meridional Q-U steps) and the
// whole-system loops, bound to one design. Every computation makes its own
// kernel, so two computations never share registers.
//
// The routines take no arguments, as the callers load the current surface and
// ray into the registers first. A failure throws RayError (a ray that misses,
// total internal reflection, no convergence) or MathError, carrying the
// surface in `CurSurface`; the registers then hold a partly traced ray.
//
// Analyses trace through the block path (TraceBlock), which runs the same
// arithmetic (ray_steps.h) over several rays at once and lands on the same
// bits. An option added to RayTraceOptions goes into both paths and into the
// table of tests/model/block_trace_test.cpp.
#pragma once

#include <array>
#include <vector>

#include "model/design.h"
#include "model/ray_block.h"
#include "model/trial_shape.h"

namespace voran {

// What a per-ray trace varies between analyses.
struct RayTraceOptions {
    double imageDistance = 0;                  // from the last vertex to the image surface
    double imageRadius = 0;                    // radius of the image surface; 0 is flat
    double fieldL = 0, fieldM = 0, fieldN = 1; // field direction, object at infinity
    void setField(const std::array<double, 3>& dir) {
        fieldL = dir[0];
        fieldM = dir[1];
        fieldN = dir[2];
    }
    bool vignetting = true; // flag rays outside half-diameters / inside screens
    // How far beyond a half-diameter a ray passes before it counts as
    // clipped, mm; the trace takes it times the design's SamplingScale.
    double vignettingMargin = 0.1;
    // With vignetting: end a clipped ray at that surface (it reaches no
    // image), so what lies behind cannot fail it. The one-ray traces stop;
    // the block's vector pass runs clipped lanes on, flagged, and a lane
    // that then fails is retraced one ray at a time, so it stops too.
    bool stopAtClip = false;
    // Height of the object point for a finite object; the design's
    // ObjectHeight when not set (focusing traces the axial point).
    bool axialObject = false;
    double objectHeight = 0; // used when axialObject is true
    double objectX = 0;      // x of a finite object's point, mm (off the meridian)
    bool trackPath = false;  // accumulate OpticalPath and ObjectPath
    // The last surface traced, 1..N; 0 traces every surface. The image is
    // then left to the caller (BlockEnd::LastSurface), as after surface N.
    int lastSurface = 0;
};

// Direction cosines (L, M, N) of a field point at infinity with half-field
// angles `angleY` (meridional) and `angleX` (sagittal), radians: the
// normalised (sin X cos Y, cos X sin Y, cos X cos Y). On axis (0, 0, 1).
std::array<double, 3> FieldDirection(double angleY, double angleX);

// Where one ray met each surface, for the drawings that show its path.
struct RayPath {
    // Element i: the intersection with surface i in that surface's own frame
    // (z the sag), taken before a tilted mirror's frame is left; along a path
    // of PathSteps, element k is step k (from 1). A ghost path crosses up to
    // 3N - 2 surfaces.
    std::array<double, 301> x{}, y{}, z{};
    int reached = 0;   // the last surface recorded (a ray that failed got this far)
    int clippedAt = 0; // the surface whose rim or screen stopped the ray; 0 when none
};

// One surface met along a ray's path. The design's order is the usual path;
// a path may also cross surfaces out of order and backwards (a ghost's
// double bounce), with the distance and indices of its own direction.
struct PathStep {
    int surface = 1;        // 1..N
    double distance = 0;    // from the previous vertex plane along the path, mm
    double indexBefore = 1; // negative travelling backwards
    double indexAfter = 1;  // of the other sign than indexBefore: a reflection
    // The design reflects here (its own index column changes sign), so a
    // tilted surface's frame is left after the step; reflections that only
    // the path makes do not count.
    bool designMirror = false;
};

// Degrees to radians with the constant the program has always used.
constexpr double kRadiansPerDegree = 3.14159265358979 / 180;

class Kernel {
public:
    // Binds the kernel to `design` and reads its surfaces, frames, object
    // and entrance pupil and the index column of wavelength slot 1. The
    // design must outlive the kernel and is never written; a trace sees the
    // design as it was here, so a design changed since needs a new kernel.
    explicit Kernel(const Design& design);
    // The same with the radii, thicknesses and conic constants of `shape`
    // in place of the design's (a trial of an optimiser or a focus search).
    // Throws IndexError when the shape has another surface count.
    Kernel(const Design& design, const TrialShape& shape);

    // --- registers ---
    double RayX = 0, RayY = 0, RayZ = 0; // position, mm
    double RayL = 0, RayM = 0, RayN = 1; // direction cosines
    double CurRadius = 0, CurDistance = 0, CurConic = 0;
    double CurA4 = 0, CurA6 = 0, CurA8 = 0;
    double MerA4 = 0, MerA6 = 0, MerA8 = 0;
    double CurIndexBefore = 1, CurIndexAfter = 1;
    double CurSurfaceType = 0;
    double MerQ = 0, MerQNext = 0, MerU = 0, MerUPrime = 0;
    double SphereDiscriminant = 0, RefractionRadicand = 0, AsphereRadicand = 0;
    float RayVignetted = 0;
    int CurSurface = 0; // the surface a failure is reported at
    // With RayTraceOptions::trackPath: the optical path from the plane of the
    // first vertex to the last surface's intersection, and (finite object)
    // the distance from the object point to that plane.
    double OpticalPath = 0, ObjectPath = 0;

    // --- surface frames ---
    void EnterSurfaceFrame(int i);
    void LeaveSurfaceFrame(int i);
    void EnterImageFrame();

    // --- one surface of the vector trace ---
    void RefractSphere();
    void RefractAsphere();

    // --- one surface of the meridional trace (distance to the NEXT vertex) ---
    void MeridionalSphereStep();
    void MeridionalAsphereStep();

    // --- whole system ---
    // Chooses the index column the traces use: a design slot 1..6, or a
    // column of the caller's own (element i the medium after surface i;
    // element 0 is taken as 1).
    // With `single`, each index is rounded to single precision first, as
    // the spot and focusing traces keep their working column.
    void UseIndexSlot(int slot, bool single = false);
    void UseIndexColumn(const std::array<double, 103>& column);
    // The index after `surface` in the current column (element 0 is 1).
    double indexAfter(int surface) const { return table_.index[static_cast<std::size_t>(surface)]; }
    // The whole column in use.
    const std::array<double, 103>& indexColumn() const { return table_.index; }

    // Traces the full-field chief ray of the design (StartDir*, object, pupil)
    // at slot 1 to the reference image plane (ReferenceBfl, flat); RayX and
    // RayY are then its landing point.
    void TraceSystemRay();

    // Traces one ray from (x, y) in the entrance-pupil plane through every
    // surface to the image surface of `opt`, with the current index column.
    // RayX, RayY are the landing point; RayVignetted is 1 when the ray passed
    // outside a half-diameter (plus the margin) or inside an obstruction.
    void TraceRayToImage(double x, double y, const RayTraceOptions& opt);

    // The stages of TraceRayToImage, for traces that stop after the last
    // surface (wavefront sampling): the start in the pupil plane and the
    // transfer to the first vertex plane; every surface; the image surface.
    void StartRay(double x, double y, const RayTraceOptions& opt);
    // Up to opt.lastSurface when set; a number outside 0..N throws IndexError.
    void TraceSurfaces(const RayTraceOptions& opt);
    // The same over a path of its own instead of the design's order; a ray
    // that fails throws as TraceSurfaces does.
    void TraceSurfaces(const RayTraceOptions& opt, const std::vector<PathStep>& path);
    void LandOnImage(double distance, double radius);

    // For drawings: starts a ray at (x, y) in the vertex plane of surface 1
    // with the direction (l, m, n), and traces it through every surface with
    // the current index column, recording each intersection in `path`. With
    // `stopAtRim` the ray stops at the first surface it passes outside the
    // half-diameter of (by more than `rimMargin`, scaled as vignettingMargin;
    // 0 exactly: a ray at the rim passes; infinity lets every rim pass) or
    // inside an obstruction screen of. Throws as TraceSurfaces does; `path`
    // then holds the surfaces reached.
    void StartRayInVertexPlane(double x, double y, double l, double m, double n);
    void TraceSurfacesRecorded(RayPath& path, bool stopAtRim, double rimMargin = 0);
    // The same along `steps`, recording step by step.
    void TraceSurfacesRecorded(RayPath& path, bool stopAtRim, const std::vector<PathStep>& steps,
                               double rimMargin = 0);
    // One traced ray on several image surfaces: the ray registers as they
    // stand after the last surface, kept and put back, so that the surfaces
    // are traced once (a copy of the whole kernel per ray costs far more).
    struct RayRegisters {
        double x, y, z, l, m, n;
        float vignetted;
    };
    RayRegisters SaveRay() const;
    void RestoreRay(const RayRegisters& r);
    // The registers of lane `lane` of a block traced to BlockEnd::LastSurface.
    static RayRegisters LaneRegisters(const RayBlock& b, int lane);

    // --- block trace ---
    // Traces the rays of `b` (lanes 0..count-1, from startX/startY) as
    // TraceRayToImage does, or StartRay and TraceSurfaces for
    // BlockEnd::LastSurface, several at a time; every lane gets the bits
    // the one-ray path gives. A failing lane is traced again one ray at a
    // time, in lane order, so the first throws the error the one-ray path
    // reports for it.
    void TraceBlock(RayBlock& b, const RayTraceOptions& opt, BlockEnd end = BlockEnd::Image);
    // The vector pass alone, on the given instruction set (one this CPU
    // runs): never throws; a failing lane keeps its failure code and
    // meaningless registers. The registers of the kernel are not touched.
    void TraceBlockLanes(RayBlock& b, const RayTraceOptions& opt, BlockEnd end,
                         BlockTarget target) const;
    // Traces lane `lane` again through the one-ray path: throws its error,
    // or writes its registers and clears its failure.
    void RetraceLane(RayBlock& b, int lane, const RayTraceOptions& opt, BlockEnd end);

    // Number of surfaces of the bound design.
    int surfaceCount() const { return table_.n; }
    // Whether a ray at (x, y) in the frame of `surface` (1..N) is clipped
    // there, as the traces flag it: beyond the half-diameter plus `margin`
    // (times the sampling scale, as vignettingMargin), or inside an
    // obstruction screen.
    bool Clips(int surface, double x, double y, double margin) const;

    // Newton iterations allowed for an asphere intersection before the ray is
    // given up with NoConvergence.
    static constexpr int kMaxNewtonSteps = 100;

private:
    void sphereStep(double c, double mu);
    void check(steps::Failure code) const;
    [[noreturn]] void throwFailure(steps::Failure code) const;
    // What the surface loop does besides tracing, fixed at compile time so
    // each use pays only for its own work.
    struct LoopMode {
        bool vignetting = false; // flag a ray outside a rim (plus the margin) or inside a screen
        bool trackPath = false;  // accumulate OpticalPath
        bool record = false;     // fill a RayPath
        bool stopAtClip = false; // end the ray at the first surface that clips it
    };
    // Over the design's order, or over `steps` when it is not null.
    template <LoopMode Mode>
    void traceSurfaces(double margin, RayPath* path, const std::vector<PathStep>* steps = nullptr,
                       int last = 0);
    [[noreturn]] void fail(RayFailure kind) const;
    [[noreturn]] void failMath(MathFailure kind, const char* what) const;

    const Design& design_;
    TraceTable table_;
};

// The instruction set the block trace uses on this CPU, every one it can
// run (the baseline first), and a short name for each.
BlockTarget BestBlockTarget();
std::vector<BlockTarget> RunnableBlockTargets();
const char* BlockTargetName(BlockTarget target);

} // namespace voran
