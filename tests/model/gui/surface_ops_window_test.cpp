// Insert, delete, edge contact, tilt and decenter, and the scaling commands,
// driven through the main window's menus as a user drives them.
#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "analysis/flat_plot_support.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/program.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "help/gui/help.h"
#include "model/gui/lens_data_window.h"
#include "model/gui/tilt_window.h"
#include "model/lens_data_sheet.h"
#include "model/tilt_editor.h"
#include "platform/grid.h"
#include "program_fixture.h"

namespace voran {
namespace {

// Works the program's own menus, dialogs and grids through Qt events and object names, then
// compares the sheet's text and the stored Design with worked results. Frame brings up the main
// window and resets the design; enter() types surfaces into the lens-data sheet and commits them
// with cmdupdate_Click. A command that opens a modal dialog goes through withModal, whose second
// function works the dialog while it is up. Message boxes take their answers in order from a
// ScriptedBoxes, which also records what they said. Sheet and design are reached through free
// functions, so state has to be set up anew for each test.
struct SurfaceRow {
    const char* halfDiameter;
    const char* radius;
    const char* thickness;
    const char* medium = "AIR (Posit)";
    const char* glass = "1";
};

// The program's main window with its commands and a design typed into the
// lens-data window.
struct Frame : test::Program {
    // The design is not a member of Frame but comes from TheDesign(), so it is reset before use.
    // Without this, surfaces or tilts stored by an earlier test could still be in it.
    Frame() { ResetDesign(TheDesign()); }
    LensDataSheet& sheet() { return TheSheet(); }
    Design& d() { return TheDesign(); }
    // Reads the sheet's text table, not the widget, so no events need to run first. Checks on what
    // the widget itself holds go through grid()->model() instead.
    QString cell(int row, int col) {
        return QString::fromStdString(sheet().MSFlexGrid1.text(row, col));
    }

    // Rows count from 1, as does stop. The grid cells and the matching Design fields are both
    // filled before the update, so the two agree when it runs.
    void enter(std::initializer_list<SurfaceRow> rows, const char* beam, int stop = 1) {
        LensDataWindow();
        d().WavelengthCount = 1;
        d().Wavelength[1] = 0.54607f;
        sheet().txtnumsup.setText(std::to_string(rows.size()));
        TextTable& g = sheet().MSFlexGrid1;
        int r = 0;
        for (const SurfaceRow& row : rows) {
            ++r;
            // Just the row equal to stop gets the mark; a stop outside 1 to the number of rows
            // would mark none.
            g.setText(r, kColStop, StopCellText(r == stop));
            g.setText(r, kColHalfDiameter, row.halfDiameter);
            g.setText(r, kColRadius, row.radius);
            g.setText(r, kColThickness, row.thickness);
            g.setText(r, kColMedium, row.medium);
            g.setText(r, kColGlass, row.glass);
            g.setText(r, kColType, TypeCellText(1));
            d().MediumSource[r] = static_cast<std::int16_t>(MediumCodeOf(row.medium));
            // For medium code 4 the number in the glass cell is taken as the index and copied to
            // every wavelength slot, so the trace finds it whichever slot it reads.
            if (MediumCodeOf(row.medium) == 4)
                for (int k = 1; k <= kMaxWavelengths; ++k)
                    d().setIndex(k, r, Val(row.glass));
        }
        d().StopSurface = stop;
        // The beam is a radius: "50" with a focal length of 500 makes f/5, since the beam is 100
        // wide.
        sheet().Text1.setText(beam);
        sheet().cmdupdate_Click();
    }
    // The half-diameters run from 10 to 15, a different one for each plane, so that after an
    // insert or a delete a row can be traced back to the surface it was before.
    void sixPlanesStopOn5() {
        enter({{"10", "0", "10"},
               {"11", "0", "10"},
               {"12", "0", "10"},
               {"13", "0", "10"},
               {"14", "0", "10"},
               {"15", "0", "0"}},
              "5", 5);
    }

