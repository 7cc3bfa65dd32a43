#include "model/lens_data_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/number_text.h"
#include "model/insert_delete.h"
#include "opened_example.h"
#include "sheet_fixture.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::SheetFixture;

// The f/5 spherical mirror of 1000 mm radius, 100 mm aperture, typed in.
void F5Mirror(SheetFixture& b) {
    b.design->Wavelength[1] = 0.54607f;
    b.design->WavelengthCount = 1;
    b.sheet.txtnumsup.setText("1");
    b.row(1, "50", "-1000", "0", "AIR (Negat)", "-1");
    b.sheet.Text1.setText("50");
}

TEST(LensDataSheet, LoadsWithOneStopRowAndTheButtonsDisabled) {
    SheetFixture b;
    EXPECT_EQ(b.design->SurfaceCount, 1);
    EXPECT_EQ(b.grid().rows(), 2);
    EXPECT_EQ(b.grid().cols(), 8);
    EXPECT_EQ(b.grid().text(1, kColStop), "AS");
    EXPECT_EQ(b.grid().text(1, kColSurface), "1 ");
    EXPECT_EQ(b.grid().text(0, kColThickness), " Thickness");
    EXPECT_EQ(b.grid().text(0, kColMedium), "  MEDIUM");
    // Widened from 900 so that its bold header is not cut (as are the number
    // and stop columns); the columns still fit the grid's width (8730 twips).
    EXPECT_EQ(b.grid().colWidth(kColHalfDiameter), 1140);
    int total = 0;
    for (int c = 0; c < kGridColumns; ++c)
        total += b.grid().colWidth(c);
    EXPECT_LE(total, 8730 - 30);
    EXPECT_EQ(b.grid().rowHeight(0), 480);
    EXPECT_EQ(b.grid().rowHeight(1), 298);
    EXPECT_EQ(b.grid().style(0, 3).back, kHeaderBack);
    EXPECT_TRUE(b.grid().style(1, kColSurface).bold);
    EXPECT_EQ(b.grid().style(1, kColGlass).back, kGlassCellBack);
    EXPECT_EQ(b.sheet.GridHeight, 840);
    EXPECT_EQ(b.sheet.Text1.text(), "1");
    EXPECT_FALSE(b.sheet.cmdupdate.enabled());
    EXPECT_FALSE(b.sheet.CmdWLSel.enabled());
    EXPECT_FALSE(b.sheet.TxtangoloX.enabled());
    EXPECT_EQ(b.sheet.Option1.value(), 1);
    EXPECT_EQ(b.sheet.Check1.value(), 1);
    EXPECT_EQ(b.design->CurrentTemperature, 20.0f);
    EXPECT_EQ(b.design->AmbientPressure, 1.0f);
    EXPECT_EQ(b.design->StopSurface, 0);
}

TEST(LensDataSheet, SurfaceCountRule) {
    struct Case {
        const char* text;
        int count;
        int gridHeight;
    } cases[] = {{"-5", 5, 2040},  {"2.5", 2, 1140},   {"3.5", 4, 1740},     {"12", 12, 4140},
                 {"13", 13, 4400}, {"100", 100, 4400}, {"100.5", 100, 4400}, {"1", 1, 840}};
    for (const auto& c : cases) {
        SheetFixture b;
        b.sheet.txtnumsup.setText(c.text);
        EXPECT_EQ(b.design->SurfaceCount, c.count) << c.text;
        EXPECT_EQ(b.grid().rows(), c.count + 1) << c.text;
        EXPECT_EQ(b.sheet.GridHeight, c.gridHeight) << c.text;
        EXPECT_TRUE(b.sheet.cmdupdate.enabled());
        EXPECT_TRUE(b.sheet.CmdWLSel.enabled());
        EXPECT_TRUE(b.messages.empty());
    }
    for (const char* bad : {"100.6", "101", "0", "0.4", "abc", "40000", "1e999"}) {
        SheetFixture b;
        b.sheet.txtnumsup.setText("3");
        b.grid().setText(2, kColRadius, "55");
        b.sheet.txtnumsup.setText(bad);
        EXPECT_EQ(b.design->SurfaceCount, 0) << bad;
        EXPECT_EQ(b.grid().rows(), 4) << bad;
        EXPECT_EQ(b.grid().text(2, kColRadius), "55");
        EXPECT_FALSE(b.sheet.cmdupdate.enabled());
        ASSERT_EQ(b.messages.size(), 1u) << bad;
        EXPECT_EQ(b.messages[0], "Input Error");
    }
    SheetFixture b;
    b.sheet.txtnumsup.setText("");
    EXPECT_TRUE(b.messages.empty()) << "an unchanged text is no change";
}

TEST(LensDataSheet, RowsKeepTheirTextsWhenTheCountChanges) {
    SheetFixture b;
    b.sheet.txtnumsup.setText("3");
    for (int r = 1; r <= 3; ++r)
        b.grid().setText(r, kColRadius, std::to_string(r * 10));
    b.sheet.txtnumsup.setText("5");
    EXPECT_EQ(b.grid().text(3, kColRadius), "30");
    EXPECT_EQ(b.grid().text(4, kColRadius), "");
    EXPECT_EQ(b.grid().text(5, kColSurface), "5 ");
    b.sheet.txtnumsup.setText("2");
    EXPECT_EQ(b.grid().rows(), 3);
    b.sheet.txtnumsup.setText("3");
    EXPECT_EQ(b.grid().text(3, kColRadius), "") << "a dropped row comes back empty";
}

