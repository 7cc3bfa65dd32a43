// A design and its copy with every length a tenth, as the analysis windows
// show them: the Cooke triplet of examples/ opened from the File menu, the
// copy typed into its lens data, and the spot diagram's RMS radius and
// vignetted rays and the chromatic focal range read in the windows the
// Analysis menu opens. The copy shows the triplet's figures, a tenth.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

#include "common/number_text.h"
#include "gui_test_support.h"
#include "model/cell_texts.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"

namespace voran {
namespace {

// What the windows show, as numbers.
struct Shown {
    double rmsOnAxis = 0, rmsAtFullField = 0, focalRange = 0;
    QString vignettedAtFullField;
};

struct ScaledCopyWindows : ::testing::Test, test::Program {
    static double number(QWidget* w, const char* name) {
        return Val(test::ControlText(w, QString::fromLatin1(name)).toStdString());
    }

    // The spot diagram on axis and at full field with the image plane
    // `focus` mm behind the last vertex, and the chromatic focal range.
    Shown figures(const QString& focus) {
        Shown s;
        chooseMenu("MnuAnl", "MnuAnlSpot");
        QWidget* spot = main.childWindow(QStringLiteral("frmspot"));
        EXPECT_NE(spot, nullptr);
        if (!spot) return s;
        retype(spot->findChild<QLineEdit*>(QStringLiteral("Txtbflattuale")), focus);
        auto* update = spot->findChild<QPushButton*>(QStringLiteral("Cmdeseguispot"));
        QTest::mouseClick(update, Qt::LeftButton);
        s.rmsOnAxis = number(spot, "lbldiamrms");
        auto* field = spot->findChild<QComboBox*>(QStringLiteral("ComboField"));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Down); // "Full-Field"
        EXPECT_EQ(field->currentIndex(), 1);
        QTest::mouseClick(update, Qt::LeftButton);
        s.rmsAtFullField = number(spot, "lbldiamrms");
        s.vignettedAtFullField = test::ControlText(spot, QStringLiteral("Lblraggivig"));
        chooseMenu("MnuAnl", "MnuAnlCFS"); // computed over the design's wavelengths on opening
        QWidget* shift = main.childWindow(QStringLiteral("FrmCFS"));
        EXPECT_NE(shift, nullptr);
        if (shift) s.focalRange = number(shift, "Label6");
        return s;
    }
};

TEST_F(ScaledCopyWindows, ATenthOfTheTripletShowsATenthOfItsFigures) {
    {
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(
            QStringLiteral(VORAN_TEST_DATA "/../../examples/cooke_triplet_50_f5.vrn"));
        chooseMenu("Mnufile", "Mnufileopen");
    }
    ASSERT_EQ(TheDesign().EntranceBeamRadius, 5);
    // The focus the lens data show, and a tenth of it for the copy.
    const double focus = Val(test::ControlText(lens(), QStringLiteral("Lblbfl")).toStdString());
    const Shown triplet = figures(QString::fromStdString(PlainDouble(focus)));

    // Every length a tenth, typed in full into the lens data, and committed.
    const int surfaces = TheDesign().SurfaceCount;
    for (int row = 1; row <= surfaces; ++row)
        for (const int col : {kColHalfDiameter, kColRadius, kColThickness}) {
            const double tenth = Val(cell(row, col).toStdString()) / 10;
            clickCell(row, col);
            retype(lens()->findChild<QLineEdit*>(QStringLiteral("txtDataEntry")),
                   QString::fromStdString(PlainDouble(tenth)));
        }
    retype(lens()->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("0.5"));
    QTest::mouseClick(lens()->findChild<QPushButton*>(QStringLiteral("cmdupdate")), Qt::LeftButton);
    ASSERT_EQ(TheDesign().EntranceBeamRadius, 0.5);
    ASSERT_NEAR(TheDesign().Radius[1], 2.201359, 1e-12);
    const Shown copy = figures(QString::fromStdString(PlainDouble(focus / 10)));

    // Within 1 % and half the last digit shown (5 decimals).
    const double shown = 0.000005;
    EXPECT_NEAR(copy.rmsOnAxis, triplet.rmsOnAxis / 10, 0.01 * triplet.rmsOnAxis / 10 + shown);
    EXPECT_NEAR(copy.rmsAtFullField, triplet.rmsAtFullField / 10,
                0.01 * triplet.rmsAtFullField / 10 + shown);
    EXPECT_EQ(copy.vignettedAtFullField, triplet.vignettedAtFullField);
    EXPECT_NE(triplet.vignettedAtFullField.trimmed(), "0") << "rims that cut the full field";
    EXPECT_NEAR(copy.focalRange, triplet.focalRange / 10, 0.01 * triplet.focalRange / 10 + shown);
    EXPECT_GT(triplet.focalRange, 0.05);
}

} // namespace
} // namespace voran
