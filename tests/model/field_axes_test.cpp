// The tangential direction of a field point lies along (tan X, tan Y), the
// field's direction, and the sagittal one across it; a field in y (or on the
// axis, or of a finite object) keeps the pupil's own axes exactly.
#include "model/field_axes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/kernel.h"

namespace voran {
namespace {

TEST(FieldAxes, TangentialAlongTheFieldSagittalAcross) {
    struct Case {
        const char* name;
        double y, x;   // degrees
        double tx, ty; // the tangential direction expected
    };
    const double h = std::sqrt(0.5);
    const Case cases[] = {
        {"in X", 0, 3, 1, 0},
        {"in -X", 0, -3, 1, 0}, // an opposite field shares the axes, as in Y
        {"at 45 degrees", 2, 2, h, h},
        {"at -45 degrees", 2, -2, -h, h},
        {"opposite 45 degrees", -2, -2, h, h},
        {"nearly in X", 1e-9, 10, 1, 0},
    };
    const Design d;
    for (const Case& c : cases) {
        const FieldAxes a = FieldAxesOf(d, c.y * kRadiansPerDegree, c.x * kRadiansPerDegree);
        EXPECT_FALSE(a.alongY) << c.name;
        EXPECT_NEAR(a.tangential[0], c.tx, 1e-9) << c.name;
        EXPECT_NEAR(a.tangential[1], c.ty, 1e-9) << c.name;
        // The pupil's (x, y) turned: sagittal is tangential a quarter clockwise.
        EXPECT_EQ(a.sagittal[0], a.tangential[1]) << c.name;
        EXPECT_EQ(a.sagittal[1], -a.tangential[0]) << c.name;
        EXPECT_NEAR(std::hypot(a.tangential[0], a.tangential[1]), 1, 1e-15) << c.name;
        // The tangential direction is the chief ray's, across the axis.
        const double tanX = std::tan(c.x * kRadiansPerDegree);
        const double tanY = std::tan(c.y * kRadiansPerDegree);
        EXPECT_NEAR(a.tangential[0] * tanY - a.tangential[1] * tanX, 0, 1e-15) << c.name;
        // A point along the axes and its components back.
        const auto p = a.Point(2, 3);
        EXPECT_NEAR(a.Sagittal(p[0], p[1]), 2, 1e-15) << c.name;
        EXPECT_NEAR(a.Tangential(p[0], p[1]), 3, 1e-15) << c.name;
    }
}

TEST(FieldAxes, AFieldInYKeepsThePupilsAxesExactly) {
    Design d;
    for (const double y : {0.0, 0.5, -20.0}) {
        const FieldAxes a = FieldAxesOf(d, y * kRadiansPerDegree, 0);
        EXPECT_TRUE(a.alongY) << y;
        const auto p = a.Point(-0.0, 0.1);
        EXPECT_TRUE(std::signbit(p[0])) << "not even the sign of a zero changes";
        EXPECT_EQ(p[1], 0.1);
        EXPECT_EQ(a.Tangential(0.3, -0.7), -0.7);
        EXPECT_EQ(a.Sagittal(0.3, -0.7), 0.3);
    }
    // A finite object's field point lies on the y axis, whatever the angles say.
    d.ObjectDistance = -500;
    EXPECT_TRUE(FieldAxesOf(d, 0, 3 * kRadiansPerDegree).alongY);
}

// A caption names the axis a direction lies along, either way; the field
// angle is the chief direction's angle from the axis, tan² = tan² X + tan² Y.
TEST(FieldAxes, CaptionNamesAndFieldAngle) {
    const Design d;
    const double h = std::sqrt(0.5);
    EXPECT_STREQ(AxisName(FieldAxesOf(d, 0, 0).tangential, "T"), "Y");
    EXPECT_STREQ(AxisName(FieldAxesOf(d, 0, 0).sagittal, "S"), "X");
    const FieldAxes x = FieldAxesOf(d, 0, 0.5 * kRadiansPerDegree);
    EXPECT_STREQ(AxisName(x.tangential, "T"), "X");
    EXPECT_STREQ(AxisName(x.sagittal, "S"), "Y");
    EXPECT_STREQ(AxisName({h, h}, "T"), "T");
    EXPECT_STREQ(AxisName({-h, h}, "S"), "S");

    struct Case {
        double y, x, angle; // degrees
    };
    const double t = std::atan(std::tan(0.5 * kRadiansPerDegree) * h) / kRadiansPerDegree;
    const Case cases[] = {
        {0.5, 0, 0.5}, {0, 0.5, 0.5}, {-3, 0, -3}, {t, t, 0.5}, {30, 30, 39.2315204836}};
    for (const Case& c : cases)
        EXPECT_NEAR(FieldAngleDegrees(c.y, c.x), c.angle, 1e-9) << c.y << " " << c.x;
    EXPECT_EQ(FieldAngleDegrees(0, 0.5), 0.5) << "a typed angle as it stands";
}

} // namespace
} // namespace voran
