// The File menu's design-file commands through the real main window, the
// lens-data window and scripted file dialogs and message boxes.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <array>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "../design_file_support.h"
#include "app/program.h"
#include "common/file_access.h"
#include "file_commands_fixture.h"
#include "gui_test_support.h"
#include "model/gui/lens_data_window.h"
#include "model/lens_data_sheet.h"
#include "platform/controls.h"
#include "platform/grid.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"

namespace voran {
namespace {

using test::FileProgram;
using test::Fixture;
using test::WithLine;

TEST(FileCommands, OpenReadsTheDesignIntoAFreshLensDataWindow) {
    FileProgram p;
    auto* other = p.main.mdiArea()->addSubWindow(new QWidget);
    other->show();
    const QString path = p.file("singlet.vrn", Fixture("singlet_nbk7.vrn"));
    p.open(path);

    EXPECT_EQ(p.last.kind, DialogKind::Open);
    EXPECT_EQ(p.last.title, "Open File ...");
    EXPECT_EQ(p.last.filters, QStringList{"file (*.vrn)"});
    EXPECT_EQ(p.last.initialDir, QDir::homePath());
    EXPECT_EQ(p.main.mdiArea()->subWindowList().size(), 1) << "every other window is closed";

    Frmdati* lens = LensDataWindow();
    EXPECT_EQ(lens->parentWidget()->pos(), QPoint(0, 0));
    EXPECT_EQ(p.cell(1, kColGlass), "+ N-BK7");
    EXPECT_EQ(p.shown("Lblnome"), "singlet.vrn");
    EXPECT_EQ(p.shown("Text1"), "10");
    EXPECT_EQ(p.shown("Txtangolo"), "1");
    EXPECT_FALSE(p.shown("Lblfocale").isEmpty());
    EXPECT_EQ(TheDesign().FilePath, path.toStdString());
    EXPECT_EQ(TheDesign().DesignFileName, "singlet.vrn");
    EXPECT_TRUE(p.main.isButtonSwitchedOn(6)) << "the commit enabled the design buttons";
    EXPECT_TRUE(p.main.isSwitchedOn("mnuFileSave"));
    test::SaveScreenshot(&p.main, "file_open_singlet");

    // The toolbar's Open runs the same command; the dialog starts where the
    // last file was found, and the window follows the new design.
    test::ScriptedDialogs dialogs;
    dialogs.chooseFile(p.file("v.vrn", Fixture("everything_current.vrn")));
    p.main.Toolbar1_ButtonClick(2);
    QApplication::processEvents();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].initialDir, QFileInfo(path).absolutePath());
    EXPECT_EQ(TheDesign().SurfaceCount, 6);
    EXPECT_EQ(LensDataWindow()->grid()->model()->rowCount(), 7);
    TheSheet().Text1.setText("7");
    EXPECT_EQ(p.shown("Text1"), "7") << "the new window shows the sheet";
}

