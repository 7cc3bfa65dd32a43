// The Maksutov pre-designs without their windows: the Cassegrain pair and its
// third-order terms, the meniscus placed against it, the bars as offsets from
// the solve, and the committed systems traced against the bare mirrors.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/aberrations/spherical_zones.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "model/design.h"
#include "model/direct_fit.h"
#include "model/sheet_fixture.h"
#include "spectrum/wavelength_table.h"
#include "wizards/common/predesign_input.h"
#include "wizards/maksutov/maksutov_cassegrain.h"
#include "wizards/schmidt/corrector_glass.h"

namespace voran {
namespace {

// The meniscus group as the windows load it: e, F, C and SCHOTT N-BK7 on
// surface 1 of `d`.
CorrectorGlass MeniscusGroup(Design& d) {
    CorrectorGlass g(d, {.surfaces = {1}, .lines = 3, .keepGlassOnFailure = true});
    g.load();
    return g;
}

// The rim LSA of a committed design on its own wavelength 1, mm.
double RimLsa(const Design& d) {
    const ZonalTables t = SphericalAberrationAllWL(d, d.ReferenceBfl, {0, 0});
    return t.slot(1).lsa[ZonalTables::kZones];
}

const MakCassInputs kPairIn{.focalLength = 3000,
                            .primaryFocal = 1000,
                            .correctorDiameter = 200,
                            .primaryToFocus = 200,
                            .fieldDiameter = 30};

TEST(MaksutovCassegrain, PairIsTheTypedCassegrainWithItsThirdOrderTerms) {
    struct Case {
        MakCassInputs in;
        double S, f2, D2;
    };
    const Case cases[] = {
        // m = 3: S = (3000 - 200) / 4, f2 = -(S + E) / 2, D2 = 200 (900 + 0.15 700) / 3000.
        {kPairIn, 700, -450, 67},
        // S = 514.0625 kept as 514.063; f2 from that S; signs of F1 and DC ignored.
        {{2500, -700, -150, 150, 20}, 514.063, -258.247, 43.956},
    };
    for (const Case& c : cases) {
        const MakCassPair p = SolveMakCassPair(c.in);
        const TwoMirrorSolution& s = p.pair;
        const double efl = c.in.focalLength, f1 = std::fabs(c.in.primaryFocal);
        const double m = efl / f1, E = c.in.primaryToFocus, DC = std::fabs(c.in.correctorDiameter);
        EXPECT_EQ(s.magnification, m);
        EXPECT_DOUBLE_EQ(s.separation, c.S);
        EXPECT_DOUBLE_EQ(s.secondaryFocal, c.f2);
        EXPECT_DOUBLE_EQ(s.secondaryFocal, RoundDecimals(-(c.S + E) / (m - 1), 3));
        EXPECT_EQ(s.primaryDiameter, DC); // the primary as large as the meniscus
        EXPECT_DOUBLE_EQ(s.secondaryDiameter, c.D2);
        EXPECT_DOUBLE_EQ(s.obstruction, 100 * c.D2 / DC);
        EXPECT_DOUBLE_EQ(s.apertureRatio, efl / DC);
        const double Mp = (m + 1) * (m + 1) * (m - 1) / (m * m * m), rho = c.S / f1;
        EXPECT_NEAR(p.P, 1 - Mp * (1 - rho), 1e-14);
        EXPECT_NEAR(p.A, 2 / (m * m) + Mp * rho, 1e-14);
    }
}

TEST(MaksutovCassegrain, PairWithoutALayoutFails) {
    const MakCassInputs bad[] = {
        {1000, 1000, 200, 200, 30}, // m = 1: no secondary focal length
        {3000, 0, 200, 200, 30},    // F1 = 0
        {0, 1000, 200, 200, 30},    // EFL = 0
        {3000, 1000, 0, 200, 30},   // DC = 0: no aperture ratio
    };
    for (const MakCassInputs& in : bad)
        EXPECT_THROW(SolveMakCassPair(in), MathError) << in.focalLength << " " << in.primaryFocal;
}

// The meniscus solves whatever the corrector's diameter, but a camera of no
// aperture has no aperture ratio and no rays: its DC is named.
TEST(MaksutovCamera, NoApertureIsLaidAtTheCorrectorDiameter) {
    for (double dc : {0.0, -0.0}) {
        try {
            SolveMaksutovCamera({.focalLength = 600,
                                 .correctorDiameter = dc,
                                 .fieldDiameter = 20,
                                 .thickness = 10,
                                 .index = 1.5});
            ADD_FAILURE() << "DC = 0 solved";
        } catch (const PredesignInputError& e) {
            EXPECT_EQ(e.inputs(), std::vector{PredesignInput::CorrectorDiameter});
        }
    }
    EXPECT_NO_THROW(SolveMaksutovCamera({.focalLength = 600,
                                         .correctorDiameter = -100,
                                         .fieldDiameter = 20,
                                         .thickness = 10,
                                         .index = 1.5}));
}

struct Solved : ::testing::Test {
    Design work;
    CorrectorGlass group = MeniscusGroup(work);
    double n() const { return work.SurfaceIndexWL1[1]; }
};

TEST_F(Solved, MeniscusSizesThePrimaryAndTheSecondaryAndWritesFiveSurfaces) {
    const MakCassPair pair = SolveMakCassPair(kPairIn);
    const MakCassMeniscus c = SolveMakCassMeniscus(pair, n(), 15);
    const MeniscusSolution& m = c.meniscus;
    const double S = pair.pair.separation;
    EXPECT_EQ(c.primaryDiameter(), RoundDecimals(200 + 30 * m.DP / 1000, 2));
    EXPECT_EQ(c.secondaryDiameter,
              RoundDecimals(c.primaryDiameter() * (S + 200) / 3000 + 30 * S / 3000, 2));
    EXPECT_DOUBLE_EQ(c.obstruction, 100 * c.secondaryDiameter / c.primaryDiameter());

    const MakCassSurfaces s = MakCassAt(c, {});
    EXPECT_EQ(s.radius[0], m.R1);
    EXPECT_EQ(s.radius[1], m.R2);
    EXPECT_EQ(s.radius[2], 0);
    EXPECT_EQ(s.radius[3], -2000);
    EXPECT_EQ(s.radius[4], -900);
    const double thick[5] = {15, m.DP - S, S, -S, 0};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(s.thickness[i], thick[i]) << i;
    EXPECT_DOUBLE_EQ(s.meniscusDistance(), m.DP);

    WriteMakCass(work, s);
    EXPECT_EQ(work.SurfaceCount, 5);
    const double air[5] = {0, 1, 1, -1, 1};
    for (int i = 2; i <= 5; ++i)
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(work.index(k, i), air[i - 1]) << i << " " << k;
    EXPECT_EQ(work.SurfaceIndexWL1[1], n()); // the glass stays
}

TEST_F(Solved, BarsAreOffsetsFromTheSolve) {
    const MakCassMeniscus c = SolveMakCassMeniscus(SolveMakCassPair(kPairIn), n(), 15);
    const double S = c.pair.pair.separation, DP = c.meniscus.DP;
    const MakCassSurfaces base = MakCassAt(c, {});
    // The correction factor 1: the achromatic meniscus, R1 - R2 = T (n^2 - 1) / n^2.
    const MakCassSurfaces unit = MakCassAt(c, {.factor = 10000});
    EXPECT_NEAR(unit.radius[0] - unit.radius[1], 15 * (n() * n() - 1) / (n() * n()), 0.0011);
    EXPECT_NEAR(unit.radius[0] / base.radius[0], 0.975, 1e-5);
    // The secondary 10 mm towards the primary with its shadow; the meniscus stays.
    const MakCassSurfaces moved = MakCassAt(c, {.separation = 20});
    EXPECT_DOUBLE_EQ(moved.thickness[3], -S + 10);
    EXPECT_DOUBLE_EQ(moved.thickness[2], S - 10);
    EXPECT_DOUBLE_EQ(moved.thickness[1], base.thickness[1] + 10);
    EXPECT_DOUBLE_EQ(moved.meniscusDistance(), DP);
    // Both distance bars together, whichever moved last.
    const MakCassSurfaces both = MakCassAt(c, {.distance = -7, .separation = 20});
    EXPECT_DOUBLE_EQ(both.meniscusDistance(), DP - 7);
    EXPECT_DOUBLE_EQ(both.thickness[3], -S + 10);
    // The radius and thickness bars.
    const MakCassSurfaces radii = MakCassAt(c, {.thickness = -25, .primary = 40, .secondary = -3});
    EXPECT_DOUBLE_EQ(radii.thickness[0], 12.5);
    EXPECT_EQ(radii.radius[3], -1960);
    EXPECT_EQ(radii.radius[4], -903);
}

TEST_F(Solved, CameraMirrorDiameterFollowsTheMirrorBarNotTheDistanceBar) {
    const MaksutovCamera c = SolveMaksutovCamera({500, 100, 10, 10, n()});
    const MaksutovCameraSurfaces base = MaksutovCameraAt(c, {});
    EXPECT_EQ(base.mirrorDiameter, RoundDecimals(100 + 10 * c.meniscus.DP / 500, 2));
    EXPECT_EQ(base.mirrorDiameter, c.meniscus.D1);
    EXPECT_EQ(base.radius[2], -1000);
    EXPECT_EQ(base.thickness[1], c.meniscus.DP);
    const MaksutovCameraSurfaces mirror = MaksutovCameraAt(c, {.mirror = 200});
    EXPECT_EQ(mirror.radius[2], -800);
    EXPECT_EQ(mirror.mirrorDiameter, RoundDecimals(100 + 10 * c.meniscus.DP / 400, 2));
    const MaksutovCameraSurfaces distance = MaksutovCameraAt(c, {.distance = 30});
    EXPECT_EQ(distance.thickness[1], RoundDecimals(c.meniscus.DP + 30, 2));
    EXPECT_EQ(distance.mirrorDiameter, base.mirrorDiameter);
    // At factor 9750 the solve's radii; no mirror radius, no diameter.
    EXPECT_EQ(base.radius[0], c.meniscus.R1);
    EXPECT_EQ(base.radius[1], c.meniscus.R2);
    EXPECT_THROW(MaksutovCameraAt(c, {.mirror = 1000}), MathError);
}

// A commit into a fresh lens-data sheet from the working design `work`.
struct Committed : test::SheetFixture {
    Committed(const PredesignCommit& c) : SheetFixture({.wavelength = 0.54607f}) {
        EXPECT_FALSE(CommitPredesign(sheet, c));
        EXPECT_TRUE(messages.empty());
    }
};

TEST_F(Solved, CommittedCameraCorrectsTheBareMirrorsSphericalAberration) {
    const MaksutovCamera c = SolveMaksutovCamera({500, 100, 10, 10, n()});
    const MaksutovCameraSurfaces s = MaksutovCameraAt(c, {});
    PredesignCommit commit = MaksutovCameraCommit(c, s, 2, n());
    commit.working = &work;
    Committed k(commit);
    const Design& d = k.d();
    ASSERT_EQ(d.SurfaceCount, 3);
    EXPECT_EQ(k.cell(1, kColStop), "AS");
    EXPECT_EQ(k.cell(2, kColStop), "");
    EXPECT_EQ(d.StopSurface, 1);
    const char* half[3] = {" 50", " 50", nullptr};
    for (int r = 1; r <= 2; ++r)
        EXPECT_EQ(k.cell(r, kColHalfDiameter), half[r - 1]);
    EXPECT_EQ(k.cell(3, kColHalfDiameter), StrDouble(s.mirrorDiameter / 2));
    EXPECT_EQ(k.cell(1, kColThickness), " 10");
    EXPECT_EQ(k.cell(2, kColThickness), StrDouble(c.meniscus.DP));
    EXPECT_EQ(k.cell(3, kColThickness), "0");
    EXPECT_EQ(k.cell(1, kColGlass), "+ N-BK7");
    EXPECT_EQ(k.cell(3, kColMedium), "AIR (Negat)");
    // The wavelengths the meniscus was looked up at came across with it.
    EXPECT_EQ(d.WavelengthCount, 3);
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(d.index(slot, 1), work.index(slot, 1)) << slot;
    EXPECT_EQ(d.Wavelength[2], 0.48613f);

    test::SheetFixture bare({.wavelength = 0.54607f});
    bare.enter({{"50", "-1000", "0", "AIR (Negat)", "- 1"}});
    bare.sheet.Text1.setText("50");
    ASSERT_TRUE(bare.commit());
    const double mirror = RimLsa(bare.d());
    EXPECT_NEAR(std::fabs(mirror), 0.626, 0.001); // R/2 (1/cos - 1) at sin = 0.05
    EXPECT_LT(std::fabs(RimLsa(d)), std::fabs(mirror) / 10);
}

TEST_F(Solved, CommittedCassegrainHasFiveRowsAndBeatsTheBarePair) {
    const MakCassMeniscus c = SolveMakCassMeniscus(SolveMakCassPair(kPairIn), n(), 15);
    const MakCassSurfaces s = MakCassAt(c, {});
    PredesignCommit commit = MakCassCommit(c, s, 2, n());
    commit.working = &work;
    Committed k(commit);
    const Design& d = k.d();
    ASSERT_EQ(d.SurfaceCount, 5);
    EXPECT_EQ(d.StopSurface, 1);
    EXPECT_EQ(k.cell(3, kColType), "OBS.SCREEN");
    EXPECT_EQ(k.cell(3, kColRadius), " 0");
    const double S = c.pair.pair.separation, DP = c.meniscus.DP;
    const std::string thick[4] = {" 15", StrDouble(DP - S), StrDouble(S), StrDouble(-S)};
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(k.cell(r + 1, kColThickness), r == 4 ? "0" : thick[r]) << r;
    EXPECT_EQ(k.cell(1, kColThickness), thick[0]);
    EXPECT_EQ(k.cell(4, kColMedium), "AIR (Negat)");
    EXPECT_EQ(k.cell(4, kColHalfDiameter), StrDouble(c.primaryDiameter() / 2));
    EXPECT_EQ(k.cell(5, kColHalfDiameter), StrDouble(c.secondaryDiameter / 2));

    // The same pair without its meniscus.
    PredesignCommit bareCommit = commit;
    bareCommit.rows.erase(bareCommit.rows.begin(), bareCommit.rows.begin() + 2);
    bareCommit.rows[0].thickness = S;
    bareCommit.stopRow = 2;
    bareCommit.working = nullptr;
    Committed bare(bareCommit);
    EXPECT_LT(std::fabs(RimLsa(d)), std::fabs(RimLsa(bare.d())) / 10);
}

TEST(MaksutovDirect, TypedIndicesReachTheLensDataWithTheirSeries) {
    Design work;
    CorrectorGlass g = MeniscusGroup(work);
    ASSERT_TRUE(g.chooseCatalog(6));
    const char* typed[3] = {"1.52", "1.525", "1.515"};
    for (int k = 1; k <= 3; ++k)
        g.typeIndex(k, typed[k - 1]);
    g.chooseLine(2, kFLinePosition); // a line change keeps them
    EXPECT_EQ(g.indexText(2), "1.525");
    g.storeTypedIndices();
    const MaksutovCamera c = SolveMaksutovCamera({500, 100, 10, 10, 1.52});
    PredesignCommit commit = MaksutovCameraCommit(c, MaksutovCameraAt(c, {}), 4, 1.52);
    commit.working = &work;
    Committed k(commit);
    EXPECT_EQ(k.cell(1, kColMedium), "DIRECT");
    EXPECT_EQ(k.cell(1, kColGlass), " 1.52");
    EXPECT_EQ(k.d().MediumSource[1], 4);
    // The wavelength dialog, committed again, finds the typed values in the series.
    const WavelengthCommit w = CommitWavelengths(k.sheet, WavelengthEntriesOf(k.d()));
    (void)w;
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_NEAR(k.d().index(slot, 1), Val(typed[slot - 1]), 1e-8) << slot;
}

} // namespace
} // namespace voran
