#include "model/tilt_editor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/errors.h"
#include "model/kernel.h"
#include "opened_example.h"
#include "sheet_fixture.h"

namespace voran {
namespace {

using test::kHeliumD;
using test::Row;
using test::SheetFixture;

constexpr double kPi = 3.14159265358979;

// Three planes in air, as a new design leaves them (every order 0), and the
// tilt editor filled from them.
struct Tilts : SheetFixture {
    TiltSheet tilt;
    Tilts() : SheetFixture({.wavelength = kHeliumD}) {
        enter({Row{"10", "0", "10"}, Row{"10", "0", "10"}, Row{"10", "0", "0"}});
        commit();
        tilt.Form_Activate(d());
    }
    TextTable& t() { return tilt.MSFlexGrid1; }
    // Clicks a cell and types into the editor, key by key.
    void type(int row, int col, const std::string& text) {
        tilt.MSFlexGrid1_LeaveCell();
        t().setCurrent(row, col);
        tilt.MSFlexGrid1_Click();
        std::string typed;
        for (char ch : text)
            if (tilt.txtDataEntry_KeyPress(ch)) tilt.txtDataEntry.setText(typed += ch);
    }
    void click(int row, int col) {
        tilt.MSFlexGrid1_LeaveCell();
        t().setCurrent(row, col);
        tilt.MSFlexGrid1_Click();
    }
};

TEST(TiltEditor, FillsHeadersNumbersAndTheDefaultOrder) {
    Tilts s;
    EXPECT_EQ(s.t().rows(), 5);
    EXPECT_EQ(s.t().cols(), 7);
    EXPECT_EQ(s.t().text(0, 1), " Decenter Y");
    EXPECT_EQ(s.t().text(0, 3), "   Tilt  A ");
    EXPECT_EQ(s.t().text(0, 5), " Dec. + Tilt");
    EXPECT_EQ(s.t().text(0, 6), " Tilt + Dec.");
    EXPECT_EQ(s.t().colWidth(3), 1200);
    EXPECT_EQ(s.t().rowHeight(0), 480);
    EXPECT_EQ(s.t().rowHeight(2), 298);
    EXPECT_EQ(s.t().text(2, 0), "2 ");
    EXPECT_EQ(s.t().text(4, 0), "Img");
    EXPECT_EQ(s.t().text(1, 1), " 0");
    EXPECT_EQ(s.t().text(1, 5), "X");
    EXPECT_EQ(s.t().text(4, 5), " X");
    EXPECT_EQ(s.t().text(4, 6), "");
    EXPECT_EQ(s.t().style(1, 3).back, kWhite);

    // O.K stores order 1 for every surface; the image plane's " X" is not a
    // choice, so it keeps its 0.
    s.tilt.Command1_Click(s.sheet);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(s.d().TiltOrder[r], 1.0f) << r;
    EXPECT_EQ(s.d().TiltOrder[4], 0.0f);
}

TEST(TiltEditor, FortyFiveDegreesRoundTripAndMarkTheSystemUncentred) {
    Tilts s;
    s.type(2, kTiltColTiltA, "45");
    s.type(4, kTiltColDecenterY, "-1.5");
    EXPECT_EQ(s.t().style(2, kTiltColTiltA).back, kTiltValueBack);
    s.tilt.Command1_Click(s.sheet);
    EXPECT_EQ(s.d().TiltA[2], 45 * (kPi / 180));
    EXPECT_EQ(s.d().TraceTiltA[2], -45 * (kPi / 180));
    EXPECT_EQ(s.d().DecenterY[4], -1.5f);
    EXPECT_EQ(s.d().UncenteredFlag, 1.0f);
    EXPECT_TRUE(s.sheet.Label4.visible());

    s.tilt.Form_Activate(s.d());
    EXPECT_EQ(s.t().text(2, kTiltColTiltA), " 45");
    EXPECT_EQ(s.t().text(4, kTiltColDecenterY), "-1.5");
    EXPECT_EQ(s.t().style(2, kTiltColTiltA).back, kTiltValueBack);
    EXPECT_EQ(s.t().style(2, kTiltColTiltB).back, kWhite);
}

TEST(TiltEditor, TiltAShowsSevenDigitsTiltBFifteen) {
    Tilts s;
    s.type(1, kTiltColTiltA, "12.3456789012");
    s.type(1, kTiltColTiltB, "12.3456789012");
    s.tilt.Command1_Click(s.sheet);
    s.tilt.Form_Activate(s.d());
    EXPECT_EQ(s.t().text(1, kTiltColTiltA), " 12.34568");
    EXPECT_EQ(s.t().text(1, kTiltColTiltB), " 12.3456789012");
    s.tilt.Command1_Click(s.sheet);
    EXPECT_EQ(s.d().TiltA[1], 12.3456789012 * (kPi / 180))
        << "an untouched O.K keeps every digit the design holds";
    s.type(1, kTiltColTiltA, "12.34568");
    s.tilt.Command1_Click(s.sheet);
    EXPECT_EQ(s.d().TiltA[1], 12.34568 * (kPi / 180)) << "a typed tilt is stored as typed";
}

// The Newtonian example's diagonal, tilted 45 degrees, shows as " 45": an
// O.K. with nothing typed keeps the tilt as the file gave it, to the last
// digit, and so changes nothing; a tilt typed there is stored as typed.
TEST(TiltEditor, AnUntouchedOKKeepsATiltedDesign) {
    test::Example e = test::OpenExample("newtonian_150_f8.vrn");
    LensDataSheet& s = e.sheet->sheet;
    s.markSaved();
    const Design before = s.design();
    const std::uint64_t revision = s.revision();
    TiltSheet tilt;
    tilt.Form_Activate(s.design());
    EXPECT_EQ(tilt.MSFlexGrid1.text(3, kTiltColTiltA), " 45");
    ASSERT_NE(before.TiltA[3], 45 * (kPi / 180)) << "the file's radians are not 45 x pi / 180";
    ASSERT_TRUE(tilt.Command1_Click(s));
    EXPECT_EQ(s.design().TiltA[3], before.TiltA[3]);
    EXPECT_TRUE(SameSystem(s.design(), before));
    EXPECT_EQ(s.revision(), revision);
    EXPECT_FALSE(s.unsaved());

    tilt.Form_Activate(s.design());
    tilt.MSFlexGrid1.setCurrent(3, kTiltColTiltA);
    tilt.MSFlexGrid1_Click();
    tilt.txtDataEntry.setText("45");
    ASSERT_TRUE(tilt.Command1_Click(s));
    EXPECT_EQ(s.design().TiltA[3], 45 * (kPi / 180)) << "typed";
    EXPECT_GT(s.revision(), revision);
    EXPECT_TRUE(s.unsaved());
}

TEST(TiltEditor, OrderMarksMoveOnlyBetweenAnXAndAnEmptyCell) {
    Tilts s;
    s.click(1, kTiltColTiltThenDec);
    EXPECT_EQ(s.t().text(1, kTiltColTiltThenDec), "X");
    EXPECT_EQ(s.t().text(1, kTiltColDecThenTilt), "");
    s.click(1, kTiltColTiltThenDec);
    EXPECT_EQ(s.t().text(1, kTiltColDecThenTilt), "X");
    s.click(1, kTiltColTiltThenDec);
    s.click(4, kTiltColDecThenTilt); // " X": nothing
    EXPECT_EQ(s.t().text(4, kTiltColDecThenTilt), " X");
    EXPECT_FALSE(s.tilt.txtDataEntry.visible());
    s.click(4, kTiltColTiltThenDec);
    EXPECT_EQ(s.t().text(4, kTiltColDecThenTilt), "");
    EXPECT_EQ(s.t().text(4, kTiltColTiltThenDec), "X");
    s.tilt.Command1_Click(s.sheet);
    EXPECT_EQ(s.d().TiltOrder[1], 2.0f);
    EXPECT_EQ(s.d().TiltOrder[2], 1.0f);
    EXPECT_EQ(s.d().TiltOrder[4], 2.0f);
}

// The editor drops a letter (the window tells it) and takes an exponent; a
// cell that is not a whole number ("2/5") stores nothing, naming the cell,
// rather than the 2 it begins with.
TEST(TiltEditor, KeysLettersAreDroppedANumberIsReadWhole) {
    Tilts s;
    s.type(3, kTiltColDecenterX, "2a/5");
    EXPECT_EQ(s.tilt.txtDataEntry.text(), "2/5");
    const Design before = s.d();
    try {
        s.tilt.Command1_Click(s.sheet);
        ADD_FAILURE() << "stored 2/5";
    } catch (const InputError& e) {
        EXPECT_STREQ(e.what(), "Nothing was stored: Surface 3, Decenter X: '2/5' is not a number");
    }
    EXPECT_TRUE(s.d() == before);
    s.type(3, kTiltColDecenterX, "2e-1");
    EXPECT_EQ(s.tilt.txtDataEntry.text(), "2e-1");
    s.tilt.Command1_Click(s.sheet);
    EXPECT_EQ(s.d().DecenterX[3], 0.2f);
    EXPECT_FALSE(s.tilt.txtDataEntry.visible());
}

TEST(TiltEditor, DeleteAllClearsTheGridOnlyUntilOK) {
    Tilts s;
    s.type(2, kTiltColTiltB, "3");
    s.type(4, kTiltColDecenterX, "1");
    s.click(2, kTiltColTiltThenDec);
    s.tilt.Command1_Click(s.sheet);
    s.tilt.Form_Activate(s.d());
    const Design stored = s.d();

    s.tilt.DelTiltDec_Click();
    EXPECT_EQ(s.t().text(2, kTiltColTiltB), "0");
    EXPECT_EQ(s.t().text(2, kTiltColDecThenTilt), "X");
    EXPECT_EQ(s.t().text(4, kTiltColDecThenTilt), "X");
    EXPECT_TRUE(s.d() == stored) << "nothing stored before O.K";
    // Activation again brings the stored values back.
    s.tilt.Form_Activate(s.d());
    EXPECT_EQ(s.t().text(2, kTiltColTiltB), " 3");

    s.tilt.DelTiltDec_Click();
    s.tilt.Command1_Click(s.sheet);
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(s.d().TiltB[r], 0.0) << r;
        EXPECT_EQ(s.d().DecenterX[r], 0.0f) << r;
        EXPECT_EQ(s.d().TiltOrder[r], 1.0f) << r;
    }
    EXPECT_EQ(s.d().UncenteredFlag, 0.0f);
    EXPECT_FALSE(s.sheet.Label4.visible());
}

TEST(TiltEditor, StoreIsAllOrNothing) {
    Tilts s;
    s.d().TiltOrder[5] = 2;
    s.d().DecenterY[7] = 3;
    s.type(1, kTiltColTiltA, "10");
    s.type(3, kTiltColDecenterY, "1" + std::string(40, '0')); // beyond a single
    const Design before = s.d();
    try {
        s.tilt.Command1_Click(s.sheet);
        ADD_FAILURE() << "stored a decenter beyond a single";
    } catch (const InputError& e) {
        EXPECT_STREQ(e.what(), ("Nothing was stored: Surface 3, Decenter Y: '1" +
                                std::string(40, '0') + "' is too large")
                                   .c_str());
    }
    EXPECT_TRUE(s.d() == before);

    // A grid filled for another surface count stores nothing either, and says so.
    s.type(3, kTiltColDecenterY, "1");
    s.d().SurfaceCount = 2;
    try {
        s.tilt.Command1_Click(s.sheet);
        ADD_FAILURE() << "stored a grid of three surfaces into two";
    } catch (const InputError& e) {
        EXPECT_STREQ(e.what(), "Nothing was stored: this table was filled for 3 surfaces, and "
                               "the design now has 2. It shows the design's surfaces again.");
    }
    s.d().SurfaceCount = 3;
    s.tilt.Command1_Click(s.sheet);
    EXPECT_EQ(s.d().TiltA[1], 10 * (kPi / 180));
    EXPECT_EQ(s.d().TiltOrder[5], 0.0f) << "above the image plane is cleared";
    EXPECT_EQ(s.d().DecenterY[7], 0.0f);
}

// The angle a direction turns to reach another, in the plane of two of its
// cosines drawn with `right` to the right and `up` upwards; counter-clockwise
// is positive. Both are read in one frame, so the angle is the same in any.
double TurnAngle(double right0, double up0, double right1, double up1) {
    return std::atan2(right0 * up1 - up0 * right1, right0 * right1 + up0 * up1);
}

// One ray along the axis meets surface 1, tilted in the window by +10 degrees
// (Tilt A, then Tilt B): the surface turns counter-clockwise, seen with Z to
// the right and Y up for Tilt A, with Z to the right and X down for Tilt B.
// Glass behind it bends the ray towards the turned normal, the same way; a
// flat mirror at +45 degrees, like a diagonal, sends the beam a quarter-turn
// the other way (down for Tilt A).
TEST(TiltEditor, PositiveTiltsTurnTheSurfaceCounterClockwise) {
    const double a = 10 * (kPi / 180);
    struct Case {
        int column;
        const char* degrees; // as typed
        double indexAfter;
        double surfaceTurn, rayTurn; // counter-clockwise, radians
    };
    const double glassTurn = a - std::asin(std::sin(a) / 1.5);
    const Case cases[] = {
        {kTiltColTiltA, "10", 1.5, a, glassTurn},
        {kTiltColTiltB, "10", 1.5, a, glassTurn},
        {kTiltColTiltA, "45", -1, kPi / 4, -kPi / 2},
        {kTiltColTiltB, "45", -1, kPi / 4, -kPi / 2},
    };
    for (const Case& c : cases) {
        Tilts s;
        s.type(1, c.column, c.degrees);
        s.tilt.Command1_Click(s.sheet);
        s.d().SurfaceIndexWL1[1] = c.indexAfter;
        Kernel k(s.d());
        k.RayX = k.RayY = k.RayZ = 0;
        k.RayL = k.RayM = 0, k.RayN = 1;
        k.CurDistance = 0;
        k.EnterSurfaceFrame(1); // the ray in the surface's own frame, z its normal
        const double l0 = k.RayL, m0 = k.RayM, n0 = k.RayN;
        k.CurRadius = 0, k.CurIndexBefore = 1, k.CurIndexAfter = c.indexAfter;
        k.RefractSphere();
        const bool aboutX = c.column == kTiltColTiltA;
        // Y up for Tilt A; X down (so -X up) for Tilt B. After a mirror the
        // cosines carry the sign of the index: the light itself runs the
        // opposite way.
        const double up0 = aboutX ? m0 : -l0, up1 = aboutX ? k.RayM : -k.RayL;
        const double light = c.indexAfter < 0 ? -1 : 1;
        EXPECT_NEAR(TurnAngle(n0, up0, 1, 0), c.surfaceTurn, 1e-12) << c.column << " " << c.degrees;
        EXPECT_NEAR(TurnAngle(n0, up0, light * k.RayN, light * up1), c.rayTurn, 1e-12)
            << c.column << " " << c.degrees;
        EXPECT_EQ(aboutX ? k.RayL : k.RayM, 0.0) << "the turn stays in its plane";
    }
}

} // namespace
} // namespace voran
