// The distortion window driven from the main window: opened from the Analysis
// menu on the Cooke triplet, "&Update" and the wavelength options, the zero
// curve of mirrors free of distortion, a finite object without height, the
// failure note and the help box.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include "analysis/aberrations/gui/distortion_window.h"
#include "analysis/program_designs.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "platform/text_printer.h"
#include "program_fixture.h"

namespace voran {
namespace {

// Pixels are counted by exact colour: red for the computed curve and grid, grey for the grid
// beneath.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGrey = qRgb(220, 220, 220);

// Drives the window as a user would, through menu actions and mouse clicks, and reads back its
// result, label texts and painted pixels. The base class supplies the main window. Tests call
// open() after setting up the design, since opening already computes, and assert its pointer
// before use.
struct DistortionWindow : ::testing::Test, test::Program {
    FrmDist* open() {
        // Pending events are processed before the lookup, so that the window has been shown and
        // painted when a test inspects it. The cast gives null if the child is missing or of
        // another class.
        main.command("MnuAnlDist")->trigger();
        QApplication::processEvents();
        return qobject_cast<FrmDist*>(main.childWindow("FrmDist"));
    }
    // Looks up by object name and gives null if no child has both that name and type W, so a wrong
    // type shows up as a missing control.
    template <typename W = QWidget> static W* find(FrmDist* w, const char* name) {
        return w->findChild<W*>(QString::fromLatin1(name));
    }
    static QAction* action(FrmDist* w, const char* name) {
        return w->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    }
    static void update(FrmDist* w) {
        QTest::mouseClick(find<QPushButton>(w, "Command1"), Qt::LeftButton);
    }
    static int pixels(DrawingSurface* s, QRgb colour) {
        return test::CountPixels(s->image(), colour);
    }
};

TEST_F(DistortionWindow, MenuOpensItOnTheTriplet) {
    test::CommitCookeTriplet(); // 10 degrees
    FrmDist* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Distortion");
    for (const char* name :
         {"Picturetextdist", "PictureDist", "PictureGrid", "Command1", "Frame1", "Option1",
          "Option6", "Label8", "Label13", "Label3", "Label6", "Text1", "Shape1"})
        EXPECT_NE(find(w, name), nullptr) << name;
    const QList<QAction*> menu = w->menuBar()->actions();
    ASSERT_GE(menu.size(), 2);
    EXPECT_EQ(menu[0]->objectName(), "MnuUpdate");
    EXPECT_EQ(menu[0]->text(), "&Update");
    EXPECT_EQ(menu[1]->text(), "&Exit");
    const double ref = TheDesign().ReferenceBfl;
    EXPECT_EQ(find<QLabel>(w, "Label3")->text(), QString::fromStdString(FixedText(ref, 3)));
    EXPECT_EQ(find<QLineEdit>(w, "Text1")->text(),
              QString::fromStdString(PlainDouble(RoundDecimals(ref, 3))));
    EXPECT_EQ(find<QLabel>(w, "Label8")->text(), "0.58756");
    EXPECT_FALSE(find<QRadioButton>(w, "Option4")->isEnabled());
    EXPECT_EQ(find<QLabel>(w, "Label11")->text(), "");
    // Only a lower bound, as opening may compute more than once; the later checks count from a
    // value taken just before the action.
    EXPECT_GE(w->computations(), 1) << "on opening";

    ASSERT_TRUE(w->result().has_value());
    const DistortionResult r = *w->result();
    EXPECT_GT(r.relative[10], 0) << "pincushion";
    EXPECT_GT(pixels(w->curve(), kRed), 0);
    EXPECT_GT(pixels(w->grid(), kRed), 0);
    EXPECT_GT(pixels(w->grid(), kGrey), 0);
    const QString side = QString::fromStdString(FixedText(r.grid.imageSize, 3));
    EXPECT_EQ(find<QLabel>(w, "Label6")->text(), "Image size: " + side + " X " + side);

    // The table: the heading, then the full field down to the first step,
    // the values under their heading.
    const TextPrinter& t = w->tablePrinter();
    // The texts of one line are joined with a bar. Eleven lines are the heading and steps 10 down
    // to 1, so line n holds step 11 - n; step 0 is not printed.
    const std::vector<QString> lines = t.lineTexts();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "FIELD ANGLE|% DISTORTION");
    EXPECT_EQ(lines[1], "10.000|" + QString::fromStdString(FixedText(r.relative[10], 6)));
    EXPECT_TRUE(lines[10].startsWith("1.000|"));
    EXPECT_EQ(t.line(1)[1].at.x(), t.line(0)[1].at.x()) << "the values under their heading";
    test::SaveScreenshot(w, QStringLiteral("FrmDist"));

