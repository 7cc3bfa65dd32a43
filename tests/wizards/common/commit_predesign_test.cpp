/*
 * Checks how a wizard's pre-design replaces the design in a lens-data sheet, and which pre-designs
 * are reported as impossible to build. The tests that start from OldDesign commit over a longer,
 * tilted design and look at both places the result must reach: the grid cells and the Design
 * behind them. CommitPredesign hands back a message when it refuses and nothing when it has
 * written, hence ASSERT_FALSE for a success. The build and rim checks read the same
 * PredesignCommit without a sheet and answer in text. The final test ties the rim check to the sag
 * calculation, through the table of cases both rim tests share.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/errors.h"
#include "model/design.h"
#include "model/edge_contact.h"
#include "model/sheet_fixture.h"
#include "model/sheet_rows.h"
#include "wizards/common/commit_predesign.h"
#include "wizards/reflector/newtonian.h"

namespace voran {
namespace {

using test::Row;
using test::SheetFixture;

// The figures give the expected cells below. The mirror's radius is -2 x 1200 = -2400 and its
// distance to the diagonal 1200 - 150 = 1050. The diagonal's half-width is (150 x 200 + 1050 x 20)
// / 1200 / 2 = 21.25, so the first space is 1050 + 21.25 = 1071.25.
PredesignCommit ExampleNewtonian() { return NewtonianCommit(SolveNewtonian({1200, 200, 150, 20})); }

// A five-surface design with a stop on surface 4, a tilt and an A8 typed
// into it: what a wizard's commit finds when the user worked on before.
struct OldDesign : SheetFixture {
    OldDesign() : SheetFixture({.wavelength = test::kHeliumD}) {
        enter({{"10", "50", "5"},
               {"10", "-50", "5"},
               {"10", "0", "5"},
               {"10", "80", "5"},
               {"10", "-80", "0"}});
        sheet.Text1.setText("10");
        // The stop is held twice, as a mark in the grid and as StopSurface in the design. Both are
        // set to 4 so that the old design is consistent before a commit moves the stop.
        SetStopRow(grid(), 4);
        d().StopSurface = 4;
        sheet.cmdupdate_Click();
        // Set straight in the design, after the update has taken over the grid. They lie on
        // surfaces 1, 2 and 5, none of them the diagonal's 3, so a leftover cannot pass for the
        // tilt the Newtonian brings.
        d().TiltA[2] = 0.1;
        d().TiltB[1] = 0.2;
        d().DecenterY[5] = 1;
        d().CoefA8[2] = 1e-12;
        // Whatever the update reported is dropped, so a test that finds messages empty knows the
        // commit itself was silent.
        messages.clear();
    }
};

TEST(CommitPredesign, WritesTheNewtonianExampleOverALongerDesign) {
    OldDesign f;
    ASSERT_FALSE(CommitPredesign(f.sheet, ExampleNewtonian()));
    const Design& d = f.d();
    EXPECT_EQ(d.SurfaceCount, 3);
    // Row 0 is the heading, so three surfaces make four rows; the old rows 4 and 5 have to be
    // gone.
    EXPECT_EQ(f.grid().rows(), 4);
    // Compared character by character, blanks included: a positive number has a leading blank
    // where a negative one has its sign. The diagonal's 30.05175 is 21.25 x 1.4142, its half-width
    // stretched by the 45 degree tilt.
    const char* cells[3][7] = {
        {"", " 21.25", " 0", " 1071.25", "AIR (Posit)", "+ 1", "OBS.SCREEN"},
        {"AS", " 100", "-2400", "-1050", "AIR (Negat)", "- 1", "CONIC"},
        {"", " 30.05175", " 0", "0", "AIR (Posit)", "+ 1", "SPHERE"},
    };
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 7; ++c)
            EXPECT_EQ(f.cell(r, c), cells[r - 1][c - 1]) << "row " << r << " column " << c;
    EXPECT_EQ(d.StopSurface, 2);
    EXPECT_EQ(f.sheet.Text1.text(), " 100");
    EXPECT_EQ(d.EntranceBeamRadius, 100);
    // The old design was on the helium line; a design of mirrors alone brings its own wavelength.
    EXPECT_EQ(d.Wavelength[1], kMirrorWavelength);
    EXPECT_EQ(d.Conic[2], -1);
    EXPECT_EQ(d.SurfaceType[1], 4);
    EXPECT_EQ(d.SurfaceType[2], 2);
    EXPECT_EQ(d.MediumSource[2], 1);
    EXPECT_EQ(d.SurfaceIndexWL1[2], -1);
    EXPECT_EQ(d.SurfaceIndexWL1[3], 1);
    // The old mirror-to-be, surface 2, held an A8 of 1e-12, which would bend the new paraboloid if
    // it stayed.
    EXPECT_EQ(d.CoefA8[2], 0);
    // Only the diagonal is tilted; what was typed before is gone.
    for (int i = 0; i <= 102; ++i) {
        EXPECT_EQ(d.DecenterY[i], 0) << i;
        EXPECT_EQ(d.DecenterX[i], 0) << i;
        EXPECT_EQ(d.TiltOrder[i], 1) << i;
        EXPECT_EQ(d.TiltB[i], 0) << i;
        EXPECT_EQ(d.TraceTiltB[i], 0) << i;
        // EXPECT_EQ allows no tolerance, so the expected angle has to use the same 15-digit pi as
        // the value it is compared with; a pi of full double precision would differ in the last
        // bits. For the other surfaces -tilt is -0.0, which compares equal to 0.
        const double tilt = i == 3 ? 45 * 3.14159265358979 / 180 : 0;
        EXPECT_EQ(d.TiltA[i], tilt) << i;
        EXPECT_EQ(d.TraceTiltA[i], -tilt) << i;
    }
    EXPECT_NE(d.UncenteredFlag, 0);
    EXPECT_TRUE(f.sheet.Label4.visible());
    EXPECT_EQ(f.sheet.Label4.text(), "# UNCENTERED  SYSTEM  #");
    EXPECT_TRUE(f.messages.empty());
}

TEST(CommitPredesign, StopMarkAndStopSurfaceAgree) {
    struct Case {
        int stopRow, expected;
    };
    // A stopRow of 0 names no row and falls back to surface 1; 1 and 3 are taken as given. Row 2
    // is the example's own stop, checked in the test above.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
        OldDesign f;
        PredesignCommit commit = ExampleNewtonian();
        commit.stopRow = c.stopRow;
        ASSERT_FALSE(CommitPredesign(f.sheet, commit));
        EXPECT_EQ(f.d().StopSurface, c.expected) << c.stopRow;
        // Each row is looked at, not just the expected one, so the mark of the old stop or a
        // second mark would show.
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(f.cell(r, kColStop), r == c.expected ? "AS" : "")
                << c.stopRow << " row " << r;
    }
}

TEST(CommitPredesign, RoundsTheBeamToTwoDecimals) {
    struct Case {
        double beam;
        const char* text;
        double value;
    };
    // The three cases are a rounding up (100.257 to 100.26), a rounding down that also loses its
    // zeros (125.004 to 125) and a value that needs no rounding (50.5).
    for (const Case c : {Case{100.257, " 100.26", 100.26}, Case{125.004, " 125", 125},
                         Case{50.5, " 50.5", 50.5}}) {
        OldDesign f;
        PredesignCommit commit = ExampleNewtonian();
        commit.beamHalfDiameter = c.beam;
        ASSERT_FALSE(CommitPredesign(f.sheet, commit));
        EXPECT_EQ(f.sheet.Text1.text(), c.text);
        // The design holds the rounded number, not the one the wizard passed, so the text box and
        // the design agree.
        EXPECT_EQ(f.d().EntranceBeamRadius, c.value);
    }
}

TEST(CommitPredesign, RefusesATableItCannotWriteAndChangesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures. The bad value therefore
        // travels in the case and comes back as the second argument, as a double even where the
        // field is an int.
        void (*spoil)(PredesignCommit&, double);
        double value;
    };
    const Case cases[] = {
        {"radius NaN", [](PredesignCommit& c, double v) { c.rows[1].radius = v; }, nan},
        {"thickness inf", [](PredesignCommit& c, double v) { c.rows[0].thickness = v; }, inf},
        {"conic NaN", [](PredesignCommit& c, double v) { c.rows[1].conic = v; }, nan},
        {"beam NaN", [](PredesignCommit& c, double v) { c.beamHalfDiameter = v; }, nan},
        {"stop beyond", [](PredesignCommit& c, double v) { c.stopRow = static_cast<int>(v); }, 4},
        {"no type", [](PredesignCommit& c, double v) { c.rows[2].type = static_cast<int>(v); }, 0},
        {"no rows", [](PredesignCommit& c, double) { c.rows.clear(); }, 0},
        {"row index NaN", [](PredesignCommit& c, double v) { c.rows[1].index = v; }, nan},
        {"row of no catalog",
         [](PredesignCommit& c, double v) {
             // Row 2 of the example is a mirror in air, so it is made a glass row first to give
             // its catalog number a meaning. Number 4 is what MediumSource holds for a typed
             // index, not for a glass catalog.
             c.rows[1].medium = PredesignMedium::Glass;
             c.rows[1].catalog = static_cast<int>(v);
         },
         4},
    };
    for (const Case& c : cases) {
        OldDesign f;
        PredesignCommit commit = ExampleNewtonian();
        c.spoil(commit, c.value);
        // Every cell is kept, heading row and column 0 included, so that a refusal after a partial
        // write would be seen.
        std::vector<std::string> before;
        for (int r = 0; r < f.grid().rows(); ++r)
            for (int col = 0; col < kGridColumns; ++col)
                before.push_back(f.cell(r, col));
        // The tilt was set in the design and not through the grid, so the copy of the cells does
        // not cover it.
        const double tilt = f.d().TiltA[2];
        const auto refused = CommitPredesign(f.sheet, commit);
        // ASSERT and not EXPECT: the next line reads through the result, which holds a message
        // only after a refusal.
        ASSERT_TRUE(refused) << c.what;
        EXPECT_FALSE(refused->empty());
        std::vector<std::string> after;
        for (int r = 0; r < f.grid().rows(); ++r)
            for (int col = 0; col < kGridColumns; ++col)
                after.push_back(f.cell(r, col));
        EXPECT_EQ(after, before) << c.what;
        EXPECT_EQ(f.d().SurfaceCount, 5) << c.what;
        EXPECT_EQ(f.d().StopSurface, 4) << c.what;
        EXPECT_EQ(f.d().TiltA[2], tilt) << c.what;
        // A successful commit of this mirror-only example changes the wavelength, so the helium
        // line still standing shows that the commit stopped before that step.
        EXPECT_EQ(f.d().Wavelength[1], test::kHeliumD) << c.what;
    }
}

TEST(CommitPredesign, WritesGlassAndTypedIndexRows) {
    OldDesign f;
    // The commit carries a catalog number but no glass name. The name has to be in the design
    // beforehand, under the same catalog (2) and the surface it belongs to (1).
    f.d().glassNames(2)[1] = Tagged::text("BK7");
    PredesignCommit c;
    c.beamHalfDiameter = 50;
    // Catalog and index of the commit serve the rows that give none of their own, here row 1.
    c.glassCatalog = 2;
    c.index = 1.5168;
    c.rows = {{.halfDiameter = 50, .radius = 0, .thickness = 10, .medium = PredesignMedium::Glass},
              {.halfDiameter = 50, .radius = 0, .thickness = 100},
              {.halfDiameter = 50,
               .radius = -800,
               .thickness = 0,
               .medium = PredesignMedium::AirBackward}};
    ASSERT_FALSE(CommitPredesign(f.sheet, c));
    EXPECT_EQ(f.cell(1, kColMedium), "SCHOTT");
    EXPECT_EQ(f.cell(1, kColGlass), "+ BK7");
    EXPECT_EQ(f.d().MediumSource[1], 2);
    EXPECT_EQ(f.d().SurfaceIndexWL1[1], 1.5168);
    EXPECT_EQ(f.d().Wavelength[1], test::kHeliumD); // not a mirror-only design
    // The same index of 1.5168 now goes in as a typed number: the cell shows the figure in place
    // of the glass name, and the source changes from 2 to 4.
    c.rows[0].medium = PredesignMedium::Direct;
    ASSERT_FALSE(CommitPredesign(f.sheet, c));
    EXPECT_EQ(f.cell(1, kColMedium), "DIRECT");
    EXPECT_EQ(f.cell(1, kColGlass), " 1.5168");
    EXPECT_EQ(f.d().MediumSource[1], 4);

    // Rows of their own catalog and index: each shows its own surface's glass.
    f.d().glassNames(3)[2] = Tagged::text("S-TIH6");
    // The row's own 1.7 takes precedence over the commit's 1.5168, which is still set. Row 2
    // likewise uses its own catalog 3 while the commit says 2.
    c.rows[0].medium = PredesignMedium::Direct;
    c.rows[0].index = 1.7;
    c.rows[1] = {.halfDiameter = 50,
                 .radius = 0,
                 .thickness = 100,
                 .medium = PredesignMedium::Glass,
                 .catalog = 3,
                 .index = 1.8};
    ASSERT_FALSE(CommitPredesign(f.sheet, c));
    EXPECT_EQ(f.cell(1, kColGlass), " 1.7");
    EXPECT_EQ(f.cell(2, kColMedium), "OHARA");
    EXPECT_EQ(f.cell(2, kColGlass), "+ S-TIH6");
    EXPECT_EQ(f.d().MediumSource[2], 3);
    EXPECT_EQ(f.d().SurfaceIndexWL1[2], 1.8);
}

TEST(CommitPredesign, CopiesAWorkingDesignsWavelengthsAndMediaOfItsRowsOnly) {
    OldDesign f;
    // A separate copy: what is changed in it below can reach the sheet's design only through the
    // commit.
    Design work = f.d();
    work.WavelengthCount = 3;
    // Slots count from 1, so element 0 is a filler.
    const float wl[4] = {0, 0.54607f, 0.48613f, 0.65627f};
    for (int k = 1; k <= 3; ++k) {
        work.Wavelength[k] = wl[k];
        work.setIndex(k, 1, 1.5 + 0.01 * k);
    }
    work.glassNames(2)[1] = Tagged::text("N-BK7");
    work.DirectCoef[1][1] = 2.25;
    work.SurfaceIndexWL1[4] = 1.9; // beyond the rows written: not copied
    PredesignCommit c;
    c.beamHalfDiameter = 50;
    c.index = work.SurfaceIndexWL1[1];
    // The commit keeps only a pointer, so the working design has to live until CommitPredesign has
    // returned.
    c.working = &work;
    c.rows = {
        {.halfDiameter = 50, .radius = -500, .thickness = 10, .medium = PredesignMedium::Glass},
        {.halfDiameter = 50, .radius = -510, .thickness = 0}};
    // Read before the commit, to show afterwards that surface 4 kept this value and did not take
    // the 1.9.
    const double kept = f.d().SurfaceIndexWL1[4];
    ASSERT_FALSE(CommitPredesign(f.sheet, c));
    EXPECT_EQ(f.d().WavelengthCount, 3);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(f.d().Wavelength[k], wl[k]) << k;
        EXPECT_EQ(f.d().index(k, 1), 1.5 + 0.01 * k) << k;
        EXPECT_EQ(f.d().index(k, 2), 1) << k; // air from its cell
    }
    EXPECT_EQ(f.cell(1, kColGlass), "+ N-BK7");
    EXPECT_EQ(f.d().DirectCoef[1][1], 2.25);
    EXPECT_EQ(f.d().SurfaceIndexWL1[4], kept);
}

// A corrector telescope cannot be built with its first mirror, or the
// secondary's shadow, in front of the corrector. Mirror-only designs have no
// corrector for anything to lie in front of.
TEST(CommitPredesign, AnElementInFrontOfTheCorrectorCannotBeBuilt) {
    const auto glass = [](double thickness) {
        return PredesignRow{.halfDiameter = 75, .radius = 200, .thickness = thickness,
                            .medium = PredesignMedium::Glass};
    };
    // The thickness is optional because a space may be left unstated; without a value there is no
    // distance to judge and no problem is reported.
    const auto air = [](std::optional<double> thickness) {
        return PredesignRow{.halfDiameter = 75, .radius = 210, .thickness = thickness};
    };
    // The screen stands for the secondary's shadow, 340 before the primary. Corrector to primary
    // is DP = air + 340, so an air space of 304.11 - 340 = -35.89 puts the shadow 35.89 in front
    // of the corrector. An air space of exactly 0 is still accepted.
    const PredesignRow screen{.halfDiameter = 20, .radius = 0, .thickness = 340.0, .type = 4};
    const PredesignRow primary{.halfDiameter = 80, .radius = -900, .thickness = -340.0,
                               .medium = PredesignMedium::AirBackward};
    const PredesignRow secondary{.halfDiameter = 20, .radius = -300, .thickness = 0.0};
    struct Case {
        const char* what;
        std::vector<PredesignRow> rows;
        const char* why;
    };
    const Case cases[] = {
        {"the secondary behind the corrector", {glass(14), air(0.0), screen, primary, secondary},
         ""},
        {"the secondary in front of it",
         {glass(14), air(304.11 - 340), screen, primary, secondary},
         "The secondary lies 35.89 mm in front of the corrector: S = 340.000 > DP = 304.11"},
        {"a camera's mirror behind it", {glass(14), air(450.0), primary}, ""},
        {"a camera's mirror in front of it",
         {glass(14), air(-12.5), primary},
         "The mirror lies 12.50 mm in front of the corrector: DP = -12.50"},
        {"a space left as it stands", {glass(14), air(std::nullopt), primary}, ""},
        {"no corrector", {screen, primary, secondary}, ""},
        {"the Newtonian", ExampleNewtonian().rows, ""},
    };
    for (const Case& c : cases) {
        PredesignCommit commit;
        commit.rows = c.rows;
        EXPECT_EQ(PredesignBuildProblem(commit), c.why) << c.what;
    }
}

// A conic of radius R and constant K ends at the height h where
// (1 + K) h^2 = R^2: a sphere (K = 0) at |R|, an ellipsoid later or sooner,
// a paraboloid or a hyperboloid never.
struct RimCase {
    const char* what;
    PredesignRow row;
    const char* why; // "" when the surface reaches its rim
};
// For the ellipsoids h = |R| / sqrt(1 + K). R = 60 with K = -0.5 ends at 84.85, short of 100,
// while R = 80 reaches 113.14; R = -110 with K = 0.5 ends at 89.81. A radius of 0, a screen and a
// half-diameter of 0 have no rim to miss.
const RimCase kRimCases[] = {
    {"a sphere longer than its rim", {.halfDiameter = 100, .radius = 150}, ""},
    {"the corrector's short radius",
     {.halfDiameter = 100, .radius = -51.266},
     "Surface 1 (radius -51.266 mm) cannot reach its half-diameter of 100.00 mm"},
    // Through the curvature, (h / 40)^2 would round to just above 1.
    {"a hemisphere", {.halfDiameter = 40, .radius = -40}, ""},
    // A SPHERE row is traced as a sphere: its conic would end it at 97.98.
    {"a sphere holding a conic", {.halfDiameter = 100, .radius = 120, .conic = 0.5}, ""},
    {"a paraboloid", {.halfDiameter = 100, .radius = 20, .type = 2, .conic = -1}, ""},
    {"a hyperboloid", {.halfDiameter = 100, .radius = -20, .type = 2, .conic = -3.5}, ""},
    {"a prolate ellipsoid past its rim at 84.85",
     {.halfDiameter = 100, .radius = 60, .type = 2, .conic = -0.5},
     "Surface 1 (radius 60.000 mm, K = -0.5) cannot reach its half-diameter of 100.00 mm"},
    {"a prolate ellipsoid reaching past a sphere's",
     {.halfDiameter = 100, .radius = 80, .type = 2, .conic = -0.5},
     ""},
    {"an oblate ellipsoid ending sooner than its sphere",
     {.halfDiameter = 100, .radius = -110, .type = 2, .conic = 0.5},
     "Surface 1 (radius -110.000 mm, K = 0.5) cannot reach its half-diameter of 100.00 mm"},
    {"a high-order surface on a short base sphere",
     {.halfDiameter = 62.5, .radius = 60.25, .type = 3, .coefA4 = 1e-7},
     "Surface 1 (radius 60.250 mm, K = 0) cannot reach its half-diameter of 62.50 mm"},
    {"a plane", {.halfDiameter = 100, .radius = 0}, ""},
    {"a screen", {.halfDiameter = 100, .radius = 5, .type = 4}, ""},
    {"no half-diameter", {.halfDiameter = 0, .radius = 5}, ""},
};

TEST(CommitPredesign, ASurfaceThatCannotReachItsRimIsNamed) {
    for (const RimCase& c : kRimCases) {
        PredesignCommit commit;
        commit.rows = {c.row};
        const std::vector<std::string> problems = PredesignRimProblems(commit);
        // Tests the first character: an empty text means that no problem is expected.
        if (*c.why) {
            EXPECT_EQ(problems, std::vector<std::string>{c.why}) << c.what;
        } else {
            EXPECT_TRUE(problems.empty()) << c.what;
        }
    }
    // Every surface of a corrector that cannot span its aperture, by its own number.
    PredesignCommit corrector;
    for (double r : {-51.266, 51.259, 51.266, -51.259})
        corrector.rows.push_back({.halfDiameter = 100, .radius = r});
    // Neither of these two adds a message: the screen has no face, and the mirror reaches 1000 /
    // sqrt(1.2) = 912.87, far beyond its 110. The list has to end with surface 4.
    corrector.rows.push_back({.halfDiameter = 20, .radius = 0, .type = 4});
    corrector.rows.push_back({.halfDiameter = 110, .radius = -1000, .type = 2, .conic = 0.2});
    EXPECT_EQ(PredesignRimProblems(corrector),
              (std::vector<std::string>{
                  "Surface 1 (radius -51.266 mm) cannot reach its half-diameter of 100.00 mm",
                  "Surface 2 (radius 51.259 mm) cannot reach its half-diameter of 100.00 mm",
                  "Surface 3 (radius 51.266 mm) cannot reach its half-diameter of 100.00 mm",
                  "Surface 4 (radius -51.259 mm) cannot reach its half-diameter of 100.00 mm"}));
    EXPECT_TRUE(PredesignRimProblems(ExampleNewtonian()).empty());
}

// What is named is where the committed surface, as the trace meets it, ends.
TEST(CommitPredesign, ARimProblemIsWhereTheCommittedSurfaceEnds) {
    for (const RimCase& c : kRimCases) {
        // A screen stops what it covers; it has no face to build.
        if (c.row.type == 4) continue;
        PredesignCommit commit;
        commit.beamHalfDiameter = 10;
        commit.rows = {c.row};
        SheetFixture f({.wavelength = test::kHeliumD});
        // A surface that cannot reach its rim is still committed; the rim check reports it and
        // does not block the write.
        ASSERT_FALSE(CommitPredesign(f.sheet, commit)) << c.what;
        // Just inside the rim: a hemisphere's sag is computed through 1/R.
        const double h = f.d().HalfDiameter[1].toNumber() * (1 - 1e-12);
        bool ends = false;
        try {
            // The sag itself is not used. Only whether the calculation throws matters, since that
            // marks a height beyond the end of the surface.
            SurfaceSag(f.d(), 1, h);
        } catch (const MathError&) {
            ends = true;
        }
        // Checked both ways: a problem has to be named where the sag fails, and none where it can
        // be computed.
        EXPECT_EQ(!PredesignRimProblems(commit).empty(), ends) << c.what;
    }
}

} // namespace
} // namespace voran
