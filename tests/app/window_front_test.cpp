// Which child window comes to the front when a window closes, or when a
// dialog opened from a window's control closes. A closed window gives the
// front back to the window that was active before it, whose activation runs
// once, and to no other; the lens-data window keeps the front and the focus
// across the pickers and dialogs its grid opens, maximised or not.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/flat_plot_support.h"
#include "gui_test_support.h"
#include "model/cell_texts.h"
#include "optimize/gui/optimize_window.h"
#include "platform/counted_window.h"
#include "program_fixture.h"

namespace voran {
namespace {

using test::Frame;

// The child windows that became the active one while it lives, in order.
class ActivationLog {
public:
    explicit ActivationLog(QMdiArea* area) {
        connection_ =
            QObject::connect(area, &QMdiArea::subWindowActivated, [this](QMdiSubWindow* sub) {
                if (sub && sub->widget())
                    names.push_back(sub->widget()->objectName().toStdString());
            });
    }
    ~ActivationLog() { QObject::disconnect(connection_); }
    std::vector<std::string> names;

private:
    QMetaObject::Connection connection_;
};

// The user clicks into `w`, which comes to the front.
void ClickInto(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
    QApplication::processEvents();
}

// A pre-designer minimises itself at its commit: the lens data in front
// becomes the active window, its activation runs, and the main window's
// Windows list ticks it, not the designer's icon.
TEST(MinimisedWindow, GivesTheFrontToTheWindowOnTop) {
    test::Program p;
    p.toFront();
    p.chooseMenu("MnuTelDes", "MnuTelDesNewton");
    QWidget* designer = p.main.childWindow("Frmnewton");
    ASSERT_NE(designer, nullptr);
    ASSERT_EQ(p.main.mdiArea()->activeSubWindow(), Frame(designer));
    ActivationLog log(p.main.mdiArea());
    test::Program::calculateAndCommit(
        designer, {{"Text1", "1200"}, {"Text2", "150"}, {"Text4", "130"}, {"Text3", "20"}});
    ASSERT_TRUE(Frame(designer)->isMinimized());
    ASSERT_GE(TheDesign().SurfaceCount, 2) << "committed";
    Frmdati* lens = p.lens();
    EXPECT_EQ(p.main.mdiArea()->activeSubWindow(), Frame(lens));
    EXPECT_EQ(log.names, std::vector<std::string>{"Frmdati"});

    // The user opens the Windows menu: the ticked entry is the lens data.
    QMenu* windows = p.openMenu("MnuWindows");
    ASSERT_NE(windows, nullptr);
    QStringList ticked;
    for (QAction* a : windows->actions())
        if (a->isCheckable() && a->isChecked()) ticked << a->text();
    windows->hide();
    ASSERT_EQ(ticked.size(), 1) << ticked.join(", ").toStdString();
    EXPECT_TRUE(ticked.front().endsWith(QStringLiteral(" ") + lens->windowTitle()))
        << ticked.front().toStdString();
}

TEST(ClosedWindow, GivesTheFrontToTheMostRecentlyActiveWindow) {
    test::Program p;
    p.toFront();
    QMdiArea* area = p.main.mdiArea();
    auto open = [&p](const char* name) {
        auto* w = new test::Counted(QString::fromLatin1(name));
        p.main.showChild(w);
        QApplication::processEvents();
        return w;
    };
    test::Counted* a = open("FrmA");
    test::Counted* b = open("FrmB");
    test::Counted* c = open("FrmC");
    for (test::Counted* w : {c, a, b})
        ClickInto(w);
    ASSERT_EQ(area->activeSubWindow(), Frame(b));
    const int aBefore = a->activations, cBefore = c->activations;

    test::ClickMenu(b, "Exit");
    EXPECT_EQ(area->activeSubWindow(), Frame(a)) << "not the next window created";
    EXPECT_EQ(a->activations, aBefore + 1);
    EXPECT_EQ(c->activations, cBefore);

    // And once more down the order in which they were active.
    test::ClickMenu(a, "Exit");
    EXPECT_EQ(area->activeSubWindow(), Frame(c));
    EXPECT_EQ(c->activations, cBefore + 1);
}

TEST(ClosedWindow, TheOptimisersHelpGivesTheFrontBackToTheOptimiser) {
    test::Program p;
    p.toFront();
    test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
    p.main.command("MnuAnlLayout")->trigger();
    p.main.command("MnuToolsOPT")->trigger();
    QApplication::processEvents();
    auto* opt = qobject_cast<FrmOpt*>(p.main.childWindow("FrmOpt"));
    ASSERT_NE(opt, nullptr);
    // A back focal length typed into the optimiser, which its activation
    // puts back to the reference one.
    const int n = TheDesign().SurfaceCount;
    Grid* grid = opt->grid();
    const auto cell = [grid, n] { return grid->table().text(n, 4); };
    const std::string reference = cell();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(n, 4)).center());
    auto* editor = opt->findChild<QLineEdit*>("txtDataEntry");
    ASSERT_TRUE(editor && editor->isVisible());
    QTest::keyClicks(editor, QStringLiteral("99"));
    ASSERT_NE(cell(), reference);

