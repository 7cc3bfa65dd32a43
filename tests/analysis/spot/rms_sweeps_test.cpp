// The RMS spot radius against focus, field and wavelength, checked against
// mirrors whose rays are known in closed form and against spots weighted
// by hand from landings traced one ray at a time.
#include "analysis/spot/rms_sweeps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/errors.h"
#include "model/kernel.h"
#include "model/medium_index.h"
#include "model/pupil_grid.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::Mirror;
using test::Srf;

RmsSweepSettings Slots(std::initializer_list<int> slots) {
    RmsSweepSettings s;
    for (int k : slots)
        s.wavelengths[static_cast<std::size_t>(k - 1)] = true;
    return s;
}

// The weighted RMS distance of points from their weighted centroid.
struct Point {
    double x, y, w;
};
double WeightedRms(const std::vector<Point>& pts) {
    double w = 0, cx = 0, cy = 0;
    for (const Point& p : pts)
        w += p.w, cx += p.w * p.x, cy += p.w * p.y;
    cx /= w, cy /= w;
    double s = 0;
    for (const Point& p : pts)
        s += p.w * ((p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy));
    return std::sqrt(s / w);
}

PupilGrid Grid(int density, double beam, bool whole) {
    PupilGrid g;
    g.GridDensity = static_cast<std::int16_t>(density);
    BuildPupilGrid(g, beam, whole);
    return g;
}

TEST(RmsSweeps, DensitiesFollowTheNumberOfCheckedSlots) {
    const int field[] = {0, 6, 5, 5, 4, 3, 3}, focus[] = {0, 10, 8, 7, 6, 5, 4};
    for (int n = 0; n <= 6; ++n) {
        EXPECT_EQ(RmsFieldDensity(n), field[n]) << n;
        EXPECT_EQ(RmsFocusDensity(n), focus[n]) << n;
    }
}

// A paraboloid focuses the axial beam to a point: a plane d from the focus
// cuts the cone of the ray from height h at d h / (f - h^2 / 4f).
TEST(RmsSweeps, AParaboloidThroughFocusOpensItsConeLinearly) {
    auto d = Mirror(-2000, -1, 100);
    d->AiryRadius = 0.0067;
    RmsSweepSettings s = Slots({1});
    s.defocus = -0.1; // the sign is ignored
    const RmsSweepResult r = RmsSpotAgainstFocus(*d, s);
    EXPECT_EQ(r.gridDensity, 10);
    EXPECT_EQ(r.actualBfl, -1000) << "an empty box sweeps about ReferenceBfl";
    EXPECT_FLOAT_EQ(static_cast<float>(r.imageDistance[0]), -1000.1f);
    EXPECT_FLOAT_EQ(static_cast<float>(r.imageDistance[8]), -999.9f);

    const PupilGrid g = Grid(10, 100, false);
    const double f = 1000;
    for (int p : {0, 1, 4, 7, 8}) {
        const double dz = std::fabs(r.imageDistance[static_cast<std::size_t>(p)] + 1000);
        std::vector<Point> pts;
        for (int i = 0; i <= g.count(); ++i) {
            const double x = g.PupilGridX[static_cast<std::size_t>(i)];
            const double y = g.PupilGridY[static_cast<std::size_t>(i)];
            const double h2 = x * x + y * y;
            const double k = dz / (f - h2 / (4 * f));
            pts.push_back({x * k, y * k, 1});
            pts.push_back({-x * k, y * k, 1}); // the mirrored half
        }
        EXPECT_NEAR(r.radius[static_cast<std::size_t>(p)], WeightedRms(pts), 1e-9) << "point " << p;
    }
    EXPECT_LT(r.radius[4], 2e-3 * r.radius[0]) << "the focus, to the single-precision steps";
    EXPECT_DOUBLE_EQ(r.plotMax, std::max(r.radius[0], r.radius[8]));

    s.defocus = 0; // nine planes at the focus: a point image on the nominal scale
    const RmsSweepResult still = RmsSpotAgainstFocus(*d, s);
    for (double v : still.radius)
        EXPECT_EQ(v, still.radius[0]);
    EXPECT_TRUE(still.pointImage);
    EXPECT_EQ(still.plotMax, 0.0067);
}

