// Ray-intercept fans of one field point: for every defined wavelength slot,
// 21 rays across the entrance pupil along the field's direction (tangential)
// and across it (sagittal), y and x for a field in y, each landing read
// along its fan's direction and measured from where the chief ray of slot 1
// lands. A result of its own: the spherical-aberration tables are not
// touched.
#pragma once

#include <array>

#include "model/design.h"
#include "model/field_axes.h"
#include "model/first_order.h"

namespace voran {

// Entries of a fan: 0 the centre (a copy of 11), 1..10 the pupil points
// +0.1 .. +1.0 of the beam radius, 11 the centre, 12..21 -0.1 .. -1.0.
constexpr int kFanEntries = 22;

struct RayFan {
    std::array<double, kFanEntries> value{}; // landing minus the reference, mm
    // Each ray's own flag: outside a half-diameter by more than 0.5 mm, or
    // inside an obstruction screen, at some surface (it is traced on).
    std::array<bool, kFanEntries> vignetted{};
};

struct RayFanSettings {
    // At infinity the half-field angles, radians; for a finite object fieldY
    // is the object height, mm, and fieldX is not used.
    double fieldY = 0, fieldX = 0;
    float bfl = 0;          // last vertex to the image surface, mm; 0 is the vertex plane
    double imageRadius = 0; // radius of the image surface, mm; 0 is flat
};

struct RayFanResult {
    std::array<bool, kMaxWavelengths> defined{}; // slot 1 always
    // Per slot; an undefined slot's fans are 0.
    std::array<RayFan, kMaxWavelengths> tangential{}, sagittal{};
    // The reference: slot 1's chief ray on the image, mm, read across
    // (chiefX) and along (chiefY) the field's direction: its x and y for a
    // field in y.
    double chiefX = 0, chiefY = 0;
    FieldAxes axes; // the pupil directions the two fans run along
};

// Traces the fans of one field point, without iterating the chief ray onto
// the stop. Throws RayError or MathError when a ray fails; `d` is never
// changed.
RayFanResult ComputeRayFans(const Design& d, const RayFanSettings& s);

// The window's three field points, on axis, 0.7 of the field and the full
// field, from the lens-data window's angles (degrees) or the design's object
// height; all three or an error.
std::array<RayFanResult, 3> ComputeRayFanColumns(const Design& d, FieldAngles angles, float bfl,
                                                 double imageRadius);

} // namespace voran
