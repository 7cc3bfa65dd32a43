// The paraxial y-u trace against first-order optics.
#include <gtest/gtest.h>

#include "common/errors.h"
#include "model/paraxial_trace.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::MakeDesign;
using test::Srf;

// A ray parallel to the axis crosses it at the focus: -y[N]/u[N+1] behind
// the last surface.
TEST(ParaxialTrace, ParallelRaysMeetAtTheFocus) {
    struct Case {
        const char* what;
        std::unique_ptr<Design> d;
        double focus; // from the last vertex, mm
    };
    Case cases[] = {
        // n' R / (n' - n) for a single refracting sphere.
        {"glass sphere R 50, n 1.5", MakeDesign({Srf{50, 0, 10, 1.5}}), 150},
        // R/2 for a mirror, measured against the reflected light.
        {"concave mirror R -1000", MakeDesign({Srf{-1000, 0, 10, -1}}), -500},
        // Thin lens of focal length 100 (lensmaker), after 0 mm of glass.
        {"thin lens R 100 / -100, n 1.5", MakeDesign({Srf{100, 0, 10, 1.5}, Srf{-100, 0, 10, 1}}),
         100},
        // A plane in air leaves the ray unbent: radius 0 is a plane.
        {"plane plate then a mirror",
         MakeDesign({Srf{0, 20, 10, 1.5}, Srf{0, 5, 10, 1}, Srf{-400, 0, 10, -1}}), -200},
    };
    for (const Case& c : cases) {
        const ParaxialRay r = TraceParaxialRay(*c.d, DesignIndexColumn(*c.d, 1), 10, 0);
        const auto n = static_cast<std::size_t>(c.d->SurfaceCount);
        EXPECT_NEAR(-r.y[n] / r.u[n + 1], c.focus, 1e-9) << c.what;
        EXPECT_EQ(r.y[1], 10) << c.what;
        EXPECT_EQ(r.u[1], 0) << c.what;
    }
}

// A thick element: the height changes by t u' between surfaces, and behind
// the last surface by its thickness.
TEST(ParaxialTrace, TransfersByTheThickness) {
    auto d = MakeDesign({Srf{-200, 30, 10, 1.5}, Srf{0, 40, 10, 1}});
    const ParaxialRay r = TraceParaxialRay(*d, DesignIndexColumn(*d, 1), 5, 0.01);
    EXPECT_DOUBLE_EQ(r.y[2], r.y[1] + 30 * r.u[2]);
    EXPECT_DOUBLE_EQ(r.y[3], r.y[2] + 40 * r.u[3]);
    // Snell's law at the plane: n u = n' u'.
    EXPECT_NEAR(1.5 * r.u[2], 1.0 * r.u[3], 1e-15);
}

TEST(ParaxialTrace, AnIndexOfZeroIsAnError) {
    auto d = MakeDesign({Srf{100, 5, 10, 1.5}, Srf{-100, 0, 10, 1}});
    IndexColumn n = DesignIndexColumn(*d, 1);
    n[2] = 0;
    EXPECT_THROW(TraceParaxialRay(*d, n, 5, 0), MathError);
}

} // namespace
} // namespace voran