TEST(LensDataSheet, ObjectOptionsAndFieldChecks) {
    SheetFixture b;
    F5Mirror(b);
    b.sheet.Check2.setValue(1);
    EXPECT_TRUE(b.sheet.TxtangoloX.enabled());
    EXPECT_EQ(b.sheet.Label7.foreColour(), kBlack);
    b.sheet.TxtangoloX.setText("0.5");

    b.sheet.chooseFinite();
    EXPECT_EQ(b.sheet.Check2.value(), 0);
    EXPECT_EQ(b.sheet.Label7.foreColour(), kGrey);
    EXPECT_EQ(b.sheet.Txtangolo.text(), "0");
    EXPECT_EQ(b.sheet.TxtangoloX.text(), "0");
    EXPECT_FALSE(b.sheet.Txtangolo.enabled());
    EXPECT_FALSE(b.sheet.TxtangoloX.enabled());
    EXPECT_FALSE(b.sheet.Check1.enabled());
    EXPECT_TRUE(b.sheet.Text2.enabled());
    EXPECT_EQ(b.sheet.Label8.foreColour(), kBlack);
    EXPECT_EQ(b.sheet.Label15.text(), "Image NA");
    EXPECT_EQ(b.sheet.Lblrappfoc.text(), "");
    EXPECT_EQ(b.enables, 0) << "choosing Finite commits nothing";

    b.sheet.Text2.setText("2500");
    b.sheet.chooseInfinity();
    EXPECT_TRUE(b.sheet.Txtangolo.enabled());
    EXPECT_TRUE(b.sheet.TxtangoloX.enabled()) << "enabled even while X is cleared";
    EXPECT_EQ(b.sheet.Text2.text(), "0");
    EXPECT_FALSE(b.sheet.Text2.enabled());
    EXPECT_EQ(b.enables, 1) << "choosing Infinity commits";
    EXPECT_EQ(b.design->ObjectDistance, 0.0);
    EXPECT_EQ(b.sheet.Label15.text(), "Apert. Ratio");

    b.sheet.Txtangolo.setText("2");
    b.sheet.Check1.setValue(0);
    EXPECT_EQ(b.sheet.Txtangolo.text(), "0");
    EXPECT_TRUE(b.sheet.Txtangolo.enabled());
}

TEST(LensDataSheet, KeyFilters) {
    SheetFixture b;
    for (int code : {8, 45, 46, 47, 48, 57})
        EXPECT_TRUE(b.sheet.Txtangolo_KeyPress(code));
    EXPECT_TRUE(b.messages.empty());
    for (int code : {97, 44, 32, 13})
        EXPECT_FALSE(b.sheet.TxtangoloX_KeyPress(code));
    EXPECT_EQ(b.messages, std::vector<std::string>(4, " Invalid entry"));
    EXPECT_TRUE(b.sheet.Txtcaratteristiche_KeyPress('a'));
    EXPECT_FALSE(b.sheet.Txtcaratteristiche_KeyPress('"'));
    // The grid's editor takes Backspace, the codes 45 to 57 and the
    // exponent's keys, and drops every other key; its window tells the
    // dropped ones, naming the cell.
    for (int code : {'x', ',', ' ', 'd'})
        EXPECT_FALSE(b.sheet.txtDataEntry_KeyPress(code)) << char(code);
    for (int code : {8, 45, 46, 47, 48, 57, int('e'), int('E'), int('+')})
        EXPECT_TRUE(b.sheet.txtDataEntry_KeyPress(code)) << char(code);
    EXPECT_EQ(b.messages.size(), 5u);
}

TEST(LensDataSheet, CommitsTheF5MirrorAsWorkedOut) {
    SheetFixture b;
    F5Mirror(b);
    b.sheet.cmdupdate_Click();
    ASSERT_TRUE(b.messages.empty()) << b.messages[0];
    const Design& d = *b.design;
    EXPECT_NEAR(d.ReferenceBfl, -500, 1e-6);
    EXPECT_NEAR(d.FocalLength, -500, 1e-6);
    EXPECT_EQ(d.FocalRatio, 5.0);
    EXPECT_EQ(d.AiryDiameter, 0.0067);
    EXPECT_EQ(d.AiryRadius, 0.0034);
    EXPECT_EQ(d.EntrancePupilPos, 0.0);
    EXPECT_EQ(d.EntranceBeamDiameter, 100.0);
    EXPECT_EQ(d.Radius[1], -1000.0);
    EXPECT_EQ(d.SurfaceIndexWL1[1], -1.0);
    EXPECT_EQ(b.sheet.Lblbfl.text(), "-500");
    EXPECT_EQ(b.sheet.Lblfocale.text(), "-500");
    EXPECT_EQ(b.sheet.Lblrappfoc.text(), " 5");
    EXPECT_EQ(b.sheet.LblImage.text(), " 0");
    EXPECT_EQ(b.sheet.Label15.text(), "Apert. Ratio");
    EXPECT_EQ(b.enables, 1);
    EXPECT_FALSE(b.sheet.Label4.visible());
}

