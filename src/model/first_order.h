// First-order data of a committed design: focal length, back focus, focal
// ratio or image NA, Airy disc, entrance pupil, chief-ray height and the
// full-field image height. A pure computation over a design and the half-field
// angles; the commit assigns the result to the design only when it succeeds.
#pragma once

#include <string>

#include "model/design.h"
#include "model/paraxial_trace.h"
#include "model/trial_shape.h"

namespace voran {

// The half-field angles of the lens-data window, degrees: the only store of
// the field, passed to whoever needs it.
struct FieldAngles {
    double y = 0; // degrees, meridional
    double x = 0; // degrees, sagittal
};

// What a commit derives; each member is the Design member of the same name.
struct FirstOrderResult {
    double FocalLength = 0, ReferenceBfl = 0, AxialInterceptWork = 0, FocalRatio = 0;
    double EntranceBeamDiameter = 0, AiryDiameter = 0, AiryRadius = 0;
    double EntrancePupilPos = 0, ChiefRayHeight = 0;
    double StartDirL = 0, StartDirM = 0, StartDirN = 0;
    float ImageNA = 0, ImageHeight = 0;
    // The sheet's labels: "Apert. Ratio" or "Image NA", and the texts shown.
    bool finite = false;
    std::string bflText, focalText, ratioText, imageText;

    // Writes every derived member into `d`.
    void assignTo(Design& d) const;
};

// The steps of ComputeFirstOrder, in their order.
enum class FirstOrderStage {
    AxialRay,          // the near-axis ray from infinity: focus and focal length
    ObjectMarginalRay, // a finite object: the ray to the edge of the beam (image NA)
    ObjectAxialRay,    // a finite object: the near-axis ray (back focus)
    EntrancePupil,     // the paraxial back-trace from the stop
    ChiefRay,          // the real full-field chief ray (image height)
};

// Traces the paraxial marginal and chief rays of `d` (slot 1) and the real
// full-field chief ray. `stopOnFirstSurface` is the grid's stop mark on row 1,
// which puts the entrance pupil at the first surface. Throws the kernel's
// errors, MathError for a division by 0 (an entrance beam of 0, an image NA of
// 0) and IndexError for a stop beyond the arrays; `d` is never changed.
// `stage`, when given, follows the steps, so after a failure it names the
// step that failed.
FirstOrderResult ComputeFirstOrder(const Design& d, FieldAngles angles, bool stopOnFirstSurface,
                                   FirstOrderStage* stage = nullptr);

class Kernel;

// Slot 1's indices as the first-order figures use them: object space 1.
IndexColumn SlotOneColumn(const Design& d);

// The real meridional (Q-U) trace of the first-order figures: from height `q`
// (mm) and angle `u` (radians) in object space through surfaces 1..N of
// `shape` with the design's types and coefficients, at the indices of
// `index`, without half-diameters, tilts or decenters. Leaves U' and Q' of
// the last surface and the index after it in the kernel's registers. Throws
// the kernel's errors and IndexError for a shape of another surface count.
void TraceMeridional(Kernel& k, const Design& d, const TrialShape& shape, const IndexColumn& index,
                     double q, double u);

// The height, mm, of the real near-axis ray whose focus and slope give the
// first-order back focus and focal length: 0.01 times the design's
// SamplingScale, so that a scaled copy's figures scale exactly.
double NearAxisRayHeight(const Design& d);
// Beyond this focal length (mm) a ray counts as leaving parallel to the axis:
// no real system has one, and where true planes leave a ray exactly parallel
// the planes of a committed design (a radius of 99999999990 mm) leave it at a
// slope of rounding, a focal length of 1e20 mm and more.
constexpr double kAfocalFocalLength = 1e10;
// Whether a ray that entered at `height` (mm) from the axis leaves at `slope`
// (radians) parallel to the axis: its focal length, height / slope, lies
// beyond kAfocalFocalLength. A slope of exactly 0 always does.
bool LeavesParallel(double slope, double height);
// Where a ray `height` (mm) above another and `slope` (radians) steeper
// crosses it: -height / tan(slope), mm along the axis from where the heights
// are taken. Rays that leave parallel (LeavesParallel: a crossing beyond
// kAfocalFocalLength, rounding left of exactly parallel ones) meet nowhere:
// MathError(DivisionByZero, `what`).
double CrossingDistance(double height, double slope, const char* what);
// The exit slope U' of that ray, radians; a ray that leaves parallel to the
// axis (LeavesParallel) gets `parallel` times the SamplingScale, so that the
// made-up focus lies as far in every copy of the design (-100000 mm for 1e-7).
double NearAxisExitSlope(const Design& d, double slope, double parallel);

// |n'|, the index of image space (after the last surface) at wavelength
// slot 1: 1 for an image in air, mirrors included.
double ImageSpaceIndex(const Design& d);
// The effective focal length, mm, of a ray that enters parallel to the axis
// at `height` (mm) and leaves with the slope tangent `exitTangent` into image
// space of index `imageIndex` (sign ignored): -height / (|n'| exitTangent).
// In glass the ray leaves |n'| times flatter than in air, and the image and
// every size in it (Airy disc, MTF cut-off, grid) follow the focal length, not
// the rear focal distance. Every focal length taken from an exit slope
// passes here; with |n'| = 1 it is -height / exitTangent to the bit.
double EffectiveFocalLength(double height, double exitTangent, double imageIndex);

// The Airy disc's radius, mm, at a wavelength in micrometres, from the
// design's first-order figures: 1.22 lambda N for an object at infinity (the
// stored focal ratio), 0.61 lambda / NA' for a finite object (the stored
// image-space NA). Twice it is the lens data's Airy diameter before that is
// rounded. Throws MathError for a finite object with an NA of 0.
double AiryRadiusAt(const Design& d, double wavelength);

// Below this angle (radians) a marginal ray counts as leaving parallel.
constexpr double kParallelMarginalAngle = 1e-6;

// The image-space NA of a finite object at the indices of `index`: n' |sin U'|
// of the meridional marginal ray from the axial object point to the edge of
// the entrance beam, the commit's ImageNA when `index` is slot 1's column.
// Throws InputError for an object at infinity, MathError when the ray leaves
// parallel to the axis (|U'| below kParallelMarginalAngle), where the commit
// would put a made-up angle, and the kernel's errors for a missed surface.
double MarginalImageNA(const Design& d, const IndexColumn& index);

} // namespace voran
