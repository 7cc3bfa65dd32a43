// The windows of several spot cells (multi-spot, matrix, total field)
// opened from the menu and the toolbar on real designs and driven as a user
// does: controls found by name, typed into, clicked.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "analysis/program_designs.h"
#include "analysis/spot/gui/matrix_spot_window.h"
#include "analysis/spot/gui/multi_spot_window.h"
#include "analysis/spot/gui/spot_markers.h"
#include "analysis/spot/gui/total_field_window.h"
#include "app/main_window.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "model/kernel.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"

namespace voran {
namespace {

// Pixels of the picture that differ from its background.
int Drawn(const DrawingSurface* p) {
    // The background is read from the surface itself, so the count still holds after the window's
    // background has been changed: a plain black picture on a black background counts 0.
    const QImage& img = p->image();
    const QRgb back = p->BackColor().rgb();
    int n = 0;
    // Both colours are forced opaque before they are compared, so a pixel that differs from the
    // background in its alpha alone is not counted. Each comparison adds 0 or 1.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) | 0xFF000000u) != (back | 0xFF000000u);
    return n;
}

// Each test gets its own program from test::Program, whose main window opens the analysis windows
// through its commands.
struct SpotCellsWindows : ::testing::Test, test::Program {
    // Triggers the menu command, then looks the window up by name. The cast gives null when the
    // window is of another type, so callers check the pointer before they use it.
    template <typename W> W* open(const char* command, const char* window) {
        main.command(command)->trigger();
        return qobject_cast<W*>(main.childWindow(window));
    }
    static void choose(QWidget* w, const char* list, int position) {
        // Changing the index from code does not make Qt emit activated, which it keeps for a
        // choice by the user. The signal is therefore emitted by hand, after the index is set, so
        // that its handlers find the new choice in the list.
        auto* c = w->findChild<QComboBox*>(list);
        c->setCurrentIndex(position);
        emit c->activated(position);
    }
};

TEST(SpotMarkers, BarTextAndBoxSizesFollowTheZoom) {
    const struct {
        double zoom;
        const char* bar;
    } cases[] = {{1, "0.200"},   {2, "0.100"},  {10, "0.020"},
                 {0.5, "0.400"}, {-2, "0.100"}, {4, "0.050"}};
    for (const auto& c : cases)
        EXPECT_EQ(MarkerBarText(SpotPlotScale(c.zoom)), c.bar) << c.zoom;
    // At zoom 1 one micrometre takes half a unit, so the 25 um box is 12.5 units wide, and ten
    // times that at zoom 10. MarkerHalfSize gives half the width, hence the factor 2; for the
    // circle it is the radius, 6.25. The automatic bar has no fixed size and gives 0.
    EXPECT_DOUBLE_EQ(2 * MarkerHalfSize(SpotMarker::Box25, SpotPlotScale(1)), 12.5);
    EXPECT_DOUBLE_EQ(2 * MarkerHalfSize(SpotMarker::Box25, SpotPlotScale(10)), 125);
    EXPECT_DOUBLE_EQ(2 * MarkerHalfSize(SpotMarker::Box10, SpotPlotScale(1)), 5);
    EXPECT_DOUBLE_EQ(MarkerHalfSize(SpotMarker::Circle25, SpotPlotScale(1)), 6.25);
    EXPECT_EQ(MarkerHalfSize(SpotMarker::AutomaticBar, SpotPlotScale(1)), 0);
}

// A 25 um box at zoom 10 drawn on a picture 840 units wide over 840 pixels:
// 125 units are 125 pixels from edge to edge.
TEST(SpotMarkers, ABoxSpansItsSizeOnThePicture) {
    DrawingSurface p;
    // 841 pixels have 840 steps from the first to the last, and 646 have 645, which matches the
    // 840 by 645 units of the scale below: one unit is one pixel both ways.
    p.resize(841, 646);
    p.Cls();
    p.Scale(-420, 555, 420, -90);
    const QPointF centre(0, 0);
    DrawSpotMarker(p, SpotMarker::Box25, SpotPlotScale(10), Qt::black, {&centre, 1});
    const QPointF c = p.ToPixels(0, 0);
    // The row through the box's centre crosses only its two upright sides, so the outermost black
    // pixels on it are the left and right edges.
    const int row = static_cast<int>(std::lround(c.y()));
    int left = -1, right = -1;
    for (int x = 0; x < p.image().width(); ++x)
        if (p.image().pixelColor(x, row) == Qt::black) {
            if (left < 0) left = x;
            right = x;
        }
    // The tolerance leaves room for rounding to whole pixels. If nothing black was found, both
    // ends are still -1 and the difference of 0 fails here.
    EXPECT_NEAR(right - left, 125, 1.5);
}

TEST_F(SpotCellsWindows, MultiSpotFromTheToolbarUpdatesAndFocuses) {
    test::CommitCookeTriplet();
    QAction* button = nullptr;
    // The button is found by its object name, not its place, so moving it within the 23 positions
    // does not break the test. Positions without a button are passed over.
    for (int p = 1; p <= 23; ++p)
        if (main.toolbarButton(p) && main.toolbarButton(p)->objectName() == "MultiSpot")
            button = main.toolbarButton(p);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->trigger();
    auto* w = qobject_cast<Frmmultispot*>(main.childWindow("Frmmultispot"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Multi Spot-Diagram   (through Focus/Field)");
    EXPECT_TRUE(w->wavelengths()->box(3)->isEnabled());
    EXPECT_FALSE(w->wavelengths()->box(4)->isEnabled()) << "slot 4 has no indices";
    // Kept for the end of the test, where the focus found by Command1 is compared with it.
    const double bfl = TheDesign().ReferenceBfl;
    EXPECT_EQ(test::ControlText(w, "Txtattualemultispot"),
              QString::fromStdString(LabelText(bfl, 3)));
    EXPECT_EQ(test::ControlText(w, "Txtscostamento"), "0.100");
    EXPECT_EQ(Drawn(w->picture()), 0) << "nothing computed on opening";

    // Slot 1 is already checked on opening, so these two make the three slots expected in the
    // result.
    for (int k : {2, 3})
        w->wavelengths()->box(k)->setChecked(true);
    w->findChild<QLineEdit*>("Txtscalamultispot")->setText("");
    test::Click(w, "Cmdmultispot");
    EXPECT_EQ(test::ControlText(w, "Txtscalamultispot"), "1") << "an empty zoom becomes 1";
    ASSERT_EQ(w->result().fieldsTraced, 3);
    EXPECT_EQ(w->result().slotCount, 3);
    EXPECT_FALSE(w->result().uncentred);
    EXPECT_GT(Drawn(w->picture()), 200);
    // The column labels are checked against the focus the box shows after the update: Label9 is at
    // that focus, Label13 0.05 before it and Label10 0.1 beyond it, from the shift of 0.100. They
    // are compared as text, so each needs its own number format, and the single-precision cast
    // belongs to Label10's.
    const double actual = Val(test::ControlText(w, "Txtattualemultispot").toStdString());
    EXPECT_EQ(test::ControlText(w, "Label9"), QString::fromStdString(StrDouble(actual)));
    EXPECT_EQ(test::ControlText(w, "Label13"), QString::fromStdString(FixedText(actual - 0.05, 3)));
    EXPECT_EQ(test::ControlText(w, "Label10"),
              QString::fromStdString(StrSingle(static_cast<float>(actual + 0.1))));
    EXPECT_EQ(test::ControlText(w, "Label15"), " 10");
    EXPECT_EQ(test::ControlText(w, "Label16"), " 7");
    EXPECT_EQ(test::ControlText(w, "Label18"), "0");
    // The full-field chief ray rises at 10 degrees through a 50 mm lens.
    EXPECT_NEAR(Val(test::ControlText(w, "Label25").toStdString()),
                50 * std::tan(10 * kRadiansPerDegree), 0.5);
    EXPECT_EQ(test::ControlText(w, "Label29"), "0.000");

    // A larger zoom value enlarges the spots, as the tip says.
    EXPECT_TRUE(w->findChild<QLabel*>("Label6")->toolTip().startsWith("increase the value"));
    // The zoom is the only thing changed between the two counts, so more drawn pixels mean larger
    // spots.
    const int atOne = Drawn(w->picture());
    w->findChild<QLineEdit*>("Txtscalamultispot")->setText("4");
    test::Click(w, "Cmdmultispot");
    EXPECT_GT(Drawn(w->picture()), atOne);
    w->findChild<QLineEdit*>("Txtscalamultispot")->setText("1");
    test::Click(w, "Cmdmultispot");

    // The marker and the background redraw; "0" as zoom becomes 1 too.
    w->findChild<QLineEdit*>("Txtscalamultispot")->setText("0");
    // The update button is not clicked here: choosing a marker must itself correct the zoom and
    // redraw.
    choose(w, "Combo2", static_cast<int>(SpotMarker::AiryDisk));
    EXPECT_EQ(test::ControlText(w, "Txtscalamultispot"), "1");
    choose(w, "Combo1", 1);
    EXPECT_EQ(w->picture()->BackColor(), QColor(Qt::black));
    EXPECT_GT(Drawn(w->picture()), 200);
    test::SaveScreenshot(w, "multi_spot_triplet");

    // No slot checked: nothing to refer the heights to, so they are blank.
    for (int k = 1; k <= 3; ++k)
        w->wavelengths()->box(k)->setChecked(false);
    test::Click(w, "Cmdmultispot");
    EXPECT_EQ(test::ControlText(w, "Label25"), "");
    EXPECT_EQ(test::ControlText(w, "Label29"), "");

    // A focusing that fails says so and keeps the box as it was.
    {
        // All slots are still unchecked from the step before, and that is what makes the focusing
        // fail.
        const QString kept = test::ControlText(w, "Txtattualemultispot");
        test::ScriptedBoxes boxes;
        // The answer is queued before the click because the message box opens and is answered
        // while the click is being handled.
        boxes.answer(MsgResult::Ok);
        test::Click(w, "Command1");
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_TRUE(boxes.seen()[0].prompt.startsWith("ERROR! check data"));
        EXPECT_EQ(test::ControlText(w, "Txtattualemultispot"), kept);
    }

    // Auto Focus writes the focus with 4 decimals and draws at it.
    w->wavelengths()->box(1)->setChecked(true);
    test::Click(w, "Command1");
    const double focused = Val(test::ControlText(w, "Txtattualemultispot").toStdString());
    EXPECT_NE(test::ControlText(w, "Txtattualemultispot"),
              QString::fromStdString(LabelText(bfl, 3)));
    EXPECT_NEAR(focused, bfl, 0.5);
    // The label at the focus shows the same number as the box, so the drawing was made at the new
    // focus and not at the old one.
    EXPECT_EQ(test::ControlText(w, "Label9"), QString::fromStdString(StrDouble(focused)));
}

TEST_F(SpotCellsWindows, MultiSpotReportsARayThatMisses) {
    test::CommitCookeTriplet();
    auto* w = open<Frmmultispot>("MnuAnlMultiSpot", "Frmmultispot");
    ASSERT_NE(w, nullptr);
    // Set in the design after the window is open, so it is the update that meets the rays that
    // miss.
    TheDesign().EntranceBeamRadius = 40; // the marginal rays miss the first lens
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    test::Click(w, "Cmdmultispot");
    // The run stops at the first failure: one box in all, not one for each field, and no field
    // counted as traced.
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].prompt, "ERROR! check data");
    EXPECT_EQ(w->result().fieldsTraced, 0);
}

TEST_F(SpotCellsWindows, TotalFieldDrawsNineSpotsAndRedrawsOnceAResize) {
    test::CommitCookeTriplet();
    auto* w = open<FrmTotalFieldSpot>("MnuAnlTotalField", "FrmTotalFieldSpot");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Total Field Spot-Diagram");
    // Lets the pending show and resize events reach the window, which draws its spots without a
    // click.
    QApplication::processEvents();
    EXPECT_GE(w->computations(), 1) << "shown: the spots are drawn";

    w->wavelengths()->box(3)->setChecked(true);
    w->findChild<QCheckBox*>("CheckAiry")->setChecked(true);
    w->findChild<QLineEdit*>("TxtScala")->setText("0");
    test::Click(w, "Command1");
    EXPECT_EQ(test::ControlText(w, "TxtScala"), "1");
    ASSERT_EQ(w->result().fieldsTraced, 9);
    EXPECT_TRUE(w->result().uncentred) << "the whole pupil, centred design or not";
    EXPECT_FALSE(TheDesign().UncenteredFlag) << "the design's flag is not written";
    for (int k = 0; k < 9; ++k)
        EXPECT_GT(Drawn(w->picture(k)), 100) << k;
    test::SaveScreenshot(w, "total_field_triplet");

    // A window dragged larger: the spots are computed again at each size, as
    // UPDATE SPOT computes them, and drawn at the size reached.
    const int before = w->computations();
    // The size is copied now so that the check below can prove the resizing really reached the
    // pictures.
    const QSize small = w->picture(0)->size();
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    for (int i = 1; i <= 5; ++i)
        sub->resize(sub->size() + QSize(4, 3));
    QApplication::processEvents();
    // Exactly one computation for each of the five resizes: none merged, none repeated.
    EXPECT_EQ(w->computations(), before + 5);
    ASSERT_NE(w->picture(0)->size(), small);
    for (int k = 0; k < 9; ++k)
        EXPECT_GT(Drawn(w->picture(k)), 100) << k;

    // Help in a message box.
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        w->Help_Click();
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].title, "Total Field Spot Diagram");
        EXPECT_EQ(boxes.seen()[0].icon, MsgIcon::Information);
        // Four line breaks make a text of five lines.
        EXPECT_EQ(boxes.seen()[0].prompt.count('\n'), 4);
    }

    // A ray that misses: no box (a resize would show it again and again);
    // the first picture not drawn says so.
    TheDesign().EntranceBeamRadius = 40;
    // With the Airy disc switched off, what is drawn in the first picture is the message alone,
    // and the second picture must stay empty.
    w->findChild<QCheckBox*>("CheckAiry")->setChecked(false);
    test::Click(w, "Command1");
    EXPECT_EQ(w->result().fieldsTraced, 0);
    EXPECT_GT(Drawn(w->picture(0)), 20) << "ERROR! check data";
    EXPECT_EQ(Drawn(w->picture(1)), 0);
}