TEST(LensDataSheet, CommitReadsTheCellsLikeBasic) {
    struct Case {
        const char* text;
        double radius;
    } cases[] = {{"0", kPlaneRadius}, {"", kPlaneRadius}, {"1 000", 1000},
                 {" -.5", -0.5},      {"1E+03", 1000},    {"12.5", 12.5}};
    for (const auto& c : cases) {
        SheetFixture b;
        F5Mirror(b);
        b.grid().setText(1, kColRadius, c.text);
        b.sheet.cmdupdate_Click();
        EXPECT_EQ(b.design->Radius[1], c.radius) << c.text;
        EXPECT_TRUE(b.messages.empty()) << c.text;
    }
}

// A refused commit says so, then where and why.
std::string Refused(const std::string& why) { return " Data Input ERROR ! \n" + why; }

// Every refusal of the commit names the cell or box to mend and why, after
// the message every refusal starts with. A ray the first-order figures
// cannot trace names the surface it fails at and the cells that bring it
// there; a number typed too large is one of them.
TEST(LensDataSheet, EveryRefusalNamesItsCellAndWhy) {
    enum class Where { Cell, Beam, Angle };
    struct Edit {
        Where where;
        int row, col;
        const char* text;
    };
    struct Case {
        std::vector<Edit> edits;
        const char* why;
    };
    const Case cases[] = {
        {{{Where::Cell, 1, kColThickness, "abc"}}, "Surface 1, Thickness: 'abc' is not a number"},
        {{{Where::Cell, 4, kColRadius, "1,5"}}, "Surface 4, Radius: '1,5' is not a number"},
        {{{Where::Angle, 0, 0, "x"}}, "Y half-field angle: 'x' is not a number"},
        {{{Where::Cell, 2, kColThickness, "1e30"}},
         "Surface 3: the paraxial ray misses the surface (see Surface 3, Radius and Surface 2, "
         "Thickness)"},
        {{{Where::Cell, 2, kColThickness, "1e2"}},
         "Surface 3: the full-field chief ray misses the surface (see Surface 3, Radius and "
         "Surface 2, Thickness)"},
        {{{Where::Cell, 2, kColGlass, "0"}},
         "Surface 2, Index: the index after the surface is 0 at the first wavelength"},
        {{{Where::Cell, 1, kColHalfDiameter, "0"}, {Where::Beam, 0, 0, "0"}},
         "Entrance beam half-diameter: 0, as is Surface 1, Half-diameter, so the beam has no "
         "focal ratio"},
    };
    for (const Case& c : cases) {
        SheetFixture b;
        // The Cooke triplet over a field of 20 degrees.
        ASSERT_TRUE(b.load(*test::CookeTriplet(), "5", "20"));
        for (const Edit& e : c.edits) {
            switch (e.where) {
            case Where::Cell: b.grid().setText(e.row, e.col, e.text); break;
            case Where::Beam: b.sheet.Text1.setText(e.text); break;
            case Where::Angle: b.sheet.Txtangolo.setText(e.text); break;
            }
        }
        EXPECT_FALSE(b.commit()) << c.why;
        EXPECT_EQ(b.messages, std::vector<std::string>{Refused(c.why)});
    }
}

// A text that is not one whole number is refused, naming its place, instead
// of being read as the number it begins with (or as 0, a plane).
TEST(LensDataSheet, CommitRefusesTextsThatAreNotNumbers) {
    struct Case {
        int col;
        const char* text;
        const char* message;
    } cases[] = {
        {kColRadius, "abc", "Surface 1, Radius: 'abc' is not a number"},
        {kColRadius, "12abc", "Surface 1, Radius: '12abc' is not a number"},
        {kColRadius, "1,5", "Surface 1, Radius: '1,5' is not a number"},
        {kColRadius, "1/2", "Surface 1, Radius: '1/2' is not a number"},
        {kColHalfDiameter, "1e999", "Surface 1, Half-diameter: '1e999' is not a number"},
        {kColRadius, "\x01\xff",
         "Surface 1, Radius: '?"
         "?' is not a number"},
    };
    for (const auto& c : cases) {
        SheetFixture b;
        F5Mirror(b);
        b.sheet.cmdupdate_Click();
        const Design before = *b.design;
        b.grid().setText(1, c.col, c.text);
        EXPECT_FALSE(b.sheet.cmdupdate_Click()) << c.text;
        EXPECT_EQ(b.messages, std::vector<std::string>{Refused(c.message)});
        EXPECT_TRUE(*b.design == before) << c.text;
    }
    SheetFixture b;
    F5Mirror(b);
    b.sheet.Text1.setText(std::string(400, '9'));
    b.sheet.cmdupdate_Click();
    EXPECT_EQ(b.messages,
              std::vector<std::string>{Refused("Entrance beam half-diameter: "
                                               "'999999999999999999999999...' is not a number")});
}

