// The simulated colour image window opened from the main window's menu and
// driven through its controls: the opening state, an update that paints a
// perfect mirror's white star and the triplet's coloured one at full field,
// the zoom (refused at 0 before computing, mirrored when negative), the
// typed-index warning and the failures that keep the last picture,
// Auto-Focus, print and save.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include "analysis/diffraction/gui/colour_image_window.h"
#include "analysis/program_designs.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "model/medium_index.h"
#include "platform/drawing_surface.h"
#include "program_fixture.h"

namespace voran {
namespace {

// Each test commits a design, opens the window through the menu command, fills in its controls and
// clicks, then compares the painted pixels with the window's own result and view. The fixture
// carries these steps, and a cell's expected colour is read from the computed result, not from
// stored numbers. Window and tests work on the one design behind TheDesign(), so a test can alter
// it under an open window to provoke a warning or a failure. The design has to be committed before
// the window opens, and a message box's answer set before the click that raises it.
constexpr int kCentre = ColourImageResult::kSize / 2;

struct ColourImageWindow : ::testing::Test, test::Program {
    // Null when the window did not appear or is of another class, as qobject_cast passes null on.
    // Events are processed first so that the window has finished opening before it is looked up.
    FrmVisualPSF* open() {
        main.command("MnuVisualPSF")->trigger();
        QApplication::processEvents();
        return qobject_cast<FrmVisualPSF*>(main.childWindow("FrmVisualPSF"));
    }
    // Searches all descendants by object name and gives null if the name is absent or the control
    // is not a W. The default QWidget suits checks of existence or visibility, whatever the
    // control's kind.
    template <typename W = QWidget> static W* find(FrmVisualPSF* w, const char* name) {
        return w->findChild<W*>(QString::fromLatin1(name));
    }
    // The zoom text goes in before the click, because the click is what computes and paints with
    // it.
    static void update(FrmVisualPSF* w, const char* zoom) {
        find<QLineEdit>(w, "TxtZoom")->setText(QString::fromLatin1(zoom));
        test::Click(w, "Command1");
    }
    // The picture's pixel at the middle of cell (row, column).
    static QRgb cellPixel(FrmVisualPSF* w, int row, int column) {
        // Half a cell is added so that rounding to whole pixels cannot slip into the neighbouring
        // cell, in a mirrored view either. Columns run along x and rows along y, hence the swapped
        // order.
        const QPointF at = w->picture()->ToPixels(column + 0.5, row + 0.5);
        return w->picture()->image().pixel(int(std::floor(at.x())), int(std::floor(at.y())));
    }
    static QRgb cellColour(FrmVisualPSF* w, int row, int column) {
        // The cells are stored row by row, 256 to a row, with red in the lowest byte, then green,
        // then blue: 0x0000FF is pure red. The result is not mirrored or zoomed, so the same cell
        // has the same expected colour in any view.
        const std::int32_t c = w->result()->rgb[std::size_t(row * 256 + column)];
        return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
    // The pixels at least half green: the Airy core.
    static int core(FrmVisualPSF* w) {
        // Counts pixels of the whole picture, not cells, so two counts compare only at the same
        // picture size.
        const QImage& img = w->picture()->image();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += qGreen(img.pixel(x, y)) >= 128;
        return n;
    }
    static bool progressShown(FrmVisualPSF* w) {
        // One visible control of the four is enough, so a false result means that both bars and
        // both labels are hidden.
        for (const char* name : {"ProgressBar1", "ProgressBar2", "Label6", "Label7"})
            if (find(w, name)->isVisible()) return true;
        return false;
    }
};

TEST_F(ColourImageWindow, OpensFromItsMenuInItsFirstState) {
    // The command is checked only after a design is committed, and the texts below are compared
    // with that design.
    test::CommitCookeTriplet();
    ASSERT_TRUE(main.command("MnuVisualPSF")->isEnabled());
    FrmVisualPSF* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Simulated Color Diffraction Image");
    struct Caption {
        const char* name;
        const char* text;
    };
    // Texts are compared even for hidden controls: Label6 reads "work" here although the progress
    // display is not shown.
    for (const Caption& c :
         {Caption{"Label8", "This analysis performs a simulation of what the image will look like "
                            "visually. (not valid for reflective optics)"},
          Caption{"Label4", "Field  Selection"}, Caption{"Label2", "Reference BFL"},
          Caption{"Label1", "Actual  B.F.L."}, Caption{"Label25", "Field Curv.Rad."},
          Caption{"Text2", "0"}, Caption{"Label9", "Zoom"}, Caption{"TxtZoom", "1"},
          Caption{"Command1", "UPDATE"}, Caption{"Cmdautofocus", "Auto-Focus (Min.on-axis RMS)"},
          Caption{"Label6", "work"}, Caption{"Label7", ""}})
        EXPECT_EQ(test::ControlText(w, c.name), c.text) << c.name;
    for (const char* name : {"Frame3", "Shape1", "Shape2", "Label15", "Picture1"})
        EXPECT_NE(find(w, name), nullptr) << name;
    const Design& d = TheDesign();
    // The same focal distance appears twice, with three decimals in the fixed label and four in
    // the editable field.
    EXPECT_EQ(test::ControlText(w, "Label3"), QString::fromStdString(FixedText(d.ReferenceBfl, 3)));
    EXPECT_EQ(test::ControlText(w, "Text1"), QString::fromStdString(FixedText(d.ReferenceBfl, 4)));
    EXPECT_EQ(test::ControlText(w, "Label15"), QString::fromStdString(d.DesignFileName));
    auto* field = find<QComboBox>(w, "ComboField");
    ASSERT_EQ(field->count(), 2);
    EXPECT_EQ(field->itemText(0), "On-Axis");
    EXPECT_EQ(field->itemText(1), "Full-Field");
    EXPECT_EQ(field->currentIndex(), 0);
    EXPECT_EQ(w->picture()->width(), w->picture()->height()) << "a square picture";
    EXPECT_FALSE(progressShown(w));
    EXPECT_EQ(w->result(), nullptr) << "nothing computed on opening";
    EXPECT_EQ(test::InkedPixels(w->picture()->image()), 0);

    QStringList menu;
    // An entry that opens a submenu is identified by the menu's object name, any other by the
    // action's own.
    for (QAction* a : w->menuBar()->actions())
        menu << (a->menu() ? a->menu()->objectName() : a->objectName()) + "=" + a->text();
    EXPECT_EQ(menu, QStringList({"Exit=Exit", "Print=Print", "SaveImage=&Save as bmp file",
                                 "Windows=Windows"}));
}

TEST_F(ColourImageWindow, ParaboloidIsAWhiteStarAtEveryZoom) {
    test::CommitMirror("-2000", -1, "100"); // f/5
    // Sized before the window opens and left alone after, so that the core's pixel counts at the
    // two zooms are comparable.
    main.resize(1280, 900);
    FrmVisualPSF* w = open();
    ASSERT_NE(w, nullptr);
    // The focus of a mirror of radius -2000 lies at half the radius, -1000.
    find<QLineEdit>(w, "Text1")->setText("-1000");
    update(w, "1");
    ASSERT_NE(w->result(), nullptr) << test::ControlText(w, "LblStatus").toStdString();
    EXPECT_FALSE(progressShown(w)) << "the progress display is hidden at the end";
    EXPECT_EQ(w->view().left, 0);
    EXPECT_EQ(w->view().right, 255);
    EXPECT_EQ(cellPixel(w, kCentre, kCentre), qRgb(255, 255, 255));
    EXPECT_EQ(cellPixel(w, 10, 10), qRgb(0, 0, 0));
    const int core1 = core(w);
    EXPECT_GT(core1, 4);
    test::SaveScreenshot(w, QStringLiteral("FrmVisualPSF_paraboloid"));

    // Zoom 2 shows cells 64..191, each twice as large.
    update(w, "2");
    // Half of the 256 cells, 128, remain about cell 128: from 128 - 64 = 64 to 64 + 127 = 191.
    EXPECT_EQ(w->view().left, 64);
    EXPECT_EQ(w->view().top, 64);
    EXPECT_EQ(w->view().right, 191);
    EXPECT_EQ(w->view().bottom, 191);
    EXPECT_EQ(cellPixel(w, kCentre, kCentre), qRgb(255, 255, 255));
    const int core2 = core(w);
    // Doubling both sides gives four times the area, but a core of few pixels gains or loses some
    // at its edge. The bounds leave room for that: a core of 10 pixels must grow to between 31 and
    // 59.
    EXPECT_GT(core2, 3 * core1);
    EXPECT_LT(core2, 6 * core1) << "four times the area, to the pixel";
    test::SaveScreenshot(w, QStringLiteral("FrmVisualPSF_paraboloid_zoom2"));
}

TEST_F(ColourImageWindow, TripletIsColouredAtFullFieldAndMirroredByANegativeZoom) {
    test::CommitCookeTriplet();
    main.resize(1280, 900);
    FrmVisualPSF* w = open();
    find<QComboBox>(w, "ComboField")->setCurrentIndex(1);
    update(w, "4");
    ASSERT_NE(w->result(), nullptr) << test::ControlText(w, "LblStatus").toStdString();
    // Colour, not grey: the passes differ off axis.
    const ColourImageResult& r = *w->result();
    // A cell counts when its red differs from its blue or its green; a grey image, with three
    // equal channels, would count none.
    int coloured = 0;
    for (const std::int32_t c : r.rgb)
        coloured += (c & 0xFF) != ((c >> 16) & 0xFF) || (c & 0xFF) != ((c >> 8) & 0xFF);
    EXPECT_GT(coloured, 100);
    test::SaveScreenshot(w, QStringLiteral("FrmVisualPSF_cooke_full_field"));

    // Each cell lands where the view puts it, mirrored both ways at -4.
    struct Cell {
        int row, column;
    };
    // Zoom 4 leaves 256 / 4 = 64 cells, 96 to 159, so the cells sampled below are all in view.
    // Three of them lie off the centre, where a wrong mirroring would show another cell's colour.
    for (const char* zoom : {"4", "-4"}) {
        update(w, zoom);
        ASSERT_NE(w->result(), nullptr) << zoom;
        for (const Cell c : {Cell{120, 125}, Cell{128, 128}, Cell{135, 131}, Cell{110, 140}})
            EXPECT_EQ(cellPixel(w, c.row, c.column), cellColour(w, c.row, c.column))
                << zoom << " " << c.row << "," << c.column;
    }
    // The view is still the one at -4 from the loop's last pass. The middle of the top left pixel
    // then falls in cell 159, whose coordinates run from 159 to 160; unmirrored it would be near
    // 96.
    const QPointF corner = w->picture()->FromPixels(QPointF(0.5, 0.5));
    EXPECT_GT(corner.x(), 159) << "the highest column at the left";
    EXPECT_GT(corner.y(), 159) << "the highest row at the top";
}

TEST_F(ColourImageWindow, AZoomOf0IsRefusedBeforeComputing) {
    test::CommitMirror("-2000", -1, "100");
    FrmVisualPSF* w = open();
    find<QLineEdit>(w, "Text1")->setText("-1000");
    update(w, "1");
    ASSERT_NE(w->result(), nullptr);
    // A copy, not a reference: it keeps these pixels even if the window paints again.
    const QImage shown = w->picture()->image();
    const ColourImageResult* before = w->result();
    // A focus that would fail is never reached.
    find<QLineEdit>(w, "Text1")->setText("5");
    // An empty text and one that is no number are refused with the same message as 0.
    for (const char* zoom : {"0", "", "abc"}) {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        update(w, zoom);
        ASSERT_EQ(boxes.seen().size(), 1u) << zoom;
        EXPECT_EQ(boxes.seen().front().prompt, "Zoom must be a number other than 0") << zoom;
        EXPECT_EQ(w->picture()->image(), shown) << zoom;
        EXPECT_EQ(w->result(), before);
        // The view of zoom 1 stays too, so the refused zoom has not been applied in part.
        EXPECT_EQ(w->view().right, 255);
        EXPECT_FALSE(progressShown(w));
    }
}

// The warning, then nothing more: the picture stays as it was.
TEST_F(ColourImageWindow, TypedIndicesWithTwoWavelengthsWarnAndKeepThePicture) {
    test::CommitCookeTriplet();
    FrmVisualPSF* w = open();
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr) << test::ControlText(w, "LblStatus").toStdString();
    const QImage shown = w->picture()->image();
    // Raised only after one good update, so there is a picture to keep and the warning comes from
    // the second wavelength alone.
    TheDesign().WavelengthCount = 2;
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    test::Click(w, "Command1");
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen().front().prompt,
              QString::fromUtf8(kDirectWavelengthWarning.data(), kDirectWavelengthWarning.size()));
    EXPECT_EQ(w->picture()->image(), shown);
    EXPECT_FALSE(progressShown(w));
}

// "ERROR!", and the last picture stays; the progress is hidden and the
// status line says why.
TEST_F(ColourImageWindow, AFailedUpdateKeepsTheLastPicture) {
    test::CommitMirror("-2000", -1, "100");
    FrmVisualPSF* w = open();
    find<QLineEdit>(w, "Text1")->setText("-1000");
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    const QImage shown = w->picture()->image();
    // No beam, then a screen over the whole beam.
    const std::function<void(Design&)> faults[] = {
        [](Design& d) { d.EntranceBeamRadius = 0; },
        [](Design& d) {
            // Both faults act on the same design, so the beam that the first one removed is given
            // back here. Otherwise the second pass would fail for the missing beam and not for the
            // screen.
            d.EntranceBeamRadius = 100;
            d.SurfaceType[1] = 4;
            d.HalfDiameter[1] = Tagged::number(500);
        },
    };
    for (const auto& fault : faults) {
        // The window stays open while the design changes, so each click must read the design
        // afresh.
        fault(TheDesign());
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        test::Click(w, "Command1");
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen().front().prompt, "ERROR!");
        EXPECT_EQ(w->picture()->image(), shown);
        EXPECT_FALSE(progressShown(w));
        EXPECT_FALSE(test::ControlText(w, "LblStatus").isEmpty());
    }
    // The status is that of the last fault, the screen of half diameter 500 over a beam of radius
    // 100, so the order of the faults matters.
    EXPECT_TRUE(test::ControlText(w, "LblStatus").contains("No ray reaches the image"))
        << test::ControlText(w, "LblStatus").toStdString();
}

