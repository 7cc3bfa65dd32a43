// A pre-design replaces the design: from the menu or the design chooser it
// asks first about unsaved changes, and what it starts is a new, untitled
// design.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "common/file_access.h"
#include "files/design_file_support.h"
#include "gui_test_support.h"
#include "model/sheet_rows.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"
#include "wizards/common/gui/design_chooser.h"

namespace voran {
namespace {

struct PredesignQuestion : ::testing::Test {
    test::Program p;
    QTemporaryDir dir;
    QString path = dir.filePath("singlet.vrn");
    std::string original = test::Fixture("singlet_nbk7.vrn");

    // The singlet opened from its file, then its first radius changed to 77
    // and committed, not saved.
    void openChangedSinglet() {
        TheSheet().markSaved(); // whatever the case before left is given up
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(original.data(), static_cast<qint64>(original.size()));
        f.close();
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(path);
        p.main.command(QStringLiteral("Mnufileopen"))->trigger();
        QApplication::processEvents();
        ASSERT_EQ(TheDesign().DesignFileName, "singlet.vrn");
        TheSheet().MSFlexGrid1.setText(1, kColRadius, "77");
        ASSERT_TRUE(TheSheet().cmdupdate_Click());
        ASSERT_TRUE(TheSheet().unsaved());
    }
    // The Newtonian through its menu command or the chooser's "Newton" button.
    void runNewtonian(bool fromChooser) {
        if (!fromChooser) {
            p.main.command(QStringLiteral("MnuTelDesNewton"))->trigger();
        } else {
            QAction* telDes = p.main.findChild<QAction*>(QStringLiteral("TelDes"));
            ASSERT_NE(telDes, nullptr);
            p.withModal([&] { telDes->trigger(); },
                        [](QWidget* modal) {
                            ASSERT_NE(qobject_cast<FrmTelDes*>(modal), nullptr);
                            QTest::mouseClick(modal->findChild<QPushButton*>("Command1"),
                                              Qt::LeftButton);
                        });
        }
        QApplication::processEvents();
    }
    bool wizardOpen() { return p.main.childWindow(QStringLiteral("Frmnewton")) != nullptr; }
    std::string onDisk() { return ReadWholeFile(path.toStdString()); }
};

// Yes saves first (a save that does not happen opens nothing), No gives the
// changes up, Cancel keeps the design and every window and opens nothing.
TEST_F(PredesignQuestion, UnsavedChangesAreAskedForFromTheMenuAndTheChooser) {
    enum class Save { NotAsked, ToItsFile, Cancelled };
    struct Case {
        MsgResult answer;
        Save save;
        bool opens;
    };
    const Case cases[] = {
        {MsgResult::Yes, Save::ToItsFile, true},
        {MsgResult::Yes, Save::Cancelled, false},
        {MsgResult::No, Save::NotAsked, true},
        {MsgResult::Cancel, Save::NotAsked, false},
    };
    for (bool fromChooser : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << (fromChooser ? "chooser" : "menu") << ", answer "
                         << static_cast<int>(c.answer) << ", save " << static_cast<int>(c.save));
            openChangedSinglet();
            auto* other = p.main.mdiArea()->addSubWindow(new QWidget);
            other->show();
            const int windowsBefore = static_cast<int>(p.main.mdiArea()->subWindowList().size());

            test::ScriptedBoxes boxes;
            boxes.answer(c.answer);
            test::ScriptedDialogs dialogs;
            if (c.save == Save::ToItsFile) dialogs.chooseFile(path);
            if (c.save == Save::Cancelled) dialogs.cancel();
            runNewtonian(fromChooser);

            ASSERT_EQ(boxes.seen().size(), 1u);
            EXPECT_EQ(boxes.seen()[0].prompt, "Save changes to singlet.vrn?");
            EXPECT_EQ(boxes.seen()[0].buttons, MsgButtons::YesNoCancel);
            EXPECT_TRUE(dialogs.allAnswered());
            EXPECT_EQ(wizardOpen(), c.opens);
            if (c.save == Save::ToItsFile) {
                EXPECT_EQ(test::Lines(onDisk())[3].rfind("12,77,", 0), 0u) << "saved first";
            } else {
                EXPECT_EQ(onDisk(), original);
            }
            if (c.opens) {
                EXPECT_EQ(TheDesign().Radius[1], 0) << "a cleared design for the wizard";
                EXPECT_EQ(TheDesign().DesignFileName, "");
            } else {
                EXPECT_EQ(TheDesign().Radius[1], 77.0) << "the design stays";
                EXPECT_EQ(TheDesign().DesignFileName, "singlet.vrn");
                EXPECT_TRUE(TheSheet().unsaved());
                EXPECT_EQ(p.main.mdiArea()->subWindowList().size(), windowsBefore);
                EXPECT_EQ(p.cell(1, kColRadius), "77");
            }
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            p.main.CloseChildWindows();
            QApplication::processEvents();
        }
    }
}

// After a pre-design nothing offers the old file's name: neither the save
// question nor Save As, so saving cannot write the new design over the old.
TEST_F(PredesignQuestion, ACommittedPredesignIsUntitled) {
    openChangedSinglet();
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::No);
        runNewtonian(false);
    }
    auto* w = p.main.childWindow(QStringLiteral("Frmnewton"));
    ASSERT_NE(w, nullptr);
    test::Program::calculateAndCommit(
        w, {{"Text1", "1200"}, {"Text2", "200"}, {"Text4", "150"}, {"Text3", "20"}});
    ASSERT_EQ(TheDesign().SurfaceCount, 3) << "the Newtonian was committed";
    EXPECT_EQ(TheDesign().DesignFileName, "");
    EXPECT_EQ(TheDesign().FilePath, "");
    EXPECT_EQ(test::ControlText(p.lens(), QStringLiteral("Lblnome")), "");

    // Open asks about an untitled design; Yes offers no name to save under.
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Yes);
    test::ScriptedDialogs dialogs;
    dialogs.cancel();
    p.main.command(QStringLiteral("Mnufileopen"))->trigger();
    QApplication::processEvents();
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].prompt, "Save changes to Untitled?");
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].kind, DialogKind::Save);
    EXPECT_EQ(dialogs.seen()[0].fileName, "");
    EXPECT_EQ(onDisk(), original);
    EXPECT_EQ(TheDesign().SurfaceCount, 3) << "the cancelled save opened nothing";
}

// Create New Design starts an untitled design too, even when its dialog is
// cancelled: the cleared design is not saved under the old name.
TEST_F(PredesignQuestion, ANewDesignIsUntitledEvenWhenItsDialogIsCancelled) {
    openChangedSinglet();
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::No);
    p.withModal([&] { p.main.command(QStringLiteral("mnuFileNew"))->trigger(); },
                [](QWidget* dialog) { dialog->close(); });
    QApplication::processEvents();
    EXPECT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(TheDesign().DesignFileName, "");
    EXPECT_EQ(TheDesign().FilePath, "");
    EXPECT_FALSE(TheSheet().unsaved()) << "a cleared design holds nothing to save";
    EXPECT_EQ(test::ControlText(p.lens(), QStringLiteral("Lblnome")), "");
}

} // namespace
} // namespace voran