TEST(LensDataSheet, CommitRulesForRowsMediaAndBoxes) {
    SheetFixture b;
    b.design->WavelengthCount = 3;
    for (int k = 1; k <= 3; ++k)
        b.design->Wavelength[k] = 0.5f + 0.05f * k;
    b.sheet.txtnumsup.setText("3");
    b.row(1, "20", "100", "5", "SCHOTT", "+ N-BK7");
    b.row(2, "20", "-100", "80", "air (posit)", "1");
    b.row(3, "20", "-300", "25", "AIR (Negat)", "-1");
    for (int k = 1; k <= 6; ++k) {
        b.design->setIndex(k, 1, 1.51);
        b.design->setIndex(k, 2, 7.0);
    }
    b.sheet.Text1.setText("");
    b.sheet.Text2.setText("");
    b.sheet.cmdupdate_Click();
    const Design& d = *b.design;
    EXPECT_EQ(b.grid().text(3, kColThickness), "0");
    EXPECT_EQ(d.Thickness[3], 0.0);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(d.index(k, 1), 1.51) << "a glass row keeps its indices";
        EXPECT_EQ(d.index(k, 2), 7.0) << "lower-case air is not air";
        EXPECT_EQ(d.index(k, 3), k <= 3 ? -1.0 : 0.0);
    }
    EXPECT_EQ(d.EntranceBeamRadius, 20.0);
    EXPECT_EQ(b.sheet.Text1.text(), "20");
    EXPECT_EQ(b.sheet.Text2.text(), "0");
    EXPECT_EQ(d.ObjectHeight, 0.001);
    EXPECT_EQ(d.WavelengthColour[1], Tagged::integer(Rgb(0, 255, 0)));
    EXPECT_EQ(d.WavelengthColour[6], Tagged::integer(Rgb(128, 0, 200)));
    EXPECT_EQ(d.WavelengthWeight[3], 1.0f);
    EXPECT_EQ(d.WavelengthWeight[4], 0.0f);
}

TEST(LensDataSheet, ObjectDistanceAboveTheLimitIsInfinity) {
    for (const char* text : {"100000000", "100000001"}) {
        SheetFixture b;
        F5Mirror(b);
        b.sheet.chooseFinite();
        b.sheet.Text2.setText(text);
        b.sheet.cmdupdate_Click();
        const bool finite = std::string(text) == "100000000";
        EXPECT_EQ(b.design->ObjectDistance, finite ? 1e8 : 0.0);
        EXPECT_EQ(b.sheet.Text2.text(), text);
        EXPECT_EQ(b.sheet.Label15.text(), finite ? "Image NA" : "Apert. Ratio");
    }
}

TEST(LensDataSheet, DefaultsOfAnUntouchedEnvironmentAndWavelengthTable) {
    SheetFixture b;
    F5Mirror(b);
    b.sheet.hooks.correctIndices = [&] {
        ++b.corrections;
        b.sheet.cmdupdate_Click();
    };
    // 0 degrees and a pressure of 0 are conditions like any other.
    b.design->CurrentTemperature = 0;
    b.design->CurrentPressure = 0;
    b.sheet.cmdupdate_Click();
    EXPECT_EQ(b.corrections, 0);
    b.design->EnvironmentSet = false;
    b.design->WavelengthSetupFlag = "SI";
    b.design->WavelengthColour[2] = Tagged::integer(0);
    b.sheet.cmdupdate_Click();
    EXPECT_EQ(b.corrections, 1);
    EXPECT_EQ(b.enables, 3) << "the correction commits once more inside";
    EXPECT_EQ(b.design->CurrentTemperature, 20.0f);
    EXPECT_EQ(b.design->CurrentPressure, 1.0f);
    EXPECT_TRUE(b.design->EnvironmentSet);
    EXPECT_EQ(b.design->WavelengthColour[2], Tagged::integer(0)) << "the dialog's colours stay";
}

// Only what the system is counts as a change of the design: what is merely
// recorded about it (the wavelength dialog opened, where it was saved)
// leaves the count and the windows alone.
TEST(LensDataSheet, OnlyTheSystemCountsAsAChange) {
    struct Case {
        const char* what;
        void (*write)(Design&);
        bool change;
    };
    const Case cases[] = {
        {"the wavelength dialog opened", [](Design& d) { d.WavelengthSetupFlag = "SI"; }, false},
        {"the design saved", [](Design& d) { d.FilePath = "/designs/mirror.vrn"; }, false},
        {"a weight", [](Design& d) { d.WavelengthWeight[1] = 2; }, true},
        {"a decenter", [](Design& d) { d.DecenterY[1] = 0.7f; }, true},
        // An order of 0 is traced as 1, decenter then tilt.
        {"a tilt order of 0 written as 1, or of 1 as 0",
         [](Design& d) {
             for (int i = 1; i <= 2; ++i)
                 d.TiltOrder[i] = d.TiltOrder[i] == 0 ? 1.0f : 0.0f;
         },
         false},
        {"tilt before decenter", [](Design& d) { d.TiltOrder[1] = 2; }, true},
    };
    for (const Case& c : cases) {
        SheetFixture b;
        F5Mirror(b);
        ASSERT_TRUE(b.sheet.cmdupdate_Click()) << c.what;
        int told = 0;
        b.sheet.hooks.committed = [&told] { ++told; };
        const std::uint64_t revision = b.sheet.revision();
        c.write(*b.design);
        ASSERT_TRUE(b.sheet.cmdupdate_Click()) << c.what;
        EXPECT_EQ(b.sheet.revision(), revision + (c.change ? 1 : 0)) << c.what;
        EXPECT_EQ(told, c.change ? 1 : 0) << c.what;
    }
}

