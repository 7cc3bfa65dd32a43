// The diffraction energy window opened from the main window's menu and
// driven through its controls: the opening state, an update that draws the
// curve, its scales and the table for circles and squares at every grid,
// the read-out, AutoFocus, the failures that keep the last curve, a grid too
// small for the image named with the one that holds it, the frame's menu,
// print, save and help.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

#include "analysis/diffraction/gui/energy_window.h"
#include "analysis/flat_plot_support.h"
#include "analysis/program_designs.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"

namespace voran {
namespace {

// Runs FrmEEPDiff inside a real main window. A test commits a design, calls open() to trigger the
// menu action and fetch the child window, sets controls by object name, and presses Command1
// through update(). It then judges the outcome from the captions, the table rows, the pixels of
// the drawing surfaces and result(), which is null until a first update succeeds. The design is
// global state behind TheDesign() and TheSheet(), so it is committed before the window opens, and
// some tests damage it afterwards to make a computation fail.
struct DiffractionEnergyWindow : ::testing::Test, test::Program {
    // Handles the pending events before looking the window up by name. The result is null when no
    // such child exists or it has another type, as qobject_cast passes null through.
    FrmEEPDiff* open() {
        main.command("MnuAnlEEPDiff")->trigger();
        QApplication::processEvents();
        return qobject_cast<FrmEEPDiff*>(main.childWindow("FrmEEPDiff"));
    }
    // Searches all descendants for a widget with this object name and type, and gives null when
    // there is none. The default QWidget matches any control, which suits pure existence checks.
    template <typename W = QWidget> static W* find(FrmEEPDiff* w, const char* name) {
        return w->findChild<W*>(QString::fromLatin1(name));
    }
    // In a combo box that is not editable, a text matching no item leaves the selection as it was,
    // so the grid must be spelled exactly as listed, such as "64x64".
    static void update(FrmEEPDiff* w, const char* grid) {
        find<QComboBox>(w, "ComboGrid")->setCurrentText(QString::fromLatin1(grid));
        test::Click(w, "Command1");
    }
    // Counts pure blue pixels, the colour by which the tests recognise the curve.
    static int blue(DrawingSurface* s) { return test::CountPixels(s->image(), qRgb(0, 0, 255)); }
    // Pixels that differ from the background: the whole area less those in the back colour. Zero
    // means a blank surface.
    static int drawn(DrawingSurface* s) {
        return s->image().width() * s->image().height() -
               test::CountPixels(s->image(), s->BackColor().rgb());
    }
    // `at` is in the widget's own pixels. The event is built by hand with no button held, so the
    // real pointer need not move.
    static void moveOver(QWidget* widget, QPointF at) {
        QMouseEvent e(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        // sendEvent delivers before it returns, so the window title can be read on the next line.
        QApplication::sendEvent(widget, &e);
    }
};

TEST_F(DiffractionEnergyWindow, OpensFromItsMenuInItsFirstState) {
    test::CommitCookeTriplet();
    FrmEEPDiff* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Diffraction Energy  Plot (FFT method)");
    struct Caption {
        const char* name;
        const char* text;
    };
    // Texts are compared character by character, so the double, leading and trailing spaces in
    // this table count. A mismatch names its control and the loop goes on.
    for (const Caption& c : {Caption{"Option1", "Encircled"},
                             Caption{"Option2", "Ensquared"},
                             Caption{"Option7", "WL  1"},
                             Caption{"Option8", "WL  2"},
                             Caption{"Option3", "WL  3"},
                             Caption{"Option6", "WL  6"},
                             Caption{"Label18", "0.58756"},
                             Caption{"Label17", "0.48613"},
                             Caption{"Label16", "0.65627"},
                             Caption{"Label15", ""},
                             Caption{"Label11", "FFT Grid Size"},
                             Caption{"Label3", "Field Angle"},
                             Caption{"Label10", "Refer.  B.F.L. "},
                             Caption{"Label9", "Actual  B.F.L."},
                             Caption{"Label4", " Field  Curv. Radius"},
                             Caption{"Label19", "Scale for Plot"},
                             Caption{"Txtrcpf", "0"},
                             Caption{"TxtScale", "0"},
                             Caption{"Command1", "Update "},
                             Caption{"Cmdautofocus", "AutoFocus"},
                             Caption{"Label1", " %   ENERGY"},
                             Caption{"Label2", "RADIUS  [mm]"},
                             Caption{"Label7", "% Energy - Radius"},
                             Caption{"Text1", ""}})
        EXPECT_EQ(test::ControlText(w, c.name), c.text) << c.name;
    // These controls only have to exist under their names; their texts or states are checked below
    // or not at all.
    for (const char* name :
         {"Frame1", "Frame2", "Frame3", "Label13", "Label14", "Option4", "Option5", "ComboField",
          "Picture2", "Picture3", "Picture4", "ProgressBar1", "Label12"})
        EXPECT_NE(find(w, name), nullptr) << name;
    EXPECT_TRUE(find<QRadioButton>(w, "Option1")->isChecked());
    EXPECT_TRUE(find<QRadioButton>(w, "Option7")->isChecked());
    EXPECT_FALSE(find<QRadioButton>(w, "Option4")->isEnabled());
    auto* grid = find<QComboBox>(w, "ComboGrid");
    // The list runs from 16x16 to 256x256. The tests that press Command1 without choosing a grid
    // start from the 32x32 selected here.
    ASSERT_EQ(grid->count(), 5);
    EXPECT_EQ(grid->itemText(0), "16x16");
    EXPECT_EQ(grid->itemText(4), "256x256");
    EXPECT_EQ(grid->currentText(), "32x32");
    EXPECT_EQ(find<QComboBox>(w, "ComboField")->currentText(), "On-axis");
    // Both focus boxes show the same three-decimal text, because the actual focal distance starts
    // at the reference one.
    const QString ref = QString::fromStdString(FixedText(TheDesign().ReferenceBfl, 3));
    EXPECT_EQ(test::ControlText(w, "Lbl_bflrif"), ref);
    EXPECT_EQ(test::ControlText(w, "Txtbflattuale"), ref);
    EXPECT_EQ(test::ControlText(w, "Label12"), QString::fromStdString(TheSheet().Lblnome.text()));
    EXPECT_EQ(find<QLabel>(w, "Label11")->toolTip(), "Select the number of rays for each color");
    EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible());
    // A null result and a plot without a single drawn pixel together show that opening the window
    // starts no computation.
    EXPECT_EQ(w->result(), nullptr) << "nothing computed on opening";
    EXPECT_EQ(drawn(w->plot()), 0);