TEST(RmsSweeps, AParaboloidsComaGrowsLinearlyWithTheField) {
    auto d = Mirror(-2000, -1, 100);
    d->AiryRadius = 0.0067;
    RmsSweepSettings s = Slots({1});
    s.fieldY = 0.1;
    const RmsSweepResult r = RmsSpotAgainstField(*d, s);
    EXPECT_EQ(r.gridDensity, 6);
    EXPECT_LT(r.radius[0], 1e-9) << "on axis a point";
    EXPECT_NEAR(r.radius[8] / r.radius[4], 2.0, 0.01) << "coma: the radius doubles with the field";
    EXPECT_NEAR(r.radius[4] / r.radius[2], 2.0, 0.01);
    EXPECT_EQ(r.fieldLast, 0.1);


    // The half pupil, mirrored, stands for the whole: the same landings as
    // every grid ray and its mirror image traced one at a time.
    auto sphere = Mirror(-1000, 0, 50);
    RmsSweepSettings half = Slots({1});
    half.fieldY = 1;
    const double full = RmsSpotAgainstField(*sphere, half).radius[8];
    const PupilGrid g = Grid(6, 50, false);
    RayTraceOptions opt;
    opt.imageDistance = -500;
    opt.vignettingMargin = 0.5;
    const auto dir = FieldDirection(kRadiansPerDegree, 0);
    opt.fieldL = dir[0], opt.fieldM = dir[1], opt.fieldN = dir[2];
    Kernel k(*sphere);
    std::vector<Point> pts;
    for (int i = 0; i <= g.count(); ++i)
        for (double side : {1.0, -1.0}) {
            k.TraceRayToImage(side * g.PupilGridX[static_cast<std::size_t>(i)],
                              g.PupilGridY[static_cast<std::size_t>(i)], opt);
            pts.push_back({k.RayX, k.RayY, 1});
        }
    EXPECT_GT(full, 1e-3);
    EXPECT_NEAR(full, WeightedRms(pts), 1e-12);
}

// Two wavelengths with weights 1 and 3: every landing of the second counts
// three times, wherever the vignetting leaves different rays of each.
TEST(RmsSweeps, SlotsCountWithTheirWeights) {
    auto d = test::CookeTriplet();
    d->WavelengthCount = 2;
    d->Wavelength[2] = 0.48613f;
    d->WavelengthWeight[1] = 1;
    d->WavelengthWeight[2] = 3;
    test::SameIndexInSlots(*d, 2);
    for (int i = 1; i <= d->SurfaceCount; ++i)
        if (d->index(1, i) != 1) d->setIndex(2, i, d->index(1, i) + 0.012);
    d->HalfDiameter[5] = Tagged::number(6.5); // vignettes the full field
    RmsSweepSettings s = Slots({1, 2});
    s.fieldY = 20;
    const RmsSweepResult r = RmsSpotAgainstField(*d, s);
    EXPECT_EQ(r.gridDensity, 5);

    const PupilGrid g = Grid(5, d->EntranceBeamRadius, false);
    for (int p : {0, 8}) {
        RayTraceOptions opt;
        opt.imageDistance = d->ReferenceBfl;
        opt.vignettingMargin = 0.5;
        const auto dir = FieldDirection(p / 8.0 * 20 * kRadiansPerDegree, 0);
        opt.fieldL = dir[0], opt.fieldM = dir[1], opt.fieldN = dir[2];
        Kernel k(*d);
        std::vector<Point> pts;
        int vignetted = 0;
        for (int slot : {1, 2}) {
            k.UseIndexSlot(slot, true);
            for (int i = 0; i <= g.count(); ++i) {
                k.TraceRayToImage(g.PupilGridX[static_cast<std::size_t>(i)],
                                  g.PupilGridY[static_cast<std::size_t>(i)], opt);
                if (k.RayVignetted > 0) {
                    ++vignetted;
                    continue;
                }
                const double w = slot == 1 ? 1 : 3;
                pts.push_back({k.RayX, k.RayY, w});
                pts.push_back({-k.RayX, k.RayY, w});
            }
        }
        if (p == 8) {
            EXPECT_GT(vignetted, 0) << "the fixture vignettes the full field";
        }
        EXPECT_NEAR(r.radius[static_cast<std::size_t>(p)], WeightedRms(pts), 1e-12) << p;
    }
}

