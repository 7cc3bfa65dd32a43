/*
 * Checks how a surface gets its medium, either a glass chosen from a catalog list or indices typed
 * by hand. The catalog tests find a picker by its window name, take its list of names, and preview
 * or store a glass on a two-surface design, then look at index slots, name arrays and grid cells.
 * The typed-index tests send texts through StoreDirectMedium, which fits a series whose
 * coefficients stay in the design, so that later wavelength commits can evaluate it again.
 * Refusals are compared with a copy of the whole Design.
 */
#include "spectrum/glass_pick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "common/number_text.h"
#include "glass/catalog.h"
#include "model/sheet_fixture.h"

namespace voran {
namespace {

using test::Row;
using test::SheetFixture;

// Throws for an unknown window, so a mistyped name in a test table ends that test with the name in
// the report. The result refers to an element of the list GlassPickers() gives, so that list has
// to outlive the call.
const GlassPicker& Picker(std::string_view window) {
    for (const GlassPicker& p : GlassPickers())
        if (p.window == window) return p;
    throw std::runtime_error("no picker " + std::string(window));
}

// Two surfaces in air at the given wavelengths.
void TwoAirSurfaces(SheetFixture& b, const std::vector<const char*>& wavelengths) {
    // Rows without a medium are air, so a test starts with unit indices and with "AIR (Posit)" in
    // the medium cell.
    b.enter({Row{"20", "100", "5"}, Row{"20", "-100", "0"}}, wavelengths);
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which a plain char above 127 can have.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST(GlassPickers, ListEveryCatalogInItsOwnOrder) {
    const struct {
        const char* window;
        std::size_t entries;
        bool sorted;
    } cases[] = {{"FrmSchott", 297, false}, {"FrmOh", 140, false},  {"FrmCorning", 94, false},
                 {"FrmHoya", 132, false},   {"FrmLZOS", 54, false}, {"FrmSPECIAL", 12, true},
                 {"FrmChengdu", 143, true}};
    for (const auto& c : cases) {
        const GlassPicker& p = Picker(c.window);
        const std::vector<std::string> names = PickerListNames(p);
        ASSERT_EQ(names.size(), c.entries) << c.window;
        if (c.sorted) {
            // The order ignores letter case, so names are lowered before they are compared; a
            // plain comparison would put capitals before small letters.
            EXPECT_TRUE(std::is_sorted(
                names.begin(), names.end(),
                [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); }))
                << c.window;
        } else {
            // Position order: entry p - 1 is the glass at catalog position p.
            GlassRegisters r;
            // GlassKey is the input and GlassDisplayName the output of CatalogNameAt. Only the
            // last entry is looked up: with 297 SCHOTT names, names[296] must be the glass at
            // position 297, which fails if the list is shifted or reordered at its end.
            r.GlassKey = Tagged::integer(static_cast<int>(c.entries));
            ASSERT_TRUE(CatalogNameAt(r, PickerCatalog(p)));
            EXPECT_EQ(names.back(), r.GlassDisplayName) << c.window;
        }
    }
    // The list counts from 0, so this is catalog position 213. The preselection test further down
    // expects the same 212.
    EXPECT_EQ(PickerListNames(Picker("FrmSchott"))[212], "N-BK7");
}

TEST(GlassPickers, NBK7ShowsItsDataSheetValues) {
    SheetFixture b;
    TwoAirSurfaces(b, {"0.5460", "0.4861", "0.6562"});
    const GlassPreview g = PreviewGlass(*b.design, SchottCatalog(), "N-BK7");
    EXPECT_EQ(g.count, 3);
    EXPECT_EQ(FixedText(g.nd, 6), "1.516800");
    // vd is optional, so it has to be present before it is dereferenced below; ASSERT leaves the
    // test if it is not.
    ASSERT_TRUE(g.vd);
    EXPECT_EQ(FixedText(*g.vd, 2), "64.17");
    // ne, nF and nC of the data sheet, at the list's rounded wavelengths.
    EXPECT_NEAR(g.index[1], 1.51872, 1e-5);
    EXPECT_NEAR(g.index[2], 1.52238, 1e-5);
    EXPECT_NEAR(g.index[3], 1.51432, 1e-5);
}

TEST(GlassPickers, StoreWritesTheSlotsWithOneSignAndTheCells) {
    // Runs once with three wavelengths, where slots 4 to 6 must stay 0, and once with six, where
    // no slot is left over. The final true asks for the negative sign, which has to reach each
    // slot in use and the "- " in the glass cell.
    for (int c : {3, 6}) {
        SheetFixture b;
        if (c == 3)
            TwoAirSurfaces(b, {"0.5460", "0.4861", "0.6562"});
        else
            TwoAirSurfaces(b, {"0.5460", "0.4861", "0.6562", "0.4358", "0.4046", "0.7065"});
        Design& d = *b.design;
        ASSERT_TRUE(StoreCatalogGlass(b.sheet, Picker("FrmSchott"), 1, "N-BK7", true));
        EXPECT_TRUE(b.messages.empty());
        EXPECT_EQ(d.MediumSource[1], 2);
        EXPECT_EQ(d.SurfaceGlassNameSchott[1], Tagged::text("N-BK7"));
        for (int k = 1; k <= 6; ++k) {
            const double expected =
                k <= c ? -CatalogGlassIndex(d, SchottCatalog(), "N-BK7", d.Wavelength[k]) : 0.0;
            EXPECT_EQ(d.index(k, 1), expected) << "c " << c << " slot " << k;
            // What the picker shows reads back as the value stored.
            if (k <= c) {
                EXPECT_EQ(-Val(PlainDouble(-d.index(k, 1))), d.index(k, 1));
            }
        }
        EXPECT_EQ(b.cell(1, kColMedium), "SCHOTT");
        EXPECT_EQ(b.cell(1, kColGlass), "- N-BK7");
        // "UPDATE PARAMETERS" ran and kept the glass's slots.
        EXPECT_NE(d.FocalLength, 0.0);
    }
}

TEST(GlassPickers, StoreClearsTheOtherCatalogsNamesByItsTable) {
    // Per window, the seven name arrays SCHOTT, OHARA, CORNING, HOYA, LZOS,
    // SPECIAL, CHENGDU after a store: N the stored name, 0 cleared, k kept.
    const struct {
        const char* window;
        const char* arrays;
    } cases[] = {{"FrmSchott", "N0000kk"}, {"FrmOh", "0N00kkk"},   {"FrmCorning", "00N0kkk"},
                 {"FrmHoya", "000Nkkk"},   {"FrmLZOS", "0000N0k"}, {"FrmSPECIAL", "00000Nk"},
                 {"FrmChengdu", "0000k0N"}};
    // Position i in the arrays text belongs to medium code codes[i]. Code 4 is left out because it
    // stands for typed indices, which have no catalog name. For FrmHoya, "000Nkkk" means codes 2,
    // 3 and 5 are cleared, 6 gets the name, and 7, 8 and 9 still hold "OLD".
    const int codes[7] = {2, 3, 5, 6, 7, 8, 9};
    for (const auto& c : cases) {
        SheetFixture b;
        TwoAirSurfaces(b, {"0.58756"});
        Design& d = *b.design;
        for (int code : codes)
            d.glassNames(code)[1] = Tagged::text("OLD");
        const GlassPicker& p = Picker(c.window);
        // The first listed glass the catalog can evaluate.
        std::string name;
        // A list can hold glasses without data, and PreviewGlass throws for those, so the loop
        // goes on to the next name. If no glass worked, the name would stay empty, the store would
        // be refused and the ASSERT below would report the window.
        for (const std::string& n : PickerListNames(p)) {
            try {
                PreviewGlass(d, PickerCatalog(p), n);
                name = n;
                break;
            } catch (const std::exception&) {
            }
        }
        ASSERT_TRUE(StoreCatalogGlass(b.sheet, p, 1, name, false)) << c.window;
        EXPECT_EQ(d.MediumSource[1], p.mediumCode);
        EXPECT_EQ(b.cell(1, kColMedium), MediumText(p.mediumCode));
        EXPECT_EQ(b.cell(1, kColGlass), "+ " + name);
        for (int i = 0; i < 7; ++i) {
            // A cleared entry is the integer 0 and not an empty text, so the type of the tagged
            // value is compared as well as its content.
            const Tagged expected = c.arrays[i] == 'N'   ? Tagged::text(name)
                                    : c.arrays[i] == '0' ? Tagged::integer(0)
                                                         : Tagged::text("OLD");
            EXPECT_EQ(d.glassNames(codes[i])[1], expected) << c.window << " array " << i;
        }
    }
}

TEST(GlassPickers, ARefusedStoreChangesNothing) {
    const struct {
        const char* window;
        int surface;
        const char* glass;
    } cases[] = {{"FrmSchott", 1, "N-BK77"},    // not in the catalog
                 {"FrmSchott", 1, ""},          // nothing selected
                 {"FrmChengdu", 1, "H-ZLAF75"}, // listed without data
                 {"FrmSchott", 0, "N-BK7"},     // object space
                 {"FrmSchott", 3, "N-BK7"}};    // beyond the last surface
    for (const auto& c : cases) {
        // Each case gets a fresh sheet, so the single expected message belongs to this refusal.
        // With two surfaces entered, 1 and 2 are the surfaces a glass can go on, and 0 and 3 lie
        // just outside.
        SheetFixture b;
        TwoAirSurfaces(b, {"0.58756"});
        const Design before = *b.design;
        const std::string medium = b.cell(1, kColMedium), glass = b.cell(1, kColGlass);
        EXPECT_FALSE(StoreCatalogGlass(b.sheet, Picker(c.window), c.surface, c.glass, false))
            << c.glass;
        EXPECT_EQ(b.messages.size(), 1u) << c.glass;
        EXPECT_TRUE(*b.design == before) << c.glass;
        EXPECT_EQ(b.cell(1, kColMedium), medium);
        EXPECT_EQ(b.cell(1, kColGlass), glass);
    }
}

TEST(GlassPickers, OpenOnTheNameTheirOwnArrayHolds) {
    Design d;
    d.SurfaceCount = 1;
    const GlassPicker& schott = Picker("FrmSchott");
    const std::vector<std::string> names = PickerListNames(schott);
    // Three results are told apart: an unset or cleared name opens on entry 0, a listed name on
    // its own position, and a name that is not in the list on no entry at all.
    EXPECT_EQ(PreselectedEntry(d, schott, 1, names), 0) << "never set: the first entry";
    d.SurfaceGlassNameSchott[1] = Tagged::integer(0);
    EXPECT_EQ(PreselectedEntry(d, schott, 1, names), 0) << "cleared: the first entry";
    d.SurfaceGlassNameSchott[1] = Tagged::text("N-BK7");
    EXPECT_EQ(PreselectedEntry(d, schott, 1, names), 212);
    d.SurfaceGlassNameSchott[1] = Tagged::text("n-bk7");
    EXPECT_EQ(PreselectedEntry(d, schott, 1, names), std::nullopt) << "letter case counts";

    // An LZOS glass, then a CHENGDU glass: the LZOS name stays for its picker.
    SheetFixture b;
    TwoAirSurfaces(b, {"0.58756"});
    const GlassPicker& lzos = Picker("FrmLZOS");
    const std::vector<std::string> lzosNames = PickerListNames(lzos);
    ASSERT_TRUE(StoreCatalogGlass(b.sheet, lzos, 1, lzosNames[3], false));
    // By the table above, a CHENGDU store leaves the LZOS array alone. The surface's medium is
    // CHENGDU afterwards, yet the LZOS picker still opens on entry 3, because it looks at its own
    // array and not at the current medium.
    ASSERT_TRUE(StoreCatalogGlass(b.sheet, Picker("FrmChengdu"), 1, "H-K9L", false));
    EXPECT_EQ(PreselectedEntry(*b.design, lzos, 1, lzosNames), 3);
}

// ---------------------------------------------------------------- typed indices

TEST(DirectMedium, TypedIndicesRoundTripThroughTheFittedSeries) {
    SheetFixture b;
    TwoAirSurfaces(b, {"0.58756", "0.48613", "0.65627"});
    Design& d = *b.design;
    const double focal = d.FocalLength;
    ASSERT_EQ(StoreDirectMedium(b.sheet, 1, {"1.5", "1.51", "1.49", "", "", ""}),
              DirectStore::Stored);
    EXPECT_EQ(d.MediumSource[1], 4);
    // The typed numbers pass through a fit and come back as values of the series, so the last bits
    // may differ; EXPECT_DOUBLE_EQ allows 4 units in the last place.
    EXPECT_DOUBLE_EQ(d.index(1, 1), 1.5);
    EXPECT_DOUBLE_EQ(d.index(2, 1), 1.51);
    EXPECT_DOUBLE_EQ(d.index(3, 1), 1.49);
    for (int k = 4; k <= 6; ++k) {
        EXPECT_EQ(d.index(k, 1), 0.0);
        EXPECT_EQ(d.DirectCoef[1][k], 0.0);
    }
    EXPECT_EQ(b.cell(1, kColMedium), "DIRECT");
    EXPECT_EQ(b.cell(1, kColGlass), "1.5");
    EXPECT_EQ(d.FocalLength, focal) << "the next UPDATE PARAMETERS takes the medium in";
    // The dialog opened again shows what was typed.
    const auto texts = DirectIndexTexts(d, 1);
    // Positive numbers keep a leading space where a minus sign would stand. The grid cell shows
    // the same index without it, as "1.5".
    EXPECT_EQ(texts[0], " 1.5");
    EXPECT_EQ(texts[1], " 1.51");
    EXPECT_EQ(texts[2], " 1.49");
    EXPECT_EQ(texts[3], "");
    // A wavelength commit with a line typed evaluates the same series again.
    WavelengthEntries e = WavelengthEntriesOf(d);
    // The entries count from 0 and the design's slots from 1, so entry 1 is slot 2. It gets the
    // wavelength it already had, and 1.51 can come back only if the coefficients of the fit were
    // kept.
    e.wavelength[1] = PlainSingle(d.Wavelength[2]);
    ASSERT_EQ(CommitWavelengths(b.sheet, e), WavelengthCommit::Stored);
    EXPECT_DOUBLE_EQ(d.index(2, 1), 1.51);
}

TEST(DirectMedium, TheSeriesThroughNBK7PredictsItsOtherIndices) {
    // N-BK7 typed at the d, F and C lines; the three-term series then gives
    // the g and e lines close to the catalog's values.
    SheetFixture b;
    TwoAirSurfaces(b, {"0.58756", "0.48613", "0.65627"});
    Design& d = *b.design;
    std::array<std::string, 6> typed;
    for (int k = 1; k <= 3; ++k)
        typed[static_cast<std::size_t>(k - 1)] = PlainDouble(
            RoundDecimals(CatalogGlassIndex(d, SchottCatalog(), "N-BK7", d.Wavelength[k]), 8));
    ASSERT_EQ(StoreDirectMedium(b.sheet, 1, typed), DirectStore::Stored);
    WavelengthEntries e = WavelengthEntriesOf(d);
    e.count = 5;
    e.wavelength[3] = "0.54607";
    e.wavelength[4] = "0.43584";
    ASSERT_EQ(CommitWavelengths(b.sheet, e), WavelengthCommit::Stored);
    // The e line at 0.54607 lies between the three fitted wavelengths, so the series interpolates
    // there. The g line at 0.43584 lies below the shortest of them, 0.48613, where the series
    // extrapolates, and its tolerance is five times as wide.
    EXPECT_NEAR(d.index(4, 1), CatalogGlassIndex(d, SchottCatalog(), "N-BK7", 0.54607f), 2e-5);
    EXPECT_NEAR(d.index(5, 1), CatalogGlassIndex(d, SchottCatalog(), "N-BK7", 0.43584f), 1e-4);
}

TEST(DirectMedium, ANegativeSlotOneSignsEverySlot) {
    SheetFixture b;
    TwoAirSurfaces(b, {"0.58756", "0.48613", "0.65627"});
    // Only the first text carries a minus sign. It decides the sign of the medium, so the 1.51 and
    // 1.49 typed without one are stored as -1.51 and -1.49.
    ASSERT_EQ(StoreDirectMedium(b.sheet, 1, {"-1.5", "1.51", "1.49"}), DirectStore::Stored);
    EXPECT_DOUBLE_EQ(b.design->index(1, 1), -1.5);
    EXPECT_DOUBLE_EQ(b.design->index(2, 1), -1.51);
    EXPECT_DOUBLE_EQ(b.design->index(3, 1), -1.49);
    EXPECT_EQ(b.cell(1, kColGlass), "-1.5");
}

TEST(DirectMedium, RefusalsLeaveTheSurfaceAsItWas) {
    const struct {
        std::vector<const char*> wavelengths;
        std::array<std::string, 6> typed;
        DirectStore result;
        std::string_view message;
    } cases[] = {
        {{"0.58756", "0.48613"},
         {"1.5", "1.51"},
         DirectStore::TooFewWavelengths,
         kDirectCountWarning},
        {{"0.58756", "0.48613", "0.65627"},
         {"1.5", "", "1.49"},
         DirectStore::Refused,
         kInvalidIndexMessage},
        {{"0.58756", "0.48613", "0.65627"},
         {"1.5", "abc", "1.49"},
         DirectStore::Refused,
         kInvalidIndexMessage},
        // Two equal wavelengths: the fit has no solution.
        {{"0.5", "0.5", "0.6"}, {"1.5", "1.51", "1.49"}, DirectStore::Refused, ""},
    };
    for (const auto& c : cases) {
        SheetFixture b;
        TwoAirSurfaces(b, c.wavelengths);
        // This value marks the coefficients: a store that wrote them before noticing the bad input
        // would overwrite 2.25 and fail the comparison with the copy. An empty message in the
        // table means that just the number of messages is checked, not the wording.
        b.design->DirectCoef[1][1] = 2.25;
        b.messages.clear();
        const Design before = *b.design;
        EXPECT_EQ(StoreDirectMedium(b.sheet, 1, c.typed), c.result);
        ASSERT_EQ(b.messages.size(), 1u);
        if (!c.message.empty()) {
            EXPECT_EQ(b.messages[0], c.message);
        }
        EXPECT_TRUE(*b.design == before);
        EXPECT_EQ(b.cell(1, kColMedium), "AIR (Posit)");
    }
}

TEST(DirectMedium, AnAirSurfaceOpensWithItsUnitIndices) {
    SheetFixture b;
    b.enter({Row{"20", "-100", "5", "AIR (Negat)", "-1"}, Row{"20", "0", "0"}},
            {"0.58756", "0.48613", "0.65627"});
    // The texts count from 0 for wavelength 1. Negative air gives "-1" without a leading space,
    // positive air gives " 1".
    const auto mirror = DirectIndexTexts(*b.design, 1);
    EXPECT_EQ(mirror[0], "-1");
    EXPECT_EQ(mirror[2], "-1");
    EXPECT_EQ(DirectIndexTexts(*b.design, 2)[1], " 1");
}

TEST(MediumDialogs, OpeningWithoutWavelengthsSetsOne) {
    Design d;
    // A new Design has no wavelength, so one is put in. The second half shows that a count above 0
    // is left alone, together with its values.
    EnsureOneWavelength(d);
    EXPECT_EQ(d.WavelengthCount, 1);
    EXPECT_EQ(d.Wavelength[1], 0.54607f);
    d.WavelengthCount = 2;
    d.Wavelength[1] = 0.6f;
    EnsureOneWavelength(d);
    EXPECT_EQ(d.WavelengthCount, 2);
    EXPECT_EQ(d.Wavelength[1], 0.6f);
}

} // namespace
} // namespace voran
