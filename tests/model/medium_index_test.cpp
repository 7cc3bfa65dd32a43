// The index of a surface's medium and the recomputation of every surface's
// index columns: signs across mirrors, the grid's medium text, and failures
// that must leave the design as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "glass/catalog.h"
#include "glass/glass_test_support.h"
#include "model/direct_fit.h"
#include "model/medium_index.h"

namespace voran {
namespace {

// Gives the expected value for the tests by calling SchottIndex directly. The comparisons are
// exact, so wavelength, temperature and pressure must be the same floats the design holds. A
// failed lookup is recorded without ending the test.
double SchottAt(const char* glass, float lambda, float t = 20, float p = 1) {
    GlassRegisters r = glasstest::Named(glass, lambda);
    r.AmbientTemperature = t;
    r.AmbientPressure = p;
    EXPECT_TRUE(SchottIndex(r));
    return r.CalcIndex;
}

// A Mangin mirror behind a cemented doublet, with stale indices:
//   1 N-BK7 (forwards)  2 F2 (forwards)  3 AIR  4 N-BK7 after the mirror's
//   reflection  5 the mirror's back: AIR (Negat)  6 DIRECT, backwards
struct Fixture {
    std::unique_ptr<Design> d = glasstest::DesignAtDFC();
    // Row 0 is the column heading, so a row number is also the surface number.
    std::vector<std::string> grid = {"  MEDIUM", "SCHOTT",      "SCHOTT", "AIR (Posit)",
                                     "SCHOTT",   "AIR (Negat)", "DIRECT"};
    // The arrays are indexed by surface, with element 0 for object space. Medium code, glass name
    // and grid text have to agree here; tests that need a disagreement make it themselves.
    Fixture() {
        d->SurfaceCount = 6;
        const std::int16_t codes[] = {0, 2, 2, 0, 2, 1, 4};
        const char* glass[] = {"", "N-BK7", "F2", "", "N-BK7", "", ""};
        // For the catalog glasses the sign is what counts: surface 4 starts at -1.5, and a
        // recomputation must give minus the N-BK7 index, not -1.5.
        const double slot1[] = {1, 1.5, 1.6, 1, -1.5, -1, -1.5};
        for (int s = 0; s <= 6; ++s) {
            d->MediumSource[s] = codes[s];
            d->SurfaceGlassNameSchott[s] = Tagged::text(glass[s]);
            // 5 is a marker that none of these media yields, so a slot still holding 5 was not
            // written. Slot 1 is then overwritten, because it carries the sign.
            for (int k = 1; k <= 6; ++k)
                d->setIndex(k, s, 5);
            d->SurfaceIndexWL1[s] = slot1[s];
        }
        // Surface 6 needs fitted coefficients before an index can be computed for it. The typed
        // values are negative already, as the light runs backwards there.
        FitDirectMedium(*d, 6, std::vector<double>{-1.5, -1.51, -1.49});
    }
    // The callable holds a pointer to this fixture, so the fixture must outlive it, and later
    // edits of `grid` are seen. A row outside the grid throws instead of reading past the end.
    MediumTextOfRow text() const {
        return [this](int row) { return grid.at(static_cast<std::size_t>(row)); };
    }
};

TEST(MediumIndexAt, SignFollowsTheMediumCodeOrSlotOne) {
    Fixture f;
    Design& d = *f.d;
    const float lambda = 0.5f;
    EXPECT_EQ(MediumIndexAt(d, 3, lambda), 1.0);
    EXPECT_EQ(MediumIndexAt(d, 5, lambda), -1.0);
    EXPECT_EQ(MediumIndexAt(d, 1, lambda), SchottAt("N-BK7", lambda));
    EXPECT_EQ(MediumIndexAt(d, 4, lambda), -SchottAt("N-BK7", lambda));
    d.SurfaceIndexWL1[4] = 0; // never given an index: counts as positive
    EXPECT_EQ(MediumIndexAt(d, 4, lambda), SchottAt("N-BK7", lambda));
    double direct = *MediumIndexAt(d, 6, lambda);
    // The fitted value is bounded, not pinned: its magnitude must lie above the typed 1.5 and
    // below 1.52, just past the largest typed value, 1.51.
    EXPECT_LT(direct, -1.5);
    EXPECT_GT(direct, -1.52);
    // A code that stands for no medium yields an empty result, not an exception, even though the
    // surface still names F2.
    d.MediumSource[2] = 10;
    EXPECT_FALSE(MediumIndexAt(d, 2, lambda).has_value());
}

TEST(MediumIndexAt, CatalogGlassesFollowTheAmbientConditions) {
    Fixture f;
    Design& d = *f.d;
    GlassRegisters r;
    // This overload works in the caller's registers, so the glass key and wavelength used can be
    // read back afterwards.
    double at20 = *MediumIndexAt(d, r, 2, 0.58756f);
    EXPECT_EQ(r.GlassKey, Tagged::text("F2"));
    EXPECT_EQ(r.CalcWavelength, 0.58756f);
    d.AmbientTemperature = 35;
    d.AmbientPressure = 0.7f;
    EXPECT_EQ(MediumIndexAt(d, 2, 0.58756f), SchottAt("F2", 0.58756f, 35, 0.7f));
    EXPECT_NE(MediumIndexAt(d, 2, 0.58756f), at20);
    // Typed indices take no account of them.
    double direct = *MediumIndexAt(d, 6, 0.5f);
    // `direct` was taken at 35 and 0.7; going back to 20 and 1 must give exactly the same number.
    d.AmbientTemperature = 20;
    d.AmbientPressure = 1;
    EXPECT_EQ(MediumIndexAt(d, 6, 0.5f), direct);
}

TEST(MediumIndexAt, UnknownGlassNamesTheSurfaceAndTheGlass) {
    Fixture f;
    // The trailing space matters: names are matched as they stand, without trimming, and the error
    // quotes the name with its space.
    f.d->SurfaceGlassNameSchott[2] = Tagged::text("F2 ");
    try {
        MediumIndexAt(*f.d, 2, 0.5f);
        FAIL() << "no error";
    } catch (const GlassLookupError& e) {
        EXPECT_EQ(e.surface(), 2);
        EXPECT_EQ(e.glass(), "F2 ");
        EXPECT_EQ(e.catalog(), "SCHOTT");
        EXPECT_EQ(std::string(e.what()),
                  "Surface 2: the glass \"F2 \" is not in the SCHOTT catalog");
    }
    f.d->SurfaceGlassNameSchott[2] = Tagged::integer(0); // cleared by a reset
    try {
        MediumIndexAt(*f.d, 2, 0.5f);
        FAIL() << "no error";
    } catch (const GlassLookupError& e) {
        EXPECT_EQ(std::string(e.what()), "Surface 2: no SCHOTT glass is named");
    }
    // A formula fault names the surface too.
    try {
        // Surface 6 uses the typed-index formula, which fails at a wavelength of 0. That is a
        // MathError, not a GlassLookupError, since no glass is looked up.
        MediumIndexAt(*f.d, 6, 0.0f);
        FAIL() << "no error";
    } catch (const MathError& e) {
        EXPECT_EQ(e.surface(), 6);
    }
}

TEST(RefreshSurfaceMedia, RecomputesEverySurfaceAndKeepsEachSign) {
    Fixture f;
    Design& d = *f.d;
    d.WavelengthCount = 2;
    // With only two wavelengths a DIRECT cell would stop the run, so it has to be blanked for the
    // other surfaces to be recomputed.
    f.grid[6] = ""; // an empty medium cell: left alone
    MediaRefresh r = RefreshSurfaceMedia(d, f.text());
    EXPECT_TRUE(r.complete);
    for (int k = 1; k <= 2; ++k) {
        float lambda = d.Wavelength[k];
        EXPECT_EQ(d.index(k, 1), SchottAt("N-BK7", lambda));
        EXPECT_EQ(d.index(k, 2), SchottAt("F2", lambda));
        EXPECT_EQ(d.index(k, 3), 1.0);
        EXPECT_EQ(d.index(k, 4), -SchottAt("N-BK7", lambda));
        EXPECT_EQ(d.index(k, 5), -1.0);
    }
    // Slots beyond the wavelength count are cleared to 0, so the marker 5 must be gone from each
    // recomputed surface.
    for (int s = 1; s <= 5; ++s)
        for (int k = 3; k <= 6; ++k)
            EXPECT_EQ(d.index(k, s), 0.0) << s << "/" << k;
    // Compares the stored tagged value itself: a cleared slot holds the integer 0, not a text or
    // an empty value.
    EXPECT_EQ(d.SurfaceIndexWL5[3], Tagged::integer(0));
    EXPECT_EQ(d.index(2, 0), 5.0); // object space is not touched
    // Surface 6 was skipped, so it keeps its old slot 1 and even its unused slots are not cleared.
    EXPECT_EQ(d.index(1, 6), -1.5);
    EXPECT_EQ(d.index(6, 6), 5.0);
}

TEST(RefreshSurfaceMedia, TheGridTextDecidesTheMedium) {
    Fixture f;
    Design& d = *f.d;
    // All six slots are in use; the loop below sets the last three to 0.7, 0.75 and 0.8.
    d.WavelengthCount = 6;
    for (int k = 4; k <= 6; ++k)
        d.Wavelength[k] = 0.5f + 0.05f * static_cast<float>(k);
    d.MediumSource[1] = 0; // stale code: the grid still says SCHOTT
    f.grid[2] = "schott";  // other letter case: left alone
    // One trailing space is enough for the text to match no medium, so surface 3 keeps its old
    // indices.
    f.grid[3] = "AIR (Posit) ";
    f.grid[5] = "AIR (Negat)";
    ASSERT_TRUE(RefreshSurfaceMedia(d, f.text()).complete);
    EXPECT_EQ(d.index(6, 1), SchottAt("N-BK7", d.Wavelength[6]));
    // Starts at slot 2 because the fixture put 1.6 and 1 in slot 1 of surfaces 2 and 3, not the
    // marker.
    for (int k = 2; k <= 6; ++k) {
        EXPECT_EQ(d.index(k, 2), 5.0);
        EXPECT_EQ(d.index(k, 3), 5.0);
        EXPECT_EQ(d.index(k, 5), -1.0);
    }
    EXPECT_EQ(d.SurfaceIndexWL5[5], Tagged::integer(-1));
    EXPECT_LT(d.index(6, 6), -1.4); // typed indices, backwards
}

TEST(RefreshSurfaceMedia, WithoutWavelengthsOnlyTypedIndicesStopTheRun) {
    Fixture f;
    Design& d = *f.d;
    d.WavelengthCount = 0;
    const Design before = d;
    MediaRefresh r = RefreshSurfaceMedia(d, f.text());
    EXPECT_FALSE(r.complete);
    // Surfaces 1 to 5 pass with nothing to compute; the DIRECT surface is the one that refuses.
    EXPECT_EQ(r.stoppedAt, 6);
    EXPECT_EQ(d, before);
    f.grid[6] = "";
    EXPECT_TRUE(RefreshSurfaceMedia(d, f.text()).complete);
    // Even a complete run writes nothing when there are no wavelengths: the old 5s stay, whereas
    // with a count of 2 the spare slots are cleared.
    EXPECT_EQ(d, before);
}

TEST(RefreshSurfaceMedia, RefusesTypedIndicesWithFewerThanThreeWavelengths) {
    Fixture f;
    Design& d = *f.d;
    d.WavelengthCount = 2;
    f.grid[2] = "DIRECT"; // before other surfaces that could be recomputed
    const Design before = d;
    MediaRefresh r = RefreshSurfaceMedia(d, f.text());
    EXPECT_FALSE(r.complete);
    // Surface 6 is DIRECT as well, but the first one in surface order is reported.
    EXPECT_EQ(r.stoppedAt, 2);
    EXPECT_EQ(d, before); // surface 1 is not half done either
    // Three wavelengths are the least that typed indices accept, so the same design now goes
    // through once surface 2 is SCHOTT again.
    d.WavelengthCount = 3;
    f.grid[2] = "SCHOTT";
    ASSERT_TRUE(RefreshSurfaceMedia(d, f.text()).complete);
    for (int k = 1; k <= 3; ++k)
        EXPECT_LT(d.index(k, 6), -1.4);
}

TEST(RefreshSurfaceMedia, UnknownGlassNamesItAndChangesNothing) {
    Fixture f;
    Design& d = *f.d;
    // Surfaces 1 to 3 are valid and come first, so the comparison at the end shows that their new
    // indices were not written before the failure.
    d.SurfaceGlassNameSchott[4] = Tagged::text("N-BK8");
    const Design before = d;
    try {
        RefreshSurfaceMedia(d, f.text());
        FAIL() << "no error";
    } catch (const GlassLookupError& e) {
        EXPECT_EQ(e.surface(), 4);
        EXPECT_EQ(e.glass(), "N-BK8");
    }
    EXPECT_EQ(d, before);
}

TEST(RefreshSurfaceMedia, FormulaFaultChangesNothing) {
    Fixture f;
    Design& d = *f.d;
    d.DirectCoef[6][3] = -1; // the typed-index series goes negative
    // Copied after the coefficient is spoiled, so the comparison covers the run alone. The faulty
    // surface is the last, and the five before it must stay unwritten too.
    const Design before = d;
    EXPECT_THROW(RefreshSurfaceMedia(d, f.text()), MathError);
    EXPECT_EQ(d, before);
}

TEST(MediumIndex, ReachesEveryCatalog) {
    // One surface per catalog, each followed by its own catalog's first glass.
    auto d = glasstest::DesignAtDFC();
    std::vector<std::string> grid = {"  MEDIUM"};
    for (const Catalog* c : AllCatalogs()) {
        // Taken before the row is added: with the heading in place the size is 1 for the first
        // catalog, so surface and row numbers agree.
        int s = static_cast<int>(grid.size());
        grid.emplace_back(c->name);
        d->MediumSource[s] = static_cast<std::int16_t>(c->mediumCode);
        d->glassNames(c->mediumCode)[s] = Tagged::text(std::string(GlassAt(*c, 2)->key));
        d->SurfaceIndexWL1[s] = s % 2 ? 1.5 : -1.5; // every other one after a mirror
    }
    d->SurfaceCount = static_cast<std::int16_t>(grid.size() - 1);
    // Recomputes the index straight from the catalog, with the sign rule used above: odd surfaces
    // positive, even ones negative. The glass and medium code are read from the design at the time
    // of the call.
    auto expected = [&](int s, float lambda, float t, float p) {
        const Catalog& c = *CatalogForMedium(d->MediumSource[s]);
        GlassRegisters r;
        r.GlassKey = d->glassNames(c.mediumCode)[s];
        r.CalcWavelength = lambda;
        r.AmbientTemperature = t;
        r.AmbientPressure = p;
        EXPECT_TRUE(CatalogIndex(r, c));
        return s % 2 ? r.CalcIndex : -r.CalcIndex;
    };
    ASSERT_TRUE(RefreshSurfaceMedia(*d, [&](int row) {
                    return grid.at(static_cast<std::size_t>(row));
                }).complete);
    for (int s = 1; s <= d->SurfaceCount; ++s) {
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(d->index(k, s), expected(s, d->Wavelength[k], 20, 1))
                << grid[static_cast<std::size_t>(s)];
        // At other conditions only SCHOTT and OHARA move.
        d->AmbientTemperature = 40;
        d->AmbientPressure = 0.5f;
        double warm = *MediumIndexAt(*d, s, 0.5f);
        EXPECT_EQ(warm, expected(s, 0.5f, 40, 0.5f));
        d->AmbientTemperature = 20;
        d->AmbientPressure = 1;
        // Compares two yes/no answers: the index must change with the conditions exactly when the
        // catalog is marked as having a temperature model. The ambient values are restored first,
        // since this second call reads them from the design.
        EXPECT_EQ(warm != *MediumIndexAt(*d, s, 0.5f),
                  CatalogForMedium(d->MediumSource[s])->temperatureModel)
            << grid[static_cast<std::size_t>(s)];
    }
    // A CHENGDU glass listed without data stops the recomputation by name.
    int chengdu = d->SurfaceCount;
    d->SurfaceGlassNameChengdu[chengdu] = Tagged::text("H-ZLAF75");
    const Design before = *d;
    try {
        RefreshSurfaceMedia(*d, [&](int row) { return grid.at(static_cast<std::size_t>(row)); });
        FAIL() << "no error";
    } catch (const GlassLookupError& e) {
        // The reason separates a glass that is listed without data from a name that is not in the
        // catalog.
        EXPECT_EQ(e.reason(), GlassLookupError::Reason::NoData);
        EXPECT_EQ(e.surface(), chengdu);
        EXPECT_EQ(std::string(e.what()),
                  "Surface 7: the CHENGDU catalog holds no data for the glass \"H-ZLAF75\"");
    }
    EXPECT_EQ(*d, before);
    // Asking for this one surface fails the same way as the full recomputation.
    EXPECT_THROW(MediumIndexAt(*d, chengdu, 0.5f), GlassLookupError);
}

} // namespace
} // namespace voran
