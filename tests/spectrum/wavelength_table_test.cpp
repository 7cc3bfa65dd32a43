#include "spectrum/wavelength_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "common/number_text.h"
#include "glass/catalog.h"
#include "model/medium_index.h"
#include "model/sheet_fixture.h"
#include "spectrum/glass_pick.h"

namespace voran {
namespace {

using test::Row;
using test::SheetFixture;

double NBK7(const Design& d, float lambda) {
    return CatalogGlassIndex(d, SchottCatalog(), "N-BK7", lambda);
}

// An N-BK7 singlet at the d line, with a mirror and the same glass crossed
// backwards behind it.
void Singlet(SheetFixture& b, const std::vector<const char*>& wavelengths = {"0.58756"}) {
    b.enter({Row{"20", "100", "5", "SCHOTT", "+ N-BK7"}, Row{"20", "-100", "100"},
             Row{"25", "-1000", "-50", "AIR (Negat)", "-1"},
             Row{"20", "0", "-5", "SCHOTT", "- N-BK7"}, Row{"20", "0", "0", "AIR (Negat)", "-1"}},
            wavelengths);
}

TEST(WavelengthCommit, AcceptsPointThreeToThreeMicrometresOnly) {
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"0.3", true},    {"3", true},       {"0.5460 ", true}, {"0.2999", false},
                 {"0.29", false},  {"3.0001", false}, {"", false},       {"abc", false},
                 {"0,546", false}, {"1e400", false},  {"-0.5", false}};
    for (const auto& c : cases) {
        SheetFixture b;
        Singlet(b);
        b.messages.clear();
        const Design before = *b.design;
        WavelengthEntries e = WavelengthEntriesOf(*b.design);
        e.wavelength[0] = c.text;
        const WavelengthCommit result = CommitWavelengths(b.sheet, e);
        if (c.accepted) {
            EXPECT_EQ(result, WavelengthCommit::Stored) << c.text;
            EXPECT_TRUE(b.messages.empty()) << c.text;
            const float stored = static_cast<float>(Val(c.text));
            EXPECT_EQ(b.design->Wavelength[1], stored) << c.text;
            EXPECT_EQ(b.design->SurfaceIndexWL1[1], NBK7(*b.design, stored)) << c.text;
        } else {
            EXPECT_EQ(result, WavelengthCommit::InvalidWavelength) << c.text;
            ASSERT_EQ(b.messages.size(), 1u) << c.text;
            EXPECT_EQ(b.messages[0], kInvalidWavelengthMessage);
            EXPECT_TRUE(*b.design == before) << c.text << ": the design changed";
        }
    }
}

TEST(WavelengthCommit, StoresTheTableAndTheCatalogIndicesOfEverySlot) {
    SheetFixture b;
    Singlet(b, {"0.58756", "0.4861327", "0.6562725", "0.4358", "0.4046", "1.0139"});
    Design& d = *b.design;
    d.WavelengthWeight[5] = 0.25f;
    d.WavelengthColour[5] = Tagged::integer(Rgb(1, 2, 3));

    // The visible preset, a weight typed as 0, a colour chosen for slot 2.
    WavelengthEntries e = WavelengthEntriesOf(d);
    e.count = 3;
    e.wavelength = {"0.5460 ", "0.4861 ", "0.6562 ", "9", "9", "9"};
    e.weight = {"1", "0", ".5", "", "", ""};
    e.colour[1] = Rgb(10, 20, 30);
    b.messages.clear();
    ASSERT_EQ(CommitWavelengths(b.sheet, e), WavelengthCommit::Stored);
    EXPECT_TRUE(b.messages.empty());

    EXPECT_EQ(d.WavelengthCount, 3);
    const float lambda[4] = {0, 0.546f, 0.4861f, 0.6562f};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(d.Wavelength[k], lambda[k]);
        EXPECT_EQ(d.index(k, 1), NBK7(d, lambda[k])) << k;
        EXPECT_EQ(d.index(k, 2), 1.0);
        EXPECT_EQ(d.index(k, 3), -1.0);
        EXPECT_EQ(d.index(k, 4), -NBK7(d, lambda[k])) << "light crosses the glass backwards";
    }
    for (int k = 4; k <= 6; ++k) {
        EXPECT_EQ(d.Wavelength[k], 0.0f);
        for (int s = 1; s <= 5; ++s)
            EXPECT_EQ(d.index(k, s), 0.0) << "slot " << k << " surface " << s;
    }
    EXPECT_EQ(d.WavelengthWeight[2], 1.0f) << "a weight of 0 is stored as 1";
    EXPECT_EQ(d.WavelengthWeight[3], 0.5f);
    EXPECT_EQ(d.WavelengthColour[2], Tagged::integer(Rgb(10, 20, 30)));
    EXPECT_EQ(d.WavelengthWeight[5], 0.25f) << "slots above the count keep theirs";
    EXPECT_EQ(d.WavelengthColour[5], Tagged::integer(Rgb(1, 2, 3)));
    EXPECT_EQ(d.WavelengthSetupFlag, "SI");
    // The commit ran: the grid's air rows read back, the first-order data are new.
    EXPECT_NE(d.FocalLength, 0.0);
}