// A refused file, a cancelled dialog or a file that cannot be read leave the
// design, its window and the other windows as they were.
TEST(FileCommands, NothingChangesUnlessTheWholeFileIsRead) {
    FileProgram p;
    p.open(p.file("singlet.vrn", Fixture("singlet_nbk7.vrn")));
    auto* other = p.main.mdiArea()->addSubWindow(new QWidget);
    other->show();
    const Design before = TheDesign();
    const QString grid = p.cell(1, kColRadius);

    const std::string singlet = Fixture("singlet_nbk7.vrn");
    struct Case {
        const char* command;
        std::string bytes;
        QString message; // start of the box text
    };
    const Case cases[] = {
        {"Mnufileopen", singlet.substr(0, 200), "Invalid File\n\n"},
        {"Mnufileopen", WithLine(singlet, 2, "500,3,1,0"), "Invalid File\n\n"},
        {"Mnufileopen", WithLine(singlet, 2, "2,9,1,0"), "Invalid File\n\n"},
        {"Mnufileopen",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0garbage\xff\xfe,,\"",
                     22),
         "Invalid File\n\n"},
        {"Mnufileopenold", Fixture("doublet_v35.vrn").substr(0, 150), "Invalid File\n\n"},
        {"Mnufileopenold2", WithLine(Fixture("decentred_v40.vrn"), 2, "500,1,2"),
         "Invalid File\n\n"},
        {"Mnufileopenold3", Fixture("doublet_v51.vrn").substr(0, 250), "Invalid File\n\n"},
    };
    for (const Case& c : cases) {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        p.run(c.command, p.file("bad.vrn", c.bytes));
        ASSERT_EQ(boxes.seen().size(), 1u) << c.command;
        EXPECT_TRUE(boxes.seen()[0].prompt.startsWith(c.message))
            << boxes.seen()[0].prompt.toStdString();
        EXPECT_TRUE(TheDesign() == before) << c.command;
        EXPECT_EQ(p.cell(1, kColRadius), grid);
        EXPECT_EQ(p.main.mdiArea()->subWindowList().size(), 2);
    }
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        p.open(p.dir.filePath("missing.vrn"));
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_TRUE(boxes.seen()[0].prompt.startsWith("Loading Error!\n\n"));
    }
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        p.open(p.file("big.vrn", WithLine(singlet, 2, "500,3,1,0")));
        EXPECT_EQ(boxes.seen()[0].prompt.toStdString(),
                  "Invalid File\n\n" + p.dir.filePath("big.vrn").toStdString() +
                      "\nline 2: the file gives 500 surfaces; a design has 1 to 100");
    }
    // Cancelling any of the four dialogs.
    for (const char* command :
         {"Mnufileopen", "Mnufileopenold", "Mnufileopenold2", "Mnufileopenold3"}) {
        test::ScriptedDialogs dialogs;
        dialogs.cancel();
        p.main.command(QString::fromLatin1(command))->trigger();
        EXPECT_TRUE(TheDesign() == before) << command;
        EXPECT_EQ(p.main.mdiArea()->subWindowList().size(), 2) << command;
    }
    EXPECT_TRUE(p.main.isButtonSwitchedOn(6));
}

TEST(FileCommands, SaveWritesWhatTheWindowShows) {
    FileProgram p;
    p.open(p.file("singlet.vrn", Fixture("singlet_nbk7.vrn")));
    // Typed, not committed.
    LensDataSheet& sheet = TheSheet();
    sheet.MSFlexGrid1.setText(1, kColRadius, "100.5");
    sheet.Txtangolo.setText("0.75");

    const QString target = p.dir.filePath("saved.vrn");
    test::ScriptedDialogs dialogs;
    dialogs.chooseFile(target);
    p.main.Toolbar1_ButtonClick(3);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    const DialogRequest& req = dialogs.seen()[0];
    EXPECT_EQ(req.kind, DialogKind::Save);
    EXPECT_EQ(req.title, "Save As...");
    EXPECT_TRUE(req.confirmOverwrite);
    EXPECT_EQ(req.initialDir, p.dir.path());
    EXPECT_EQ(req.fileName, "singlet.vrn");

    const std::string saved = ReadWholeFile(target.toStdString());
    const auto lines = test::Lines(saved);
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[0], "\"Singlet N-BK7 f=100\"");
    EXPECT_EQ(lines[1], "2,3,0.75,0");
    EXPECT_EQ(lines[3], "12,100.5,4");
    EXPECT_EQ(lines[9], "12,-103.36,0");
    EXPECT_EQ(TheDesign().Radius[1], 100.5) << "saving committed the window";
    EXPECT_EQ(TheDesign().FilePath, target.toStdString());

    // Open it again: the same design, the same bytes when saved again.
    p.open(target);
    EXPECT_EQ(p.cell(1, kColRadius), "100.5");
    const QString again = p.dir.filePath("again.vrn");
    p.run("mnuFileSave", again);
    EXPECT_EQ(ReadWholeFile(again.toStdString()), saved);
}