    // Fires the action found by its name without clicking through the menu bar.
    void menu(const char* name) { main.command(QString::fromLatin1(name))->trigger(); }
};

// The button is looked up by object name and used unchecked, so the name must exist in the dialog.
void Click(QWidget* dialog, const char* button) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
}
// Replaces the whole text at once and sends no key events. Where the reaction to single keys is
// under test, QTest::keyClicks is used instead.
void Type(QWidget* dialog, const char* box, const QString& text) {
    dialog->findChild<QLineEdit*>(box)->setText(text);
}

// Two surfaces go in after surface 3 of six, with the stop on 5. That makes eight surfaces and
// moves the stop to 5 + 2 = 7.
TEST(SurfaceWindows, InsertDialogRefusesBadCountsAndTheStopFollows) {
    Frame f;
    f.sixPlanesStopOn5();
    test::ScriptedBoxes boxes;
    // One Ok for each of the two refused counts below.
    boxes.answer(MsgResult::Ok).answer(MsgResult::Ok);
    // These are copied while the dialog is up, since the comparisons run after it has closed.
    QString title, count, after;
    f.withModal([&] { f.menu("MnuEditInsert"); },
                [&](QWidget* dialog) {
                    title = dialog->windowTitle();
                    count = dialog->findChild<QLineEdit*>("Text1")->text();
                    after = dialog->findChild<QRadioButton*>("Option1")->text();
                    test::SaveScreenshot(dialog, "FrmInsert");
                    Type(dialog, "Text1", "3");
                    // Both a negative and a fractional count are refused. The dialog has to
                    // survive each refusal, because the next count is typed into the same one.
                    for (const char* bad : {"-1", "1.5"}) {
                        Type(dialog, "Text2", QString::fromLatin1(bad));
                        Click(dialog, "Command1");
                        // A failed ASSERT leaves this lambda alone, not the test; the checks after
                        // withModal still run.
                        ASSERT_TRUE(dialog->isVisible()) << bad;
                    }
                    Type(dialog, "Text2", "2");
                    Click(dialog, "Command1");
                });
    EXPECT_EQ(title, "Insert Surface/s");
    EXPECT_EQ(count, "6");
    EXPECT_EQ(after, "Insert after surface     N.");
    ASSERT_EQ(boxes.seen().size(), 2u);
    EXPECT_EQ(boxes.seen()[0].prompt, "Invalid Entry !");
    EXPECT_EQ(f.d().SurfaceCount, 8);
    EXPECT_EQ(f.d().StopSurface, 7);
    EXPECT_EQ(f.cell(7, kColStop), "AS");
    // The mark has moved and not been copied: row 5, where the stop was, is one of the new
    // surfaces and shows none.
    EXPECT_EQ(f.cell(5, kColStop), "");
    EXPECT_EQ(f.cell(4, kColRadius), "0");
    // Row 4 is new and shows 13, the half-diameter of the old surface 4 that follows the gap and
    // now stands in row 6, not the 12 of surface 3 before it.
    EXPECT_EQ(f.cell(4, kColHalfDiameter), "13");
    EXPECT_EQ(f.cell(6, kColHalfDiameter), "13");
    QApplication::processEvents();
    // The heading row and eight surfaces make nine. The pending events run first so that the
    // widget's model has caught up with the sheet.
    EXPECT_EQ(LensDataWindow()->grid()->model()->rowCount(), 9);

    // Ninety-eight surfaces take two more, not three.
    f.withModal([&] { f.menu("MnuEditInsert"); },
                [&](QWidget* dialog) {
                    // 8 + 90 = 98, which leaves room for two up to the limit of 100.
                    Type(dialog, "Text2", "90");
                    Click(dialog, "Command1");
                });
    ASSERT_EQ(f.d().SurfaceCount, 98);
    // Answers the refusal of 3, as 98 + 3 = 101. The 2 that follows in the same dialog is
    // accepted, so the count of boxes goes from two to three and no further.
    boxes.answer(MsgResult::Ok);
    f.withModal([&] { f.menu("MnuEditInsert"); },
                [&](QWidget* dialog) {
                    Type(dialog, "Text2", "3");
                    Click(dialog, "Command1");
                    Type(dialog, "Text2", "2");
                    Click(dialog, "Command1");
                });
    EXPECT_EQ(boxes.seen().size(), 3u);
    EXPECT_EQ(f.d().SurfaceCount, 100);
}

// Surfaces 2 and 3 of six are deleted. Four remain and the stop moves from 5 to 5 - 2 = 3,
// recognised there by its half-diameter of 14.
TEST(SurfaceWindows, DeleteDialogRangesAndTheLastSurface) {
    Frame f;
    f.sixPlanesStopOn5();
    f.withModal([&] { f.menu("MnuEditDel"); },
                [&](QWidget* dialog) {
                    EXPECT_EQ(dialog->windowTitle(), "Delete Surface/s");
                    EXPECT_FALSE(dialog->findChild<QLineEdit*>("Text1")->isEnabled());
                    // Option2 switches to a range, with its first surface in Text1 and its last in
                    // Text2. The enabled states are checked separately because setText would fill
                    // a disabled box just as well.
                    QTest::mouseClick(dialog->findChild<QRadioButton*>("Option2"), Qt::LeftButton);
                    EXPECT_TRUE(dialog->findChild<QLineEdit*>("Text2")->isEnabled());
                    EXPECT_FALSE(dialog->findChild<QLineEdit*>("Text3")->isEnabled());
                    test::SaveScreenshot(dialog, "FrmDelete");
                    Type(dialog, "Text1", "2");
                    Type(dialog, "Text2", "3");
                    Click(dialog, "Command1");
                });
    EXPECT_EQ(f.d().SurfaceCount, 4);
    EXPECT_EQ(f.d().StopSurface, 3);
    EXPECT_EQ(f.cell(3, kColStop), "AS");
    EXPECT_EQ(f.d().HalfDiameter[3].toNumber(), 14.0);

    // Deleting every surface is refused; the dialog stays open.
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    f.withModal([&] { f.menu("MnuEditDel"); },
                [&](QWidget* dialog) {
                    QTest::mouseClick(dialog->findChild<QRadioButton*>("Option2"), Qt::LeftButton);
                    Type(dialog, "Text2", "4");
                    Click(dialog, "Command1");
                    EXPECT_TRUE(dialog->isVisible());
                    // The refused dialog is still open, so the test has to close it itself; the
                    // count of four below shows that Command2 deleted nothing.
                    Click(dialog, "Command2");
                });
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].prompt, "Invalid Entry !!");
    EXPECT_EQ(f.d().SurfaceCount, 4);
}