TEST_F(ColourImageWindow, AutoFocusAtSlotOneWritesFourDecimalsAndUpdates) {
    // A sphere, unlike the paraboloids above, so that spherical aberration moves the best focus.
    // With a beam radius of 50 and a focal length of 500, NA is 0.1 and W040 = 50^4 / (4 * 1000^3)
    // = 0.0015625 mm.
    test::CommitMirror("-1000", 0, "50");
    FrmVisualPSF* w = open();
    find<QComboBox>(w, "ComboField")->setCurrentIndex(1); // focus stays on axis
    test::Click(w, "Cmdautofocus");
    // UPDATE was not clicked: Auto-Focus itself has to compute the image after writing the focus.
    ASSERT_NE(w->result(), nullptr) << test::ControlText(w, "LblStatus").toStdString();
    const QString bfl = test::ControlText(w, "Text1");
    // Toward the mirror by 2 W040 / NA^2 = 0.3125 mm.
    EXPECT_NEAR(bfl.toDouble(), -500 + 0.3125, 0.005);
    // Counts the characters after the point: "-499.6875" has 9, with the point at index 4, which
    // gives 9 - 4 - 1 = 4.
    EXPECT_EQ(bfl.size() - bfl.indexOf('.') - 1, 4) << bfl.toStdString();
}

TEST_F(ColourImageWindow, PrintsAndSaves) {
    test::CommitCookeTriplet();
    FrmVisualPSF* w = open();
    test::Click(w, "Command1");
    ASSERT_NE(w->result(), nullptr);
    const QImage saved = test::PrintAndSave(w->menuBar()->findChild<QAction*>("Print"),
                                            w->menuBar()->findChild<QAction*>("SaveImage"));
    // The bound is the window's width, not that of the picture inside it.
    EXPECT_GE(saved.width(), w->width());
}

} // namespace
} // namespace voran