TEST(FileCommands, SaveReportsWhatGoesWrong) {
    FileProgram p;
    p.open(p.file("singlet.vrn", Fixture("singlet_nbk7.vrn")));
    LensDataSheet& sheet = TheSheet();

    // A double quote in the description: one word to the user, a single quote in the file.
    sheet.Txtcaratteristiche.setText("8\" f/6 \"fast\"");
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        p.run("mnuFileSave", p.dir.filePath("quoted.vrn"));
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt, "A design file cannot hold double quotes: those of the "
                                          "description are saved as single quotes.");
    }
    EXPECT_EQ(test::Lines(ReadWholeFile(p.dir.filePath("quoted.vrn").toStdString()))[0],
              "\"8' f/6 'fast'\"");
    EXPECT_EQ(sheet.Txtcaratteristiche.text(), "8' f/6 'fast'");
    p.run("mnuFileSave", p.dir.filePath("quoted.vrn")); // no second word

    // A folder that is a file (the tests run as root: a read-only folder stops nothing).
    const QString plain = p.file("plain", "keep");
    ASSERT_TRUE(QDir(p.dir.path()).mkdir("folder.vrn"));
    for (const QString& target : {plain + "/design.vrn", p.dir.filePath("folder.vrn")}) {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        p.run("mnuFileSave", target);
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_TRUE(boxes.seen()[0].prompt.startsWith("The design was not saved.\n\n"))
            << boxes.seen()[0].prompt.toStdString();
    }
    EXPECT_EQ(ReadWholeFile(plain.toStdString()), "keep");
    EXPECT_TRUE(QFileInfo(p.dir.filePath("folder.vrn")).isDir());

    // A window whose data cannot be committed is not saved, and no file is asked for.
    sheet.Text1.setText("1E+999");
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok).answer(MsgResult::Ok);
        test::ScriptedDialogs dialogs;
        p.main.command("mnuFileSave")->trigger();
        ASSERT_EQ(boxes.seen().size(), 2u);
        EXPECT_EQ(boxes.seen()[0].prompt,
                  " Data Input ERROR ! \nEntrance beam half-diameter: '1E+999' is not a number");
        EXPECT_EQ(boxes.seen()[1].prompt, "The design was not saved: correct the lens data first.");
        EXPECT_TRUE(dialogs.seen().empty());
    }
}

// A file read whole replaces the design even when its data do not commit: the
// user sees the commit's message and the data to correct.
TEST(FileCommands, AFileThatDoesNotCommitIsShownForCorrection) {
    FileProgram p;
    p.open(p.file("singlet.vrn", Fixture("singlet_nbk7.vrn")));
    std::string bad = WithLine(Fixture("singlet_nbk7.vrn"), 4, "0,103.36,4");
    bad = WithLine(bad, 18, "1,0"); // no beam, no first half-diameter: no focal ratio
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    p.open(p.file("bad.vrn", bad));
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].prompt,
              " Data Input ERROR ! \nEntrance beam half-diameter: 0, as is Surface 1, "
              "Half-diameter, so the beam has no focal ratio");
    EXPECT_EQ(p.cell(1, kColHalfDiameter), "0");
    EXPECT_EQ(p.shown("Lblnome"), "bad.vrn");
    EXPECT_EQ(TheDesign().DesignFileName, "bad.vrn");
}

// With the lens-data window closed, the design as last committed is saved.
TEST(FileCommands, SaveWithTheLensDataWindowClosed) {
    FileProgram p;
    const QString path = p.file("singlet.vrn", Fixture("singlet_nbk7.vrn"));
    p.open(path);
    p.run("mnuFileSave", p.dir.filePath("open.vrn"));
    p.main.CloseChildWindows();
    QApplication::processEvents();
    ASSERT_TRUE(TheSheet().loaded()) << "closing the window keeps the design's texts";
    p.run("mnuFileSave", p.dir.filePath("closed.vrn"));
    EXPECT_EQ(ReadWholeFile(p.dir.filePath("closed.vrn").toStdString()),
              ReadWholeFile(p.dir.filePath("open.vrn").toStdString()));
}

TEST(FileCommands, ImportsTheThreeOlderLayouts) {
    FileProgram p;
    p.run("Mnufileopenold", p.file("v35.vrn", Fixture("doublet_v35.vrn")));
    EXPECT_EQ(p.last.title, "Import from old Voran version (<3.5 )");
    EXPECT_EQ(p.cell(1, kColGlass), "+ BK7");
    EXPECT_EQ(p.cell(2, kColGlass), "+ S-TIM2");
    EXPECT_EQ(p.shown("Lblnome"), "v35.vrn");
    EXPECT_TRUE(p.main.isButtonSwitchedOn(6));

    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        p.run("Mnufileopenold2", p.file("v40.vrn", Fixture("decentred_v40.vrn")));
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt,
                  "The design was read. Please note:\n\nSurface 1: the old SCHOTT glass code 250 "
                  "is unknown; it is kept as the glass name \"250\".");
    }
    EXPECT_EQ(p.cell(1, kColGlass), "+ 250");
    EXPECT_EQ(TheDesign().DecenterY[1], 0.1f);

    p.run("Mnufileopenold3", p.file("v51.vrn", Fixture("doublet_v51.vrn")));
    EXPECT_EQ(p.cell(1, kColGlass), "+ S-BAH10");
    EXPECT_EQ(p.shown("TxtangoloX"), "0.25");
    EXPECT_EQ(TheDesign().SurfaceCount, 3);
    test::SaveScreenshot(&p.main, "file_import_v51");
}

