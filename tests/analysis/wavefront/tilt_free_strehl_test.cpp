// The Strehl ratio of a wavefront is that of its error with piston and tilt
// taken out: a tilt moves the image and leaves its peak as it is. Off axis
// (the coma of the Newtonian and the Cassegrain examples) and with a
// decentred secondary, the figure is checked against a plane fitted here to
// the same samples and against the peak of the diffraction PSF itself; the
// PSF's own Strehl ratio is its image's peak over the unaberrated peak; the
// RMS and peak-to-valley stay about the chief ray's sphere.
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "analysis/diffraction/psf.h"
#include "analysis/diffraction/psf_peak_cases.h"
#include "analysis/wavefront/tilt_free_fit.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "analysis/wavefront/wavefront_stats.h"
#include "model/kernel.h"
#include "model/opened_example.h"
#include "test_designs.h"

namespace voran {
namespace {

struct Case {
    const char* example;
    double fieldShare;  // of the file's half-field angle
    double decenter;    // of the secondary (surface 3), mm
    double strehlBelow; // the Marechal value with the tilt left in lies below this
};
const Case kCases[] = {{"newtonian_150_f8.vrn", 0.7, 0, 0.1},
                       {"newtonian_150_f8.vrn", 1, 0, 0.01},
                       {"cassegrain_250_f12.vrn", 0.7, 0, 0.55},
                       {"cassegrain_250_f12.vrn", 1, 0, 0.15},
                       {"cassegrain_250_f12.vrn", 0, 0.5, 0.05}};

std::string Name(const Case& c) {
    return std::string(c.example) + " at " + std::to_string(c.fieldShare) + " of the field, " +
           std::to_string(c.decenter) + " mm decentred";
}

TEST(TiltFreeStrehl, OffAxisAndDecentredAgainstAFittedPlaneAndThePsfPeak) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(Name(c));
        test::Example e = test::OpenExample(c.example);
        Design& d = e.sheet->d();
        if (c.decenter != 0) {
            d.DecenterY[3] = static_cast<float>(c.decenter);
            ASSERT_TRUE(e.sheet->sheet.cmdupdate_Click());
        }
        const double field = c.fieldShare * e.fieldY;

        // The Wave Front window's sampling: 64 x 64 at the reference focus.
        WavefrontSettings s;
        s.gridSize = 64;
        s.imageDistance = d.ReferenceBfl;
        s.fieldY = field * kRadiansPerDegree;
        const WavefrontSample w = SampleWavefront(d, s);
        const WavefrontStats st = ComputeWavefrontStats(w);
        const double tiltFree = test::TiltFreeRms(w);
        EXPECT_NEAR(st.tiltFreeRms, tiltFree, 1e-9 * tiltFree + 1e-12);
        EXPECT_NEAR(st.strehl, StrehlFromRms(tiltFree), 1e-12);
        const test::AboutTheSphere sphere = test::AboutTheChiefRaysSphere(w);
        EXPECT_NEAR(st.rms, sphere.rms, 1e-12 * sphere.rms);
        EXPECT_NEAR(st.pv, sphere.pv, 1e-12 * sphere.pv);
        EXPECT_LT(StrehlFromRms(st.rms), c.strehlBelow) << "the tilt is most of this error";

        // The PSF of the same field: its peak over that of every phasor in
        // phase is the Strehl ratio Marechal's formula approximates, to a few
        // hundredths while it is above 0.3.
        DiffractionPsfSettings p;
        p.halfCount = 32;
        p.fullField = true;
        p.fieldYDegrees = field;
        p.imageDistance = d.ReferenceBfl;
        DiffractionPsfScratch scratch;
        const DiffractionPsfResult psf = ComputeDiffractionPsf(d, p, scratch);
        EXPECT_NEAR(psf.strehl / test::FinePeakRatio(scratch.sample, d.EntranceBeamRadius), 1,
                    test::kPeakTolerance);
        ASSERT_GT(psf.strehl, 0.2);
        EXPECT_NEAR(st.strehl, psf.strehl, 0.08);
    }
}

// On axis a paraboloid's wavefront is flat: both figures 1, as before.
TEST(TiltFreeStrehl, PerfectParaboloidOnAxisIsOne) {
    auto d = test::Mirror(-2000, -1, 100);
    WavefrontSettings s;
    s.gridSize = 64;
    s.imageDistance = -1000;
    const WavefrontStats st = ComputeWavefrontStats(SampleWavefront(*d, s));
    EXPECT_NEAR(st.strehl, 1, 1e-9);
    EXPECT_LE(st.tiltFreeRms, st.rms);
    DiffractionPsfSettings p;
    p.halfCount = 32;
    p.imageDistance = -1000;
    EXPECT_NEAR(ComputeDiffractionPsf(*d, p).strehl, 1, 1e-6);
}

// Samples on one line have only the tilt along it; one sample none.
TEST(TiltFreeStrehl, SamplesOnALineOrAPoint) {
    // Along the diagonal x = y = t the line 4 + 1.96 (t - 1.5) fits best,
    // leaving 0.04, -0.12, 0.12 and -0.04.
    const WavefrontStats line =
        ComputeWavefrontStats({1.1, 2.9, 5.1, 6.9}, {1, 1, 1, 1}, {0, 1, 2, 3}, {0, 1, 2, 3});
    EXPECT_NEAR(line.tiltFreeRms, std::sqrt(0.008), 1e-12);
    EXPECT_GT(line.rms, 2);
    const WavefrontStats one = ComputeWavefrontStats({0.7}, {1}, {3}, {4});
    EXPECT_EQ(one.tiltFreeRms, 0);
    EXPECT_EQ(one.strehl, 1);
    EXPECT_THROW(ComputeWavefrontStats({0.7, 0.2}, {1, 1}, {3}, {4}), InputError);
}

} // namespace
} // namespace voran