TEST(WavelengthCommit, ATypedWavelengthIsStoredInSinglePrecision) {
    SheetFixture b;
    Singlet(b, {"0.546073214159"});
    const float stored = 0.546073214159f;
    EXPECT_EQ(b.design->Wavelength[1], stored);
    EXPECT_EQ(b.design->SurfaceIndexWL1[1], NBK7(*b.design, stored));
}

TEST(WavelengthCommit, RefusalsAndFailuresLeaveTableAndIndicesTogether) {
    // A typed-index medium needs three wavelengths: the two new ones are not
    // stored over indices computed at the old ones.
    {
        SheetFixture b;
        b.enter({Row{"20", "100", "5", "DIRECT", ""}, Row{"20", "-100", "0"}},
                {"0.58756", "0.48613", "0.65627"});
        ASSERT_EQ(StoreDirectMedium(b.sheet, 1, {"1.5", "1.51", "1.49"}), DirectStore::Stored);
        const Design before = *b.design;
        WavelengthEntries e = WavelengthEntriesOf(*b.design);
        e.count = 2;
        EXPECT_EQ(CommitWavelengths(b.sheet, e), WavelengthCommit::NeedsThreeWavelengths);
        ASSERT_FALSE(b.messages.empty());
        EXPECT_EQ(b.messages.back(), kDirectWavelengthWarning);
        EXPECT_TRUE(*b.design == before);
    }
    // A glass its catalog does not hold: named in the message, nothing stored.
    {
        SheetFixture b;
        Singlet(b);
        b.design->SurfaceGlassNameSchott[4] = Tagged::text("N-BK77");
        const Design before = *b.design;
        WavelengthEntries e = WavelengthEntriesOf(*b.design);
        e.wavelength[0] = "0.4861";
        EXPECT_EQ(CommitWavelengths(b.sheet, e), WavelengthCommit::Failed);
        ASSERT_FALSE(b.messages.empty());
        EXPECT_NE(b.messages.back().find("N-BK77"), std::string::npos) << b.messages.back();
        EXPECT_NE(b.messages.back().find("Surface 4"), std::string::npos) << b.messages.back();
        EXPECT_TRUE(*b.design == before);
    }
}

// A stored table is a change of the design even where the commit derives
// nothing new from it (a second line leaves the first-order data as slot 1
// made them): the sheet counts it and the windows are told. The same table
// stored again changes nothing.
TEST(WavelengthCommit, CountsAsAChangeOfTheDesign) {
    SheetFixture b;
    Singlet(b);
    int told = 0;
    b.sheet.hooks.committed = [&told] { ++told; };
    const Design& d = *b.design;
    const std::uint64_t revision = b.sheet.revision();
    const double focus = d.ReferenceBfl;
    WavelengthEntries e = WavelengthEntriesOf(d);
    e.count = 2;
    e.wavelength[1] = "0.4861";
    ASSERT_EQ(CommitWavelengths(b.sheet, e), WavelengthCommit::Stored);
    ASSERT_EQ(d.ReferenceBfl, focus);
    EXPECT_EQ(b.sheet.revision(), revision + 1);
    EXPECT_EQ(told, 1);

    ASSERT_EQ(CommitWavelengths(b.sheet, WavelengthEntriesOf(d)), WavelengthCommit::Stored);
    EXPECT_EQ(b.sheet.revision(), revision + 1);
    EXPECT_EQ(told, 1);

    // A line and a weight typed with more digits than the 7 shown go
    // through the dialog untouched unchanged.
    e = WavelengthEntriesOf(d);
    e.wavelength[1] = "0.5875000596";
    e.weight[1] = "0.7000000477";
    ASSERT_EQ(CommitWavelengths(b.sheet, e), WavelengthCommit::Stored);
    ASSERT_EQ(d.Wavelength[2], std::nextafter(0.5875f, 1.0f));
    ASSERT_NE(static_cast<float>(Val(StrSingle(d.Wavelength[2]))), d.Wavelength[2]);
    const std::uint64_t before = b.sheet.revision();
    ASSERT_EQ(CommitWavelengths(b.sheet, WavelengthEntriesOf(d)), WavelengthCommit::Stored);
    EXPECT_EQ(d.Wavelength[2], std::nextafter(0.5875f, 1.0f));
    EXPECT_EQ(d.WavelengthWeight[2], std::nextafter(0.7f, 1.0f));
    EXPECT_EQ(b.sheet.revision(), before);
}

