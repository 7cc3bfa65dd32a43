// The lateral-colour window driven from the main window: the triplet's
// shortest and longest wavelengths, a mirror's zero curve, one wavelength,
// a finite object listed against the axis step, the failure note and the
// help box.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "analysis/aberrations/gui/lateral_colour_window.h"
#include "analysis/program_designs.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "platform/text_printer.h"
#include "program_fixture.h"

namespace voran {
namespace {

// Compares what the lateral-colour window computes with what it shows: labels, table lines and
// painted pixels. A design is committed to the shared TheDesign and TheSheet before open(), which
// computes at once; later changes to either reach the window through update(). Blue serves both
// for the curve and for the note about a single wavelength, so a blue count means one or the other
// depending on the state under test. A failed computation drops the result and empties both
// pictures before its note is drawn.
const QRgb kBlue = qRgb(0, 0, 255);

struct LateralColourWindow : ::testing::Test, test::Program {
    FrmLatCol* open() {
        main.command("MnuAnlLatCol")->trigger();
        QApplication::processEvents();
        return qobject_cast<FrmLatCol*>(main.childWindow("FrmLatCol"));
    }
    template <typename W = QWidget> static W* find(FrmLatCol* w, const char* name) {
        return w->findChild<W*>(QString::fromLatin1(name));
    }
    static void update(FrmLatCol* w) {
        QTest::mouseClick(find<QPushButton>(w, "Command1"), Qt::LeftButton);
    }
    static QString label(FrmLatCol* w, const char* name) { return find<QLabel>(w, name)->text(); }
    static int pixels(DrawingSurface* s, QRgb colour) {
        return test::CountPixels(s->image(), colour);
    }
};

TEST_F(LateralColourWindow, TripletBetweenTheFAndCLines) {
    test::CommitCookeTriplet();
    FrmLatCol* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Lateral  Color");
    for (const char* name :
         {"PictureLatCol", "Picturetextlatcol", "Label1", "Label6", "Label3", "Text1", "Command1"})
        EXPECT_NE(find(w, name), nullptr) << name;
    const QList<QAction*> menu = w->menuBar()->actions();
    ASSERT_FALSE(menu.isEmpty());
    EXPECT_EQ(menu.back()->text(), "&Window");
    // Slots hold 0.58756, 0.48613, 0.65627: F is slot 2, C slot 3.
    EXPECT_EQ(label(w, "Label1"), "0.486130");
    EXPECT_EQ(label(w, "Label6"), "0.656270");
    // The range text rounds to four decimals, the labels above show six.
    EXPECT_EQ(w->rangeText(), "0.4861 - 0.6563");
    ASSERT_TRUE(w->result().has_value());
    const LateralColourResult& r = *w->result();
    // The ends are picked by value, not by slot order: slot 1 holds the middle wavelength.
    EXPECT_EQ(r.shortSlot, 2);
    EXPECT_EQ(r.longSlot, 3);
    EXPECT_GT(r.largest, 1e-4);
    EXPECT_GT(pixels(w->curve(), kBlue), 0);
    const std::vector<QString> lines = w->tablePrinter().lineTexts();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "FIELD ANGLE                LATERAL COLOR");
    // The table runs from the edge of the field inwards, so its first line is step 10 at the full
    // 10 degrees. Heading and ten steps make 11 lines, which leaves none for the axis.
    EXPECT_EQ(lines[1], "10.000|" + QString::fromStdString(FixedText(r.value[10], 6)));
    test::SaveScreenshot(w, QStringLiteral("FrmLatCol"));

    // One wavelength: the note on cleared pictures.
    TheDesign().WavelengthCount = 1;
    // The count alone was changed and slots 2 and 3 were left as they were, so the count must
    // decide which wavelengths take part. Both labels then fall back to slot 1.
    update(w);
    ASSERT_TRUE(w->result().has_value());
    EXPECT_TRUE(w->result()->monochromatic);
    EXPECT_EQ(label(w, "Label1"), "0.587560");
    EXPECT_EQ(label(w, "Label6"), "0.587560");
    EXPECT_TRUE(w->tablePrinter().runs().empty()) << "the old table is gone";
    EXPECT_GT(pixels(w->curve(), kBlue), 0) << "MONOCHROMATIC !!";
    EXPECT_EQ(pixels(w->curve(), qRgb(255, 0, 0)), 0) << "the old range text is gone";
}

TEST_F(LateralColourWindow, MirrorDrawsTheZeroCurve) {
    test::CommitMirror("-1000", 0, "50");
    TheSheet().Txtangolo.setText("1");
    FrmLatCol* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->result().has_value());
    // Exactly zero, not merely small, since reflection does not depend on the wavelength.
    EXPECT_EQ(w->result()->largest, 0);
    // A largest value of 0 offers nothing to scale the axis by, so the nominal scale stands in.
    EXPECT_EQ(w->result()->scale, kNominalLateralColourScale);
    EXPECT_GT(pixels(w->curve(), kBlue), 0) << "the curve up the axis";
    for (const QString& line : w->tablePrinter().lineTexts()) {
        if (line.startsWith("FIELD")) continue;
        // With the separator included, the whole second item must be 0.000000; a minus sign or a
        // leading digit would fail.
        EXPECT_TRUE(line.endsWith("|0.000000")) << line.toStdString();
    }
}

TEST_F(LateralColourWindow, FiniteObjectListsAgainstTheAxisStep) {
    test::CommitCookeTriplet();
    WriteFiniteObject(TheSheet(), 1000, 50);
    // The finite object is only written into the sheet above; this commits it to the design before
    // the window computes.
    TheSheet().cmdupdate_Click();
    FrmLatCol* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->result().has_value());
    const LateralColourResult& r = *w->result();
    const std::vector<QString> lines = w->tablePrinter().lineTexts();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "IMAGE HEIGHT               LATERAL COLOR");
    // For a finite object the axis value is subtracted before listing, whereas the field-angle
    // table prints the value as it is.
    EXPECT_EQ(lines[1], "50.00|" + QString::fromStdString(FixedText(r.value[10] - r.value[0], 6)));
    // The last line stands at a tenth of the object height, 50 / 10 = 5.
    EXPECT_EQ(lines[10], "5.00|0.000000");
}

TEST_F(LateralColourWindow, AFailureClearsBothAndSaysSo) {
    test::CommitCookeTriplet();
    FrmLatCol* w = open();
    ASSERT_NE(w, nullptr);
    // A half-field this wide cannot be traced through the triplet, so the update fails.
    TheSheet().Txtangolo.setText("80");
    update(w);
    EXPECT_FALSE(w->result().has_value());
    EXPECT_GT(pixels(w->table(), qRgb(200, 0, 0)), 0) << "the note";
    EXPECT_TRUE(w->tablePrinter().runs().empty());
    EXPECT_EQ(pixels(w->curve(), kBlue), 0) << "no stale curve";

    test::ScriptedBoxes boxes;
    // Queued first, because the menu action waits in its message box until it is answered.
    boxes.answer(MsgResult::Ok);
    w->menuBar()->findChild<QAction*>(QStringLiteral("Help"))->trigger();
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].title, "Distortion and Lateral Color");
    EXPECT_TRUE(boxes.seen()[0].prompt.endsWith("size of the Lateral Color"));
}

} // namespace
} // namespace voran
