// When the File menu's commands ask before a design or its file is lost, and
// when they need not: a changed design is not discarded, nor a file changed
// on disk overwritten, unasked; commits and round trips that change nothing
// ask nothing.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "../design_file_support.h"
#include "analysis/gui/analysis_window.h"
#include "app/program.h"
#include "app/window_presses.h"
#include "common/file_access.h"
#include "common/number_text.h"
#include "file_commands_fixture.h"
#include "gui_test_support.h"
#include "model/gui/lens_data_window.h"
#include "model/lens_data_sheet.h"
#include "model/tilt_editor.h"
#include "platform/grid.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"

namespace voran {
namespace {

using test::FileProgram;
using test::Fixture;

// New, Open and Exit on a changed design ask first: Cancel keeps everything,
// No goes on without saving, Yes saves through the normal save first.
TEST(FileCommands, AChangedDesignIsNotDiscardedWithoutAsking) {
    FileProgram p;
    const QString path = p.file("singlet.vrn", Fixture("singlet_nbk7.vrn"));
    p.open(path);
    const std::string onDisk = ReadWholeFile(path.toStdString());
    EXPECT_FALSE(TheSheet().unsaved()) << "a design just opened has no changes";
    auto change = [&] {
        TheSheet().MSFlexGrid1.setText(1, kColRadius, "77");
        TheSheet().cmdupdate_Click();
        ASSERT_TRUE(TheSheet().unsaved());
    };
    const QString question = QStringLiteral("Save changes to singlet.vrn?");

    // Cancel: the command stops, the design stays.
    change();
    for (const char* command : {"mnuFileNew", "Mnufileopen"}) {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Cancel);
        test::ScriptedDialogs dialogs; // no file dialog may open
        p.main.command(QString::fromLatin1(command))->trigger();
        ASSERT_EQ(boxes.seen().size(), 1u) << command;
        EXPECT_EQ(boxes.seen()[0].prompt, question);
        EXPECT_TRUE(dialogs.seen().empty()) << command;
        EXPECT_EQ(TheDesign().Radius[1], 77.0) << command;
    }
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Yes).answer(MsgResult::Cancel);
        EXPECT_FALSE(p.main.close());
        EXPECT_EQ(boxes.seen().size(), 2u);
        EXPECT_TRUE(p.main.isVisible()) << "Cancel keeps the program running";
    }
    EXPECT_EQ(ReadWholeFile(path.toStdString()), onDisk);

    // No: the file is opened afresh, the changes are gone, the file unchanged.
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::No);
        p.open(path);
        EXPECT_EQ(boxes.seen().size(), 1u);
    }
    EXPECT_NE(TheDesign().Radius[1], 77.0);
    EXPECT_EQ(ReadWholeFile(path.toStdString()), onDisk);

    // Yes: saved (the save dialog offers the design's file) before the open.
    change();
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Yes);
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(path).chooseFile(path);
        p.main.command("Mnufileopen")->trigger();
        QApplication::processEvents();
        EXPECT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(dialogs.seen().size(), 2u);
    }
    EXPECT_EQ(TheDesign().Radius[1], 77.0) << "the saved design was opened again";
    EXPECT_FALSE(TheSheet().unsaved());
}

