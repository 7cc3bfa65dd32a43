// The detailed spot-diagram window opened from the menu on real designs.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "analysis/flat_plot_support.h"
#include "analysis/program_designs.h"
#include "analysis/spot/gui/spot_window.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/program.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "model/lens_data_sheet.h"
#include "platform/colors.h"
#include "platform/drawing_surface.h"
#include "platform/fonts.h"
#include "platform/scripted_dialogs.h"
#include "platform/window_fit.h"
#include "program_fixture.h"
#include "spectrum/wavelength_table.h"

namespace voran {
namespace {

using test::CommitCookeTriplet;
using test::CommitMirror;

struct SpotFixture : ::testing::Test, test::Program {
    frmspot* open() {
        main.command("MnuAnlSpot")->trigger();
        return qobject_cast<frmspot*>(main.childWindow("frmspot"));
    }
};

TEST_F(SpotFixture, TripletFromTheMenuUpdatesAndFocuses) {
    CommitCookeTriplet();
    ASSERT_TRUE(main.command("MnuAnlSpot")->isEnabled());
    frmspot* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Detailed Polichromatic SPOT-DIAGRAM ");
    EXPECT_TRUE(w->wavelengths()->box(3)->isEnabled());
    EXPECT_FALSE(w->wavelengths()->box(4)->isEnabled()) << "slot 4 has no indices";
    EXPECT_EQ(test::ControlText(w, "Txtbflattuale"),
              QString::fromStdString(LabelText(TheDesign().ReferenceBfl, 3)));
    EXPECT_EQ(test::ControlText(w, "lbldiamrms"), "") << "nothing computed on opening";

    QTest::mouseClick(w->findChild<QPushButton*>("Cmdeseguispot"), Qt::LeftButton);
    ASSERT_TRUE(w->spotComputed());
    const double rmsAtReference = w->result().rmsRadius;
    EXPECT_EQ(test::ControlText(w, "lbldiamrms"),
              QString::fromStdString(FixedText(rmsAtReference, 5)));
    EXPECT_EQ(test::ControlText(w, "Lblraggitot"), " 558")
        << "density 13: 278 points and the chief ray, twice";

    QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    const QString bfl = test::ControlText(w, "Txtbflattuale");
    EXPECT_NE(bfl, QString::fromStdString(LabelText(TheDesign().ReferenceBfl, 3)));
    EXPECT_NEAR(Val(bfl.toStdString()), TheDesign().ReferenceBfl, 0.5);
    EXPECT_LE(w->result().rmsRadius, rmsAtReference * 1.0001) << "the best focus is no worse";

    // Full field in three colours.
    for (int k : {2, 3})
        w->wavelengths()->box(k)->setChecked(true);
    w->findChild<QComboBox*>("ComboField")->setCurrentIndex(1);
    w->findChild<QLineEdit*>("TxtScala")->setText("3");
    QTest::mouseClick(w->findChild<QPushButton*>("Cmdeseguispot"), Qt::LeftButton);
    // The chief ray rises at 10 degrees: a 50 mm lens lands it about 8.8 mm
    // above the axis.
    EXPECT_NEAR(Val(test::ControlText(w, "lblaltezza").toStdString()),
                50 * std::tan(10 * 3.14159265358979 / 180), 0.5);
}

// The README's picture: the shipped Cooke triplet opened with File > Open,
// focused, then its spot at the full field the file holds (15 degrees) in
// three colours, chosen with the mouse and the keys.
TEST_F(SpotFixture, ShippedTripletAtTheFullFieldOfItsFile) {
    test::OpenExample(main, "cooke_triplet_50_f5.vrn");
    ASSERT_EQ(TheDesign().DesignFileName, "cooke_triplet_50_f5.vrn");
    EXPECT_EQ(Val(TheSheet().Txtangolo.text()), 15) << TheSheet().Txtangolo.text();
    frmspot* w = open();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    for (int k : {2, 3})
        QTest::mouseClick(w->wavelengths()->box(k), Qt::LeftButton);
    auto* field = w->findChild<QComboBox*>("ComboField");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Down);
    ASSERT_EQ(field->currentText(), "Full-Field");
    auto* scale = w->findChild<QLineEdit*>("TxtScala");
    scale->setFocus();
    scale->selectAll();
    QTest::keyClicks(scale, "1.5"); // the whole spot in the picture
    QTest::mouseClick(w->findChild<QPushButton*>("Cmdeseguispot"), Qt::LeftButton);
    ASSERT_TRUE(w->spotComputed());
    for (int k : {1, 2, 3})
        EXPECT_TRUE(w->wavelengths()->box(k)->isChecked()) << k;
    // f tan 15 degrees, as near as the triplet's distortion lets it.
    EXPECT_NEAR(Val(test::ControlText(w, "lblaltezza").toStdString()),
                50 * std::tan(15 * 3.14159265358979 / 180), 0.5);
    test::SaveScreenshot(w, "spot_triplet_full_field");
}

// Every run starts afresh: after two updates, one with no wavelength checked
// draws no ray of the earlier runs (only the scale and the Airy disc), and
// the figures keep what they showed.
TEST_F(SpotFixture, NoWavelengthCheckedDrawsNoSpotOfAnEarlierRun) {
    test::OpenExample(main, "cooke_triplet_50_f5.vrn");
    frmspot* w = open();
    ASSERT_NE(w, nullptr);
    auto* update = w->findChild<QPushButton*>("Cmdeseguispot");
    QTest::mouseClick(update, Qt::LeftButton); // on axis
    ASSERT_TRUE(w->spotComputed());
    auto* field = w->findChild<QComboBox*>("ComboField");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Down);
    ASSERT_EQ(field->currentText(), "Full-Field");
    QTest::mouseClick(update, Qt::LeftButton);
    const QString rms = test::ControlText(w, "lbldiamrms");
    auto spotPixels = [w] {
        const QImage image = w->picture()->image();
        int n = 0;
        for (int slot = 1; slot <= 6; ++slot)
            n += test::CountPixels(image,
                                   ColorFromRgb(StoredWavelengthColour(TheDesign(), slot)).rgb());
        return n;
    };
    ASSERT_GT(spotPixels(), 0);
    for (int k = 1; k <= 6; ++k)
        if (w->wavelengths()->box(k)->isChecked())
            QTest::mouseClick(w->wavelengths()->box(k), Qt::LeftButton);
    for (int k = 1; k <= 6; ++k)
        ASSERT_FALSE(w->wavelengths()->box(k)->isChecked()) << k;
    QTest::mouseClick(update, Qt::LeftButton);
    EXPECT_EQ(spotPixels(), 0);
    EXPECT_EQ(test::ControlText(w, "lbldiamrms"), rms);
}