// A design read with an X half-field angle shows "X Direction" ticked and its
// box open: the angle the image height and the analyses use is the one the
// user sees, and unticking it is what sets the X field to 0. A file with X 0
// opens unticked, its box greyed.
TEST(FileCommands, AnXAngleReadShowsXDirectionTicked) {
    FileProgram p;
    // X Direction ticked and 0.25 typed, Y 0, O.K., saved.
    p.open(p.file("singlet.vrn", Fixture("singlet_nbk7.vrn")));
    const QString xSaved = p.dir.filePath("singlet_x.vrn");
    {
        auto* lens = LensDataWindow();
        FileProgram::retype(lens->findChild<QLineEdit*>("Txtangolo"), QStringLiteral("0"));
        QTest::mouseClick(lens->findChild<QCheckBox*>("Check2"), Qt::LeftButton);
        FileProgram::retype(lens->findChild<QLineEdit*>("TxtangoloX"), QStringLiteral("0.25"));
        QTest::mouseClick(lens->findChild<QPushButton*>("cmdupdate"), Qt::LeftButton);
        QApplication::processEvents();
        p.run("mnuFileSave", xSaved);
        ASSERT_NE(TheDesign().ImageHeight, 0.0f);
    }

    struct Case {
        const char* what;
        const char* command;
        QString path;
        const char* x; // the X box's text
    };
    const Case cases[] = {
        {"saved with X 0.25", "Mnufileopen", xSaved, "0.25"},
        {"the 5.1 layout's import", "Mnufileopenold3",
         p.file("v51.vrn", Fixture("doublet_v51.vrn")), "0.25"},
        {"X 0", "Mnufileopen", p.file("plain.vrn", Fixture("singlet_nbk7.vrn")), "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::No); // the change the last case made, not saved
            p.run(c.command, c.path);
        }
        Frmdati* lens = LensDataWindow();
        auto* box = lens->findChild<QCheckBox*>("Check2");
        auto* x = lens->findChild<QLineEdit*>("TxtangoloX");
        auto* caption = lens->findChild<QLabel*>("Label7");
        auto captionIs = [caption](std::int32_t rgb) {
            return caption->palette().color(QPalette::Active, QPalette::WindowText) ==
                   ColorFromRgb(rgb);
        };
        const bool inForce = QString::fromLatin1(c.x) != QLatin1String("0");
        EXPECT_EQ(x->text(), QString::fromLatin1(c.x));
        EXPECT_EQ(box->isChecked(), inForce);
        EXPECT_TRUE(box->isEnabled());
        EXPECT_EQ(x->isEnabled(), inForce);
        EXPECT_TRUE(captionIs(inForce ? kBlack : kGrey));
        EXPECT_FALSE(TheSheet().unsaved()) << "as read";
        if (!inForce) continue;

        // Unticked, the X field is 0.
        const float height = TheDesign().ImageHeight;
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(x->text(), "0");
        EXPECT_FALSE(x->isEnabled());
        EXPECT_TRUE(captionIs(kGrey));
        QTest::mouseClick(lens->findChild<QPushButton*>("cmdupdate"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_LT(std::fabs(TheDesign().ImageHeight), std::fabs(height));
    }
}

// A design stored at 40 degrees and saved computes its next indices at 40
// degrees whether it stayed open or was opened again from its file: a line
// typed away and back gives the indices and focal length of the session that
// never closed it.
TEST(FileCommands, AReopenedDesignComputesItsIndicesAtItsFilesConditions) {
    FileProgram p;
    auto wavelength = [&](const char* typed) {
        p.withModal([&] { p.chooseMenu("MnuEdit", "MnuEditWL"); },
                    [typed](QWidget* dialog) {
                        auto* combo = dialog->findChild<QComboBox*>("ComboWL_0");
                        ASSERT_NE(combo, nullptr);
                        combo->setFocus();
                        combo->lineEdit()->selectAll();
                        QTest::keyClicks(combo, QString::fromLatin1(typed));
                        QTest::mouseClick(dialog->findChild<QPushButton*>("CmdOK"), Qt::LeftButton);
                    });
        QApplication::processEvents();
    };
    struct Outcome {
        std::array<double, 4> indices; // N-BK7 after surface 1, lines 1..3
        double focalLength, backFocus;
    };
    auto awayAndBack = [&] {
        wavelength("0.55");
        wavelength("0.54607");
        const Design& d = TheDesign();
        return Outcome{
            {0, d.index(1, 1), d.index(2, 1), d.index(3, 1)}, d.FocalLength, d.ReferenceBfl};
    };
    auto conditionsShown = [&] {
        QString shown;
        p.withModal([&] { p.chooseMenu("MnuEdit", "MnuEnvCond"); },
                    [&shown](QWidget* env) {
                        shown = env->findChild<QLineEdit*>("Text1")->text();
                        env->close();
                    });
        return shown;
    };

    p.open(p.file("achromat.vrn",
                  ReadWholeFile(VORAN_TEST_DATA "/../../examples/achromat_100_f8.vrn")));
    const double at20 = TheDesign().index(1, 1);
    p.withModal([&] { p.chooseMenu("MnuEdit", "MnuEnvCond"); },
                [](QWidget* env) {
                    auto* actual = env->findChild<QLineEdit*>("Text1");
                    actual->setFocus();
                    QTest::keyClick(actual, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(actual, "40");
                    QTest::mouseClick(env->findChild<QPushButton*>("Command1"), Qt::LeftButton);
                });
    ASSERT_NE(TheDesign().index(1, 1), at20) << "stored at 40 degrees";
    const QString saved = p.dir.filePath("achromat_40.vrn");
    p.run("mnuFileSave", saved);
    const Outcome open = awayAndBack();
    EXPECT_NE(open.indices[1], at20) << "the line back, at 40 degrees";

    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::No);
        p.open(saved);
    }
    EXPECT_EQ(conditionsShown(), " 40");
    const Outcome reopened = awayAndBack();
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(reopened.indices[static_cast<std::size_t>(k)],
                  open.indices[static_cast<std::size_t>(k)])
            << "line " << k;
    EXPECT_EQ(reopened.focalLength, open.focalLength);
    EXPECT_EQ(reopened.backFocus, open.backFocus);
    EXPECT_EQ(conditionsShown(), " 40");
}

// The Cooke's indices, typed at d, F and C, kept with its lines 2 and 3 made
// equal to line 1 and saved: opened again, the design goes on giving the
// indices it stored. A line typed away and back says nothing, gives them
// back, and the design saves as it was; the session that never closed the
// file does the same.
TEST(FileCommands, TypedIndicesAtLinesMadeEqualSurviveAReopen) {
    FileProgram p;
    using Indices = std::array<double, 7>; // slots 1..3 of the three lenses' media
    auto indices = [] {
        const Design& d = TheDesign();
        Indices n{};
        for (int s : {1, 3, 5})
            for (int k = 1; k <= 2; ++k)
                n[static_cast<std::size_t>(s + k - 1)] = d.index(k + 1, s);
        n[0] = d.index(1, 3);
        return n;
    };

    p.open(p.file("cooke.vrn",
                  ReadWholeFile(VORAN_TEST_DATA "/../../examples/cooke_triplet_50_f5.vrn")));
    ASSERT_EQ(p.cell(1, kColMedium), "DIRECT");
    p.lines({{1, "0.58756"}, {2, "0.58756"}});
    ASSERT_EQ(TheDesign().Wavelength[3], TheDesign().Wavelength[1]);
    ASSERT_EQ(TheDesign().index(3, 1), 1.62041) << "the d index at every line";
    const Indices kept = indices();
    const double focal = TheDesign().FocalLength;
    const QString saved = p.dir.filePath("cooke_d.vrn");
    p.run("mnuFileSave", saved);
    ASSERT_FALSE(TheSheet().unsaved());
    const std::string bytes = ReadWholeFile(saved.toStdString());

    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "opened again" : "never closed");
        test::ScriptedBoxes boxes; // any box fails the test
        if (reopened) {
            p.open(saved);
            EXPECT_EQ(indices(), kept);
        }
        p.lines({{1, "0.48613"}});
        EXPECT_NE(TheDesign().Wavelength[2], TheDesign().Wavelength[1]);
        p.lines({{1, "0.58756"}});
        EXPECT_EQ(indices(), kept);
        EXPECT_EQ(TheDesign().FocalLength, focal);
        EXPECT_FALSE(TheSheet().unsaved());
        EXPECT_TRUE(boxes.seen().empty());
        p.run("mnuFileSave", saved);
        EXPECT_EQ(ReadWholeFile(saved.toStdString()), bytes) << "the same design saved";
    }
}

