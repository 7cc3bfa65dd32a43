// Windows that fit: the lens-data grid keeps every row through File > Open,
// maximise, restore, tile and cascade, in a main window of 1280 x 800; tiled
// windows keep a usable size and cascaded ones their designed size; a first
// run opens the main window large enough for the analysis windows.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

#include "analysis/program_designs.h"
#include "gui_test_support.h"
#include "model/design.h"
#include "platform/scripted_dialogs.h"
#include "platform/window_fit.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct FitProgram : test::Program {
    QTemporaryDir dir;
    FitProgram() {
        main.resize(1280, 800);
        EXPECT_TRUE(test::Activate(&main)); // typing and pasting go to the focused box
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
    // An open cell editor keeps the keys and follows its cell as the window
    // grows; restoring keeps the edit (the grid, given the focus back,
    // commits it). The save and open dialogs gone, the user's click into
    // the cell brings the main window to the front.
    ASSERT_TRUE(test::Activate(&p.main));
    p.main.mdiArea()->setActiveSubWindow(p.lensFrame());
    p.typeCell(3, kColRadius, QStringLiteral("12.5"));
    auto* editor = p.lens()->findChild<QLineEdit*>("txtDataEntry");
    ASSERT_TRUE(editor->isVisible());
    ASSERT_TRUE(editor->hasFocus());
    p.lensFrame()->showMaximized();
    ExpectRowsVisible(p, 7, "maximised");
    EXPECT_TRUE(editor->isVisible() && editor->hasFocus()) << "the edit goes on";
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

// Six windows and the lens data on a 1600 x 900 screen: tiled, each window
// shows at least its menu and a third of what is below it, never more than
// its designed size, inside the work area; cascaded afterwards, each one
// has its designed size again.
TEST(WindowFit, TileGivesEveryWindowAUsableSizeAndCascadeItsDesignedSize) {
    test::Program p;
    p.main.resize(p.main.FirstRunSize(QRect(0, 0, 1600, 860)));
    QApplication::processEvents();
    test::CommitCookeTriplet();
    p.lens();
    for (const char* command : {"MnuAnlSpot", "MnuDiffPSF", "MnuAnlDiffMTFfield",
                                "MnuAnlDiffMTFtfocus", "MnuToolsOPT", "MnuEditTilt"}) {
        p.main.command(QString::fromLatin1(command))->trigger();
        QApplication::processEvents();
    }
    QMdiArea* area = p.main.mdiArea();
    const QList<QMdiSubWindow*> subs = area->subWindowList();
    ASSERT_EQ(subs.size(), 7);
    std::vector<QSize> designed;
    for (QMdiSubWindow* sub : subs)
        designed.push_back(DesignedFrameSize(sub));

    p.main.command("MnuWinTile")->trigger();
    QApplication::processEvents();
    test::SaveScreenshot(&p.main, QStringLiteral("tiled_seven_windows"));
    const QRect work = area->viewport()->rect();
    for (std::size_t k = 0; k < designed.size(); ++k) {
        QMdiSubWindow* sub = subs[static_cast<qsizetype>(k)];
        const std::string name = sub->widget()->objectName().toStdString();
        const QSize size = sub->size();
        EXPECT_TRUE(work.contains(sub->geometry())) << name;
        EXPECT_LE(size.width(), designed[k].width()) << name;
        EXPECT_LE(size.height(), designed[k].height()) << name;
        EXPECT_GE(size.height(), designed[k].height() / 3) << name << ": a strip";
        EXPECT_GE(size.width(), designed[k].width() / 3) << name;
        const QSize least = LeastArrangedSize(sub);
        EXPECT_GE(size.width(), std::min(least.width(), work.width())) << name;
        EXPECT_GE(size.height(), least.height()) << name;
        const auto* menu =
            sub->widget()->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
        if (menu) {
            EXPECT_GE(sub->widget()->width(), std::min(menu->sizeHint().width(), work.width()))
                << name << ": the whole menu bar";
        }
    }

    p.main.command("MnuWinCascade")->trigger();
    QApplication::processEvents();
    test::SaveScreenshot(&p.main, QStringLiteral("cascaded_seven_windows"));
    for (std::size_t k = 0; k < designed.size(); ++k) {
        QMdiSubWindow* sub = subs[static_cast<qsizetype>(k)];
        EXPECT_EQ(sub->size(), designed[k].boundedTo(work.size()))
            << sub->widget()->objectName().toStdString();
        EXPECT_TRUE(work.contains(sub->geometry())) << sub->widget()->objectName().toStdString();
    }
    EXPECT_NE(subs[0]->pos(), subs[1]->pos());
}

// A first run takes nine tenths of the screen's work area each way, the
// tenth left for the frame: on a screen too small for the designed size
// too, whose width then still holds the lens data and the windows beside
// it, where the designed proportions would narrow it.
TEST(WindowFit, FirstRunSizeFollowsTheScreen) {
    test::Program p;
    const QSize designed = p.main.DefaultSize();
    ASSERT_GT(designed.height(), 504) << "the design is taller than 800 x 560 leaves it";
    ASSERT_LT(designed.width() * 504 / designed.height(), 720) << "and its height is the limit";
    struct Case {
        QRect available;
        QSize expected;
    } cases[] = {
        {QRect(0, 0, 1600, 860), QSize(1440, 774)},
        {QRect(0, 0, 1366, 728), QSize(1229, 655)},
        {QRect(0, 32, 1920, 1048), QSize(1728, 943)},
        // 1600 x 900 at 150 %.
        {QRect(0, 0, 1067, 600), QSize(960, 540)},
        {QRect(0, 0, 800, 560), QSize(720, 504)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.main.FirstRunSize(c.available), c.expected)
            << c.available.width() << "x" << c.available.height();
}

// At its first-run size on a 1600 x 900 screen the main window shows the
// analysis and pre-design windows whole, at their designed sizes.
TEST(WindowFit, AnalysisWindowsOpenWholeAtTheFirstRunSize) {
    test::Program p;
    p.main.resize(p.main.FirstRunSize(QRect(0, 0, 1600, 860)));
    QApplication::processEvents();
    test::CommitCookeTriplet();
    const QRect work = p.main.mdiArea()->viewport()->rect();
    for (const char* command :
         {"MnuDiffPSF", "MnuAnlMultiSpot", "MnuAnlRayFan", "MnuGlassNdVd", "MnuTelDesNewton"}) {
        TheSheet().markSaved(); // the pre-design gives the triplet up unasked
        p.main.command(QString::fromLatin1(command))->trigger();
        QApplication::processEvents();
        QMdiSubWindow* sub = p.main.mdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr) << command;
        EXPECT_EQ(sub->size(), DesignedFrameSize(sub)) << command << " opens cut";
        EXPECT_TRUE(work.contains(sub->geometry())) << command;
    }
}

// Pasting into the radius cell and the beam box goes through the same check
// as typing: nothing changes, and each refused text is named with its place.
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
            EXPECT_EQ(box->text(), was) << "the paste changed nothing";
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