    // The frame's menu bar.
    QStringList menu;
    // An entry that opens a submenu is named by its QMenu, any other by its action. The pairs read
    // like "Exit=&Exit", so one comparison covers name, text and order.
    for (QAction* a : w->menuBar()->actions())
        menu << (a->menu() ? a->menu()->objectName() : a->objectName()) + "=" + a->text();
    EXPECT_EQ(menu, QStringList({"Exit=&Exit", "Print=&Print", "SaveImage=&Save as bmp ",
                                 "Help=&Help", "Windows=&Windows"}));
}

TEST_F(DiffractionEnergyWindow, UpdateDrawsTheParaboloidsCurveScalesAndTable) {
    // A radius of 2000 mm gives a focal length of 1000 mm, and a half-aperture of 100 mm makes
    // that 1000 / 200 = f/5. The conic constant -1 makes the mirror a paraboloid, free of
    // spherical aberration on axis.
    test::CommitMirror("-2000", -1, "100"); // f/5
    main.resize(1280, 900);
    FrmEEPDiff* w = open();
    ASSERT_NE(w, nullptr);
    // Half the radius, -2000 / 2, puts the image plane exactly in the paraboloid's focus; the
    // minus sign follows the light reflected back.
    find<QLineEdit>(w, "Txtbflattuale")->setText("-1000");
    update(w, "64x64");
    ASSERT_NE(w->result(), nullptr) << test::ControlText(w, "LblStatus").toStdString();
    const DiffractionEnergyResult& r = *w->result();
    // Wavelength in mm times the focal ratio: 0.00058756 x 5 = 0.0029378 mm. Samples stand half of
    // that apart, 0.0014689 mm, and 16 of these units make a plot 0.0470 mm wide, which is 32
    // samples or half the 64 grid.
    const double lambdaF = 0.58756e-3 * 5;
    EXPECT_NEAR(r.pitch, lambdaF / 2, 1e-9);
    EXPECT_NEAR(w->plotWidth(), 16 * lambdaF, 1e-8);
    // After an update the title has two spaces after "Diffraction", where the opening title has
    // one.
    EXPECT_EQ(w->windowTitle(), "Diffraction  Energy  Plot (FFT method)");
    EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible());
    // overrideCursor() is null only when each override set during the computation has been
    // restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the pointer is back";
    // The curve in blue, the percentages and the abscissa beside and under it.
    EXPECT_GT(blue(w->plot()), 100);
    EXPECT_GT(drawn(w->percentScale()), 0);
    EXPECT_GT(drawn(w->abscissaScale()), 0);
    // The scale under the plot needs the plot's own width, or its figures would not stand below
    // the right points of the curve.
    EXPECT_NEAR(w->abscissaScale()->ScaleWidth(), w->plotWidth(), 1e-15);
    // 32 lines: every step but the last, share with 1 decimal, abscissa with 4.
    ASSERT_EQ(w->tableRows().size(), 32);
    EXPECT_EQ(test::ControlText(w, "Text1").split('\n').size(), 32);
    // The first two rows and the last one stand for the table. The energy is a fraction from 0 to
    // 1, hence the factor 100.
    for (int k : {0, 1, 31})
        EXPECT_EQ(w->tableRows()[k],
                  QString::fromStdString("  " + FixedText(100 * r.energy[std::size_t(k)], 1) +
                                         "       " + FixedText(r.abscissa[std::size_t(k)], 4)));
    test::SaveScreenshot(w, QStringLiteral("FrmEEPDiff_paraboloid_encircled"));