// Commits that change nothing leave a design as opened or saved: the tilt
// table's O.K. untouched (its marks give the file's tilt order 0 as 1), the
// lens data's O.K. and the wavelengths' O.K. raise no revision, mark no
// window and ask nothing before the design is replaced.
TEST(FileCommands, CommitsThatChangeNothingAskNothing) {
    FileProgram p;
    const QString path = p.file(
        "cooke.vrn", ReadWholeFile(VORAN_TEST_DATA "/../../examples/cooke_triplet_50_f5.vrn"));
    p.open(path);
    ASSERT_EQ(TheDesign().TiltOrder[1], 0.0f) << "as the file holds it";
    p.chooseMenu("MnuAnl", "MnuAnlSpher");
    auto* spherical = qobject_cast<AnalysisWindow*>(p.main.childWindow("Frmabsferica"));
    ASSERT_NE(spherical, nullptr);
    const QString caption = spherical->windowTitle();
    const std::uint64_t revision = TheSheet().revision();
    auto nothingAsked = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(TheSheet().revision(), revision);
        EXPECT_EQ(spherical->windowTitle(), caption) << "no window marked";
        EXPECT_FALSE(TheSheet().unsaved());
    };

    p.chooseMenu("MnuEdit", "MnuEditTilt");
    QWidget* tilt = p.main.childWindow("FrmTilt");
    ASSERT_NE(tilt, nullptr);
    QTest::mouseClick(tilt->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QApplication::processEvents();
    nothingAsked("the tilt table's O.K.");

    QTest::mouseClick(LensDataWindow()->findChild<QPushButton*>("cmdupdate"), Qt::LeftButton);
    nothingAsked("the lens data's O.K.");
    p.withModal([&] { p.main.command("MnuEditWL")->trigger(); },
                [](QWidget* dialog) {
                    QTest::mouseClick(dialog->findChild<QPushButton*>("CmdOK"), Qt::LeftButton);
                });
    QApplication::processEvents();
    nothingAsked("the wavelengths' O.K.");

    // Saved, then O.K. again: the design is as saved.
    p.run("mnuFileSave", path);
    QTest::mouseClick(LensDataWindow()->findChild<QPushButton*>("cmdupdate"), Qt::LeftButton);
    EXPECT_FALSE(TheSheet().unsaved());
    test::ScriptedBoxes boxes; // any question fails the test
    p.open(path);
    EXPECT_TRUE(boxes.seen().empty());
    EXPECT_EQ(TheDesign().FilePath, path.toStdString());
}

// What a window shows in fewer digits than the design holds goes back
// through an O.K. with nothing typed unchanged: the Newtonian example's
// diagonal, tilted 45 degrees, through the tilt table, its conditions through
// the environment dialog. Two surfaces inserted into the Cooke triplet and
// deleted again leave the design as opened. None raises the revision, marks
// a window or asks to save; a tilt typed in the table changes the design.
TEST(FileCommands, UntouchedRoundTripsChangeNothing) {
    FileProgram p;
    const QString path = p.file(
        "newtonian.vrn", ReadWholeFile(VORAN_TEST_DATA "/../../examples/newtonian_150_f8.vrn"));
    p.open(path);
    ASSERT_NE(TheDesign().TiltA[3], 0.0);
    p.chooseMenu("MnuAnl", "MnuAnlSpot");
    p.toFront();
    auto* spot = qobject_cast<AnalysisWindow*>(p.main.childWindow("frmspot"));
    ASSERT_NE(spot, nullptr);
    const QString caption = spot->windowTitle();
    const std::uint64_t revision = TheSheet().revision();
    auto nothingChanged = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(TheSheet().revision(), revision);
        EXPECT_EQ(spot->windowTitle(), caption) << "no window marked";
        EXPECT_FALSE(TheSheet().unsaved());
    };
    auto tiltOK = [&](const char* typed) {
        p.chooseMenu("MnuEdit", "MnuEditTilt");
        p.toFront();
        QWidget* tilt = p.main.childWindow("FrmTilt");
        ASSERT_NE(tilt, nullptr);
        if (typed) {
            auto* grid = tilt->findChild<Grid*>("MSFlexGrid1");
            QLineEdit* editor = test::OpenCellEditor(tilt, grid, 3, kTiltColTiltA);
            ASSERT_NE(editor, nullptr);
            QTest::keyClicks(editor, QString::fromLatin1(typed));
        }
        QTest::mouseClick(tilt->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        QApplication::processEvents();
    };

    tiltOK(nullptr);
    nothingChanged("the tilt table's O.K.");
    p.withModal([&] { p.main.command("MnuEnvCond")->trigger(); },
                [](QWidget* dialog) {
                    QTest::mouseClick(dialog->findChild<QPushButton*>("Command1"), Qt::LeftButton);
                });
    QApplication::processEvents();
    nothingChanged("the environment dialog's Store/Update");

    tiltOK("44");
    EXPECT_EQ(TheDesign().TiltA[3], 44 * 3.14159265358979 / 180);
    EXPECT_GT(TheSheet().revision(), revision);
    EXPECT_TRUE(TheSheet().unsaved());

    // The Cooke triplet: surfaces 2 and 3 inserted, then deleted.
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::No); // the Newtonian's change is not saved
    p.open(p.file("cooke.vrn",
                  ReadWholeFile(VORAN_TEST_DATA "/../../examples/cooke_triplet_50_f5.vrn")));
    ASSERT_EQ(boxes.seen().size(), 1u);
    p.withModal([&] { p.main.command("MnuEditInsert")->trigger(); },
                [](QWidget* dialog) {
                    dialog->findChild<QLineEdit*>("Text1")->setText("1");
                    dialog->findChild<QLineEdit*>("Text2")->setText("2");
                    QTest::mouseClick(dialog->findChild<QPushButton*>("Command1"), Qt::LeftButton);
                });
    ASSERT_EQ(TheDesign().SurfaceCount, 8);
    EXPECT_TRUE(TheSheet().unsaved());
    p.withModal([&] { p.main.command("MnuEditDel")->trigger(); },
                [](QWidget* dialog) {
                    QTest::mouseClick(dialog->findChild<QRadioButton*>("Option2"), Qt::LeftButton);
                    dialog->findChild<QLineEdit*>("Text1")->setText("2");
                    dialog->findChild<QLineEdit*>("Text2")->setText("3");
                    QTest::mouseClick(dialog->findChild<QPushButton*>("Command1"), Qt::LeftButton);
                });
    ASSERT_EQ(TheDesign().SurfaceCount, 6);
    EXPECT_FALSE(TheSheet().unsaved());
    p.open(path); // no question
    EXPECT_EQ(boxes.seen().size(), 1u);
}

