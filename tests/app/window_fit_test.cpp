// Windows that fit: the lens-data grid keeps every row through File > Open,
// maximise, restore, tile and cascade, in a main window of 1280 x 800.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

#include "gui_test_support.h"
#include "model/design.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct FitProgram : test::Program {
    QTemporaryDir dir;
    FitProgram() {
        main.resize(1280, 800);
        main.activateWindow(); // typing and pasting go to the focused box
        QApplication::processEvents();
    }
    void fileCommand(const char* command, const QString& path) {
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(path);
        main.command(QString::fromLatin1(command))->trigger();
        QApplication::processEvents();
    }
    QMdiSubWindow* lensFrame() { return qobject_cast<QMdiSubWindow*>(lens()->parentWidget()); }
};

// Every cell of rows 0 to `rows` lies whole inside the grid's viewport and
// inside the part of the main window's work area that the window shows.
void ExpectRowsVisible(FitProgram& p, int rows, const char* step) {
    QApplication::processEvents();
    test::SaveScreenshot(&p.main, QStringLiteral("seven_rows_") + QLatin1String(step));
    Grid* g = p.grid();
    QMdiArea* area = p.main.mdiArea();
    const QRect work = area->viewport()->rect();
    const QRect frame = p.lensFrame()->geometry();
    const int textHeight = QFontMetrics(g->font()).height();
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            const QRect cell = g->visualRect(g->model()->index(r, c));
            EXPECT_TRUE(g->viewport()->rect().contains(cell))
                << step << " row " << r << " col " << c;
            const QRect inArea(g->viewport()->mapTo(area->viewport(), cell.topLeft()), cell.size());
            EXPECT_TRUE(work.contains(inArea) && frame.contains(inArea))
                << step << " row " << r << " col " << c;
        }
        EXPECT_GE(g->rowHeight(r), textHeight) << step << " row " << r << ": text fits its row";
    }
    EXPECT_GE(g->font().pointSizeF(), 8) << step;
}

TEST(WindowFit, SevenRowsStayVisibleThroughMaximiseRestoreTileAndCascade) {
    FitProgram p;
    p.newDesign("7");
    const QString path = p.dir.filePath("seven.vrn");
    p.fileCommand("mnuFileSave", path);
    p.fileCommand("Mnufileopen", path);
    ASSERT_EQ(p.grid()->model()->rowCount(), 8);
    ExpectRowsVisible(p, 7, "open");

    p.main.command("MnuAnlSpot")->trigger(); // a second window to arrange
    QApplication::processEvents();
    // An open cell editor follows its cell as the window grows; restoring
    // keeps the edit (the grid, given the focus back, commits it).
    p.main.mdiArea()->setActiveSubWindow(p.lensFrame());
    p.typeCell(3, kColRadius, QStringLiteral("12.5"));
    auto* editor = p.lens()->findChild<QLineEdit*>("txtDataEntry");
    ASSERT_TRUE(editor->isVisible());
    p.lensFrame()->showMaximized();
    ExpectRowsVisible(p, 7, "maximised");
    EXPECT_EQ(editor->geometry(), p.grid()->cellRect(3, kColRadius));
    p.lensFrame()->showNormal();
    ExpectRowsVisible(p, 7, "restored");
    if (editor->isVisible()) {
        EXPECT_EQ(editor->geometry(), p.grid()->cellRect(3, kColRadius));
        EXPECT_EQ(editor->text(), "12.5");
    } else {
        EXPECT_EQ(p.cell(3, kColRadius), "12.5");
    }
    p.main.command("MnuWinTile")->trigger();
    ExpectRowsVisible(p, 7, "tiled");
    p.main.command("MnuWinCascade")->trigger();
    p.main.mdiArea()->setActiveSubWindow(p.lensFrame());
    ExpectRowsVisible(p, 7, "cascaded");
    // Cascade keeps the spot window's size instead of shrinking it to nothing.
    for (QMdiSubWindow* sub : p.main.mdiArea()->subWindowList())
        EXPECT_GT(sub->widget()->height(), 300) << sub->widget()->objectName().toStdString();
}

