// The wavefront AutoFocus lands where the wavefront's RMS is least. A
// decentred secondary makes the defocus coefficient follow the pupil's y, so
// the wavefront's tilt must not pass for defocus; a centred system keeps the
// plain line of OPD against the coefficient, to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/spot/autofocus.h"
#include "analysis/wavefront/tilt_free_fit.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "model/opened_example.h"

namespace voran {
namespace {

// The Cassegrain's secondary decentred (a collimation error), and the
// Newtonian, whose folding flat makes the coefficient follow y a little.
struct FocusCase {
    const char* file;
    float decenterY; // of surface 3, mm
};
const FocusCase kFocusCases[] = {{"cassegrain_250_f12.vrn", 0.5F},
                                 {"cassegrain_250_f12.vrn", -0.3F},
                                 {"newtonian_150_f8.vrn", 0}};

TEST(WavefrontAutoFocus, AnUncentredSystemFocusesAtTheLeastRms) {
    for (const FocusCase& c : kFocusCases) {
        SCOPED_TRACE(std::string(c.file) + " decentred " + std::to_string(c.decenterY));
        test::Example e = test::OpenExample(c.file);
        Design& d = e.sheet->d();
        if (c.decenterY != 0) {
            d.DecenterY[3] = c.decenterY;
            ASSERT_TRUE(e.sheet->sheet.cmdupdate_Click());
        }
        ASSERT_EQ(d.UncenteredFlag, 1);
        const double reference = d.ReferenceBfl;
        const double focus = reference + AutoFocusWavefront(d, 1, reference);

        // With the tilt in or out, the least RMS lies at one plane.
        const double sphere =
            test::LeastAt([&](double z) { return test::OnAxisRmsAt(d, z).sphere; }, reference - 0.3,
                          reference + 0.3);
        const double tiltFree =
            test::LeastAt([&](double z) { return test::OnAxisRmsAt(d, z).tiltFree; },
                          reference - 0.3, reference + 0.3);
        EXPECT_NEAR(sphere, tiltFree, 0.003);
        EXPECT_NEAR(focus, sphere, 0.005);
        EXPECT_NEAR(focus, tiltFree, 0.005);
        EXPECT_LE(test::OnAxisRmsAt(d, focus).sphere,
                  test::OnAxisRmsAt(d, reference).sphere + 1e-9);
        EXPECT_LE(test::OnAxisRmsAt(d, focus).tiltFree,
                  test::OnAxisRmsAt(d, reference).tiltFree + 1e-9);
    }
}

// On a centred system the coefficient follows neither x nor y: the shift is
// minus the slope of the plain least-squares line, worked out here.
TEST(WavefrontAutoFocus, ACentredSystemKeepsThePlainLineToTheBit) {
    for (const char* file : {"cassegrain_250_f12.vrn", "schmidt_camera_200_f2.vrn",
                             "achromat_100_f8.vrn", "cooke_triplet_50_f5.vrn"}) {
        SCOPED_TRACE(file);
        test::Example e = test::OpenExample(file);
        const Design& d = e.sheet->d();
        ASSERT_EQ(d.UncenteredFlag, 0);
        WavefrontSettings s;
        s.imageDistance = d.ReferenceBfl;
        const WavefrontSample w = SampleWavefront(d, s);
        double so = 0, sa = 0;
        for (std::size_t c = 0; c < w.opd.size(); ++c)
            if (w.valid[c]) so += w.opd[c], sa += w.defocus[c];
        const double mo = so / w.validCount, ma = sa / w.validCount;
        double sxx = 0, sxy = 0;
        for (std::size_t c = 0; c < w.opd.size(); ++c) {
            if (!w.valid[c]) continue;
            sxx += (w.defocus[c] - ma) * (w.defocus[c] - ma);
            sxy += (w.opd[c] - mo) * (w.defocus[c] - ma);
        }
        EXPECT_EQ(AutoFocusWavefront(d, 1, d.ReferenceBfl), static_cast<float>(-sxy / sxx));
    }
}

} // namespace
} // namespace voran
