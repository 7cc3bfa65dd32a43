// The wavefront sampler and its statistics against closed-form optics: a
// paraboloid's perfect wavefront, a sphere's third-order spherical
// aberration, pure defocus, the exit pupil of a lens with the stop in front,
// the Strehl ratio, and a run on many cores against one on one.
#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

#include "analysis/spot/autofocus.h"
#include "analysis/wavefront/wavefront_sampler.h"
#include "analysis/wavefront/wavefront_stats.h"
#include "common/errors.h"
#include "common/parallel.h"
#include "model/first_order.h"
#include "model/kernel.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::Mirror;

constexpr double kWave = 0.55e-3; // the mirrors' wavelength, mm

WavefrontStats Sample(const Design& d, WavefrontSettings s) {
    return ComputeWavefrontStats(SampleWavefront(d, s));
}

WavefrontSettings AtFocus(double bfl, int gridSize = 32) {
    WavefrontSettings s;
    s.imageDistance = bfl;
    s.gridSize = gridSize;
    return s;
}

// Third-order spherical aberration of a sphere R with beam h at its
// paraxial focus: h^4 / (4 |R|^3), in waves.
double W040(double radius, double h) {
    return std::pow(h, 4) / (4 * std::pow(std::fabs(radius), 3)) / kWave;
}

TEST(WavefrontSampler, GridCountsAndAPerfectParaboloid) {
    struct Case {
        int gridSize;
        int inside; // -1: not checked
    };
    const Case cases[] = {{32, 812}, {64, -1}, {128, -1}, {256, -1}};
    auto d = Mirror(-1000, -1, 50);
    for (const Case& c : cases) {
        const WavefrontSample w = SampleWavefront(*d, AtFocus(-500, c.gridSize));
        EXPECT_EQ(w.size, c.gridSize);
        EXPECT_EQ(w.opd.size(), static_cast<std::size_t>(c.gridSize * c.gridSize));
        if (c.inside >= 0) {
            EXPECT_EQ(w.validCount, c.inside) << c.gridSize;
        }
        // About pi/4 of the cells lie in the pupil.
        EXPECT_NEAR(w.validCount / double(c.gridSize * c.gridSize), 3.14159265 / 4, 0.02);
        const WavefrontStats s = ComputeWavefrontStats(w);
        EXPECT_EQ(s.count, w.validCount);
        EXPECT_LT(s.pv, 1e-6) << c.gridSize;
        EXPECT_LT(s.rms, 1e-6) << c.gridSize;
        EXPECT_NEAR(s.strehl, 1, 1e-9);
    }
}

// A sphere at its paraxial focus: W040 rho^4, whose RMS about the mean is
// sqrt(1/5 - 1/9) = 0.298 W040; the sampled figures close in as the grid
// refines.
TEST(WavefrontSampler, SphereShowsThirdOrderSphericalAberration) {
    auto d = Mirror(-1000, 0, 50);
    const double w040 = W040(-1000, 50);
    double lastPvError = 1e9;
    for (int size : {16, 32, 64, 128, 256}) {
        const WavefrontStats s = Sample(*d, AtFocus(-500, size));
        const double pvError = std::fabs(s.pv / w040 - 1);
        EXPECT_LT(pvError, lastPvError) << size;
        lastPvError = pvError;
        if (size >= 128) {
            EXPECT_NEAR(s.pv / w040, 1, 0.02) << size;
            EXPECT_NEAR(s.rms / w040, std::sqrt(4.0 / 45), 0.01) << size;
        }
    }
}

// Defocus delta on a perfect mirror: W020 rho^2 with W020 = delta NA^2 / 2,
// RMS W020 / sqrt(12).
TEST(WavefrontSampler, DefocusedParaboloid) {
    auto d = Mirror(-1000, -1, 50);
    const double na = 50.0 / 500;
    for (double delta : {0.05, 0.2, -0.1}) {
        const WavefrontStats s = Sample(*d, AtFocus(-500 + delta, 128));
        const double w020 = std::fabs(delta) * na * na / 2 / kWave;
        EXPECT_NEAR(s.rms / (w020 / std::sqrt(12.0)), 1, 0.01) << delta;
    }
}

