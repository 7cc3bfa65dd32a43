/*
 * Derives a design's first-order figures by sending meridional rays through the kernel and reading
 * its registers after the last surface. ComputeFirstOrder works on a copy of the design: near-axis
 * rays give focal length and back focus, a marginal ray from a finite object gives the image NA, a
 * back-trace from the stop gives the entrance pupil, and a real chief ray gives the image height.
 * The order matters, because later steps read figures that earlier ones stored in that copy. The
 * results reach the caller's design only through assignTo.
 */
#include "model/first_order.h"

#include <array>
#include <cmath>

#include "common/checked_math.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "model/kernel.h"
#include "model/sampling_scale.h"

namespace voran {

// Entry i is the index after surface i, so surface i refracts from entry i - 1 into entry i. Entry
// 0 is 1 whatever the design stores there.
IndexColumn SlotOneColumn(const Design& d) {
    IndexColumn column{};
    column[0] = 1;
    for (int i = 1; i <= d.SurfaceCount; ++i)
        column[static_cast<std::size_t>(i)] = d.SurfaceIndexWL1[i];
    return column;
}

void TraceMeridional(Kernel& k, const Design& d, const TrialShape& shape, const IndexColumn& index,
                     double q, double u) {
    const int n = d.SurfaceCount;
    // Checked before any register is touched: a shape with another count would pair its radii with
    // the wrong surfaces' types and coefficients.
    if (shape.surfaces != n) throw IndexError(shape.surfaces, n, n);
    k.MerQ = q;
    k.MerU = u;
    // A kernel is reused for several rays, so the last ray's results are cleared first.
    k.MerUPrime = 0;
    k.MerQNext = 0;
    for (int i = 1; i <= n; ++i) {
        const auto s = static_cast<std::size_t>(i);
        // The step methods take no arguments: everything about the surface must be in the
        // registers before the step runs, while the ray itself is carried from step to step in the
        // kernel.
        k.CurSurface = i;
        k.CurRadius = shape.radius[s];
        k.CurIndexBefore = index[s - 1];
        k.CurIndexAfter = index[s];
        k.CurDistance = shape.thickness[s];
        k.CurSurfaceType = d.SurfaceType[i];
        k.MerA4 = d.CoefA4[i];
        k.MerA6 = d.CoefA6[i];
        k.MerA8 = d.CoefA8[i];
        k.CurConic = shape.conic[s];
        const float type = d.SurfaceType[i];
        if (type == 1 || type == 4)
            k.MeridionalSphereStep();
        else if (type == 2 || type == 3)
            k.MeridionalAsphereStep();
    }
}

double NearAxisRayHeight(const Design& d) { return SamplingLength(d, 0.01); }

bool LeavesParallel(double slope, double height) {
    // Written as a product so that a slope of 0 needs no division. At a height of 0.01 mm, slopes
    // up to 1e-12 count as parallel.
    return std::fabs(slope) * kAfocalFocalLength <= std::fabs(height);
}

double CrossingDistance(double height, double slope, const char* what) {
    // The parallel test gets the tangent, the same value that divides below. A height of 2 mm and
    // a tangent of -0.1 give a crossing 20 mm ahead.
    const double t = std::tan(slope);
    if (LeavesParallel(t, height)) throw MathError(MathFailure::DivisionByZero, what);
    return checked::Finite(-height / t, what);
}

double NearAxisExitSlope(const Design& d, double slope, double parallel) {
    return LeavesParallel(slope, NearAxisRayHeight(d)) ? parallel * SamplingScale(d) : slope;
}

double ImageSpaceIndex(const Design& d) { return std::fabs(d.SurfaceIndexWL1[d.SurfaceCount]); }

double EffectiveFocalLength(double height, double exitTangent, double imageIndex) {
    // A height of 0.01 mm leaving with tangent -0.0001 gives 100 mm in air, but 66.7 mm in an
    // image space of index 1.5.
    return -height / (std::fabs(imageIndex) * exitTangent);
}

namespace {

void TraceMeridional(Kernel& k, const Design& d, const IndexColumn& index, double q, double u) {
    TraceMeridional(k, d, ShapeOf(d), index, q, u);
}

} // namespace

double MarginalImageNA(const Design& d, const IndexColumn& index) {
    if (d.ObjectDistance == 0) throw InputError("The marginal ray's NA needs a finite object");
    Kernel k(d);
    // Q is the perpendicular distance from the first vertex to the ray, not the height on the
    // surface: a beam radius of 10 mm at a distance of 100 mm gives u = 0.0997 and Q = 9.95 mm.
    const double u = std::atan(d.EntranceBeamRadius / d.ObjectDistance);
    TraceMeridional(k, d, index, d.ObjectDistance * std::sin(u), u);
    // A ray that leaves (nearly) parallel to the axis has no focus to speak
    // of: any NA given for it would be a guess.
    if (!(std::fabs(k.MerUPrime) >= kParallelMarginalAngle))
        throw MathError(MathFailure::DivisionByZero,
                        "the marginal ray leaves the system parallel to the axis");
    const double na = std::fabs(k.CurIndexAfter * std::sin(k.MerUPrime));
    if (!std::isfinite(na)) throw MathError(MathFailure::Overflow, "image NA");
    return na;
}

// Reads FocalRatio or ImageNA from the design, so that figure must be set first. A ratio of 4 at
// 0.55 micrometres gives 0.002684 mm; an NA of 0.1 gives 0.003355 mm.
double AiryRadiusAt(const Design& d, double wavelength) {
    // Half the diameter, in the order the lens data computes and rounds it.
    if (d.ObjectDistance == 0) return std::fabs(d.FocalRatio) * wavelength * 2.44 / 1000 / 2;
    return checked::Quotient(wavelength / 1000 * 1.22, d.ImageNA, "image NA of 0") / 2;
}

void FirstOrderResult::assignTo(Design& d) const {
    d.FocalLength = FocalLength, d.ReferenceBfl = ReferenceBfl;
    d.AxialInterceptWork = AxialInterceptWork, d.FocalRatio = FocalRatio;
    d.EntranceBeamDiameter = EntranceBeamDiameter, d.AiryDiameter = AiryDiameter;
    d.AiryRadius = AiryRadius, d.EntrancePupilPos = EntrancePupilPos;
    d.ChiefRayHeight = ChiefRayHeight, d.StartDirL = StartDirL, d.StartDirM = StartDirM;
    d.StartDirN = StartDirN, d.ImageNA = ImageNA, d.ImageHeight = ImageHeight;
}

FirstOrderResult ComputeFirstOrder(const Design& design, FieldAngles angles,
                                   bool stopOnFirstSurface, FirstOrderStage* stage) {
    // Marks a step before its work starts, since an exception would otherwise leave the previous
    // step's name behind.
    const auto step = [stage](FirstOrderStage now) {
        if (stage) *stage = now;
    };
    step(FirstOrderStage::AxialRay);
    // The full-field chief ray starts from the values derived before it, so
    // the work runs on a copy that collects them as it goes.
    Design d = design;
    // The back-trace below divides by index 0 and steps over thickness 0, so object space is set
    // to index 1 with no gap before the first surface.
    d.SurfaceIndexWL1[0] = 1.0;
    d.Thickness[0] = 0;
    Kernel k(d);

    const IndexColumn slotOne = SlotOneColumn(d);
    const double h = NearAxisRayHeight(d);
    TraceMeridional(k, d, slotOne, h, 0);
    double u2 = NearAxisExitSlope(d, k.MerUPrime, 1e-7);
    // Dividing Q' by sin U' turns the perpendicular distance into one along the axis: Q' = 9 mm
    // and sin U' = -0.1 put the focus at 90 mm.
    d.ReferenceBfl = d.AxialInterceptWork = -k.MerQNext / std::sin(u2);
    d.EntranceBeamDiameter = RoundDecimals(2 * d.EntranceBeamRadius, 3);
    d.FocalLength = EffectiveFocalLength(h, std::tan(u2), k.CurIndexAfter);
    // The rounded ratio is what the Airy figures use: 100 mm over a beam radius of 12.7 mm is
    // 3.937, stored as 3.94.
    d.FocalRatio = RoundDecimals(
        std::fabs(checked::Quotient(d.FocalLength, 2 * d.EntranceBeamRadius, "entrance beam of 0")),
        2);
    const double lambda = d.Wavelength[1];
    const bool finite = d.ObjectDistance != 0;
    if (!finite) {
        // With a ratio of 4 at 0.55 micrometres the diameter 0.005368 becomes 0.00537, then
        // 0.0054, and the radius 0.0027.
        d.AiryDiameter = RoundDecimals(RoundDecimals(2 * AiryRadiusAt(d, lambda), 5), 4);
        d.AiryRadius = RoundDecimals(d.AiryDiameter / 2, 4);
    } else {
        step(FirstOrderStage::ObjectMarginalRay);
        double u = std::atan(d.EntranceBeamRadius / d.ObjectDistance);
        const double q = d.ObjectDistance * std::sin(u);
        TraceMeridional(k, d, slotOne, q, u);
        // A parallel ray gets a small made-up angle here, where MarginalImageNA throws; it keeps
        // the NA above 0 so that the Airy radius can still be computed.
        u2 = LeavesParallel(k.MerUPrime, q) ? 1e-6 : k.MerUPrime;
        d.EntranceBeamDiameter = RoundDecimals(2 * d.EntranceBeamRadius, 3);
        d.ImageNA = static_cast<float>(std::fabs(k.CurIndexAfter * std::sin(u2)));
        // Must follow the line that stores ImageNA, which this call divides by.
        d.AiryRadius = AiryRadiusAt(d, lambda);
        d.AiryDiameter = RoundDecimals(2 * d.AiryRadius, 5);
        step(FirstOrderStage::ObjectAxialRay);
        u = std::atan(h / d.ObjectDistance);
        TraceMeridional(k, d, slotOne, d.ObjectDistance * std::sin(u), u);
        u2 = NearAxisExitSlope(d, k.MerUPrime, 1e-6);
        // Replaces the back focus found for an object at infinity; the focal length and ratio from
        // that first ray stay.
        d.ReferenceBfl = d.AxialInterceptWork = -k.MerQNext / std::sin(u2);
    }

    FirstOrderResult r;
    r.finite = finite;
    // The focal length alone decides the decimals of the back focus and ratio texts too.
    const bool wide = std::fabs(d.FocalLength) >= 999999;
    const int decimals = wide ? 0 : 3;
    r.bflText = LabelText(d.ReferenceBfl, decimals);
    r.focalText = LabelText(d.FocalLength, decimals);
    r.ratioText = finite ? LabelText(d.ImageNA, 5) : LabelText(d.FocalRatio, decimals);

    // Entrance pupil: at the first surface when it is the stop, else by a
    // paraxial back-trace from the stop.
    step(FirstOrderStage::EntrancePupil);
    if (stopOnFirstSurface) {
        d.EntrancePupilPos = 0;
        d.ChiefRayHeight = 0;
    } else {
        const int s = d.StopSurface;
        if (s > 102) throw IndexError(s, 0, 102);
        // A ray through the centre of the stop is followed backwards; its starting slope of 0.01
        // cancels in y[1] / u[0]. With all indices 1 and the stop 10 mm behind the first surface,
        // y[1] is -0.1 and the pupil position -10, so positions behind the first surface are
        // negative.
        std::array<double, 103> y{}, u{};
        if (s >= 0) u[static_cast<std::size_t>(s)] = 0.01;
        for (int j = s; j >= 1; --j) {
            const auto J = static_cast<std::size_t>(j);
            const double nj = d.SurfaceIndexWL1[j], nPrev = d.SurfaceIndexWL1[j - 1];
            // Refraction solved for the slope before the surface. A radius of 0 would divide by 0,
            // so a plane needs a very large radius instead.
            u[J - 1] =
                checked::Quotient(u[J] * nj, nPrev, "index 0 before the stop") +
                checked::Quotient((nj - nPrev) * y[J], d.Radius[j] * nPrev, "plane given as 0");
            y[J - 1] = y[J] - u[J - 1] * d.Thickness[j - 1];
        }
        d.EntrancePupilPos = checked::Quotient(y[1], u[0], "entrance pupil at infinity");
        if (d.ObjectDistance == 0) {
            // The larger angle in size is used with its sign, y winning a tie: y = 2 and x = -5
            // give -5.
            const double angle = std::fabs(angles.y) >= std::fabs(angles.x) ? angles.y : angles.x;
            d.ChiefRayHeight = d.EntrancePupilPos * std::tan(angle * kRadiansPerDegree);
        } else {
            // Similar triangles between object and pupil: an object height of 10, a pupil at -10
            // and an object distance of 100 give 0.909.
            d.ChiefRayHeight = checked::Quotient(d.ObjectHeight * d.EntrancePupilPos,
                                                 d.EntrancePupilPos - d.ObjectDistance,
                                                 "entrance pupil at the object");
        }
    }

    step(FirstOrderStage::ChiefRay);
    const auto dir = FieldDirection(angles.y * kRadiansPerDegree, angles.x * kRadiansPerDegree);
    d.StartDirL = dir[0];
    d.StartDirM = dir[1];
    d.StartDirN = dir[2];
    // A kernel sees the design as it was when it was made: the chief ray
    // needs one made now that the pupil and the start direction are set.
    Kernel chief(d);
    chief.TraceSystemRay();
    const auto height =
        static_cast<float>(std::sqrt(chief.RayX * chief.RayX + chief.RayY * chief.RayY));
    // The distance from the axis takes the sign of y alone: x = 3, y = -4 gives -5, while y = 0
    // gives a positive height whatever the sign of x.
    d.ImageHeight = chief.RayY < 0 ? -height : height;
    r.imageText = LabelText(d.ImageHeight, 3);

    r.FocalLength = d.FocalLength, r.ReferenceBfl = d.ReferenceBfl;
    r.AxialInterceptWork = d.AxialInterceptWork, r.FocalRatio = d.FocalRatio;
    r.EntranceBeamDiameter = d.EntranceBeamDiameter, r.AiryDiameter = d.AiryDiameter;
    r.AiryRadius = d.AiryRadius, r.EntrancePupilPos = d.EntrancePupilPos;
    r.ChiefRayHeight = d.ChiefRayHeight, r.StartDirL = d.StartDirL, r.StartDirM = d.StartDirM;
    r.StartDirN = d.StartDirN, r.ImageNA = d.ImageNA, r.ImageHeight = d.ImageHeight;
    return r;
}

} // namespace voran