    // A new option waits for the update; then the F line is used.
    const int before = w->computations();
    // Choosing an option must leave both the count and the shown result alone; only the update
    // computes, and exactly once. The result then differs because the glass indices change with
    // the wavelength.
    QTest::mouseClick(find<QRadioButton>(w, "Option2"), Qt::LeftButton);
    EXPECT_EQ(w->computations(), before);
    EXPECT_EQ(w->result()->relative[10], r.relative[10]);
    action(w, "MnuUpdate")->trigger();
    EXPECT_EQ(w->computations(), before + 1);
    EXPECT_NE(w->result()->relative[10], r.relative[10]);
}

TEST_F(DistortionWindow, MirrorsFreeOfDistortionDrawTheZeroCurve) {
    struct Case {
        const char* radius;
        double conic;
    };
    // The chief ray meets either mirror at its vertex, where the conic has no effect, and leaves
    // at the angle it came in. Its image height is therefore f tan(a), without distortion, for the
    // sphere and the paraboloid alike.
    for (const Case& c : {Case{"-1000", 0}, Case{"-2000", -1}}) {
        test::CommitMirror(c.radius, c.conic, "50");
        TheSheet().Txtangolo.setText("1");
        FrmDist* w = open();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->result().has_value()) << c.radius;
        // With zero distortion there is no largest value to scale the plot by, so the nominal
        // scale takes its place.
        EXPECT_EQ(w->result()->scale, kNominalDistortionScale);
        // The curve runs up the vertical axis, in the middle of the picture.
        const QImage img = w->curve()->image();
        // Counts red in the three middle columns, for example 149 to 151 of a picture 300 wide,
        // which allows for rounding of the centre. More than half the height must be red there,
        // and the total red count must equal this one, so a stray pixel elsewhere fails the test.
        int onAxis = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = img.width() / 2 - 1; x <= img.width() / 2 + 1; ++x)
                onAxis += img.pixel(x, y) == kRed;
        EXPECT_GT(onAxis, img.height() / 2) << c.radius;
        EXPECT_EQ(pixels(w->curve(), kRed), onAxis) << c.radius << ": nothing off the axis";
        // The bar in the compared ending also rules out a printed "-0.000000".
        for (const QString& line : w->tablePrinter().lineTexts()) {
            if (line.startsWith("FIELD")) continue;
            EXPECT_TRUE(line.endsWith("|0.000000")) << line.toStdString();
        }
        EXPECT_GT(pixels(w->grid(), kRed), 0) << c.radius << ": the red grid over the grey";
    }
}

TEST_F(DistortionWindow, FiniteObjectWithoutHeightHasNoGrid) {
    test::CommitCookeTriplet();
    WriteFiniteObject(TheSheet(), 2000, 0);
    TheSheet().cmdupdate_Click();
    // Must follow the commit, which would overwrite it, and precede open(), which computes from
    // the design.
    TheDesign().ObjectHeight = 0; // the commit keeps 0.001; a design read elsewhere may hold 0
    FrmDist* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->result().has_value()) << "no failure";
    EXPECT_EQ(find<QLabel>(w, "Label6")->text(), "Image size: 0.000 X 0.000");
    // Neither colour may appear: an image of size zero leaves no grid to draw, yet the computation
    // itself succeeds.
    EXPECT_EQ(pixels(w->grid(), kRed), 0);
    EXPECT_EQ(pixels(w->grid(), kGrey), 0);
    const std::vector<QString> lines = w->tablePrinter().lineTexts();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "OBJECT HEIGHT|% DISTORTION");
    // The height column still runs from 0.10 down to 0.01 in tenths, although the design's height
    // is 0.
    EXPECT_EQ(lines[1], "0.10|" + QString::fromStdString(FixedText(w->result()->relative[10], 6)));
    EXPECT_EQ(lines[10], "0.01|0.000000") << "the axis step is step 1";
}

TEST_F(DistortionWindow, AFailureClearsEverythingAndSaysSo) {
    test::CommitCookeTriplet();
    FrmDist* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->result().has_value());
    // The angle is only typed, not committed with cmdupdate_Click; the window's own update picks
    // it up from the sheet.
    TheSheet().Txtangolo.setText("80"); // the chief rays miss a lens
    update(w);
    EXPECT_FALSE(w->result().has_value());
    // The note has its own darker red, so it cannot be mistaken for kRed. It is painted on the
    // table's surface without going through the printer, whose runs must be empty.
    EXPECT_GT(pixels(w->table(), qRgb(200, 0, 0)), 0) << "the note";
    EXPECT_TRUE(w->tablePrinter().runs().empty());
    EXPECT_EQ(pixels(w->curve(), kRed), 0) << "no stale curve";
    EXPECT_EQ(pixels(w->grid(), kRed), 0) << "no stale grid";
    EXPECT_EQ(find<QLabel>(w, "Label6")->text(), "");
    TheSheet().Txtangolo.setText("10");
    // Restoring the angle must bring the result back and remove the note, which shows that a
    // failure does not leave the window stuck.
    QTest::keyClick(find<QLineEdit>(w, "Text1"), Qt::Key_Return); // Enter presses UPDATE
    EXPECT_TRUE(w->result().has_value());
    EXPECT_EQ(pixels(w->table(), qRgb(200, 0, 0)), 0);

    test::ScriptedBoxes boxes;
    // The answer has to be queued before Help is triggered, because the box is opened and answered
    // within that call.
    boxes.answer(MsgResult::Ok);
    action(w, "Help")->trigger();
    ASSERT_EQ(boxes.seen().size(), 1u);
    // The trailing space belongs to the expected title, and eight line breaks make the prompt nine
    // lines long.
    EXPECT_EQ(boxes.seen()[0].title, "Distortion ");
    EXPECT_TRUE(boxes.seen()[0].prompt.startsWith("-DISTORTION PLOT-\nThis feature compute"));
    EXPECT_EQ(boxes.seen()[0].prompt.count('\n'), 8);
}

} // namespace
} // namespace voran