TEST(WavelengthEntries, TheDialogOpensOnTheStoredTable) {
    Design d;
    WavelengthEntries e = WavelengthEntriesOf(d);
    EXPECT_EQ(e.count, 1) << "no wavelength yet: one row";
    EXPECT_EQ(e.wavelength[0], " 0");
    EXPECT_EQ(e.weight[0], "1");
    EXPECT_EQ(e.colour[0], 0) << "no colour stored reads black";

    d.WavelengthCount = 3;
    d.Wavelength[1] = 0.5875f;
    d.Wavelength[2] = 0.4861f;
    d.Wavelength[3] = 0.6562f;
    d.WavelengthWeight[1] = 1;
    d.WavelengthWeight[2] = 0.5f;
    d.WavelengthColour[2] = Tagged::integer(Rgb(0, 0, 255));
    e = WavelengthEntriesOf(d);
    EXPECT_EQ(e.count, 3);
    EXPECT_EQ(e.wavelength[0], " .5875");
    EXPECT_EQ(e.wavelength[1], " .4861");
    EXPECT_EQ(e.wavelength[2], " .6562");
    EXPECT_EQ(e.weight[0], " 1");
    EXPECT_EQ(e.weight[1], " .5");
    EXPECT_EQ(e.weight[2], "1");
    EXPECT_EQ(e.colour[1], Rgb(0, 0, 255));
    // Rows above the count keep the dialog's own contents.
    EXPECT_EQ(e.wavelength[3], "");
    EXPECT_EQ(e.weight[3], "1");
    EXPECT_EQ(e.colour[3], kSwatchColours[3]);
}

TEST(SpectrumStrip, WavelengthsFindTheirHeightOnTheStrip) {
    const double W = 1980, H = 7110;
    const struct {
        float lambda;
        double y;
    } cases[] = {
        {0.55f, 3555},     // the middle
        {0.45f, 5646},     // H - 0.07 / 0.34 H = 5646.18
        {0.72f, 10},       // the top edge, as a single-precision value just above it
        {0.3650f, H - 10}, // below 0.38: just above the bottom edge
        {1.0139f, 10},     // above 0.72: just below the top edge
        {0.0f, H - 10},    // an unreadable field
    };
    for (const auto& c : cases) {
        const StripPoint p = SpectrumPointOf(c.lambda, W, H);
        EXPECT_EQ(p.x, 990);
        EXPECT_EQ(p.y, c.y) << c.lambda;
    }
}

TEST(SpectrumStrip, RedAtTheTopGreenInTheMiddleVioletThenBlackBelow) {
    EXPECT_EQ(SpectrumColour(0.0), Rgb(24, 0, 0));
    EXPECT_EQ(SpectrumColour(0.28), Rgb(254, 0, 0));
    EXPECT_EQ(SpectrumColour(0.71), Rgb(0, 109, 248));
    EXPECT_EQ(SpectrumColour(1.0), Rgb(0, 0, 0));
    // The middle of the strip (0.55 micrometres) is green.
    const std::int32_t mid = SpectrumColour(0.5);
    EXPECT_EQ((mid >> 8) & 0xFF, 255);
    EXPECT_LT(mid & 0xFF, 64);
    EXPECT_LT((mid >> 16) & 0xFF, 8);
}

} // namespace
} // namespace voran
