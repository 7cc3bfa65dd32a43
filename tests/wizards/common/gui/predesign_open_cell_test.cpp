// A lens-data cell editor left open while a designer commits: the commit
// replaces the whole design, so the editor closes and its text, old or
// typed, never lands in the new design. Each designer is driven from its
// menu command with mouse and keys; what it commits with a cell open must be
// what the same steps commit with none.
#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/number_text.h"
#include "model/design.h"
#include "model/lens_data_sheet.h"
#include "wizards/common/gui/predesign_window.h"
#include "wizards/schmidt/gui/corrector_fixture.h"

namespace voran {
namespace {

using test::Typed;

// A position in the lens-data grid, where row 1 is surface 1.
struct Cell {
    int row, col;
};

// One designer as data: the menu command and window that open it, what is typed and pressed, and
// the button that commits. The single test below runs the same steps for each entry, so a new
// designer needs only an entry here.
struct Designer {
    const char* command;
    const char* window;
    // Chosen in this order with the buttons for lens A, B and C, so there can be at most three.
    // Empty for designers that have no lenses to choose.
    std::vector<const char*> glasses; // an objective's lenses A, B (, C), SCHOTT
    const char* index;                // typed with DIRECT; none: the window's glass
    std::vector<Typed> a;             // a design
    // Only the boxes that change are listed. The others keep what `a` typed, so `b` means
    // something only after `a` in the same window.
    std::vector<Typed> b;             // typed over `a`: another design
    // Pressed in the order given, before the commit; some designers take two, such as the mirrors
    // first and then the corrector.
    std::vector<const char*> calculations;
    const char* writer;
    // The column has to be kColRadius or kColThickness, because the last check of the test takes
    // its expected value from one of these two arrays.
    Cell filled; // a cell that `a` fills and `b` changes
    // The worked figures of the commits of `a` and then `b`, where known.
    void (*figures)(const Design& a, const Design& b);
};

// GoogleTest finds this by argument lookup and prints the window's name for a failed case instead
// of the raw bytes of the struct.
void PrintTo(const Designer& d, std::ostream* os) { *os << d.window; }

void NewtonianFigures(const Design& a, const Design& b) {
    // The focal plane 130 from the axis: the mirror's focus lies 1200 behind it.
    EXPECT_NEAR(a.Thickness[2], -1070, 1e-9);
    // The image lies 130 from the axis, as typed, and 1200 - 130 = 1070 is the distance in the
    // line above.
    EXPECT_NEAR(a.ReferenceBfl, 130, 0.5);
    // The diagonal's half-width is (130 x 150 + 1070 x 20) / 1200 / 2 = 17.0417, and 1070 +
    // 17.0417 = 1087.0417. With a focal length of 1000 it is (130 x 150 + 870 x 20) / 1000 / 2 =
    // 18.45, and 870 + 18.45 = 888.45.
    EXPECT_NEAR(a.Thickness[1], 1087.04166666667, 1e-6);
    EXPECT_NEAR(b.Thickness[1], 888.45, 0.005);
}

void SchmidtFigures(const Design& a, const Design& b) {
    // The corrector stands at the mirror's centre of curvature, 2 F1 away.
    EXPECT_EQ(a.Thickness[2], 800);
    // Only the focal length was retyped, from 400 to 500, so the distance follows from 800 to
    // 1000.
    EXPECT_EQ(b.Thickness[2], 1000);
    EXPECT_NEAR(b.FocalLength, -500, 5);
}

const std::vector<Designer>& Designers() {
    // Built on the first call and kept to the end of the program, so the reference handed out
    // stays valid.
    static const std::vector<Designer> designers = {
        {"MnuTelDesNewton",
         "Frmnewton",
         {},
         nullptr,
         {{"Text1", "1200"}, {"Text2", "150"}, {"Text4", "130"}, {"Text3", "20"}},
         {{"Text1", "1000"}},
         {"Command1"},
         "CommandOK",
         {1, kColThickness},
         NewtonianFigures},
        {"MnuTelDesCass",
         "Frmcassegrain",
         {},
         nullptr,
         {{"Text1", "3000"}, {"Text2", "750"}, {"Text3", "250"}, {"Text4", "200"}, {"Text5", "30"}},
         {{"Text1", "2500"}},
         {"Command1"},
         "CommandCass",
         {3, kColRadius},
         nullptr},
        {"MnuTelDesGreg",
         "Frmgregory",
         {},
         nullptr,
         {{"Text1", "2400"}, {"Text2", "600"}, {"Text3", "150"}, {"Text4", "150"}, {"Text5", "15"}},
         {{"Text1", "3000"}},
         {"Command1"},
         "CommandClassic",
         {3, kColRadius},
         nullptr},
        {"MnuTelDesCouder",
         "FrmCouder",
         {},
         nullptr,
         {{"Text1", "1000"}, {"Text2", "30"}, {"Text3", "250"}},
         {{"Text1", "1200"}},
         {"Command1"},
         "CommandCouderanast",
         {3, kColRadius},
         nullptr},
        {"MnuTelDesClassicSchmidt",
         "FrmSchmidt",
         {},
         nullptr,
         {{"Text1", "400"}, {"Text2", "200"}, {"Text3", "20"}, {"Text4", "8"}},
         {{"Text1", "500"}},
         {"Command1"},
         "CommandOK",
         {2, kColThickness},
         SchmidtFigures},
        {"MnuTelDesWright",
         "FrmWright",
         {},
         "1.5187",
         {{"Text1", "1000"},
          {"Text2", "250"},
          {"Text3", "30"},
          {"Text7", "150"},
          {"Text8", "1000"},
          {"Text4", "10"}},
         {{"Text1", "1200"}},
         {"Command1"},
         "CommandOK",
         {2, kColThickness},
         nullptr},
        {"MnuTelDesCompactSCspherical",
         "FrmSCassSpherical",
         {},
         "1.5",
         {{"Text1", "2000"},
          {"Text2", "-400"},
          {"Text3", "200"},
          {"Text4", "200"},
          {"Text5", "30"},
          {"Text7", "10"}},
         {{"Text1", "2400"}},
         {"Command1Cass"},
         "CommandSCsphericalOK",
         {4, kColRadius},
         nullptr},
        {"MnuTelDesCompactSC",
         "FrmSchCass",
         {},
         "1.5",
         {{"Text1", "3000"},
          {"Text2", "750"},
          {"Text3", "250"},
          {"Text4", "200"},
          {"Text5", "30"},
          {"Text8", "620"},
          {"Text7", "10"}},
         {{"Text1", "2500"}},
         {"Command1Cass", "Command4Corr"},
         "CommandOKAsfPrim",
         {5, kColRadius},
         nullptr},
        {"MnuTelDesBaker",
         "FrmBaker",
         {},
         "1.5",
         {{"Text1", "2000"}, {"Text3", "200"}, {"Text4", "200"}, {"Text5", "30"}, {"Text7", "10"}},
         {{"Text1", "2400"}},
         {"Command1Cass"},
         "CommandBakerOK",
         {4, kColRadius},
         nullptr},
        {"MnuTelDesMonocentric",
         "FrmMonocentric",
         {},
         "1.5",
         {{"Text1", "2000"}, {"Text3", "200"}, {"Text4", "400"}, {"Text5", "30"}, {"Text7", "-10"}},
         {{"Text1", "2400"}},
         {"Command1Cass"},
         "CommandMonocentricOK",
         {4, kColRadius},
         nullptr},
        {"MnuTelDesMaksutov",
         "FrmMak",
         {},
         nullptr,
         {{"Text1", "500"}, {"Text2", "100"}, {"Text3", "10"}, {"Text7", "10"}},
         {{"Text1", "600"}},
         {"Command1Mak"},
         "CommandOK",
         {2, kColRadius},
         nullptr},
        {"MnuTelDesMakCass",
         "FrmMakCass",
         {},
         nullptr,
         {{"Text1", "3000"},
          {"Text2", "1000"},
          {"Text3", "200"},
          {"Text4", "200"},
          {"Text5", "30"},
          {"Text9", "15"}},
         {{"Text1", "2500"}},
         {"Command1Cass", "Command1Meniscus"},
         "CommandOK",
         {5, kColRadius},
         nullptr},
        {"MnuTelDesLurieSpher",
         "FrmLurie",
         {},
         "1.5168",
         {{"Text1", "1000"},
          {"Text2", "200"},
          {"Text6", "150"},
          {"Text3", "20"},
          {"Text4", "600"},
          {"Text7", "3"},
          {"Text8", "8"}},
         {{"Text1", "1200"}},
         {"Command1Lurie"},
         "CommandOK",
         {5, kColRadius},
         nullptr},
        {"MnuTelDesLurieAspheric",
         "FrmLurieAspheric",
         {},
         "1.5168",
         {{"Text1", "1000"},
          {"Text2", "200"},
          {"Text6", "150"},
          {"Text3", "30"},
          {"Text4", "500"},
          {"Text7", "-3"},
          {"Text8", "8"}},
         {{"Text1", "1200"}},
         {"Command1Lurie"},
         "CommandOK1",
         {5, kColRadius},
         nullptr},
        {"MnuTelDesHCassSpher",
         "FrmHCass",
         {},
         "1.5168",
         {{"Text1", "3000"},
          {"Text2", "1000"},
          {"Text3", "200"},
          {"Text4", "200"},
          {"Text5", "30"},
          {"Text7", "5"},
          {"Text8", "6"}},
         {{"Text1", "2500"}},
         {"Command1HCass"},
         "Command4HCcorto",
         {7, kColRadius},
         nullptr},
        {"MnuTelDesHCassAspher",
         "FrmHCassAsf",
         {},
         "1.5187",
         {{"Text1", "3000"},
          {"Text2", "900"},
          {"Text3", "250"},
          {"Text4", "200"},
          {"Text5", "30"},
          {"Text9", "700"},
          {"Text7", "3"},
          {"Text8", "8"}},
         {{"Text1", "2500"}},
         {"Command1HCassAsf"},
         "Command4HCAsfprim",
         {7, kColRadius},
         nullptr},
        {"MnuTelDesDoubl",
         "FrmDoublet",
         {"BK7", "F2"},
         nullptr,
         {{"Text13", "800"}, {"Text14", "100"}, {"Text15", "3"}, {"Text16", "6"}},
         {{"Text13", "1000"}},
         {"CommandCalc"},
         "CommandOK",
         {1, kColRadius},
         nullptr},
        {"MnuTelDesTripl",
         "FrmTriplet",
         {"N-PK52A", "N-KZFS11", "N-F2"},
         nullptr,
         {{"Text13", "800"}, {"Text14", "100"}, {"Text15", "3"}, {"Text16", "6"}},
         {{"Text13", "1000"}},
         {"CommandCalc"},
         "CommandOK",
         {1, kColRadius},
         nullptr},
    };
    return designers;
}

struct PredesignOpenCell : test::CorrectorFixture, ::testing::WithParamInterface<Designer> {
    // Bound when the fixture is constructed; GoogleTest has set the parameter by then.
    const Designer& c = GetParam();
    // Set by openDesigner, which therefore has to run before commit.
    PredesignWindow* w = nullptr;

