/*
 * Checks the ray-tracing kernel and the pupil grid against results worked out by hand. A Kernel is
 * built on a Design and keeps its working values in public fields: a test sets the ray and the
 * current surface's data, calls one step and reads the result from the same fields. Whatever a
 * step leaves there is the input of the next, so tests set the ray again between cases and carry
 * over just what they mean to keep. At a tilted surface the order is enter the frame, refract,
 * leave the frame. The later tests trace whole designs, where the kernel runs these steps itself.
 */
#include "model/kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "model/pupil_grid.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::MakeDesign;
using test::Srf;

// Sets the position and the direction, whose three cosines the caller gives as a unit vector, such
// as 0.6, 0, 0.8. The surface data in the Cur fields stay as they are.
void SetRay(Kernel& k, double x, double y, double z, double l, double m, double n) {
    k.RayX = x, k.RayY = y, k.RayZ = z, k.RayL = l, k.RayM = m, k.RayN = n;
}

// The square of the length, without a root, which is enough to compare with 1.
double DirectionNorm(const Kernel& k) {
    return k.RayL * k.RayL + k.RayM * k.RayM + k.RayN * k.RayN;
}

// ---------------------------------------------------------------- frames

TEST(KernelFrames, DecenterOnlyShiftsTheRayForEveryOrder) {
    // Without a tilt the order of shift and rotation cannot matter, so all four give x = 1 - (-1)
    // = 2 and y = 1 - 2.5 = -1.5.
    for (float order : {0.0f, 1.0f, 2.0f, 3.0f}) {
        auto d = std::make_unique<Design>();
        d->SurfaceCount = 1;
        d->DecenterY[1] = 2.5f;
        d->DecenterX[1] = -1.0f;
        d->TiltOrder[1] = order;
        Kernel k(*d);
        SetRay(k, 1, 1, 3, 0.6, 0, 0.8);
        k.CurDistance = 10;
        k.EnterSurfaceFrame(1);
        EXPECT_DOUBLE_EQ(k.RayX, 2.0) << order;
        EXPECT_DOUBLE_EQ(k.RayY, -1.5) << order;
        // The distance of 10 to the surface is not taken off here; z still counts from the
        // previous vertex, and the refraction step makes the transfer.
        EXPECT_DOUBLE_EQ(k.RayZ, 3.0);
        EXPECT_DOUBLE_EQ(k.RayL, 0.6);
        EXPECT_DOUBLE_EQ(k.RayN, 0.8);
    }
}

TEST(KernelFrames, TiltRotatesAboutTheVertex) {
    auto d = std::make_unique<Design>();
    d->SurfaceCount = 1;
    d->TraceTiltA[1] = 0.1;
    Kernel k(*d);
    SetRay(k, 0, 0, 0, 0, 0, 1);
    k.CurDistance = 10;
    k.EnterSurfaceFrame(1);
    // Seen from the vertex the ray starts at z = -10. Turned by 0.1 that is y = -10 sin 0.1 and z
    // = -10 cos 0.1, and then the 10 is added back so that z again counts from the previous
    // vertex.
    EXPECT_NEAR(k.RayY, -10 * std::sin(0.1), 1e-15);
    EXPECT_NEAR(k.RayZ, 10 - 10 * std::cos(0.1), 1e-14);
    EXPECT_NEAR(k.RayM, std::sin(0.1), 1e-15);
    EXPECT_NEAR(k.RayN, std::cos(0.1), 1e-15);
    EXPECT_EQ(k.RayX, 0.0);
    EXPECT_EQ(k.RayL, 0.0);
}

TEST(KernelFrames, OrderOneRotatesAboutTheShiftedVertexOrderTwoShiftsInTheRotatedFrame) {
    auto d = std::make_unique<Design>();
    d->SurfaceCount = 2;
    for (int i : {1, 2}) {
        d->DecenterY[i] = 1.0f;
        d->TraceTiltA[i] = 0.1;
    }
    d->TiltOrder[1] = 1;
    d->TiltOrder[2] = 2;
    Kernel k(*d);
    SetRay(k, 0, 0, 0, 0, 0, 1);
    k.CurDistance = 0;
    k.EnterSurfaceFrame(1);
    // Order 1 shifts first: y = -1 is then turned with the frame and becomes -cos 0.1, with sin
    // 0.1 along z.
    EXPECT_NEAR(k.RayY, -std::cos(0.1), 1e-15);
    EXPECT_NEAR(k.RayZ, std::sin(0.1), 1e-15);
    SetRay(k, 0, 0, 0, 0, 0, 1);
    // Order 2 turns first, which leaves a point on the vertex where it is, and then shifts along
    // the turned axes, so y is exactly -1 and z stays 0. The distance of 0 is still set from the
    // case above.
    k.EnterSurfaceFrame(2);
    EXPECT_NEAR(k.RayY, -1.0, 1e-15);
    EXPECT_NEAR(k.RayZ, 0.0, 1e-15);
    EXPECT_NEAR(k.RayM, std::sin(0.1), 1e-15);
}