// With R = 100 and half-diameter 20 each face has a sag of 100 - sqrt(10000 - 400) = 2.0204. The
// rims touch when the thickness equals both sags together, 4.0408, in place of the 10 typed in.
TEST(SurfaceWindows, EdgeContactSolvesTheBiconvexLens) {
    Frame f;
    f.enter({{"20", "100", "10", "DIRECT", "1.5"}, {"20", "-100", "0"}}, "10");
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    f.withModal([&] { f.menu("MnuEditSolveContact"); },
                [&](QWidget* dialog) {
                    EXPECT_EQ(dialog->windowTitle(), "Solve for edge contact between.....");
                    test::SaveScreenshot(dialog, "FrmSolve");
                    // The pair 2 and 3 is refused because the lens has just two surfaces. The
                    // valid pair is then typed into the same window.
                    Type(dialog, "Text1", "2");
                    Type(dialog, "Text2", "3");
                    Click(dialog, "Command1");
                    EXPECT_TRUE(dialog->isVisible()) << "refused pairs keep the window";
                    Type(dialog, "Text1", "1");
                    Type(dialog, "Text2", "2");
                    Click(dialog, "Command1");
                });
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].prompt, "ERROR!");
    // The cell text begins with a blank, the place a minus sign would take.
    EXPECT_EQ(f.cell(1, kColThickness), " 4.0408");
    // An exact comparison: the two sags add up to 4.04082, so the design holds the value as
    // rounded for the cell and not the full result.
    EXPECT_EQ(f.d().Thickness[1], 4.0408);
    EXPECT_FALSE(QApplication::activeModalWidget());
}

