/*
 * Stores new environmental conditions on small designs and checks what happens to their lengths,
 * indices, grid cells and messages. The tests enter or open a design, mostly through SheetFixture,
 * pass texts to StoreEnvironment and compare the design with lengths computed separately as
 * nominal size times 1 + dT x expansion. Stores that are refused or fail are checked against a
 * full copy of the Design taken beforehand, so a partial write would show. The last test needs no
 * sheet and puts index pairs straight into IsMirrorInAir.
 */
#include "spectrum/environment.h"

#include <gtest/gtest.h>

#include "common/number_text.h"
#include "glass/catalog.h"
#include "model/opened_example.h"
#include "model/sheet_fixture.h"
#include "spectrum/glass_pick.h"

namespace voran {
namespace {

using test::Row;
using test::SheetFixture;

// Expansion of the SCHOTT glasses from their data sheets (-30..+70 C), 1/K.
constexpr double kBK7 = 7.1e-6, kF2 = 8.2e-6;

// Builds the texts in the order reference temperature, new temperature, reference pressure, new
// pressure, mirror expansion. One pressure text fills both pressure places, so a case built here
// varies the temperature but not the pressure. The mirror text counts in units of 1e-6 per K.
EnvironmentTexts Conditions(const char* from, const char* to, const char* mirror = "0",
                            const char* pressure = "1") {
    return {from, to, pressure, pressure, mirror};
}

// An N-BK7 singlet, 100 mm radii, followed by an image plane.
void Singlet(SheetFixture& b) {
    // A row's glass fills the space behind its surface, so N-BK7 lies between surfaces 1 and 2 and
    // the second row is followed by 95 mm of air. Three wavelengths fill index slots 1 to 3 and
    // leave slots 4 to 6 unused.
    b.enter(
        {Row{"20", "100", "5", "SCHOTT", "+ N-BK7"}, Row{"20", "-100", "95"}, Row{"15", "0", "0"}},
        {"0.58756", "0.48613", "0.65627"});
}

// Multiplies first and rounds once at the end. The results are compared with EXPECT_EQ, so a
// factor rounded beforehand could miss the expected value. With f = 1.000071 a half-diameter of 20
// gives 20.00142, which is 20.001 at 3 decimals.
double Scaled(double v, double f, int decimals) { return RoundDecimals(v * f, decimals); }

TEST(ThermalCorrection, TenDegreesWarmerGrowABK7SingletAndRecomputeItsIndices) {
    SheetFixture b;
    Singlet(b);
    Design& d = *b.design;
    const double beforeThickness0 = d.Thickness[0];
    ASSERT_EQ(StoreEnvironment(b.sheet, Conditions("20", "30")), EnvironmentStore::Stored);
    EXPECT_TRUE(b.messages.empty());

    // From 20 to 30 degrees dT is 10, so f = 1.000071: the 5 mm of glass becomes 5.0004 and the 95
    // mm air space 95.0067 at 4 decimals.
    const double f = 1 + 10 * kBK7;
    EXPECT_EQ(d.Radius[1], Scaled(100, f, 4));
    EXPECT_EQ(d.Radius[1], 100.0071);
    EXPECT_EQ(d.Radius[2], Scaled(-100, f, 4));
    EXPECT_EQ(d.HalfDiameter[1].toNumber(), Scaled(20, f, 3));
    EXPECT_EQ(d.HalfDiameter[2].toNumber(), Scaled(20, f, 3));
    EXPECT_EQ(d.Thickness[1], Scaled(5, f, 4)) << "the glass";
    EXPECT_EQ(d.Thickness[2], Scaled(95, f, 4)) << "the air space after the element";
    EXPECT_EQ(d.Thickness[0], beforeThickness0);
    EXPECT_EQ(d.HalfDiameter[3].toNumber(), 15) << "the image plane is no element";
    EXPECT_EQ(b.cell(1, kColRadius), "100.0071");
    EXPECT_EQ(b.cell(2, kColThickness), PlainDouble(Scaled(95, f, 4)));

    // Indices at the new conditions, which are now the current ones.
    EXPECT_EQ(d.CurrentTemperature, 30.0f);
    EXPECT_EQ(d.AmbientTemperature, 30.0f);
    EXPECT_TRUE(d.EnvironmentSet);
    // The copy differs from d only in its ambient temperature. The EXPECT_NE below shows that this
    // temperature really enters the index; without it, an index that ignored the temperature would
    // pass the equality check too.
    Design at20 = d;
    at20.AmbientTemperature = 20;
    for (int k = 1; k <= 3; ++k) {
        const double n30 = CatalogGlassIndex(d, SchottCatalog(), "N-BK7", d.Wavelength[k]);
        EXPECT_EQ(d.index(k, 1), n30);
        EXPECT_NE(n30, CatalogGlassIndex(at20, SchottCatalog(), "N-BK7", d.Wavelength[k]));
    }
    EXPECT_EQ(d.index(4, 1), 0.0) << "slots above the count are left alone";
}

TEST(ThermalCorrection, CementedDoubletScalesEachSurfaceWithItsGlass) {
    SheetFixture b;
    b.enter({Row{"20", "60", "6", "SCHOTT", "+ N-BK7"}, Row{"20", "-40", "3", "SCHOTT", "+ F2"},
             Row{"20", "-150", "90"}, Row{"10", "0", "0"}},
            {"0.58756"});
    ASSERT_EQ(StoreEnvironment(b.sheet, Conditions("20", "30")), EnvironmentStore::Stored);
    const Design& d = *b.design;
    EXPECT_EQ(d.Radius[1], Scaled(60, 1 + 10 * kBK7, 4));
    EXPECT_EQ(d.Thickness[1], Scaled(6, 1 + 10 * kBK7, 4));
    EXPECT_EQ(d.Radius[2], Scaled(-40, 1 + 10 * kF2, 4));
    EXPECT_EQ(d.Thickness[2], Scaled(3, 1 + 10 * kF2, 4));
    EXPECT_EQ(d.Radius[3], Scaled(-150, 1 + 10 * kF2, 4));
    EXPECT_EQ(d.Thickness[3], Scaled(90, 1 + 10 * kF2, 4));
}

TEST(ThermalCorrection, MirrorsInAirUseTheMirrorCoefficient) {
    SheetFixture b;
    // The index goes from 1 to -1 at the first surface, which makes it a mirror. The second
    // surface has -1 on both sides, so the count is 1 and not 2.
    b.enter(
        {Row{"50", "-1000", "-480", "AIR (Negat)", "-1"}, Row{"10", "0", "0", "AIR (Negat)", "-1"}},
        {"0.58756"});
    const Design& d = *b.design;
    EXPECT_EQ(MirrorAirCount(d), 1);
    // Pyrex, 20 degrees colder.
    ASSERT_EQ(StoreEnvironment(b.sheet, Conditions("20", "0", "3.3")), EnvironmentStore::Stored);
    // dT is -20 here, so the factor is 1 - 0.000066 = 0.999934 and the radius shrinks in size from
    // -1000 to -999.934.
    EXPECT_EQ(d.Radius[1], Scaled(-1000, 1 - 20 * 3.3e-6, 4));
    EXPECT_EQ(d.Radius[1], -999.934);
    EXPECT_EQ(d.Thickness[1], -480) << "a mirror's thickness and half-diameter stay";
    EXPECT_EQ(d.HalfDiameter[1].toNumber(), 50);
    EXPECT_DOUBLE_EQ(d.MirrorExpansion, 3.3e-6);
}

TEST(ThermalCorrection, ScreensAndGlassesWithoutExpansionKeepTheirSize) {
    SheetFixture b;
    // Surface 1 has CORNING glass behind it and surface 4 gets typed indices. Surfaces 2 and 5
    // close those two elements, so they are without expansion data as well. Three wavelengths are
    // entered because StoreDirectMedium refuses to work with two.
    b.enter({Row{"20", "100.12345", "5", "CORNING", "+ A63-65"}, Row{"20", "-100", "10"},
             Row{"8", "0", "10", "SCHOTT", "+ N-BK7"}, Row{"20", "80", "4", "DIRECT", ""},
             Row{"20", "-80", "50"}, Row{"20", "0", "0"}},
            {"0.58756", "0.48613", "0.65627"});
    Design& d = *b.design;
    ASSERT_EQ(StoreDirectMedium(b.sheet, 4, {"1.5", "1.51", "1.49"}), DirectStore::Stored);
    // An obstruction screen in front of an N-BK7 block.
    d.SurfaceType[3] = 4;
    b.grid().setText(3, kColType, TypeCellText(4));
    b.sheet.cmdupdate_Click();
    // Surface 3 has N-BK7 behind it but is a screen, so it is not listed among the surfaces that
    // lack expansion data.
    EXPECT_EQ(SurfacesWithoutExpansion(d), (std::vector<int>{1, 2, 4, 5}));

    ASSERT_EQ(StoreEnvironment(b.sheet, Conditions("20", "60")), EnvironmentStore::Stored);
    // The fifth decimal is the probe: a surface that went through the correction would come back
    // rounded to 4 decimals even with an expansion of 0.
    EXPECT_EQ(d.Radius[1], 100.12345) << "CORNING: every digit kept";
    EXPECT_EQ(b.cell(1, kColRadius), "100.12345");
    EXPECT_EQ(d.Radius[2], -100.0);
    EXPECT_EQ(d.Radius[4], 80.0) << "DIRECT: kept";
    EXPECT_EQ(d.Thickness[5], 50.0);
    EXPECT_EQ(d.HalfDiameter[3].toNumber(), 8) << "the screen is never changed";
    EXPECT_EQ(d.Thickness[3], 10.0);
    EXPECT_EQ(d.SurfaceType[3], 4.0f);
}

// "Store/Update" with every box as the dialog filled it changes no example:
// no temperature change grows or shrinks a surface, so none is rounded to
// the decimals a correction writes (the Cooke triplet's 5-decimal radii and
// thicknesses, the Schmidt corrector's flat back), and the mirror expansion
// keeps every digit.
TEST(ThermalCorrection, AnUntouchedStoreChangesNoExample) {
    for (const char* file :
         {"cooke_triplet_50_f5.vrn", "schmidt_camera_200_f2.vrn", "newtonian_150_f8.vrn",
          "cassegrain_250_f12.vrn", "achromat_100_f8.vrn"}) {
        SCOPED_TRACE(file);
        test::Example e = test::OpenExample(file);
        LensDataSheet& s = e.sheet->sheet;
        Design& d = s.design();
        d.MirrorExpansion = 3.3e-6; // shown as 3.3, held as 3.3 x 1e-6
        // Committing first puts whatever a commit itself changes into the copy, and markSaved
        // clears the unsaved state. A difference found afterwards can then come only from
        // StoreEnvironment.
        ASSERT_TRUE(s.cmdupdate_Click());
        s.markSaved();
        const Design before = d;
        const std::uint64_t revision = s.revision();
        const std::string t = StrSingle(d.CurrentTemperature), p = StrSingle(d.CurrentPressure);
        ASSERT_EQ(StoreEnvironment(s, {t, t, p, p, MirrorExpansionText(d)}),
                  EnvironmentStore::Stored);
        EXPECT_TRUE(SameSystem(d, before));
        EXPECT_EQ(d.MirrorExpansion, 3.3e-6);
        EXPECT_EQ(s.revision(), revision);
        EXPECT_FALSE(s.unsaved());
    }
}

TEST(ThermalCorrection, AFailingStepLeavesTheDesignAsItWas) {
    SheetFixture b;
    Singlet(b);
    // The unknown name goes straight into the design, past the grid and the picker, so the trouble
    // first appears when the store looks the glass up. By then the new conditions are already
    // known, and they must not stay behind.
    b.design->SurfaceGlassNameSchott[1] = Tagged::text("N-BK77");
    const Design before = *b.design;
    const std::string radius = b.cell(1, kColRadius);
    EXPECT_EQ(StoreEnvironment(b.sheet, Conditions("20", "30")), EnvironmentStore::Failed);
    ASSERT_EQ(b.messages.size(), 1u);
    EXPECT_NE(b.messages[0].find("N-BK77"), std::string::npos) << b.messages[0];
    EXPECT_TRUE(*b.design == before) << "conditions, lengths and indices are kept";
    EXPECT_EQ(b.cell(1, kColRadius), radius);
}

TEST(EnvironmentStore, RefusesEmptyAndImpossibleConditions) {
    // Each case has one bad entry: an empty new temperature, an empty new pressure, a temperature
    // below absolute zero (-273.15 C), a negative pressure, 1e39 beyond the range of a float
    // (about 3.4e38) and 1e400 beyond that of a double (about 1.8e308).
    const EnvironmentTexts cases[] = {
        {"20", "", "1", "1", "0"},     {"20", "30", "1", "", "0"},
        {"20", "-300", "1", "1", "0"}, {"20", "30", "1", "-1", "0"},
        {"20", "1e39", "1", "1", "0"}, {"20", "30", "1", "1", "1e400"},
    };
    for (const EnvironmentTexts& t : cases) {
        SheetFixture b;
        Singlet(b);
        const Design before = *b.design;
        EXPECT_EQ(StoreEnvironment(b.sheet, t), EnvironmentStore::InvalidEntry);
        ASSERT_EQ(b.messages.size(), 1u);
        EXPECT_EQ(b.messages[0], kInvalidEnvironmentMessage);
        EXPECT_TRUE(*b.design == before);
    }
}

TEST(EnvironmentStore, ZeroDegreesAndZeroPressureAreConditionsLikeAnyOther) {
    SheetFixture b;
    Singlet(b);
    Design& d = *b.design;
    ASSERT_EQ(StoreEnvironment(b.sheet, {"20", "0", "1", "0", "0"}), EnvironmentStore::Stored);
    EXPECT_EQ(d.CurrentTemperature, 0.0f);
    EXPECT_EQ(d.CurrentPressure, 0.0f);
    const double n = d.index(1, 1);
    // A commit fills in default conditions when EnvironmentSet is false. Zero values must not have
    // the same effect, or a design at 0 degrees would jump to 20 here and change its index.
    b.sheet.cmdupdate_Click();
    EXPECT_EQ(d.CurrentTemperature, 0.0f) << "not taken for conditions never set";
    EXPECT_EQ(d.AmbientPressure, 0.0f);
    EXPECT_EQ(d.index(1, 1), n);
}

TEST(EnvironmentStore, WithoutADesignOnlyTheConditionsAreStored) {
    SheetFixture b; // the lens data as loaded, before any design
    ASSERT_EQ(StoreEnvironment(b.sheet, Conditions("20", "25")), EnvironmentStore::Stored);
    EXPECT_TRUE(b.messages.empty());
    EXPECT_EQ(b.design->CurrentTemperature, 25.0f);
    // A focal length still at 0 shows that the store started no computation on the empty lens
    // data.
    EXPECT_EQ(b.design->FocalLength, 0.0);
}

TEST(ThermalCorrection, ACommitWithoutConditionsSetsTwentyDegreesOnce) {
    SheetFixture b;
    Singlet(b);
    Design& d = *b.design;
    // The store at 40 degrees makes the radius 100 x 1.000142 = 100.0142. The commit below returns
    // the indices to 20 degrees but must not shrink this length, since no store with a temperature
    // step took place.
    ASSERT_EQ(StoreEnvironment(b.sheet, Conditions("20", "40")), EnvironmentStore::Stored);
    d.EnvironmentSet = false; // as a design whose conditions were never set
    b.sheet.cmdupdate_Click();
    EXPECT_TRUE(b.messages.empty());
    EXPECT_EQ(d.CurrentTemperature, 20.0f);
    EXPECT_EQ(d.AmbientPressure, 1.0f);
    EXPECT_TRUE(d.EnvironmentSet);
    EXPECT_EQ(d.index(1, 1), CatalogGlassIndex(d, SchottCatalog(), "N-BK7", d.Wavelength[1]));
    // The lengths found at 40 degrees stay; only rounding applies at dT = 0.
    EXPECT_EQ(d.Radius[1], Scaled(100, 1 + 20 * kBK7, 4));
}

// The index before surface s is in slot s - 1 and the index after it in slot s, so surface 2 reads
// slots 1 and 2. A sign change inside glass (1.5 to -1.5) does not count, and -1.0000001 shows
// that the comparison has no tolerance.
TEST(MirrorsInAir, NeedExactlyPlusAndMinusOneAroundThem) {
    const struct {
        double before, after;
        bool mirror;
    } cases[] = {
        {1, -1, true}, {-1, 1, true}, {1, 1, false}, {1.5, -1.5, false}, {1, -1.0000001, false}};
    for (const auto& c : cases) {
        Design d;
        d.SurfaceCount = 2;
        d.SurfaceIndexWL1[1] = c.before;
        d.SurfaceIndexWL1[2] = c.after;
        EXPECT_EQ(IsMirrorInAir(d, 2), c.mirror) << c.before << " " << c.after;
    }
}

} // namespace
} // namespace voran