TEST(KernelFrames, OrderZeroBehavesAsOneAndUnknownOrdersLeaveTheRay) {
    auto d = std::make_unique<Design>();
    d->SurfaceCount = 3;
    for (int i : {1, 2, 3}) {
        d->DecenterX[i] = 0.5f;
        d->TraceTiltA[i] = 0.05;
        d->TraceTiltB[i] = -0.07;
    }
    d->TiltOrder[1] = 0;
    d->TiltOrder[2] = 1;
    // 7 is an order the frame code does not know; both entering and leaving must then do nothing,
    // even with a shift and tilts present.
    d->TiltOrder[3] = 7;
    Kernel k(*d);
    double got[3][6];
    for (int i : {1, 2, 3}) {
        // The third cosine is sqrt(0.95) because 0.1 squared plus 0.2 squared is 0.05.
        SetRay(k, 0.3, -0.2, 4, 0.1, 0.2, std::sqrt(0.95));
        k.CurDistance = 6;
        k.EnterSurfaceFrame(i);
        k.LeaveSurfaceFrame(i);
        double r[6] = {k.RayX, k.RayY, k.RayZ, k.RayL, k.RayM, k.RayN};
        std::copy(r, r + 6, got[i - 1]);
    }
    // Compared bit for bit: order 0 has to take the same path as order 1, not just come close.
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ(got[0][j], got[1][j]);
    const double unchanged[6] = {0.3, -0.2, 4, 0.1, 0.2, std::sqrt(0.95)};
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ(got[2][j], unchanged[j]);
}

TEST(KernelFrames, TiltedFlatMirrorReturnsTheBeamToTheFollowingAxis) {
    // Leaving the frame turns on by the same angle and not back. The ray enters with M = sin a,
    // the mirror makes it -sin a, and the second turn brings it to 0, so the axis after the mirror
    // follows the reflected beam.
    const double a = 0.2;
    auto d = MakeDesign({Srf{0, 0, 50, -1}});
    d->TraceTiltA[1] = a;
    Kernel k(*d);
    SetRay(k, 0, 0, 0, 0, 0, 1);
    k.CurDistance = 0;
    k.EnterSurfaceFrame(1);
    EXPECT_NEAR(k.RayM, std::sin(a), 1e-15);
    EXPECT_NEAR(k.RayN, std::cos(a), 1e-15);
    // The frame steps move the ray alone, so the radius and the indices that RefractSphere reads
    // are set by hand. Index -1 after the surface makes it a mirror.
    k.CurRadius = 0, k.CurIndexBefore = 1, k.CurIndexAfter = -1;
    k.RefractSphere();
    EXPECT_NEAR(k.RayM, -std::sin(a), 1e-15);
    EXPECT_NEAR(k.RayN, std::cos(a), 1e-15);
    k.LeaveSurfaceFrame(1);
    EXPECT_NEAR(k.RayL, 0, 1e-15);
    EXPECT_NEAR(k.RayM, 0, 1e-15);
    EXPECT_NEAR(k.RayN, 1, 1e-15);
}

TEST(KernelFrames, ImageFrameOfAHundredSurfacesIsElement101) {
    auto d = std::make_unique<Design>();
    // The image plane's shift is kept one element past the last surface, so even a full design of
    // 100 needs element 101.
    d->SurfaceCount = 100;
    d->DecenterY[101] = 3.0f;
    Kernel k(*d);
    SetRay(k, 0, 0, 0, 0, 0, 1);
    k.EnterImageFrame();
    EXPECT_EQ(k.RayY, -3.0);
    // An element outside the arrays is reported as an IndexError.
    EXPECT_THROW(k.EnterSurfaceFrame(126), IndexError);
}

// ---------------------------------------------------------------- refraction

TEST(KernelRefraction, PlaneWithEqualIndicesOnlyTransfers) {
    auto d = std::make_unique<Design>();
    Kernel k(*d);
    SetRay(k, 1, 2, 3, 0.6, 0, 0.8);
    k.CurRadius = 0, k.CurDistance = 7, k.CurIndexBefore = k.CurIndexAfter = 1.5;
    k.RefractSphere();
    // From z = 3 to the plane at 7 there are 4 to go, and x grows by 0.6 / 0.8 = 0.75 for each,
    // which gives 1 + 3 = 4. Afterwards z counts from the new vertex and is 0.
    EXPECT_NEAR(k.RayX, 1 + 4 * 0.75, 1e-14);
    EXPECT_EQ(k.RayY, 2.0);
    EXPECT_EQ(k.RayZ, 0.0);
    EXPECT_EQ(k.RayL, 0.6);
    EXPECT_EQ(k.RayN, 0.8);
}