TEST_F(SpotCellsWindows, MatrixColumnsByWavelengthWithTheirAiryDiscs) {
    test::CommitCookeTriplet(); // slots 0.58756, 0.48613, 0.65627 um
    auto* w = open<FrmMatrix>("MnuAnMatrix", "FrmMatrix");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(),
              "MATRIX  Spot-Diagram (Individual SpotDiagram for each  wavelength)");
    EXPECT_EQ(Drawn(w->picture()), 0) << "nothing computed on opening";
    choose(w, "Combo2", static_cast<int>(SpotMarker::AiryDisk));
    w->findChild<QLineEdit*>("Txtscalamatrix")->setText("");
    test::Click(w, "CmdEsMatrix");
    EXPECT_EQ(test::ControlText(w, "Txtscalamatrix"), "1");
    ASSERT_EQ(w->result().fieldsTraced, 3);
    EXPECT_EQ(w->result().slotCount, 3);
    // The columns run from the shortest wavelength to the longest, not in slot order: slot 2 comes
    // first, then slot 1, then slot 3.
    const char* shortestFirst[3] = {" .48613", " .58756", " .65627"};
    const float wl[3] = {0.48613f, 0.58756f, 0.65627f};
    const double n = TheDesign().FocalRatio;
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(test::ControlText(w, ("Label4_" + std::to_string(c)).c_str()), shortestFirst[c]);
        // The Airy diameter is 2.44 x wavelength x focal ratio, divided by 1000 to turn um into
        // mm. At f/5, for example, 0.58756 um gives 0.007168, which rounds to 0.0072.
        EXPECT_EQ(test::ControlText(w, ("Label31_" + std::to_string(c)).c_str()),
                  QString::fromStdString(FixedText(2.44 * wl[c] * n / 1000, 4)));
    }
    // Only three slots are in use, so the fourth column's caption stays blank.
    EXPECT_EQ(test::ControlText(w, "Label4_3"), "");
    EXPECT_EQ(test::ControlText(w, "Label29"), "0.00");
    EXPECT_NEAR(Val(test::ControlText(w, "Label25").toStdString()),
                50 * std::tan(10 * kRadiansPerDegree), 0.5);
    EXPECT_EQ(test::ControlText(w, "Label16"), " 7");
    EXPECT_GT(Drawn(w->picture()), 200);
    test::SaveScreenshot(w, "matrix_triplet");

    // Another marker clears the Airy diameters.
    choose(w, "Combo2", static_cast<int>(SpotMarker::Box25));
    test::Click(w, "CmdEsMatrix");
    EXPECT_EQ(test::ControlText(w, "Label31_0"), "");

    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    w->Help_Click();
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].title, "Matrix Spot-Diagram");
}