// A thin lens f = 100 with the stop 50 mm in front: the exit pupil is the
// stop's virtual image 100 mm in front of the lens, wherever the field is.
TEST(WavefrontSampler, ExitPupilIsThePupilCentresImage) {
    auto d = test::MakeDesign({test::Srf{100, 0, 20, 1.5}, test::Srf{-100, 0, 20, 1}});
    d->EntrancePupilPos = 50;
    const IndexColumn n = DesignIndexColumn(*d, 1);
    EXPECT_NEAR(ParaxialExitPupil(*d, n), -100, 1e-9);
    d->ReferenceBfl = 100;
    WavefrontSettings s = AtFocus(100, 8);
    const double onAxis = SampleWavefront(*d, s).exitPupil;
    s.fieldY = 0.001 * kRadiansPerDegree;
    EXPECT_EQ(SampleWavefront(*d, s).exitPupil, onAxis) << "one pupil for every field";
    EXPECT_NEAR(onAxis, -100, 1e-9);

    // With the stop on the first surface the pupil is that vertex's image.
    d->EntrancePupilPos = 0;
    EXPECT_NEAR(ParaxialExitPupil(*d, n), 0, 1e-9);
}

// The chief-ray height comes from the design's pupil and the field given,
// as the first-order data has it for the full field.
TEST(WavefrontSampler, ChiefHeightFromDesignAndField) {
    auto d = test::CookeTripletInnerStop();
    ComputeFirstOrder(*d, {10, 0}, false).assignTo(*d);
    ASSERT_NE(d->EntrancePupilPos, 0);
    EXPECT_NEAR(ParaxialChiefHeight(*d, 10 * kRadiansPerDegree, 0, 0), d->ChiefRayHeight, 1e-12);
    d->ChiefRayHeight = 1e6; // left by some other window: never read
    WavefrontSettings s = AtFocus(d->ReferenceBfl, 8);
    s.fieldY = 5 * kRadiansPerDegree;
    EXPECT_NEAR(SampleWavefront(*d, s).chiefHeight,
                d->EntrancePupilPos * std::tan(5 * kRadiansPerDegree), 1e-12);
    d->ObjectDistance = -200;
    EXPECT_NEAR(ParaxialChiefHeight(*d, 0, 0, 10),
                10 * d->EntrancePupilPos / (d->EntrancePupilPos + 200), 1e-12);
}

TEST(WavefrontStats, StrehlAndReversal) {
    EXPECT_NEAR(StrehlFromRms(1.0 / 14), 0.8176, 5e-5) << "the 1/14-wave criterion";
    // Two values +-a about a mean m: RMS a, PV 2a; an OPD of 0 counts.
    const WavefrontStats s =
        ComputeWavefrontStats({0.3, 0.0, 0.1, 9.0}, {1, 1, 1, 0}, {0, 1, 2, 3}, {0, 0, 0, 0}, 0.5);
    EXPECT_EQ(s.count, 3);
    EXPECT_DOUBLE_EQ(s.max, 0.6);
    EXPECT_DOUBLE_EQ(s.min, 0.0);
    EXPECT_DOUBLE_EQ(s.mean, 0.8 / 3);
    EXPECT_THROW(ComputeWavefrontStats({1.0}, {0}, {0}, {0}), InputError) << "no ray passed";

    auto d = Mirror(-1000, 0, 50);
    WavefrontSettings w = AtFocus(-500.1, 32);
    const WavefrontStats plain = Sample(*d, w);
    w.reverse = true;
    const WavefrontStats reversed = Sample(*d, w);
    EXPECT_DOUBLE_EQ(reversed.max, -plain.min);
    EXPECT_DOUBLE_EQ(reversed.min, -plain.max);
    EXPECT_NEAR(reversed.pv, plain.pv, 1e-12);
    EXPECT_NEAR(reversed.rms, plain.rms, 1e-12);
    EXPECT_NEAR(reversed.strehl, plain.strehl, 1e-12);
}

