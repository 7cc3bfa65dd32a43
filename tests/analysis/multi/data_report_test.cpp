// The system data report's lines: the first-order block for an object at
// infinity or near, the surface rows, the index table and the aspheric
// section, for the page on the screen and the printed page.
#include "analysis/multi/data_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/number_text.h"
#include "model/cell_texts.h"
#include "model/design.h"
#include "model/sheet_fixture.h"
#include "test_designs.h"
#include "wizards/common/commit_predesign.h"
#include "wizards/reflector/two_mirror.h"
#include "wizards/schmidt/schmidt_camera.h"

namespace voran {
namespace {

// Turns the degrees of the tilt cases into the radians the design stores. The report prints tilts
// with four decimals, so these digits are ample.
constexpr double kPi = 3.14159265358979;

// A line as "text" items, each behind its placement: "@n" for a tab to
// column n, "z" for each zone step; e.g. "@2| 1 |@10| 50 ".
std::string Placed(const ReportLine& line) {
    // Each item after the first text is set off by a bar, so an expected string fixes the order of
    // texts and placements as well as their content.
    std::string s;
    for (const ReportItem& item : line.items) {
        if (!s.empty()) s += '|';
        switch (item.kind) {
        case ReportItem::Kind::Zone: s += 'z'; break;
        case ReportItem::Kind::Tab: s += '@' + std::to_string(item.column); break;
        case ReportItem::Kind::Text: s += item.text; break;
        }
    }
    return s;
}

// The text of a line without its placements.
std::string Joined(const ReportLine& line) {
    std::string s;
    for (const ReportItem& item : line.items)
        if (item.kind == ReportItem::Kind::Text) s += item.text;
    // Zone steps and tabs vanish without leaving a blank, so columns run together here; checks of
    // column positions need Placed.
    return s;
}

// The first line whose text starts with `start`, or -1.
int Find(const std::vector<ReportLine>& lines, const std::string& start) {
    // rfind with position 0 matches at the very start only, so a number further along a line is
    // not taken for a surface number. Callers test for -1 before they use the result as an index,
    // because the cast to size_t would turn it into a huge one.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (Joined(lines[i]).rfind(start, 0) == 0) return static_cast<int>(i);
    return -1;
}

ReportSheetTexts Sheet(const std::string& halfField = "0", int surfaces = 0) {
    ReportSheetTexts s;
    s.halfFieldY = halfField;
    // Surfaces count from 1, so the cells need one more entry than there are surfaces; entry 0
    // stays empty.
    s.mediumCells.resize(static_cast<std::size_t>(surfaces) + 1);
    return s;
}

TEST(DataReport, FirstOrderLinesFollowTheObject) {
    auto d = test::CookeTriplet();
    d->FocalLength = 50.0004;
    d->ReferenceBfl = 42.9876;
    d->FocalRatio = 5.0004;
    d->ImageNA = 0.0995f;
    d->ObjectHeight = -12.5;
    d->EntranceBeamRadius = 5;
    d->DesignFileName = "triplet.opt";
    d->DesignNotes = "Cooke";
    struct Case {
        double objectDistance;
        const char* first;
        const char* second;
    };
    // A distance of exactly 0 stands for infinity and gives the aperture ratio and the field
    // angle. Any other value here gives the numerical aperture and the object height: 1e-9 prints
    // as 0.000 but is still a near object, so the choice rests on the stored number and not on its
    // rounded text.
    const Case cases[] = {
        {0,
         "  FOCAL LENGTH ---> 50.000      BACK FOCAL LENGTH ---> 42.988     APERTURE RATIO     ---> 5.00",
         "  Half-Field Angle  --->12.500          Entr. Beam Half-Diam.  ---> 5.000     Object Distance  ---> INFINITY "},
        {-250,
         "  FOCAL LENGTH ---> 50.000      BACK FOCAL LENGTH ---> 42.988     NUMERICAL APERTURE ---> 0.09950",
         "  Object Height     --->-12.500        Object Distance   --->-250.000          Entr. Beam Half-Diam.  ---> 5.000"},
        {1e-9,
         "  FOCAL LENGTH ---> 50.000      BACK FOCAL LENGTH ---> 42.988     NUMERICAL APERTURE ---> 0.09950",
         "  Object Height     --->-12.500        Object Distance   --->0.000          Entr. Beam Half-Diam.  ---> 5.000"},
    };
    for (const Case& c : cases) {
        d->ObjectDistance = c.objectDistance;
        // The half-field box is read as its leading number, blanks ignored.
        const auto lines = BuildDataReport(*d, Sheet(" 1 2.5 deg", 6), ReportTarget::Page);
        ASSERT_GT(lines.size(), 8u);
        EXPECT_EQ(Placed(lines[1]), "  FILE |z|z|triplet.opt");
        EXPECT_EQ(Placed(lines[2]), "  DESCRIPTION |z|Cooke");
        // The separator has 107 signs on the screen page and 120 on the printed one.
        EXPECT_EQ(Joined(lines[3]), " " + std::string(107, '='));
        EXPECT_EQ(Joined(lines[4]), c.first) << c.objectDistance;
        EXPECT_EQ(Joined(lines[5]), c.second) << c.objectDistance;
        EXPECT_TRUE(lines[4].bold && lines[5].bold);
        EXPECT_FALSE(lines[3].bold || lines[6].bold);
    }
}

TEST(DataReport, SurfaceRowsShowWhatTheTraceUses) {
    // Surfaces 1 and 2 lie on either side of the limit for a plane: a radius of 1111111 is printed
    // as it is, while 1111111.0001 is shown as 0.000, like the kPlaneRadius given to surface 3.
    auto d = test::MakeDesign({{1111111, 2, 20, 1.5}, {1111111.0001, 3, 20, 1},
                               {0, 4, 20, -1},        {-200, 0, 20, -1}});
    d->StopSurface = 2;
    d->Radius[3] = kPlaneRadius;
    d->MediumSource[1] = 2; // a catalog glass: the sheet's cell text
    d->MediumSource[2] = 4;
    // A half-diameter can hold text instead of a number; the row then shows it unchanged, without
    // the blanks put around a number such as 20.
    d->HalfDiameter[4] = Tagged::text("12.5a");
    d->SurfaceType[3] = 4;
    d->SurfaceType[4] = 7; // a code the program does not know
    // Stored in radians, shown in degrees: these two must come back as -2.0000 and 0.5000.
    d->TraceTiltA[3] = -2 * kPi / 180;
    d->TraceTiltB[3] = 0.5 * kPi / 180;
    d->DecenterY[3] = 1.25f;
    d->ImageHeight = 4.3751f;
    ReportSheetTexts sheet = Sheet("0", 4);
    sheet.mediumCells[1] = "+ N-BK7";
    const auto lines = BuildDataReport(*d, sheet, ReportTarget::Page);
    const int head = Find(lines, " SURF.");
    ASSERT_GE(head, 0);
    EXPECT_EQ(Placed(lines[static_cast<std::size_t>(head)]),
              "@1| SURF.|@10|HALF-DIAM.|@24|CURV.RADIUS|@42|THICKN.|@57|MEDIUM |@71|SRF.TYPE "
              "|@88|DEC.Y|@98|DEC.X|@108|TILT A|@120|TILT B");
    EXPECT_TRUE(lines[static_cast<std::size_t>(head)].underline);
    // One more line stands between the heading and the rows, so surface i is found at head + 1 +
    // i. With four surfaces, row(5) is the image.
    const auto row = [&](int i) { return Placed(lines[static_cast<std::size_t>(head + 1 + i)]); };
    EXPECT_EQ(row(1), "@2| 1 |@10| 20 |@24|1111111.000|@42|2.0000|@57|+ N-BK7|@71| SPHERE|@88| 0 "
                      "|@98| 0 |@108|0.0000|@120|0.0000");
    // AS marks the stop surface. The medium reads Direct because of source 4, although the index
    // of 1 is that of air.
    EXPECT_EQ(row(2), "@2| 2  AS|@10| 20 |@24|0.000|@42|3.0000|@57| Direct|@71| SPHERE|@88| 0 "
                      "|@98| 0 |@108|0.0000|@120|0.0000");
    EXPECT_EQ(row(3), "@2| 3 |@10| 20 |@24|0.000|@42|4.0000|@57| AIR (Negat.)|@71| OBSC.SCREEN"
                      "|@88| 1.25 |@98| 0 |@108|-2.0000|@120|0.5000");
    EXPECT_EQ(row(4), "@2| 4 |@10|12.5a|@24|-200.000|@42|0.0000|@57| AIR (Negat.)|@71| 7|@88| 0 "
                      "|@98| 0 |@108|0.0000|@120|0.0000");
    // The image row leaves out radius and thickness, takes its height from ImageHeight rounded to
    // three decimals, and repeats the medium behind the last surface.
    EXPECT_EQ(row(5), " IMAGE|@10|4.375|@57| AIR (Negat.)|@71| SPHERE|@88| 0 |@98| 0 |@108|0.0000"
                      "|@120|0.0000");
}

TEST(DataReport, IndexTableAndAsphericSection) {
    // One wavelength: still six index columns, the unused ones as stored.
    auto spheres = test::CookeTriplet();
    // Slot 4 is zeroed while the count says one wavelength. Its column must still appear, as
    // 0.00000000 at column 85, so the table does not follow WavelengthCount.
    spheres->WavelengthCount = 1;
    for (int i = 1; i <= spheres->SurfaceCount; ++i)
        spheres->setIndex(4, i, 0);
    auto lines = BuildDataReport(*spheres, Sheet("0", 6), ReportTarget::Page);
    const int wl = Find(lines, " WAVE LENGTH");
    ASSERT_GE(wl, 0);
    EXPECT_EQ(Placed(lines[static_cast<std::size_t>(wl)]),
              "z| WAVE LENGTH|@43| 1 |@57| 2 |@71| 3 |@85| 4 |@99| 5 |@113| 6 ");
    EXPECT_EQ(Placed(lines[static_cast<std::size_t>(wl + 2)]), "z| INDEX|@29|Surf.");
    const std::string first = Placed(lines[static_cast<std::size_t>(wl + 3)]);
    EXPECT_EQ(first.substr(0, 14), "@29| 1 |@43|1.");
    EXPECT_NE(first.find("|@85|0.00000000|"), std::string::npos) << first;
    EXPECT_EQ(Find(lines, " ASPHERIZATIONS"), -1) << "spheres only";

    // A screen alone: the heading lines and no rows; a conic and a high-order
    // surface each get their row, the high-order one with its base conic.
    auto d = test::MakeDesign({{-1000, -400, 100, -1, 4},
                               {-2000, 0, 40, 1, 2, -1.0424},
                               {0, 10, 40, 1, 3, -1, 1.5e-10, -2e-17, 0}});
    // Cuts the design down to its first surface, the screen. Since its type is not a sphere the
    // section opens, but the report ends after the heading and the column titles.
    d->SurfaceCount = 1;
    lines = BuildDataReport(*d, Sheet("0", 1), ReportTarget::Page);
    const int asph = Find(lines, " ASPHERIZATIONS");
    ASSERT_GE(asph, 0);
    EXPECT_EQ(static_cast<int>(lines.size()), asph + 2);
    EXPECT_EQ(Placed(lines.back()), "z| Surf.|@25|Conic Const. K|@50| High-Ord. A4 Coeff.|@77| "
                                    "High-Ord. A6 Coeff.|@105| High-Ord. A8 Coeff.");
    d->SurfaceCount = 3;
    lines = BuildDataReport(*d, Sheet("0", 3), ReportTarget::Page);
    ASSERT_GE(lines.size(), 2u);
    // The section closes the report, so its rows are the last lines. A conic's row stops after its
    // constant, while a high-order row also writes a coefficient that is 0.
    EXPECT_EQ(Placed(lines[lines.size() - 2]), "z| 2 |@25|-1.0424 ");
    EXPECT_EQ(Placed(lines.back()), "z| 3 |@25|-1 |@50| 1.5E-10 |@77|-2E-17 |@105| 0 ");
}

// The printed page: a longer separator, its own columns, indices in general
// format.
TEST(DataReport, PrintedPageHasItsOwnColumns) {
    auto d = test::MakeDesign({{-1000, 0, 100, -1}});
    d->setIndex(1, 1, -1);
    const auto lines = BuildDataReport(*d, Sheet("0", 1), ReportTarget::Printer);
    EXPECT_EQ(Joined(lines[3]), " " + std::string(120, '='));
    const int head = Find(lines, " SURF.");
    ASSERT_GE(head, 0);
    EXPECT_EQ(Placed(lines[static_cast<std::size_t>(head)]),
              "@1| SURF.|@10|HALF-DIAM.|@24|CURV.RADIUS|@42|THICKN.|@55|MEDIUM |@70|SRF.TYPE "
              "|@86|DEC.Y|@95|DEC.X|@105|TILT A|@116|TILT B");
    // The cut at 42 characters falls inside the thickness, so this checks the columns up to 42 and
    // not how many decimals the thickness has.
    EXPECT_EQ(Placed(lines[static_cast<std::size_t>(head + 2)]).substr(0, 42),
              "@2| 1  AS|@10| 100 |@24|-1000.000|@42|0.00");
    EXPECT_EQ(Placed(lines[static_cast<std::size_t>(head + 3)]).substr(0, 20), " IMAGE|@10|0.000|@55");
    const int index = Find(lines, " INDEX");
    // The index -1 is written in general format here, where the screen page uses eight decimals.
    EXPECT_EQ(Placed(lines[static_cast<std::size_t>(index + 1)]).substr(0, 18), "@29| 1 |@43|-1 |@5");
}

// A hundred surfaces are all listed; a value that cannot be written (a text
// in the index column) ends the report after the lines before it.
TEST(DataReport, LongDesignsAndUnwritableValues) {
    auto d = test::MakeDesign({{-1000, 0, 100, -1}});
    // Raises the count past the single surface MakeDesign was given; the loop then supplies radii
    // and half-diameters for surfaces 2 to 100.
    d->SurfaceCount = 100;
    for (int i = 2; i <= 100; ++i) {
        d->Radius[i] = 100.0 * i;
        d->HalfDiameter[i] = Tagged::number(10);
    }
    auto lines = BuildDataReport(*d, Sheet("0", 100), ReportTarget::Page);
    EXPECT_GE(Find(lines, " 100 "), 0);
    EXPECT_GE(Find(lines, " IMAGE"), 0);
    // The text sits in the fifth index column, yet nothing of surface 3's row remains, not even
    // its four earlier indices. The report comes back shortened and no exception reaches the
    // caller.
    d->SurfaceIndexWL5[3] = Tagged::text("n/a");
    lines = BuildDataReport(*d, Sheet("0", 100), ReportTarget::Page);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(Placed(lines.back()).substr(0, 7), "@29| 2 ") << "stops before surface 3's indices";
}

// Designs the pre-design wizards commit, read back through the sheet: the
// first-order values are those the lens-data window shows, and every conic
// and coefficient of the design is listed.
TEST(DataReport, CommittedDesignsListEveryAsphericTerm) {
    struct Case {
        const char* what;
        PredesignCommit commit;
    };
    const TwoMirrorSolution rc =
        SolveTwoMirror({3000, 750, 250, 200, 30},
                       {.layout = TwoMirrorLayout::Cassegrain, .lightShields = true});
    const SchmidtCameraInputs schmidt{.focalLength = 500,
                                      .correctorDiameter = 125,
                                      .fieldDiameter = 10,
                                      .thickness = 8,
                                      .neutralZone = 0.866,
                                      .index = 1.5187};
    const Case cases[] = {
        {"Ritchey-Chretien", TwoMirrorCommit(rc, TwoMirrorForm::RitcheyChretien)},
        {"Schmidt camera", SchmidtCameraCommit(SolveSchmidtCamera(schmidt), 4, 1.5187)},
    };
    for (const Case& c : cases) {
        // A new sheet for each design, so that nothing of the first commit can show up in the
        // second report.
        test::SheetFixture f({.wavelength = 0.54607f});
        ASSERT_FALSE(CommitPredesign(f.sheet, c.commit)) << c.what;
        const Design& d = f.d();
        const auto lines = BuildDataReport(d, ReadReportSheet(f.sheet), ReportTarget::Page);
        const std::string first = Joined(lines[4]);
        // The expected numbers are read from the label texts and not from the design, so the
        // report and the window must agree to three decimals.
        for (const SheetControl* label : {&f.sheet.Lblfocale, &f.sheet.Lblbfl})
            EXPECT_NE(first.find(FixedText(Val(label->text()), 3)), std::string::npos)
                << c.what << ": " << first << " / " << label->text();
        const int asph = Find(lines, " ASPHERIZATIONS");
        ASSERT_GE(asph, 0) << c.what;
        for (int i = 1; i <= d.SurfaceCount; ++i) {
            const int type = static_cast<int>(d.SurfaceType[i]);
            // Spheres and screens have no row in the aspheric section.
            if (type != 2 && type != 3) continue;
            // Built from the stored values at full length, so a rounded constant would not match.
            // For a K of -1.0424 on surface 2 it is "z| 2 |@25|-1.0424 ".
            std::string want = "z| " + std::to_string(i) + " |@25|" + StrDouble(d.Conic[i]) + " ";
            if (type == 3)
                want += "|@50|" + StrDouble(d.CoefA4[i]) + " |@77|" + StrDouble(d.CoefA6[i]) +
                        " |@105|" + StrDouble(d.CoefA8[i]) + " ";
            bool found = false;
            // The search starts at the section's heading and compares whole lines, so a missing or
            // an additional coefficient fails, whereas the order of the rows is left open.
            for (std::size_t k = static_cast<std::size_t>(asph); k < lines.size(); ++k)
                found = found || Placed(lines[k]) == want;
            EXPECT_TRUE(found) << c.what << ": " << want;
        }
    }
}

} // namespace
} // namespace voran
