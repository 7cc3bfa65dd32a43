// The lens-data grid edited through the real window and dialogs, as the
// program wires them.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/main_window.h"
#include "app/program.h"
#include "gui_test_support.h"
#include "model/gui/lens_data_window.h"
#include "model/gui/surface_dialog.h"
#include "model/lens_data_sheet.h"
#include "platform/grid.h"
#include "program_fixture.h"

namespace voran {
namespace {

using test::Program;

// Row 0 of the grid is its header, so three surfaces give four rows, and row n shows surface n,
// which the design's arrays also hold at index n.
TEST(GridEditing, NewDesignOfThreePlaneSurfaces) {
    Program p;
    p.newDesign("3");
    const Design& d = TheDesign();
    EXPECT_EQ(d.SurfaceCount, 3);
    EXPECT_EQ(p.grid()->model()->rowCount(), 4);
    EXPECT_EQ(p.cell(2, kColMedium), "AIR (Posit)");
    EXPECT_EQ(p.cell(3, kColThickness), "0");
    EXPECT_EQ(p.cell(1, kColStop), "AS");
    // Three planes bring nothing to a focus, and the label shows -100000 for such a system.
    EXPECT_EQ(p.lens()->findChild<QLabel*>("Lblfocale")->text(), "-100000");
    EXPECT_EQ(d.WavelengthCount, 1);
    // The f suffix is needed for an exact match: 0.54607 has no finite binary form, so the double
    // of the same digits differs from the value rounded to float.
    EXPECT_EQ(d.Wavelength[1], 0.54607f);
    EXPECT_EQ(d.TiltOrder[2], 0.0f);
    EXPECT_EQ(TheSheet().Text1.text(), "1");
    // QObject::property returns an invalid QVariant for a name the object does not have, so this
    // holds only if the command really has an enabled state.
    EXPECT_TRUE(p.main.command("MnuAnlSpot")->property("enabled").isValid());
    EXPECT_TRUE(p.main.isSwitchedOn("MnuAnlSpot"));
}

TEST(GridEditing, NewDesignRefusesCountsOutsideOneToAHundred) {
    Program p;
    // 0.9 and 101 lie just outside the two ends of the range; a word and an empty box cover text
    // that is no number.
    for (const char* bad : {"0.9", "101", "abc", ""}) {
        // Made anew on each pass, so the one answer and the count of boxes seen belong to this
        // entry alone.
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        QString after;
        p.withModal([&] { p.main.command("mnuFileNew")->trigger(); },
                    [&after, bad](QWidget* dialog) {
                        auto* box = dialog->findChild<QLineEdit*>("Txtnumerosuperfici");
                        box->setText(QString::fromLatin1(bad));
                        QTest::mouseClick(dialog->findChild<QPushButton*>("CmdOK"), Qt::LeftButton);
                        // A refused OK leaves the dialog up, so its box is read here, before
                        // Command1 closes it.
                        after = box->text();
                        QTest::mouseClick(dialog->findChild<QPushButton*>("Command1"),
                                          Qt::LeftButton);
                    });
        ASSERT_EQ(boxes.seen().size(), 1u) << bad;
        EXPECT_EQ(boxes.seen()[0].prompt, "Invalid Entry");
        // The refused text has been replaced by 1, written with a blank where a negative number
        // has its minus.
        EXPECT_EQ(after, " 1");
    }
    // Cancelled with no design in the window: the toolbar loses its design buttons.
    EXPECT_FALSE(p.main.isButtonSwitchedOn(6));
    EXPECT_FALSE(p.main.isButtonSwitchedOn(3));
}

TEST(GridEditing, TypingMovingTheStopAndChoosingAMirror) {
    Program p;
    p.newDesign("3");
    p.typeCell(1, kColRadius, "-2000");
    p.typeCell(1, kColHalfDiameter, "100");
    test::SaveScreenshot(&p.main, "grid_editing");
    p.clickCell(2, kColThickness);
    EXPECT_EQ(p.cell(1, kColHalfDiameter), "100");
    // No key ends this edit: -800 stands in the editor until the click on the medium cell below
    // takes the grid off this cell.
    QTest::keyClicks(p.lens()->findChild<QLineEdit*>("txtDataEntry"), "-800");

    // AIR (Negat) after the mirror.
    p.clickCell(1, kColMedium);
    auto* media = p.lens()->findChild<QComboBox*>("ComboGlass");
    ASSERT_TRUE(media->isVisible());
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends the signal itself. MediumListPosition turns medium code 1 into its place in the list,
    // which keeps the test free of the list's order.
    emit media->activated(MediumListPosition(1));
    EXPECT_EQ(p.cell(1, kColMedium), "AIR (Negat)");
    // After a mirror the light runs backwards, which the design expresses as an index of -1, and
    // the distance to the next surface is negative too.
    EXPECT_EQ(p.cell(1, kColGlass), "-1");
    EXPECT_EQ(p.cell(2, kColThickness), "-800") << "the open edit landed on leaving the cell";

    {
        // This script lives only inside the block, so it is gone before the one for the refused
        // letters is set up.
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Yes);
        p.clickCell(2, kColStop);
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt, "Aperture Stop on this Surface?");
        EXPECT_EQ(boxes.seen()[0].title, "Surface N°2");
    }
    // A design has one stop: the Yes clears the mark that the new design put on surface 1 and sets
    // it on surface 2.
    EXPECT_EQ(p.cell(1, kColStop), "");
    EXPECT_EQ(p.cell(2, kColStop), "AS");
    EXPECT_EQ(TheDesign().StopSurface, 2);
    EXPECT_EQ(TheDesign().Radius[1], -2000.0);
    EXPECT_EQ(TheDesign().SurfaceIndexWL1[1], -1.0);

