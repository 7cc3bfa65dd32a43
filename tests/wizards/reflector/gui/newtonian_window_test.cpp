/*
 * Drives the Newtonian telescope wizard through the real main window, from menu command to
 * committed lens data. A fixture opens the wizard, types into its boxes by keystroke and reads its
 * labels; a calculation enables the OK button, and OK writes the solution into the shared design
 * and sheet and minimizes the wizard. Since the design and sheet are reached through TheDesign()
 * and TheSheet(), the tests check those as well as the cells on screen. Message boxes and file
 * dialogs are scripted beforehand, and the modal design chooser is examined from a callback while
 * it is open.
 */
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "analysis/program_designs.h"
#include "gui_test_support.h"
#include "model/cell_texts.h"
#include "platform/grid.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"
#include "wizards/common/gui/design_chooser.h"
#include "wizards/reflector/gui/newtonian_window.h"

namespace voran {
namespace {

// Each test gets its own Program, and the helpers find widgets by object name, so renaming a
// widget breaks them. They do not check for a missing widget before using it.
struct NewtonFixture : ::testing::Test {
    test::Program p;

    // The events are processed before the lookup so that the window has settled. A missing window
    // is recorded as a failure but still returned as null, so a caller that goes on to use the
    // result should assert it first.
    Frmnewton* open() {
        TheSheet().markSaved(); // the design before is given up unasked
        p.main.command(QStringLiteral("MnuTelDesNewton"))->trigger();
        QApplication::processEvents();
        auto* w = qobject_cast<Frmnewton*>(p.main.childWindow(QStringLiteral("Frmnewton")));
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Real key clicks go through the box's checks on typing, one character at a time, which
    // setText would not reproduce.
    static void type(Frmnewton* w, const char* box, const QString& text) {
        auto* edit = w->findChild<QLineEdit*>(QString::fromLatin1(box));
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // The arguments follow the order F, D1, E, DF, but the boxes do not: E belongs in Text4 and DF
    // in Text3.
    static void enter(Frmnewton* w, const QString& f, const QString& d1, const QString& e,
                      const QString& df) {
        type(w, "Text1", f);
        type(w, "Text2", d1);
        type(w, "Text4", e);
        type(w, "Text3", df);
    }
    static QPushButton* button(QWidget* w, const char* name) {
        return w->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QString label(Frmnewton* w, const char* name) {
        return w->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    // Sorted, so that a comparison does not depend on the order in which the windows were opened
    // or stacked.
    QStringList childWindows() {
        QStringList names;
        for (QMdiSubWindow* sub : p.main.mdiArea()->subWindowList())
            if (sub->widget()) names << sub->widget()->objectName();
        names.sort();
        return names;
    }
};

TEST_F(NewtonFixture, CommandResetsTheDesignAndOpensAFreshWizard) {
    // The triplet, its spot window, the moved lens window, the notes and the tilt each leave
    // something behind that the command must clear or put back.
    test::CommitCookeTriplet();
    p.main.command(QStringLiteral("MnuAnlSpot"))->trigger();
    ASSERT_NE(p.main.childWindow(QStringLiteral("frmspot")), nullptr);
    p.lens()->parentWidget()->move(120, 80);
    p.lens()->findChild<QPlainTextEdit*>("Txtcaratteristiche")->setPlainText("old notes");
    TheDesign().TiltA[4] = 0.3;

    Frmnewton* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "NEWTONIAN Telescope Design");
    EXPECT_EQ(childWindows(), QStringList({"Frmdati", "Frmnewton"}));
    EXPECT_EQ(p.lens()->parentWidget()->pos(), QPoint(0, 0));
    EXPECT_TRUE(
        p.lens()->findChild<QPlainTextEdit*>("Txtcaratteristiche")->toPlainText().isEmpty());
    // The notes are held in the sheet as well as in the window, and both copies must be empty.
    EXPECT_TRUE(TheSheet().Txtcaratteristiche.text().empty());
    const Design& d = TheDesign();
    // The loop runs far past the triplet's own surfaces, so leftovers in unused rows would show
    // too, in all six index slots.
    for (int s = 1; s <= 102; ++s) {
        EXPECT_EQ(d.Radius[s], 0) << s;
        EXPECT_EQ(d.SurfaceType[s], 0) << s;
        for (int slot = 1; slot <= 6; ++slot)
            EXPECT_EQ(d.index(slot, s), 0) << s << " slot " << slot;
    }
    EXPECT_EQ(d.TiltA[4], 0);
    EXPECT_EQ(d.WavelengthCount, 3); // the wavelengths stay
    // With nothing calculated yet there is nothing to commit.
    EXPECT_FALSE(button(w, "CommandOK")->isEnabled());

    // Run again: whatever was typed is gone.
    type(w, "Text1", "1200");
    // The pointer is taken again because the second run may have replaced the window.
    w = open();
    EXPECT_TRUE(w->findChild<QLineEdit*>("Text1")->text().isEmpty());
    EXPECT_EQ(childWindows(), QStringList({"Frmdati", "Frmnewton"}));
    test::SaveScreenshot(w->parentWidget(), QStringLiteral("Frmnewton_open"));
}

TEST_F(NewtonFixture, CalculatesAndCommitsTheTelescope) {
    Frmnewton* w = open();
    enter(w, "1200", "200", "150", "20");
    QTest::mouseClick(button(w, "Command1"), Qt::LeftButton);
    const char* names[] = {"Label20", "Label21", "Label22", "Label23", "Label24", "Label25"};
    // The figures agree with F/D1 = 1200 / 200 = 6.00 and with 20 + 150 * (200 - 20) / 1200 =
    // 42.50 for the beam's width at the diagonal; 42.50 * 1.4142 gives 60.10.
    const char* shown[] = {"6.00", "60.10", "42.50", "1.59", "21.25", "2.0833"};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(label(w, names[k]), shown[k]) << names[k];
    ASSERT_TRUE(button(w, "CommandOK")->isEnabled());
    test::SaveScreenshot(w->parentWidget(), QStringLiteral("Frmnewton_solved"));

    QTest::mouseClick(button(w, "CommandOK"), Qt::LeftButton);
    QApplication::processEvents();
    // The wizard is only minimized, not closed, so the same window serves the second commit below.
    EXPECT_TRUE(w->parentWidget()->isMinimized());
    EXPECT_EQ(TheDesign().SurfaceCount, 3);
    // Surface 1 stands 1200 - 150 + 21.25 = 1071.25 before the mirror, where 21.25 is half of
    // 42.50. The mirror is surface 2 with radius -2F = -2400, and surface 3 has half of 60.1035 as
    // its half-diameter. The leading space in the positive numbers is part of the cell text.
    EXPECT_EQ(p.cell(1, kColThickness), " 1071.25");
    EXPECT_EQ(p.cell(2, kColStop), "AS");
    EXPECT_EQ(p.cell(2, kColRadius), "-2400");
    EXPECT_EQ(p.cell(3, kColHalfDiameter), " 30.05175");
    EXPECT_EQ(TheSheet().Text1.text(), " 100");
    EXPECT_EQ(TheSheet().Label4.text(), "# UNCENTERED  SYSTEM  #");
    EXPECT_TRUE(TheSheet().Label4.visible());
    // The magnitude is compared, so the check does not depend on the sign the design gives the
    // focal length.
    EXPECT_NEAR(std::fabs(TheDesign().FocalLength), 1200, 1e-5);
    test::SaveScreenshot(p.lens()->parentWidget(), QStringLiteral("Frmnewton_committed"));

    // A tilt typed into the lens data before the next commit does not survive it.
    TheDesign().TiltA[2] = 0.2;
    w->parentWidget()->showNormal();
    enter(w, "1000", "200", "150", "20");
    QTest::mouseClick(button(w, "Command1"), Qt::LeftButton);
    QTest::mouseClick(button(w, "CommandOK"), Qt::LeftButton);
    // The second commit must replace the whole design: the tilt goes back to 0, and the radius
    // follows the new focal length as -2 * 1000.
    EXPECT_EQ(TheDesign().TiltA[2], 0);
    EXPECT_EQ(p.cell(2, kColRadius), "-2000");
}

TEST_F(NewtonFixture, FailedCalculationSaysSoAndDisablesTheWriter) {
    struct Case {
        const char* f;
        const char* d1;
        const char* e;
        const char* df;
        const char* why; // the line after the caption: the box to mend
    };
    // The box named is the first one at fault, so four empty boxes report only the focal length. A
    // lone minus sign is accepted while typing, as the start of a number, and fails only when the
    // calculation reads it.
    const Case cases[] = {{"", "", "", "", "FOCAL LENGTH: no number"},
                          {"1200", "0", "150", "20", "D1 (mirror diam): 0"},
                          {"0", "200", "150", "20", "FOCAL LENGTH: 0"},
                          {"1200", "200", "1200", "20", "FOCAL LENGTH: 1200"}, // F = E, then E
                          {"-", "200", "150", "20", "FOCAL LENGTH: no number"}};
    Frmnewton* w = open();
    for (const Case& c : cases) {
        // After a good calculation, so that the failure has something to spoil.
        enter(w, "1200", "200", "150", "20");
        QTest::mouseClick(button(w, "Command1"), Qt::LeftButton);
        ASSERT_TRUE(button(w, "CommandOK")->isEnabled());
        enter(w, c.f, c.d1, c.e, c.df);
        {
            // The scripted answers cover this one click; the block ends them before the next case
            // calculates with good values.
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::Ok);
            QTest::mouseClick(button(w, "Command1"), Qt::LeftButton);
            ASSERT_EQ(boxes.seen().size(), 1u) << c.f << " " << c.d1;
            const QStringList lines = boxes.seen()[0].prompt.split('\n');
            ASSERT_GE(lines.size(), 2) << boxes.seen()[0].prompt.toStdString();
            EXPECT_EQ(lines[0], "Data Input ERROR !");
            EXPECT_EQ(lines[1], c.why);
        }
        // A failure must drop the earlier solution, its labels and the OK button together,
        // otherwise the old telescope could still be committed under the new input.
        EXPECT_FALSE(button(w, "CommandOK")->isEnabled()) << c.f << " " << c.d1;
        EXPECT_FALSE(w->solution().has_value());
        EXPECT_TRUE(label(w, "Label22").isEmpty());
    }
    // A number beyond a double, or a comma for a point, is refused as it is
    // typed, naming the box, and never read as the number before it.
    struct Refused {
        const char* typed;
        const char* told;
        const char* kept;
    };
    // The characters arrive singly, so only the last one is refused: 1e99 fits a double and 1e999
    // does not, and the comma goes while 12 stays. The unfinished 1e on the way must pass without
    // a message, since exactly one box is expected.
    for (const Refused r : {Refused{"1e999", "FOCAL LENGTH: '1e999' is not a number", "1e99"},
                            Refused{"12,", "FOCAL LENGTH: '12,' is not a number", "12"}}) {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        type(w, "Text1", r.typed);
        QApplication::processEvents(); // told once the change is undone
        ASSERT_EQ(boxes.seen().size(), 1u) << r.typed;
        EXPECT_EQ(boxes.seen()[0].prompt.toStdString(), r.told);
        EXPECT_EQ(w->findChild<QLineEdit*>("Text1")->text(), r.kept);
    }
}

TEST_F(NewtonFixture, FrameCommandsHelpPrintAndSave) {
    Frmnewton* w = open();
    QStringList menu;
    // An entry that opens a menu is known by the menu's object name, a plain command by the
    // action's own.
    for (QAction* a : w->menuBar()->actions())
        menu << (a->menu() ? a->menu()->objectName() : a->objectName());
    EXPECT_EQ(menu, QStringList({"Exit", "Print", "SaveImage", "Help", "MnuWindows"}));
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        w->menuBar()->findChild<QAction*>("Help")->trigger();
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].title, "Newtonian Predesign");
        EXPECT_EQ(boxes.seen()[0].icon, MsgIcon::Information);
        const QStringList lines = boxes.seen()[0].prompt.split('\n');
        ASSERT_EQ(lines.size(), 7);
        EXPECT_EQ(lines[0], "Step 1 - Enter all Newton Parameters");
        EXPECT_EQ(lines[4], "         (design window will be minimized on the <Start bar>)");
        EXPECT_EQ(lines[6], "Step 6 - Repeat step 2,3,4 and 5");
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath("newton.pdf"), bmp = dir.filePath("newton.bmp");
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Yes);
        // Printing first asks in a message box and then opens a dialog, so both scripts must be in
        // place before the command is triggered.
        test::ScriptedDialogs dialogs;
        dialogs.printToPdf(pdf);
        w->menuBar()->findChild<QAction*>("Print")->trigger();
        EXPECT_EQ(boxes.seen()[0].prompt, "Do you want to print this window?");
    }
    // The output is recognised by its PDF header, which also shows that the file is not empty.
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().startsWith("%PDF"));
    {
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(bmp);
        w->menuBar()->findChild<QAction*>("SaveImage")->trigger();
    }
    // QImage is null when the file is missing or cannot be decoded, so this covers both writing
    // and format.
    EXPECT_FALSE(QImage(bmp).isNull());
    // A box that gets the focus selects its text, so typing replaces it.
    auto* box = w->findChild<QLineEdit*>("Text2");
    box->setText("200");
    // The focus is first put elsewhere, because setFocus on a box that already has it sends no
    // focus event and would select nothing.
    w->findChild<QLineEdit*>("Text1")->setFocus();
    box->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box->selectedText(), "200");
    w->menuBar()->findChild<QAction*>("Exit")->trigger();
    QApplication::processEvents();
    // The window is looked up by name again; w must not be used once Exit has run.
    EXPECT_EQ(p.main.childWindow(QStringLiteral("Frmnewton")), nullptr);
}

