// The glass data sheet against published catalog values and the physics of
// dispersion: in the transparent range the index falls as the wavelength grows.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "common/errors.h"
#include "common/number_text.h"
#include "glass/catalog.h"
#include "glassmaps/glass_data.h"
#include "model/design.h"

namespace voran {
namespace {

// Rows of lineIndex for the d, e and g lines. Among these three a higher row means a shorter
// wavelength and so a higher index: N-BK7 has 1.51680, 1.51872 and 1.52669.
constexpr std::size_t kRowD = 8, kRowE = 9, kRowG = 13;

// An untouched Design has no environment set, so LookupConditions supplies 20 degrees and pressure
// 1, and the sheet shows catalog values.
GlassData Schott(const std::string& name) {
    return ComputeGlassData(SchottCatalog(), name, LookupConditions(Design{}));
}

// Turns an empty ratio into the text "none", so a missing value fails as a readable text
// comparison instead of dereferencing an empty optional.
std::string Fixed(const std::optional<float>& v, int decimals) {
    return v ? FixedText(*v, decimals) : "none";
}

// At the catalog's own 20 degrees and normal pressure the correction changes
// nothing: the index is the Sellmeier value to 8 decimals.
TEST(GlassData, NBk7MatchesTheSchottDataSheet) {
    const GlassData g = Schott("N-BK7");
    ASSERT_TRUE(g.hasData);
    EXPECT_EQ(PlainDouble(g.lineIndex[kRowD]), "1.51680011");
    EXPECT_EQ(PlainDouble(g.lineIndex[kRowE]), "1.51872218");
    EXPECT_EQ(PlainDouble(g.lineIndex[kRowG]), "1.52668502");
    const GlassDispersion& p = g.dispersion;
    EXPECT_EQ(Fixed(p.vd, 2), "64.17");
    EXPECT_EQ(Fixed(p.ve, 2), "63.96");
    EXPECT_EQ(Fixed(p.PeC, 6), "0.546275");
    EXPECT_EQ(Fixed(p.PFe, 6), "0.453725");
    EXPECT_EQ(Fixed(p.Pge, 6), "0.988603");
    // Single precision, as the sheet keeps them; double would give 0.534889.
    EXPECT_EQ(Fixed(p.PgF, 6), "0.534879");
    // The two partial dispersions split the F to C difference at the e line, so they must add up
    // to 1: 0.546275 + 0.453725. The tolerance allows for single precision.
    EXPECT_NEAR(*p.PeC + *p.PFe, 1, 1e-6) << "e lies between C and F";
    ASSERT_TRUE(g.expansion && g.density);
    // The sheet gives expansion in millionths per degree: the 7.1e-6 the catalog holds for N-BK7
    // appears here as 7.10.
    EXPECT_EQ(FixedText(*g.expansion, 2), "7.10");
    EXPECT_EQ(FixedText(*g.density, 2), "2.51");
    EXPECT_EQ(g.caption, "INDEX                           SCHOTT  Glass:  N-BK7");
}

TEST(GlassData, AbbeNumbersOfPublishedGlasses) {
    struct Case {
        const Catalog& catalog;
        const char* name;
        const char* vd;
        const char* ve;
        const char* PgF;
    };
    const Case cases[] = {
        {SchottCatalog(), "N-SF5", "32.25", "32.00", "0.598311"},
        {SchottCatalog(), "N-BK7", "64.17", "63.96", "0.534879"},
    };
    // The empty conditions must mean the same as those of a fresh design: N-BK7 is expected to
    // give the same three texts here as in the test above.
    for (const Case& c : cases) {
        const GlassData g = ComputeGlassData(c.catalog, c.name, {});
        EXPECT_EQ(Fixed(g.dispersion.vd, 2), c.vd) << c.name;
        EXPECT_EQ(Fixed(g.dispersion.ve, 2), c.ve) << c.name;
        EXPECT_EQ(Fixed(g.dispersion.PgF, 6), c.PgF) << c.name;
    }
}

// A fresh program's design holds 0 degrees and pressure 0 without meaning
// them; a look-up there would read the index about 4e-4 too high.
TEST(GlassData, UnsetConditionsAreTheCatalogDefaults) {
    // The EnvironmentSet flag decides, not the numbers. With the flag off, the stored zeros are
    // replaced by 20 and 1; with it on, 0 degrees is passed through like any other temperature.
    Design fresh;
    const GlassConditions unset = LookupConditions(fresh);
    EXPECT_EQ(unset.temperature, 20);
    EXPECT_EQ(unset.pressure, 1);
    fresh.AmbientTemperature = 0;
    fresh.AmbientPressure = 0.5f;
    fresh.EnvironmentSet = true;
    const GlassConditions set = LookupConditions(fresh);
    EXPECT_EQ(set.temperature, 0) << "0 degrees set on purpose is kept";
    EXPECT_EQ(set.pressure, 0.5f);

    const GlassData atDefaults = ComputeGlassData(SchottCatalog(), "N-BK7", unset);
    const GlassData inVacuumAtZero = ComputeGlassData(SchottCatalog(), "N-BK7", {0, 0});
    // Without air the relative index becomes the absolute one, which for N-BK7 is about 1.5168 *
    // 0.00027, or 4e-4, higher. The bound of 3e-4 leaves room for the change of the glass itself
    // between 20 and 0 degrees.
    EXPECT_GT(inVacuumAtZero.lineIndex[kRowD] - atDefaults.lineIndex[kRowD], 3e-4)
        << "relative to no air the index is higher";
}

TEST(GlassData, CatalogsWithoutExpansionDataShowNone) {
    // A missing expansion is separate from missing data: the sheet still has its indices, and the
    // two optionals stay empty instead of reading as zero. The first glass stands for each
    // catalog, and LZOS below is the counterexample that does have both values.
    for (const Catalog* c : {&CorningCatalog(), &HoyaCatalog()}) {
        const GlassData g = ComputeGlassData(*c, GlassAt(*c, 1)->key, {});
        EXPECT_TRUE(g.hasData) << c->name;
        EXPECT_FALSE(g.expansion) << c->name;
        EXPECT_FALSE(g.density) << c->name;
    }
    const GlassData lzos = ComputeGlassData(LzosCatalog(), GlassAt(LzosCatalog(), 1)->key, {});
    EXPECT_TRUE(lzos.expansion && lzos.density);
}

TEST(GlassData, AGlassListedWithoutDataIsReportedNotThrown) {
    GlassData g;
    // Two failures are kept apart. A glass that is listed but has no data gives a sheet with its
    // name and empty values, while a name the catalog does not list throws GlassLookupError.
    ASSERT_NO_THROW(g = ComputeGlassData(ChengduCatalog(), "H-ZLAF75", {}));
    EXPECT_FALSE(g.hasData);
    EXPECT_EQ(g.name, "H-ZLAF75");
    EXPECT_FALSE(g.dispersion.vd);
    EXPECT_FALSE(g.expansion);
    EXPECT_THROW(ComputeGlassData(SchottCatalog(), "N-BK77", {}), GlassLookupError);
}

TEST(GlassData, EqualFAndCIndicesLeaveTheRatiosEmpty) {
    // With equal F and C indices the divisor of the ratios is zero. They must then be empty, not
    // infinite or NaN.
    const GlassDispersion flat = DispersionOf(1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f);
    EXPECT_FALSE(flat.vd || flat.ve || flat.PeC || flat.PFe || flat.Pge || flat.PgF);
    // Only the primed pair equal: ve alone is empty.
    const GlassDispersion primed = DispersionOf(1.5f, 1.49f, 1.51f, 1.5f, 1.5f, 1.5f, 1.52f);
    EXPECT_FALSE(primed.ve);
    ASSERT_TRUE(primed.vd);
    // The second and third arguments form the divisor of vd: (1.5 - 1) / (1.51 - 1.49) = 25. The
    // inputs are single precision, so the small difference carries a relative error and the check
    // needs a tolerance.
    EXPECT_NEAR(*primed.vd, 25, 1e-3);
}

TEST(GlassData, TheDisplayNameKeepsTheCatalogsLetterCase) {
    const GlassData g = Schott("BAF8");
    EXPECT_EQ(g.displayName, "BaF8");
    // The caption is built from the display name, not from the key that was asked for.
    EXPECT_EQ(g.caption, "INDEX                           SCHOTT  Glass:  BaF8");
}

TEST(GlassData, CaptionTextsOfEveryCatalog) {
    for (const Catalog* c : AllCatalogs()) {
        const std::string_view t = CurveCaptionText(*c);
        EXPECT_TRUE(t.starts_with("INDEX ")) << c->name;
        EXPECT_TRUE(t.ends_with("Glass:  ")) << c->name;
        // Each catalog has its own caption text, ending where the glass name is appended. The
        // lengths checked below differ between catalogs, so code that places the glass name cannot
        // assume one fixed column.
        EXPECT_NE(t.find(c->name), std::string_view::npos) << c->name;
    }
    EXPECT_EQ(CurveCaptionText(OharaCatalog()).size(), 47u);
    EXPECT_EQ(CurveCaptionText(CorningCatalog()).size(), 49u);
}

// The curve: 101 points from 0.3 to 2.0 on which the index falls with the
// wavelength, and which passes between the F and C indices in between.
TEST(GlassData, TheCurveShowsNormalDispersion) {
    struct Case {
        const Catalog& catalog;
        const char* name;
    };
    const Case cases[] = {{SchottCatalog(), "N-BK7"},  {SchottCatalog(), "N-SF5"},
                          {OharaCatalog(), "S-FPL51"}, {HoyaCatalog(), "BAF8"},
                          {SpecialCatalog(), "CAF2"},  {LzosCatalog(), "K8"}};
    for (const Case& c : cases) {
        const GlassData g = ComputeGlassData(c.catalog, c.name, {});
        ASSERT_TRUE(g.hasData) << c.name;
        EXPECT_DOUBLE_EQ(g.curve.front().wavelength, 0.3) << c.name;
        // The last point may miss 2.0 by a rounding error in double precision, but it must become
        // exactly 2 when narrowed to float, as the next check demands.
        EXPECT_NEAR(g.curve.back().wavelength, 2.0, 1e-12) << c.name;
        EXPECT_EQ(static_cast<float>(g.curve.back().wavelength), 2.0f) << c.name;
        for (int i = 1; i < kCurvePoints; ++i) {
            const CurvePoint &a = g.curve[static_cast<std::size_t>(i - 1)],
                             &b = g.curve[static_cast<std::size_t>(i)];
            // 101 points enclose 100 steps, so the spacing is (2.0 - 0.3) / 100 = 0.017.
            EXPECT_NEAR(b.wavelength - a.wavelength, 0.017, 1e-12);
            EXPECT_LT(b.index, a.index) << c.name << " at " << b.wavelength;
            // The samples at 0.487 to 0.640, points 11 to 20, fall strictly between the F and C
            // lines. As the index falls with the wavelength, each must lie below nF and above nC,
            // which ties the curve to the separately stored line values.
            if (b.wavelength > 0.48613 && b.wavelength < 0.65627) {
                EXPECT_LT(b.index, g.dispersion.nF) << c.name;
                EXPECT_GT(b.index, g.dispersion.nC) << c.name;
            }
        }
    }
}

// Every listed glass of every catalog gives its sheet; only H-ZLAF75 has none.
TEST(GlassData, EveryListedGlassComputes) {
    for (const Catalog* c : AllCatalogs())
        for (int p = 1; p <= c->table->count; ++p) {
            const std::string name(GlassAt(*c, p)->key);
            GlassData g;
            ASSERT_NO_THROW(g = ComputeGlassData(*c, name, {})) << c->name << " " << name;
            EXPECT_EQ(g.hasData, name != "H-ZLAF75") << c->name << " " << name;
            // Entries of the SPECIAL catalog are only required to have data; the Abbe number and
            // the lower index bound are not demanded of them.
            if (g.hasData && c->name != "SPECIAL") {
                EXPECT_TRUE(g.dispersion.vd) << name;
                EXPECT_GT(g.lineIndex[kRowD], 1.3) << name;
            }
        }
}

TEST(GlassData, ListsAreAlphabeticalAndComplete) {
    for (const Catalog* c : AllCatalogs()) {
        const std::vector<std::string> names = AlphabeticalGlassNames(*c);
        // Sorting must neither drop nor merge names, so the list is as long as the table.
        EXPECT_EQ(static_cast<int>(names.size()), c->table->count) << c->name;
        for (std::size_t i = 1; i < names.size(); ++i) {
            std::string a = names[i - 1], b = names[i];
            // Both copies are raised to upper case, so the order is checked without regard to
            // case. The cast to unsigned char is needed because toupper is undefined for negative
            // char values.
            for (std::string* s : {&a, &b})
                for (char& ch : *s)
                    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            // Neighbours may be equal once case is ignored, hence not a strict comparison.
            EXPECT_LE(a, b) << c->name;
        }
    }
    EXPECT_EQ(AlphabeticalGlassNames(SpecialCatalog()).front(), "ACRYLIC");
}

} // namespace
} // namespace voran