TEST(KernelRefraction, AxialRayStaysOnTheAxis) {
    auto d = std::make_unique<Design>();
    Kernel k(*d);
    // Radius 0 stands for a plane, and index -1 for a mirror.
    for (double r : {100.0, -35.0, 0.0})
        for (double n2 : {1.5, -1.0, 1.9}) {
            SetRay(k, 0, 0, 0, 0, 0, 1);
            k.CurRadius = r, k.CurDistance = 5, k.CurIndexBefore = 1, k.CurIndexAfter = n2;
            k.RefractSphere();
            EXPECT_EQ(k.RayX, 0.0);
            EXPECT_EQ(k.RayY, 0.0);
            // N stays +1 even at the mirror, since the stored direction of a reflected ray is the
            // reverse of the way it travels.
            EXPECT_EQ(k.RayN, 1.0);
        }
}

TEST(KernelRefraction, SphereRefractsAndReflectsAsWorkedOut) {
    auto d = std::make_unique<Design>();
    Kernel k(*d);
    // Glass sphere R = 100, n 1 -> 1.5: the paraxial focus is n'R/(n'-n) = 300.
    SetRay(k, 0, 10, 0, 0, 0, 1);
    k.CurRadius = 100, k.CurDistance = 0, k.CurIndexBefore = 1, k.CurIndexAfter = 1.5;
    k.RefractSphere();
    // The sag at height 10 is 100 - sqrt(10000 - 100) = 0.501256.
    EXPECT_NEAR(k.RayZ, 0.501256, 1e-6);
    EXPECT_NEAR(k.RayM, -0.0334450, 1e-7);
    EXPECT_NEAR(k.RayN, 0.9994406, 1e-7);
    EXPECT_NEAR(DirectionNorm(k), 1, 1e-15);
    // The crossing lies slightly short of the paraxial 300 because a sphere bends a ray at height
    // 10 more strongly.
    EXPECT_NEAR(k.RayZ + k.RayY * k.RayN / -k.RayM, 299.33, 0.005);

    // Mirror R = -200: the stored direction is the reverse of the physical one.
    SetRay(k, 0, 10, 0, 0, 0, 1);
    // The distance of 0 carries over from the refraction above; the radius and the indices are
    // new.
    k.CurRadius = -200, k.CurIndexBefore = 1, k.CurIndexAfter = -1;
    k.RefractSphere();
    EXPECT_NEAR(k.RayZ, -0.250156, 1e-6);
    EXPECT_NEAR(k.RayM, 0.0998749, 1e-7);
    EXPECT_NEAR(k.RayN, 0.995, 1e-12);
    EXPECT_NEAR(DirectionNorm(k), 1, 1e-15);
    // The paraxial focus of the mirror is at R / 2 = -100, and the marginal ray crosses a little
    // nearer, at -99.875. The crossing is found by running back along the stored direction.
    EXPECT_NEAR(k.RayZ - k.RayY * k.RayN / k.RayM, -99.875, 0.0005);
}

TEST(KernelRefraction, ParaboloidFocusesAParallelBeamToOnePoint) {
    auto d = std::make_unique<Design>();
    Kernel k(*d);
    // A paraboloid, conic -1, has no spherical aberration: the crossing is at R / 2 = -100 for
    // every height, where the sphere above missed it at height 10.
    for (double h = 1; h <= 60; h += 3.7) {
        // The azimuths bring in x as well as y. None of them has a cosine of 0, so M is not 0 when
        // it is divided by below.
        for (double phi : {0.0, 0.7, 2.0}) {
            SetRay(k, h * std::sin(phi), h * std::cos(phi), 0, 0, 0, 1);
            k.CurRadius = -200, k.CurDistance = 0, k.CurConic = -1;
            k.CurA4 = k.CurA6 = k.CurA8 = 0;
            k.CurIndexBefore = 1, k.CurIndexAfter = -1;
            k.RefractAsphere();
            EXPECT_NEAR(DirectionNorm(k), 1, 1e-14);
            // Where the (stored, reversed) ray crosses the axis, and that it does.
            const double t = -k.RayY / k.RayM;
            EXPECT_NEAR(k.RayX + t * k.RayL, 0, 1e-9);
            EXPECT_NEAR(k.RayZ + t * k.RayN, -100, 1e-9) << h;
        }
    }
}

TEST(KernelRefraction, AsphereWithoutConicOrTermsIsTheSphere) {
    auto d = std::make_unique<Design>();
    Kernel a(*d), s(*d);
    // Both kernels get the same ray and surface, so a difference can come from the two refraction
    // methods alone. 1 - 0.0125 under the root makes the direction a unit vector.
    for (Kernel* k : {&a, &s}) {
        SetRay(*k, 3, 12, 1, 0.05, -0.1, std::sqrt(1 - 0.0125));
        k->CurRadius = -80, k->CurDistance = 4, k->CurIndexBefore = 1.2, k->CurIndexAfter = 1.7;
        k->CurConic = 0, k->CurA4 = k->CurA6 = k->CurA8 = 0;
    }
    a.RefractAsphere();
    s.RefractSphere();
    // Positions are compared to 1e-10 and not exactly, because the asphere finds its intersection
    // by iteration and the sphere by a formula.
    EXPECT_NEAR(a.RayX, s.RayX, 1e-10);
    EXPECT_NEAR(a.RayY, s.RayY, 1e-10);
    EXPECT_NEAR(a.RayZ, s.RayZ, 1e-10);
    EXPECT_NEAR(a.RayL, s.RayL, 1e-12);
    EXPECT_NEAR(a.RayM, s.RayM, 1e-12);
    EXPECT_NEAR(a.RayN, s.RayN, 1e-12);
}

