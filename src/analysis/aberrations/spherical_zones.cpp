/*
 * Traces real rays from the axial object point through growing pupil heights and turns each
 * landing height and final angle into aberration values. For each wavelength slot, two rays close
 * to the axis set the paraxial focus and a scale, and the 40 zones are then measured against them.
 * Slot 1 has to run first, because its axis ray gives the image height that the transverse values
 * of all slots subtract. The exit pupil is found once, from slot 1's indices, and shared by the
 * slots.
 */
#include "analysis/aberrations/spherical_zones.h"

#include <cmath>

#include "analysis/aberrations/paraxial_analysis.h"
#include "common/checked_math.h"
#include "common/errors.h"
#include "model/first_order.h"
#include "model/kernel.h"
#include "model/paraxial_trace.h"
#include "model/sampling_scale.h"

namespace voran {

namespace {

// One ray from the axial object point, traced to the image plane.
struct ZoneRay {
    double finalAngle = 0;  // after the last surface, radians
    double height = 0;      // on the image plane
    double objectAngle = 0; // as started (finite object), radians
    bool vignetted = false;
};

// Arcsine written as an arctangent, so that a sine of exactly 1 or -1 ends in the checked
// quotient's error, with `what` naming the angle.
double AngleOfSine(double m, const char* what) {
    return std::atan(checked::Quotient(m, checked::Root(1 - m * m, what), what));
}

ZoneRay TraceZoneRay(Kernel& k, double p, double bfl, bool clip) {
    RayTraceOptions opt;
    opt.axialObject = true; // a finite object's axial point, height 0
    opt.vignetting = clip;
    opt.vignettingMargin = kZoneVignettingMargin;
    k.StartRay(0, p, opt);
    ZoneRay r;
    // RayM has to be read here, since tracing the surfaces replaces the starting direction with
    // the final one.
    r.objectAngle = AngleOfSine(k.RayM, "object-side angle");
    k.TraceSurfaces(opt);
    r.finalAngle = AngleOfSine(k.RayM, "final angle");
    r.vignetted = k.RayVignetted != 0;
    k.LandOnImage(bfl, 0);
    r.height = k.RayY;
    return r;
}

// Distance of the paraxial exit pupil from the last surface, from the chief
// ray through the centre of the entrance pupil at slot 1.
double ExitPupilDistance(const Design& d, FieldAngles field) {
    double angle = FieldInUse(field);
    // The paraxial trace is linear, so the size of the angle cancels in the quotient below; it
    // only must not be 0, which would leave no chief ray slope to divide by.
    if (angle == 0) angle = 0.1;
    const double objectHeight = d.ObjectHeight == 0 ? 0.01 : d.ObjectHeight;
    const ParaxialStart s = ChiefRayStart(d, angle, objectHeight);
    const ParaxialRay chief = TraceParaxialRay(d, DesignIndexColumn(d, 1), s.y, s.u);
    const auto n = static_cast<std::size_t>(d.SurfaceCount);
    // The chief ray crosses the axis where y + u z = 0: a height of 2 with a slope of 0.1 puts the
    // pupil at -20, before the last surface.
    return checked::Quotient(-chief.y[n], chief.u[n + 1], "exit pupil at infinity");
}

void TraceSlot(const Design& d, Kernel& k, double bfl, double exitPupil, bool reference,
               ZonalTables& out, ZonalTables::Slot& slot) {
    const bool finite = d.ObjectDistance != 0;
    const double axisHeight = SamplingLength(d, kAxisRayHeight);
    const double nearHeight = SamplingLength(d, kNearAxisRayHeight);
    const ZoneRay axis = TraceZoneRay(k, axisHeight, bfl, false);
    if (reference) out.axisImageHeight = axis.height;
    const ZoneRay near = TraceZoneRay(k, nearHeight, bfl, false);
    const double nearAngle = near.finalAngle - axis.finalAngle;
    const double paraxialFocus =
        CrossingDistance(near.height - axis.height, nearAngle, "afocal system");
    const double paraxialBfl = bfl + paraxialFocus;
    slot.lsa[0] = paraxialFocus;
    slot.tsa[0] = near.height - out.axisImageHeight;
    slot.intercept[0] = paraxialBfl;
    // Set only once entry 0 is complete, so a failure in the two near-axis rays leaves -1 and one
    // in zone 7 leaves 6.
    slot.upperFilled = 0;

    // The zones' focal length h / sin U' (finite object: their magnification)
    // against the near-axis one, taken over the two rays' actual separation.
    const double paraxialRatio =
        finite ? checked::Quotient(nearAngle, near.objectAngle - axis.objectAngle,
                                   "near-axis object angle")
               : nearAngle / (nearHeight - axisHeight);
    const double radius = d.EntranceBeamRadius;
    for (int side : {1, -1}) {
        for (int j = 1; j <= ZonalTables::kZones; ++j) {
            // With a beam radius of 10, j = 14 is the ray at +7 in entry 14 and the ray at -7 in
            // entry 35.
            const auto e = static_cast<std::size_t>(side > 0 ? j : ZonalTables::kLowerAxis + j);
            const double h = side * 0.05 * j * radius;
            const ZoneRay r = TraceZoneRay(k, h, bfl, true);
            const double angle = r.finalAngle - axis.finalAngle;
            const double focus = CrossingDistance(r.height - axis.height, angle,
                                                  "zone leaving parallel to the axis");
            const double intercept = bfl + focus;
            if (side > 0) {
                const double zonal = finite ? std::sin(r.objectAngle) : h;
                const double ratio =
                    checked::Quotient(zonal, std::sin(angle), "zone leaving parallel") *
                    paraxialRatio;
                // Corrects the sine ratio for the zone's focus shift as seen from the exit pupil.
                // With a ratio of 1.002, a paraxial focus at 100, a zone focus at 99 and the pupil
                // at -20, the factor is 120/119 and the OSC about 0.0104.
                const double pupil = checked::Quotient(
                    paraxialBfl - exitPupil, intercept - exitPupil, "zone focus in the exit pupil");
                slot.osc[e] = checked::Finite(ratio * pupil - 1, "OSC");
            }
            slot.lsa[e] = focus;
            slot.tsa[e] = r.height - out.axisImageHeight;
            slot.slope[e] = angle;
            slot.intercept[e] = intercept;
            slot.vignetted[e] = r.vignetted;
            // Comes after every store of the zone, so the count never covers a half-written entry;
            // the lower half leaves it at 20.
            if (side > 0) slot.upperFilled = j;
        }
    }
}

ZonalTables TraceAllSlots(const Design& design, double bfl, FieldAngles field, bool keepGoing) {
    ZonalTables out;
    const double exitPupil = ExitPupilDistance(design, field);
    Kernel k(design);
    for (int slot = 1; slot <= kMaxWavelengths; ++slot) {
        if (!WavelengthSlotDefined(design, slot)) continue;
        k.UseIndexSlot(slot);
        ZonalTables::Slot& s = out.slot(slot);
        try {
            TraceSlot(design, k, bfl, exitPupil, slot == 1, out, s);
        } catch (const VoranError& e) {
            // Rethrows the original exception with its type intact, and the tables built so far
            // are dropped.
            if (!keepGoing) throw;
            s.failure = e.what();
            continue;
        }
        s.traced = true;
    }
    return out;
}

} // namespace

ZonalTables SphericalAberrationAllWL(const Design& design, double bfl, FieldAngles field) {
    return TraceAllSlots(design, bfl, field, false);
}

// Check `traced` as well as `upperFilled`: a slot that fails in the lower half has all 20 upper
// zones but is still untraced.
ZonalTables SphericalAberrationEachWL(const Design& design, double bfl, FieldAngles field) {
    return TraceAllSlots(design, bfl, field, true);
}

} // namespace voran