    void SetUp() override { p.main.resize(1280, 800); } // the objectives' windows whole

    // The designer opened afresh from its menu command, its glasses chosen.
    void openDesigner() {
        // The ASSERT macros leave the function they stand in with a plain return, which is why
        // this helper returns void.
        w = open<PredesignWindow>(c.command, c.window);
        ASSERT_NE(w, nullptr);
        ASSERT_NE(p.lens(), nullptr);
        const char* lenses[3] = {"CmdLensA", "CmdLensB", "CmdLensC"};
        for (std::size_t k = 0; k < c.glasses.size(); ++k)
            glass(w, lenses[k], c.glasses[k]);
        // With no index given, the window keeps the glass it opened with.
        if (c.index) typeIndex(w, QString::fromLatin1(c.index));
    }
    // `boxes` typed into the designer, then its calculations and its commit
    // pressed; the design it committed.
    Design commit(const std::vector<Typed>& boxes) {
        w->parentWidget()->showNormal(); // minimised by the commit before
        for (const Typed& t : boxes)
            type(w, t.box, QString::fromLatin1(t.text));
        for (const char* b : c.calculations)
            press(w, b);
        // commit returns a Design, so an ASSERT, which returns nothing, cannot stand here. A
        // disabled button means that the calculations did not accept the typed values.
        EXPECT_TRUE(enabled(w, c.writer)) << c.writer;
        press(w, c.writer);
        // Lets queued events run, so that the window's state and the design are read after the
        // commit has settled.
        QApplication::processEvents();
        // The window minimises itself when its commit succeeds, which serves here as the sign of
        // success.
        EXPECT_TRUE(w->parentWidget()->isMinimized()) << "not committed";
        // Returned by value: the caller keeps a copy that later commits and newly opened designers
        // cannot change.
        return TheDesign();
    }
    // Looked up by name at each call, so no pointer is kept from one opening of the designer to
    // the next.
    QLineEdit* editor() { return p.lens()->findChild<QLineEdit*>("txtDataEntry"); }
    // Clicks lens-data cell `at`; its editor opens.
    void clickCell(Cell at) {
        p.clickCell(at.row, at.col);
        QApplication::processEvents();
        // The cases below prove something only if an editor really is open when the commit comes.
        ASSERT_TRUE(editor()->isVisible()) << at.row << " " << at.col;
    }
};

// The lengths first, for a readable failure; then everything else.
void ExpectSameDesign(const Design& is, const Design& want) {
    // Stops here on a mismatch, since the surface by surface comparison would then set rows
    // against each other that do not correspond.
    ASSERT_EQ(is.SurfaceCount, want.SurfaceCount);
    for (int i = 1; i <= want.SurfaceCount; ++i) {
        SCOPED_TRACE(i);
        // Exact comparison, without tolerance: the same keys and clicks have to give the same
        // bits, whether or not a cell was open.
        EXPECT_EQ(is.Radius[i], want.Radius[i]);
        EXPECT_EQ(is.Thickness[i], want.Thickness[i]);
        EXPECT_EQ(is.HalfDiameter[i].toNumber(), want.HalfDiameter[i].toNumber());
    }
    EXPECT_EQ(is.FocalLength, want.FocalLength);
    EXPECT_EQ(is.ReferenceBfl, want.ReferenceBfl);
    // Catches what the checks above do not name, but can only say that something differs.
    EXPECT_TRUE(is == want);
}

TEST_P(PredesignOpenCell, TheCommitIsTheOneWithNoCellOpen) {
    // With no cell open: design A, then B over it.
    openDesigner();
    // These two are the references for everything below. B is made in the same window over A, the
    // way the later cases make it too.
    const Design a = commit(c.a);
    const Design b = commit(c.b);
    ASSERT_NE(p.cell(c.filled.row, c.filled.col).trimmed(), "");
    // If the row came out alike in A and B, old text written back into the new design would go
    // unnoticed.
    ASSERT_FALSE(a.Radius[c.filled.row] == b.Radius[c.filled.row] &&
                 a.Thickness[c.filled.row] == b.Thickness[c.filled.row])
        << "B leaves the clicked cell as A had it";
    if (c.figures) c.figures(a, b);

    {
        SCOPED_TRACE("an empty cell the commit writes, clicked before it");
        // Opening from the menu again starts from a cleared design, so the cell is empty; the
        // ASSERT below makes sure of it.
        openDesigner();
        const Cell empty{2, kColThickness};
        ASSERT_EQ(p.cell(empty.row, empty.col).trimmed(), "");
        clickCell(empty);
        // The argument is evaluated first, so the commit runs with the editor still open and its
        // result is then compared with the reference.
        ExpectSameDesign(commit(c.a), a);
        EXPECT_FALSE(editor()->isVisible());
    }
    // The empty string sends no keys, so the editor still holds A's text when B is committed. With
    // 77 it holds a number that belongs to neither design.
    for (const char* typed : {"", "77"}) {
        SCOPED_TRACE(std::string("a filled cell clicked, then typed into: '") + typed + "'");
        openDesigner();
        commit(c.a);
        clickCell(c.filled);
        QTest::keyClicks(editor(), QString::fromLatin1(typed));
        ExpectSameDesign(commit(c.b), b);
        EXPECT_FALSE(editor()->isVisible());
        // The design was compared above; this looks at the grid, where the clicked cell has to
        // show B's figure and not the editor's text.
        EXPECT_EQ(Val(p.cell(c.filled.row, c.filled.col).toStdString()),
                  c.filled.col == kColRadius ? b.Radius[c.filled.row] : b.Thickness[c.filled.row]);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDesigner, PredesignOpenCell, ::testing::ValuesIn(Designers()),
                         [](const ::testing::TestParamInfo<Designer>& info) {
                             // Becomes part of the test's name, so each window name has to be
                             // unique and made of letters and digits only.
                             return std::string(info.param.window);
                         });

} // namespace
} // namespace voran