// A mirror tilted sideways, no X field: the matrix traces the whole pupil
// (the design's flag is not overwritten), and its full-field spot is the
// total field's spot at (0, +F).
TEST_F(SpotCellsWindows, ATiltedMirrorInTheMatrixAndTheTotalField) {
    test::Commit({{"50", "-1000", "0", {-1, -1, -1}}}, "50", "0.5");
    Design& d = TheDesign();
    // The tilt and the flag are written straight into the design after the commit and before
    // either window opens, so both windows trace the same tilted mirror.
    d.TraceTiltB[1] = 0.02;
    d.UncenteredFlag = 1;
    auto* m = open<FrmMatrix>("MnuAnMatrix", "FrmMatrix");
    test::Click(m, "CmdEsMatrix");
    ASSERT_EQ(m->result().fieldsTraced, 3);
    EXPECT_TRUE(m->result().uncentred);
    EXPECT_EQ(d.UncenteredFlag, 1);
    // The matrix's full-field landings are copied out, so the comparison does not depend on what
    // that window holds once the second one has run.
    const std::vector<Landing> matrixFull(m->result().cell(2, 0, 0).begin(),
                                          m->result().cell(2, 0, 0).end());
    auto* t = open<FrmTotalFieldSpot>("MnuAnlTotalField", "FrmTotalFieldSpot");
    test::Click(t, "Command1");
    ASSERT_EQ(t->result().fieldsTraced, 9);
    const auto top = t->result().cell(1, 0, 0);
    ASSERT_EQ(top.size(), matrixFull.size());
    // The landings are compared exactly and in order, with no tolerance: both windows must trace
    // the same rays in the same sequence. The first ray that differs ends the test and gives its
    // index.
    for (std::size_t i = 0; i < top.size(); ++i) {
        ASSERT_EQ(top[i].x, matrixFull[i].x) << i;
        ASSERT_EQ(top[i].y, matrixFull[i].y) << i;
    }
}

} // namespace
} // namespace voran