    test::ClickMenu(opt, "Help");
    auto* help = qobject_cast<ChildWindow*>(p.main.childWindow("FrmUniv"));
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(p.main.mdiArea()->activeSubWindow(), Frame(help));
    ActivationLog log(p.main.mdiArea());
    test::ClickMenu(help, "Exit");
    QApplication::processEvents();
    EXPECT_EQ(p.main.mdiArea()->activeSubWindow(), Frame(opt));
    EXPECT_EQ(log.names, std::vector<std::string>{"FrmOpt"});
    EXPECT_EQ(cell(), reference) << "the optimiser's activation ran";
}

// A dialog the lens-data grid opens through one of its choosers, and the
// button of the dialog that closes it.
struct GridDialog {
    const char* name;
    int column;        // the chooser's column
    const char* entry; // the chooser's entry the user clicks
    const char* dialog;
    const char* button;
};

void PrintTo(const GridDialog& d, std::ostream* os) { *os << d.name; }

const GridDialog kGridDialogs[] = {
    {"SchottCancelled", kColMedium, "SCHOTT", "FrmSchott", "CmdCancel"},
    {"SchottStoredPositive", kColMedium, "SCHOTT", "FrmSchott", "CmdPos"},
    {"TypedIndex", kColMedium, "DIRECT", "FrmDirect", "Command1"},
    {"ConicStored", kColType, "CONIC", "frmSurface", "cmd_OK"},
    {"HighOrderCancelled", kColType, "HIGH-ORDER", "frmSurface", "Cmdignora"},
};

class LensDataDialog : public ::testing::TestWithParam<std::tuple<GridDialog, bool>> {
protected:
    test::Program p;
};

TEST_P(LensDataDialog, LeavesTheLensDataInFrontWithTheFocus) {
    // No structured binding: the lambdas below capture the row, which clang 14
    // refuses for a binding.
    const auto& d = std::get<0>(GetParam());
    const bool maximised = std::get<1>(GetParam());
    p.toFront();
    test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
    p.main.command("MnuAnlDist")->trigger();
    QApplication::processEvents();
    QWidget* distortion = p.main.childWindow("FrmDist");
    Frmdati* lens = p.lens();
    ASSERT_TRUE(distortion && lens);
    test::BringToFront(lens);
    if (maximised) Frame(lens)->showMaximized();
    QApplication::processEvents();

    p.clickCell(1, d.column);
    auto* chooser =
        lens->findChild<QComboBox*>(d.column == kColMedium ? "ComboGlass" : "Combotipo");
    ASSERT_TRUE(chooser->isVisible());
    ASSERT_TRUE(chooser->hasFocus());
    // The user opens the chooser's list with F4 (a list opened by a click
    // takes no click for a double-click time) and clicks the entry.
    QTest::keyClick(chooser, Qt::Key_F4);
    QAbstractItemView* list = chooser->view();
    ASSERT_TRUE(list->isVisible());
    // The user clicks the list once it is on the screen: a click the window
    // system has not shown yet leaves its focus events to arrive afterwards.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QRect entry = list->visualRect(
        chooser->model()->index(chooser->findText(QString::fromLatin1(d.entry)), 0));
    ActivationLog log(p.main.mdiArea());
    QString opened;
    p.withModal([&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center()); },
                [&](QWidget* dialog) {
                    // The window system brings the dialog to the front, where the
                    // user clicks its button.
                    QApplication::processEvents();
                    dialog->activateWindow();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
                    opened = dialog->objectName();
                    test::Click(dialog, QString::fromLatin1(d.button));
                });
    p.toFront();

    EXPECT_EQ(opened.toStdString(), d.dialog);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(p.main.mdiArea()->activeSubWindow(), Frame(lens));
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && lens->isAncestorOf(focus))
        << "the focus is on " << (focus ? focus->objectName().toStdString() : "nothing");
    EXPECT_EQ(Frame(lens)->isMaximized(), maximised);
    EXPECT_FALSE(Frame(distortion)->isMaximized());
    EXPECT_TRUE(log.names.empty()) << log.names.front();
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<GridDialog, bool>>& i) {
    return std::string(std::get<0>(i.param).name) + (std::get<1>(i.param) ? "Maximised" : "Normal");
}
INSTANTIATE_TEST_SUITE_P(FromTheGrid, LensDataDialog,
                         ::testing::Combine(::testing::ValuesIn(kGridDialogs), ::testing::Bool()),
                         CaseName);

} // namespace
} // namespace voran