TEST(KernelRefraction, FailuresAreReportedAtTheirSurface) {
    auto d = std::make_unique<Design>();
    Kernel k(*d);
    // The number the errors report as their surface.
    k.CurSurface = 3;
    // A ray that passes beside a small sphere.
    SetRay(k, 0, 30, 0, 0, 0, 1);
    // The ray runs at height 30 past a sphere of radius 10. The negative discriminant can still be
    // read from the kernel after the throw.
    k.CurRadius = 10, k.CurDistance = 0, k.CurIndexBefore = 1, k.CurIndexAfter = 1.5;
    try {
        k.RefractSphere();
        FAIL();
    } catch (const RayError& e) {
        EXPECT_EQ(e.kind(), RayFailure::NoIntersection);
        EXPECT_EQ(e.surface(), 3);
        EXPECT_LT(k.SphereDiscriminant, 0);
    }
    // From glass into air at a steep angle: total internal reflection.
    SetRay(k, 0, 0, 0, 0, 0.8, 0.6);
    // The sine of the angle in glass is 0.8, and 1.5 times 0.8 is 1.2, above 1, so no refracted
    // ray exists.
    k.CurRadius = 0, k.CurIndexBefore = 1.5, k.CurIndexAfter = 1;
    try {
        k.RefractSphere();
        FAIL();
    } catch (const RayError& e) {
        EXPECT_EQ(e.kind(), RayFailure::TotalInternalReflection);
        EXPECT_LT(k.RefractionRadicand, 0);
    }
    // The ray is set again because the failed step may have moved it. The same plane then goes
    // through the asphere code, which keeps its radicand in a field of its own.
    SetRay(k, 0, 0, 0, 0, 0.8, 0.6);
    k.CurConic = 0, k.CurA4 = k.CurA6 = k.CurA8 = 0;
    EXPECT_THROW(k.RefractAsphere(), RayError);
    EXPECT_LT(k.AsphereRadicand, 0);
    // Beyond the rim of a conic.
    SetRay(k, 0, 150, 0, 0, 0, 1);
    // With conic 0 and radius 100 the surface ends at height 100, and the ray is at 150.
    k.CurRadius = 100, k.CurConic = 0, k.CurIndexBefore = 1, k.CurIndexAfter = 1.5;
    EXPECT_THROW(k.RefractAsphere(), RayError);
    // A ray along the vertex plane cannot reach it.
    SetRay(k, 0, 0, 0, 0, 1, 0);
    EXPECT_THROW(k.RefractSphere(), MathError);
    // Index 0 after the surface.
    SetRay(k, 0, 0, 0, 0, 0, 1);
    k.CurIndexAfter = 0;
    EXPECT_THROW(k.RefractSphere(), MathError);
}

TEST(KernelRefraction, PathologicalAsphereEndsWithNoConvergence) {
    // A steep, wavy polynomial met by a nearly axial ray: Newton cycles
    // instead of closing in, in the vector and in the meridional step alike.
    auto d = std::make_unique<Design>();
    Kernel k(*d);
    const double m = 0.066, y0 = 9, a4 = -0.0243, a6 = 0.001;
    SetRay(k, 0, y0, 0, 0, m, std::sqrt(1 - m * m));
    // With radius 0 and conic 0 the base is a plane, and the polynomial terms alone shape the
    // surface.
    k.CurRadius = 0, k.CurDistance = 0, k.CurConic = 0;
    k.CurA4 = a4, k.CurA6 = a6, k.CurA8 = 0;
    k.CurIndexBefore = 1, k.CurIndexAfter = 1.5;
    k.CurSurface = 2;
    try {
        k.RefractAsphere();
        FAIL() << "converged at y " << k.RayY;
    } catch (const RayError& e) {
        EXPECT_EQ(e.kind(), RayFailure::NoConvergence);
        EXPECT_EQ(e.surface(), 2);
    }
    // The same case for the meridional step, which takes the ray as Q and the angle U and has
    // polynomial fields of its own, while radius and conic are still those set above.
    k.MerQ = y0, k.MerU = std::asin(m), k.MerA4 = a4, k.MerA6 = a6, k.MerA8 = 0;
    try {
        k.MeridionalAsphereStep();
        FAIL();
    } catch (const RayError& e) {
        EXPECT_EQ(e.kind(), RayFailure::NoConvergence);
    }
}

