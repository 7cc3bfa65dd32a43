/*
 * Measures how chief rays land on the image plane across the field, to give distortion and lateral
 * colour. Both analyses first turn the object height or field angle into a common set of steps,
 * then trace a real chief ray at each step through one Kernel. Distortion compares these rays,
 * measured from a reference ray near the axis, with paraxial heights, and can repeat the
 * comparison over a square grid. Lateral colour compares the landings of the shortest and longest
 * wavelengths instead. The Kernel keeps its index slot and current ray between calls, so the slot
 * must be chosen and a ray started before each landing.
 */
#include "analysis/aberrations/chief_ray_field.h"

#include <algorithm>
#include <cmath>

#include "analysis/aberrations/paraxial_analysis.h"
#include "analysis/plot_range.h"
#include "common/checked_math.h"
#include "common/errors.h"
#include "model/kernel.h"
#include "model/paraxial_trace.h"
#include "model/sampling_scale.h"

namespace voran {

namespace {

// The reference ray's height above the first vertex, mm (times the
// design's SamplingScale): close enough to the axis to image the axial
// object point, far enough to have a direction.
constexpr double kReferenceHeight = 1e-7;

struct Landing {
    double x = 0, y = 0;
};

// Finishes a ray already started in the kernel. Vignetting is off so that an aperture cannot stop
// a chief ray and leave a gap in the curve.
Landing Land(Kernel& k, double bfl) {
    k.TraceSurfaces(RayTraceOptions{.vignetting = false});
    k.LandOnImage(bfl, 0);
    return {k.RayX, k.RayY};
}

// Where the axial object point images: every height is measured from here,
// so a decentred system's image stays centred.
Landing TraceReferenceRay(Kernel& k, const Design& d, double bfl) {
    const double height = SamplingLength(d, kReferenceHeight);
    // An object distance of 0 stands for an object at infinity, whose reference ray runs parallel
    // to the axis.
    double m = 0, n = 1;
    if (d.ObjectDistance != 0) {
        // Dividing by the length from the axial object point to the start point makes m and n
        // direction cosines: m² + n² = 1.
        const double len = std::hypot(height, d.ObjectDistance);
        m = height / len;
        n = d.ObjectDistance / len;
    }
    k.StartRayInVertexPlane(0, height, 0, m, n);
    return Land(k, bfl);
}

// The chief ray of a field point through the centre of the entrance pupil:
// at infinity from the field angles (radians), otherwise from the object
// point (mm).
Landing TraceChiefRay(Kernel& k, const Design& d, double fieldX, double fieldY, double bfl) {
    // The pupil coordinates are 0, 0 in both cases; only the description of the field differs.
    // FieldDirection takes the Y angle first, the reverse of this function's own order.
    RayTraceOptions o{.vignetting = false};
    if (d.ObjectDistance == 0) {
        const auto dir = FieldDirection(fieldY, fieldX);
        o.setField(dir);
    } else {
        o.axialObject = true;
        o.objectX = fieldX;
        o.objectHeight = fieldY;
    }
    k.StartRay(0, 0, o);
    return Land(k, bfl);
}

// The paraxial chief ray's height on the image plane `bfl` behind the last
// surface, from a start at surface 1.
double ParaxialHeight(const Design& d, const IndexColumn& n, ParaxialStart start, double bfl) {
    // The ray leaving the last surface is carried on in a straight line: y = 2 and u = -0.1 with
    // bfl = 15 give a height of 0.5.
    const ParaxialRay r = TraceParaxialRay(d, n, start.y, start.u);
    const auto last = static_cast<std::size_t>(d.SurfaceCount) + 1;
    return checked::Finite(r.y[last] + r.u[last] * bfl, "paraxial image height");
}

// The paraxial chief ray of a field angle (radians) through the centre of
// the entrance pupil.
ParaxialStart ParaxialStartAtAngle(const Design& d, double angle) {
    const double u = std::tan(angle);
    return {d.EntrancePupilPos * u, u};
}

// Stores the field values for display, which differ from the traced ones at step 0.
void FillListed(const ChiefRayField& f, StepValues& listed) {
    for (int k = 0; k < kChiefRaySteps; ++k)
        listed[static_cast<std::size_t>(k)] = f.listed(k);
}

// Row 0 and column 0 lie at the positive edge of the field, and step 10 reaches its centre. Real
// landings are measured from the reference ray, while ideal ones need no such correction.
DistortionGrid TraceGrid(Kernel& k, const Design& d, const IndexColumn& n, const ChiefRayField& f,
                         double bfl) {
    DistortionGrid g;
    const Landing ref = TraceReferenceRay(k, d, bfl);
    // The grid is square, its corners on the full field.
    const double half =
        f.finite ? d.ObjectHeight / std::sqrt(2.0) : f.angle / std::sqrt(2.0) * kRadiansPerDegree;
    // At infinity half is in radians, for a finite object in the units of its height. A full field
    // of 20 degrees gives 20 / 1.414 = 14.14 degrees, or 0.247 radians, along each axis.
    const double step = half / 10;
    // The focal length corrected for defocus: with a focal length of 50 and an image plane 0.1
    // behind the reference focus, tan(field) is multiplied by 50.1.
    const double ideal = std::abs(d.FocalLength) + bfl - d.ReferenceBfl;
    for (int i = 0; i < kGridNodes; ++i) {
        const auto I = static_cast<std::size_t>(i);
        const double fy = half - i * step;
        for (int j = 0; j < kGridNodes; ++j) {
            const auto J = static_cast<std::size_t>(j);
            const double fx = half - j * step;
            const Landing real = TraceChiefRay(k, d, fx, fy, bfl);
            g.realX[I][J] = real.x - ref.x;
            g.realY[I][J] = real.y - ref.y;
            if (f.finite) {
                // X and Y each use the same paraxial trace with their own object height, as the
                // paraxial system is taken to be symmetric about the axis.
                g.idealX[I][J] = ParaxialHeight(d, n, ChiefRayStart(d, 0, fx), bfl);
                g.idealY[I][J] = ParaxialHeight(d, n, ChiefRayStart(d, 0, fy), bfl);
            } else {
                g.idealX[I][J] = std::tan(fx) * ideal;
                g.idealY[I][J] = std::tan(fy) * ideal;
            }
        }
    }
    // The limits start from a real node rather than 0, and cover the ideal grid alone, so
    // distortion does not change the picture's size.
    g.minX = g.maxX = g.idealX[0][0];
    g.minY = g.maxY = g.idealY[0][0];
    for (std::size_t i = 0; i < kGridNodes; ++i)
        for (std::size_t j = 0; j < kGridNodes; ++j) {
            g.minX = std::min(g.minX, g.idealX[i][j]);
            g.maxX = std::max(g.maxX, g.idealX[i][j]);
            g.minY = std::min(g.minY, g.idealY[i][j]);
            g.maxY = std::max(g.maxY, g.idealY[i][j]);
        }
    g.imageSize = std::abs(2 * g.maxY);
    return g;
}

} // namespace

// Gives the value to trace, in radians at infinity. Step 0 is moved off the axis, where the
// paraxial height would be 0 and percent distortion undefined. For 20 degrees, step 1 is 2 degrees
// and step 0 is 0.2; for a finite object step 0 repeats step 1.
double ChiefRayField::at(int k) const {
    if (finite) return (k == 0 ? 1 : k) * heightStep;
    const double step = angle * kRadiansPerDegree / 10;
    return k == 0 ? step / 10 : k * step;
}

// The nominal value, in degrees at infinity, with a true 0 at step 0: for 20 degrees, step 3 is
// listed as 6.
double ChiefRayField::listed(int k) const { return finite ? k * heightStep : k * angle / 10; }

// A zero field is replaced by a small one, so that the steps stay distinct and nonzero.
ChiefRayField MakeChiefRayField(const Design& d, FieldAngles angles) {
    ChiefRayField f;
    f.finite = d.ObjectDistance != 0;
    if (f.finite) {
        f.heightStep = d.ObjectHeight / 10;
        if (f.heightStep == 0) f.heightStep = SamplingLength(d, 0.01);
    } else {
        f.angle = FieldInUse(angles);
        if (f.angle == 0) f.angle = 0.1;
    }
    return f;
}

DistortionResult ComputeDistortion(const Design& d, const DistortionSettings& s) {
    // The range is checked before the slot is used to read the design's index table.
    if (s.slot < 1 || s.slot > kMaxWavelengths) throw IndexError(s.slot, 1, kMaxWavelengths);
    if (d.index(s.slot, 1) == 0) throw InputError("The wavelength slot is not defined");
    Kernel k(d);
    // The real and paraxial rays must use the same slot, or the difference between them would
    // include colour as well as distortion.
    k.UseIndexSlot(s.slot);
    const IndexColumn n = DesignIndexColumn(d, s.slot);

    DistortionResult r;
    r.field = MakeChiefRayField(d, s.angles);
    // A bfl of 0 asks for the design's reference focus.
    r.bfl = s.bfl != 0 ? s.bfl : d.ReferenceBfl;
    FillListed(r.field, r.listed);
    const Landing ref = TraceReferenceRay(k, d, r.bfl);
    for (int step = 0; step < kChiefRaySteps; ++step) {
        const auto K = static_cast<std::size_t>(step);
        const double at = r.field.at(step);
        const ParaxialStart start =
            r.field.finite ? ChiefRayStart(d, 0, at) : ParaxialStartAtAngle(d, at);
        r.yPar[K] = ParaxialHeight(d, n, start, r.bfl);
        r.yReal[K] = TraceChiefRay(k, d, 0, at, r.bfl).y - ref.y;
        // A real height of 9.9 against a paraxial 10 gives -1 percent.
        r.percent[K] =
            checked::Quotient(100 * (r.yReal[K] - r.yPar[K]), r.yPar[K], "paraxial image height 0");
    }
    // Takes the distortion nearest the axis as zero: percent[0] = 0.02 and percent[10] = -1.5 give
    // a relative value of -1.52.
    for (std::size_t K = 0; K < kChiefRaySteps; ++K)
        r.relative[K] = r.percent[K] - r.percent[0];
    r.largest = std::abs(r.relative[10]);
    r.scale = LabelledRange(r.largest, kChiefRayLabelDecimals, kNominalDistortionScale);
    if (s.grid) r.grid = TraceGrid(k, d, n, r.field, r.bfl);
    return r;
}

LateralColourResult ComputeLateralColour(const Design& d, const LateralColourSettings& s) {
    LateralColourResult r;
    r.field = MakeChiefRayField(d, s.angles);
    r.bfl = s.bfl;
    FillListed(r.field, r.listed);
    // One wavelength has no colour difference, so the result returns early with its field list
    // filled and both wavelengths set to the first.
    if (d.WavelengthCount < 2) {
        r.monochromatic = true;
        r.shortWavelength = r.longWavelength = d.Wavelength[1];
        return r;
    }
    // Strict compares: of two equal wavelengths the lower slot wins.
    float shortest = 100, longest = 0;
    // Slots count from 1, so 0 means that none was found.
    r.shortSlot = r.longSlot = 0;
    for (int i = 1; i <= std::min<int>(d.WavelengthCount, kMaxWavelengths); ++i) {
        if (d.Wavelength[i] < shortest) shortest = d.Wavelength[i], r.shortSlot = i;
        if (d.Wavelength[i] > longest) longest = d.Wavelength[i], r.longSlot = i;
    }
    if (r.shortSlot == 0 || r.longSlot == 0)
        throw InputError("The design wavelengths lie outside 0 to 100 micrometres");
    r.shortWavelength = shortest;
    r.longWavelength = longest;

    Kernel k(d);
    for (int step = 0; step < kChiefRaySteps; ++step) {
        const auto K = static_cast<std::size_t>(step);
        const double at = r.field.at(step);
        // One kernel serves both colours, so the slot is switched before each trace. No reference
        // ray is subtracted, since an offset common to both colours cancels in the difference.
        k.UseIndexSlot(r.shortSlot);
        const double yShort = TraceChiefRay(k, d, 0, at, r.bfl).y;
        k.UseIndexSlot(r.longSlot);
        const double yLong = TraceChiefRay(k, d, 0, at, r.bfl).y;
        r.value[K] = yShort - yLong;
        r.largest = std::max(r.largest, std::abs(r.value[K]));
    }
    // For a finite object the first step is taken as zero; at infinity the differences are shown
    // as traced.
    for (std::size_t K = 0; K < kChiefRaySteps; ++K)
        r.shown[K] = r.field.finite ? r.value[K] - r.value[0] : r.value[K];
    r.scale = LabelledRange(r.largest, kChiefRayLabelDecimals, kNominalLateralColourScale);
    return r;
}

} // namespace voran