    // Letters never reach a cell: each is refused with a word.
    p.clickCell(3, kColRadius);
    test::ScriptedBoxes boxes;
    // keyClicks sends the letters one by one and each opens its own box, so three answers must be
    // waiting.
    boxes.answer(MsgResult::Ok).answer(MsgResult::Ok).answer(MsgResult::Ok);
    QTest::keyClicks(p.lens()->findChild<QLineEdit*>("txtDataEntry"), "abc");
    EXPECT_EQ(p.lens()->findChild<QLineEdit*>("txtDataEntry")->text(), "0");
    std::vector<QString> told;
    for (const BoxRequest& seen : boxes.seen())
        told.push_back(seen.prompt);
    // The "0" stays selected, for each letter to take its place.
    EXPECT_EQ(told, (std::vector<QString>{"Surface 3, Radius: 'a' is not a number",
                                          "Surface 3, Radius: 'b' is not a number",
                                          "Surface 3, Radius: 'c' is not a number"}));
}

TEST(GridEditing, HighOrderSurfaceThroughItsDialog) {
    Program p;
    p.newDesign("2");
    p.typeCell(1, kColRadius, "-1000");
    p.clickCell(2, kColType);
    auto* types = p.lens()->findChild<QComboBox*>("Combotipo");
    ASSERT_TRUE(types->isVisible());
    QString title;
    // The list counts from 0 and the stored type from 1: entry 2 is stored as 3, and entry 1,
    // chosen further down, as 2.
    p.withModal([&] { emit types->activated(2); },
                [&title](QWidget* dialog) {
                    title = dialog->windowTitle();
                    dialog->findChild<QLineEdit*>("txt_conica")->setText("-1.2");
                    // The three coefficients mix E and e, and exponents with and without a leading
                    // zero; each spelling must be read.
                    dialog->findChild<QLineEdit*>("txt_poli_b")->setText("1.5E-09");
                    dialog->findChild<QLineEdit*>("txt_poli_c")->setText("-2e-14");
                    dialog->findChild<QLineEdit*>("txt_poli_d")->setText("3E-19");
                    test::SaveScreenshot(dialog, "frmSurface");
                    QTest::mouseClick(dialog->findChild<QPushButton*>("cmd_OK"), Qt::LeftButton);
                });
    EXPECT_EQ(title, "High-Orders Coefficients");
    // A reference, not a copy, so the checks after the second and third dialogs see the design as
    // it is by then.
    const Design& d = TheDesign();
    EXPECT_EQ(d.SurfaceType[2], 3.0f);
    EXPECT_EQ(d.Conic[2], -1.2);
    // Exact equality relies on the typed text being read to the nearest double, just as the
    // compiler reads the literal.
    EXPECT_EQ(d.CoefA4[2], 1.5e-9);
    EXPECT_EQ(d.CoefA6[2], -2e-14);
    EXPECT_EQ(d.CoefA8[2], 3e-19);
    EXPECT_EQ(p.cell(2, kColType), "HIGH-ORDER");
    EXPECT_FALSE(types->isVisible());

    // Reopened, the dialog shows the stored values in the compact form.
    p.clickCell(2, kColType);
    QString a4;
    p.withModal([&] { emit types->activated(2); },
                [&a4](QWidget* dialog) {
                    a4 = dialog->findChild<QLineEdit*>("txt_poli_b")->text();
                    QTest::mouseClick(dialog->findChild<QPushButton*>("Cmdignora"), Qt::LeftButton);
                });
    EXPECT_EQ(a4, " 1.5E-09");
    // Leaving by Cmdignora must not touch what the first dialog stored.
    EXPECT_EQ(d.CoefA4[2], 1.5e-9);

    // Switched to CONIC: the polynomial goes at the commit.
    p.clickCell(2, kColType);
    p.withModal([&] { emit types->activated(1); },
                [](QWidget* dialog) {
                    // The same dialog serves a conic: the polynomial box exists but is hidden, so
                    // findChild still finds it and only its visibility tells the two forms apart.
                    EXPECT_FALSE(dialog->findChild<QLineEdit*>("txt_poli_b")->isVisible());
                    EXPECT_EQ(dialog->windowTitle(), "Conic Costant ");
                    QTest::mouseClick(dialog->findChild<QPushButton*>("cmd_OK"), Qt::LeftButton);
                });
    EXPECT_EQ(d.SurfaceType[2], 2.0f);
    // The conic constant survives the change of type, because the dialog was accepted without
    // editing it, while the polynomial term below is cleared.
    EXPECT_EQ(d.Conic[2], -1.2);
    EXPECT_EQ(d.CoefA4[2], 0.0);
}