// At its starting size the main window shows its whole toolbar and the
// lens-data window; the spot and tilt windows open inside the work area.
TEST(WindowFit, TheStartingSizeShowsTheToolbarAndChildWindowsOpenInsideIt) {
    test::Program p;
    p.main.resize(p.main.DefaultSize());
    QApplication::processEvents();
    auto* toolbar = p.main.findChild<QToolBar*>("Toolbar1");
    for (QAction* a : toolbar->actions())
        if (!a->isSeparator()) {
            EXPECT_TRUE(toolbar->widgetForAction(a)->isVisible())
                << a->objectName().toStdString() << " hidden behind the extension";
        }
    p.newDesign("2");
    for (const char* command : {"MnuAnlSpot", "MnuEditTilt"}) {
        p.main.command(QString::fromLatin1(command))->trigger();
        QApplication::processEvents();
    }
    const QRect work = p.main.mdiArea()->viewport()->rect();
    for (QMdiSubWindow* sub : p.main.mdiArea()->subWindowList())
        EXPECT_TRUE(work.contains(sub->geometry()))
            << sub->widget()->objectName().toStdString() << " lies outside the work area";
    test::SaveScreenshot(&p.main, QStringLiteral("main_window_default_size"));
}

// Pasting into the radius cell and the beam box goes through the same check
// as typing: each refused text is named with its place, nothing changes.
TEST(WindowFit, PastedTextIsCheckedLikeTypedText) {
    FitProgram p;
    p.newDesign("3");
    const QString path = p.dir.filePath("three.vrn");
    p.fileCommand("mnuFileSave", path);
    p.fileCommand("Mnufileopen", path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray onDisk = file.readAll();
    const Design before = TheDesign();
    auto* beam = p.lens()->findChild<QLineEdit*>("Text1");
    const QString digits(400, QLatin1Char('9'));
    for (const QString& text :
         {QStringLiteral("abc"), QStringLiteral("1e999"), QStringLiteral("12,5"), digits}) {
        struct Place {
            std::function<QLineEdit*()> focus;
            QString name;
        } places[] = {{[&] {
                           p.clickCell(2, kColRadius);
                           return p.lens()->findChild<QLineEdit*>("txtDataEntry");
                       },
                       QStringLiteral("Surface 2, Radius")},
                      {[&] {
                           QTest::mouseClick(beam, Qt::LeftButton);
                           beam->setFocus();
                           return beam;
                       },
                       QStringLiteral("Entrance beam half-diameter")}};
        for (Place& place : places) {
            QApplication::setActiveWindow(&p.main);
            QLineEdit* box = place.focus();
            QApplication::processEvents();
            ASSERT_TRUE(box->hasFocus()) << place.name.toStdString();
            const QString was = box->text();
            QApplication::clipboard()->setText(text);
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::Ok);
            box->selectAll();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QApplication::processEvents();
            ASSERT_EQ(boxes.seen().size(), 1u) << text.left(10).toStdString();
            EXPECT_TRUE(boxes.seen()[0].prompt.startsWith(place.name + QStringLiteral(": '")))
                << boxes.seen()[0].prompt.toStdString();
            EXPECT_TRUE(boxes.seen()[0].prompt.endsWith(QStringLiteral("' is not a number")));
            EXPECT_EQ(box->text(), was) << "the paste changed nothing";
        }
    }
    QTest::mouseClick(p.lens()->findChild<QPushButton*>("cmdupdate"), Qt::LeftButton);
    EXPECT_TRUE(TheDesign() == before);
    EXPECT_EQ(p.cell(2, kColRadius), "0");
    file.seek(0);
    EXPECT_EQ(file.readAll(), onDisk);
}

} // namespace
} // namespace voran
