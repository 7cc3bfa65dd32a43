/*
 * Checks how a corrector's glass choice becomes refractive indices in the design. Picking a
 * catalog, glass or spectral line looks the index up at the slot's wavelength, then writes it and
 * the glass name to the corrector surfaces and shows the index as text. The tests compare design
 * and text with a separate look-up of the same glass. With a typed index the look-up is bypassed:
 * the text stays with the group, and the three-line tests store it in the design by an explicit
 * call. The last tests use three wavelength slots instead of one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "common/number_text.h"
#include "glass/catalog.h"
#include "model/design.h"
#include "model/direct_fit.h"
#include "model/sheet_fixture.h"
#include "spectrum/glass_pick.h"
#include "wizards/schmidt/corrector_glass.h"

namespace voran {
namespace {

// Position in the catalog list of the entry that takes a typed index. chooseCatalog returns true
// for it and false for the catalogs, which is why the catalog table below skips from 5 to 7.
constexpr int kDirect = 6;

// The sheet fixture is the base class, so the design exists before the group is built on it.
// load() runs in the constructor, so a test starts with the default line, catalog and glass
// already chosen and written.
struct GlassGroup : test::SheetFixture {
    CorrectorGlass group;
    explicit GlassGroup(CorrectorGlassOptions o = {}) : group(d(), std::move(o)) { group.load(); }
    double lookUp(const Catalog& c, const char* name, float wavelength) {
        return CatalogGlassIndex(d(), c, name, wavelength);
    }
};

TEST(CorrectorGlass, LoadChoosesTheELineAndSchottBk7) {
    GlassGroup g;
    EXPECT_EQ(g.d().WavelengthCount, 1);
    EXPECT_EQ(g.d().Wavelength[1], 0.54607f);
    EXPECT_EQ(g.group.line(), kELinePosition);
    EXPECT_EQ(g.group.catalogText(), "SCHOTT");
    ASSERT_EQ(g.group.glasses().size(), 297u);
    ASSERT_GE(g.group.glass(), 0);
    EXPECT_EQ(g.group.glasses()[static_cast<std::size_t>(g.group.glass())], "N-BK7");
    const double n = g.lookUp(SchottCatalog(), "N-BK7", 0.54607f);
    EXPECT_NEAR(n, 1.5187, 1e-4); // the e-line index of N-BK7
    // The text carries every digit: the calculation reads the look-up itself.
    EXPECT_EQ(g.group.indexText(), StrDouble(n));
    // A positive number is written with a blank in the sign's place. Val reads past it, so the
    // text still gives back exactly the number that was looked up.
    EXPECT_EQ(g.group.indexText()[0], ' ');
    EXPECT_EQ(Val(g.group.indexText()), n);
    EXPECT_EQ(g.d().SurfaceGlassNameSchott[1].toText(), "N-BK7");
    EXPECT_EQ(g.d().SurfaceIndexWL1[1], n);
    EXPECT_EQ(g.group.mediumCode(), 2);
}

TEST(CorrectorGlass, EachCatalogListsItsNamesAndOpensOnItsDefault) {
    // A null first means the first name is not checked. The code cannot be had from the entry by a
    // fixed offset: entry 1 gives 3 but entry 2 gives 5, because 4 belongs to the typed index, and
    // entry 7 gives 9.
    struct Case {
        int entry;
        std::size_t count;
        const char* first;
        const char* chosen;
        const char* chosenBaker;
        int code;
    };
    const Case cases[] = {
        {1, 140, nullptr, "S-BSL7", "S-BSL7", 3},    {2, 94, "A63-65", "A63-65", "A86-82", 5},
        {3, 132, "ADC1", "ADC1", "ADF10", 6},        {4, 54, "BF1", "BF1", "BF1", 7},
        {5, 12, "ACRYLIC", "ACRYLIC", "ACRYLIC", 8}, {7, 143, "H-QK1", "H-QK1", "H-QK1", 9},
        {0, 297, nullptr, "N-BK7", "N-BK7", 2}};
    // The second pass sets secondCorningHoya, which changes the default glass of entries 2 and 3
    // only: A86-82 instead of A63-65, and ADF10 instead of ADC1.
    for (bool baker : {false, true}) {
        GlassGroup g({.surfaces = {1}, .secondCorningHoya = baker});
        for (const Case& c : cases) {
            EXPECT_FALSE(g.group.chooseCatalog(c.entry));
            const auto& names = g.group.glasses();
            ASSERT_EQ(names.size(), c.count) << c.entry;
            if (c.first) {
                EXPECT_EQ(names.front(), c.first);
            }
            // A choice of -1 cast to size_t would index far outside the list, so the test stops
            // here first.
            ASSERT_GE(g.group.glass(), 0);
            const std::string& chosen = names[static_cast<std::size_t>(g.group.glass())];
            EXPECT_EQ(chosen, baker ? c.chosenBaker : c.chosen) << c.entry;
            EXPECT_EQ(g.group.mediumCode(), c.code);
            // The name and the slot-1 index land on surface 1 for that catalog.
            const Catalog& cat = *CatalogForMedium(c.code);
            EXPECT_EQ(g.d().glassNames(c.code)[1].toText(), chosen);
            const double n = g.lookUp(cat, chosen.c_str(), 0.54607f);
            EXPECT_EQ(g.d().SurfaceIndexWL1[1], n) << chosen;
            EXPECT_EQ(g.group.indexText(), StrDouble(n)) << chosen;
        }
        // Every catalog kept its own name; none was overwritten by another.
        EXPECT_EQ(g.d().SurfaceGlassNameOhara[1].toText(), "S-BSL7");
        EXPECT_EQ(g.d().SurfaceGlassNameSpecial[1].toText(), "ACRYLIC");
    }
    GlassGroup g;
    g.group.chooseCatalog(1);
    EXPECT_EQ(g.group.glass(), 17); // S-BSL7, the 18th
    g.group.chooseCatalog(2);
    EXPECT_EQ(g.group.glasses().back(), "E78-38");
    g.group.chooseCatalog(5);
    EXPECT_EQ(g.group.glasses().back(), "WATER");
}

TEST(CorrectorGlass, ALineLooksTheGlassUpAgainThereAndStoresItsValue) {
    GlassGroup g;
    for (std::size_t p = 0; p < DesignLines().size(); ++p) {
        const DesignLine& l = DesignLines()[p];
        g.group.chooseLine(static_cast<int>(p));
        EXPECT_EQ(g.d().Wavelength[1], l.micrometres) << l.text;
        const double n = g.lookUp(SchottCatalog(), "N-BK7", l.micrometres);
        EXPECT_EQ(g.group.indexText(), StrDouble(n)) << l.text;
        EXPECT_EQ(g.d().SurfaceIndexWL1[1], n) << l.text;
    }
    EXPECT_EQ(DesignLines()[10].text, "0.4861  (F  line)");
    // The list text shows four decimals, but the wavelength stored is 0.48613. Parsing the text
    // would give 0.4861 and a slightly different index.
    EXPECT_EQ(DesignLines()[10].micrometres, 0.48613f);
    EXPECT_EQ(DesignLines()[9].micrometres, 0.54607f); // not 0.546
    // Normal dispersion: bluer lines, higher index.
    g.group.chooseLine(15);
    const double blue = Val(g.group.indexText());
    g.group.chooseLine(0);
    EXPECT_GT(blue, Val(g.group.indexText()) + 0.01);
    // No line: the wavelength stays.
    g.group.chooseLine(-1);
    // 1.01398 is the line at position 0, chosen just before, so position -1 has changed nothing.
    EXPECT_EQ(g.d().Wavelength[1], 1.01398f);
}

TEST(CorrectorGlass, TypedIndexIsKeptAndNothingIsLookedUp) {
    GlassGroup g;
    const Design before = g.d();
    EXPECT_TRUE(g.group.chooseCatalog(kDirect));
    EXPECT_TRUE(g.group.direct());
    EXPECT_EQ(g.group.indexText(), "");
    EXPECT_EQ(g.group.mediumCode(), 4);
    g.group.typeIndex("1.5");
    // Neither switching to the typed index nor typing one touches the design; both change only
    // what the group holds.
    EXPECT_TRUE(g.d() == before);
    // A look-up made elsewhere in between must not reach the typed index.
    (void)g.lookUp(OharaCatalog(), "S-BSL7", 0.4f);
    g.group.chooseLine(10);
    EXPECT_EQ(g.group.indexText(), "1.5");
    EXPECT_EQ(g.d().Wavelength[1], 0.48613f);
    // A line change still writes the new wavelength, but the design keeps the index looked up for
    // the earlier line.
    EXPECT_EQ(g.d().SurfaceIndexWL1[1], before.SurfaceIndexWL1[1]);
    EXPECT_EQ(g.d().SurfaceGlassNameSchott[1], before.SurfaceGlassNameSchott[1]);
    // The list and its choice wait unseen; a catalog again opens on its default.
    EXPECT_EQ(g.group.glasses().size(), 297u);
    g.group.chooseCatalog(0);
    // The line chosen while the index was typed still counts: the look-up uses 0.48613, not the
    // wavelength set by load().
    EXPECT_EQ(g.group.indexText(), StrDouble(g.lookUp(SchottCatalog(), "N-BK7", 0.48613f)));
    g.group.typeIndex("1.6"); // not typed: the box is the look-up's
    EXPECT_NE(g.group.indexText(), "1.6");
}

TEST(CorrectorGlass, NothingIsWrittenBeforeACatalogIsChosen) {
    test::SheetFixture f;
    f.d().WavelengthCount = 1;
    f.d().Wavelength[1] = 0.6f;
    f.d().SurfaceIndexWL1[1] = 1.7;
    // Built directly, without load(), so no catalog is chosen and the medium code is 0. The preset
    // 1.7 would be overwritten if choosing a line looked a glass up regardless.
    CorrectorGlass group(f.d());
    group.chooseLine(kELinePosition);
    EXPECT_EQ(f.d().SurfaceIndexWL1[1], 1.7);
    EXPECT_EQ(group.indexText(), "");
    EXPECT_EQ(group.mediumCode(), 0);
}

TEST(CorrectorGlass, EverySlotInUseIsLookedUpOnEveryCorrectorFace) {
    GlassGroup g({.surfaces = {1, 3}});
    g.d().WavelengthCount = 3;
    g.d().Wavelength[2] = 0.48613f;
    g.d().Wavelength[3] = 0.65627f;
    // The 9 and 7 are markers, not real indices: slot 4 lies above the count of 3, and surface 2
    // lies between the corrector faces 1 and 3. Both must survive the look-up.
    g.d().SurfaceIndexWL4[1] = 9;
    g.d().SurfaceIndexWL1[2] = 7;
    g.d().SurfaceGlassNameSchott[2] = Tagged::text("F2");
    // The wavelengths were put straight into the design, which looks nothing up. Choosing the
    // current glass again fills all three slots.
    g.group.chooseGlass(g.group.glass());
    const float wl[3] = {0.54607f, 0.48613f, 0.65627f};
    for (int s : {1, 3}) {
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(g.d().index(k, s), g.lookUp(SchottCatalog(), "N-BK7", wl[k - 1]))
                << s << " slot " << k;
        EXPECT_EQ(g.d().SurfaceGlassNameSchott[s].toText(), "N-BK7");
    }
    EXPECT_EQ(g.d().SurfaceIndexWL4[1], 9); // above the count
    EXPECT_EQ(g.d().SurfaceIndexWL1[2], 7); // not a corrector face
    EXPECT_EQ(g.d().SurfaceGlassNameSchott[2].toText(), "F2");
    EXPECT_EQ(g.group.indexText(), StrDouble(g.lookUp(SchottCatalog(), "N-BK7", wl[0])));
}

TEST(CorrectorGlass, AGlassWithoutDataWritesNothingAndLeavesNoIndex) {
    GlassGroup g;
    g.group.chooseCatalog(7);
    const auto& names = g.group.glasses();
    const auto it = std::find(names.begin(), names.end(), "H-ZLAF75");
    ASSERT_NE(it, names.end());
    // Taken after the catalog change, which itself writes a name and an index, so the comparison
    // covers the failed choice alone.
    const Design before = g.d();
    const auto why = g.group.chooseGlass(static_cast<int>(it - names.begin()));
    ASSERT_TRUE(why.has_value());
    EXPECT_NE(why->find("H-ZLAF75"), std::string::npos) << *why;
    EXPECT_TRUE(g.d() == before);
    EXPECT_EQ(g.group.indexText(), ""); // the calculation then refuses the index
}


// --- three design lines (the Maksutov meniscus)

CorrectorGlassOptions ThreeLines() { return {.surfaces = {1}, .lines = 3, .keepGlassOnFailure = true}; }

TEST(CorrectorGlass, ThreeLinesOpenOnEFAndCWithTheirIndices) {
    GlassGroup g(ThreeLines());
    EXPECT_EQ(g.d().WavelengthCount, 3);
    const float wl[3] = {0.54607f, 0.48613f, 0.65627f};
    const int lines[3] = {kELinePosition, kFLinePosition, kCLinePosition};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(g.group.line(k), lines[k - 1]);
        EXPECT_EQ(g.d().Wavelength[k], wl[k - 1]);
        const double n = g.lookUp(SchottCatalog(), "N-BK7", wl[k - 1]);
        EXPECT_EQ(g.d().index(k, 1), n) << k;
        EXPECT_EQ(g.group.indexText(k), StrDouble(n)) << k;
    }
    // Normal dispersion: F above e above C.
    EXPECT_GT(g.d().SurfaceIndexWL2[1], g.d().SurfaceIndexWL1[1]);
    EXPECT_GT(g.d().SurfaceIndexWL1[1], g.d().SurfaceIndexWL3[1]);
    // A line of slot 3 looks slot 3 up again and leaves the others.
    const double e = g.d().SurfaceIndexWL1[1];
    // With two arguments the slot comes first, then the line's position; the one-argument form
    // used above acts on slot 1.
    g.group.chooseLine(3, 0);
    EXPECT_EQ(g.d().Wavelength[3], 1.01398f);
    EXPECT_EQ(g.d().SurfaceIndexWL3[1], g.lookUp(SchottCatalog(), "N-BK7", 1.01398f));
    EXPECT_EQ(g.d().SurfaceIndexWL1[1], e);
}

TEST(CorrectorGlass, TypedIndicesOfThreeLinesSurviveLineChangesAndGetTheirSeries) {
    GlassGroup g(ThreeLines());
    const Design before = g.d();
    ASSERT_TRUE(g.group.chooseCatalog(kDirect));
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(g.group.indexText(k), "") << k;
    const char* typed[3] = {"1.6", "1.61", "1.595"};
    for (int k = 1; k <= 3; ++k)
        g.group.typeIndex(k, typed[k - 1]);
    // A look-up made elsewhere in between must not reach the typed indices.
    (void)g.lookUp(OharaCatalog(), "S-BSL7", 0.4f);
    // Slots 2 and 1 move to other lines after the indices were typed. The series checked below
    // must therefore fit the wavelengths now in the design, not the e and F lines the group opened
    // with.
    g.group.chooseLine(2, 11);
    g.group.chooseLine(1, 8);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(g.group.indexText(k), typed[k - 1]) << k;
    // The design still holds the looked-up index here; the typed 1.61 reaches it only through
    // storeTypedIndices().
    EXPECT_EQ(g.d().SurfaceIndexWL2[1], before.SurfaceIndexWL2[1]);
    // Stored on demand, with the series that gives them back at their lines.
    g.group.storeTypedIndices();
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(g.d().index(k, 1), Val(typed[k - 1])) << k;
        // The series is evaluated from its coefficients, so rounding allows a tiny difference,
        // while the stored indices above must match exactly.
        EXPECT_NEAR(DirectSeriesIndex(g.d().DirectCoef[1], g.d().Wavelength[k]), Val(typed[k - 1]),
                    1e-12)
            << k;
    }
}

TEST(CorrectorGlass, AGlassWithoutDataKeepsThePreviousGlassWhenAsked) {
    // ThreeLines() sets keepGlassOnFailure. Without it, as in the one-line test above, the same
    // failure empties the index text; here the choice and all three texts go back to the glass
    // before.
    GlassGroup g(ThreeLines());
    g.group.chooseCatalog(7);
    const int first = g.group.glass();
    const auto texts = std::array{g.group.indexText(1), g.group.indexText(2), g.group.indexText(3)};
    const auto& names = g.group.glasses();
    const auto it = std::find(names.begin(), names.end(), "H-ZLAF75");
    ASSERT_NE(it, names.end());
    const Design before = g.d();
    const auto why = g.group.chooseGlass(static_cast<int>(it - names.begin()));
    ASSERT_TRUE(why.has_value());
    EXPECT_TRUE(g.d() == before);
    EXPECT_EQ(g.group.glass(), first);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(g.group.indexText(k), texts[static_cast<std::size_t>(k - 1)]) << k;
}

} // namespace
} // namespace voran