TEST_F(NewtonFixture, ChooserOffersOneFamilyAndOpensTheNewtonian) {
    test::CommitCookeTriplet();
    test::ScriptedBoxes boxes;
    // Unlike open(), this test leaves the triplet unsaved, so the question about it appears and
    // has to be answered.
    boxes.answer(MsgResult::No); // give the triplet up
    QAction* telDes = p.main.findChild<QAction*>(QStringLiteral("TelDes"));
    ASSERT_NE(telDes, nullptr);
    ASSERT_TRUE(telDes->isEnabled());
    // An ASSERT inside the callback returns only from the callback. The flag, set near its end,
    // tells the test afterwards that the checks there were really reached.
    bool checked = false;
    p.withModal([&] { telDes->trigger(); },
                [&](QWidget* modal) {
                    auto* chooser = qobject_cast<FrmTelDes*>(modal);
                    ASSERT_NE(chooser, nullptr);
                    EXPECT_EQ(chooser->windowTitle(), "Telescope Pre-Design tree");
                    // isEnabled is also false for a button inside a disabled frame, so switching a
                    // frame off takes its buttons from this list. The names keep the order
                    // findChildren gives, which the expected lists must follow.
                    auto pressable = [chooser] {
                        QStringList names;
                        for (QPushButton* b : chooser->findChildren<QPushButton*>())
                            if (b->isEnabled()) names << b->text();
                        return names;
                    };
                    auto framesOn = [chooser] {
                        QStringList names;
                        // Frame1 holds the choice of family and is left out, as it does not belong
                        // to one family.
                        for (QGroupBox* g : chooser->findChildren<QGroupBox*>())
                            if (g->isEnabled() && g->objectName() != "Frame1")
                                names << g->objectName();
                        names.sort();
                        return names;
                    };
                    EXPECT_EQ(framesOn(), QStringList({"Frame2", "Frame6"}));
                    // Texts are compared exactly, so the space after Cassegrain matters.
                    const QStringList reflecting = {"Newton", "Cassegrain ", "Gregorian", "Couder"};
                    EXPECT_EQ(pressable(), reflecting);
                    // Counts disabled buttons too: 4 reflecting, 12 catadioptric and 2 refracting
                    // designs.
                    EXPECT_EQ(chooser->findChildren<QPushButton*>().size(), 18);
                    test::SaveScreenshot(chooser, QStringLiteral("FrmTelDes"));
                    chooser->findChild<QRadioButton*>("Option2")->click();
                    EXPECT_EQ(framesOn(), QStringList({"Frame3", "Frame4"}));
                    EXPECT_EQ(
                        pressable(),
                        QStringList({"Schmidt", "Wright", "Maksutov", "Lurie-Houghton (spherical)",
                                     "Lurie-Houghton (aspherical)",
                                     "Compact Schmidt-Cass. (spherical mirrors)",
                                     "Compact Schmidt-Cass. (aspherical mirrors)",
                                     "Non-compact S-Cass. (Baker-Schmidt)",
                                     "Non-compact S-Cass. (Monocentric)", "Maksutov-Cassegrain",
                                     "Houghton-Cassegrain (spherical)",
                                     "Houghton-Cassegrain (aspherical)"}));
                    chooser->findChild<QRadioButton*>("Option3")->click();
                    EXPECT_EQ(framesOn(), QStringList({"Frame5"}));
                    EXPECT_EQ(pressable(), QStringList({"Doublet", "Triplet"}));
                    // Going back to the first family must restore its buttons, and the Newton
                    // button can be pressed only while that family is chosen.
                    chooser->findChild<QRadioButton*>("Option1")->click();
                    EXPECT_EQ(pressable(), reflecting);
                    checked = true;
                    QTest::mouseClick(chooser->findChild<QPushButton*>("Command1"), Qt::LeftButton);
                });
    QApplication::processEvents();
    EXPECT_TRUE(checked);
    // The choice must close the chooser as well as open the wizard, or a modal window would go on
    // blocking the program.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(childWindows(), QStringList({"Frmdati", "Frmnewton"}));
    EXPECT_EQ(p.lens()->parentWidget()->pos(), QPoint(0, 0));
    EXPECT_EQ(TheDesign().Radius[1], 0);
}