// What a caller varies: the image surface, the index precision, a list of
// pupil points in place of the grid.
TEST(WavefrontSampler, CallerOptions) {
    // A sphere with its stop at the centre of curvature is monocentric: at
    // the concentric image sphere an off-axis beam is the on-axis beam.
    auto d = Mirror(-1000, 0, 25);
    d->EntrancePupilPos = 1000;
    d->HalfDiameter[1] = Tagged::number(80); // the oblique beam lands off centre
    WavefrontSettings s = AtFocus(-500, 64);
    const WavefrontStats axis = Sample(*d, s);
    s.fieldY = 2 * kRadiansPerDegree;
    const WavefrontStats flat = Sample(*d, s);
    s.imageRadius = -500; // centred on the mirror's centre
    const WavefrontStats curved = Sample(*d, s);
    EXPECT_GT(std::fabs(flat.rms - axis.rms), 0.05) << "a flat plane is out of focus off axis";
    // The oblique beam's section is narrowed by cos 2 degrees in y.
    EXPECT_NEAR(curved.rms, axis.rms, 3e-3 * axis.rms);

    // Indices kept in double precision change a glass design's OPD a little.
    auto cooke = test::CookeTriplet();
    WavefrontSettings c = AtFocus(cooke->ReferenceBfl, 16);
    c.fieldY = 10 * kRadiansPerDegree;
    const WavefrontSample single = SampleWavefront(*cooke, c);
    c.singleIndex = false;
    const WavefrontSample full = SampleWavefront(*cooke, c);
    double most = 0;
    for (std::size_t i = 0; i < single.opd.size(); ++i)
        most = std::max(most, std::fabs(single.opd[i] - full.opd[i]));
    EXPECT_GT(most, 0);
    EXPECT_LT(most / kWave, 1e-3);

    // The grid's own points as a list give the grid's values, in list order.
    c.singleIndex = true;
    for (std::size_t i = 0; i < single.x.size(); i += 7)
        c.points.push_back({single.x[i], single.y[i]});
    c.points.push_back({100, 0}); // outside the pupil: no ray
    const WavefrontSample listed = SampleWavefront(*cooke, c);
    ASSERT_EQ(listed.opd.size(), c.points.size());
    EXPECT_EQ(listed.size, 0);
    for (std::size_t k = 0; k + 1 < c.points.size(); ++k) {
        ASSERT_EQ(listed.valid[k], single.valid[7 * k]) << k;
        EXPECT_EQ(listed.opd[k], single.opd[7 * k]) << k;
    }
    EXPECT_EQ(listed.valid.back(), 0);
}

// The monocentric sphere again, at fields with both angles: the oblique beam
// through pupil point p is the axial beam through the point of its own
// cross-section sqrt(|p|^2 - (p.d)^2) from the chief ray, d the beam's unit
// direction, so every OPD is the axial one at that radius. The plane wave
// reaches p after p.d; the sines of the two angles would tilt the wavefront.
TEST(WavefrontSampler, AnObliquePlaneWaveTakesItsOwnPath) {
    auto d = Mirror(-1000, 0, 25);
    d->EntrancePupilPos = 1000;
    d->HalfDiameter[1] = Tagged::number(300);
    WavefrontSettings s = AtFocus(-500);
    s.imageRadius = -500;
    std::vector<PupilPoint> points;
    for (const double r : {5.0, 12.5, 20.0, 25.0})
        for (int a = 0; a < 360; a += 30)
            points.push_back(
                {r * std::cos(a * kRadiansPerDegree), r * std::sin(a * kRadiansPerDegree)});
    struct Case {
        double y, x; // degrees
    };
    for (const Case c : {Case{0, 8}, Case{6, 6}, Case{-4, 7}, Case{3, -5}, Case{10, 10}}) {
        SCOPED_TRACE(testing::Message() << "Y " << c.y << " X " << c.x);
        s.fieldY = c.y * kRadiansPerDegree;
        s.fieldX = c.x * kRadiansPerDegree;
        const auto dir = FieldDirection(s.fieldY, s.fieldX);
        s.points = points;
        const WavefrontSample oblique = SampleWavefront(*d, s);
        // The axial beam at each point's own radius.
        s.fieldY = s.fieldX = 0;
        s.points.clear();
        for (const PupilPoint& p : points) {
            const double along = p.x * dir[0] + p.y * dir[1];
            s.points.push_back({0, std::sqrt(p.x * p.x + p.y * p.y - along * along)});
        }
        const WavefrontSample axial = SampleWavefront(*d, s);
        ASSERT_EQ(oblique.validCount, static_cast<int>(points.size()));
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_NEAR(oblique.opd[i] / kWave, axial.opd[i] / kWave, 1e-7)
                << points[i].x << ", " << points[i].y;
    }
}