// The design is unsaved exactly when it differs from what was last opened,
// created or saved: what was typed and not yet committed counts, and so does
// a committed change, until it is undone; a commit that changes nothing, a
// tilt order of 0 made 1 or an angle written otherwise does not.
TEST(LensDataSheet, UnsavedIsWhatDiffersFromTheSavedDesign) {
    SheetFixture b;
    EXPECT_FALSE(b.sheet.unsaved()) << "the window as the program starts";
    F5Mirror(b);
    ASSERT_TRUE(b.sheet.cmdupdate_Click());
    b.sheet.markSaved();
    LensDataSheet& s = b.sheet;
    EXPECT_FALSE(s.unsaved());
    ASSERT_TRUE(s.cmdupdate_Click());
    EXPECT_FALSE(s.unsaved()) << "a commit that changes nothing";
    b.design->TiltOrder[1] = b.design->TiltOrder[1] == 0 ? 1.0f : 0.0f;
    ASSERT_TRUE(s.cmdupdate_Click());
    EXPECT_FALSE(s.unsaved()) << "the same tilt order";

    s.Txtangolo.setText("0.0");
    EXPECT_FALSE(s.unsaved()) << "the same angle";
    s.Txtangolo.setText("0.5");
    EXPECT_TRUE(s.unsaved()) << "an angle typed";
    s.Txtangolo.setText("0");
    EXPECT_FALSE(s.unsaved());

    const std::string radius = s.MSFlexGrid1.text(1, kColRadius);
    s.MSFlexGrid1.setText(1, kColRadius, "-999");
    EXPECT_TRUE(s.unsaved()) << "typed, not yet committed";
    ASSERT_TRUE(s.cmdupdate_Click());
    EXPECT_TRUE(s.unsaved()) << "committed";
    s.MSFlexGrid1.setText(1, kColRadius, radius);
    ASSERT_TRUE(s.cmdupdate_Click());
    EXPECT_FALSE(s.unsaved()) << "undone";

    s.clickCell(1, kColHalfDiameter);
    ASSERT_TRUE(s.txtDataEntry.visible());
    EXPECT_FALSE(s.unsaved()) << "an editor just opened";
    s.txtDataEntry.setText("55");
    EXPECT_TRUE(s.unsaved()) << "typed in the editor";
    s.txtDataEntry.setText(s.MSFlexGrid1.text(1, kColHalfDiameter));
    ASSERT_TRUE(s.cmdupdate_Click());
    EXPECT_FALSE(s.unsaved());

    s.Txtcaratteristiche.setText("f/10");
    EXPECT_TRUE(s.unsaved()) << "the notes";
    ASSERT_TRUE(s.cmdupdate_Click());
    EXPECT_TRUE(s.unsaved());
    s.markSaved();
    EXPECT_FALSE(s.unsaved()) << "saved";

    // The window closed and opened again over a changed design: still unsaved.
    b.design->Thickness[1] = 5;
    s.Form_Load();
    EXPECT_TRUE(s.unsaved());
}

// Only what a design file holds counts: two surfaces inserted into the Cooke
// triplet and deleted again leave it as opened, though the delete leaves the
// slot past the image plane as the insert filled it.
TEST(LensDataSheet, InsertedAndDeletedAgainIsTheDesignAsOpened) {
    test::Example e = test::OpenExample("cooke_triplet_50_f5.vrn");
    LensDataSheet& s = e.sheet->sheet;
    s.markSaved();
    const std::uint64_t revision = s.revision();
    InsertSurfaces(s, 1, 2);
    ASSERT_EQ(s.design().SurfaceCount, 8);
    EXPECT_TRUE(s.unsaved());
    DeleteSurfaces(s, 2, 2);
    ASSERT_EQ(s.design().SurfaceCount, 6);
    EXPECT_NE(s.design().Radius[7], 0.0) << "left behind past the image plane";
    EXPECT_FALSE(s.unsaved());
    EXPECT_GT(s.revision(), revision) << "each step changed the design";
}

TEST(LensDataSheet, UncentredFlagAndSurfaceTypes) {
    SheetFixture b;
    F5Mirror(b);
    b.design->DecenterY[2] = 0.5f; // the image plane of one surface
    b.design->SurfaceType[1] = 0;
    b.design->Conic[1] = -1;
    b.sheet.cmdupdate_Click();
    EXPECT_EQ(b.design->UncenteredFlag, 1.0f);
    EXPECT_TRUE(b.sheet.Label4.visible());
    EXPECT_EQ(b.design->SurfaceType[1], 1.0f);
    EXPECT_EQ(b.design->Conic[1], -1.0) << "kept in the run that made it a sphere";
    b.design->DecenterY[2] = 0;
    b.design->TiltA[1] = 0.01;
    b.sheet.cmdupdate_Click();
    EXPECT_EQ(b.design->Conic[1], 0.0);
    EXPECT_EQ(b.design->TraceTiltA[1], -0.01);
    EXPECT_EQ(b.design->UncenteredFlag, 1.0f);
    b.design->TiltA[1] = 0;
    b.sheet.cmdupdate_Click();
    EXPECT_EQ(b.design->UncenteredFlag, 0.0f);
    EXPECT_FALSE(b.sheet.Label4.visible());
}