// The open tilt window and its grid, refreshed.
FrmTilt* TiltWindow(Frame& f) {
    // Gives null when no tilt window is open, which is also how the tests see that O.K or Exit has
    // closed it.
    auto* w = qobject_cast<FrmTilt*>(f.main.childWindow(QStringLiteral("FrmTilt")));
    QApplication::processEvents();
    return w;
}
// Edit > Tilt over an f/5 mirror and a plane in its returning beam.
FrmTilt* OpenTiltOnTwoMirrors(Frame& f) {
    // Radius -1000 gives a focal length of -500, and the thickness of -500 puts the plane there.
    // Light going back after the mirror has index -1 and negative thicknesses.
    f.enter({{"50", "-1000", "-500", "AIR (Negat)", "-1"}, {"20", "0", "0", "AIR (Negat)", "-1"}},
            "50");
    f.menu("MnuEditTilt");
    return TiltWindow(f);
}
// Row 0 is the heading, so row 2 is surface 2. The click is sent to the viewport, because an item
// view takes its mouse events there and visualRect is in viewport coordinates.
void ClickTiltCell(FrmTilt* w, int row, int col) {
    Grid* g = w->grid();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualRect(g->model()->index(row, col)).center());
}

TEST(SurfaceWindows, TiltWindowStoresDegreesAsRadiansAndRefillsOnActivation) {
    Frame f;
    FrmTilt* w = OpenTiltOnTwoMirrors(f);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Tilted and/or  Decentered surfaces");
    ClickTiltCell(w, 2, kTiltColTiltA);
    auto* editor = w->findChild<QLineEdit*>("txtDataEntry");
    ASSERT_TRUE(editor->isVisible());
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        // The x is refused as it is typed and taken out again, so the editor keeps 45 and the edit
        // goes on.
        QTest::keyClicks(editor, "45x");
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt, "Surface 2, Tilt A: '45x' is not a number");
    }
    EXPECT_EQ(editor->text(), "45");
    // Row 3 is the image plane, one past the two surfaces. This one click does two things: leaving
    // the edited cell writes 45 to the sheet, and the clicked cell gets its X.
    ClickTiltCell(w, 3, kTiltColTiltThenDec);
    EXPECT_EQ(w->sheet().MSFlexGrid1.text(2, kTiltColTiltA), "45");
    EXPECT_EQ(w->sheet().MSFlexGrid1.text(3, kTiltColTiltThenDec), "X");
    QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QApplication::processEvents();

    EXPECT_EQ(f.main.childWindow(QStringLiteral("FrmTilt")), nullptr) << "O.K closes the window";
    // Compared exactly, so the constant and the grouping matter: a pi with more digits would give
    // a different double.
    EXPECT_EQ(f.d().TiltA[2], 45 * (3.14159265358979 / 180));
    // The X stands for order 2, in which the shift is made along the already tilted axes.
    EXPECT_EQ(f.d().TiltOrder[3], 2.0f);
    EXPECT_EQ(f.d().UncenteredFlag, 1.0f);
    EXPECT_TRUE(LensDataWindow()->findChild<QLabel*>("Label4")->isVisible());

    // Shown again, with the tilted surface marked.
    f.menu("MnuEditTilt");
    // The earlier pointer belongs to the window that O.K closed, so the new one has to be fetched.
    w = TiltWindow(f);
    // A cell filled from the design reads " 45", a typed one "45". Later checks use this blank to
    // tell a refilled cell from an edited one.
    EXPECT_EQ(w->sheet().MSFlexGrid1.text(2, kTiltColTiltA), " 45");
    EXPECT_EQ(w->sheet().MSFlexGrid1.style(2, kTiltColTiltA).back, kTiltValueBack);
    test::SaveScreenshot(w->parentWidget(), "FrmTilt");

    // An edit not stored is gone once another window was active.
    ClickTiltCell(w, 1, kTiltColDecenterY);
    QTest::keyClicks(w->findChild<QLineEdit*>("txtDataEntry"), "7");
    // Moving to the next cell puts the 7 into the sheet but not into the design, which changes on
    // O.K.
    ClickTiltCell(w, 1, kTiltColDecenterX);
    EXPECT_EQ(w->sheet().MSFlexGrid1.text(1, kTiltColDecenterY), "7");
    QMdiArea* area = f.main.mdiArea();
    // The table is refilled when its window becomes active again, so another window has to be made
    // active first. The blank in " 0" shows that the value came from the design.
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(LensDataWindow()->parentWidget()));
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
    EXPECT_EQ(w->sheet().MSFlexGrid1.text(1, kTiltColDecenterY), " 0");

    // Help opens its page in the help viewer, modal; the table is untouched.
    QString helpCaption;
    // Help_Click does not return until the modal viewer is closed. The function that inspects and
    // closes it must therefore be queued beforehand, to run inside the viewer's event loop.
    QTimer::singleShot(0, [&] {
        QWidget* viewer = QApplication::activeModalWidget();
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->objectName(), "FrmGuida");
        helpCaption = viewer->windowTitle();
        viewer->close();
    });
    w->Help_Click();
    EXPECT_EQ(helpCaption, "Tilt/Decenter Help");
    EXPECT_EQ(HelpTopicKey(), "TiltDecenter");
    EXPECT_EQ(w->sheet().MSFlexGrid1.text(2, kTiltColTiltA), " 45");
}

