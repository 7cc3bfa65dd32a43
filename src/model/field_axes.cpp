/*
 * Gives the tangential and sagittal directions of a field, names a direction as X, Y or oblique,
 * and reduces two field angles to one.
 */
#include "model/field_axes.h"

#include <cmath>

#include "model/kernel.h"

namespace voran {

FieldAxes FieldAxesOf(const Design& d, double angleY, double angleX) {
    FieldAxes a;
    if (d.ObjectDistance != 0 || angleX == 0) return a;
    const auto dir = FieldDirection(angleY, angleX);
    const double h = std::hypot(dir[0], dir[1]);
    double tx = dir[0] / h, ty = dir[1] / h;
    // A direction and its opposite are one axis, so one of them is chosen: (-0.6, -0.8) becomes
    // (0.6, 0.8).
    if (ty < 0 || (ty == 0 && tx < 0)) tx = -tx, ty = -ty;
    a.alongY = false;
    a.tangential = {tx, ty};
    a.sagittal = {ty, -tx};
    return a;
}

const char* AxisName(const std::array<double, 2>& direction, const char* oblique) {
    if (direction[1] == 0) return "X";
    if (direction[0] == 0) return "Y";
    return oblique;
}

double FieldAngleDegrees(double angleY, double angleX) {
    if (angleX == 0) return angleY;
    if (angleY == 0) return angleX;
    const auto dir = FieldDirection(angleY * kRadiansPerDegree, angleX * kRadiansPerDegree);
    return std::atan2(std::hypot(dir[0], dir[1]), dir[2]) / kRadiansPerDegree;
}

} // namespace voran