// A negative half-diameter alone commits: there is nothing to refuse.
TEST(LensDataSheet, ANegativeHalfDiameterCommits) {
    SheetFixture b;
    F5Mirror(b);
    b.grid().setText(1, kColHalfDiameter, "-50");
    EXPECT_TRUE(b.sheet.cmdupdate_Click());
    EXPECT_TRUE(b.messages.empty());
}

TEST(LensDataSheet, AFailedFirstOrderStageKeepsTheEarlierResults) {
    SheetFixture b;
    F5Mirror(b);
    b.sheet.cmdupdate_Click();
    // No entrance beam: the focal ratio cannot be computed.
    b.grid().setText(1, kColRadius, "-40");
    b.grid().setText(1, kColHalfDiameter, "0");
    b.sheet.Text1.setText("0");
    b.sheet.cmdupdate_Click();
    ASSERT_EQ(b.messages,
              std::vector<std::string>{Refused("Entrance beam half-diameter: 0, as is Surface 1, "
                                               "Half-diameter, so the beam has no focal ratio")});
    EXPECT_EQ(b.design->Radius[1], -40.0) << "the grid values are committed";
    EXPECT_EQ(b.enables, 2);
    EXPECT_NEAR(b.design->FocalLength, -500, 1e-6) << "first-order values are all the old ones";
    EXPECT_EQ(b.design->FocalRatio, 5.0);
    EXPECT_EQ(b.sheet.Lblfocale.text(), "-500");
}

TEST(LensDataSheet, AnUnreadableCellChangesNothing) {
    SheetFixture b;
    F5Mirror(b);
    b.sheet.cmdupdate_Click();
    const Design before = *b.design;
    b.grid().setText(1, kColRadius, "-2000");
    b.grid().setText(1, kColHalfDiameter, "1e999");
    b.sheet.cmdupdate_Click();
    EXPECT_EQ(b.messages, std::vector<std::string>{
                              Refused("Surface 1, Half-diameter: '1e999' is not a number")});
    EXPECT_TRUE(*b.design == before);
    EXPECT_EQ(b.enables, 1);
}

// An exit ray parallel to the axis has no focus: U' = 1e-7 gives a focal
// length and back focus of -100000, at every scale of the design. So does a
// ray parallel to rounding: the planes of a committed design (radius
// 99999999990) leave it at a slope of some 1e-24 where a true plane leaves 0,
// and a plate of glass would show a focus 1e21 mm away.
TEST(LensDataSheet, AnAllPlaneSystemHasNoFocus) {
    struct Case {
        const char* what;
        std::vector<test::Row> rows;
    };
    const Case cases[] = {
        {"a plane mirror", {{"50", "0", "0", "AIR (Negat)", "-1"}}},
        {"a plate of glass", {{"50", "0", "10", "DIRECT", "1.5"}, {"50", "0", "0"}}},
        {"three plates",
         {{"50", "0", "10", "DIRECT", "1.6"},
          {"50", "0", "5"},
          {"50", "0", "2", "DIRECT", "1.7"},
          {"50", "0", "5"},
          {"50", "0", "10", "DIRECT", "1.5"},
          {"50", "0", "0"}}},
    };
    for (const Case& c : cases) {
        for (const char* beam : {"50", "0.5"}) {
            SCOPED_TRACE(std::string(c.what) + ", beam " + beam);
            SheetFixture b({.wavelength = 0.54607f});
            b.enter(c.rows);
            for (int r = 1; r <= b.design->SurfaceCount; ++r) {
                const std::string glass = b.cell(r, kColGlass);
                b.design->SurfaceIndexWL1[r] = Val(glass);
            }
            b.sheet.Text1.setText(beam);
            ASSERT_TRUE(b.commit());
            EXPECT_NEAR(b.design->FocalLength, -100000, 1e-6);
            EXPECT_NEAR(b.design->ReferenceBfl, -100000, 1e-3);
            EXPECT_EQ(b.sheet.Lblfocale.text(), "-100000");
            EXPECT_EQ(b.sheet.Lblbfl.text(), "-100000");
        }
    }
}

TEST(LensDataSheet, LabelsLoseTheirDecimalsForHugeFocalLengths) {
    SheetFixture b;
    F5Mirror(b);
    b.grid().setText(1, kColRadius, "-2469135.782"); // f = 1234567.891
    b.sheet.cmdupdate_Click();
    EXPECT_EQ(b.sheet.Lblfocale.text(), "-1234568");
    EXPECT_EQ(b.sheet.Lblbfl.text(), "-1234568");
    EXPECT_EQ(b.sheet.Lblrappfoc.text(), " 12346");
}

TEST(LensDataSheet, FocalRatioIsStoredRounded) {
    SheetFixture b;
    F5Mirror(b);
    b.grid().setText(1, kColRadius, "-1599.2"); // f/7.996
    b.sheet.cmdupdate_Click();
    EXPECT_EQ(b.design->FocalRatio, 8.0);
    EXPECT_EQ(b.sheet.Lblrappfoc.text(), " 8");
    EXPECT_EQ(b.design->AiryDiameter,
              RoundDecimals(RoundDecimals(8 * 0.54607f * 2.44 / 1000, 5), 4));
}