// Each wavelength's box shows the wavelength's colour behind its caption and
// a tick square that reads on it, ticked or not.
TEST_F(SpotFixture, WavelengthBoxesShowTheirTickSquareOnTheirColour) {
    test::OpenExample(main, "cooke_triplet_50_f5.vrn");
    frmspot* w = open();
    ASSERT_NE(w, nullptr);
    for (int k = 1; k <= TheDesign().WavelengthCount; ++k) {
        SCOPED_TRACE(k);
        QCheckBox* box = w->wavelengths()->box(k);
        const QRgb colour = ColorFromRgb(StoredWavelengthColour(TheDesign(), k)).rgb();
        const QImage image = box->grab().toImage();
        EXPECT_EQ(image.pixel(image.width() - 2, image.height() / 2), colour);
        test::ExpectTickSquareReads(box, colour);
    }
}

// The colours set on every activation leave the check boxes at the program
// font, however often the window is activated or resized.
TEST_F(SpotFixture, WavelengthBoxesKeepTheProgramFontThroughActivations) {
    CommitCookeTriplet();
    frmspot* w = open();
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    auto pixels = [&] { return QFontInfo(w->wavelengths()->box(2)->font()).pixelSize(); };
    const int before = pixels();
    EXPECT_EQ(before, QFontInfo(ProgramFont()).pixelSize());
    for (int i = 0; i < 3; ++i) {
        main.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(lens()->parentWidget()));
        main.mdiArea()->setActiveSubWindow(sub);
        w->wavelengths()->showWavelengths(TheDesign()); // what each activation does
        QApplication::processEvents();
        EXPECT_EQ(pixels(), before) << "activation " << i;
    }
}