// "&Delete all Tilt/Dec" with an edit open: leaving the cell afterwards does
// not put the typed value back over the zero, and O.K stores no decenter.
TEST(SurfaceWindows, DeleteAllTiltsWithAnEditOpen) {
    Frame f;
    FrmTilt* w = OpenTiltOnTwoMirrors(f);
    ASSERT_NE(w, nullptr);
    ClickTiltCell(w, 1, kTiltColDecenterY);
    QTest::keyClicks(w->findChild<QLineEdit*>("txtDataEntry"), "3");
    QMenuBar* bar = w->menuBar();
    auto* deleteAll = bar->findChild<QAction*>("DelTiltDec");
    ASSERT_NE(deleteAll, nullptr);
    // A real click at the entry's place on the bar, so the open editor goes through what it would
    // with a user, not just a triggered action.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(deleteAll).center());
    // Leaving a cell normally commits the editor's text; here the 3 must be gone by then, or it
    // would replace the zero.
    ClickTiltCell(w, 1, kTiltColDecenterX);
    EXPECT_EQ(w->sheet().MSFlexGrid1.text(1, kTiltColDecenterY), "0");
    QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_EQ(f.d().DecenterY[1], 0.0f);
}

// The editor's grid points into the editor's own sheet: closing the window
// with an edit open must take the grid down first (under the sanitizers a
// grid outliving its sheet is a use-after-free).
TEST(SurfaceWindows, ClosingTheTiltEditorWithAnEditOpen) {
    Frame f;
    f.enter({{"50", "-1000", "-500", "AIR (Negat)", "-1"}, {"20", "0", "0", "AIR (Negat)", "-1"}},
            "50");
    // The second round opens a new editor after the first was destroyed, so anything the first
    // left behind would show up.
    for (int round = 0; round < 2; ++round) {
        f.menu("MnuEditTilt");
        FrmTilt* w = TiltWindow(f);
        ASSERT_NE(w, nullptr);
        // A QPointer turns null when its widget is destroyed, so the check below can ask about the
        // grid without touching freed memory.
        QPointer<QWidget> grid = w->grid();
        ClickTiltCell(w, 1, kTiltColDecenterY);
        QTest::keyClicks(w->findChild<QLineEdit*>("txtDataEntry"), "3");
        w->Exit_Click();
        // Objects given to deleteLater are destroyed here. A plain processEvents call outside a
        // running event loop leaves such events waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_TRUE(grid.isNull());
        EXPECT_EQ(f.main.childWindow(QStringLiteral("FrmTilt")), nullptr);
    }
    EXPECT_EQ(f.d().DecenterY[1], 0.0f) << "Exit stores nothing";
}

