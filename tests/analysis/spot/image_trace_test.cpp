// Where the energy analyses put a finite object's point: just off the axis
// on axis (0.0001 mm for the encircled energy, 0.001 mm for the PSF), the
// design's object height at full field.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/spot/encircled_energy.h"
#include "analysis/spot/geometric_psf.h"
#include "test_designs.h"

namespace voran {
namespace {

TEST(ImageTrace, AFiniteObjectPointOnAxisStandsJustOffTheAxis) {
    // A plane window 1000 mm from the object, the image plane 1000 mm beyond:
    // a ray from height h through the pupil point p lands at 2 p - h.
    auto d = test::MakeDesign({test::Srf{0, 0, 50, 1}});
    d->ObjectDistance = 1000;
    d->ObjectHeight = 10;
    d->EntranceBeamRadius = 5;
    d->ReferenceBfl = 1000;
    struct Case {
        bool fullField;
        double eeHeight, psfHeight;
    };
    for (const Case c : {Case{false, 0.0001, 0.001}, Case{true, 10, 10}}) {
        EncircledEnergySettings s;
        s.fullField = c.fullField;
        const EncircledEnergyResult ee = ComputeEncircledEnergy(*d, s);
        ASSERT_TRUE(ee.computed);
        EXPECT_NEAR(ee.referenceY, -c.eeHeight, 1e-12) << "the chief ray, full " << c.fullField;
        EXPECT_NEAR(ee.referenceX, 0, 1e-15);

        const GeometricPsfResult psf = ComputeGeometricPsf(*d, s);
        ASSERT_FALSE(psf.allVignetted);
        double sy = 0;
        for (const Landing& l : psf.landings)
            sy += l.y;
        EXPECT_NEAR(sy / psf.landings.size(), -c.psfHeight, 1e-9) << "full " << c.fullField;
        // Twice the span of the outermost cell centres, 5 - 5 / 32 either side.
        EXPECT_NEAR(psf.cells.side, 4 * (5 - 5.0 / 32), 2e-5);
    }
}

} // namespace
} // namespace voran