// Round trips that leave the file as it was ask nothing when the next file
// opens; each real change still asks. A tilt typed away and back to 45
// degrees (its radians differ from the file's in the last bits, which the
// file does not hold), the air after a lens chosen again (its index cell
// then reads "1" where the file's "+ 1" stood), and the wavelength dialog's
// O.K. with nothing typed on a file that holds a line typed with more digits
// than it keeps.
TEST(FileCommands, RoundTripsAFileCannotTellApartAskNothing) {
    FileProgram p;
    const QString other = p.file(
        "singlet.vrn", ReadWholeFile(VORAN_TEST_DATA "/../../examples/cooke_triplet_50_f5.vrn"));
    auto example = [&](const char* name) {
        return p.file(QString::fromLatin1(name),
                      ReadWholeFile(VORAN_TEST_DATA "/../../examples/" + std::string(name)));
    };
    // File > Open of another design: asked to save, or not; never saved.
    auto nextOpenAsks = [&](bool asks, const char* after) {
        SCOPED_TRACE(after);
        test::ScriptedBoxes boxes;
        if (asks) boxes.answer(MsgResult::No);
        p.open(other);
        EXPECT_EQ(boxes.seen().size(), asks ? 1u : 0u);
    };

    // The Newtonian's diagonal, 45 degrees in the file.
    auto tiltTyped = [&](const char* typed) {
        p.chooseMenu("MnuEdit", "MnuEditTilt");
        p.toFront();
        QWidget* tilt = p.main.childWindow("FrmTilt");
        ASSERT_NE(tilt, nullptr);
        auto* grid = tilt->findChild<Grid*>("MSFlexGrid1");
        ASSERT_NE(test::OpenCellEditor(tilt, grid, 3, kTiltColTiltA), nullptr);
        p.type(typed);
        QTest::mouseClick(tilt->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        QApplication::processEvents();
    };
    for (const char* away : {"45.00001", "44"}) {
        p.open(example("newtonian_150_f8.vrn"));
        tiltTyped(away);
        ASSERT_NE(TheDesign().TiltA[3], Val("0.785398163397448"));
        const bool back = std::string(away) != "44";
        if (back) tiltTyped("45");
        nextOpenAsks(!back, away);
    }

    // The Cooke's air after its first lens, chosen again from the chooser.
    for (const char* air : {"AIR (Posit)", "AIR (Negat)"}) {
        p.open(example("cooke_triplet_50_f5.vrn"));
        ASSERT_EQ(p.cell(2, kColGlass), "+ 1");
        p.clickCell(2, kColMedium);
        test::ChooseFromList(p.lens()->findChild<QComboBox*>("ComboGlass"),
                             QString::fromLatin1(air));
        ASSERT_EQ(p.cell(2, kColMedium), air);
        nextOpenAsks(std::string(air) == "AIR (Negat)", air);
    }

    // The achromat's first line typed with 14 digits and saved: the file
    // keeps 7 of them and the indices computed at the line as typed.
    auto wavelengths = [&](const char* typed) {
        p.withModal([&] { p.chooseMenu("MnuEdit", "MnuEditWL"); },
                    [typed](QWidget* dialog) {
                        if (typed) {
                            auto* combo = dialog->findChild<QComboBox*>("ComboWL_0");
                            ASSERT_NE(combo, nullptr);
                            combo->setFocus();
                            combo->lineEdit()->selectAll();
                            QTest::keyClicks(combo, QString::fromLatin1(typed));
                        }
                        QTest::mouseClick(dialog->findChild<QPushButton*>("CmdOK"), Qt::LeftButton);
                    });
        QApplication::processEvents();
    };
    p.open(example("achromat_100_f8.vrn"));
    wavelengths("0.54612345678901");
    const QString manyDigits = p.dir.filePath("many_digits.vrn");
    p.run("mnuFileSave", manyDigits);
    ASSERT_FALSE(TheSheet().unsaved());
    for (const char* typed : {static_cast<const char*>(nullptr), "0.55"}) {
        p.open(manyDigits);
        const double index = TheDesign().SurfaceIndexWL1[1];
        wavelengths(typed);
        EXPECT_EQ(TheDesign().SurfaceIndexWL1[1] == index, typed == nullptr);
        nextOpenAsks(typed != nullptr, typed ? typed : "nothing typed");
    }
}

// Another program's change to the design's file is not written over unasked:
// No keeps the file and the design, Yes saves. The file is known as it was
// when the design was read and again after each save.
TEST(FileCommands, AFileChangedOnDiskIsNotOverwrittenWithoutAsking) {
    FileProgram p;
    const QString path = p.file("singlet.vrn", Fixture("singlet_nbk7.vrn"));
    const std::string file = path.toStdString();
    p.open(path);

    struct Case {
        const char* what;
        const char* radius; // the change to save
        std::function<void()> otherProgram;
    };
    const Case cases[] = {
        {"rewritten", "77", [&] { p.file("singlet.vrn", "another program's text"); }},
        {"same size, newer time", "78",
         [&] {
             const std::string bytes = ReadWholeFile(file);
             p.file("singlet.vrn", bytes);
             std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) +
                                                        std::chrono::seconds(5));
         }},
    };
    const QString question =
        QStringLiteral("singlet.vrn was changed by another program since it was opened. "
                       "Overwrite it?");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TheSheet().MSFlexGrid1.setText(1, kColRadius, c.radius); // a change to save
        ASSERT_TRUE(TheSheet().cmdupdate_Click());
        c.otherProgram();
        const std::string theirs = ReadWholeFile(file);
        {
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::No);
            p.run("mnuFileSave", path);
            ASSERT_EQ(boxes.seen().size(), 1u);
            EXPECT_EQ(boxes.seen()[0].prompt, question);
            EXPECT_EQ(boxes.seen()[0].buttons, MsgButtons::YesNo);
        }
        EXPECT_EQ(ReadWholeFile(file), theirs) << "No keeps their file";
        EXPECT_EQ(TheDesign().Radius[1], Val(c.radius));
        EXPECT_TRUE(TheSheet().unsaved()) << "nothing was saved";
        {
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::Yes);
            p.run("mnuFileSave", path);
            EXPECT_EQ(boxes.seen().size(), 1u);
        }
        EXPECT_EQ(test::Lines(ReadWholeFile(file))[3].rfind("12," + std::string(c.radius) + ",", 0),
                  0u);
        EXPECT_FALSE(TheSheet().unsaved());
        p.run("mnuFileSave", path); // unchanged since the save: no question
    }
    // A file that is gone holds nothing to lose; another file is the save
    // dialog's to ask about.
    ASSERT_TRUE(QFile::remove(path));
    p.run("mnuFileSave", path);
    EXPECT_TRUE(QFileInfo::exists(path));
    const QString other = p.file("other.vrn", "keep");
    p.run("mnuFileSave", other);
    EXPECT_TRUE(p.last.confirmOverwrite);
}

} // namespace
} // namespace voran
