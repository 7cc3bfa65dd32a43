// The shipped example designs through File > Open of the real main window:
// each one opens without a message (any box fails the test) into the
// lens-data window, with every surface in the grid.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/program.h"
#include "gui_test_support.h"
#include "model/design.h"
#include "model/gui/lens_data_window.h"
#include "model/lens_data_sheet.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"

namespace voran {
namespace {

TEST(ExampleDesignWindows, FileOpenReadsEachIntoTheLensDataWindow) {
    const QDir examples(QStringLiteral(VORAN_TEST_DATA "/../../examples"));
    const QStringList files = examples.entryList({QStringLiteral("*.vrn")}, QDir::Files);
    EXPECT_EQ(files.size(), 5);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        test::Program p;
        {
            test::ScriptedDialogs dialogs;
            dialogs.chooseFile(examples.filePath(name));
            p.main.command(QStringLiteral("Mnufileopen"))->trigger();
            QApplication::processEvents();
        }
        EXPECT_EQ(TheDesign().DesignFileName, name.toStdString());
        Frmdati* lens = LensDataWindow();
        ASSERT_NE(lens, nullptr);
        EXPECT_EQ(lens->findChild<QLabel*>(QStringLiteral("Lblnome"))->text(), name);
        const int n = TheDesign().SurfaceCount;
        EXPECT_GE(n, 2);
        for (int r = 1; r <= n; ++r)
            EXPECT_FALSE(TheSheet().MSFlexGrid1.text(r, kColRadius).empty()) << r;
        EXPECT_FALSE(lens->findChild<QLabel*>(QStringLiteral("Lblfocale"))->text().isEmpty());
        test::SaveScreenshot(lens->parentWidget(), QStringLiteral("lens_data_") + name.chopped(4));
    }
}

} // namespace
} // namespace voran