// The tilt window keeps unstored edits over a form only while the design's
// surfaces are the ones it shows: Insert Surface/s chosen with the tilt
// window in front refills it with the new surfaces, its open editor closed,
// and what is typed then is stored on the right surface.
TEST(SurfaceWindows, TheTiltWindowInFrontFollowsAnInsert) {
    Frame f;
    FrmTilt* w = OpenTiltOnTwoMirrors(f);
    ASSERT_NE(w, nullptr);
    ClickTiltCell(w, 2, kTiltColTiltA);
    auto* editor = w->findChild<QLineEdit*>("txtDataEntry");
    QTest::keyClicks(editor, "3");
    ASSERT_TRUE(editor->isVisible());

    f.withModal([&] { f.chooseMenu("MnuEdit", "MnuEditInsert"); },
                [](QWidget* dialog) {
                    Type(dialog, "Text1", "1"); // after surface 1
                    Type(dialog, "Text2", "1"); // one surface
                    Click(dialog, "Command1");
                });
    QApplication::processEvents();
    ASSERT_EQ(f.d().SurfaceCount, 3);
    // The window is the same object as before: it was refilled in place and not closed and
    // reopened.
    ASSERT_EQ(TiltWindow(f), w);
    EXPECT_EQ(w->sheet().surfaceCount(), 3);
    // Five rows are the heading, three surfaces and the image plane, which has moved to row 4.
    EXPECT_EQ(w->grid()->model()->rowCount(), 5);
    EXPECT_EQ(w->sheet().MSFlexGrid1.text(4, kTiltColSurface), "Img");
    EXPECT_FALSE(editor->isVisible()) << "the edit belonged to the surface now numbered 3";
    // Surface 2 is now the inserted one. The typed 3 is dropped and has not landed on it.
    EXPECT_EQ(w->sheet().MSFlexGrid1.text(2, kTiltColTiltA), " 0");

    ClickTiltCell(w, 3, kTiltColTiltA);
    // The stored tilt of exactly 2 degrees shows that neither the old 3 nor the cell's former text
    // was left in the editor.
    QTest::keyClicks(editor, "2");
    // No answers are scripted: a box during this O.K would turn up in seen() and fail the check.
    test::ScriptedBoxes none;
    QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(none.seen().empty());
    EXPECT_EQ(f.main.childWindow(QStringLiteral("FrmTilt")), nullptr);
    EXPECT_EQ(f.d().TiltA[3], 2 * (3.14159265358979 / 180));
    EXPECT_EQ(f.d().TiltA[2], 0.0);
}

// An O.K that cannot store says why and keeps the window open with what was
// typed: a decenter beyond what it can hold.
TEST(SurfaceWindows, ATiltStoreThatCannotBeMadeSaysWhy) {
    Frame f;
    FrmTilt* w = OpenTiltOnTwoMirrors(f);
    ASSERT_NE(w, nullptr);
    auto* editor = w->findChild<QLineEdit*>("txtDataEntry");
    ClickTiltCell(w, 1, kTiltColDecenterY);
    // Forty nines are about 1E40, beyond the 3.4E38 of a single-precision number. Digits alone
    // raise no objection while typing, so the refusal comes with O.K.
    QTest::keyClicks(editor, QString(40, QLatin1Char('9')));
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt, "Nothing was stored: Surface 1, Decenter Y: '" +
                                              QString(40, QLatin1Char('9')) + "' is too large");
    }
    EXPECT_EQ(TiltWindow(f), w);
    EXPECT_EQ(f.d().DecenterY[1], 0.0f);

    // Nothing was lost: the store goes through once the value fits.
    ClickTiltCell(w, 1, kTiltColDecenterY);
    // The refused text was kept, so it is selected first and the 1 replaces it whole.
    editor->selectAll();
    QTest::keyClicks(editor, "1");
    QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_EQ(f.d().DecenterY[1], 1.0f);
}

