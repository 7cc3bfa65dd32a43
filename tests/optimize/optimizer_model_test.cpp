// The variable grid, the pickups and the store behind the variable dialogs,
// on a headless lens-data sheet.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/errors.h"
#include "common/number_text.h"
#include "model/cell_texts.h"
#include "model/sheet_fixture.h"
#include "optimize/optimizer_model.h"
#include "test_designs.h"

namespace voran {
namespace {

using test::Srf;

// Five air-spaced mirrors' worth of surfaces: only the numbers matter here.
std::unique_ptr<Design> FiveSurfaces() {
    // Each entry starts with radius and thickness, so surfaces 1 to 5 have radii 100, -200, 300,
    // -400, 500 and thicknesses 10, 20, 30, 40, 0. The expected numbers in the tests below are
    // worked out from these.
    auto d = test::MakeDesign({Srf{100, 10, 20, 1.5}, Srf{-200, 20, 20, 1}, Srf{300, 30, 20, 1.5},
                               Srf{-400, 40, 20, 1}, Srf{500, 0, 20, 1.5}});
    return d;
}

// Puts a design through the sheet fixture and then the grid model. The order matters: the fixture
// must hold the design before Form_Load and Refresh read it. The tables start out with no pickups,
// and tests may write to them directly.
struct Model {
    test::SheetFixture f;
    OptimizerModel model;
    PickupTables tables;
    explicit Model(const Design& d) {
        EXPECT_TRUE(f.load(d, "10", "0"));
        model.Form_Load(f.d());
        model.Refresh(f.d());
    }
    // Stores a dialog's entries for surface n as OK would. The result is the refusal message, or
    // an empty string when the entries were accepted.
    std::string store(VarDialog dialog, int n, VarEntries e) {
        return StoreVarChoice(dialog, model, tables, f.sheet, n, e);
    }
};

// Fills only the source box that belongs to the chosen sign; the other entries keep their
// defaults, so a test sets an added value itself.
VarEntries Pickup(bool plus, const std::string& source) {
    VarEntries e;
    e.choice = plus ? VarChoice::PickupPlus : VarChoice::PickupMinus;
    (plus ? e.plusSource : e.minusSource) = source;
    return e;
}

TEST(OptimizerModel, GridShowsTheDesignAndTheImageRow) {
    Model m(*FiveSurfaces());
    const TextTable& g = m.model.MSFlexGrid1;
    // Seven rows are the heading, five surfaces and the image row.
    ASSERT_EQ(g.rows(), 7);
    ASSERT_EQ(g.cols(), 8);
    EXPECT_EQ(g.text(0, 2), " Curv.Radius");
    EXPECT_EQ(g.text(3, 0), " 3");
    EXPECT_EQ(g.text(6, 0), "Img");
    // A number from the design has a leading blank where a minus sign would stand: "-200" but "
    // 30". The image radius in row 6 is plain "0" without the blank.
    EXPECT_EQ(g.text(2, kOptColRadius), "-200");
    EXPECT_EQ(g.text(3, kOptColThickness), " 30");
    EXPECT_EQ(g.text(6, kOptColRadius), "0");
    // The last surface's thickness cell shows the back focal length rounded to 5 decimals, not the
    // stored thickness of 0.
    EXPECT_EQ(g.text(5, kOptColThickness), StrDouble(RoundDecimals(m.f.d().ReferenceBfl, 5)));
    EXPECT_EQ(g.colWidth(4), 1400);
    EXPECT_EQ(g.rowHeight(0), 460);

    // A plane shows 0; 11111111 itself is still a radius.
    m.f.d().Radius[1] = 2e10;
    m.f.d().Radius[2] = 11111111;
    m.model.Refresh(m.f.d());
    EXPECT_EQ(g.text(1, kOptColRadius), " 0");
    EXPECT_EQ(g.text(2, kOptColRadius), " 11111111");
}

TEST(OptimizerModel, ClicksOpenTheirEditorOrDialog) {
    Model m(*FiveSurfaces());
    using A = OptimizerModel::ClickAction;
    struct Case {
        int row, col;
        A action;
    };
    // The row decides as well as the column. Column 5 opens the thickness dialog on row 4 but the
    // back focal length dialog on row 5, the last surface. Likewise the radius in column 2 can be
    // edited on the image row 6 but not on surface 2.
    for (const Case& c :
         {Case{6, 2, A::Editor}, Case{3, 3, A::CurvatureDialog}, Case{5, 4, A::Editor},
          Case{5, 5, A::BflDialog}, Case{4, 5, A::ThicknessDialog}, Case{1, 7, A::ConicDialog},
          Case{6, 3, A::None}, Case{2, 1, A::None}, Case{2, 2, A::None}, Case{2, 4, A::None},
          Case{2, 6, A::None}})
        EXPECT_EQ(m.model.clickAction(c.row, c.col), c.action) << c.row << "," << c.col;

    // The editor keeps number keys only; the cell gets the whole text on commit.
    m.model.MSFlexGrid1.setCurrent(6, 2);
    // The editor opens on the current cell and starts with its text, here "0". The accepted keys
    // 1, 2 and 3 are appended to it, which gives "0123".
    m.model.openEditor();
    for (const char key : std::string("12a3")) {
        if (m.model.txtDataEntry_KeyPress(key))
            m.model.txtDataEntry.setText(m.model.txtDataEntry.text() + key);
    }
    // Enter (13) is not accepted as a character, so it can't end up in the text that is committed.
    EXPECT_FALSE(m.model.txtDataEntry_KeyPress(13));
    m.model.CommitGridEdit();
    // The cell keeps the text as typed, leading zero included, while imageRadius() reads it as the
    // number 123.
    EXPECT_EQ(m.model.MSFlexGrid1.text(6, 2), "0123");
    EXPECT_EQ(m.model.imageRadius(), 123);
}

TEST(OptimizerModel, NewSurfaceCountRebuildsTheGridWithoutMarks) {
    Model m(*FiveSurfaces());
    m.model.setMark(2, kOptColRadiusVar, VarMark::Variable);
    m.model.MSFlexGrid1.setText(6, kOptColRadius, "-500");
    // Refresh returns true only when it rebuilds the grid. With the count still 5 the marks and
    // the typed image radius can stay in place.
    EXPECT_FALSE(m.model.Refresh(m.f.d()));
    m.f.d().SurfaceCount = 7;
    EXPECT_TRUE(m.model.Refresh(m.f.d()));
    // Seven surfaces need 7 + 2 = 9 rows, so the image row moves from 6 to 8 and row 6 becomes an
    // ordinary surface.
    EXPECT_EQ(m.model.MSFlexGrid1.rows(), 9);
    EXPECT_EQ(m.model.MSFlexGrid1.text(8, 0), "Img");
    EXPECT_EQ(m.model.MSFlexGrid1.text(6, 0), " 6");
    EXPECT_EQ(m.model.mark(2, kOptColRadiusVar), VarMark::Fixed);
    EXPECT_EQ(m.model.MSFlexGrid1.text(8, kOptColRadius), "-500") << "the typed image radius stays";
}

TEST(VariableDialogs, SourceSurfaceIsReadAsTyped) {
    struct Case {
        const char* text;
        bool roundFirst;
        std::optional<int> surface;
    };
    // Halves round to the even number: "2.5" gives 2 and "3.5" gives 4. Without roundFirst the
    // range 1 to 5 is checked on the typed value, so "5.4" is refused although it would round to
    // 5. With roundFirst "5.4" becomes 5 and passes, while "5.6" becomes 6 and fails. "1e400" is
    // too large for a double and gives no surface.
    const Case cases[] = {
        {"2.5", false, 2},   {"3.5", false, 4},  {"5", false, 5},  {"6", false, {}},
        {"0", false, {}},    {"-1", false, {}},  {"", false, {}},  {"abc", false, {}},
        {"0.4", false, {}},  {"5.4", false, {}}, {"5.4", true, 5}, {"5.6", true, {}},
        {"1e400", true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadSourceSurface(c.text, 5, c.roundFirst), c.surface)
            << c.text << (c.roundFirst ? " rounded" : "");
}

TEST(VariableDialogs, StoreRefusesWithTheDialogsMessages) {
    Model m(*FiveSurfaces());
    struct Case {
        VarDialog dialog;
        bool plus;
        const char* source;
        const char* message;
    };
    // The wording depends on the dialog, and for the back focal length on the sign too: P+ has no
    // " !" at the end and P- has it. "5.4" is refused there because that dialog checks the range
    // before rounding.
    const Case cases[] = {
        {VarDialog::Curvature, true, "6", "Error: Invalid entry"},
        {VarDialog::Curvature, false, "0", "Error: Invalid entry"},
        {VarDialog::Thickness, true, "-1", "Error: Invalid entry !"},
        {VarDialog::Thickness, false, "", "Error: Invalid entry !"},
        {VarDialog::Bfl, true, "5.4", "Error: Invalid entry"},
        {VarDialog::Bfl, false, "9", "Error: Invalid entry !"},
        {VarDialog::Conic, true, "5.6", "Error: Invalid entry"},
    };
    const Design before = m.f.d();
    for (const Case& c : cases) {
        EXPECT_EQ(m.store(c.dialog, 3, Pickup(c.plus, c.source)), c.message) << c.source;
        EXPECT_EQ(m.model.mark(3, kOptColRadiusVar), VarMark::Fixed);
    }
    EXPECT_TRUE(m.f.d() == before) << "nothing stored";
    // The conic dialog rounds first, so "5.4" is stored as surface 5, while "5.6" above became 6
    // and was refused.
    EXPECT_EQ(m.store(VarDialog::Conic, 3, Pickup(true, "5.4")), "");
    EXPECT_EQ(m.tables.ConicPickupPlus[3], 5);
}

TEST(VariableDialogs, PickupsWriteTheLensDataAtOnce) {
    Model m(*FiveSurfaces());
    // Thickness: the added value goes on before the sign.
    VarEntries minus = Pickup(false, "1");
    minus.minusAdd = "2";
    // Surface 1 is 10 thick, so the result is -(10 + 2) = -12. Negating before adding would give
    // -8.
    EXPECT_EQ(m.store(VarDialog::Thickness, 2, minus), "");
    EXPECT_EQ(m.f.d().Thickness[2], -12);
    // The sheet cell has to follow the design, or the two would show different lenses.
    EXPECT_EQ(m.f.cell(2, kColThickness), "-12");
    EXPECT_EQ(m.model.mark(2, kOptColThicknessVar), VarMark::PickupMinus);
    VarEntries plus = Pickup(true, "1");
    plus.plusAdd = "2";
    EXPECT_EQ(m.store(VarDialog::Thickness, 4, plus), "");
    EXPECT_EQ(m.f.d().Thickness[4], 12);

    // Curvature P-: a radius of the source's size is left alone.
    EXPECT_EQ(m.store(VarDialog::Curvature, 2, Pickup(false, "1")), "");
    // The source radius is 100 and the old one -200. The sizes differ, so the negated source,
    // -100, is written.
    EXPECT_EQ(m.f.d().Radius[2], -100);
    m.f.d().Radius[4] = 100;
    // Radius 4 already has the source's size, so it stays +100 instead of turning into -100. The
    // pickup itself is still recorded in the table.
    EXPECT_EQ(m.store(VarDialog::Curvature, 4, Pickup(false, "1")), "");
    EXPECT_EQ(m.f.d().Radius[4], 100);
    EXPECT_EQ(m.tables.CurvaturePickupMinus[4], 1);

    // Reopened, a dialog shows what was stored; a scale of 0 shows 1.
    m.tables.ThicknessPickupScale[2] = 0;
    const VarEntries shown = LoadVarEntries(VarDialog::Thickness, m.model, m.tables, 2);
    EXPECT_EQ(shown.choice, VarChoice::PickupMinus);
    EXPECT_EQ(shown.minusSource, "1");
    EXPECT_EQ(shown.minusAdd, " 2");
    EXPECT_EQ(shown.scale, "1");
    EXPECT_EQ(VarDialogCaption(VarDialog::Curvature, 3), "Surface 3  Curv. Radius");
    EXPECT_EQ(VarDialogCaption(VarDialog::Bfl, 5), "Back Focal Length");
}

TEST(VariableDialogs, BackFocalLengthWeightOnlyOnOk) {
    Model m(*FiveSurfaces());
    m.tables.BflWeight = 7;
    // Opening and choosing "Fixed" stores nothing until OK.
    const VarEntries shown = LoadVarEntries(VarDialog::Bfl, m.model, m.tables, 5);
    EXPECT_EQ(shown.choice, VarChoice::Fixed);
    EXPECT_EQ(m.tables.BflWeight, 7);
    VarEntries v;
    v.choice = VarChoice::Variable;
    // The sign of a weight is dropped: "-3" is stored as 3.
    v.weight = "-3";
    EXPECT_EQ(m.store(VarDialog::Bfl, 5, v), "");
    EXPECT_EQ(m.tables.BflWeight, 3);
    EXPECT_EQ(m.model.mark(5, kOptColThicknessVar), VarMark::Variable);
    // Default entries mean "Fixed". Storing them clears the mark and puts the weight back to 1.
    VarEntries fixed;
    EXPECT_EQ(m.store(VarDialog::Bfl, 5, fixed), "");
    EXPECT_EQ(m.tables.BflWeight, 1);
    EXPECT_EQ(m.model.mark(5, kOptColThicknessVar), VarMark::Fixed);
}

TEST(Pickups, ChainsResolveInOneStepWhateverTheirOrder) {
    struct Link {
        int target, source;
        VarMark mark;
    };
    struct Case {
        const char* label;
        std::vector<Link> links;
        int moved;                  // surface whose radius the step sets to 77
        // Entry 0 is a filler so that the index equals the surface number.
        std::array<double, 6> want; // radii 1..5 after the pickups
    };
    // In the second case surface 1 depends on 2, which depends on 3. With radius 3 at 77, surface
    // 2 must become -77 before surface 1 copies it; going through in surface order would give
    // surface 1 the old -200. In the third case two sign changes cancel: 4 becomes -77 and 5
    // becomes 77.
    const Case cases[] = {
        {"3 <- 2 <- 1",
         {{2, 1, VarMark::PickupPlus}, {3, 2, VarMark::PickupPlus}},
         1,
         {0, 77, 77, 77, -400, 500}},
        {"1 <- 2 <- 3",
         {{1, 2, VarMark::PickupPlus}, {2, 3, VarMark::PickupMinus}},
         3,
         {0, -77, -77, 77, -400, 500}},
        {"5 <- 4, 4 <- 1",
         {{5, 4, VarMark::PickupMinus}, {4, 1, VarMark::PickupMinus}},
         1,
         {0, 77, -200, 300, -77, 77}},
    };
    for (const Case& c : cases) {
        Model m(*FiveSurfaces());
        // Marks and tables are set directly, because storing through the dialog would already
        // change the design's radii.
        for (const Link& l : c.links) {
            m.model.setMark(l.target, kOptColRadiusVar, l.mark);
            (l.mark == VarMark::PickupPlus ? m.tables.CurvaturePickupPlus
                                           : m.tables.CurvaturePickupMinus)[l.target] =
                static_cast<std::int16_t>(l.source);
        }
        TrialShape shape = ShapeOf(m.f.d());
        shape.radius[static_cast<std::size_t>(c.moved)] = 77;
        ApplyPickups(m.model, m.tables, shape);
        for (int s = 1; s <= 5; ++s)
            EXPECT_EQ(shape.radius[static_cast<std::size_t>(s)],
                      c.want[static_cast<std::size_t>(s)])
                << c.label << ", surface " << s;
    }
}

TEST(Pickups, LoopsAreRefusedInTheDialog) {
    Model m(*FiveSurfaces());
    EXPECT_EQ(m.store(VarDialog::Curvature, 2, Pickup(true, "3")), "");
    EXPECT_EQ(m.store(VarDialog::Curvature, 3, Pickup(true, "4")), "");
    const Design before = m.f.d();
    // Surface 2 follows 3 and 3 follows 4 by now. Source "2" is tried on surface 4, closing the
    // ring 4, 2, 3, 4; source "3" is tried on surface 3 itself, the shortest loop, and with the
    // minus sign.
    for (const char* source : {"2", "3"}) {
        const std::string refusal = m.store(VarDialog::Curvature, source[0] == '2' ? 4 : 3,
                                            Pickup(source[0] == '2', source));
        // The first 20 characters are exactly "Error: Invalid entry"; the explanation of the loop
        // comes after them.
        EXPECT_EQ(refusal.substr(0, 20), "Error: Invalid entry") << source;
        EXPECT_NE(refusal.find("loop"), std::string::npos) << refusal;
    }
    EXPECT_EQ(m.model.mark(4, kOptColRadiusVar), VarMark::Fixed);
    EXPECT_EQ(m.tables.CurvaturePickupPlus[4], 0);
    EXPECT_TRUE(m.f.d() == before);

    // A loop left in the tables (marks set by hand) stops the pickups with a message.
    m.model.setMark(4, kOptColRadiusVar, VarMark::PickupPlus);
    m.tables.CurvaturePickupPlus[4] = 2;
    TrialShape shape = ShapeOf(m.f.d());
    EXPECT_THROW(ApplyPickups(m.model, m.tables, shape), InputError);
}

TEST(VariableDialogs, ConicOfAHighOrderSurfaceKeepsItsType) {
    auto d = FiveSurfaces();
    // Type 3 shows as HIGH-ORDER and type 2 as CONIC. Turning surface 3 into type 2 would lose its
    // high-order form, so both the variable and the pickup must leave type and CoefA4 alone.
    d->SurfaceType[3] = 3;
    d->CoefA4[3] = 1e-9;
    d->SurfaceType[1] = 2;
    d->Conic[1] = -0.5;
    Model m(*d);
    VarEntries v;
    v.choice = VarChoice::Variable;
    EXPECT_EQ(m.store(VarDialog::Conic, 3, v), "");
    EXPECT_EQ(m.store(VarDialog::Conic, 3, Pickup(true, "1")), "");
    EXPECT_EQ(m.f.d().SurfaceType[3], 3);
    EXPECT_EQ(m.f.d().CoefA4[3], 1e-9);
    // The pickup still takes effect: the conic constant -0.5 comes from surface 1.
    EXPECT_EQ(m.f.d().Conic[3], -0.5);
    EXPECT_EQ(m.f.cell(3, kColType), "HIGH-ORDER");
    // A sphere still becomes a conic.
    EXPECT_EQ(m.store(VarDialog::Conic, 2, v), "");
    EXPECT_EQ(m.f.d().SurfaceType[2], 2);
    EXPECT_EQ(m.f.cell(2, kColType), "CONIC");
}

} // namespace
} // namespace voran