    // The read-out gives the plot's values under the pointer; the window's
    // background the plain caption.
    const QPointF at = w->plot()->ToPixels(0.01, 50);
    moveOver(w->plot(), at);
    const QString caption = w->windowTitle();
    EXPECT_TRUE(caption.startsWith("Diffraction Energy Plot ----   Energy % : "))
        << caption.toStdString();
    // Takes what follows "Radius : " in the caption. Anything but a plain number there would turn
    // into 0 and miss the expected 0.01.
    const double x = caption.section("Radius : ", 1).toDouble();
    // The pointer position goes through pixels and the caption rounds, so two pixels' worth of
    // millimetres are allowed.
    EXPECT_NEAR(x, 0.01, 2 * w->plot()->PixelsToScaleX(1));
    moveOver(w->plot()->parentWidget(), QPointF(2, 2));
    EXPECT_EQ(w->windowTitle(), "Diffraction Energy Plot ----  ");

    // Squares: the side under the plot, 100 % at the last step.
    find<QRadioButton>(w, "Option2")->click();
    update(w, "64x64");
    ASSERT_NE(w->result(), nullptr);
    // The captions change with a successful update and not with the click on Option2; the failed
    // update further down depends on this.
    EXPECT_EQ(test::ControlText(w, "Label2"), "SIDE OF SQUARE  [mm]");
    EXPECT_EQ(test::ControlText(w, "Label7"), "% Energy - Side");
    // The last square covers the whole grid and so holds all the energy. It is in the result but
    // not among the table rows.
    EXPECT_NEAR(w->result()->energy.back(), 1, 1e-12);
    // A square's side can grow to the full 64 samples, 0.0940 mm, whereas a radius stops at half
    // the grid. That makes the plot twice as wide as for circles.
    EXPECT_NEAR(w->plotWidth(), 32 * lambdaF, 1e-8) << "the whole side of the grid";
    // Row 3 shows a side of 2 x 3 + 1 = 7 samples: 7 x 0.0014689 rounds to 0.0103 mm.
    EXPECT_TRUE(w->tableRows()[3].endsWith(QString::fromStdString(FixedText(7 * r.pitch, 4))));
    test::SaveScreenshot(w, QStringLiteral("FrmEEPDiff_paraboloid_ensquared"));

