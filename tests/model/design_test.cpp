/*
 * Pins down how a design stores its data: a zero start, what the two resets clear and what they
 * leave, index bounds, index columns by wavelength slot, and the texts of codes. The reset tests
 * start from one record filled with non-zero values, so a cleared element can be told from an
 * untouched one. They then read elements on both sides of the limits, 102 for the surface arrays
 * and 125 for the tilt arrays.
 */
#include "model/design.h"

#include <gtest/gtest.h>

#include <memory>

namespace voran {
namespace {

// A design with every element of the reset arrays filled with non-zero values.
std::unique_ptr<Design> FilledDesign() {
    auto d = std::make_unique<Design>();
    // 102 is the last valid element here. The radius differs per element, so a survivor can be
    // recognised: element 0 holds 100, element 5 holds 105.
    for (int i = 0; i <= 102; ++i) {
        d->Radius[i] = 100 + i;
        d->Thickness[i] = 5;
        d->HalfDiameter[i] = Tagged::number(25);
        d->SurfaceType[i] = 3;
        d->Conic[i] = -1;
        d->CoefA2[i] = d->CoefA4[i] = d->CoefA6[i] = d->CoefA8[i] = 1e-9;
        for (int k = 1; k <= 6; ++k)
            d->setIndex(k, i, 1.5);
        d->MediumSource[i] = 2;
        // Code 4 is left out because asking for its glass names throws IndexError.
        for (int code : {2, 3, 5, 6, 7, 8, 9})
            d->glassNames(code)[i] = Tagged::text("G");
        d->DirectCoef[i][3] = 0.01;
    }
    // The tilt arrays run 23 elements past the surface arrays. Both resets stop at 102, so 103 to
    // 125 show whether one wrote too far.
    for (int i = 0; i <= 125; ++i) {
        d->DecenterY[i] = d->DecenterX[i] = 1;
        d->TiltA[i] = d->TiltB[i] = 0.1;
        // The opposite sign to TiltA and TiltB tells the traced tilts from the entered ones when
        // only one pair is cleared.
        d->TraceTiltA[i] = d->TraceTiltB[i] = -0.1;
        d->TiltOrder[i] = 2;
    }
    d->SurfaceCount = 7;
    d->StopSurface = 2;
    d->WavelengthCount = 3;
    d->Wavelength[1] = 0.54607f;
    d->DesignNotes = "triplet";
    d->FocalLength = 100;
    return d;
}

TEST(Design, StartsAllZeroAndEmpty) {
    auto d = std::make_unique<Design>();
    EXPECT_EQ(d->SurfaceCount, 0);
    EXPECT_EQ(d->Radius[50], 0.0);
    EXPECT_TRUE(d->HalfDiameter[1].isEmpty());
    EXPECT_TRUE(d->SurfaceGlassNameSchott[1].isEmpty());
    EXPECT_TRUE(d->WavelengthColour[1].isEmpty());
    EXPECT_EQ(d->TiltOrder[3], 0.0f);
    EXPECT_TRUE(d->DesignNotes.empty());
}

TEST(Design, ResetDesignClearsSurfacesAndKeepsTheRest) {
    auto d = FilledDesign();
    int hookRuns = 0;
    SetResetDesignWindowHook([&] { ++hookRuns; });
    ResetDesign(*d);
    // The hook holds a reference to the local counter, so it must be removed before this test
    // returns, or a later reset would call it with a dangling reference.
    SetResetDesignWindowHook(nullptr);
    EXPECT_EQ(hookRuns, 1);

    // The first, a middle and the last element of the cleared range.
    for (int i : {1, 50, 102}) {
        EXPECT_EQ(d->Radius[i], 0.0);
        EXPECT_EQ(d->Thickness[i], 0.0);
        // A reset leaves the integer 0 here, whereas a new design holds an empty value.
        EXPECT_EQ(d->HalfDiameter[i], Tagged::integer(0));
        EXPECT_EQ(d->SurfaceType[i], 0.0f);
        EXPECT_EQ(d->Conic[i], 0.0);
        // The four were filled with the same positive 1e-9, so one left uncleared would make the
        // sum non-zero.
        EXPECT_EQ(d->CoefA2[i] + d->CoefA4[i] + d->CoefA6[i] + d->CoefA8[i], 0.0);
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(d->index(k, i), 0.0);
        EXPECT_EQ(d->MediumSource[i], 0); // "AIR (Posit)"
        for (int code : {2, 3, 5, 6, 7, 8, 9})
            EXPECT_EQ(d->glassNames(code)[i], Tagged::integer(0));
        EXPECT_EQ(d->DecenterY[i], 0.0f);
        EXPECT_EQ(d->TiltA[i], 0.0);
        EXPECT_EQ(d->TraceTiltB[i], 0.0);
        EXPECT_EQ(d->TiltOrder[i], 0.0f);
        EXPECT_EQ(d->DirectCoef[i][3], 0.01); // not part of the reset
    }
    // Element 0, tilt elements 103..125 and the system values keep theirs.
    EXPECT_EQ(d->SurfaceIndexWL1[0], 1.5);
    EXPECT_EQ(d->Radius[0], 100.0);
    EXPECT_EQ(d->SurfaceGlassNameSchott[0], Tagged::text("G"));
    EXPECT_EQ(d->DecenterY[103], 1.0f);
    EXPECT_EQ(d->TiltOrder[125], 2.0f);
    EXPECT_EQ(d->SurfaceCount, 7);
    EXPECT_EQ(d->StopSurface, 2);
    EXPECT_EQ(d->WavelengthCount, 3);
    EXPECT_EQ(d->Wavelength[1], 0.54607f);
    EXPECT_EQ(d->DesignNotes, "triplet");
    EXPECT_EQ(d->FocalLength, 100.0);
}

TEST(Design, ResetTiltDecenterKeepsTheEnteredTilts) {
    auto d = FilledDesign();
    ResetTiltDecenter(*d);
    // This reset includes element 0, which ResetDesign keeps, and sets the order to 1 instead of
    // 0.
    for (int i : {0, 1, 101, 102}) {
        EXPECT_EQ(d->DecenterY[i], 0.0f);
        EXPECT_EQ(d->DecenterX[i], 0.0f);
        EXPECT_EQ(d->TraceTiltA[i], 0.0);
        EXPECT_EQ(d->TraceTiltB[i], 0.0);
        EXPECT_EQ(d->TiltOrder[i], 1.0f);
        EXPECT_EQ(d->TiltA[i], 0.1);
        EXPECT_EQ(d->TiltB[i], 0.1);
    }
    for (int i : {103, 125}) {
        EXPECT_EQ(d->TiltOrder[i], 2.0f);
        EXPECT_EQ(d->DecenterX[i], 1.0f);
        EXPECT_EQ(d->TraceTiltA[i], -0.1);
    }
    EXPECT_EQ(d->Radius[5], 105.0);
}

TEST(Design, EveryArrayChecksItsBounds) {
    auto d = std::make_unique<Design>();
    EXPECT_THROW(d->Radius[103], IndexError);
    EXPECT_THROW(d->Radius[-1], IndexError);
    EXPECT_THROW(d->HalfDiameter[103], IndexError);
    EXPECT_NO_THROW(d->DecenterY[125]);
    EXPECT_THROW(d->DecenterY[126], IndexError);
    // Wavelengths count from 1 to 10, so element 0 is refused, though Radius accepts it.
    EXPECT_THROW(d->Wavelength[0], IndexError);
    EXPECT_THROW(d->Wavelength[11], IndexError);
    EXPECT_NO_THROW(d->Wavelength[10]);
    EXPECT_THROW(d->WavelengthColour[11], IndexError);
    EXPECT_THROW(d->DirectCoef[5][7], IndexError);
    EXPECT_THROW(d->index(7, 1), IndexError);
    EXPECT_THROW(d->setIndex(0, 1, 1.0), IndexError);
    EXPECT_THROW(d->glassNames(4), IndexError); // DIRECT has no glass names
    try {
        // The subscript throws before anything is stored, and the error carries the index asked
        // for and the array's upper bound.
        d->TiltA[130] = 1;
        FAIL();
    } catch (const IndexError& e) {
        EXPECT_EQ(e.index(), 130);
        EXPECT_EQ(e.upper(), 125);
    }
}

TEST(Design, AHundredSurfaceDesignFitsItsImagePlane) {
    auto d = std::make_unique<Design>();
    d->SurfaceCount = kMaxSurfaces;
    d->TiltA[d->SurfaceCount + 1] = 0.01; // the image plane of 100 surfaces
    EXPECT_EQ(d->TiltA[101], 0.01);
    // With 100 surfaces this is element 102, the last one; the next line asks for 103.
    EXPECT_NO_THROW(d->Radius[d->SurfaceCount + 2]);
    EXPECT_THROW(d->Radius[d->SurfaceCount + 3], IndexError);
}

TEST(Design, IndexColumnsBySlot) {
    auto d = std::make_unique<Design>();
    // Each slot gets its own value, 1.51 to 1.56, and all are written before any is read, so two
    // slots sharing a column would show.
    for (int k = 1; k <= 6; ++k)
        d->setIndex(k, 4, 1.5 + k / 100.0);
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(d->index(k, 4), 1.5 + k / 100.0);
    EXPECT_EQ(d->SurfaceIndexWL5[4].kind(), Tagged::Kind::Double);
    // A column may also hold an integer; index() still returns it as a double.
    d->SurfaceIndexWL5[2] = Tagged::integer(-1);
    EXPECT_EQ(d->index(5, 2), -1.0);
}

TEST(Design, EnumerationTexts) {
    EXPECT_STREQ(SurfaceTypeText(1), "SPHERE");
    EXPECT_STREQ(SurfaceTypeText(3), "HIGH-ORDER");
    EXPECT_STREQ(SurfaceTypeText(4), "OBS.SCREEN");
    EXPECT_STREQ(SurfaceTypeText(0), "");
    EXPECT_STREQ(MediumText(0), "AIR (Posit)");
    EXPECT_STREQ(MediumText(4), "DIRECT");
    EXPECT_STREQ(MediumText(9), "CHENGDU");
    EXPECT_EQ(MediumCodeOf("AIR (Negat)"), 1);
    // The lookup is case-sensitive and gives -1 for a text it does not find.
    EXPECT_EQ(MediumCodeOf("air (negat)"), -1);
    EXPECT_EQ(MediumCodeOf("LZOS"), 7);
    // Order 0, as ResetDesign leaves it, reads the same as order 1.
    EXPECT_STREQ(TiltOrderText(0), " Dec. + Tilt");
    EXPECT_STREQ(TiltOrderText(1), " Dec. + Tilt");
    EXPECT_STREQ(TiltOrderText(2), " Tilt + Dec.");
    // Red sits in the lowest byte and blue in the third: 255 shifted left by 16 bits is 0xFF0000.
    EXPECT_EQ(Rgb(255, 0, 0), 255);
    EXPECT_EQ(Rgb(0, 0, 255), 0xFF0000);
}

} // namespace
} // namespace voran