// A Mangin mirror: N-BK7 in front of the mirror, and behind it once the
// light has turned back, where its index is negative.
std::unique_ptr<Design> Mangin() {
    auto d = test::MakeDesign({Srf{-1000, 10, 60, 1.5168}, Srf{-1050, -10, 60, -1.5168},
                               Srf{-1000, 0, 60, -1}});
    const std::int16_t codes[] = {0, 2, 2, 1};
    for (int i = 1; i <= 3; ++i) {
        d->MediumSource[i] = codes[i];
        if (codes[i] == 2) d->SurfaceGlassNameSchott[i] = Tagged::text("N-BK7");
    }
    d->EntranceBeamRadius = 50;
    d->ReferenceBfl = -480;
    d->FocalRatio = 5;
    d->AiryRadius = 0.0036;
    d->WavelengthWeight[1] = 1;
    return d;
}

TEST(RmsSweeps, AgainstWavelengthEveryMediumIsIndexedAtTheSweepsWavelength) {
    // A mirror alone has no colour: nine equal radii, and the Airy radius
    // growing from one limit to the other.
    auto mirror = Mirror(-1000, 0, 50);
    mirror->FocalRatio = 10;
    RmsSweepSettings s;
    s.shortWavelength = -0.45; // signs ignored
    s.longWavelength = 0.7;
    const RmsSweepResult flat = RmsSpotAgainstWavelength(*mirror, s);
    EXPECT_EQ(flat.gridDensity, 6);
    for (double v : flat.radius)
        EXPECT_NEAR(v, flat.radius[0], 1e-12 * flat.radius[0]);
    EXPECT_DOUBLE_EQ(flat.airyFirst, 1.22 * 10 * 0.45 / 1000);
    EXPECT_DOUBLE_EQ(flat.airyLast, 1.22 * 10 * 0.7 / 1000);
    EXPECT_FLOAT_EQ(static_cast<float>(flat.wavelength[8]), 0.7f);
    // An object 2000 mm before the mirror: the disc of its image-space NA,
    // as in the sweeps against field and focus.
    mirror->ObjectDistance = 2000;
    mirror->ImageNA = 0.07f;
    const RmsSweepResult near = RmsSpotAgainstWavelength(*mirror, s);
    EXPECT_DOUBLE_EQ(near.airyFirst, 0.61 * 0.45 / 1000 / 0.07f);
    EXPECT_DOUBLE_EQ(near.airyLast, 0.61 * 0.7 / 1000 / 0.07f);

    // The Mangin mirror at the sweep's middle wavelength equals its own spot
    // with the design's indices taken at that wavelength; the design's
    // columns are not written.
    auto d = Mangin();
    const Design before = *d;
    const RmsSweepResult r = RmsSpotAgainstWavelength(*d, s);
    EXPECT_EQ(d->SurfaceIndexWL1, before.SurfaceIndexWL1);
    const float mid = static_cast<float>(r.wavelength[4]);
    ASSERT_LT(*MediumIndexAt(*d, 2, mid), -1.5) << "the glass after the mirror turns negative";
    for (int i = 1; i <= 3; ++i)
        d->setIndex(1, i, *MediumIndexAt(*d, i, mid));
    RmsSweepSettings one = Slots({1});
    const RmsSweepResult atMid = RmsSpotAgainstField(*d, one);
    EXPECT_NEAR(r.radius[4], atMid.radius[0], 1e-6 * atMid.radius[0])
        << "single-precision design column against the sweep's double one";
    EXPECT_NE(r.radius[0], r.radius[8]) << "the glass disperses";
}

TEST(RmsSweeps, FailuresAreReported) {
    auto d = Mirror(-1000, 0, 50);
    RmsSweepSettings none;
    EXPECT_THROW(RmsSpotAgainstField(*d, none), MathError) << "no slot checked";
    EXPECT_THROW(RmsSpotAgainstFocus(*d, none), MathError);
    RmsSweepSettings s = Slots({1});
    d->HalfDiameter[1] = Tagged::number(-10); // every ray vignetted
    EXPECT_THROW(RmsSpotAgainstField(*d, s), MathError);
    auto lens = Mangin();
    lens->SurfaceGlassNameSchott[1] = Tagged::text("NO-SUCH-GLASS");
    s.shortWavelength = 0.5, s.longWavelength = 0.6;
    EXPECT_THROW(RmsSpotAgainstWavelength(*lens, s), InputError);
}

} // namespace
} // namespace voran