// ---------------------------------------------------------------- meridional

struct MerCase {
    double q, u;
};

TEST(KernelMeridional, AxialRayStaysOnTheAxis) {
    auto d = std::make_unique<Design>();
    Kernel k(*d);
    k.MerQ = 0, k.MerU = 0, k.CurRadius = 57, k.CurDistance = 12;
    k.CurIndexBefore = 1, k.CurIndexAfter = 1.6;
    k.MeridionalSphereStep();
    EXPECT_EQ(k.MerQ, 0.0);
    EXPECT_EQ(k.MerU, 0.0);
}

TEST(KernelMeridional, StepsGiveTheWorkedValues) {
    auto d = std::make_unique<Design>();
    Kernel k(*d);
    // Paraxial ray at R = 100, n 1 -> 1.5: focus at n'R/(n'-n) = 300.
    k.MerQ = 0.01, k.MerU = 0, k.CurRadius = 100, k.CurDistance = 0;
    k.CurIndexBefore = 1, k.CurIndexAfter = 1.5;
    k.MeridionalSphereStep();
    // The ray at height 0.01 heads for a focus at 300, so U' is -0.01 / 300 = -3.3333e-5.
    EXPECT_NEAR(k.MerUPrime, -3.333333e-5, 1e-11);
    EXPECT_NEAR(k.MerQNext, 0.01, 1e-9);
    // Q is the distance from the vertex to the ray, measured at right angles to the ray, so
    // dividing it by the sine of the angle gives where the ray crosses the axis.
    EXPECT_NEAR(-k.MerQNext / std::sin(k.MerUPrime), 300, 1e-3);

    // The mirror R = -200 at height 10: sphere 99.875, paraboloid exactly 100.
    k.MerQ = 10, k.MerU = 0, k.CurRadius = -200, k.CurIndexAfter = -1;
    k.MeridionalSphereStep();
    EXPECT_NEAR(-k.MerQNext / std::sin(k.MerUPrime), -99.875, 5e-4);
    // Q and U are given again because a step replaces them with the values for the next surface.
    // Radius -200 and the indices 1 and -1 stay from the sphere.
    k.MerQ = 10, k.MerU = 0, k.CurConic = -1, k.MerA4 = k.MerA6 = k.MerA8 = 0;
    k.MeridionalAsphereStep();
    EXPECT_NEAR(-k.MerQNext / std::sin(k.MerUPrime), -100, 1e-9);
    // The asphere step also leaves the height of the intersection in RayY.
    EXPECT_NEAR(k.RayY, 10, 1e-9);

    // An oblique ray with a transfer of 5: sphere and K = 0 asphere agree.
    for (bool asphere : {false, true}) {
        k.MerQ = 10, k.MerU = 0.05, k.CurRadius = 100, k.CurDistance = 5;
        k.CurIndexBefore = 1, k.CurIndexAfter = 1.5, k.CurConic = 0;
        asphere ? k.MeridionalAsphereStep() : k.MeridionalSphereStep();
        EXPECT_NEAR(k.MerUPrime, -0.000393740, 1e-9) << asphere;
        EXPECT_NEAR(k.MerQNext, 10.037985, 1e-6) << asphere;
        // Here the distance is the one after the surface: Q for the next vertex is Q' + 5 sin U',
        // that is 10.037985 - 5 * 0.00039374 = 10.036016. RefractSphere, in contrast, uses its
        // distance to reach the surface.
        EXPECT_NEAR(k.MerQ, 10.036017, 1e-6) << asphere;
        EXPECT_EQ(k.MerU, k.MerUPrime);
    }
}

TEST(KernelMeridional, FailuresAreTyped) {
    auto d = std::make_unique<Design>();
    Kernel k(*d);
    k.MerQ = 20, k.MerU = 0, k.CurRadius = 10, k.CurIndexBefore = 1, k.CurIndexAfter = 1.5;
    EXPECT_THROW(k.MeridionalSphereStep(), RayError); // misses
    // Q = 8 on a radius of 10 gives a sine of 0.8 inside the glass, and 1.5 times 0.8 exceeds 1.
    k.MerQ = 8, k.CurIndexBefore = 1.5, k.CurIndexAfter = 1;
    try {
        k.MeridionalSphereStep();
        FAIL();
    } catch (const RayError& e) {
        EXPECT_EQ(e.kind(), RayFailure::TotalInternalReflection);
    }
    // Unlike RefractSphere, this step does not take radius 0 for a plane and ends with a
    // MathError.
    k.CurRadius = 0;
    EXPECT_THROW(k.MeridionalSphereStep(), MathError);
    k.MerQ = 150, k.CurRadius = 100, k.CurConic = 0, k.CurIndexBefore = 1, k.CurIndexAfter = 1.5;
    EXPECT_THROW(k.MeridionalAsphereStep(), RayError); // beyond the conic
}