TEST(WavefrontSampler, RefusesWhatLaysNoGrid) {
    auto d = Mirror(-1000, 0, 50);
    // A kept sample that a failing run reuses holds no sample afterwards.
    WavefrontSample kept;
    SampleWavefront(*d, AtFocus(-500), kept);
    ASSERT_EQ(kept.validCount, 812);
    EXPECT_EQ(kept.opd, SampleWavefront(*d, AtFocus(-500)).opd);
    d->EntranceBeamRadius = 0;
    EXPECT_THROW(SampleWavefront(*d, AtFocus(-500), kept), InputError) << "a grid step of 0";
    EXPECT_EQ(kept.validCount, 0);
    d->EntranceBeamRadius = 50;
    EXPECT_THROW(SampleWavefront(*d, AtFocus(-500, 31)), InputError);
    WavefrontSettings s = AtFocus(-500);
    s.slot = 0;
    EXPECT_THROW(SampleWavefront(*d, s), IndexError) << "no wavelength chosen";
    s.slot = 3; // no indices in that slot
    for (int i = 0; i <= d->SurfaceCount; ++i)
        d->setIndex(3, i, 0);
    EXPECT_THROW(SampleWavefront(*d, s), MathError);
    // An obstruction that blocks the whole beam: no ray passes.
    auto blocked = test::MakeDesign({test::Srf{0, 10, 60, 1, 4}, test::Srf{-1000, 0, 60, -1}});
    blocked->EntranceBeamRadius = 50;
    const WavefrontSample w = SampleWavefront(*blocked, AtFocus(-510));
    EXPECT_EQ(w.validCount, 0);
    EXPECT_THROW(ComputeWavefrontStats(w), InputError);
}

// The rows on many cores, with progress reported between them on the
// calling thread, land on the bits of a run on one.
TEST(WavefrontSampler, ThreadedEqualsSerial) {
    auto d = test::CookeTripletInnerStop();
    ComputeFirstOrder(*d, {10, 0}, false).assignTo(*d);
    const int initial = ParallelThreadCount();
    WavefrontSettings s = AtFocus(d->ReferenceBfl, 128);
    s.fieldY = 7 * kRadiansPerDegree;
    std::vector<double> first;
    for (int threads : {1, 3, 8}) {
        SetParallelThreadCount(threads);
        int calls = 0, lastDone = 0;
        const auto caller = std::this_thread::get_id();
        s.progress = [&](int done, int rows) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            EXPECT_GT(done, lastDone);
            EXPECT_EQ(rows, 128);
            lastDone = done;
            ++calls;
        };
        const WavefrontSample w = SampleWavefront(*d, s);
        EXPECT_EQ(lastDone, 128);
        EXPECT_GT(calls, 1);
        std::vector<double> bits = w.opd;
        bits.insert(bits.end(), w.defocus.begin(), w.defocus.end());
        if (first.empty())
            first = bits;
        else
            EXPECT_TRUE(std::equal(bits.begin(), bits.end(), first.begin(), first.end(),
                                   [](double a, double b) {
                                       return std::bit_cast<std::uint64_t>(a) ==
                                              std::bit_cast<std::uint64_t>(b);
                                   }))
                << threads << " threads";
    }
    SetParallelThreadCount(initial);
}

// Focusing balances W040 rho^4 with defocus: the plane moves toward the
// mirror by 2 W040 / NA^2 and leaves W040 (rho^4 - rho^2), RMS W040/sqrt(180).
TEST(WavefrontFocus, SphereBalancesSphericalWithDefocus) {
    auto d = Mirror(-1000, 0, 50);
    const double na = 0.1, w040mm = W040(-1000, 50) * kWave;
    const float shift = AutoFocusWavefront(*d, 1, -500);
    EXPECT_NEAR(shift, 2 * w040mm / (na * na), 0.005) << "0.3125 mm toward the mirror";
    const WavefrontStats s = Sample(*d, AtFocus(-500 + shift, 128));
    EXPECT_NEAR(s.rms / (W040(-1000, 50) / std::sqrt(180.0)), 1, 0.03);
}

// Focusing uses the sampler's exit pupil: where the stop is not on the
// first surface it is the pupil's image, not the first vertex's.
TEST(WavefrontFocus, UsesTheSharedExitPupil) {
    auto d = test::CookeTripletInnerStop();
    ComputeFirstOrder(*d, {10, 0}, false).assignTo(*d);
    const WavefrontSample w = SampleWavefront(*d, AtFocus(d->ReferenceBfl, 8));
    EXPECT_NEAR(w.exitPupil, ParaxialExitPupil(*d, DesignIndexColumn(*d, 1)), 1e-6);
    auto firstVertex = test::CookeTriplet();
    EXPECT_GT(std::fabs(w.exitPupil -
                        ParaxialExitPupil(*firstVertex, DesignIndexColumn(*firstVertex, 1))),
              1.0);
}

} // namespace
} // namespace voran