    // Points and lines per grid; a typed width.
    struct Grid {
        const char* text;
        int lines;
    };
    // The earlier updates ran with "0" in this box and took their width from the grid. A typed
    // width replaces that and must hold for each grid of the loop.
    find<QLineEdit>(w, "TxtScale")->setText("0.02");
    // Rows number half the grid size and the result has one value more: 16x16 gives 9 values and 8
    // rows. Squares are still selected.
    for (const Grid g : {Grid{"16x16", 8}, Grid{"128x128", 64}, Grid{"256x256", 128}}) {
        update(w, g.text);
        ASSERT_NE(w->result(), nullptr) << g.text;
        EXPECT_EQ(w->result()->energy.size(), std::size_t(g.lines + 1)) << g.text;
        EXPECT_EQ(w->tableRows().size(), g.lines) << g.text;
        EXPECT_EQ(w->plotWidth(), 0.02);
        EXPECT_NEAR(w->plot()->ScaleWidth(), 0.02, 1e-15);
    }
}

TEST_F(DiffractionEnergyWindow, TripletAtFullField) {
    test::CommitCookeTriplet();
    main.resize(1280, 900);
    FrmEEPDiff* w = open();
    ASSERT_NE(w, nullptr);
    // Entry 1 is the full field; entry 0, "On-axis", is the one selected on opening.
    find<QComboBox>(w, "ComboField")->setCurrentIndex(1);
    update(w, "128x128");
    ASSERT_NE(w->result(), nullptr) << test::ControlText(w, "LblStatus").toStdString();
    // The window can move to a larger grid when the image does not fit, so this also shows that
    // the triplet's image fits in 128x128.
    EXPECT_EQ(w->result()->size, 128);
    EXPECT_GT(blue(w->plot()), 100);
    test::SaveScreenshot(w, QStringLiteral("FrmEEPDiff_cooke_full_field"));
}

TEST_F(DiffractionEnergyWindow, AutoFocusWritesFourDecimalsAndUpdates) {
    // A sphere with focal length 500 mm and half-aperture 50 mm, so NA = 0.1. Its W040 is 50^4 /
    // (4 x 1000^3) = 0.0015625 mm, and 2 x 0.0015625 / 0.01 gives the 0.3125 mm expected below.
    test::CommitMirror("-1000", 0, "50");
    FrmEEPDiff* w = open();
    test::Click(w, "Cmdautofocus");
    // Command1 was not pressed, so this result comes from the update that AutoFocus makes itself.
    ASSERT_NE(w->result(), nullptr) << test::ControlText(w, "LblStatus").toStdString();
    const QString bfl = test::ControlText(w, "Txtbflattuale");
    // Toward the mirror by 2 W040 / NA^2 = 0.3125 mm.
    EXPECT_NEAR(bfl.toDouble(), -500 + 0.3125, 0.005);
    // Counts the characters after the point: "-499.6875" has 9 characters with the point at index
    // 4, and 9 - 4 - 1 = 4.
    EXPECT_EQ(bfl.size() - bfl.indexOf('.') - 1, 4) << bfl.toStdString();

    // A focusing that fails keeps the box and the curve, and says why.
    const QImage plot = w->plot()->image();
    // A value far from this mirror's focus, so that any overwriting of the box would show.
    find<QLineEdit>(w, "Txtbflattuale")->setText("41.5");
    // Zero indices on all surfaces, numbered from 1, make the focusing fail while the window still
    // holds a good curve.
    for (int i = 1; i <= TheDesign().SurfaceCount; ++i)
        TheDesign().setIndex(1, i, 0);
    test::Click(w, "Cmdautofocus");
    EXPECT_EQ(test::ControlText(w, "Txtbflattuale"), "41.5");
    EXPECT_FALSE(test::ControlText(w, "LblStatus").isEmpty());
    EXPECT_EQ(w->plot()->image(), plot);
}

// "ERROR!", and the last curve, its scales, captions and table stay; the bar
// is hidden and the pointer back.
TEST_F(DiffractionEnergyWindow, AFailedUpdateKeepsTheLastCurve) {
    test::CommitCookeTriplet();
    FrmEEPDiff* w = open();
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    // QImage shares its pixels until one side is written to, so these copies keep the old pictures
    // even if the surfaces are drawn again.
    const QImage plot = w->plot()->image(), left = w->percentScale()->image(),
                 under = w->abscissaScale()->image();
    const QString table = test::ControlText(w, "Text1");
    // The controls now ask for squares while the curve shown is for circles. Only this difference
    // lets the checks below tell the captions of the curve from those of the selection.
    find<QRadioButton>(w, "Option2")->click();
    TheDesign().FocalRatio = 0;
    {
        // The answer is queued before the click that raises the box, and the scripting ends with
        // this block.
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        test::Click(w, "Command1");
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen().front().prompt, "ERROR!");
    }
    EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(w->plot()->image(), plot);
    EXPECT_EQ(w->percentScale()->image(), left);
    EXPECT_EQ(w->abscissaScale()->image(), under);
    EXPECT_EQ(test::ControlText(w, "Text1"), table);
    EXPECT_EQ(test::ControlText(w, "Label2"), "RADIUS  [mm]") << "the captions of the curve shown";
    EXPECT_FALSE(test::ControlText(w, "LblStatus").isEmpty());
    ASSERT_NE(w->result(), nullptr);
    // The kept result is still the one for circles, although Option2 is checked.
    EXPECT_EQ(w->result()->shape, EnergyShape::Encircled);
}