// A number the program writes into a box shows whole, from its start to its
// exponent (never 9.18952308637936E-1 for E-10, nor its tail alone): the
// coefficient dialog opened through the surface-type chooser, and the lens
// data's own boxes from their start. The dialog opens
// beside the grid but inside the main window, even when the lens data fills
// the main window's width.
TEST(GridEditing, WrittenNumbersShowTheirStartInADialogInsideTheMainWindow) {
    Program p;
    p.newDesign("2");
    p.typeCell(1, kColRadius, "-1000");
    // Written straight into the design, so that the program itself has to format them: fifteen
    // digits with a two-digit exponent, a minus sign, and in A8 an exponent of three digits.
    TheDesign().CoefA4[2] = 9.18952308637936E-10;
    TheDesign().CoefA6[2] = -2.41234567890123E-15;
    TheDesign().CoefA8[2] = 1.23456789012345E+300;
    // The lens data sits inside an MDI frame, and it is this frame that must be maximized for it
    // to fill the main window.
    auto* lensFrame = qobject_cast<QMdiSubWindow*>(p.lens()->parentWidget());
    ASSERT_NE(lensFrame, nullptr);
    lensFrame->showMaximized();
    // The new layout must have taken effect before the cell is clicked and the dialog is placed.
    QApplication::processEvents();

    p.clickCell(2, kColType);
    auto* types = p.lens()->findChild<QComboBox*>("Combotipo");
    ASSERT_TRUE(types->isVisible());
    // F4 opens the drop-down list, so that the entry is picked with a real click and not by a
    // signal sent from the test.
    QTest::keyClick(types, Qt::Key_F4);
    QAbstractItemView* list = types->view();
    ASSERT_TRUE(list->isVisible());
    // visualRect is in the coordinates of the list's viewport, which is why the click goes to the
    // viewport and not to the list.
    const QRect entry = list->visualRect(types->model()->index(types->findText("HIGH-ORDER"), 0));
    // The checks run inside the dialog's callback; without this flag a dialog that never opened
    // would let the test pass.
    bool seen = false;
    p.withModal([&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center()); },
                [&](QWidget* dialog) {
                    seen = true;
                    EXPECT_EQ(dialog->windowTitle(), "High-Orders Coefficients");
                    // frameGeometry counts the dialog's title bar and borders, while geometry
                    // leaves out those of the main window, so the whole dialog must fit within the
                    // inner area.
                    EXPECT_TRUE(p.main.geometry().contains(dialog->frameGeometry()))
                        << "dialog " << dialog->frameGeometry().x() << ","
                        << dialog->frameGeometry().y() << " " << dialog->frameGeometry().width()
                        << "x" << dialog->frameGeometry().height();
                    auto* a4 = dialog->findChild<QLineEdit*>("txt_poli_b");
                    EXPECT_EQ(a4->text(), " 9.18952308637936E-10");
                    for (QLineEdit* box : dialog->findChildren<QLineEdit*>()) {
                        if (box->hasFocus()) continue; // its text selected, as typed over
                        // A line edit scrolls to keep its cursor in view, so a cursor left at the
                        // end of a long number would show only its tail.
                        EXPECT_EQ(box->cursorPosition(), 0) << box->objectName().toStdString();
                    }
                    // Every number whole, its exponent too: A6 of the Schmidt camera's
                    // corrector, 2.4E-15 and the like, never "E-1".
                    for (QLineEdit* box : dialog->findChildren<QLineEdit*>())
                        EXPECT_TRUE(test::ShowsWhole(box))
                            << box->objectName().toStdString() << ": " << box->text().toStdString();
                    QTest::mouseClick(dialog->findChild<QPushButton*>("Cmdignora"), Qt::LeftButton);
                });
    EXPECT_TRUE(seen);
    for (QLineEdit* box : p.lens()->findChildren<QLineEdit*>()) {
        // An empty box has its cursor at 0 in any case and would prove nothing; the focused one
        // may have its cursor elsewhere.
        if (!box->isVisible() || box->hasFocus() || box->text().isEmpty()) continue;
        EXPECT_EQ(box->cursorPosition(), 0) << box->objectName().toStdString();
    }
}