// Starts from a mirror of R = -1000, f = -500 and beam radius 50, scales it by 2 and later by one
// half, and so ends where it began.
TEST(SurfaceWindows, ScaleSystemAndMakeFocalFromTheToolsMenu) {
    Frame f;
    f.enter({{"50", "-1000", "0", "AIR (Negat)", "-1"}}, "50");
    ASSERT_EQ(f.sheet().Lblfocale.text(), "-500");
    const double focal = f.d().FocalLength;
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok, "1000");
        f.menu("MnuToolsFocal");
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt, "Enter new Focal Length");
        EXPECT_EQ(boxes.seen()[0].title, "Scale System to new Focal Length");
        EXPECT_NEAR(Val(boxes.seen()[0].defaultText.toStdString()), focal, 1e-9)
            << "the current focal length, to 15 digits";
    }
    // The answer 1000 against -500 scales by 2, not by -2: the sign of the answer is dropped and
    // the mirror stays concave.
    EXPECT_EQ(f.d().Radius[1], -2000.0);
    EXPECT_EQ(f.d().EntranceBeamRadius, 100.0);
    EXPECT_EQ(LensDataWindow()->findChild<QLabel*>("Lblfocale")->text(), "-1000");
    // The focal ratio does not change with size: 1000 over a beam 200 wide is still 5.
    EXPECT_EQ(f.sheet().Lblrappfoc.text(), " 5");

    const Design before = f.d();
    {
        test::ScriptedBoxes boxes;
        // The answers must match the five commands below: two cancels, two unreadable texts with
        // an Ok each for the refusal, and a 0. That is 1 + 1 + 2 + 2 + 1 = 7 boxes, with the
        // refusals at 3 and 5.
        boxes.answer(MsgResult::Cancel).answer(MsgResult::Cancel);
        boxes.answer(MsgResult::Ok, "2 mm").answer(MsgResult::Ok);
        boxes.answer(MsgResult::Ok, "abc").answer(MsgResult::Ok);
        boxes.answer(MsgResult::Ok, "0");
        f.menu("MnuToolsFactor");
        f.menu("MnuToolsFocal");
        f.menu("MnuToolsFocal");
        f.menu("MnuToolsFocal");
        f.menu("MnuToolsFactor");
        EXPECT_EQ(boxes.seen()[0].prompt, "Enter Scale Factor");
        EXPECT_EQ(boxes.seen()[0].title, "Scale System by Factor");
        EXPECT_EQ(boxes.seen()[0].defaultText, "1");
        EXPECT_TRUE(boxes.allAnswered());
        ASSERT_EQ(boxes.seen().size(), 7u) << "Cancel and 0 say nothing";
        EXPECT_EQ(boxes.seen()[3].prompt, "New focal length: '2 mm' is not a number");
        EXPECT_EQ(boxes.seen()[5].prompt, "New focal length: 'abc' is not a number");
    }
    EXPECT_TRUE(f.d() == before) << "cancelled or unreadable answers change nothing";
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok, "-0.5");
        f.menu("MnuToolsFactor");
    }
    // The minus sign of -0.5 is dropped as well: -2000 becomes -1000 and not +1000.
    EXPECT_EQ(f.d().Radius[1], -1000.0);
    EXPECT_EQ(f.sheet().Lblfocale.text(), "-500");
}

