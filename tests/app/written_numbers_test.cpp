// The grid editors take back the numbers the program itself wrote into their
// cells (" 1068.125", with the leading blank of a positive number): opening
// one, editing it with End and Backspace, and leaving it for the menu bar
// show no message, while a letter pasted in is still refused with one.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "gui_test_support.h"
#include "model/sheet_rows.h"
#include "model/tilt_editor.h"
#include "optimize/optimizer_model.h"
#include "platform/grid.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct WrittenNumbers : ::testing::Test {
    test::Program p;

    // Telescope Pre-Design > Newtonian, 1200 / 150 / 150 / 20, calculated and
    // committed with O.K. ANALYZE.
    void commitNewtonian() {
        TheSheet().markSaved();
        p.main.command(QStringLiteral("MnuTelDesNewton"))->trigger();
        QApplication::processEvents();
        QWidget* w = p.main.childWindow(QStringLiteral("Frmnewton"));
        ASSERT_NE(w, nullptr);
        test::Program::calculateAndCommit(
            w, {{"Text1", "1200"}, {"Text2", "150"}, {"Text4", "150"}, {"Text3", "20"}});
        p.main.activateWindow();
        QApplication::processEvents();
    }

    // The user edits what the program wrote with End and Backspace, then
    // clicks the first menu of the main window's menu bar, which opens.
    void editThenOpenAMenu(QLineEdit* editor, const QString& written) {
        ASSERT_EQ(editor->text(), written);
        ASSERT_TRUE(written.startsWith(u' ')) << "a positive number as the program writes it";
        editor->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(editor->hasFocus());
        test::ScriptedBoxes boxes; // any box fails the test
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_Backspace);
        EXPECT_EQ(editor->text(), written.chopped(1));
        QMenuBar* bar = p.main.menuBar();
        QAction* first = bar->actions().front();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(first).center());
        QApplication::processEvents();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(menu, nullptr) << "the menu opens";
        if (menu) {
            QTest::keyClick(menu, Qt::Key_Escape);
            QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                              : static_cast<QWidget*>(bar),
                            Qt::Key_Escape);
        }
        QApplication::processEvents();
        EXPECT_TRUE(boxes.seen().empty()) << boxes.seen().front().prompt.toStdString();
    }
};

TEST_F(WrittenNumbers, TheLensDataEditorTakesBackACommittedThickness) {
    commitNewtonian();
    ASSERT_EQ(p.cell(1, kColThickness), " 1068.125");
    QLineEdit* editor = test::OpenCellEditor(p.lens(), p.grid(), 1, kColThickness);
    ASSERT_NE(editor, nullptr);
    editThenOpenAMenu(editor, QStringLiteral(" 1068.125"));

    // A pasted letter is still refused whole, and told as the letter typed.
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    QApplication::clipboard()->setText(QStringLiteral("12a"));
    editor->setFocus();
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(editor->text(), " 1068.12");
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_EQ(boxes.seen()[0].prompt, "Surface 1, Thickness: '12a' is not a number");
}

// The tilt editor's " 45" of the Newtonian's diagonal and the optimiser's
// back focal length.
TEST_F(WrittenNumbers, TheTiltAndOptimiserEditorsTakeBackWhatTheyShow) {
    commitNewtonian();
    const int n = TheDesign().SurfaceCount;
    struct Editor {
        const char *command, *window;
        int row, col;
    };
    for (const Editor& e : {Editor{"MnuEditTilt", "FrmTilt", 3, kTiltColTiltA},
                            Editor{"MnuToolsOPT", "FrmOpt", n, kOptColThickness}}) {
        SCOPED_TRACE(e.window);
        p.main.command(QString::fromLatin1(e.command))->trigger();
        QApplication::processEvents();
        QWidget* w = p.main.childWindow(QString::fromLatin1(e.window));
        ASSERT_NE(w, nullptr);
        auto* grid = w->findChild<Grid*>("MSFlexGrid1");
        ASSERT_NE(grid, nullptr);
        const QString shown = QString::fromStdString(grid->table().text(e.row, e.col));
        QLineEdit* editor = test::OpenCellEditor(w, grid, e.row, e.col);
        ASSERT_NE(editor, nullptr);
        editThenOpenAMenu(editor, shown);
    }
}

} // namespace
} // namespace voran
