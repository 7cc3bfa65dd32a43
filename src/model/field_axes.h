// The tangential and sagittal directions of a field point: the tangential
// one along the field's azimuth (the plane through the axis and the chief
// ray), the sagittal one across it, as unit vectors in the pupil's and the
// image's x, y. Every analysis that names its figures tangential and
// sagittal lays its pupil cuts and reads its image offsets along these.
#pragma once

#include <array>

#include "model/design.h"

namespace voran {

struct FieldAxes {
    // (x, y) of each direction; a field in the y-z plane (and the axis) has
    // exactly y and x, the axes every analysis had before it took a field
    // with an x angle.
    std::array<double, 2> tangential{0, 1}, sagittal{1, 0};
    bool alongY = true; // the two are exactly y and x

    // The point `across` along the sagittal and `along` along the
    // tangential direction, (x, y); exactly (across, along) when alongY.
    std::array<double, 2> Point(double across, double along) const {
        if (alongY) return {across, along};
        return {across * sagittal[0] + along * tangential[0],
                across * sagittal[1] + along * tangential[1]};
    }
    // The components of an offset (x, y) along each direction; exactly y
    // and x when alongY.
    double Tangential(double x, double y) const {
        return alongY ? y : x * tangential[0] + y * tangential[1];
    }
    double Sagittal(double x, double y) const {
        return alongY ? x : x * sagittal[0] + y * sagittal[1];
    }
};

// The axes of the field point at half-field angles `angleY` and `angleX`
// (radians) of an object at infinity: the tangential direction along
// (tan X, tan Y), the field's direction, turned to point up (or, on the x
// axis, to +x) so that a field and its opposite share the axes as the y
// field always has; the sagittal direction is the tangential one turned a
// quarter clockwise, so that the pair is the pupil's (x, y) turned. An X
// angle of 0 gives y and x exactly. A finite object's field point lies on
// the y axis: y and x whatever the angles.
FieldAxes FieldAxesOf(const Design& design, double angleY, double angleX);

// The name a caption gives a direction of the pupil or the image: "X" or "Y"
// where it lies along that axis (either way), else `oblique`.
const char* AxisName(const std::array<double, 2>& direction, const char* oblique);

// The angle between the axis and the chief direction of the field point at
// half-field angles `angleY` and `angleX` (degrees), in degrees: the other
// angle exactly where one of them is 0.
double FieldAngleDegrees(double angleY, double angleX);

} // namespace voran
