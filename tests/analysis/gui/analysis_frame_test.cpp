// Where an analysis window's frame differs: its own commands around the
// common ones, the singular window menu, and the two ways of printing.
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "analysis/gui/analysis_window.h"
#include "gui_test_support.h"
#include "platform/scripted_dialogs.h"

namespace voran {
namespace {

QStringList MenuNames(QWidget* w) {
    QStringList names;
    for (QAction* a : w->findChild<QMenuBar*>("MenuBar")->actions())
        names << (a->menu() ? a->menu()->objectName() : a->objectName());
    return names;
}

TEST(AnalysisFrame, OwnCommandsAndTheWindowMenu) {
    int updates = 0;
    AnalysisFrame f;
    f.first = {"Update", QStringLiteral("&Update"), [&updates] { ++updates; }};
    f.afterHelp = {"Export", QStringLiteral("&Export"), [] {}};
    f.windowMenuSingular = true;
    AnalysisWindow w(QStringLiteral("FrameProbe"), QStringLiteral("Probe"), f);
    EXPECT_EQ(MenuNames(&w),
              (QStringList{"Update", "Exit", "Print", "SaveImage", "Help", "Export", "Window"}));
    w.findChild<QMenuBar*>("MenuBar")->actions().front()->trigger();
    EXPECT_EQ(updates, 1);
    AnalysisWindow plain(QStringLiteral("PlainProbe"), QStringLiteral("Plain"));
    EXPECT_EQ(MenuNames(&plain), (QStringList{"Exit", "Print", "SaveImage", "Help", "MnuWindows"}));
}

// A printer that cannot start the page: "Print Error!", or nothing where
// the window's failures are silent.
TEST(AnalysisFrame, SilentPrintFailure) {
    QTemporaryDir dir;
    for (bool silent : {false, true}) {
        AnalysisFrame f;
        f.silentPrintFailure = silent;
        AnalysisWindow w(QStringLiteral("PrintProbe"), QStringLiteral("Probe"), f);
        w.resize(300, 200);
        w.show();
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Yes);
        if (!silent) boxes.answer(MsgResult::Ok);
        test::ScriptedDialogs dialogs;
        dialogs.printToPdf(dir.filePath(QStringLiteral("no/such/folder/x.pdf")));
        w.Print_Click();
        ASSERT_EQ(boxes.seen().size(), silent ? 1u : 2u) << silent;
        EXPECT_EQ(boxes.seen().back().prompt,
                  silent ? "Do you want to print this window?" : "Print Error!");
    }
}

} // namespace
} // namespace voran
