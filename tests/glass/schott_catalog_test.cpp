// The SCHOTT catalog: list order, display names, constants, thermal
// correction, expansion data and the refusal of names it does not hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glass/catalog.h"
#include "glass/thermal_index.h"
#include "glass_test_support.h"

namespace voran {
namespace {

using glasstest::Named;

// Loads a sentinel display name before asking for a position, so a refused position comes back as
// "unchanged" and an accepted one as the glass's key. The return value of SchottNameAt is not
// looked at here; the register alone tells the two outcomes apart.
std::string NameAt(const Tagged& position) {
    GlassRegisters r;
    r.GlassDisplayName = "unchanged";
    r.GlassKey = position;
    SchottNameAt(r);
    return r.GlassDisplayName;
}

TEST(SchottCatalog, ListsTheGlassesInCatalogOrder) {
    // Positions count from 1, so the valid range is 1 to 297 and the last case below, P-LASF47,
    // sits on its upper end. Adding or removing a row moves this count and the positions behind
    // that row.
    EXPECT_EQ(SchottCatalog().table->count, 297);
    struct Case {
        int position;
        const char* key;
    } cases[] = {{1, "BAF3"},      {3, "BAF8"},      {7, "BAF51"},    {36, "BK7"},
                 {141, "SF2"},     {200, "ZKN7"},    {201, "N-BAF3"}, {213, "N-BK7"},
                 {270, "N-SF6HT"}, {297, "P-LASF47"}};
    // Each position is asked for twice, once as an integer and once as a floating number, because
    // both kinds of tagged value may select a glass as long as the number is whole.
    for (const Case& c : cases) {
        EXPECT_EQ(NameAt(Tagged::integer(c.position)), c.key);
        EXPECT_EQ(NameAt(Tagged::number(c.position)), c.key); // 3.0 selects 3 too
    }
    // Refused are the two neighbours of the valid range (0 and 298), a negative position, a
    // fraction that must not be rounded to 2 or 3, a digit held as text, and an empty value. In
    // each case the sentinel has to survive.
    for (Tagged bad : {Tagged::integer(0), Tagged::integer(298), Tagged::integer(-1),
                       Tagged::number(2.5), Tagged::text("3"), Tagged()})
        EXPECT_EQ(NameAt(bad), "unchanged") << bad.toText();
}

TEST(SchottCatalog, ShowsTwoGlassesUnderAnotherName) {
    struct Case {
        const char* key;
        const char* shown;
    } cases[] = {{"BAF8", "BaF8"}, {"BAF51", "BaF51"}, {"BAF3", "BAF3"}, {"N-BK7", "N-BK7"}};
    // The first two rows differ from their keys in letter case only. The last two are controls:
    // they show that the other names pass through as they are, even BAF3, which belongs to the
    // same family as the renamed BAF8 and BAF51.
    for (const Case& c : cases) {
        GlassRegisters r = Named(c.key);
        ASSERT_TRUE(SchottIndex(r));
        EXPECT_EQ(r.GlassDisplayName, c.shown);
    }
    // The shown names are no keys.
    for (const char* shown : {"BaF8", "BaF51"}) {
        // Keys are matched with regard to case, so a name taken from GlassDisplayName after an
        // index look-up cannot always be used as the next key: BAF8 is found and shown as BaF8,
        // but BaF8 itself is refused.
        GlassRegisters r = Named(shown);
        EXPECT_FALSE(SchottIndex(r));
    }
}

TEST(SchottCatalog, StoresTheGivenRowsExactly) {
    struct Case {
        const char* key;
        std::array<double, 6> coef;
    } cases[] = {
        {"BAF3", {1.32064267, 0.133572683, 0.885521821, 0.00887798715, 0.0420290346, 111.729167}},
        {"BAF8", {1.44967157, 0.131600677, 0.939224513, 0.00919052911, 0.0425730108, 112.153963}},
        {"BAF51", {1.53230421, 0.136199171, 1.1228685, 0.00968269679, 0.0448275598, 123.775879}},
        {"N-BK7", {1.03961212, 0.231792344, 1.01046945, 0.00600069867, 0.0200179144, 103.560653}},
        {"N-PSK58",
         {0.988511414, 0.510855261, 0.758837122, 0.0047839768, 0.0158020289, 129.709222}},
        {"P-LASF47",
         {1.85543101, 0.315854649, 1.28561839, 0.0100328203, 0.0387095168, 94.5421507}}};
    // The coefficients are compared with exact equality, not a tolerance. A table entry that loses
    // a digit or passes through single precision therefore fails, even if the index it gives would
    // look right.
    for (const Case& c : cases) {
        GlassRegisters r = Named(c.key);
        ASSERT_TRUE(SchottSellmeier(r)) << c.key;
        // DispersionCoef is read from index 1 while the expected array starts at 0, hence the k -
        // 1. For BAF3, DispersionCoef[1] must be 1.32064267 and DispersionCoef[4] must be
        // 0.00887798715, the first of the three resonance terms.
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(r.DispersionCoef[k], c.coef[static_cast<std::size_t>(k - 1)]) << c.key;
    }
    struct Thermal {
        const char* key;
        ThermalCoefs tc;
    } thermal[] = {{"BAF3", {1.41e-6, 1.73e-8, -1.51e-11, 5.76e-7, 4.68e-10, 0.267}},
                   {"BAF8", {3.14e-6, 1.35e-8, 6.17e-11, 4.81e-7, 3.31e-10, 0.293}},
                   {"BAF51", {-1.3e-7, 8.91e-9, -2.9e-12, 7.94e-7, 1.11e-9, 0.196}},
                   {"N-PSK57", {}},
                   {"N-PSK58", {}}};
    for (const Thermal& t : thermal) {
        GlassRegisters r = Named(t.key);
        // The nines stand for what an earlier look-up might have left behind. N-PSK57 and N-PSK58
        // have no thermal data, so SchottIndex must overwrite all six fields with the defaults; if
        // it skipped such glasses, the nines would remain and the correction would use another
        // glass's values.
        r.ThermalCoef = {9, 9, 9, 9, 9, 9};
        ASSERT_TRUE(SchottIndex(r));
        EXPECT_EQ(r.ThermalCoef.D0, t.tc.D0) << t.key;
        EXPECT_EQ(r.ThermalCoef.D1, t.tc.D1) << t.key;
        EXPECT_EQ(r.ThermalCoef.D2, t.tc.D2) << t.key;
        EXPECT_EQ(r.ThermalCoef.E0, t.tc.E0) << t.key;
        EXPECT_EQ(r.ThermalCoef.E1, t.tc.E1) << t.key;
        EXPECT_EQ(r.ThermalCoef.lambdaTK, t.tc.lambdaTK) << t.key;
    }
}

TEST(SchottCatalog, OldAndNewMeltsOfOneGlassShareTheirConstants) {
    const std::vector<std::vector<const char*>> groups = {{"BAK1", "N-BAK1"},
                                                          {"BAK2", "N-BAK2"},
                                                          {"BASF64A", "N-BASF64"},
                                                          {"BK7", "N-BK7"},
                                                          {"BK10", "N-BK10"},
                                                          {"FK5", "N-FK5"},
                                                          {"FK51", "N-FK51", "N-FK51A"},
                                                          {"K5", "N-K5"},
                                                          {"LAF3", "N-LAF3"},
                                                          {"LAK8", "N-LAK8"},
                                                          {"LAK9", "N-LAK9"},
                                                          {"LAKN12", "N-LAK12"},
                                                          {"LAKN14", "N-LAK14"},
                                                          {"LAK21", "N-LAK21"},
                                                          {"LAKN22", "N-LAK22"},
                                                          {"LAK33", "N-LAK33"},
                                                          {"LASFN31", "N-LASF31"},
                                                          {"PK51A", "N-PK51"},
                                                          {"PSK3", "N-PSK3"},
                                                          {"PSK53A", "N-PSK53"},
                                                          {"SK2", "N-SK2"},
                                                          {"SK11", "N-SK11"},
                                                          {"SK14", "N-SK14"},
                                                          {"SK16", "N-SK16"},
                                                          {"SK18A", "N-SK18"},
                                                          {"SSKN5", "N-SSK5"},
                                                          {"ZKN7", "N-ZK7"},
                                                          {"N-PSK57", "N-PSK58"},
                                                          {"N-SF6", "N-SF6HT"}};
    ASSERT_EQ(groups.size(), 29u);
    // Every member is compared with the first name of its group, which is enough to prove the
    // whole group equal. The null checks use ASSERT so that a missing name ends the test before
    // its row is dereferenced.
    for (const auto& group : groups) {
        const GlassRow* first = FindGlass(SchottCatalog(), group[0]);
        ASSERT_NE(first, nullptr) << group[0];
        for (const char* other : group) {
            const GlassRow* row = FindGlass(SchottCatalog(), other);
            ASSERT_NE(row, nullptr) << other;
            EXPECT_EQ(row->coef, first->coef) << group[0] << " = " << other;
            // Sharing constants must not merge the entries themselves: a look-up of N-BK7 has to
            // show N-BK7, although BK7 has the same six coefficients and stands earlier in the
            // list.
            GlassRegisters r = Named(other);
            SchottIndex(r);
            EXPECT_EQ(r.GlassDisplayName, other); // each keeps its own name
        }
    }
    // The other sets differ: 29 groups merge 30 rows into the 267 distinct sets
    // the catalog needs, less the three pairs the makers' data leave equal.
    std::vector<std::array<double, 6>> sets;
    // Collects the distinct sets by a linear search with exact equality on all six numbers. Two
    // sets that differ in the last digit of one coefficient count as two.
    for (int p = 1; p <= 297; ++p) {
        const auto& coef = GlassAt(SchottCatalog(), p)->coef;
        if (std::find(sets.begin(), sets.end(), coef) == sets.end()) sets.push_back(coef);
    }
    // The groups hold 28 pairs and one triple, 59 names for 29 sets, so 30 rows repeat another
    // one: 297 - 30 = 267, and the three further equal pairs bring it to 264. A typing error in
    // one row of a group would raise the number.
    EXPECT_EQ(sets.size(), 264u);
}

TEST(SchottCatalog, MatchesTheMakersIndices) {
    // N-BK7 at 20 C and normal pressure: nd from the data sheet to 1e-6, nF and
    // nC to its five decimals.
    struct Case {
        float lambda;
        double maker, tolerance;
    } cases[] = {
        {0.58756f, 1.5168, 1e-6}, {0.4861327f, 1.52238, 5e-6}, {0.6562725f, 1.51432, 5e-6}};
    // The tolerance 5e-6 is half a unit in the fifth decimal, the most by which a correctly
    // rounded data sheet value can differ from the exact one. The d line has the tighter 1e-6.
    for (const Case& c : cases) {
        GlassRegisters r = Named("N-BK7", c.lambda);
        ASSERT_TRUE(SchottIndex(r));
        EXPECT_NEAR(r.CalcIndex, c.maker, c.tolerance) << c.lambda;
    }
    // A few more nd values of the data sheets.
    struct Nd {
        const char* key;
        double nd;
    } nds[] = {{"BAF3", 1.58267},  {"F2", 1.62004},       {"SF11", 1.78472},
               {"N-SF6", 1.80518}, {"N-FK51A", 1.486561}, {"N-LASF9", 1.850250}};
    // These values are checked at 0.5875618, slightly off the 0.58756 used for N-BK7 above, and
    // the tolerance is one unit in the fifth decimal.
    for (const Nd& c : nds) {
        GlassRegisters r = Named(c.key, 0.5875618f);
        ASSERT_TRUE(SchottIndex(r));
        EXPECT_NEAR(r.CalcIndex, c.nd, 1e-5) << c.key;
    }
}

// Compares the corrected index with the plain Sellmeier value for each glass at a violet, a yellow
// and an infrared wavelength. Equality is exact, so at 20 degrees and pressure 1 the correction
// may not leave even a rounding error, whatever thermal coefficients the glass has.
TEST(SchottCatalog, AtTheReferenceConditionsEveryIndexIsTheCatalogValue) {
    for (int p = 1; p <= 297; ++p) {
        std::string key(GlassAt(SchottCatalog(), p)->key);
        for (float lambda : {0.4047f, 0.58756f, 1.014f}) {
            GlassRegisters plain = Named(key, lambda);
            ASSERT_TRUE(SchottSellmeier(plain)) << key;
            GlassRegisters corrected = Named(key, lambda);
            corrected.AmbientTemperature = 20;
            corrected.AmbientPressure = 1;
            ASSERT_TRUE(SchottIndex(corrected)) << key;
            EXPECT_EQ(corrected.CalcIndex, plain.CalcIndex) << key << " at " << lambda;
        }
    }
}

TEST(SchottCatalog, CorrectsBaf3ForTemperatureAndPressure) {
    // Expected values worked out by hand from the maker's dn/dT formula and
    // Edlen's air index, at the single-precision d line.
    struct Case {
        float t, p;
        double expected;
    } cases[] = {
        {20, 1, 1.58267024},                              // reference: the catalog index itself
        {20, 0, 1.5831013976},                            // vacuum: the absolute index, n * n_air
        {20, 0.5f, 1.5828857894},  {40, 1, 1.5827347761}, // warmer: dn/dT and thinner air
        {-10, 0.8f, 1.5826752751},
    };
    // The pressure cases can be checked against each other. Going from pressure 1 to vacuum raises
    // the index by about 0.000431, and pressure 0.5 raises it by about 0.000216, half as much,
    // since the excess of the air index over 1 follows the pressure.
    for (const Case& c : cases) {
        GlassRegisters r = Named("BAF3");
        r.AmbientTemperature = c.t;
        r.AmbientPressure = c.p;
        ASSERT_TRUE(SchottIndex(r));
        // Exact equality with literals of eight to ten decimals: a change in the rounding or in
        // the order of the arithmetic can fail here even when the physics is still right.
        EXPECT_EQ(r.CalcIndex, c.expected) << c.t << " C, " << c.p;
    }
    // Glasses without dn/dT data change only through the air index.
    GlassRegisters warm = Named("N-PSK57");
    // Only the temperature is changed; the pressure stays at the value Named supplies, which the
    // expected value below takes to be 1.
    warm.AmbientTemperature = 40;
    ASSERT_TRUE(SchottIndex(warm));
    GlassRegisters cold = Named("N-PSK57");
    ASSERT_TRUE(SchottSellmeier(cold));
    double n = cold.CalcIndex;
    // The catalog index is relative to air at 20 degrees. Multiplying by that air's index gives
    // the absolute index, and dividing by the index of air at 40 degrees makes it relative to the
    // warmer air. The thinner air makes the quotient slightly larger than n.
    double expected = n * AirIndex(0.58756f, 20, 1) / AirIndex(0.58756f, 40, 1);
    EXPECT_NEAR(warm.CalcIndex, expected, 1e-10);
}

TEST(SchottCatalog, GivesExpansionAndDensity) {
    struct Case {
        const char* key;
        double expansion, density;
    } cases[] = {{"BAF3", 7.8e-6, 3.28}, {"N-FK56", 0, 3.54},      {"N-BK7", 7.1e-6, 2.51},
                 {"BK7", 7.1e-6, 2.51},  {"LAFN21", 7.1e-6, 2.51}, {"LAKL12", 7.1e-6, 2.51},
                 {"SFL4", 7.1e-6, 2.51}, {"SF56A", 7.1e-6, 2.51},  {"SFL57", 7.1e-6, 2.51}};
    // N-FK56 has expansion 0 and the look-up must still succeed: zero is a value the table can
    // hold, and only the return value tells whether the glass was found.
    for (const Case& c : cases) {
        GlassRegisters r = Named(c.key);
        // The name and index are preset to values the look-up would not produce, to show that
        // SchottExpansion writes neither of them.
        r.GlassDisplayName = "kept";
        r.CalcIndex = 1.25;
        ASSERT_TRUE(SchottExpansion(r)) << c.key;
        EXPECT_EQ(r.GlassExpansion, c.expansion) << c.key;
        EXPECT_EQ(r.GlassDensity, c.density) << c.key;
        EXPECT_EQ(r.GlassDisplayName, "kept");
        EXPECT_EQ(r.CalcIndex, 1.25);
    }
    // An index look-up leaves expansion and density alone.
    GlassRegisters r = Named("N-BK7");
    // The reverse direction: the index look-up must not touch the two expansion registers, so the
    // look-ups can be called in either order without undoing each other.
    r.GlassExpansion = 1;
    r.GlassDensity = 2;
    SchottIndex(r);
    EXPECT_EQ(r.GlassExpansion, 1);
    EXPECT_EQ(r.GlassDensity, 2);
}

// Goes round the full circle for each position: position to name, name to index and expansion, and
// name back to the row.
TEST(SchottCatalog, AcceptsEveryListedNameInEveryLookup) {
    for (int p = 1; p <= 297; ++p) {
        GlassRegisters r;
        r.GlassKey = Tagged::integer(p);
        ASSERT_TRUE(SchottNameAt(r));
        std::string name = r.GlassDisplayName;
        // Replaces the whole register set, so nothing from the look-up by position can help the
        // look-ups by name.
        r = Named(name);
        EXPECT_TRUE(SchottIndex(r)) << name;
        // A wide plausibility band for optical glass at the default wavelength. It catches a
        // misplaced coefficient or decimal point in rows that have no exact check of their own.
        EXPECT_GT(r.CalcIndex, 1.4) << name;
        EXPECT_LT(r.CalcIndex, 2.1) << name;
        EXPECT_TRUE(SchottExpansion(r)) << name;
        // Compares row addresses, not contents. If a key stood in the table twice, the search by
        // name could return only one of the two rows and the other position would fail.
        EXPECT_EQ(FindGlass(SchottCatalog(), name), GlassAt(SchottCatalog(), p)) << name;
    }
}

TEST(SchottCatalog, NameItDoesNotHoldChangesNoRegister) {
    GlassRegisters r = Named("N-BK7", 0.4861327f);
    ASSERT_TRUE(SchottIndex(r));
    r.GlassExpansion = 3;
    r.GlassDensity = 4;
    const GlassRegisters before = r;
    // The names probe one rule each: case, a trailing blank, a leading blank, a near miss, the
    // empty text, a shown name that is no key, and a name absent from this catalog. Keys are
    // neither trimmed nor folded before the search.
    for (const char* name : {"n-bk7", "N-BK7 ", " N-BK7", "N-BK8", "", "BaF8", "S-BSL7"}) {
        r.GlassKey = Tagged::text(name);
        // Moves from the F line to the C line, where N-BK7 has 1.51432 instead of 1.52238. A
        // look-up that computed something before refusing would therefore change CalcIndex
        // visibly.
        r.CalcWavelength = 0.6562725f;
        EXPECT_FALSE(SchottIndex(r)) << name;
        EXPECT_FALSE(SchottSellmeier(r)) << name;
        EXPECT_FALSE(SchottExpansion(r)) << name;
        EXPECT_EQ(r.CalcIndex, before.CalcIndex) << name;
        EXPECT_EQ(r.GlassDisplayName, before.GlassDisplayName);
        EXPECT_EQ(r.DispersionCoef, before.DispersionCoef);
        EXPECT_EQ(r.ThermalCoef.D0, before.ThermalCoef.D0);
        EXPECT_EQ(r.GlassExpansion, 3);
        EXPECT_EQ(r.GlassDensity, 4);
    }
    // 213 is the position of N-BK7 and SchottNameAt would accept it, but the index look-up takes a
    // text key only.
    r.GlassKey = Tagged::integer(213); // a position is no name
    EXPECT_FALSE(SchottIndex(r));
    // ThermalIndex, asked directly, refuses too and names the glass.
    r.GlassKey = Tagged::text("N-BK8");
    // Where the Schott look-ups return false, ThermalIndex throws. The error carries the glass and
    // the catalog separately, and CalcIndex must still hold its old value after the throw.
    try {
        ThermalIndex(r, "SCHOTT", r.ThermalCoef);
        FAIL() << "no error";
    } catch (const GlassLookupError& e) {
        EXPECT_EQ(e.glass(), "N-BK8");
        EXPECT_EQ(e.catalog(), "SCHOTT");
    }
    EXPECT_EQ(r.CalcIndex, before.CalcIndex);
}

} // namespace
} // namespace voran