TEST(LensDataSheet, FiniteObjectShowsTheImageNA) {
    SheetFixture b;
    F5Mirror(b);
    b.sheet.chooseFinite();
    b.sheet.Text2.setText("2000");
    b.sheet.Text3.setText("10");
    b.sheet.cmdupdate_Click();
    // The image of an object 10 mm high is inverted and a third as large.
    EXPECT_NEAR(b.design->ImageHeight, -10.0 / 3, 1e-3);
    // The mirror images an object at 2000 mm at 2000/3 mm; NA = 50/(2000/3) nearly.
    EXPECT_EQ(b.sheet.Label15.text(), "Image NA");
    EXPECT_NEAR(b.design->ReferenceBfl, -2000.0 / 3, 1e-3);
    EXPECT_NEAR(b.design->ImageNA, std::sin(std::atan(50 / (2000.0 / 3))), 2e-3);
    EXPECT_EQ(b.sheet.Lblrappfoc.text(), LabelText(b.design->ImageNA, 5));
    EXPECT_EQ(b.design->AiryRadius * 2, double{0.54607f} / 1000 * 1.22 / b.design->ImageNA);
}

TEST(LensDataSheet, EntrancePupilIsTheStopSeenThroughTheLensesBeforeIt) {
    // A thin lens of 100 mm focal length with the stop 50 mm behind it: the
    // pupil is the stop's virtual image, 100 mm behind the lens.
    SheetFixture b;
    b.design->Wavelength[1] = 0.58756f;
    b.sheet.txtnumsup.setText("3");
    b.row(1, "20", "50", "0", "DIRECT", "1.5");
    b.row(2, "20", "0", "50", "AIR (Posit)", "1");
    b.row(3, "20", "0", "0", "AIR (Posit)", "1");
    for (int k = 1; k <= 6; ++k)
        b.design->setIndex(k, 1, 1.5);
    b.grid().setText(1, kColStop, "");
    b.grid().setText(3, kColStop, "AS");
    b.design->StopSurface = 3;
    b.sheet.Text1.setText("10");
    b.sheet.Txtangolo.setText("1");
    b.sheet.TxtangoloX.setText("-1");
    b.sheet.cmdupdate_Click();
    ASSERT_TRUE(b.messages.empty());
    // (Committed planes have a radius of 99999999990, hence the tolerances.)
    EXPECT_NEAR(b.design->EntrancePupilPos, -100, 1e-6);
    EXPECT_NEAR(b.design->ChiefRayHeight, -100 * std::tan(3.14159265358979 / 180), 1e-7)
        << "equal angles take the Y angle";
    EXPECT_NEAR(b.design->FocalLength, 100, 1e-5);
    // Parallel rays at 1 degree in y and in x meet in the focal plane of a
    // thin lens at about f tan 1 degree from the axis in each direction (the
    // stop behind the lens adds a little distortion).
    EXPECT_NEAR(b.design->ImageHeight, 100 * std::tan(3.14159265358979 / 180) * std::sqrt(2.0),
                0.01);
    // The chief ray starts from the pupil this commit found, not from the
    // one before it: committing again changes nothing.
    const float height = b.design->ImageHeight;
    b.sheet.cmdupdate_Click();
    EXPECT_EQ(b.design->ImageHeight, height);

    // With the stop on surface 1 the pupil is there.
    b.grid().setText(1, kColStop, "AS");
    b.sheet.cmdupdate_Click();
    EXPECT_EQ(b.design->EntrancePupilPos, 0.0);
    EXPECT_EQ(b.design->ChiefRayHeight, 0.0);
    // An empty row-1 stop cell with no stop surface gives no back-trace.
    b.grid().setText(1, kColStop, "");
    b.design->StopSurface = 0;
    b.sheet.cmdupdate_Click();
    EXPECT_EQ(b.design->EntrancePupilPos, 0.0);
}

TEST(LensDataSheet, ImageHeightOfTheFullFieldChiefRay) {
    SheetFixture b;
    F5Mirror(b);
    b.sheet.Txtangolo.setText("1");
    b.sheet.cmdupdate_Click();
    // The chief ray, rising at 1 degree, reflects at the vertex and keeps
    // rising back towards the focal plane 500 mm before the mirror.
    EXPECT_NEAR(b.design->ImageHeight, 500 * std::tan(3.14159265358979 / 180), 1e-5);
    EXPECT_EQ(b.sheet.LblImage.text(), LabelText(b.design->ImageHeight, 3));
}

TEST(LensDataSheetGrid, CellEditorOpensOverNumericCellsAndLandsOnLeaving) {
    SheetFixture b;
    b.sheet.txtnumsup.setText("4");
    b.sheet.clickCell(4, kColThickness);
    EXPECT_FALSE(b.sheet.txtDataEntry.visible()) << "the last thickness is not edited";
    for (int c : {kColHalfDiameter, kColRadius}) {
        b.sheet.clickCell(4, c);
        EXPECT_TRUE(b.sheet.txtDataEntry.visible());
    }
    b.sheet.clickCell(2, kColRadius);
    ASSERT_TRUE(b.sheet.txtDataEntry.visible());
    b.sheet.txtDataEntry.setText("12.5");
    b.sheet.clickCell(2, kColThickness);
    EXPECT_EQ(b.grid().text(2, kColRadius), "12.5");
    // Scrolling keeps what was typed.
    b.sheet.txtDataEntry.setText("7");
    b.sheet.MSFlexGrid1_Scroll();
    EXPECT_EQ(b.grid().text(2, kColThickness), "7");
    EXPECT_FALSE(b.sheet.txtDataEntry.visible());
    // Header and number cells open nothing.
    b.sheet.clickCell(0, kColRadius);
    b.sheet.clickCell(3, kColSurface);
    EXPECT_FALSE(b.sheet.txtDataEntry.visible());
}

