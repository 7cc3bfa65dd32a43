// The OHARA, CORNING, HOYA, LZOS, SPECIAL and CHENGDU catalogs on the shared
// table machinery: list order, makers' indices, thermal correction (OHARA),
// per-medium formulas (SPECIAL), expansion data and the glass without data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glass/catalog.h"
#include "glass/thermal_index.h"
#include "glass_test_support.h"

namespace voran {
namespace {

using glasstest::Named;

// Goes through CatalogIndex at the 20 C and normal pressure that Named sets up, so an OHARA result
// includes the thermal correction; CatalogDispersion gives the index without it. The check is an
// EXPECT because a gtest ASSERT can't be used in a function that returns a value.
double IndexOf(const Catalog& c, const std::string& name, float wavelength = 0.58756f) {
    GlassRegisters r = Named(name, wavelength);
    EXPECT_TRUE(CatalogIndex(r, c)) << c.name << " " << name;
    return r.CalcIndex;
}

TEST(Catalogs, ListTheirGlassesInCatalogOrder) {
    struct Case {
        bool (*nameAt)(GlassRegisters&);
        int position;
        const char* key;
    } cases[] = {
        {OharaNameAt, 1, "S-BAH10"},      {OharaNameAt, 18, "S-BSL7"},
        {OharaNameAt, 122, "S-YGH51"},    {OharaNameAt, 123, "BAH32"},
        {OharaNameAt, 140, "LAM61"},      {CorningNameAt, 1, "A63-65"},
        {CorningNameAt, 30, "C05-50"},    {CorningNameAt, 71, "C0550"},
        {CorningNameAt, 94, "E78-38"},    {HoyaNameAt, 1, "ADC1"},
        {HoyaNameAt, 89, "LAC9"},         {HoyaNameAt, 132, "TAFD30"},
        {LzosNameAt, 1, "BF1"},           {LzosNameAt, 27, "KF7"},
        {LzosNameAt, 54, "TK23"},         {SpecialNameAt, 1, "ACRYLIC"},
        {SpecialNameAt, 12, "WATER"},     {ChengduNameAt, 1, "H-QK1"},
        {ChengduNameAt, 77, "ZBAF2"},     {ChengduNameAt, 99, "H-ZF7lA"},
        {ChengduNameAt, 132, "H-ZLAF75"}, {ChengduNameAt, 143, "TF3"},
    };
    for (const Case& c : cases) {
        GlassRegisters r;
        // A numeric GlassKey is a position counted from 1, where the index look-ups take a text
        // key.
        r.GlassKey = Tagged::number(c.position);
        EXPECT_TRUE(c.nameAt(r));
        // Listing gives the key, not the name shown after an index look-up: CHENGDU position 77
        // lists "ZBAF2", while ChengduIndex shows "HZBAF2".
        EXPECT_EQ(r.GlassDisplayName, c.key) << c.position;
    }
    // Past either end, or between positions, nothing changes.
    for (const Catalog* c : AllCatalogs()) {
        // For SPECIAL, with its 12 media, these are 0, 13 and 1.5. The fraction must be refused,
        // not rounded to a neighbouring glass.
        for (double p : {0.0, c->table->count + 1.0, 1.5}) {
            GlassRegisters r;
            r.GlassKey = Tagged::number(p);
            r.GlassDisplayName = "kept";
            EXPECT_FALSE(CatalogNameAt(r, *c)) << c->name << " " << p;
            EXPECT_EQ(r.GlassDisplayName, "kept");
        }
    }
}

TEST(Catalogs, GiveTheMakersIndices) {
    // nd at the d line, 20 C (OHARA: its 25 C reference), as the makers list it:
    // OHARA and HOYA data sheets, Malitson's fused silica and calcium fluoride,
    // CDGM's data sheets (whose public constants are an older fit: 2e-5).
    struct Case {
        const Catalog& catalog;
        const char* key;
        double nd, tolerance;
    } cases[] = {
        {OharaCatalog(), "S-BSL7", 1.51633, 1e-6},  {OharaCatalog(), "S-FPL51", 1.49700, 1e-6},
        {OharaCatalog(), "S-FPL53", 1.43875, 1e-6}, {OharaCatalog(), "S-TIH6", 1.80518, 1e-6},
        {OharaCatalog(), "S-LAH64", 1.78800, 1e-6}, {OharaCatalog(), "S-TIM2", 1.62004, 1e-6},
        {HoyaCatalog(), "ADC1", 1.62000, 1e-6},     {HoyaCatalog(), "LAC8", 1.71300, 1e-6},
        {HoyaCatalog(), "TAF1", 1.77250, 1e-6},     {HoyaCatalog(), "TAFD30", 1.88300, 1e-6},
        {HoyaCatalog(), "E-FD10", 1.72825, 1e-6},   {SpecialCatalog(), "SILICA", 1.458464, 1e-6},
        {SpecialCatalog(), "CAF2", 1.433848, 2e-6}, {ChengduCatalog(), "H-K9L", 1.51680, 2e-5},
        {ChengduCatalog(), "H-ZF4", 1.72825, 2e-5}, {ChengduCatalog(), "H-ZF7lA", 1.80518, 2e-5},
        {ChengduCatalog(), "F2", 1.61293, 2e-5},    {ChengduCatalog(), "H-ZF52A", 1.84666, 2e-5},
    };
    for (const Case& c : cases) {
        GlassRegisters r = Named(c.key, 0.5875618f);
        // Only the dispersion formula is run. CatalogIndex would correct the OHARA glasses from 25
        // C to the 20 C of Named and move them off the listed values.
        ASSERT_TRUE(CatalogDispersion(r, c.catalog)) << c.key;
        EXPECT_NEAR(r.CalcIndex, c.nd, c.tolerance) << c.catalog.name << " " << c.key;
    }
    // LZOS: the GOST 13659 nominal index of K8 at the e line, four decimals.
    EXPECT_NEAR(IndexOf(LzosCatalog(), "K8", 0.546074f), 1.5183, 5e-5);
}

TEST(CorningCatalog, AgreesWithTheGlassCodes) {
    // A Corning France name codes nd and the Abbe number: "B16-64" is nd 1.516,
    // vd 64, rounded the maker's way (the first letter A..E is 1.4 .. 1.8).
    for (int p = 1; p <= 94; ++p) {
        std::string key(GlassAt(CorningCatalog(), p)->key);
        // "C0550" has no dash, so the Abbe digits would be cut from the wrong place: substr(4, 2)
        // would give "0". The dashed name parses properly and has the same dispersion constants,
        // as StoreTheirFirstRowsExactly checks.
        if (key == "C0550") key = "C05-50";
        double nd = IndexOf(CorningCatalog(), key, 0.5875618f);
        double nF = IndexOf(CorningCatalog(), key, 0.4861327f);
        double nC = IndexOf(CorningCatalog(), key, 0.6562725f);
        // The letter gives the tenths and the next two digits the thousandths: "E78-38" is 1.4 +
        // 0.4 + 0.078 = 1.878, with Abbe number 38.
        double codeNd = 1.4 + 0.1 * (key[0] - 'A') + std::stoi(key.substr(1, 2)) / 1000.0;
        double codeVd = std::stoi(key.substr(4, 2));
        // The code keeps three decimals of nd and a whole Abbe number, so both tolerances are a
        // little wider than one unit of the last digit coded.
        EXPECT_NEAR(nd, codeNd, 1.6e-3) << key;
        EXPECT_NEAR((nd - 1) / (nF - nC), codeVd, 0.85) << key;
    }
}

// Slots are in register order, which depends on the formula. Sellmeier rows hold the three
// numerators and then the three pole terms in squared micrometres. Power-series rows hold the
// constant, then the factors of l^-2, l^-6, l^2, l^-4 and l^-8, so the fourth slot of A63-65,
// -0.00950349, belongs to l^2.
TEST(Catalogs, StoreTheirFirstRowsExactly) {
    struct Case {
        const Catalog& catalog;
        const char* key;
        std::array<double, 6> slots;
    } cases[] = {
        {OharaCatalog(),
         "S-BAH10",
         {1.59034337, 0.138464579, 1.21988043, 0.0093273434, 0.0427498654, 119.251777}},
        {OharaCatalog(),
         "S-BSL7",
         {1.1515019, 0.118583612, 1.26301359, 0.010598413, -0.011822519, 129.617662}},
        {CorningCatalog(),
         "A63-65",
         {2.12165, 0.008318686, -2.364166e-5, -0.00950349, 0.0003339573, 9.972179e-7}},
        {CorningCatalog(),
         "C0550",
         {2.5275, 0.0161384, -7.35332e-5, -0.00824759, 0.000710762, 6.55454e-6}},
        {HoyaCatalog(),
         "ADC1",
         {2.58239, 0.01496773, 4.64094E-06, -0.007894793, 0.0001490293, 2.15502E-07}},
        {LzosCatalog(),
         "BF1",
         {2.29204125, 0.00993599131, -0.000170602096, -0.00969577254, 0.00129959077,
          1.01977907e-5}},
        {SpecialCatalog(),
         "VACUUM",
         {-9.983407E-05, -0.0031144725, 0.00267863389, -0.00531510156, 0.0103934642, 0.0107652513}},
        {ChengduCatalog(),
         "H-QK1",
         {2.1387715, 0.0086963487, -1.3684263e-5, -0.0096476122, 0.00022877286, 7.5994323e-7}},
        {ChengduCatalog(),
         "TF3",
         {2.5475574, 0.017664614, -5.5111848e-5, -0.014255056, 0.00085240473, 4.1359847e-6}},
    };
    for (const Case& c : cases) {
        const GlassRow* row = FindGlass(c.catalog, c.key);
        ASSERT_NE(row, nullptr) << c.key;
        // Exact equality on purpose: a constant that is off in its last digit, or two slots
        // exchanged, must fail even if the index hardly moves.
        EXPECT_EQ(row->coef, c.slots) << c.catalog.name << " " << c.key;
    }
    // Pairs that share their dispersion constants.
    EXPECT_EQ(FindGlass(CorningCatalog(), "C05-50")->coef,
              FindGlass(CorningCatalog(), "C0550")->coef);
    // The first element is spelled out as std::pair so that the type of the list can be deduced;
    // the bare braces after it then convert to that type.
    for (auto [a, b] : {std::pair{"D-K9L", "H-K9L"}, {"H-K51", "H-K51A"}, {"ZF4", "H-ZF4"}})
        EXPECT_EQ(FindGlass(ChengduCatalog(), a)->coef, FindGlass(ChengduCatalog(), b)->coef) << a;
}

// Sorts the glasses by which of their six dn/dT coefficients are non-zero. The four shapes exclude
// one another and their counts add up to the whole catalog, 112 + 21 + 5 + 2 = 140, so a glass of
// a fifth shape would break at least one count.
TEST(OharaCatalog, HoldsItsDnDtShapes) {
    int six = 0, d0Only = 0, zero = 0, noLambda = 0;
    for (int p = 1; p <= 140; ++p) {
        const auto& t = GlassAt(OharaCatalog(), p)->dndt;
        int nonZero = 0;
        for (double v : t)
            nonZero += v != 0;
        if (nonZero == 6) ++six;
        if (nonZero == 1 && t[0] != 0) ++d0Only;
        if (nonZero == 0) ++zero;
        // The five temperature coefficients are present but the last slot, lambdaTK, is zero, as
        // for S-FSL5 and S-LAL18.
        if (nonZero == 5 && t[5] == 0) ++noLambda;
    }
    EXPECT_EQ(six, 112);
    EXPECT_EQ(d0Only, 21);
    EXPECT_EQ(zero, 5);
    EXPECT_EQ(noLambda, 2);
    struct Case {
        const char* key;
        std::array<double, 6> dndt;
    } cases[] = {{"S-BAH10", {2.53e-6, 1.39e-8, -3.57e-11, 4.25e-7, 4.38e-10, 0.265}},
                 {"S-LAL56", {2.53e-6, 1.39e-8, -3.57e-11, 4.25e-7, 4.38e-10, 0.265}},
                 {"S-BSL7", {1.7e-6, 1.43e-8, -4.27e-11, 4.08e-7, 6.74e-10, 0.201}},
                 {"S-FSL5", {-6.61e-6, 1.85e-8, -1.39e-11, 4.98e-7, 1.07e-10, 0}},
                 {"S-LAL18", {2.46e-6, 1.15e-8, -3.23e-12, 6.57e-7, 8.65e-10, 0}},
                 {"LAM61", {-1.7708e-6, 0, 0, 0, 0, 0}},
                 {"S-FPL52", {-1.717e-5, 0, 0, 0, 0, 0}},
                 {"S-NBH55", {0, 0, 0, 0, 0, 0}}};
    for (const Case& c : cases) {
        GlassRegisters r = Named(c.key);
        // Filled with 9 beforehand so that a coefficient left unwritten shows up. This matters
        // most for the zeros: S-NBH55 must clear all six, not keep those of the glass looked up
        // before.
        r.ThermalCoef = {9, 9, 9, 9, 9, 9};
        ASSERT_TRUE(OharaIndex(r));
        std::array<double, 6> got{r.ThermalCoef.D0, r.ThermalCoef.D1, r.ThermalCoef.D2,
                                  r.ThermalCoef.E0, r.ThermalCoef.E1, r.ThermalCoef.lambdaTK};
        EXPECT_EQ(got, c.dndt) << c.key;
    }
}

// At 25 C and normal pressure the correction must return the dispersion index bit for bit, for
// each glass. The cases after the loop then move away from that point in one way at a time.
TEST(OharaCatalog, CorrectsFromItsOwnReferenceTemperature) {
    for (int p = 1; p <= 140; ++p) {
        std::string key(GlassAt(OharaCatalog(), p)->key);
        GlassRegisters plain = Named(key);
        ASSERT_TRUE(OharaSellmeier(plain));
        GlassRegisters at25 = Named(key);
        at25.AmbientTemperature = 25;
        ASSERT_TRUE(OharaIndex(at25));
        EXPECT_EQ(at25.CalcIndex, plain.CalcIndex) << key;
    }
    const float d = 0.58756f;
    // All-zero dn/dT: at the program's default 20 C only the air index moves.
    double n = IndexOf(OharaCatalog(), "S-NSL2"); // default 20 C, pressure 1
    GlassRegisters plain = Named("S-NSL2");
    OharaSellmeier(plain);
    // The catalog index is relative to air at 25 C. Multiplying by that air's index makes it
    // absolute, and dividing by the index of air at 20 C makes it relative to the ambient air.
    EXPECT_NEAR(n, plain.CalcIndex * AirIndex(d, 25, 1) / AirIndex(d, 20, 1), 1e-10);
    // Makes sure the correction ran at all, since the shift is small.
    EXPECT_NE(n, plain.CalcIndex);
    // D0 only, in vacuum 10 K above the reference: the absolute index plus D0 dT.
    GlassRegisters lam61 = Named("LAM61");
    OharaSellmeier(lam61);
    double n0 = lam61.CalcIndex;
    lam61.AmbientTemperature = 35;
    // At zero pressure the air index is exactly 1, so the result stays absolute and isn't divided
    // by ambient air.
    lam61.AmbientPressure = 0;
    ASSERT_TRUE(OharaIndex(lam61));
    // With D0 alone the change is (n^2 - 1) / (2n) * D0 * dT, where dT = 35 - 25 = 10. It is added
    // to the absolute index, so n0 is first multiplied by the index of air at 25 C.
    EXPECT_NEAR(lam61.CalcIndex,
                n0 * AirIndex(d, 25, 1) + (n0 * n0 - 1) / (2 * n0) * -1.7708e-6 * 10, 1e-10);
}

TEST(Catalogs, WithoutTemperatureModelIgnoreTheAmbientConditions) {
    for (const Catalog* c : {&CorningCatalog(), &HoyaCatalog(), &LzosCatalog(), &SpecialCatalog(),
                             &ChengduCatalog()}) {
        std::string key(GlassAt(*c, 1)->key);
        GlassRegisters cold = Named(key);
        // Far from the defaults in both temperature and pressure, so a correction applied by
        // mistake would show in the exact comparison below.
        cold.AmbientTemperature = -20;
        cold.AmbientPressure = 0;
        GlassRegisters plain = Named(key);
        ASSERT_TRUE(CatalogIndex(cold, *c));
        ASSERT_TRUE(CatalogDispersion(plain, *c));
        EXPECT_EQ(cold.CalcIndex, plain.CalcIndex) << c->name;
    }
}

// A glass is found by its key alone; the shown name is output. For these two glasses the names
// differ, so a GlassDisplayName taken after ChengduIndex can't be used as a key again.
TEST(Catalogs, ShowTwoChengduGlassesUnderAnotherName) {
    struct Case {
        const char* key;
        const char* shown;
    } cases[] = {{"ZBAF2", "HZBAF2"}, {"H-ZF7lA", "H-ZF7LA"}, {"H-QK1", "H-QK1"}};
    for (const Case& c : cases) {
        GlassRegisters r = Named(c.key);
        ASSERT_TRUE(ChengduIndex(r));
        EXPECT_EQ(r.GlassDisplayName, c.shown);
    }
    // The two shown names, a key in lower case, a key with a trailing blank and the empty text are
    // all refused: keys are compared exactly, without trimming or folding case.
    for (const char* shown : {"HZBAF2", "H-ZF7LA", "h-qk1", "H-QK1 ", ""}) {
        GlassRegisters r = Named(shown);
        EXPECT_FALSE(ChengduIndex(r)) << shown;
        EXPECT_FALSE(ChengduExpansion(r)) << shown;
    }
}

TEST(Catalogs, SpecialMediaUseTheirOwnFormula) {
    // Sellmeier media after a power-series one see none of its constants.
    GlassRegisters r = Named("WATER");
    ASSERT_TRUE(SpecialIndex(r));
    EXPECT_NEAR(r.CalcIndex, 1.3330, 1e-4);
    // The same registers are used again on purpose. WATER has just filled the slots for the power
    // series, and SILICA must overwrite them and switch to Sellmeier.
    r.GlassKey = Tagged::text("SILICA");
    ASSERT_TRUE(SpecialIndex(r));
    EXPECT_NEAR(r.CalcIndex, 1.45846, 1e-5);
    // Vacuum: just below 1 across the visible, rising slowly with the wavelength.
    double blue = IndexOf(SpecialCatalog(), "VACUUM", 0.45f);
    double red = IndexOf(SpecialCatalog(), "VACUUM", 0.7f);
    EXPECT_LT(blue, red);
    EXPECT_LT(red, 1.0);
    EXPECT_GT(blue, 0.999);
}

TEST(Catalogs, GiveExpansionAndDensityWhereTheyHoldThem) {
    struct Case {
        const Catalog& catalog;
        const char* key;
        double expansion, density;
    } cases[] = {
        {OharaCatalog(), "S-BAH10", 6.8e-6, 3.48},  {OharaCatalog(), "S-BSL7", 7.2e-6, 2.52},
        {OharaCatalog(), "S-NPH1", 8.3e-6, 0},      {LzosCatalog(), "BF1", 7.2e-6, 2.67},
        {LzosCatalog(), "BF7", 6e-6, 2.51},         {LzosCatalog(), "KF7", 6e-6, 2.51},
        {SpecialCatalog(), "PMMA", 0, 1.16},        {SpecialCatalog(), "VACUUM", 0, 1},
        {SpecialCatalog(), "CAF2", 1.89e-5, 3.181}, {ChengduCatalog(), "H-QK1", 7.8e-6, 2.3},
        {ChengduCatalog(), "D-K9L", 6.9e-6, 2.41},  {ChengduCatalog(), "H-K9L", 8.3e-6, 2.52},
        {ChengduCatalog(), "F2", 0, 3.5},           {ChengduCatalog(), "ZBAF2", 6.3e-6, 3.83},
        {ChengduCatalog(), "TF3", 5.5e-6, 3.25},    {ChengduCatalog(), "H-QF50", 0, 2.6},
        {ChengduCatalog(), "H-ZLAF75", 0, 0},
    };
    for (const Case& c : cases) {
        GlassRegisters r = Named(c.key);
        r.GlassDisplayName = "kept";
        // The look-up succeeds even where a figure is 0, as for the density of S-NPH1 or both
        // figures of H-ZLAF75. The return value tells whether the catalog holds such data, not
        // whether this glass has it.
        ASSERT_TRUE(CatalogExpansion(r, c.catalog)) << c.key;
        EXPECT_EQ(r.GlassExpansion, c.expansion) << c.key;
        EXPECT_EQ(r.GlassDensity, c.density) << c.key;
        EXPECT_EQ(r.GlassDisplayName, "kept");
    }
    // BF7 and KF7 share expansion and density, not their indices.
    EXPECT_NE(IndexOf(LzosCatalog(), "BF7"), IndexOf(LzosCatalog(), "KF7"));
    // CORNING and HOYA hold none: nothing is written.
    for (auto [c, key] : {std::pair{&CorningCatalog(), "A63-65"}, {&HoyaCatalog(), "ADC1"}}) {
        GlassRegisters r = Named(key);
        // Marker values: a refused look-up must leave both registers as they were rather than
        // clear them.
        r.GlassExpansion = 5;
        r.GlassDensity = 6;
        EXPECT_FALSE(CatalogExpansion(r, *c));
        EXPECT_EQ(r.GlassExpansion, 5);
        EXPECT_EQ(r.GlassDensity, 6);
    }
}

// Walks each catalog as a glass list would: the name got from a position is used as the key for
// the other look-ups. Positions are passed as Tagged::integer here and as Tagged::number in the
// listing test, so both kinds of key are covered.
TEST(Catalogs, AcceptEveryListedNameInEveryLookup) {
    for (const Catalog* c : AllCatalogs()) {
        for (int p = 1; p <= c->table->count; ++p) {
            GlassRegisters r;
            r.GlassKey = Tagged::integer(p);
            ASSERT_TRUE(CatalogNameAt(r, *c));
            std::string name = r.GlassDisplayName;
            SCOPED_TRACE(std::string(c->name) + " " + name);
            EXPECT_EQ(FindGlass(*c, name), GlassAt(*c, p));
            // The registers are reset inside the call because the look-up needs a text key in
            // place of the position.
            EXPECT_EQ(CatalogExpansion(r = Named(name), *c), c->hasExpansion);
            // Its index look-up throws, which would end the test. The skip comes after the
            // expansion check because that one succeeds for this glass too.
            if (name == "H-ZLAF75") continue; // listed without data
            r = Named(name);
            EXPECT_TRUE(CatalogIndex(r, *c));
            // SPECIAL holds VACUUM, whose index lies just below 1, so the bound for solids and
            // liquids can't be used there.
            double lowest = c->name == "SPECIAL" ? 0.999 : 1.33;
            EXPECT_GT(r.CalcIndex, lowest);
            EXPECT_LT(r.CalcIndex, 2.1);
            // Normal dispersion: bluer light is bent more.
            GlassRegisters blue = Named(name, 0.4861327f);
            CatalogIndex(blue, *c);
            // The index of VACUUM rises with the wavelength, so its blue value is the lower one.
            if (name != "VACUUM") {
                EXPECT_GT(blue.CalcIndex, r.CalcIndex);
            }
        }
    }
}

// An unknown name makes a look-up return false, but a name that is listed without constants
// throws, so a caller has to handle both. The error must come before any result is written: the
// index, shown name and slots of H-QK1 stay in the registers.
TEST(ChengduCatalog, GlassWithoutDataIsReportedNotGuessed) {
    GlassRegisters r = Named("H-QK1");
    ASSERT_TRUE(ChengduIndex(r));
    const GlassRegisters before = r;
    r.GlassKey = Tagged::text("H-ZLAF75");
    try {
        ChengduIndex(r);
        FAIL() << "no error";
    } catch (const GlassLookupError& e) {
        EXPECT_EQ(e.reason(), GlassLookupError::Reason::NoData);
        EXPECT_EQ(e.glass(), "H-ZLAF75");
        EXPECT_EQ(std::string(e.what()),
                  "the CHENGDU catalog holds no data for the glass \"H-ZLAF75\"");
    }
    EXPECT_EQ(r.CalcIndex, before.CalcIndex);
    EXPECT_EQ(r.GlassDisplayName, before.GlassDisplayName);
    EXPECT_EQ(r.DispersionCoef, before.DispersionCoef);
}

TEST(Catalogs, NameTheyDoNotHoldChangesNoRegister) {
    // Even the SPECIAL catalog, and a glass of another catalog.
    for (const Catalog* c : AllCatalogs()) {
        GlassRegisters r = Named(std::string(GlassAt(*c, 1)->key));
        ASSERT_TRUE(CatalogIndex(r, *c));
        const GlassRegisters before = r;
        for (std::string name : {std::string("N-BK7"), std::string("S-BSL7"), std::string("WATER "),
                                 std::string(GlassAt(*c, 1)->key) + " "}) {
            // A candidate that this catalog does hold is skipped, such as S-BSL7 in OHARA.
            if (FindGlass(*c, name)) continue;
            r.GlassKey = Tagged::text(name);
            // The wavelength is changed as well, so a look-up that recomputed from the old
            // constants would give another index and be caught.
            r.CalcWavelength = 0.4861327f;
            EXPECT_FALSE(CatalogIndex(r, *c)) << c->name << " " << name;
            EXPECT_EQ(r.CalcIndex, before.CalcIndex);
            EXPECT_EQ(r.GlassDisplayName, before.GlassDisplayName);
            EXPECT_EQ(r.DispersionCoef, before.DispersionCoef);
        }
    }
}

} // namespace
} // namespace voran