// The Q-U trace and the vector trace agree on a meridional ray through a
// real lens, and both find the lens's paraxial focus.
TEST(KernelMeridional, AgreesWithTheVectorTraceThroughATriplet) {
    auto d = test::CookeTriplet();
    const int n = d->SurfaceCount;
    Kernel k(*d);
    const double h = 5;
    k.MerQ = h, k.MerU = 0;
    for (int i = 1; i <= n; ++i) {
        // The thickness behind surface i goes in together with its radius, since the meridional
        // step transfers after refracting.
        k.CurRadius = d->Radius[i], k.CurDistance = d->Thickness[i];
        // Before the first surface the ray is in air; from then on the index before a surface is
        // the one behind its predecessor.
        k.CurIndexBefore = i == 1 ? 1 : d->SurfaceIndexWL1[i - 1];
        k.CurIndexAfter = d->SurfaceIndexWL1[i];
        k.MeridionalSphereStep();
    }
    // Taken from MerQNext, which still belongs to the last vertex; MerQ has already been carried
    // on by the last thickness.
    const double merIntercept = -k.MerQNext / std::sin(k.MerUPrime);

    RayTraceOptions opt;
    // With the image plane at the last vertex, the vector trace measures its crossing from the
    // same point as the Q-U trace.
    opt.imageDistance = 0;
    k.TraceRayToImage(0, h, opt);
    const double vecIntercept = k.RayZ - k.RayY * k.RayN / k.RayM;
    EXPECT_NEAR(merIntercept, vecIntercept, 1e-9);
    // Guards against the two traces agreeing on a meaningless value near 0.
    EXPECT_GT(merIntercept, 30);
}

// ---------------------------------------------------------------- whole system

TEST(KernelSystem, CentredAxialChiefRayLandsOnTheAxis) {
    auto d = test::CookeTriplet();
    d->StartDirN = 1;
    d->ReferenceBfl = 42;
    Kernel k(*d);
    k.TraceSystemRay();
    EXPECT_EQ(k.RayX, 0.0);
    EXPECT_EQ(k.RayY, 0.0);
}

TEST(KernelSystem, VignettingMarginsAndObstructions) {
    // Plane surfaces in air: rays go straight, so rho is the start height.
    auto d = MakeDesign({Srf{0, 10, 25, 1}, Srf{0, 10, 20, 1, 4}});
    // The trace goes on past a clip unless stopAtClip is set, which is why even the clipped rays
    // have a landing height to check.
    RayTraceOptions opt;
    opt.imageDistance = 5;
    Kernel k(*d);
    struct Case {
        double y;
        float vignetted;
    } cases[] = {{25.05, 0}, {25.15, 1}, {19.9, 1}, {20.5, 0}, {24.0, 0}};
    // Surface 1 clips beyond 25 + 0.1; the obstruction (half-diameter 20) inside 20.
    for (const auto& c : cases) {
        // A height of 25.05 passes inside 25.1 and 25.15 does not; 19.9 is caught by the
        // obstruction, while 20.5 and 24 go by between the two.
        k.TraceRayToImage(0, c.y, opt);
        EXPECT_EQ(k.RayVignetted, c.vignetted) << c.y;
        EXPECT_NEAR(k.RayY, c.y, 1e-12) << "a vignetted ray still lands";
    }
}

TEST(KernelSystem, TiltedMirrorFramesFollowTheReflectedBeam) {
    // A concave mirror tilted in x-z: the chief ray reflected at the vertex
    // becomes the axis of the following frame, so it lands at the centre of
    // the image plane whatever the distance.
    auto d = MakeDesign({Srf{-400, 0, 50, -1}});
    // The tilt is kept twice with opposite signs. It is TraceTiltB that turns the frame, so a test
    // that fills the design directly has to set both.
    d->TiltB[1] = -0.2;
    d->TraceTiltB[1] = 0.2;
    Kernel k(*d);
    RayTraceOptions opt;
    // The focus is at -200, so the distances lie before, at and behind it; a chief ray off the
    // axis would show at one of them at least.
    for (double dist : {-100.0, -200.0, -350.0}) {
        opt.imageDistance = dist;
        k.TraceRayToImage(0, 0, opt);
        EXPECT_NEAR(k.RayX, 0, 1e-12);
        EXPECT_NEAR(k.RayY, 0, 1e-12);
    }
    // A ray beside the chief ray, in the plane across the tilt, meets it at
    // the sagittal focus of the tilted mirror, f / cos(tilt).
    opt.imageDistance = -200 / std::cos(0.2);
    k.TraceRayToImage(0, 1, opt);
    EXPECT_NEAR(k.RayY, 0, 1e-4);
    opt.imageDistance = -200;
    k.TraceRayToImage(0, 1, opt);
    // 200 / cos 0.2 is 204.07, so at 200 a ray that started at height 1 is still about 1 - 200 /
    // 204.07 = 0.02 off the axis.
    EXPECT_GT(k.RayY, 0.015);
}

