/*
 * Checks how the objective designers pick wavelengths and lens glasses and write them into a
 * Design. The line list gives the rows to choose from, EnsureThreeWavelengths fills a design that
 * has too few, and StoreObjectiveWavelengths stores chosen rows and re-indexes the lenses, or
 * changes nothing. LensGlassChoice is driven as its dialog would be: load, choose a catalog and
 * glass or type indices, then ok. The design's media change only when ok succeeds, so many tests
 * copy the design beforehand and compare it whole after a refusal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "common/errors.h"
#include "common/number_text.h"
#include "glass/catalog.h"
#include "model/design.h"
#include "model/direct_fit.h"
#include "spectrum/glass_pick.h"
#include "wizards/objectives/lens_media.h"

namespace voran {
namespace {

// The position of DIRECT in the catalog list. It lies between catalogs, which take 0 to 5 and 7,
// so a loop over the catalogs has to step over it.
constexpr int kDirectEntry = 6;
// The surfaces in front of lenses A, B and C; the medium after each of them is that lens's glass.
constexpr std::array<int, 3> kTriplet{1, 3, 5};

// A doublet's working design: lens A SCHOTT N-BK7, lens B in air, at 20 C and
// normal pressure, with no wavelength set yet.
std::unique_ptr<Design> Doublet() {
    // List positions and medium codes differ: SCHOTT is entry 0 in the dialog but code 2 in
    // MediumSource. Surface 3 gets no medium here, so lens B stays in air until a test fills it.
    auto d = std::make_unique<Design>();
    d->SurfaceCount = 4;
    d->AmbientTemperature = 20;
    d->AmbientPressure = 1;
    d->MediumSource[1] = 2;
    d->SurfaceGlassNameSchott[1] = Tagged::text("N-BK7");
    return d;
}

// Asks the catalog directly, past the code under test, at the design's own temperature and
// pressure, so it serves as an independent expected value.
double Bk7(const Design& d, float micrometres) {
    return CatalogGlassIndex(d, SchottCatalog(), "N-BK7", micrometres);
}

// The N-BK7 texts at e, F and C as the lens dialog shows them: the catalog's
// Sellmeier index to 8 decimals, which the correction to 20 C and normal
// pressure leaves as it is.
const std::array<std::string, 3> kBk7Texts{" 1.51872218", " 1.52237649", " 1.51432242"};

TEST(ObjectiveLines, TheRowsShowTheLensDataListAndStoreTheLineValues) {
    const auto& lines = ObjectiveLines();
    struct Case {
        int row;
        const char* text;
        float value;
    };
    // The texts cut the value after four decimals and do not round it: 0.65627 is shown as 0.6562.
    // A text therefore cannot be turned back into its wavelength.
    const Case cases[] = {{0, "1.0139 micr. (t  line)", 1.01398f},
                          {4, "0.6562 micr. (C  line)", 0.65627f},
                          {6, "0.6328 micr. (He-Ne line)", 0.6328f},
                          {7, "0.6100 micr. ", 0.61f},
                          {9, "0.5875 micr. (d  line)", 0.58756f},
                          {10, "0.5460 micr. (e  line)", 0.54607f},
                          {13, "0.5000 micr. ", 0.5f},
                          {14, "0.4861 micr. (F  line)", 0.48613f},
                          {20, "0.4358 micr. (g  line)", 0.435835f},
                          {23, "0.3650 micr. (i  line)", 0.365015f}};
    for (const Case& c : cases) {
        EXPECT_EQ(lines[static_cast<std::size_t>(c.row)].text, c.text) << c.row;
        EXPECT_EQ(lines[static_cast<std::size_t>(c.row)].micrometres, c.value) << c.row;
        // The way back from a stored float to its row, which works only on exact equality.
        EXPECT_EQ(ObjectiveLineOf(c.value), c.row) << c.row;
    }
    // Strictly from red to violet, so every value finds its own row.
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_LT(lines[i].micrometres, lines[i - 1].micrometres) << i;
    // A slot that is not exactly a row's value (the text's 0.546) matches none.
    EXPECT_EQ(ObjectiveLineOf(0.546f), std::nullopt);
}

TEST(ObjectiveWavelengths, FewerThanThreeBecomeEFAndC) {
    // Both sides of the limit: 0, 1 and 2 are replaced by the three lines, 3 and 5 are left
    // untouched.
    for (int count : {0, 1, 2, 3, 5}) {
        Design d;
        d.WavelengthCount = static_cast<std::int16_t>(count);
        // All six slots get values of their own, 0.45 to 0.70, whatever the count, so anything
        // left over above slot 3 would show.
        for (int k = 1; k <= 6; ++k)
            d.Wavelength[k] = 0.4f + 0.05f * static_cast<float>(k);
        const Design before = d;
        // The return value tells whether the design was changed.
        EXPECT_EQ(EnsureThreeWavelengths(d), count < 3) << count;
        if (count >= 3) {
            EXPECT_TRUE(d == before) << count;
            continue;
        }
        EXPECT_EQ(d.WavelengthCount, 3);
        EXPECT_EQ(d.Wavelength[1], 0.54607f);
        EXPECT_EQ(d.Wavelength[2], 0.48613f);
        EXPECT_EQ(d.Wavelength[3], 0.65627f);
        for (int k = 4; k <= 6; ++k)
            EXPECT_EQ(d.Wavelength[k], 0.0f) << "no slot left above the count";
        EXPECT_EQ(d.SurfaceIndexWL1[1], 0.0) << "no index is computed";
    }
}

TEST(ObjectiveWavelengths, OkReindexesEverySlotInUse) {
    auto d = Doublet();
    EnsureThreeWavelengths(*d);
    // Lens B typed: the series through three N-BK7 values.
    d->MediumSource[3] = 4;
    // Typed for the e, F and C lines, in the order of the wavelength slots.
    const std::array<double, 3> typed{1.5, 1.51, 1.49};
    FitDirectMedium(*d, 3, typed);
    // Rows 9, 14 and 4 are the d, F and C lines, so only slot 1 moves, from e to d. Both lenses
    // must be computed again there, the glass from its catalog and the typed lens from its series.
    ASSERT_EQ(StoreObjectiveWavelengths(*d, {9, 14, 4}, std::array{1, 3}), std::nullopt);
    EXPECT_EQ(d->Wavelength[1], 0.58756f);
    EXPECT_EQ(LensIndexTexts(*d, 1)[0], " 1.51680011");
    EXPECT_NEAR(d->SurfaceIndexWL2[3], 1.51, 1e-12); // the F line is where 1.51 was typed
    // With three wavelengths in use, the fourth slot gets no index.
    EXPECT_EQ(d->SurfaceIndexWL4[1], 0.0);

    // Five in use: slots 4 and 5 too, slot 6 stays empty.
    d->WavelengthCount = 5;
    d->Wavelength[4] = 0.4358f;
    d->Wavelength[5] = 0.7065f;
    // A stale index planted above the count; the store has to clear it.
    d->SurfaceIndexWL6[1] = 9;
    ASSERT_EQ(StoreObjectiveWavelengths(*d, {10, std::nullopt, 4}, kTriplet), std::nullopt);
    EXPECT_EQ(d->Wavelength[1], 0.54607f);
    EXPECT_EQ(d->Wavelength[2], 0.48613f) << "a list without a choice keeps its slot";
    // Slots 4 and 5 were not in the lists, yet they are indexed at the wavelengths they hold.
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(d->index(k, 1), Bk7(*d, d->Wavelength[k])) << k;
    EXPECT_EQ(d->SurfaceIndexWL6[1], 0.0);
    EXPECT_GT(d->index(4, 3), d->index(5, 3)) << "blue refracts more";
    // Surface 5 is among the lenses passed in but has no glass, and is passed over without an
    // error.
    EXPECT_EQ(d->SurfaceIndexWL1[5], 0.0) << "a lens in air is not re-indexed";
}

TEST(ObjectiveWavelengths, AFailingLensStoresNothingAndSaysWhy) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*spoil)(Design&);
        const char* says;
    };
    // Both cases spoil surface 3 while lens A at surface 1 is good. Storing lens by lens would
    // therefore already have changed lens A when the failure comes.
    const Case cases[] = {
        {"unknown glass",
         [](Design& d) {
             d.MediumSource[3] = 2;
             d.SurfaceGlassNameSchott[3] = Tagged::text("NO-SUCH");
         },
         "Surface 3: the glass \"NO-SUCH\" is not in the SCHOTT catalog"},
        {"series negative at a line",
         [](Design& d) {
             d.MediumSource[3] = 4;
             d.DirectCoef[3][1] = 2;
             d.DirectCoef[3][3] = -1e-6; // n^2 < 0 below about 0.7 micrometres
         },
         "at surface 3"},
    };
    for (const Case& c : cases) {
        auto d = Doublet();
        EnsureThreeWavelengths(*d);
        c.spoil(*d);
        const Design before = *d;
        const auto why = StoreObjectiveWavelengths(*d, {9, 14, 4}, std::array{1, 3});
        ASSERT_TRUE(why) << c.what;
        EXPECT_NE(why->find(c.says), std::string::npos) << *why;
        // Compares the whole design, so a single new wavelength or index of lens A would be found.
        EXPECT_TRUE(*d == before) << c.what << ": neither wavelengths nor lens A change";
    }
}

TEST(LensGlassChoice, AnAirLensOpensEmptyAndOkAsksForAGlass) {
    auto d = Doublet();
    LensGlassChoice lens(*d, 3);
    EXPECT_EQ(lens.load(), std::nullopt);
    // Loading does change the design in one respect: it fills in the three wavelengths the index
    // boxes need.
    EXPECT_EQ(d->WavelengthCount, 3);
    EXPECT_EQ(lens.catalogEntry(), -1);
    EXPECT_TRUE(lens.glasses().empty());
    EXPECT_EQ(lens.texts(), (std::array<std::string, 3>{}));
    // Copied after load for that reason; from here on nothing may change.
    const Design opened = *d;
    for (int entry : {-1, 1}) { // no catalog, then OHARA without a glass
        lens.chooseCatalog(entry);
        const auto out = lens.ok();
        EXPECT_FALSE(out.stored);
        EXPECT_EQ(out.message, kSelectGlassMessage);
        // This refusal is not marked as information, unlike the one for an invalid typed index.
        EXPECT_FALSE(out.information);
    }
    EXPECT_TRUE(*d == opened);
}

TEST(LensGlassChoice, ACatalogGlassIsStagedUntilOk) {
    auto d = Doublet();
    LensGlassChoice lens(*d, 1);
    ASSERT_EQ(lens.load(), std::nullopt);
    EXPECT_EQ(lens.texts(), kBk7Texts);
    // The published N-BK7 Sellmeier index at the single-precision e line.
    EXPECT_NEAR(Val(lens.texts()[0]), 1.5187221780, 5e-9);
    EXPECT_EQ(d->SurfaceIndexWL1[1], 0.0) << "opening shows the glass, stores nothing";

    lens.chooseCatalog(1); // OHARA, then back to SCHOTT F2
    // Changing the catalog drops the chosen glass, so a glass must be picked again even on
    // returning to the first catalog.
    EXPECT_EQ(lens.glass(), -1);
    lens.chooseCatalog(0);
    const auto& names = lens.glasses();
    // The list position is looked up by name, so the test does not depend on where F2 is sorted.
    ASSERT_TRUE(lens.chooseGlass(static_cast<int>(
                    std::find(names.begin(), names.end(), "F2") - names.begin())) == std::nullopt);
    EXPECT_EQ(lens.texts()[0], StrDouble(CatalogGlassIndex(*d, SchottCatalog(), "F2", 0.54607f)));
    const Design before = *d;
    EXPECT_TRUE(*d == before);

    // A leftover name from another catalog, planted so that ok has something to clear.
    d->SurfaceGlassNameOhara[1] = Tagged::text("S-BSL7");
    const auto out = lens.ok();
    ASSERT_TRUE(out.stored);
    EXPECT_EQ(lens.caption(), "F2");
    EXPECT_EQ(d->MediumSource[1], 2);
    EXPECT_EQ(d->SurfaceGlassNameSchott[1], Tagged::text("F2"));
    EXPECT_EQ(d->SurfaceGlassNameOhara[1], Tagged::text("")) << "one catalog names the glass";
    // The stored index agrees with the text the user saw before pressing OK.
    EXPECT_EQ(StrDouble(d->SurfaceIndexWL1[1]), lens.texts()[0]);
    EXPECT_GT(d->SurfaceIndexWL2[1], d->SurfaceIndexWL3[1]) << "F above C";
}

TEST(LensGlassChoice, EveryCatalogListsAllItsGlassesSortedIgnoringCase) {
    auto d = Doublet();
    LensGlassChoice lens(*d, 1);
    // Catalog entry and its number of glasses. The counts are fixed here, so adding or removing a
    // glass in a catalog needs a change in this table.
    const std::pair<int, std::size_t> counts[] = {{0, 297}, {1, 140}, {2, 94}, {3, 132},
                                                  {4, 54},  {5, 12},  {7, 143}};
    // Folds case for the comparison. The cast to unsigned char is needed because tolower is
    // undefined for negative char values.
    auto lower = [](std::string s) {
        for (char& ch : s)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    for (auto [entry, count] : counts) {
        lens.chooseCatalog(entry);
        const auto& names = lens.glasses();
        EXPECT_EQ(names.size(), count) << entry;
        // Equal names are allowed by the comparison; only a descending pair fails.
        for (std::size_t i = 1; i < names.size(); ++i)
            EXPECT_LE(lower(names[i - 1]), lower(names[i])) << entry << " " << names[i];
    }
    lens.chooseCatalog(kDirectEntry);
    EXPECT_TRUE(lens.direct());
    EXPECT_TRUE(lens.glasses().empty());
}

TEST(LensGlassChoice, TypedIndicesAreFittedAndReopenTyped) {
    auto d = Doublet();
    LensGlassChoice lens(*d, 3);
    lens.load();
    lens.chooseCatalog(0);
    const auto& names = lens.glasses();
    lens.chooseGlass(static_cast<int>(std::find(names.begin(), names.end(), "N-BK7") -
                                      names.begin()));
    lens.chooseCatalog(kDirectEntry); // the glass's indices stay in the boxes
    ASSERT_EQ(lens.texts(), kBk7Texts);
    // Again a leftover, this time a glass name that must go once the lens is stored as typed
    // indices.
    d->SurfaceGlassNameSchott[3] = Tagged::text("F2");
    ASSERT_TRUE(lens.ok().stored);
    EXPECT_EQ(lens.caption(), "Direct");
    EXPECT_EQ(d->MediumSource[3], 4);
    EXPECT_EQ(d->SurfaceGlassNameSchott[3], Tagged::text(""));
    // Two different demands: the stored index is the typed number exactly, while the series fitted
    // through it only has to return it to 1e-12.
    for (int k = 1; k <= 3; ++k) {
        const double typed = Val(kBk7Texts[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(d->index(k, 3), typed);
        EXPECT_NEAR(DirectSeriesIndex(d->DirectCoef[3], d->Wavelength[k]), typed, 1e-12);
    }
    // Three typed values fix three terms, and the higher ones must be zero.
    for (int j = 4; j <= 6; ++j)
        EXPECT_EQ(d->DirectCoef[3][j], 0.0);
    // The three-term series carries N-BK7 to the d line.
    EXPECT_NEAR(DirectSeriesIndex(d->DirectCoef[3], 0.58756), Bk7(*d, 0.58756f), 1e-5);

    // A second choice on the same design sees only what was stored, as when the dialog is opened
    // again.
    LensGlassChoice again(*d, 3);
    EXPECT_EQ(again.load(), std::nullopt);
    EXPECT_TRUE(again.direct());
    EXPECT_EQ(again.texts(), kBk7Texts);
}

TEST(LensGlassChoice, TypedIndicesAreRefusedAtTheFirstBadBox) {
    struct Case {
        std::array<const char*, 3> texts;
        bool stored;
    };
    // Refused are an index below 1, an empty box, a word, a negative number and one too large for
    // a double, whichever box it is in. Exactly 1 is allowed, a comma does not cause a refusal,
    // and a leading space is accepted.
    const Case cases[] = {
        {{"0.99", "1.5", "1.5"}, false}, {{"1.5", "", "1.5"}, false},
        {{"1.5", "1.5", "abc"}, false},  {{"-1.6", "1.5", "1.5"}, false},
        {{"1e999", "1.5", "1.5"}, false}, {{"1,5", "1", "1.5"}, true},
        {{" 1.52", "1.53", "1.51"}, true},
    };
    for (const Case& c : cases) {
        auto d = Doublet();
        LensGlassChoice lens(*d, 3);
        lens.load();
        lens.chooseCatalog(kDirectEntry);
        for (int k = 0; k < 3; ++k)
            lens.typeIndex(k, c.texts[static_cast<std::size_t>(k)]);
        // Copied after typing, so it is ok alone that is tested for leaving the design unchanged.
        const Design before = *d;
        const auto out = lens.ok();
        const std::string label = std::string(c.texts[0]) + "|" + c.texts[1] + "|" + c.texts[2];
        EXPECT_EQ(out.stored, c.stored) << label;
        if (c.stored) continue;
        EXPECT_EQ(out.message, kInvalidLensIndexMessage) << label;
        EXPECT_TRUE(out.information);
        EXPECT_TRUE(*d == before) << label;
    }
}

TEST(LensGlassChoice, AFitThatCannotBeSolvedStoresNothing) {
    auto d = Doublet();
    LensGlassChoice lens(*d, 3);
    lens.load();
    // Slots 1 and 3 now hold the same wavelength, so the three typed indices no longer give three
    // independent conditions for the series. This has to follow load, which had set three distinct
    // lines.
    d->Wavelength[3] = d->Wavelength[1];
    lens.chooseCatalog(kDirectEntry);
    for (int k = 0; k < 3; ++k)
        lens.typeIndex(k, "1.6");
    const Design before = *d;
    const auto out = lens.ok();
    EXPECT_FALSE(out.stored);
    EXPECT_NE(out.message.find("wavelengths are equal"), std::string::npos) << out.message;
    EXPECT_TRUE(*d == before);
}

TEST(LensGlassChoice, TypedIndicesWithFiveWavelengthsFillEverySlotFromTheSeries) {
    auto d = Doublet();
    // With more than three wavelengths in place, load keeps them. The first three are e, F and C,
    // to which the typed texts belong.
    d->WavelengthCount = 5;
    d->Wavelength[1] = 0.54607f;
    d->Wavelength[2] = 0.48613f;
    d->Wavelength[3] = 0.65627f;
    d->Wavelength[4] = 0.435835f;
    d->Wavelength[5] = 0.70652f;
    LensGlassChoice lens(*d, 1);
    lens.load();
    lens.chooseCatalog(kDirectEntry);
    for (int k = 0; k < 3; ++k)
        lens.typeIndex(k, kBk7Texts[static_cast<std::size_t>(k)]);
    ASSERT_TRUE(lens.ok().stored);
    // There are only three boxes, so slots 4 and 5 take the value of the fitted series exactly,
    // and not that of the catalog glass.
    for (int k = 4; k <= 5; ++k) {
        EXPECT_EQ(d->index(k, 1), DirectSeriesIndex(d->DirectCoef[1], d->Wavelength[k])) << k;
        // Three terms carry the glass to g and r within 1e-4.
        EXPECT_NEAR(d->index(k, 1), Bk7(*d, d->Wavelength[k]), 1e-4) << k;
    }
    EXPECT_EQ(d->SurfaceIndexWL6[1], 0.0);
}

TEST(LensGlassChoice, AGlassTheCatalogCannotEvaluateIsNotChosen) {
    // A stored name the catalog lacks: opened with no glass chosen, and said.
    auto d = Doublet();
    d->SurfaceGlassNameSchott[1] = Tagged::text("BK-7");
    LensGlassChoice lens(*d, 1);
    const auto why = lens.load();
    ASSERT_TRUE(why);
    EXPECT_EQ(*why, "Surface 1: the glass \"BK-7\" is not in the SCHOTT catalog. Choose a glass.");
    // The catalog stays selected although the glass is unknown, so the user can pick another from
    // the same list.
    EXPECT_EQ(lens.catalogEntry(), 0);
    EXPECT_EQ(lens.glass(), -1);
    // With no glass chosen ok refuses here too, so the unknown name cannot be stored again.
    EXPECT_EQ(lens.ok().message, kSelectGlassMessage);

    // A listed glass without data.
    lens.chooseCatalog(7);
    const auto& names = lens.glasses();
    const auto it = std::find(names.begin(), names.end(), "H-ZLAF75");
    // Fatal, because the iterator is turned into a list position below.
    ASSERT_NE(it, names.end());
    const Design before = *d;
    const auto refused = lens.chooseGlass(static_cast<int>(it - names.begin()));
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("no data for the glass \"H-ZLAF75\""), std::string::npos) << *refused;
    // The refusal leaves no glass chosen and the index texts empty, so indices of an earlier glass
    // cannot be taken for this one's.
    EXPECT_EQ(lens.glass(), -1);
    EXPECT_EQ(lens.texts(), (std::array<std::string, 3>{}));
    EXPECT_TRUE(*d == before);
}

} // namespace
} // namespace voran
