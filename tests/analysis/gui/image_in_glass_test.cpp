// A lens whose image lies in glass behind a plane face, as behind a sensor
// window cemented to it: the Cooke triplet of examples/ opened from the File
// menu, a plane face inserted 20 mm behind it, and the glass behind that face
// picked from the SCHOTT catalog in the lens data. The focal length, the
// focal ratio, the Airy disc and the diffraction MTF's cut-off the windows
// show are those of the same lens with the image in air.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

#include "analysis/diffraction/gui/mtf_field_window.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "model/cell_texts.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"

namespace voran {
namespace {

// What the windows show.
struct Shown {
    std::string focalLength, focalRatio, backFocus, airyDiameter;
    double cutoff = 0; // cycles/mm
};

struct ImageInGlass : ::testing::Test, test::Program {
    // The drop-down list `list` gets the keys, in front in its window.
    static void focus(QComboBox* list) {
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(test::Activate(list->window()));
        list->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), list);
    }

    // The lens data's labels, the spot diagram's Airy disc and the cut-off
    // at the end of the diffraction MTF's frequency axis.
    Shown figures() {
        Shown s;
        s.focalLength = test::ControlText(lens(), QStringLiteral("Lblfocale")).toStdString();
        s.focalRatio = test::ControlText(lens(), QStringLiteral("Lblrappfoc")).toStdString();
        s.backFocus = test::ControlText(lens(), QStringLiteral("Lblbfl")).toStdString();
        chooseMenu("MnuAnl", "MnuAnlSpot");
        QWidget* spot = main.childWindow(QStringLiteral("frmspot"));
        EXPECT_NE(spot, nullptr);
        if (!spot) return s;
        test::Click(spot, QStringLiteral("Cmdeseguispot"));
        s.airyDiameter = test::ControlText(spot, QStringLiteral("Lbldiamairy")).toStdString();
        chooseMenu("MnuAnl", "MnuAnlMTF", "MnuAnlDiffMTFfield");
        auto* mtf = qobject_cast<FrmMTFfield*>(main.childWindow(QStringLiteral("FrmMTFfield")));
        EXPECT_NE(mtf, nullptr);
        if (!mtf) return s;
        test::Click(mtf, QStringLiteral("Command1"));
        EXPECT_NE(mtf->result(), nullptr);
        if (mtf->result()) s.cutoff = mtf->result()->front().cutoff;
        return s;
    }
};

TEST_F(ImageInGlass, HasTheFiguresOfTheImageInAir) {
    {
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(
            QStringLiteral(VORAN_TEST_DATA "/../../examples/cooke_triplet_50_f5.vrn"));
        chooseMenu("Mnufile", "Mnufileopen");
    }
    ASSERT_EQ(TheDesign().SurfaceCount, 6);
    // One surface after the last, as the dialog proposes it.
    withModal([&] { chooseMenu("MnuEdit", "MnuEditInsert"); },
              [](QWidget* dialog) { test::Click(dialog, QStringLiteral("Command1")); });
    ASSERT_EQ(TheDesign().SurfaceCount, 7);
    // The new surface a plane face 20 mm behind the last lens, still in air.
    clickCell(6, kColThickness);
    retype(lens()->findChild<QLineEdit*>(QStringLiteral("txtDataEntry")), QStringLiteral("20"));
    clickCell(7, kColHalfDiameter);
    retype(lens()->findChild<QLineEdit*>(QStringLiteral("txtDataEntry")), QStringLiteral("8"));
    clickCell(7, kColRadius);
    retype(lens()->findChild<QLineEdit*>(QStringLiteral("txtDataEntry")), QStringLiteral("0"));
    QTest::mouseClick(lens()->findChild<QPushButton*>(QStringLiteral("cmdupdate")), Qt::LeftButton);
    ASSERT_EQ(TheDesign().Thickness[6], 20);
    ASSERT_EQ(TheDesign().SurfaceIndexWL1[7], 1);
    const Shown inAir = figures();

    // N-K5 behind the face: the image now lies in the glass.
    test::BringToFront(lens());
    clickCell(7, kColMedium);
    auto* media = lens()->findChild<QComboBox*>(QStringLiteral("ComboGlass"));
    ASSERT_TRUE(media->isVisible());
    focus(media);
    // The medium list picked by its first letter, the glass by its name.
    withModal([&] { QTest::keyClicks(media, QStringLiteral("S")); },
              [](QWidget* picker) {
                  auto* glasses = picker->findChild<QComboBox*>(QStringLiteral("ComboSchott"));
                  focus(glasses);
                  QTest::keyClicks(glasses, QStringLiteral("N-K5"));
                  test::Click(picker, QStringLiteral("CmdPos"));
              });
    ASSERT_EQ(cell(7, kColMedium), "SCHOTT");
    ASSERT_EQ(cell(7, kColGlass), "+ N-K5");
    ASSERT_GT(TheDesign().SurfaceIndexWL1[7], 1.52);
    const Shown inGlass = figures();

    EXPECT_NE(inGlass.backFocus, inAir.backFocus) << "the focus lies deeper in the glass";
    EXPECT_EQ(inGlass.focalLength, inAir.focalLength);
    EXPECT_EQ(inGlass.focalRatio, inAir.focalRatio);
    EXPECT_EQ(inGlass.airyDiameter, inAir.airyDiameter);
    EXPECT_EQ(inGlass.cutoff, inAir.cutoff);
    // The triplet's f/5 at the d line: an Airy disc of 2.44 lambda N and a
    // cut-off of 1 / (lambda N), the wavelength in vacuum.
    EXPECT_EQ(inAir.focalRatio, " 5");
    EXPECT_EQ(inAir.airyDiameter, FixedText(2.44 * 0.00058756 * 5, 6));
    EXPECT_NEAR(inAir.cutoff, 1 / (0.00058756 * 5), 0.01);
}

} // namespace
} // namespace voran