// Leaving the coefficient dialog without OK, by its Cancel button, the Escape
// key or its close button, puts the stored type back in the type cell.
TEST(GridEditing, CancelPutsTheStoredTypeBack) {
    enum class Leave { Cancel, Escape, Close };
    for (int mode : {1, 2}) { // CONIC, HIGH-ORDER
        for (Leave leave : {Leave::Cancel, Leave::Escape, Leave::Close}) {
            // An enum class cannot be streamed, hence the cast; the trace shows 0 for Cancel, 1
            // for Escape and 2 for Close.
            SCOPED_TRACE(::testing::Message()
                         << "mode " << mode << ", leave " << static_cast<int>(leave));
            // A new program for each of the six combinations, so nothing left over from one pass
            // can reach the next.
            Program p;
            p.newDesign("1");
            // Accepting CONIC would clear this coefficient, so finding 7e-9 afterwards shows that
            // leaving the dialog committed nothing.
            TheDesign().CoefA4[1] = 7e-9;
            p.clickCell(1, kColType);
            auto* types = p.lens()->findChild<QComboBox*>("Combotipo");
            int dialogs = 0;
            p.withModal([&] { emit types->activated(mode); },
                        [&dialogs, leave](QWidget* dialog) {
                            ++dialogs;
                            switch (leave) {
                            case Leave::Cancel:
                                QTest::mouseClick(dialog->findChild<QPushButton*>("Cmdignora"),
                                                  Qt::LeftButton);
                                break;
                            case Leave::Escape: QTest::keyClick(dialog, Qt::Key_Escape); break;
                            case Leave::Close: dialog->close(); break;
                            }
                        });
            EXPECT_EQ(dialogs, 1);
            EXPECT_EQ(p.cell(1, kColType), "SPHERE");
            EXPECT_EQ(TheDesign().SurfaceType[1], 1.0f);
            EXPECT_EQ(TheDesign().CoefA4[1], 7e-9);
            // A dialog still modal here would block the input of whatever runs next.
            EXPECT_FALSE(QApplication::activeModalWidget());
        }
    }
}

// The catalog picker and the typed-index dialog, left by Cancel or by the
// Escape key, keep the row's medium.
TEST(GridEditing, CatalogMediumOpensItsPickerAndCancelKeepsTheCell) {
    struct Case {
        int code;
        const char* dialog;
    };
    for (const Case& c : {Case{2, "FrmSchott"}, Case{4, "FrmDirect"}}) {
        for (bool escape : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.dialog << (escape ? ", Escape" : ", Cancel"));
            Program p;
            p.newDesign("1");
            // Copied before the dialog opens, as the value to compare with once it has been left.
            const int medium = TheDesign().MediumSource[1];
            p.clickCell(1, kColMedium);
            QString opened;
            p.withModal(
                [&] {
                    emit p.lens()
                        ->findChild<QComboBox*>("ComboGlass")
                        ->activated(MediumListPosition(c.code));
                },
                [&opened, escape](QWidget* dialog) {
                    opened = dialog->objectName();
                    if (escape)
                        QTest::keyClick(dialog, Qt::Key_Escape);
                    else
                        QTest::mouseClick(dialog->findChild<QPushButton*>("CmdCancel"),
                                          Qt::LeftButton);
                });
            // The name stays empty if no dialog appears, so this also proves that one opened.
            EXPECT_EQ(opened, c.dialog);
            EXPECT_EQ(p.cell(1, kColMedium), "AIR (Posit)");
            // The cell could be put back while the design had changed, so both are checked.
            EXPECT_EQ(TheDesign().MediumSource[1], medium);
            EXPECT_FALSE(QApplication::activeModalWidget());
        }
    }
}

} // namespace
} // namespace voran