TEST(LensDataSheetGrid, StopQuestionMovesTheMarkAndCommits) {
    SheetFixture b;
    F5Mirror(b);
    b.sheet.txtnumsup.setText("3");
    for (int r = 2; r <= 3; ++r)
        b.row(r, "50", "0", "10", "AIR (Negat)", "-1");
    b.grid().setText(1, kColThickness, "-10");
    b.answers = {false, true};
    b.sheet.clickCell(3, kColStop);
    EXPECT_EQ(b.grid().text(1, kColStop), "AS");
    EXPECT_EQ(b.design->StopSurface, 0);
    EXPECT_EQ(b.grid().style(3, kColStop).back, kWhite);
    b.sheet.clickCell(3, kColStop);
    EXPECT_EQ(b.grid().text(1, kColStop), "");
    EXPECT_EQ(b.grid().text(3, kColStop), "AS");
    EXPECT_EQ(b.design->StopSurface, 3);
    EXPECT_EQ(b.enables, 1);
}

TEST(LensDataSheetGrid, MediumAndTypeChoosers) {
    SheetFixture b;
    b.sheet.txtnumsup.setText("2");
    b.design->SurfaceType[2] = 3;
    b.design->CoefA4[2] = 1e-9;
    b.design->Conic[2] = -1;
    b.grid().setText(2, kColType, "HIGH-ORDER");
    b.grid().setText(1, kColMedium, "DIRECT");
    b.sheet.clickCell(1, kColMedium);
    EXPECT_EQ(b.sheet.ComboGlass.value(), 8);
    b.sheet.clickCell(2, kColMedium);
    EXPECT_EQ(b.sheet.ComboGlass.value(), -1);
    b.sheet.ComboGlass.setValue(MediumListPosition(1));
    EXPECT_EQ(b.grid().text(2, kColMedium), "AIR (Negat)");
    EXPECT_EQ(b.grid().text(2, kColGlass), "-1");
    EXPECT_EQ(b.design->MediumSource[2], 1);
    EXPECT_EQ(b.design->SurfaceIndexWL1[2], 0.0) << "indices follow at the next commit";
    EXPECT_FALSE(b.sheet.ComboGlass.visible());

    int opened = 0;
    b.sheet.hooks.openMediumDialog = [&](int code) { opened = code; };
    b.sheet.clickCell(1, kColMedium);
    b.sheet.ComboGlass.setValue(MediumListPosition(2));
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(b.grid().text(1, kColMedium), "DIRECT") << "a cancelled picker changes nothing";

    b.sheet.clickCell(2, kColType);
    EXPECT_EQ(b.sheet.Combotipo.value(), 2);
    b.sheet.Combotipo.setValue(0);
    EXPECT_EQ(b.grid().text(2, kColType), "SPHERE");
    EXPECT_EQ(b.design->SurfaceType[2], 1.0f);
    EXPECT_EQ(b.design->Conic[2], 0.0);
    EXPECT_EQ(b.design->CoefA4[2], 1e-9);
    b.sheet.clickCell(2, kColType);
    b.sheet.Combotipo.setValue(3);
    EXPECT_EQ(b.grid().text(2, kColType), "OBS.SCREEN");
    EXPECT_EQ(b.design->SurfaceType[2], 4.0f);
}

// The coefficient dialog shows each value in 15 digits; OK with a box as it
// was filled keeps the value a pre-design computed to the last digit, and a
// typed value is stored as typed.
TEST(LensDataSheetGrid, TheCoefficientDialogUntouchedKeepsEveryDigit) {
    SheetFixture b;
    b.sheet.txtnumsup.setText("2");
    Design& d = *b.design;
    d.SurfaceType[2] = 3;
    d.Conic[2] = -1.0 / 3;
    d.CoefA4[2] = 1e-9 / 3;
    d.CoefA6[2] = 2e-15 / 3;
    b.grid().setText(2, kColType, "HIGH-ORDER");
    // The dialog, shown by the chooser, answers with its boxes as filled,
    // but for A8, typed.
    b.sheet.hooks.openSurfaceDialog = [&](int row, int) {
        b.sheet.StoreSurfaceCoefficients(StrDouble(d.Conic[row]), StrDouble(d.CoefA4[row]),
                                         StrDouble(d.CoefA6[row]), "2.5E-20");
    };
    ASSERT_NE(Val(StrDouble(d.CoefA4[2])), d.CoefA4[2]) << "15 digits do not hold it";
    b.sheet.clickCell(2, kColType);
    b.sheet.Combotipo.setValue(2);
    EXPECT_EQ(d.Conic[2], -1.0 / 3);
    EXPECT_EQ(d.CoefA4[2], 1e-9 / 3);
    EXPECT_EQ(d.CoefA6[2], 2e-15 / 3);
    EXPECT_EQ(d.CoefA8[2], 2.5e-20);
}

} // namespace
} // namespace voran