TEST(KernelSystem, FiniteObjectStartsAtTheObjectPoint) {
    auto d = MakeDesign({Srf{0, 0, 50, 1}});
    d->ObjectDistance = 1000;
    d->ObjectHeight = 10;
    d->EntrancePupilPos = 0;
    Kernel k(*d);
    RayTraceOptions opt;
    opt.imageDistance = 1000; // the plane just transfers; the ray keeps going straight
    // The pupil point 0, 0 lies at the vertex, so the ray goes from the object point through the
    // middle of the surface.
    k.TraceRayToImage(0, 0, opt);
    // Straight line from (y=10, z=-1000) through the vertex lands at y = -10.
    EXPECT_NEAR(k.RayY, -10, 1e-12);
}

TEST(KernelSystem, EntrancePupilBeforeTheFirstSurface) {
    auto d = MakeDesign({Srf{0, 0, 50, 1}});
    d->EntrancePupilPos = 100;
    Kernel k(*d);
    RayTraceOptions opt;
    opt.fieldM = std::sin(0.01), opt.fieldN = std::cos(0.01);
    opt.imageDistance = 50;
    k.TraceRayToImage(0, 0, opt);
    // The ray starts on the axis 100 before the surface and travels another 50 to the image, 150
    // in all.
    EXPECT_NEAR(k.RayY, 150 * std::tan(0.01), 1e-12);
}

TEST(KernelSystem, SkippedSurfaceTypeDoesNothing) {
    auto d = MakeDesign({Srf{50, 10, 50, 1.5}, Srf{-50, 0, 50, 1}});
    // Type 0 takes a surface out of the trace: with radii of 50 and glass between them the ray
    // would be bent, yet it lands at its starting height of 3.
    d->SurfaceType[1] = 0;
    d->SurfaceType[2] = 0;
    Kernel k(*d);
    RayTraceOptions opt;
    opt.imageDistance = 20;
    k.TraceRayToImage(0, 3, opt);
    EXPECT_NEAR(k.RayY, 3, 1e-12);
}

TEST(KernelSystem, ARayThatMissesEndsTheTrace) {
    auto d = MakeDesign({Srf{10, 5, 50, 1.5}, Srf{-10, 0, 50, 1}});
    Kernel k(*d);
    RayTraceOptions opt;
    opt.imageDistance = 20;
    try {
        // Height 12 is well inside the half-diameter of 50 but outside the sphere of radius 10, so
        // the ray fails for want of an intersection and not at the rim.
        k.TraceRayToImage(0, 12, opt);
        FAIL();
    } catch (const RayError& e) {
        EXPECT_EQ(e.kind(), RayFailure::NoIntersection);
        EXPECT_EQ(e.surface(), 1);
    }
}

// ---------------------------------------------------------------- pupil grid

TEST(PupilGridTest, SmallGridInItsOrder) {
    auto d = std::make_unique<Design>();
    d->EntranceBeamRadius = 5; // from 5 mm up the tolerances stand as written
    PupilGrid g;
    // Density 2 divides the radius of 5 into steps of 2.5. The row on the axis is set at y = 0.05
    // instead of 0.
    g.GridDensity = 2;
    BuildPupilGrid(g, *d);
    // (5, 0.05) is kept, as 25.0025 <= 25.1; (5, 2.5) is not.
    const double expect[9][2] = {{0, 5},    {0, 2.5},  {2.5, 2.5},  {0, 0.05}, {2.5, 0.05},
                                 {5, 0.05}, {0, -2.5}, {2.5, -2.5}, {0, -5}};
    ASSERT_EQ(g.count(), 9);
    // Points are numbered from 1, and element 0 stays at zero.
    EXPECT_EQ(g.PupilGridX[0], 0.0);
    EXPECT_EQ(g.PupilGridY[0], 0.0);
    for (int i = 0; i < 9; ++i) {
        EXPECT_DOUBLE_EQ(g.PupilGridX[i + 1], expect[i][0]) << i;
        EXPECT_DOUBLE_EQ(g.PupilGridY[i + 1], expect[i][1]) << i;
    }
    EXPECT_EQ(g.PupilRadiusWork, 5.0f);

    // A centred system gets points with x >= 0 alone. With the flag set the same nine follow again
    // with x negated, point i at i + 9, and those on x = 0 come twice.
    d->UncenteredFlag = 1;
    BuildPupilGrid(g, *d);
    ASSERT_EQ(g.count(), 18);
    for (int i = 1; i <= 9; ++i) {
        EXPECT_EQ(g.PupilGridX[i + 9], -g.PupilGridX[i]);
        EXPECT_EQ(g.PupilGridY[i + 9], g.PupilGridY[i]);
    }
}

