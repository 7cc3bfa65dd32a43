// The ".OPD" export from the wavefront map's menu, through a scripted save
// dialog: the file written whole with its exact first lines, the dialog's
// filter and folder, a cancelled dialog that writes nothing and a failing
// write that leaves no file and says why.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "analysis/program_designs.h"
#include "analysis/wavefront/gui/opd_export_dialog.h"
#include "analysis/wavefront/gui/wavefront_map_window.h"
#include "gui_test_support.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"
#include "scratch_mount.h"

namespace voran {
namespace {

struct OpdExportDialog : ::testing::Test, test::Program {
    FrmWFront* openMap() {
        main.command("MnuWF")->trigger();
        QApplication::processEvents();
        return qobject_cast<FrmWFront*>(main.childWindow("FrmWFront"));
    }
    // Opens the export from the map's menu and runs `act` on it; returns
    // whether the dialog was still open after `act`.
    bool exportWith(FrmWFront* map, const std::function<void(FrmExportAberrator*)>& act) {
        QAction* exportOpd = map->menuBar()->findChild<QAction*>("ExportOPD");
        EXPECT_TRUE(exportOpd && exportOpd->isEnabled());
        bool open = false;
        withModal([&] { exportOpd->trigger(); },
                  [&](QWidget* modal) {
                      auto* dialog = qobject_cast<FrmExportAberrator*>(modal);
                      ASSERT_NE(dialog, nullptr);
                      EXPECT_EQ(dialog->windowTitle(), "Export to ABERRATOR");
                      act(dialog);
                      open = dialog->isVisible();
                      if (open) dialog->reject();
                  });
        return open;
    }
    static void create(FrmExportAberrator* d) {
        QTest::mouseClick(d->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    }
};

TEST_F(OpdExportDialog, WritesTheFileWholeAndCloses) {
    const test::FreshHome home(false); // no Documents folder
    test::CommitMirror("-4000", -1, "100");
    FrmWFront* map = openMap();
    ASSERT_NE(map, nullptr);
    // The map's "On-Axis" is not read: the export is the full field (0 here).
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mirror.OPD"));
    test::ScriptedDialogs dialogs;
    dialogs.chooseFile(path);
    const bool open = exportWith(map, [&](FrmExportAberrator* d) {
        EXPECT_TRUE(d->findChild<QRadioButton*>("Option1")->isChecked());
        EXPECT_EQ(d->half(), 50);
        create(d);
    });
    EXPECT_FALSE(open) << "the window closes after writing";
    ASSERT_EQ(dialogs.seen().size(), 1u);
    const DialogRequest& req = dialogs.seen()[0];
    EXPECT_EQ(req.kind, DialogKind::Save);
    EXPECT_EQ(req.filters, FilterList(QStringLiteral("file (*.OPD)|*.OPD")));
    EXPECT_EQ(req.initialDir, home.path()) << "no Documents folder: the home folder";
    EXPECT_TRUE(req.confirmOverwrite) << "the dialog asks before an existing file is replaced";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes.count("\r\n"), 15692);
    EXPECT_TRUE(bytes.startsWith("587.56,200\r\n0,-50,")) << bytes.left(40).toStdString();
    EXPECT_TRUE(bytes.endsWith("\r\n0,50,1\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"mirror.OPD"}) << "no leftovers";
}

// Cancelling the file dialog writes nothing and keeps the window open; a
// write that fails says "ERROR!" and why, and leaves no file, the window open.
TEST_F(OpdExportDialog, CancelWritesNothingAndAFailedWriteLeavesNoFile) {
    test::CommitCookeTriplet();
    FrmWFront* map = openMap();
    ASSERT_NE(map, nullptr);
    QTemporaryDir dir;
    {
        test::ScriptedDialogs dialogs;
        dialogs.cancel();
        EXPECT_TRUE(exportWith(map, [&](FrmExportAberrator* d) { create(d); }));
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    {
        const QString path = dir.filePath(QStringLiteral("no such folder/triplet.OPD"));
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(path);
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        EXPECT_TRUE(exportWith(map, [&](FrmExportAberrator* d) { create(d); }));
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt,
                  "ERROR!\n\nCannot write " + path + ": No such file or directory");
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(QDir(dir.path())
                        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                        .isEmpty());
    }
}

// A folder that takes no new file: "ERROR!" with the system's reason, and an
// older export there stays as it was.
TEST_F(OpdExportDialog, AReadOnlyFolderIsNamedAsTheReason) {
    test::ReadOnlyFolder folder([](const std::filesystem::path& p) {
        QFile f(QString::fromStdString((p / "old.OPD").string()));
        if (f.open(QIODevice::WriteOnly)) f.write("older export");
    });
    if (!folder.available()) GTEST_SKIP() << "no read-only folder to be had";
    test::CommitCookeTriplet();
    FrmWFront* map = openMap();
    ASSERT_NE(map, nullptr);
    for (const char* name : {"old.OPD", "new.OPD"}) {
        const QString path = QString::fromStdString(folder.file(name));
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(path);
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        EXPECT_TRUE(exportWith(map, [&](FrmExportAberrator* d) { create(d); })) << name;
        ASSERT_EQ(boxes.seen().size(), 1u) << name;
        EXPECT_EQ(boxes.seen()[0].prompt, "ERROR!\n\nCannot write " + path + ": " +
                                              QString::fromStdString(folder.reason()));
    }
    QFile old(QString::fromStdString(folder.file("old.OPD")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("older export"));
    EXPECT_EQ(folder.entries(), 1);
}

// A beam of 0 would lay no grid: "ERROR!" before any file dialog.
TEST_F(OpdExportDialog, ABeamOfZeroIsAnError) {
    test::CommitCookeTriplet();
    FrmWFront* map = openMap();
    TheDesign().EntranceBeamRadius = 0;
    test::ScriptedDialogs dialogs; // no dialog expected
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    EXPECT_TRUE(exportWith(map, [&](FrmExportAberrator* d) { create(d); }));
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].prompt, "ERROR!");
    EXPECT_TRUE(dialogs.seen().empty());
}

} // namespace
} // namespace voran