// The radius (mm) at which the window's table reaches `percent`, by
// straight lines between its lines ("  share       radius"); -1 when it never does.
double TableRadiusAt(const QString& table, double percent) {
    // Interpolation starts from 0 % at radius 0, so a share below the first row's is found too.
    // With rows 40 at 0.002 and 60 at 0.004, 50 % lies at 0.002 + 10 / 20 x 0.002 = 0.003.
    double share0 = 0, radius0 = 0;
    for (const QString& line : table.split(QLatin1Char('\n'))) {
        const QStringList cells = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (cells.size() != 2) continue;
        const double share = cells[0].toDouble(), radius = cells[1].toDouble();
        // Past the first row share0 is below `percent`, so equal shares can only meet here on a
        // first row of 0 with `percent` not above 0. The test avoids a division of 0 by 0.
        if (share >= percent)
            return share == share0
                       ? radius
                       : radius0 + (percent - share0) / (share - share0) * (radius - radius0);
        share0 = share;
        radius0 = radius;
    }
    return -1;
}

// The shipped Schmidt camera at a half-field of 1.4 degrees typed into the
// lens data, then Energy Plot > Diffraction at the full field and the grid
// the window opens with: "32x32" spans some 18 um, the image about 50, so
// the curve is formed on "256x256", which holds it, and the window says so
// without a box; the table reads the finest grid's radii, the 80 % within
// 26.4 um of the centroid.
TEST_F(DiffractionEnergyWindow, FormsAnImageTooLargeForItsGridOnTheGridThatHoldsIt) {
    main.resize(1280, 900);
    test::OpenExample(main, "schmidt_camera_200_f2.vrn");
    retype(lens()->findChild<QLineEdit*>(QStringLiteral("Txtangolo")), QStringLiteral("1.4"));
    QTest::mouseClick(lens()->findChild<QPushButton*>(QStringLiteral("cmdupdate")), Qt::LeftButton);
    QApplication::processEvents();
    // Fatal, because the large image that the rest of the test needs comes from this angle.
    ASSERT_EQ(TheSheet().Txtangolo.text(), "1.4");
    chooseMenu("MnuAnl", "MnuAnlEEP", "MnuAnlEEPDiff");
    auto* w = qobject_cast<FrmEEPDiff*>(main.childWindow("FrmEEPDiff"));
    ASSERT_NE(w, nullptr);
    auto* field = find<QComboBox>(w, "ComboField");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Down);
    ASSERT_EQ(field->currentText(), "Full-Field");
    auto* grid = find<QComboBox>(w, "ComboGrid");
    ASSERT_EQ(grid->currentText(), "32x32");

    auto* status = find<QLabel>(w, "LblStatus");
    // Steps the grid list down `downs` entries, updates, and returns the 50 % and 80 % radii. The
    // checks inside are not fatal ones, since ASSERT macros cannot be used where a value is
    // returned.
    auto radii = [&](int downs) {
        grid->setFocus();
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(grid, Qt::Key_Down);
        // No answer is queued, as no box is expected.
        test::ScriptedBoxes boxes;
        test::Click(w, "Command1");
        EXPECT_TRUE(boxes.seen().empty()) << "a box";
        EXPECT_NE(w->result(), nullptr) << status->text().toStdString();
        const QString table = test::ControlText(w, "Text1");
        return std::array<double, 2>{TableRadiusAt(table, 50), TableRadiusAt(table, 80)};
    };
    const std::array<double, 2> shown = radii(0);
    EXPECT_EQ(status->text(), QStringLiteral("Shown from the 256x256 grid: 32x32 is too small "
                                             "for this image."));
    EXPECT_TRUE(status->isVisible());
    // The height the text needs at the label's present width must not exceed the label's height,
    // or its last line would be cut off.
    EXPECT_LE(status->heightForWidth(status->width()), status->height()) << "shown whole";
    EXPECT_GT(blue(w->plot()), 100);
    EXPECT_FALSE(find<QProgressBar>(w, "ProgressBar1")->isVisible());
    test::SaveScreenshot(w, QStringLiteral("FrmEEPDiff_schmidt_grid_too_small"));

    // Three steps down from 32x32 pass 64x64 and 128x128 and end at 256x256. This grid holds the
    // image itself, so the notice must disappear.
    const std::array<double, 2> finest = radii(3);
    EXPECT_EQ(grid->currentText(), "256x256");
    EXPECT_TRUE(status->text().isEmpty()) << status->text().toStdString();
    for (std::size_t k = 0; k < 2; ++k) {
        // Rules out the -1 that TableRadiusAt returns for a share never reached.
        ASSERT_GT(finest[k], 0) << k;
        EXPECT_NEAR(shown[k], finest[k], 0.05 * finest[k]) << (k == 0 ? "50 %" : "80 %");
    }
    // An absolute check beside the relative one: 0.0264 mm with 5 % either way is 0.0251 to 0.0277
    // mm.
    EXPECT_NEAR(shown[1], 0.0264, 0.05 * 0.0264);
}

TEST_F(DiffractionEnergyWindow, PrintsSavesAndShowsItsHelp) {
    test::CommitCookeTriplet();
    FrmEEPDiff* w = open();
    test::Click(w, "Command1");
    const QImage saved = test::PrintAndSave(w->menuBar()->findChild<QAction*>("Print"),
                                            w->menuBar()->findChild<QAction*>("SaveImage"));
    // The saved picture has to be at least as wide as the window.
    EXPECT_GE(saved.width(), w->width());
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    w->menuBar()->findChild<QAction*>("Help")->trigger();
    ASSERT_EQ(boxes.seen().size(), 1u);
    const BoxRequest& help = boxes.seen().front();
    EXPECT_EQ(help.title, "Diffraction Energy");
    EXPECT_EQ(help.icon, MsgIcon::Information);
    const QStringList lines = help.prompt.split('\n');
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[2], "Size of FFT grid determines the total number of grid sample.");
    EXPECT_EQ(lines[9], "Scale for plot determines the length of the abscissa axis for the plot.");
}

} // namespace
} // namespace voran