// The counts hold at any radius from 50 mm up: beyond about 300 mm the
// rounding of the single-precision steps outgrows the rim's 0.1 mm^2, and a
// rim point must stay all the same (a 2.4 m telescope has a beam of 1200).
TEST(PupilGridTest, PointCountsForTheDensitiesInUse) {
    const int counts[][2] = {{6, 63},   {10, 169},  {12, 233},  {13, 278}, {16, 415},
                             {20, 649}, {27, 1172}, {33, 1738}, {40, 2553}};
    std::vector<double> radii = {25.0, 50.0, 101.6, 250.0, 1000.0, 1200.0};
    // Steps of 1.73 percent give many radii that are not round numbers, where the rounding at the
    // rim would show.
    for (double r = 50; r <= 5000; r *= 1.0173)
        radii.push_back(r);
    for (double radius : radii) {
        auto d = std::make_unique<Design>();
        d->EntranceBeamRadius = radius;
        for (const auto& c : counts) {
            PupilGrid g;
            g.GridDensity = static_cast<std::int16_t>(c[0]);
            BuildPupilGrid(g, *d);
            EXPECT_EQ(g.count(), c[1]) << "radius " << radius << " density " << c[0];
        }
        d->UncenteredFlag = 1;
        PupilGrid g;
        g.GridDensity = 6;
        BuildPupilGrid(g, *d);
        // Twice the 63 points that density 6 gives for a centred system.
        EXPECT_EQ(g.count(), 126);
    }
}

TEST(PupilGridTest, BadInputIsReportedAndLeavesTheGrid) {
    auto d = std::make_unique<Design>();
    d->EntranceBeamRadius = 10;
    PupilGrid g;
    g.GridDensity = 6;
    BuildPupilGrid(g, *d);
    const int before = g.count();
    for (std::int16_t density : {0, -3}) {
        g.GridDensity = density;
        // The input is checked before the grid is touched, so the points built earlier are still
        // there after the throw.
        EXPECT_THROW(BuildPupilGrid(g, *d), InputError);
        EXPECT_EQ(g.count(), before);
    }
    g.GridDensity = 6;
    d->EntranceBeamRadius = 0;
    EXPECT_THROW(BuildPupilGrid(g, *d), InputError);
    EXPECT_EQ(g.count(), before);
    // A grid beyond the capacity.
    d->EntranceBeamRadius = 10;
    // Half a disc at this density needs about pi / 2 * 200 * 200, or some 63,000 points.
    g.GridDensity = 200;
    EXPECT_THROW(BuildPupilGrid(g, *d), InputError);
    EXPECT_EQ(g.count(), before);
    // A negative radius yields no points.
    d->EntranceBeamRadius = -5;
    // A negative radius is not refused as 0 is; the call succeeds and replaces the earlier points
    // with an empty grid.
    g.GridDensity = 6;
    BuildPupilGrid(g, *d);
    EXPECT_EQ(g.count(), 0);
}

// A plane stop of half-diameter 20 in glass before a convex face of radius
// 40: a ray 30 mm out is clipped at the stop and totally reflected at the
// face. Stopping at the clip, the one-ray trace and a block's retraced lane
// end at the stop, flagged and unlanded; tracing on, they fail.
TEST(KernelVignetting, StopAtClipEndsTheRayWhereItIsClipped) {
    auto d = MakeDesign({Srf{0, 10, 20, 1.5}, Srf{-40, 0, 50, 1}});
    d->EntranceBeamRadius = 50;
    Kernel k(*d);
    k.UseIndexSlot(1);
    RayTraceOptions opt;
    opt.imageDistance = 73;
    // At the face the sine is 30 / 40 = 0.75, and 1.5 times 0.75 is 1.125, so the ray is totally
    // reflected there. Having been clipped before does not spare it that failure.
    EXPECT_THROW(k.TraceRayToImage(0, 30, opt), RayError);
    opt.stopAtClip = true;
    k.TraceRayToImage(0, 30, opt);
    EXPECT_EQ(k.RayVignetted, 1);
    EXPECT_EQ(k.RayY, 30) << "left on the stop";
    // The ray stays in the frame of the plane stop and is not carried on to the image plane at 73.
    EXPECT_EQ(k.RayZ, 0);
    RayBlock b;
    // Two lanes are in use, one that is clipped at 30 and one that passes at 5, to show that
    // ending the first does not disturb the second.
    b.count = 2;
    b.startX = {};
    b.startY[0] = 30;
    b.startY[1] = 5;
    k.TraceBlock(b, opt);
    EXPECT_EQ(b.RayVignetted[0], 1);
    EXPECT_EQ(b.RayY[0], 30);
    EXPECT_EQ(b.RayVignetted[1], 0);
    k.TraceRayToImage(0, 5, opt);
    // Compared exactly: the block has to give the same bits as the one-ray trace, not just a near
    // value.
    EXPECT_EQ(b.RayY[1], k.RayY) << "a passing lane lands as one ray does";
}

} // namespace
} // namespace voran