TEST_F(SpotFixture, AParaboloidLeavesAPointInsideTheAiryDisc) {
    CommitMirror("-1000", -1, "50");
    frmspot* w = open();
    w->findChild<QLineEdit*>("TxtScala")->setText("20"); // 19 um across the picture
    QTest::mouseClick(w->findChild<QPushButton*>("Cmdeseguispot"), Qt::LeftButton);
    EXPECT_LT(w->result().rmsRadius, 1e-9);
    EXPECT_EQ(test::ControlText(w, "lbldiamspot"), "0.00000");
    // f/5 at 0.58756 um: 2.44 x lambda x N = 0.0071682 mm, rounded once to
    // the six decimals shown (not through the 4 decimals the lens data keep).
    EXPECT_EQ(test::ControlText(w, "Lbldiamairy"), "0.007168");
    test::SaveScreenshot(w, "spot_paraboloid_f5");
}

TEST_F(SpotFixture, ARayTraceErrorKeepsThePicture) {
    CommitCookeTriplet();
    frmspot* w = open();
    QTest::mouseClick(w->findChild<QPushButton*>("Cmdeseguispot"), Qt::LeftButton);
    const QImage before = w->picture()->image();
    const QString rms = test::ControlText(w, "lbldiamrms");
    // A beam far wider than the lens: the marginal rays miss the first surface.
    TheDesign().EntranceBeamRadius = 40;
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    QTest::mouseClick(w->findChild<QPushButton*>("Cmdeseguispot"), Qt::LeftButton);
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].prompt, "Ray-Trace ERROR! ");
    EXPECT_EQ(w->picture()->image(), before);
    EXPECT_EQ(test::ControlText(w, "lbldiamrms"), rms);
}

TEST_F(SpotFixture, PrintsToOnePageAndSavesABitmap) {
    CommitCookeTriplet();
    frmspot* w = open();
    QTest::mouseClick(w->findChild<QPushButton*>("Cmdeseguispot"), Qt::LeftButton);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("spot.pdf"), bmp = dir.filePath("spot.bmp");
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Yes);
        test::ScriptedDialogs dialogs;
        dialogs.printToPdf(pdf);
        w->Print_Click();
        EXPECT_EQ(boxes.seen()[0].prompt, "Do you want to print this window?");
    }
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1);
    EXPECT_TRUE(w->spotComputed());
    {
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(bmp);
        w->SaveImage_Click();
    }
    const QImage saved(bmp);
    ASSERT_FALSE(saved.isNull());
    EXPECT_GE(saved.width(), w->width());
    EXPECT_GE(saved.height(), w->height());
}

// A finite object: the Cooke triplet 1000 mm before an object 200 mm high.
// "On-axis" is the spot of the object point on the axis, round and centred
// on it; "Full-Field" the spot of the object's top, as it was.
TEST_F(SpotFixture, AFiniteObjectsOnAxisSpotIsTheAxialPoints) {
    test::OpenExample(main, "cooke_triplet_50_f5.vrn");
    TheSheet().chooseFinite();
    TheSheet().Text2.setText("1000");
    TheSheet().Text3.setText("200");
    ASSERT_TRUE(TheSheet().cmdupdate_Click());
    frmspot* w = open();
    ASSERT_NE(w, nullptr);
    auto* field = w->findChild<QComboBox*>("ComboField");
    ASSERT_EQ(field->currentText(), "On-axis");
    QTest::mouseClick(w->findChild<QPushButton*>("Cmdeseguispot"), Qt::LeftButton);
    ASSERT_TRUE(w->spotComputed());
    EXPECT_EQ(test::ControlText(w, "lblaltezza"), "0.000");
    EXPECT_EQ(w->result().referenceY, 0);
    const double onAxis = w->result().diameter;
    EXPECT_LT(std::fabs(w->result().centroidY), onAxis / 1000) << "a round spot about the axis";

    field->setCurrentIndex(1);
    QTest::mouseClick(w->findChild<QPushButton*>("Cmdeseguispot"), Qt::LeftButton);
    EXPECT_EQ(test::ControlText(w, "lblaltezza"), "-10.392");
    EXPECT_EQ(test::ControlText(w, "lbldiamspot"), "0.13987");
    EXPECT_GT(w->result().diameter, 2 * onAxis) << "coma and astigmatism at the field's edge";
}

} // namespace
} // namespace voran
