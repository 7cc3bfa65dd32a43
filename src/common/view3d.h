// Views of 3-D pictures: a rotation by three angles about the coordinate
// axes in a given order, and the orthographic projection that drops depth.
// The axis rotations turn the frame, not the point: Rx(a) has rows
// (1, 0, 0), (0, cos a, sin a), (0, -sin a, cos a).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace voran {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>; // rows

enum class Axis { X, Y, Z };

inline Mat3 AxisRotation(Axis axis, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    switch (axis) {
    case Axis::X: return {{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
    case Axis::Y: return {{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
    case Axis::Z: break;
    }
    return {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
}

inline Mat3 operator*(const Mat3& a, const Mat3& b) {
    Mat3 m{};
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            m[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
    return m;
}

inline Vec3 operator*(const Mat3& m, const Vec3& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// The turn about order[0] by angles[0] first, then order[1], then order[2]:
// R(order[2]) R(order[1]) R(order[0]); {X, Y, Z} gives Rz Ry Rx. Radians.
inline Mat3 ViewRotation(const std::array<Axis, 3>& order, const std::array<double, 3>& angles) {
    return AxisRotation(order[2], angles[2]) *
           (AxisRotation(order[1], angles[1]) * AxisRotation(order[0], angles[0]));
}

// Orthographic projection of a rotated point: (x', y'), depth dropped.
inline std::array<double, 2> ProjectOrthographic(const Vec3& rotated) {
    return {rotated[0], rotated[1]};
}

// One four-cornered facet of a surface seen in a view: the cell (row,
// column) it stands for, its projected corners in painting order and its
// colour (an RGB value, red in the low byte). Surfaces are painted facet by
// facet in their given order, a later facet covering an earlier one.
struct ViewFacet {
    int row, column;
    std::array<std::array<double, 2>, 4> corners;
    std::int32_t colour;
};

} // namespace voran