// The chooser draws lines from each family's option down to the frames of
// that family: down from the option, across, and down to the top of each
// frame, in black, whichever family is chosen.
TEST_F(NewtonFixture, ChooserLinesRunFromEachOptionToItsFrames) {
    QAction* telDes = p.main.findChild<QAction*>(QStringLiteral("TelDes"));
    ASSERT_NE(telDes, nullptr);
    const struct {
        const char* option;
        std::vector<const char*> frames;
    } families[] = {{"Option1", {"Frame6", "Frame2"}},
                    {"Option2", {"Frame4", "Frame3"}},
                    {"Option3", {"Frame5"}}};
    bool checked = false;
    p.withModal(
        [&] { telDes->trigger(); },
        [&](QWidget* chooser) {
            // Pending layout and paint events are handled first, so the positions read below match
            // the picture grabbed.
            QApplication::processEvents();
            auto* selection = chooser->findChild<QGroupBox*>("Frame1");
            ASSERT_NE(selection, nullptr);
            const QImage drawn = chooser->grab().toImage();
            // Widget coordinates are scaled to image pixels, since the grabbed picture is larger
            // on a high-density screen: at a ratio of 2 the point (30, 40) is read at (60, 80).
            auto inked = [&](QPoint at) {
                return drawn.pixelColor(at * chooser->devicePixelRatioF()) == QColor(Qt::black);
            };
            for (const auto& f : families) {
                SCOPED_TRACE(f.option);
                auto* option = chooser->findChild<QRadioButton*>(f.option);
                ASSERT_NE(option, nullptr);
                // A radio button can be wider than its text, so the line is expected below the
                // middle of the visible part: with width 200 and size hint 80 it starts at x = 40
                // within the button.
                const int shown = std::min(option->width(), option->sizeHint().width());
                const QPoint from = option->mapTo(chooser, QPoint(shown / 2, option->height()));
                // Finds the top of the highest frame other than the selection; starting from the
                // full height of the chooser makes the first frame found lower it.
                int framesTop = chooser->height();
                for (auto* box : chooser->findChildren<QGroupBox*>())
                    if (box != selection) framesTop = std::min(framesTop, box->y());
                ASSERT_GT(framesTop, selection->geometry().bottom() + 8) << "room below";
                // The horizontal line lies midway between the selection and the frames: with a
                // bottom at 100 and the highest top at 140 it is at 120. Each probe below takes
                // the middle of one stretch, clear of the corners.
                const int across = (selection->geometry().bottom() + framesTop) / 2;
                EXPECT_TRUE(inked({from.x(), (from.y() + across) / 2})) << "down";
                for (const char* name : f.frames) {
                    SCOPED_TRACE(name);
                    auto* box = chooser->findChild<QGroupBox*>(name);
                    ASSERT_NE(box, nullptr);
                    const int x = box->geometry().center().x();
                    EXPECT_TRUE(inked({x, (across + box->y()) / 2})) << "to the frame";
                    EXPECT_TRUE(inked({(x + from.x()) / 2, across})) << "across";
                }
            }
            test::SaveScreenshot(chooser, QStringLiteral("FrmTelDes_lines"));
            checked = true;
            // Rejecting the dialog ends its modal loop without choosing a design, so that
            // withModal can return.
            static_cast<QDialog*>(chooser)->reject();
        });
    EXPECT_TRUE(checked);
}

