// Design files: the writer's layout, the reader of the current layout and the
// importers of the three older ones, each through a lens-data sheet and its
// commit as the program runs them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "common/number_text.h"
#include "design_file_support.h"
#include "files/design_file.h"
#include "model/direct_fit.h"
#include "model/lens_data_sheet.h"
#include "model/medium_index.h"
#include "model/sheet_fixture.h"

namespace voran {
namespace {

using test::Fixture;
using test::Lines;
using test::WithLine;

// A design file read into a sheet that the reading loads, as the program does.
struct Session : test::SheetFixture {
    // Keeps the last reading, so a test can look at its remarks after the commit. A reading that
    // throws never gets as far as the assignment, and the previous one stays here.
    LoadedDesign loaded;

    // Starts without the fixture's own load, so the design a test sees is the one its file
    // brought.
    Session() : SheetFixture({.load = false}) {}
    // Only parses: the session's design is passed in as the reader's starting point, and the
    // result reaches the sheet only through load(). The file name is set here because the reader
    // gets bytes and no path.
    LoadedDesign read(const std::string& bytes, DesignLayout layout = DesignLayout::Current) {
        LoadedDesign l = ReadDesignFile(bytes, layout, *design);
        l.design.DesignFileName = "test.vrn";
        return l;
    }
    // Reads and commits; true when the commit succeeded.
    bool load(const std::string& bytes, DesignLayout layout = DesignLayout::Current) {
        loaded = read(bytes, layout);
        return LoadIntoSheet(sheet, loaded);
    }
    // The description and the two field angles come from the sheet's text boxes and everything
    // else from the design, so a save shows the committed state only after a load that succeeded.
    std::string save() const {
        return DesignFileText(*design, sheet.Txtcaratteristiche.text(), Val(sheet.Txtangolo.text()),
                              Val(sheet.TxtangoloX.text()));
    }
    // One grid row as text, from the stop mark to the surface type: stop, half-diameter, radius,
    // thickness, medium, glass, type. Rows count from 1, like the surfaces.
    std::vector<std::string> row(int r) const {
        std::vector<std::string> out;
        for (int c = kColStop; c <= kColType; ++c)
            out.push_back(cell(r, c));
        return out;
    }
};

using Row = std::vector<std::string>;

// Thick lens in air, paraxial: focal length and back focal length.
struct ThickLens {
    double f, bfl;
};
// The lensmaker's equation with its thickness term, an independent check on the program's ray
// data. For 103.36, -103.36, 4 and 1.5168 the thin part is 0.5168 * 2 / 103.36 = 0.01 and the
// thickness takes off about 0.0000659, so f is about 100.66 and the back focal length about 99.34.
ThickLens Paraxial(double r1, double r2, double t, double n) {
    const double power = (n - 1) * (1 / r1 - 1 / r2) + (n - 1) * (n - 1) * t / (n * r1 * r2);
    const double f = 1 / power;
    return {f, f * (1 - (n - 1) * t / (n * r1))};
}

// Takes a file through reading and commit and then compares both results: first the sheet's cells
// and boxes, then the design's arrays.
TEST(DesignFile, HandWrittenSingletReadsIntoSheetAndDesign) {
    auto s = std::make_unique<Session>();
    ASSERT_TRUE(s->load(Fixture("singlet_nbk7.vrn")));
    EXPECT_TRUE(s->messages.empty());
    EXPECT_TRUE(s->loaded.remarks.empty());

    // The grid in the canonical cell texts; the last thickness is 0.
    EXPECT_EQ(s->row(1), (Row{"AS", "12", "103.36", "4", "SCHOTT", "+ N-BK7", "SPHERE"}));
    EXPECT_EQ(s->row(2), (Row{"", "12", "-103.36", "0", "AIR (Posit)", "+ 1", "SPHERE"}));
    // Row 0 comes on top of the two surface rows.
    EXPECT_EQ(s->sheet.MSFlexGrid1.rows(), 3);
    EXPECT_EQ(s->sheet.Txtcaratteristiche.text(), "Singlet N-BK7 f=100");
    EXPECT_EQ(s->sheet.txtnumsup.text(), "2");
    EXPECT_EQ(s->sheet.Txtangolo.text(), "1");
    EXPECT_EQ(s->sheet.TxtangoloX.text(), "0");
    EXPECT_EQ(s->sheet.Text1.text(), "10");
    EXPECT_EQ(s->sheet.Lblnome.text(), "test.vrn");
    EXPECT_EQ(s->sheet.Option1.value(), 1);

    const Design& d = *s->design;
    EXPECT_EQ(d.SurfaceCount, 2);
    EXPECT_EQ(d.WavelengthCount, 3);
    // The expected value is rounded to single precision. The plain double 0.48613 is a different
    // number and would not compare equal.
    EXPECT_EQ(d.Wavelength[2], 0.48613f);
    // Code 2 selects the SCHOTT catalog, so only that catalog's name counts for this surface. The
    // others keep the number 0 from their fields, which is a different value from an empty one.
    EXPECT_EQ(d.MediumSource[1], 2);
    EXPECT_EQ(d.SurfaceGlassNameSchott[1], Tagged::text("N-BK7"));
    EXPECT_EQ(d.SurfaceGlassNameChengdu[1], Tagged::integer(0));
    // The stored indices, not the catalog's.
    EXPECT_EQ(d.index(1, 1), 1.5168);
    // The first argument is the wavelength, the second the surface: surface 1 has 1.5168 at
    // 0.58756 micron, 1.52238 at 0.48613 and 1.51432 at 0.65627.
    EXPECT_EQ(d.index(2, 1), 1.52238);
    EXPECT_EQ(d.index(3, 1), 1.51432);
    EXPECT_EQ(d.index(1, 2), 1.0);
    EXPECT_EQ(d.Thickness[1], 4);
    EXPECT_EQ(d.Thickness[2], 0);
    EXPECT_EQ(d.StopSurface, 1);
    EXPECT_EQ(d.EntranceBeamRadius, 10);
    // 0 stands for an object at infinity, the state that Option1 shows in the window.
    EXPECT_EQ(d.ObjectDistance, 0);
    EXPECT_EQ(d.CurrentTemperature, 20);
    EXPECT_EQ(d.CurrentPressure, 1);
    EXPECT_TRUE(d.EnvironmentSet);
    EXPECT_EQ(s->corrections, 0);

    // First-order data of a thick biconvex lens.
    const ThickLens lens = Paraxial(103.36, -103.36, 4, 1.5168);
    EXPECT_NEAR(d.FocalLength, lens.f, 1e-5 * lens.f);
    EXPECT_NEAR(d.ReferenceBfl, lens.bfl, 1e-5 * lens.f);
    // The beam radius is 10, so the ratio is the focal length over a diameter of 20, about 5.03.
    EXPECT_NEAR(d.FocalRatio, lens.f / 20, 0.006);
}

// Write, read, write: the same bytes, and the values survive.
TEST(DesignFile, WriteReadWriteGivesTheSameBytes) {
    // The first save may differ from the hand-written fixture in its number texts, so it is not
    // compared with it. What must hold is that the saved form is stable: reading it and saving
    // again changes no byte.
    for (const char* name : {"singlet_nbk7.vrn", "everything_current.vrn"}) {
        SCOPED_TRACE(name);
        auto first = std::make_unique<Session>();
        ASSERT_TRUE(first->load(Fixture(name)));
        ASSERT_TRUE(first->messages.empty());
        const std::string written = first->save();
        auto second = std::make_unique<Session>();
        ASSERT_TRUE(second->load(written));
        EXPECT_EQ(second->save(), written);
        // Six lines for each surface and nine for the whole design: 6 * 2 + 9 = 21 for the
        // singlet. The count holds only while no quoted text contains a line break, since Lines()
        // splits there too.
        EXPECT_EQ(Lines(written).size(),
                  6u * static_cast<unsigned>(first->design->SurfaceCount) + 9u);
        // The fourth wavelength at surface 3 has an index of its own in the larger file. In the
        // singlet, with three wavelengths and two surfaces, it lies outside the used range and
        // must come back equal as well.
        EXPECT_EQ(second->design->index(4, 3), first->design->index(4, 3));
        for (int r = 1; r <= first->design->SurfaceCount; ++r)
            EXPECT_EQ(second->row(r), first->row(r)) << "row " << r;
    }
}

// One file with a catalog glass, a typed index, a negative air space, a conic, a polynomial, a
// tilt and a finite object, so that a field lost or shifted by the reader shows up in at least one
// check.
TEST(DesignFile, EveryKindOfValueSurvivesAFile) {
    auto s = std::make_unique<Session>();
    ASSERT_TRUE(s->load(Fixture("everything_current.vrn")));
    EXPECT_TRUE(s->messages.empty());
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(s->loaded.remarks.empty()) << s->loaded.remarks.front();
    const Design& d = *s->design;

    EXPECT_EQ(s->row(1), (Row{"", "20", "80", "5", "LZOS", "+ BK10", "HIGH-ORDER"}));
    EXPECT_EQ(s->row(2), (Row{"AS", "20", "-80", "2", "AIR (Posit)", "+ 1", "SPHERE"}));
    EXPECT_EQ(s->row(3), (Row{"", "18", "0", "3", "DIRECT", "1.45846", "SPHERE"}));
    // The thickness -40 stands with the medium AIR (Negat), whose index cell has its sign in
    // front.
    EXPECT_EQ(s->row(5), (Row{"", "25", "-200", "-40", "AIR (Negat)", "- 1", "CONIC"}));
    EXPECT_EQ(s->row(6), (Row{"", "5", "0", "0", "AIR (Negat)", "- 1", "OBS.SCREEN"}));
    EXPECT_EQ(d.StopSurface, 2);
    EXPECT_EQ(d.SurfaceGlassNameLzos[1], Tagged::text("BK10"));
    EXPECT_TRUE(d.SurfaceGlassNameChengdu[1].isEmpty());
    EXPECT_EQ(d.CoefA4[1], 1e-6);
    EXPECT_EQ(d.CoefA8[1], 1e-12);
    EXPECT_EQ(d.Conic[5], -1.2);
    // The cell shows a plane as 0, while the design holds kPlaneRadius for it.
    EXPECT_EQ(d.Radius[3], kPlaneRadius);
    EXPECT_EQ(d.DecenterY[3], 0.05f);
    EXPECT_EQ(d.TiltA[3], 0.001);
    EXPECT_EQ(d.TiltOrder[3], 2.0f);
    // Set because a surface is decentred and tilted.
    EXPECT_EQ(d.UncenteredFlag, 1.0f);
    EXPECT_EQ(d.index(4, 3), 1.46669);

    // A finite object shows its distance and height.
    EXPECT_EQ(s->sheet.Option2.value(), 1);
    EXPECT_EQ(s->sheet.Text2.text(), "500");
    EXPECT_EQ(s->sheet.Text3.text(), "10");
    EXPECT_EQ(d.ObjectDistance, 500);
    EXPECT_EQ(d.ObjectHeight, 10);

    // A beam of 1 or less is the design's own, not the first half-diameter.
    EXPECT_EQ(d.EntranceBeamRadius, 0.5);
    // 0 degrees is a condition like any other: kept, nothing corrected.
    EXPECT_EQ(d.CurrentTemperature, 0);
    EXPECT_EQ(d.CurrentPressure, 0.8f);
    // The ambient pair must follow the file's pair. Were it left at other conditions, indices
    // computed after the load would not match the stored ones.
    EXPECT_EQ(d.AmbientTemperature, 0) << "indices computed next hold at the file's conditions";
    EXPECT_EQ(d.AmbientPressure, 0.8f);
    EXPECT_TRUE(d.EnvironmentSet);
    EXPECT_EQ(s->corrections, 0);

    // The typed-index medium gets its four-term series back through the file's indices.
    EXPECT_EQ(s->sheet.GlassPickSurface, 3);
    // The series is fitted to four wavelengths, so it has four terms and has to pass through each
    // stored index. The fifth coefficient stays 0.
    for (int k = 1; k <= 4; ++k)
        EXPECT_NEAR(DirectSeriesIndex(d.DirectCoef[3], d.Wavelength[k]), d.index(k, 3), 1e-10);
    EXPECT_EQ(d.DirectCoef[3][5], 0.0);
}

// The design is filled by hand and given straight to the writer without a commit, because a commit
// would already drop values such as the polynomial of a CONIC surface and leave the writer nothing
// to decide.
TEST(DesignFile, WriterLayoutRules) {
    auto d = std::make_unique<Design>();
    d->SurfaceCount = 3;
    d->WavelengthCount = 3;
    d->Wavelength[1] = 0.58756f;
    // The three radii sit around the limit: 1e9 is beyond 99999999 and is written as 0, 99999999
    // itself is kept, and -1e9 is kept too, because the comparison takes the sign into account.
    d->Radius[1] = 1e9;
    d->Radius[2] = 99999999;
    d->Radius[3] = -1e9;
    // Type 2 is CONIC, so its A4 must be left out of the file. Surface 2, of type 3, gets the same
    // A4 and keeps it.
    d->SurfaceType[1] = 2;
    d->CoefA4[1] = 3e-7;
    d->SurfaceType[2] = 3;
    d->CoefA2[2] = 5;
    d->CoefA4[2] = 3e-7;
    // A half-diameter given as 0 is written as 0, while the untouched ones of surfaces 2 and 3 are
    // written as an empty field.
    d->HalfDiameter[1] = Tagged::integer(0);
    // The slot after the last surface, here 3 + 1 = 4, holds the decentre and tilt of the image
    // plane.
    d->DecenterX[4] = 0.5f;
    d->TiltOrder[4] = 2;
    const std::string text = DesignFileText(*d, "", 12.5, 0);
    const auto lines = Lines(text);
    // Three heading lines come first, then six for each surface. Surface i therefore starts at
    // lines[3 + 6 * (i - 1)], which gives the 3, 9 and 15 used below, and the image tilt line
    // follows at 3 + 18 = 21.
    ASSERT_EQ(lines.size(), 6u * 3 + 9);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(lines[0], "\"No description\"");
    EXPECT_EQ(lines[1], "3,3,12.5,0");
    // All six wavelength slots are written whatever the count is, the unused ones as 0.
    EXPECT_EQ(lines[2], "0.58756,0,0,0,0,0");
    EXPECT_EQ(lines[3], "0,0,0") << "a radius beyond 99999999 is a plane";
    EXPECT_EQ(lines[9], ",99999999,0") << "a half-diameter never given stays empty";
    EXPECT_EQ(lines[15], ",-1000000000,0");
    // The medium code is followed by one field for each of seven catalogs, so the line has eight
    // fields even when no name was set.
    EXPECT_EQ(lines[4], "0,,,,,,,") << "glass names never set are written as nothing";
    EXPECT_EQ(lines[7], "0,0,0,0") << "a CONIC surface has no polynomial terms";
    EXPECT_EQ(lines[13], "0,3E-07,0,0") << "A2 is never written";
    // The Y decentre comes before the X decentre on this line, and the tilt order comes last.
    EXPECT_EQ(lines[21], "0,0.5,0,0,2") << "the image tilt line";
    EXPECT_EQ(lines[25], "0,0");
    EXPECT_EQ(lines[26], "0,0");
    EXPECT_EQ(d->Radius[1], 1e9) << "writing changes nothing in the design";

    // A description keeps blanks and line breaks, but no double quote.
    bool replaced = false;
    EXPECT_EQ(FileDescription("  ", &replaced), "  ");
    EXPECT_FALSE(replaced);
    EXPECT_EQ(FileDescription("8\" f/4\r\nsecond line", &replaced), "8' f/4\r\nsecond line");
    EXPECT_TRUE(replaced);
    // DesignFileText also replaces double quotes itself, so a caller that skips FileDescription
    // cannot end the quoted description early.
    EXPECT_EQ(Lines(DesignFileText(*d, "a \"b\"", 0, 0))[0], "\"a 'b'\"");

    // 100 is the largest surface count, and the image plane then uses slot 101. The file has 6 *
    // 100 + 9 = 609 lines, with the image tilt line at index 3 + 600 = 603.
    d->SurfaceCount = 100;
    d->DecenterY[101] = 1.25f;
    const auto full = Lines(DesignFileText(*d, "x", 0, 0));
    ASSERT_EQ(full.size(), 609u);
    EXPECT_EQ(full[603], "1.25,0,0,0,0");
}

// Older files name a glass by its number in the catalog. A known number becomes the glass name;
// anything else is kept and reported, so the surface never loses its medium without a word.
TEST(DesignFile, OldGlassCodesInTheCurrentLayout) {
    const std::string singlet = Fixture("singlet_nbk7.vrn");
    struct Case {
        const char* mediumLine;
        const char* cell;
        Tagged stored;
        bool remark;
    };
    // The tag decides. The bare 15 is looked up and becomes BALKN3, but the quoted "15" is a name
    // already and is kept with a remark. Of the unknown numbers, 250 turns into text while 1001
    // stays a number.
    const Case cases[] = {
        {"2,15,0,0,0,0,0,0", "+ BALKN3", Tagged::text("BALKN3"), false},
        {"2,\"15\",0,0,0,0,0,0", "+ 15", Tagged::text("15"), true},
        {"2,1001,0,0,0,0,0,0", "+ 1001", Tagged::integer(1001), true},
        {"2,250,0,0,0,0,0,0", "+ 250", Tagged::text("250"), true},
        {"3,5,1,0,0,0,0,0", "+ S-BAH10", Tagged::text("S-BAH10"), false},
    };
    for (const Case& c : cases) {
        auto s = std::make_unique<Session>();
        ASSERT_TRUE(s->load(WithLine(singlet, 5, c.mediumLine))) << c.mediumLine;
        EXPECT_EQ(s->cell(1, kColGlass), c.cell);
        // The medium code picks the catalog whose name is checked, so the case with code 3 looks
        // at the OHARA name and not at the 5 in the SCHOTT field.
        const int code = s->design->MediumSource[1];
        EXPECT_EQ(s->design->glassNames(code)[1], c.stored) << c.mediumLine;
        EXPECT_EQ(s->loaded.remarks.size(), c.remark ? 1u : 0u) << c.mediumLine;
    }
    // Only the surface's own catalog is translated.
    auto s = std::make_unique<Session>();
    ASSERT_TRUE(s->load(WithLine(singlet, 5, "3,5,1,0,0,0,0,0")));
    EXPECT_EQ(s->design->SurfaceGlassNameSchott[1], Tagged::integer(5));

    auto unknown = std::make_unique<Session>();
    // The remark names the surface, the catalog and the code, since the sheet shows only "+ 250".
    ASSERT_TRUE(unknown->load(WithLine(singlet, 5, "2,250,0,0,0,0,0,0")));
    EXPECT_EQ(unknown->loaded.remarks[0],
              "Surface 1: the old SCHOTT glass code 250 is unknown; it is kept as the glass name "
              "\"250\".");
}

TEST(DesignFile, MediumLinesOfThreeFieldsAreTheOlderVariant) {
    std::string text = Fixture("singlet_nbk7.vrn");
    // Both medium lines, the file's fifth and eleventh, are shortened to the code and two names.
    // SCHOTT number 36 is BK7, and the catalogs that have no field get the number 0.
    text = WithLine(WithLine(text, 5, "2,36,0"), 11, "0,0,0");
    auto s = std::make_unique<Session>();
    ASSERT_TRUE(s->load(text));
    EXPECT_EQ(s->cell(1, kColGlass), "+ BK7");
    EXPECT_EQ(s->design->SurfaceGlassNameLzos[1], Tagged::integer(0));
    // The beam stands on a line after the last medium line, so the right value shows that the
    // reader did not lose its place over the shorter lines.
    EXPECT_EQ(s->design->EntranceBeamRadius, 10);

    // Counted as items: a quoted comma or line break in a name is no field.
    text = WithLine(Fixture("singlet_nbk7.vrn"), 5, "2,\"N-BK7\",\"a,b\r\nc\",0,0,0,0,0");
    // The break inside the quotes gives the file one more physical line than 6 * 2 + 9. The reader
    // must go by items, and the save that follows must quote the name again to read back the same.
    ASSERT_TRUE(s->load(text));
    EXPECT_EQ(s->design->SurfaceGlassNameOhara[1], Tagged::text("a,b\r\nc"));
    EXPECT_EQ(s->design->SurfaceGlassNameCorning[1], Tagged::integer(0));
    const std::string saved = s->save();
    ASSERT_TRUE(s->load(saved));
    EXPECT_EQ(s->save(), saved);

    // A file of the 5.1 layout runs out of lines after its image tilt line.
    EXPECT_THROW(s->read(Fixture("doublet_v51.vrn")), DesignFileError);
}

TEST(DesignFile, LastSurfaceThicknessAndStopRules) {
    const std::string singlet = Fixture("singlet_nbk7.vrn");
    auto s = std::make_unique<Session>();
    // An object beyond 1E+08 mm is at infinity, in the window as in the design.
    ASSERT_TRUE(s->load(WithLine(singlet, 17, "2E+08,5")));
    EXPECT_EQ(s->sheet.Option1.value(), 1);
    EXPECT_EQ(s->sheet.Txtangolo.text(), "1");
    EXPECT_EQ(s->design->ObjectDistance, 0);

    // The second field of this line is the beam radius. It is kept at 10 here so that only the
    // stop changes.
    ASSERT_TRUE(s->load(WithLine(singlet, 18, "0,10")));
    EXPECT_EQ(s->cell(1, kColStop), "AS");
    EXPECT_EQ(s->design->StopSurface, 1) << "stop 0 is the first surface";

    // A beam of 0 means that none was given, so the first half-diameter, 12, takes its place. Any
    // positive value, even 0.5, is used as it is.
    ASSERT_TRUE(s->load(WithLine(singlet, 18, "2,0")));
    EXPECT_EQ(s->cell(1, kColStop), "");
    EXPECT_EQ(s->cell(2, kColStop), "AS");
    EXPECT_EQ(s->design->StopSurface, 2);
    EXPECT_EQ(s->design->EntranceBeamRadius, 12) << "no beam given: the first half-diameter";
}

TEST(DesignFile, RefusesFilesItCannotReadWhole) {
    // The cuts below stop at size - 3, because a file that lacks nothing but its last CR LF is not
    // required to fail.
    const std::string singlet = Fixture("singlet_nbk7.vrn");
    // Every cut short of the last line end.
    for (std::size_t size = 0; size + 2 < singlet.size(); ++size)
        EXPECT_THROW(ReadDesignFile(singlet.substr(0, size), DesignLayout::Current, Design()),
                     DesignFileError)
            << "cut at byte " << size;

    struct Case {
        int line;
        const char* text;
        const char* why;
    };
    // Each message gives the line as counted from 1 in the file. The order of the checks shows in
    // the counts: 500 is a readable number and fails the range of 1 to 100, while 70000 is already
    // refused when the number itself is read.
    const Case cases[] = {
        {2, "500,3,1,0", "line 2: the file gives 500 surfaces; a design has 1 to 100"},
        {2, "0,3,1,0", "line 2: the file gives 0 surfaces; a design has 1 to 100"},
        {2, "-3,3,1,0", "line 2: the file gives -3 surfaces; a design has 1 to 100"},
        {2, "2,9,1,0", "line 2: the file gives 9 wavelengths; a design has 1 to 6"},
        {2, "2,0,1,0", "line 2: the file gives 0 wavelengths; a design has 1 to 6"},
        {2, "70000,3,1,0", "line 2: surface count: \"70000\" is out of range"},
        {2, "2,3,\"one\",0", "line 2: half-field angle: text \"one\" where a number belongs"},
        {18, "3,10", "line 18: the stop surface 3 is not one of the design's surfaces"},
        {18, "-1,10", "line 18: the stop surface -1 is not one of the design's surfaces"},
        {4, "12,abc,4", "line 4: radius: \"abc\" is no number"},
        {5, "\"SCHOTT\",\"N-BK7\",0,0,0,0,0,0",
         "line 5: medium code: text \"SCHOTT\" where a number belongs"},
        {6, "1.5168,1.52238,1.51432,0,\"n\",0", "line 6: index: text \"n\" where a number belongs"},
        {7, "1,1E+999", "line 7: conic constant: \"1E+999\" is too large"},
    };
    for (const Case& c : cases) {
        // A try block instead of EXPECT_THROW, because the message is compared too. ADD_FAILURE
        // does not leave the test, so the remaining cases still run.
        try {
            ReadDesignFile(WithLine(singlet, c.line, c.text), DesignLayout::Current, Design());
            ADD_FAILURE() << c.text << " was read";
        } catch (const DesignFileError& e) {
            EXPECT_EQ(std::string(e.what()), c.why) << c.text;
        }
    }

    // Bytes that are no design file at all.
    std::mt19937 random(7);
    // Drawn as int, since the standard distribution does not allow character types, and cast to
    // char below. The seed is fixed, so a failure comes back on the next run.
    std::uniform_int_distribution<int> byte(0, 255);
    std::string garbage;
    for (int i = 0; i < 4000; ++i)
        garbage += static_cast<char>(byte(random));
    // Each layout has reading steps of its own, so each has to end in a DesignFileError and not in
    // another exception or a crash.
    for (DesignLayout layout :
         {DesignLayout::Current, DesignLayout::V51, DesignLayout::V40, DesignLayout::V35}) {
        EXPECT_THROW(ReadDesignFile(garbage, layout, Design()), DesignFileError);
        EXPECT_THROW(ReadDesignFile("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", layout, Design()),
                     DesignFileError);
    }
}

// Typed indices whose lines were made equal after they were typed come back
// as the file holds them and go on giving them: the refit takes each line
// once, so its series passes through every stored index (one line left gives
// a constant index). Only a line given two indices, which only an edited file
// holds, has no series: the reader names the surface and the lines, and the
// stored indices stand for the medium until it is typed again; nothing turns
// it into an index of 0.
TEST(DesignFile, TypedIndicesThatCannotBeFittedAreKeptAndReported) {
    // Medium code 4 makes surface 1 a typed-index medium. Its index line, the file's sixth, then
    // takes the place of a catalog glass.
    const std::string singlet = WithLine(Fixture("singlet_nbk7.vrn"), 5, "4,0,0,0,0,0,0,0");
    struct Case {
        const char* counts;
        const char* lines;
        const char* indices;
        int terms; // of the refitted series
    };
    // The number of terms is the number of different wavelengths: 0.58756 three times gives 1, and
    // four lines of which the second and fourth are equal give 3. Equal lines have equal indices
    // here, so nothing contradicts the fit.
    const Case repeated[] = {
        {"2,3,1,0", "0.58756,0.58756,0.58756,0,0,0", "1.5168,1.5168,1.5168,0,0,0", 1},
        {"2,3,1,0", "0.58756,0.48613,0.58756,0,0,0", "1.5168,1.52238,1.5168,0,0,0", 2},
        {"2,4,1,0", "0.48613,0.58756,0.65627,0.58756,0,0", "1.52238,1.5168,1.51432,1.5168,0,0", 3},
        {"2,3,1,0", "0.58756,0.48613,0.65627,0,0,0", "1.5168,1.52238,1.51432,0,0,0", 3},
    };
    auto s = std::make_unique<Session>();
    for (const Case& c : repeated) {
        SCOPED_TRACE(c.lines);
        const std::string text =
            WithLine(WithLine(WithLine(singlet, 2, c.counts), 3, c.lines), 6, c.indices);
        ASSERT_TRUE(s->load(text));
        EXPECT_TRUE(s->loaded.remarks.empty());
        Design& d = *s->design;
        ASSERT_TRUE(HasDirectSeries(d, 1));
        for (int j = 1; j <= 6; ++j)
            EXPECT_EQ(d.DirectCoef[1][j] != 0, j <= c.terms) << "term " << j;
        // Copied before the evaluation, which writes the indices anew. The comparison is exact and
        // runs over all six slots, so unused ones must keep their value as well.
        const Design stored = d;
        EvalDirectFit(d, 1); // a wavelength change evaluates the series at the lines again
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(d.index(k, 1), stored.index(k, 1)) << "line " << k;
    }

    // Line 1 twice, with two indices.
    const std::string twoIndices =
        WithLine(singlet, 3, "0.58756,0.58756,0.65627,0,0,0"); // indices 1.5168, 1.52238
    // The commit still succeeds: a contradiction in the indices is a remark, not an error, and the
    // user gets the file's design.
    ASSERT_TRUE(s->load(twoIndices));
    ASSERT_EQ(s->loaded.remarks.size(), 1u);
    EXPECT_EQ(s->loaded.remarks[0],
              "Surface 1: its indices at lines 1 and 2, both 0.58756 micron, differ: no "
              "dispersion series passes through them. The indices of the file are kept until the "
              "medium is typed again.");
    Design& d = *s->design;
    EXPECT_EQ(s->cell(1, kColGlass), "1.5168");
    EXPECT_FALSE(HasDirectSeries(d, 1));
    // Compares the whole design, not just the indices: without a series, an evaluation must leave
    // every field alone.
    const Design stored = d;
    EvalDirectFit(d, 1);
    EXPECT_TRUE(d == stored) << "the stored indices stand";
    // Without a series an index can only be looked up. 0.65627 is one of the file's lines and
    // gives its stored value, while 0.5 is none and throws instead of returning 0.
    EXPECT_EQ(MediumIndexAt(d, 1, 0.65627f), 1.51432);
    EXPECT_THROW(MediumIndexAt(d, 1, 0.5f), InputError) << "no index where none is held";
    // A line moved keeps no index of its slot's: it has the one held at its
    // new line, or none; and it may not take its own index away from the line
    // it was held for.
    Design moved = stored;
    // The old wavelengths passed as the third argument tell which line each stored index was held
    // for. Nothing is held at 1.0139, so the move is refused.
    moved.Wavelength[2] = 1.0139f;
    EXPECT_THROW(DirectSlotValues(moved, 1, stored.Wavelength), InputError);
    moved.Wavelength[2] = 0.65627f;
    EXPECT_THROW(DirectSlotValues(moved, 1, stored.Wavelength), InputError)
        << "line 2's index at 0.58756 would be lost";
    // A fourth line is added at a wavelength with no stored index. The evaluation must throw
    // before it changes any slot, so index 4 stays 0 and index 1 keeps 1.5168.
    d.WavelengthCount = 4;
    d.Wavelength[4] = 0.5f;
    EXPECT_THROW(EvalDirectFit(d, 1), InputError);
    EXPECT_TRUE(d.index(4, 1) == 0 && d.index(1, 1) == 1.5168) << "nothing written";

    // One or two wavelengths fit as many terms.
    ASSERT_TRUE(s->load(WithLine(singlet, 2, "2,2,1,0")));
    EXPECT_TRUE(s->loaded.remarks.empty());
    EXPECT_NEAR(DirectSeriesIndex(s->design->DirectCoef[1], s->design->Wavelength[2]), 1.52238,
                1e-12);
    // The count of 2 leaves the third wavelength and index of the file out of the fit, so the
    // third coefficient is 0.
    EXPECT_EQ(s->design->DirectCoef[1][3], 0.0);
}

// ---------------------------------------------------------------- older layouts

TEST(DesignFile, ImportsTheLayoutBefore35) {
    auto s = std::make_unique<Session>();
    // Values that the import must not take over from the design open before it. After the load the
    // stop is surface 1 and the temperature 20.
    s->design->StopSurface = 5;
    s->design->CurrentTemperature = 5;
    ASSERT_TRUE(s->load(Fixture("doublet_v35.vrn"), DesignLayout::V35));
    EXPECT_TRUE(s->messages.empty());
    EXPECT_TRUE(s->loaded.remarks.empty());
    const Design& d = *s->design;
    EXPECT_EQ(s->row(1), (Row{"AS", "20", "61.07", "6", "SCHOTT", "+ BK7", "SPHERE"}));
    EXPECT_EQ(s->row(2), (Row{"", "20", "-44.14", "2.5", "OHARA", "+ S-TIM2", "SPHERE"}));
    EXPECT_EQ(s->row(4), (Row{"", "15", "0", "3", "DIRECT", "1.45846", "SPHERE"}));
    EXPECT_EQ(s->row(5), (Row{"", "15", "0", "0", "AIR (Posit)", "+ 1", "SPHERE"}));
    EXPECT_EQ(d.SurfaceGlassNameSchott[1], Tagged::text("BK7"));
    // The glass of surface 1 comes from SCHOTT, so its OHARA entry is the number 0, just as in a
    // file of the current layout.
    EXPECT_EQ(d.SurfaceGlassNameOhara[1], Tagged::integer(0));
    EXPECT_EQ(s->sheet.Txtangolo.text(), "0.5");
    EXPECT_EQ(s->sheet.TxtangoloX.text(), "0");
    EXPECT_EQ(s->sheet.Check2.value(), 0);
    EXPECT_EQ(s->sheet.Text1.text(), "20");
    // The beam equals the half-diameter of the first surface, 20.
    EXPECT_EQ(d.EntranceBeamRadius, 20);
    EXPECT_EQ(d.StopSurface, 1);
    EXPECT_EQ(d.CurrentTemperature, 20);
    EXPECT_EQ(d.TiltOrder[3], 0.0f);
    EXPECT_EQ(d.Thickness[5], 0);
    // The typed index of surface 4 gets a series through its three wavelengths, as a typed medium
    // does in the current layout.
    for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(DirectSeriesIndex(d.DirectCoef[4], d.Wavelength[k]), d.index(k, 4), 1e-10);
    // A positive focal length near 100 mm for this achromat.
    EXPECT_GT(d.FocalLength, 90);
    // A wide band on purpose: it catches a wrong sign or a misplaced radius, while the exact
    // values are checked above.
    EXPECT_LT(d.FocalLength, 110);
}

TEST(DesignFile, ImportsTheLayout40To50) {
    auto s = std::make_unique<Session>();
    ASSERT_TRUE(s->load(Fixture("decentred_v40.vrn"), DesignLayout::V40));
    const Design& d = *s->design;
    // An unknown glass number is treated as in the current layout: the import goes on, and the one
    // remark says which surface needs attention.
    ASSERT_EQ(s->loaded.remarks.size(), 1u);
    EXPECT_EQ(s->loaded.remarks[0],
              "Surface 1: the old SCHOTT glass code 250 is unknown; it is kept as the glass name "
              "\"250\".");
    EXPECT_EQ(s->row(1), (Row{"AS", "25", "100", "6", "SCHOTT", "+ 250", "SPHERE"}));
    EXPECT_EQ(d.SurfaceGlassNameSchott[1], Tagged::text("250"));
    EXPECT_EQ(d.WavelengthCount, 1);
    EXPECT_EQ(d.DecenterY[1], 0.1f);
    EXPECT_EQ(d.TiltOrder[1], 1.0f);
    // The flag follows from the decentre of surface 1.
    EXPECT_EQ(d.UncenteredFlag, 1.0f);
    EXPECT_EQ(s->sheet.Txtangolo.text(), "2");
    EXPECT_EQ(s->sheet.TxtangoloX.text(), "0");
    EXPECT_EQ(d.EntranceBeamRadius, 25);
    EXPECT_EQ(d.Thickness[3], 0);
}

TEST(DesignFile, ImportsTheLayout51To61) {
    auto s = std::make_unique<Session>();
    // This file is refused when read as the current layout, so the caller has to name the right
    // one.
    ASSERT_TRUE(s->load(Fixture("doublet_v51.vrn"), DesignLayout::V51));
    EXPECT_TRUE(s->loaded.remarks.empty());
    const Design& d = *s->design;
    EXPECT_EQ(s->row(1), (Row{"AS", "30", "150", "7", "OHARA", "+ S-BAH10", "SPHERE"}));
    EXPECT_EQ(s->row(2), (Row{"", "30", "-150", "5", "SCHOTT", "+ BK7", "CONIC"}));
    EXPECT_EQ(s->row(3), (Row{"", "30", "0", "0", "AIR (Posit)", "+ 1", "SPHERE"}));
    EXPECT_EQ(d.CoefA4[2], 0.0) << "a CONIC surface loses its polynomial at the commit";
    // Only the polynomial is dropped. The conic constant belongs to the surface type and stays.
    EXPECT_EQ(d.Conic[2], -0.5);
    EXPECT_EQ(s->sheet.Txtangolo.text(), "0.5");
    EXPECT_EQ(s->sheet.TxtangoloX.text(), "0.25");
    EXPECT_EQ(s->sheet.Check2.value(), 1) << "the X angle in force, shown ticked";
    EXPECT_TRUE(s->sheet.TxtangoloX.enabled());
    EXPECT_EQ(d.DecenterX[4], 0.05f) << "the image plane's tilt line";
    EXPECT_EQ(d.StopSurface, 1);
    EXPECT_EQ(d.EntranceBeamRadius, 30);
}

// An imported design saved in the current layout reads back as it was.
TEST(DesignFile, ImportedDesignsSaveInTheCurrentLayout) {
    const std::pair<const char*, DesignLayout> files[] = {
        {"doublet_v35.vrn", DesignLayout::V35},
        {"decentred_v40.vrn", DesignLayout::V40},
        {"doublet_v51.vrn", DesignLayout::V51},
    };
    // Glass numbers have become names by the time of the save, so the second reading needs neither
    // the old layout nor its importer.
    for (const auto& [name, layout] : files) {
        auto imported = std::make_unique<Session>();
        ASSERT_TRUE(imported->load(Fixture(name), layout)) << name;
        const std::string written = imported->save();
        auto reread = std::make_unique<Session>();
        ASSERT_TRUE(reread->load(written)) << name;
        EXPECT_EQ(reread->save(), written) << name;
        // Compared exactly, not within a tolerance: the written numbers must give back the same
        // values, or the focal length computed at the second commit would drift.
        EXPECT_EQ(reread->design->FocalLength, imported->design->FocalLength) << name;
    }
}

} // namespace
} // namespace voran