// A file whose typed-index media hold two indices at one line (lines 1 and 2
// made equal by hand: only an edited file holds that) has no series: its
// indices stand at their own lines. A change of lines that leaves one of them
// in no slot at its line, moves a line where the medium holds none or onto
// the line that holds two is refused, naming the surface, and the lines, the
// indices and the design stay as they were; a line added at one of the
// medium's own lines takes the index held there.
TEST(FileCommands, ALineChangedWhereTypedIndicesHoldNoneIsRefused) {
    FileProgram p;
    const std::string cooke =
        ReadWholeFile(VORAN_TEST_DATA "/../../examples/cooke_triplet_50_f5.vrn");
    const std::string edited = WithLine(cooke, 3, "0.58756,0.58756,0.65627,0,0,0");
    {
        test::ScriptedBoxes boxes;
        for (int i = 0; i < 3; ++i)
            boxes.answer(MsgResult::Ok); // the reader's note, surface by surface
        p.open(p.file("cooke_edited.vrn", edited));
        ASSERT_FALSE(boxes.seen().empty());
        EXPECT_NE(boxes.seen()[0].prompt.indexOf(QStringLiteral("Surface 1: its indices at lines 1 "
                                                                "and 2, both 0.58756 micron")),
                  -1)
            << boxes.seen()[0].prompt.toStdString();
    }
    ASSERT_EQ(TheDesign().index(2, 1), 1.62756) << "the file's index at line 2";
    const Design opened = TheDesign();
    const std::uint64_t revision = TheSheet().revision();

    struct Case {
        std::vector<std::pair<int, const char*>> typed;
        const char* so; // the refusal's reason
    };
    const Case refused[] = {
        {{{1, "1.0139"}}, "it has no index at 1.0139 micron"},
        {{{1, "0.48613"}}, "it has no index at 0.48613 micron"},
        {{{2, "0.58756"}}, "its index at 0.65627 micron would be lost"},
        {{{1, "0.65627"}, {2, "0.58756"}}, "it holds two indices at 0.58756 micron"},
        {{{0, "0.65627"}}, "its index at 0.58756 micron would be lost"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.so);
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        EXPECT_FALSE(p.lines(c.typed));
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt,
                  QStringLiteral("Surface 1: its typed indices fit no dispersion series, so %1. "
                                 "Enter its indices again (DIRECT).")
                      .arg(QString::fromLatin1(c.so)));
        EXPECT_TRUE(TheDesign() == opened) << "lines and indices unchanged";
        EXPECT_EQ(TheSheet().revision(), revision);
    }
    const QString saved = p.dir.filePath("cooke_saved.vrn");
    p.run("mnuFileSave", saved);
    EXPECT_EQ(test::Lines(ReadWholeFile(saved.toStdString()))[5], test::Lines(edited)[5])
        << "surface 1's indices as read";

    // A fourth line at C takes the index held there.
    test::ScriptedBoxes none;
    EXPECT_TRUE(p.lines({{3, "0.65627"}}, 4));
    EXPECT_TRUE(none.seen().empty());
    EXPECT_EQ(TheDesign().Wavelength[4], 0.65627f);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(TheDesign().index(k, 1), opened.index(k, 1)) << "line " << k;
    EXPECT_EQ(TheDesign().index(4, 1), opened.index(3, 1));
}

// A file name that looks like markup shows as it stands.
TEST(FileCommands, AMarkupFileNameShowsLiterally) {
    FileProgram p;
    const QString name = QStringLiteral("<h1>big<i>.vrn");
    p.open(p.file(name, Fixture("singlet_nbk7.vrn")));
    auto* label = LensDataWindow()->findChild<QLabel*>("Lblnome");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), name);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(name));

    TheSheet().MSFlexGrid1.setText(1, kColRadius, "77");
    ASSERT_TRUE(TheSheet().cmdupdate_Click());
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Cancel);
    p.main.command("mnuFileNew")->trigger();
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].prompt, "Save changes to " + name + "?");
}

} // namespace
} // namespace voran