// The shipped Cassegrain, a plane screen before its mirrors, scaled from the
// Tools menu: a factor of 0.00001 (asked for directly, or through a focal
// length of 0.03 mm) would round its lengths to 0 and is refused with a word
// naming the factor and the first such value; the design, the grid and the
// lens-data window stay as they were. At 1000 the screen stays a plane.
TEST(SurfaceWindows, AScaleThatWouldLoseALengthIsRefused) {
    Frame f;
    test::OpenExample(f.main, "cassegrain_250_f12.vrn");
    ASSERT_EQ(f.d().Radius[1], kPlaneRadius);
    const Design before = f.d();
    // The lens-data window's cells and its focal length, as it shows them.
    const auto shown = [&f] {
        QStringList texts;
        const QAbstractItemModel& m = *f.grid()->model();
        for (int r = 0; r < m.rowCount(); ++r)
            for (int c = 0; c < m.columnCount(); ++c)
                texts << m.index(r, c).data().toString();
        texts << f.lens()->findChild<QLabel*>("Lblfocale")->text();
        return texts.join('|').toStdString();
    };
    const std::string grid = shown();
    // 34.465 times 0.00001 is 0.00034465, which is rounded to 0.
    const QString lost = QStringLiteral(" would round Surface 1, Half-diameter 34.465 to 0");
    for (const auto& [entry, answer] :
         {std::pair{"MnuToolsFactor", "0.00001"}, std::pair{"MnuToolsFocal", "0.03"}}) {
        SCOPED_TRACE(entry);
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok, QString::fromLatin1(answer)).answer(MsgResult::Ok);
        f.chooseMenu("MnuTools", entry);
        ASSERT_EQ(boxes.seen().size(), 2u);
        const QString refusal = boxes.seen()[1].prompt;
        EXPECT_TRUE(refusal.startsWith("Scale factor ") && refusal.endsWith(lost))
            << refusal.toStdString();
        // The exact figure is checked for the typed factor alone. The other one is 0.03 divided by
        // the design's focal length, so just the beginning and end of its message are compared.
        if (std::string(entry) == "MnuToolsFactor") {
            EXPECT_EQ(refusal, QStringLiteral("Scale factor 1E-05") + lost);
        }
        EXPECT_TRUE(f.d() == before);
        EXPECT_EQ(shown(), grid);
    }
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok, "1000");
        f.chooseMenu("MnuTools", "MnuToolsFactor");
        EXPECT_EQ(boxes.seen().size(), 1u) << "no word";
    }
    // A plane is held as the marker kPlaneRadius and not as a length. Multiplied by 1000 it would
    // no longer be equal to it.
    EXPECT_EQ(f.d().Radius[1], kPlaneRadius);
    EXPECT_EQ(f.cell(1, kColRadius), "0");
    // The tolerance is one part in ten million of the scaled focal length.
    EXPECT_NEAR(f.d().FocalLength, 1000 * before.FocalLength, 1e-4 * std::fabs(before.FocalLength));
}

// Both commands read their answer with a point, whatever the desktop's
// locale, and refuse a comma with a word; Make Focal offers the focal length
// with a point.
TEST(SurfaceWindows, ScaleAnswersReadAPointInEveryLocale) {
    // The cases start from f = -500. A factor of 1.5 gives -750, and a new focal length of 1250.5
    // gives -1250.5, the sign being kept and the blanks around the number ignored.
    struct Case {
        const char* entry;
        const char* answer;
        const char* told; // nullptr: scaled without a word
        double focal;     // after
    } const cases[] = {
        {"MnuToolsFactor", "1,5", "Scale factor: '1,5' is not a number", -500},
        {"MnuToolsFactor", "1.5", nullptr, -750},
        {"MnuToolsFocal", "1250,5", "New focal length: '1250,5' is not a number", -500},
        {"MnuToolsFocal", " 1250.5 ", nullptr, -1250.5},
    };
    // Puts the default locale back from its destructor, so that it is restored even when a failed
    // ASSERT leaves the test early.
    struct KeptLocale {
        QLocale saved;
        ~KeptLocale() { QLocale::setDefault(saved); }
    } kept;
    // The C locale writes a decimal point and the German one a comma; the same cases must give the
    // same results under both.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + ", " + c.entry + " " + c.answer);
            // Built after the locale is set, so the window comes up under it, and anew for each
            // case, so that no scaling carries over.
            Frame f;
            f.enter({{"50", "-1000", "0", "AIR (Negat)", "-1"}}, "50");
            const Design before = f.d();
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::Ok, QString::fromLatin1(c.answer));
            // The second Ok is for the refusal, which appears just in the cases that have a text
            // in told.
            if (c.told) boxes.answer(MsgResult::Ok);
            f.chooseMenu("MnuTools", c.entry);
            ASSERT_EQ(boxes.seen().size(), c.told ? 2u : 1u);
            if (std::string(c.entry) == "MnuToolsFocal") {
                const QString offered = boxes.seen()[0].defaultText;
                EXPECT_EQ(offered.toStdString(), PlainDouble(before.FocalLength));
                EXPECT_TRUE(offered.contains(u'.')) << "its 15 digits, with a point";
            }
            if (c.told) {
                EXPECT_EQ(boxes.seen()[1].prompt.toStdString(), c.told);
                EXPECT_TRUE(f.d() == before) << "a refused answer changes nothing";
            }
            // Holds for the refused answers too, whose expected value is the unchanged -500.
            EXPECT_NEAR(f.d().FocalLength, c.focal, 1e-3);
        }
    }
}

} // namespace
} // namespace voran