TEST_F(NewtonFixture, EveryWizardCommandIsEnabled) {
    // The 18 names match in number the 18 buttons of the chooser.
    for (const char* name :
         {"MnuTelDesNewton", "MnuTelDesCass", "MnuTelDesGreg", "MnuTelDesCouder",
          "MnuTelDesClassicSchmidt", "MnuTelDesWright", "MnuTelDesCompactSCspherical",
          "MnuTelDesCompactSC", "MnuTelDesBaker", "MnuTelDesMonocentric", "MnuTelDesMaksutov",
          "MnuTelDesMakCass", "MnuTelDesLurieSpher", "MnuTelDesLurieAspheric",
          "MnuTelDesHCassSpher", "MnuTelDesHCassAspher", "MnuTelDesDoubl", "MnuTelDesTripl"})
        EXPECT_TRUE(p.main.command(QString::fromLatin1(name))->isEnabled()) << name;
}

// The commit writes the design's numbers at full length (17.0416666666667):
// the lens data's and the optimiser's columns widen past their grids, which
// scroll across, and each grid is taller by its scroll bar, so that every
// row, the design's last and the optimiser's "Img", stays in view.
TEST_F(NewtonFixture, LongNumbersKeepEveryRowInView) {
    Frmnewton* w = open();
    ASSERT_NE(w, nullptr);
    // These inputs are chosen for a number that does not end: 20 + 130 * (150 - 20) / 1200 =
    // 34.08333..., and half of it is 17.0416666666667.
    enter(w, "1200", "150", "130", "20");
    QTest::mouseClick(button(w, "Command1"), Qt::LeftButton);
    QTest::mouseClick(button(w, "CommandOK"), Qt::LeftButton);
    QApplication::processEvents();
    // If this cell were short, the columns might fit and the scroll bars checked below would never
    // be needed, so the test stops here.
    ASSERT_EQ(p.cell(1, kColHalfDiameter).toStdString(), " 17.0416666666667");
    p.chooseMenu("MnuTools", "MnuToolsOPT");
    QApplication::processEvents();
    QWidget* opt = p.main.childWindow(QStringLiteral("FrmOpt"));
    ASSERT_NE(opt, nullptr);
    // Both grids are held to the same rule, the lens data's first and then the optimiser's.
    for (Grid* g : {p.grid(), opt->findChild<Grid*>(QStringLiteral("MSFlexGrid1"))}) {
        SCOPED_TRACE(g->window()->objectName().toStdString());
        ASSERT_TRUE(g->scrollsAcross());
        EXPECT_TRUE(g->horizontalScrollBar()->isVisible());
        const int last = g->table().rows() - 1;
        // The lower edge of the last row is measured against the viewport, which excludes the
        // horizontal scroll bar, so a row hidden behind that bar fails.
        EXPECT_LE(g->visualRect(g->model()->index(last, 1)).bottom(), g->viewport()->height())
            << "row " << g->table().text(last, 0);
        // A vertical scroll bar would mean that the grid had not grown enough to make up for the
        // horizontal one.
        EXPECT_FALSE(g->verticalScrollBar()->isVisible());
    }
}

} // namespace
} // namespace voran
