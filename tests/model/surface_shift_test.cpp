// Inserting and deleting surfaces on a headless lens-data sheet.
#include <gtest/gtest.h>

#include <stdexcept>

#include "model/insert_delete.h"
#include "model/surface_shift.h"
#include "sheet_fixture.h"

namespace voran {
namespace {

using test::kHeliumD;
using test::Row;
using test::SheetFixture;

// Five surfaces of every kind: a SCHOTT glass, a conic in air, a plane
// high-order face of typed indices, a tilted mirror and an obstruction
// screen; the image plane is decentred and tilted.
struct Mixed : SheetFixture {
    Mixed() : SheetFixture({.wavelength = kHeliumD}) {
        // Each row gives half-diameter, radius, thickness, medium, glass text and type. From the
        // mirror, surface 4, the medium is reflected air, and the distance behind it is negative.
        enter({
            Row{"30", "200", "10", "SCHOTT", "+ BAF8", 1},
            Row{"30", "-300", "5", "AIR (Posit)", "1", 2},
            Row{"25", "0", "20", "DIRECT", "1.5", 3},
            Row{"40", "-1000", "-400", "AIR (Negat)", "-1", 1},
            Row{"10", "0", "0", "AIR (Negat)", "-1", 4},
        });
        d().SurfaceGlassNameSchott[1] = Tagged::text("BAF8");
        // Each slot gets its own value, for example 1.61 and 1.62 in slots 1 and 2 of surface 1,
        // so a move that mixes up or skips slots is noticed.
        for (int k = 1; k <= kMaxWavelengths; ++k) {
            d().setIndex(k, 1, 1.6 + k / 100.0); // slots beyond the one wavelength too
            d().setIndex(k, 3, 1.5 + k / 1000.0);
        }
        d().Conic[2] = -1;
        d().Conic[3] = -0.5;
        d().CoefA4[3] = 1e-9;
        d().CoefA6[3] = 2e-14;
        for (int j = 0; j <= 6; ++j)
            d().DirectCoef[3][j] = 0.1 * (j + 1);
        d().TiltA[4] = 0.1;
        d().DecenterY[4] = 2;
        d().TiltOrder[4] = 2;
        // Index 6 is the image plane, stored one past the five surfaces. Order 2 here and on
        // surface 4 differs from the 1 that a new surface gets, so a lost order cannot pass for a
        // kept one.
        d().DecenterX[6] = 1.5f;
        d().TiltB[6] = 0.02;
        d().TiltOrder[6] = 2;
        sheet.Text1.setText("10");
        stopOn(1);
        commit();
        EXPECT_TRUE(messages.empty());
    }
};

// What a surface carries through the design arrays.
void ExpectSameSurface(const Design& a, int s, const Design& b, int t) {
    // Surface `s` of `a` is matched with surface `t` of `b`, which differ when the surface has
    // moved. The comparison is exact because a move copies values and does not recompute them.
    EXPECT_EQ(a.Radius[s], b.Radius[t]) << s << " -> " << t;
    EXPECT_EQ(a.Thickness[s], b.Thickness[t]) << s << " -> " << t;
    EXPECT_EQ(a.HalfDiameter[s], b.HalfDiameter[t]) << s << " -> " << t;
    EXPECT_EQ(a.MediumSource[s], b.MediumSource[t]) << s << " -> " << t;
    EXPECT_EQ(a.SurfaceGlassNameSchott[s], b.SurfaceGlassNameSchott[t]);
    for (int k = 1; k <= kMaxWavelengths; ++k)
        EXPECT_EQ(a.index(k, s), b.index(k, t)) << "slot " << k << ", " << s << " -> " << t;
    EXPECT_EQ(a.SurfaceType[s], b.SurfaceType[t]);
    EXPECT_EQ(a.Conic[s], b.Conic[t]);
    EXPECT_EQ(a.CoefA4[s], b.CoefA4[t]);
    EXPECT_EQ(a.CoefA6[s], b.CoefA6[t]);
    EXPECT_EQ(a.DirectCoef[s], b.DirectCoef[t]);
    EXPECT_EQ(a.DecenterY[s], b.DecenterY[t]);
    EXPECT_EQ(a.TiltA[s], b.TiltA[t]);
    EXPECT_EQ(a.TraceTiltA[s], b.TraceTiltA[t]);
    EXPECT_EQ(a.TiltOrder[s], b.TiltOrder[t]);
}

// Meant for index SurfaceCount + 1, where only position, tilt and their order are compared. That
// index is 6 for the five surfaces of Mixed, 7 after one insertion and 3 after three deletions.
void ExpectSameImagePlane(const Design& a, int s, const Design& b, int t) {
    EXPECT_EQ(a.DecenterX[s], b.DecenterX[t]);
    EXPECT_EQ(a.DecenterY[s], b.DecenterY[t]);
    EXPECT_EQ(a.TiltB[s], b.TiltB[t]);
    EXPECT_EQ(a.TraceTiltB[s], b.TraceTiltB[t]);
    EXPECT_EQ(a.TiltOrder[s], b.TiltOrder[t]);
}

TEST(InsertSurfaces, NewPlaneInAirAndEverySurfaceBehindMovesWithItsValues) {
    Mixed m;
    const Design before = m.d();
    // The new surfaces go behind surface 2, so one insertion creates number 3 and moves the old 3
    // to 5 up to 4 to 6.
    InsertSurfaces(m.sheet, 2, 1);
    const Design& d = m.d();
    EXPECT_TRUE(m.messages.empty());
    EXPECT_EQ(d.SurfaceCount, 6);
    // One row more than there are surfaces, because row 0 holds the headers.
    EXPECT_EQ(m.grid().rows(), 7);
    EXPECT_EQ(m.cell(6, kColSurface), "6 ");

    // The new surface 3: a plane in air, no gap, the half-diameter of the old surface 3.
    EXPECT_EQ(m.cell(3, kColMedium), "AIR (Posit)");
    EXPECT_EQ(m.cell(3, kColGlass), "+ 1");
    EXPECT_EQ(m.cell(3, kColRadius), "0");
    EXPECT_EQ(m.cell(3, kColThickness), "0");
    EXPECT_EQ(m.cell(3, kColHalfDiameter), "25");
    EXPECT_EQ(m.cell(3, kColType), "SPHERE");
    // A plane is stored as kPlaneRadius although its cell shows "0"; the design and the grid
    // therefore need separate checks.
    EXPECT_EQ(d.Radius[3], kPlaneRadius);
    EXPECT_EQ(d.SurfaceIndexWL1[3], 1.0);
    EXPECT_EQ(d.TiltOrder[3], 1.0f);
    EXPECT_EQ(d.Conic[3], 0.0);
    EXPECT_EQ(d.CoefA4[3], 0.0);

    for (int s = 1; s <= 2; ++s)
        ExpectSameSurface(before, s, d, s);
    for (int s = 3; s <= 5; ++s)
        ExpectSameSurface(before, s, d, s + 1);
    ExpectSameImagePlane(before, 6, d, 7);
    EXPECT_EQ(m.cell(4, kColMedium), "DIRECT");
    // This is slot 1 of the moved surface, 1.5 + 1/1000, not the "1.5" typed in the setup: the
    // cell is filled from the design's index.
    EXPECT_EQ(m.cell(4, kColGlass), "1.501");
    EXPECT_EQ(m.cell(4, kColType), "HIGH-ORDER");
    EXPECT_EQ(m.cell(4, kColRadius), "0") << "a moved plane shows 0";
    EXPECT_EQ(m.cell(5, kColRadius), "-1000");
    EXPECT_EQ(m.cell(5, kColThickness), "-400");
    EXPECT_EQ(m.cell(6, kColType), "OBS.SCREEN");
    EXPECT_EQ(d.UncenteredFlag, 1.0f);

    // The image plane is now at 7, and what lies above it must be in its reset state. After an
    // insertion that includes order 1, whereas a deletion leaves order 0 there.
    for (int i = 8; i <= 100; ++i) {
        EXPECT_EQ(d.TiltB[i], 0.0) << i;
        EXPECT_EQ(d.TiltOrder[i], 1.0f) << i;
        EXPECT_EQ(d.SurfaceIndexWL2[i], 0.0) << i;
    }
}

TEST(InsertSurfaces, BehindAMirrorTheNewSpaceIsReflectedAir) {
    Mixed m;
    InsertSurfaces(m.sheet, 4, 2);
    EXPECT_EQ(m.cell(5, kColMedium), "AIR (Negat)");
    EXPECT_EQ(m.cell(6, kColGlass), "- 1");
    EXPECT_EQ(m.d().SurfaceIndexWL1[5], -1.0);
    EXPECT_EQ(m.d().MediumSource[6], 1);
    // Surfaces numbered beyond the old count had no half-diameter: that of surface 4.
    EXPECT_EQ(m.cell(5, kColHalfDiameter), "10");
    // The new surface 5 takes the 10 of the old surface with that number. Number 6 lies past the
    // old count of five, so it takes the 40 of surface 4, the one the insertion follows.
    EXPECT_EQ(m.cell(6, kColHalfDiameter), "40");
}

TEST(InsertSurfaces, GlassCellsShowTheCatalogsDisplayNameOrTheStoredName) {
    Mixed m;
    InsertSurfaces(m.sheet, 0, 1);
    EXPECT_EQ(m.cell(1, kColMedium), "AIR (Posit)") << "object space is unreflected air";
    EXPECT_EQ(m.cell(2, kColMedium), "SCHOTT");
    // The design stores "BAF8"; the spelling shown comes from the catalog.
    EXPECT_EQ(m.cell(2, kColGlass), "+ BaF8");

    // After a mirror the same glass shows "- "; a name no catalog holds shows
    // as stored, not as the glass looked up before it.
    Design& d = m.d();
    // The sign of the index decides between "+ " and "- " in the glass cell, so negating every
    // slot puts the glass in reflected light without adding a mirror.
    for (int k = 1; k <= kMaxWavelengths; ++k)
        d.setIndex(k, 2, -d.index(k, 2));
    d.MediumSource[4] = 2;
    d.SurfaceGlassNameSchott[4] = Tagged::text("NOSUCHGLASS");
    d.setIndex(1, 4, 1.7);
    m.grid().setText(4, kColMedium, "SCHOTT");
    // A second insertion at the front rewrites the moved rows: the glass goes from 2 to 3 and the
    // unknown name from 4 to 5.
    InsertSurfaces(m.sheet, 0, 1);
    EXPECT_EQ(m.cell(3, kColGlass), "- BaF8");
    EXPECT_EQ(m.cell(5, kColGlass), "+ NOSUCHGLASS");
    EXPECT_EQ(GlassIndexCellText(m.d(), 5), "+ NOSUCHGLASS");
}

TEST(DeleteSurfaces, RangeMovesTheRestForwardAndClearsAboveTheImage) {
    Mixed m;
    const Design before = m.d();
    // The arguments are the first surface and a count, so 2 to 4 go, the old 5 becomes 2 and the
    // image plane moves from 6 to 3.
    DeleteSurfaces(m.sheet, 2, 3);
    const Design& d = m.d();
    EXPECT_EQ(d.SurfaceCount, 2);
    EXPECT_EQ(m.grid().rows(), 3);
    ExpectSameSurface(before, 1, d, 1);
    EXPECT_EQ(d.Radius[2], kPlaneRadius);
    EXPECT_EQ(d.SurfaceType[2], 4.0f);
    EXPECT_EQ(d.SurfaceIndexWL1[2], -1.0);
    EXPECT_EQ(m.cell(2, kColMedium), "AIR (Negat)");
    EXPECT_EQ(m.cell(2, kColGlass), "- 1") << "as the shifting writes air";
    ExpectSameImagePlane(before, 6, d, 3);
    for (int i = 4; i <= 102; ++i) {
        EXPECT_EQ(d.TiltOrder[i], 0.0f) << i;
        EXPECT_EQ(d.Radius[i], 0.0) << i;
        EXPECT_EQ(d.MediumSource[i], 0) << i;
        EXPECT_EQ(d.SurfaceGlassNameSchott[i], Tagged::integer(0)) << i;
    }
}

// Six planes in air, the stop on surface `stop`.
struct Planes : SheetFixture {
    explicit Planes(int stop) : SheetFixture({.wavelength = kHeliumD}) {
        // Surface s has half-diameter 9 + s, which identifies it after any shift.
        enter({Row{"10", "0", "10"}, Row{"11", "0", "10"}, Row{"12", "0", "10"},
               Row{"13", "0", "10"}, Row{"14", "0", "10"}, Row{"15", "0", "0"}});
        stopOn(stop);
        commit();
    }
};

TEST(SurfaceShift, TheStopFollowsItsSurface) {
    struct Case {
        const char* what;
        int stop;
        bool insert;
        // For an insertion N is the surface in front of the new ones, for a deletion the first one
        // removed. An inserted block moves the stop only if the stop lies behind N: 5 becomes 7
        // for N = 3 but stays 5 for N = 5. A stop behind a deleted range moves forward by `count`.
        // A stop inside it goes to N - 1, but not below 1: deleting 4 to 6 gives 3, deleting 1 to
        // 3 gives 1.
        int N, count;
        int expected;
    } cases[] = {
        {"insert 2 after 3", 5, true, 3, 2, 7},
        {"insert 2 after 5", 5, true, 5, 2, 5},
        {"insert 2 before 5", 5, true, 4, 2, 7},
        {"insert 1 before 1", 1, true, 0, 1, 2},
        {"delete 2", 5, false, 2, 1, 4},
        {"delete 2 to 3", 5, false, 2, 2, 3},
        {"delete 6", 5, false, 6, 1, 5},
        {"delete the stop", 5, false, 5, 1, 4},
        {"delete the stop 1", 1, false, 1, 1, 1},
        {"delete 4 to 6 round the stop", 5, false, 4, 3, 3},
        {"delete 1 to 3 round the stop", 2, false, 1, 3, 1},
    };
    for (const Case& c : cases) {
        Planes p(c.stop);
        const double stopHalfDiameter = 9 + c.stop;
        if (c.insert)
            InsertSurfaces(p.sheet, c.N, c.count);
        else
            DeleteSurfaces(p.sheet, c.N, c.count);
        EXPECT_EQ(p.d().StopSurface, c.expected) << c.what;
        // The mark in the grid and the number in the design are separate state and must agree,
        // with exactly one row marked.
        EXPECT_EQ(p.markedRows(), std::vector<int>{c.expected}) << c.what;
        EXPECT_EQ(p.cell(0, kColStop), "A.Stop") << c.what;
        // The last deleted surface is N + count - 1. When the stop itself is deleted the mark
        // lands on a neighbour, whose half-diameter is a different one, so the check below applies
        // only to a surviving stop.
        const bool stopKept = c.insert || c.stop < c.N || c.stop > c.N + c.count - 1;
        if (stopKept) {
            EXPECT_EQ(p.d().HalfDiameter[c.expected].toNumber(), stopHalfDiameter) << c.what;
        }
    }
}

TEST(SurfaceShift, AStopNeverChosenIsTheMarkedFirstSurface) {
    // A loaded window marks row 1 without naming a stop surface.
    SheetFixture b{{.wavelength = kHeliumD}};
    b.enter({Row{"10", "0", "10"}, Row{"11", "0", "10"}, Row{"12", "0", "0"}});
    b.commit();
    // Zero stands for no stop chosen. It is also the number of the header row, so a shift that
    // used it directly as a row would touch the header.
    ASSERT_EQ(b.d().StopSurface, 0);
    DeleteSurfaces(b.sheet, 2, 1);
    EXPECT_EQ(b.cell(0, kColStop), "A.Stop") << "the header keeps its text";
    EXPECT_EQ(b.markedRows(), std::vector<int>{1});
    InsertSurfaces(b.sheet, 0, 2);
    EXPECT_EQ(b.markedRows(), std::vector<int>{3});
    EXPECT_EQ(b.d().StopSurface, 3);
    // The half-diameter 10 proves that the marked row is the original first surface, moved from 1
    // to 3 by the two inserted in front.
    EXPECT_EQ(b.d().HalfDiameter[3].toNumber(), 10.0);
}

TEST(SurfaceShift, AFailurePartWayChangesNothing) {
    Mixed m;
    const Design before = m.d();
    const TextTable gridBefore = m.grid();
    EXPECT_THROW(ShiftSurfaces(m.sheet, 7,
                               [](ShiftWork& w) {
                                   // The source is a copy of the working design, so the values
                                   // read cannot be changed by the writes. Together with the next
                                   // line this alters both design and grid before the throw,
                                   // giving the rollback something to undo.
                                   MoveSurfaceRow(w.design, w.grid, Design(w.design), 5, 7);
                                   w.grid.setText(6, kColRadius, "123");
                                   throw std::runtime_error("catalog failed");
                               }),
                 std::runtime_error);
    EXPECT_TRUE(m.d() == before);
    EXPECT_EQ(m.grid().rows(), gridBefore.rows());
    // Compares the header row as well, since a partly finished shift could have changed any cell.
    for (int r = 0; r < gridBefore.rows(); ++r)
        for (int c = 0; c < kGridColumns; ++c)
            EXPECT_EQ(m.cell(r, c), gridBefore.text(r, c)) << r << "," << c;
    EXPECT_EQ(m.sheet.txtnumsup.text(), "5");
    // Surface 6 does not exist among five, and the direct calls report this by throwing, unlike
    // the request readers, which return an empty result.
    EXPECT_THROW(InsertSurfaces(m.sheet, 6, 1), InputError);
    EXPECT_THROW(DeleteSurfaces(m.sheet, 1, 5), InputError) << "no surface would remain";
    EXPECT_TRUE(m.d() == before);
}

TEST(SurfaceShift, RequestsThatAreRefused) {
    Design d;
    d.SurfaceCount = 10;
    struct InsertCase {
        // "After" s gives N = s and "before" s gives N = s - 1, so "before 11" is allowed with ten
        // surfaces and means behind the last, while "after 11" is refused. The sign of the surface
        // number is dropped and text without a number reads as 0, but fractions are refused. A
        // count of 0 is accepted; a negative one is not.
        bool after;
        const char* surface;
        const char* count;
        int N, k; // N -1: refused
    } inserts[] = {
        {true, "-3", "1", 3, 1},   {true, "0", "2", 0, 2},      {false, "1", "1", 0, 1},
        {false, "0", "1", -1, 0},  {false, "11", "1", 10, 1},   {true, "11", "1", -1, 0},
        {true, " 4", "0", 4, 0},   {true, "2", "-1", -1, 0},    {true, "2", "1.5", -1, 0},
        {true, "2.5", "1", -1, 0}, {true, "2", "91", -1, 0},    {true, "2", "90", 2, 90},
        {true, "abc", "1", 0, 1},  {true, "2", "1e400", -1, 0},
    };
    for (const InsertCase& c : inserts) {
        const auto r = ReadInsertRequest(d, c.after, c.surface, c.count);
        if (c.N < 0) {
            EXPECT_FALSE(r) << c.surface << " / " << c.count;
        } else {
            ASSERT_TRUE(r) << c.surface << " / " << c.count;
            EXPECT_EQ(r->N, c.N) << c.surface;
            EXPECT_EQ(r->k, c.k) << c.count;
        }
    }
    // The total may reach 100 but not pass it: 98 + 2 is accepted and 98 + 3 refused, just as 10 +
    // 90 and 10 + 91 are above.
    Design big;
    big.SurfaceCount = 98;
    EXPECT_FALSE(ReadInsertRequest(big, true, "98", "3"));
    EXPECT_TRUE(ReadInsertRequest(big, true, "98", "2"));

    struct DeleteCase {
        // Selects between `single` and the pair `first` and `last`. K is last - first + 1, so 2 to
        // 4 gives 3. Unlike for an insertion, a negative surface is refused, as are a reversed
        // range, one running past the last surface and one that would remove all ten.
        bool range;
        const char* single;
        const char* first;
        const char* last;
        int N, K; // N -1: refused
    } deletes[] = {
        {false, "3", "", "", 3, 1},    {false, "-3", "", "", -1, 0},  {false, "0", "", "", -1, 0},
        {false, "11", "", "", -1, 0},  {false, "2.5", "", "", -1, 0}, {true, "", "2", "4", 2, 3},
        {true, "", "4", "4", 4, 1},    {true, "", "4", "3", -1, 0},   {true, "", "8", "12", -1, 0},
        {true, "", "8", "10", 8, 3},   {true, "", "1", "10", -1, 0},  {true, "", "1", "9", 1, 9},
        {true, "", "2", "3.5", -1, 0},
    };
    for (const DeleteCase& c : deletes) {
        const auto r = ReadDeleteRequest(d, c.range, c.single, c.first, c.last);
        if (c.N < 0) {
            EXPECT_FALSE(r) << c.single << c.first << "-" << c.last;
        } else {
            // Stops the test on a refused request, because the result is dereferenced next.
            ASSERT_TRUE(r) << c.single << c.first << "-" << c.last;
            EXPECT_EQ(r->N, c.N);
            EXPECT_EQ(r->K, c.K);
        }
    }
    Design one;
    one.SurfaceCount = 1;
    EXPECT_FALSE(ReadDeleteRequest(one, false, "1", "", "")) << "the only surface stays";
}

TEST(SurfaceShift, CountOfZeroRefillsTheRowsFromTheDesign) {
    Mixed m;
    m.grid().setText(4, kColRadius, "-999"); // typed, not committed
    // Nothing moves, yet the rows are still written again from the design, so the uncommitted -999
    // gives way to the stored -1000 and never reaches the design.
    InsertSurfaces(m.sheet, 2, 0);
    EXPECT_EQ(m.d().SurfaceCount, 5);
    EXPECT_EQ(m.cell(4, kColRadius), "-1000");
    EXPECT_EQ(m.d().Radius[4], -1000.0);
}

} // namespace
} // namespace voran
