// Every window and dialog the command table can open, at desktop fonts of 9,
// 11 and 14 points and at 100% and 200% scale: no text is wider or taller
// than its control, no control overlaps another, the window lies inside the
// work area of a 1280 x 800 main window, and a window whose designed size
// fits that area opens at it whole, with no scroll bar. A window added later
// is covered as soon as its command is connected. The 200% case runs this
// binary again on a screen of 192 logical DPI, the desktops of 1600 x 900 and
// 1366 x 768 on screens of their own with the main window maximised.
// The checks are in fit_checks.h; the walks over windows showing computed
// results in all_windows_fit_updated_test.cpp.
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QInputDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../files/design_file_support.h"
#include "analysis/flat_plot_support.h"
#include "app/command_table.h"
#include "fit_checks.h"
#include "gui_test_support.h"
#include "help/gui/data_entry_guide.h"
#include "model/design.h"
#include "platform/drawing_surface.h"
#include "platform/fonts.h"
#include "platform/grid.h"
#include "platform/message_box.h"
#include "platform/resize_controls.h"
#include "platform/scripted_dialogs.h"
#include "platform/scroll_page.h"
#include "platform/window_fit.h"
#include "program_fixture.h"
#include "spectrum/gui/spectrum_commands.h"

namespace voran {
namespace {

// Whether `w` lies inside the scrolled content of a scroll area (a grid's
// cells, a page of text): content that scrolls by design.
bool IsScrolledContent(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            area && area->viewport() == p)
            return true;
    return false;
}

// A window whose designed size fits the work area opens at that size with
// no scroll bar (a page larger than its view aside) and every control whole
// inside what the window shows.
void ExpectOpensWhole(QWidget* window, QMdiSubWindow* sub, const std::string& label) {
    QApplication::processEvents();
    const QRect work = sub->mdiArea()->viewport()->rect();
    const QSize designed = DesignedFrameSize(sub);
    if (designed.width() > work.width() || designed.height() > work.height()) return;
    const std::string name = label + " " + window->objectName().toStdString();
    EXPECT_EQ(sub->size(), designed) << name << " opens at another size than designed";
    // Its controls have the room they were designed for, whatever the
    // height of the menu bar above them.
    const QSize room = DesignedSize(window);
    if (auto* body = window->findChild<QWidget*>(window->objectName() + QStringLiteral("_body"),
                                                 Qt::FindDirectChildrenOnly);
        body && room.isValid()) {
        EXPECT_EQ(body->size(), room) << name << ": the controls' area is not the designed one";
    }
    // The window's own bars, which scroll its controls (a grid, a text box or
    // a page scrolls what it holds, a tuning bar is a control).
    for (QScrollBar* bar : window->findChildren<QScrollBar*>()) {
        if (!bar->isVisibleTo(window) || !bar->property("voranFormScrollBar").toBool()) continue;
        QWidget* view = bar->parentWidget();
        QRect content;
        for (QWidget* c : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c->isVisibleTo(window) && !test::IsDecoration(c)) content |= c->geometry();
        ADD_FAILURE() << name << " shows a scroll bar (" << test::Where(view) << ": controls at "
                      << content.x() << "," << content.y() << " to " << content.right() + 1 << ","
                      << content.bottom() + 1 << " in " << view->width() << "x" << view->height()
                      << ")";
    }
    // A grid shows every column (it scrolls down a long design, not across).
    for (Grid* g : window->findChildren<Grid*>())
        if (g->isVisibleTo(window)) {
            EXPECT_FALSE(g->horizontalScrollBar()->isVisible())
                << name << " " << test::Where(g) << " scrolls across its columns";
        }
    // A page of text scrolls down to its end, but shows its lines whole.
    for (ScrollPage* page : window->findChildren<ScrollPage*>()) {
        if (!page->isVisibleTo(window)) continue;
        double right = 0;
        for (const DrawnText& t : page->canvas()->drawnTexts())
            right = std::max(right, t.box.right());
        EXPECT_LE(right, page->viewport()->width() + 0.5)
            << name << " " << test::Where(page) << ": lines cut at the right (" << right << " in "
            << page->viewport()->width() << ")";
    }
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(window) || c->isWindow() || IsScrolledContent(c, window)) continue;
        const QRect whole(c->mapTo(window, QPoint(0, 0)), c->size());
        QRect shown = whole;
        for (QWidget* p = c->parentWidget(); p; p = p->parentWidget()) {
            shown &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
            if (p == window) break;
        }
        EXPECT_EQ(shown, whole) << name << " " << test::Where(c) << " is cut (" << whole.x() << ","
                                << whole.y() << " " << whole.width() << "x" << whole.height()
                                << ", shown " << shown.width() << "x" << shown.height() << ")";
    }
}

class AllWindowsFit : public ::testing::TestWithParam<int> {};

// Opens every window the command table can open, the dialogs those windows
// open themselves, and the dialogs the lens data open, each checked and
// saved as a picture.
void CheckEveryWindow(int desktopPoints) {
    // The desktop's font, then the start-up step that replaces it.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), desktopPoints));
    ApplyProgramFont();
    // Layout pixels per 96-DPI pixel: the logical DPI grows them where the
    // toolkit does not scale (a device pixel ratio scales everything itself).
    const QScreen* screen0 = QGuiApplication::primaryScreen();
    const double scale = screen0->logicalDotsPerInchY() / 96.0;
    const int percent = static_cast<int>(scale * screen0->devicePixelRatio() * 100);
    const QSize screenSize = screen0->size();
    const std::string label = std::to_string(desktopPoints) + "pt " + std::to_string(percent) +
                              "% (dpr " + std::to_string(screen0->devicePixelRatio()) + ", " +
                              std::to_string(screenSize.width()) + "x" +
                              std::to_string(screenSize.height()) + ")";
    const QString shot =
        QStringLiteral("fit_%1pt_%2%3_%4x%5_")
            .arg(desktopPoints)
            .arg(percent)
            .arg(screen0->devicePixelRatio() > 1 ? QStringLiteral("dpr") : QString())
            .arg(screenSize.width())
            .arg(screenSize.height());

    std::printf("checking at %s\n", label.c_str());
    test::Program p;
    // On a desktop of its own (a child run) the main window is maximised, as
    // a user's is; else 1280 x 800.
    if (qEnvironmentVariableIsSet("VORAN_FIT_MAXIMISED"))
        p.main.showMaximized();
    else
        p.main.resize(QSize(1280, 800) * scale);
    QApplication::processEvents();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("singlet.vrn"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Its wavelengths typed to seven decimals, as a window shows them.
        std::string design = test::Fixture("singlet_nbk7.vrn");
        const std::string typed = "0.58756,0.48613,0.65627";
        ASSERT_NE(design.find(typed), std::string::npos);
        design.replace(design.find(typed), typed.size(), "0.5875618,0.4861327,0.6562725");
        f.write(design.data(), static_cast<qint64>(design.size()));
    }
    auto openSinglet = [&] {
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(path);
        p.main.command(QStringLiteral("Mnufileopen"))->trigger();
        QApplication::processEvents();
    };
    openSinglet();
    const QRect screen = p.main.geometry();
    auto checkModal = [&](auto open) {
        QString seen;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = dialog->objectName();
            // As the user sees it: on X the window manager maps the dialog
            // with the size it was created at for a moment.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog)) << seen.toStdString();
            // On the screen, and no larger than the main window.
            test::ExpectFits(dialog, dialog, screen0->availableGeometry(), label);
            // Its whole title in a window manager's title bar, also when
            // the user makes it as narrow as it goes.
            EXPECT_GE(dialog->width(), test::TitleBarNeeds(dialog))
                << label << " " << seen.toStdString();
            EXPECT_GE(dialog->minimumWidth(), test::TitleBarNeeds(dialog))
                << label << " " << seen.toStdString();
            EXPECT_LE(dialog->frameGeometry().width(), screen.width()) << label;
            EXPECT_LE(dialog->frameGeometry().height(), screen.height()) << label;
            test::SaveScreenshot(dialog, shot + dialog->objectName());
            dialog->reject();
        });
        open();
        return seen;
    };

    for (const CommandEntry& e : CommandTable()) {
        if (e.kind != EntryKind::Command || !e.window) continue;
        QAction* a = p.main.command(QString::fromLatin1(e.name));
        if (!a->isEnabled()) continue; // not built yet
        const QString window = QString::fromLatin1(e.window);
        // A pre-design command (Run) opens its wizard as a child window too.
        if (e.action == OpenAction::Reopen || e.action == OpenAction::Show ||
            e.action == OpenAction::Run) {
            TheSheet().markSaved(); // no save question before a pre-design
            a->trigger();
            QWidget* w = p.main.childWindow(window);
            ASSERT_NE(w, nullptr) << e.name;
            auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
            test::ExpectFits(w, sub, p.main.mdiArea()->viewport()->rect(), label);
            ExpectOpensWhole(w, sub, label);
            test::SaveScreenshot(sub, shot + window);
        } else {
            EXPECT_EQ(checkModal([&] { a->trigger(); }), window) << e.name;
        }
    }
    // The dialogs the windows open themselves, on the singlet again (a
    // pre-design command above cleared the design): `command` opens the
    // window, `prepare` gives it what the dialog shows (a computed result),
    // `open` opens the dialog.
    openSinglet();
    test::VisitInnerDialogs(p, 2, checkModal);
    // The lens-data window and the dialogs its grid opens.
    QWidget* lens = p.lens();
    test::ExpectFits(lens, lens->parentWidget(), p.main.mdiArea()->viewport()->rect(), label);
    ExpectOpensWhole(lens, qobject_cast<QMdiSubWindow*>(lens->parentWidget()), label);
    test::SaveScreenshot(lens->parentWidget(), shot + QStringLiteral("Frmdati"));
    for (MediumCode code : {MediumCode::Schott, MediumCode::Direct})
        checkModal([&] { OpenMediumDialog(TheSheet(), static_cast<int>(code), &p.main); });
    // The guide's detail pages and the encircled-energy page.
    auto page = [&]<typename Page>() {
        checkModal([&] {
            Page help(&p.main);
            help.exec();
        });
    };
    page.operator()<Frmguidaraggi>();
    page.operator()<Frmguidaspessori>();
    page.operator()<Frmguidaindici>();
    page.operator()<Frmguidatiposup>();
    page.operator()<Frmguidaeep>();

    // The objective designers' wavelength and glass dialogs (last: opening a
    // designer clears the design).
    const struct {
        const char *command, *window, *button, *dialog;
    } objective[] = {
        {"MnuTelDesDoubl", "FrmDoublet", "CmdWLDopp", "FrmWLDopp"},
        {"MnuTelDesDoubl", "FrmDoublet", "CmdLensA", "FrmLensADopp"},
        {"MnuTelDesDoubl", "FrmDoublet", "CmdLensB", "FrmLensBDopp"},
        {"MnuTelDesTripl", "FrmTriplet", "CmdWLDopp", "FrmWLTripl"},
        {"MnuTelDesTripl", "FrmTriplet", "CmdLensA", "FrmLensATripl"},
        {"MnuTelDesTripl", "FrmTriplet", "CmdLensB", "FrmLensBTripl"},
        {"MnuTelDesTripl", "FrmTriplet", "CmdLensC", "FrmLensCTripl"},
    };
    for (const auto& d : objective) {
        TheSheet().markSaved(); // no save question before a pre-design
        if (!p.main.childWindow(QString::fromLatin1(d.window)))
            p.main.command(QString::fromLatin1(d.command))->trigger();
        QWidget* w = p.main.childWindow(QString::fromLatin1(d.window));
        ASSERT_NE(w, nullptr) << d.command;
        EXPECT_EQ(checkModal([&] { test::PressNamed(w, d.button); }), QString::fromLatin1(d.dialog))
            << d.window;
    }
}

TEST_P(AllWindowsFit, AtTheScreensLogicalDpi) { CheckEveryWindow(GetParam()); }
INSTANTIATE_TEST_SUITE_P(DesktopFonts, AllWindowsFit, ::testing::Values(9, 11, 14),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Points" + std::to_string(info.param);
                         });

// Runs one font size of the walk again in a child process on a screen of
// its own (the platform's, set when the application starts), with `extra`
// in its environment. The child's output, which must report `expect`.
void RunWalkInAChild(const QString& screenJson, int points,
                     const std::vector<std::pair<QString, QString>>& extra, const char* expect) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(screenJson.toUtf8());
    f.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("VORAN_FIT_CHILD"), QStringLiteral("1"));
    for (const auto& [name, value] : extra)
        env.insert(name, value);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=DesktopFonts/AllWindowsFit.AtTheScreensLogicalDpi/Points%1")
             .arg(points)});
    // A guard against a hung child, not a speed check: a loaded machine is slow.
    ASSERT_TRUE(child.waitForFinished(240000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("[  PASSED  ] 1 test."))) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String(expect))) << "the child ran at " << expect;
}

// The same at 200%, in a child process: scaled by the toolkit (device pixel
// ratio 2) and by the layout alone (192 logical DPI, no scaling), each font
// size on its own so no one run is long.
class AllWindowsFitAtTwiceTheScale : public ::testing::TestWithParam<std::tuple<bool, int>> {};

TEST_P(AllWindowsFitAtTwiceTheScale, InAChild) {
    if (qEnvironmentVariableIsSet("VORAN_FIT_CHILD")) GTEST_SKIP() << "the child itself";
    const auto [toolkitScaling, points] = GetParam();
    RunWalkInAChild(
        QStringLiteral(
            R"({"screens": [{"name": "big", "x": 0, "y": 0, "width": 2560, "height": 1600,
                "logicalDpi": 192, "logicalBaseDpi": 96, "dpr": 1}]})"),
        points,
        {{QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"),
          toolkitScaling ? QStringLiteral("1") : QStringLiteral("0")}},
        "200%");
}
INSTANTIATE_TEST_SUITE_P(BothWaysOfScaling, AllWindowsFitAtTwiceTheScale,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(9, 11, 14)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
                             return std::string(std::get<0>(info.param) ? "Toolkit" : "Layout") +
                                    std::to_string(std::get<1>(info.param));
                         });

// On the desktops new users have, at 96 DPI, with the main window maximised:
// every window whose designed size fits its work area opens whole.
class AllWindowsFitOnADesktop : public ::testing::TestWithParam<QSize> {};

TEST_P(AllWindowsFitOnADesktop, InAChild) {
    if (qEnvironmentVariableIsSet("VORAN_FIT_CHILD")) GTEST_SKIP() << "the child itself";
    const QSize screen = GetParam();
    RunWalkInAChild(
        QStringLiteral(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": %1, "height": %2,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
            .arg(screen.width())
            .arg(screen.height()),
        9, {{QStringLiteral("VORAN_FIT_MAXIMISED"), QStringLiteral("1")}},
        QStringLiteral("100% (dpr 1.000000, %1x%2)")
            .arg(screen.width())
            .arg(screen.height())
            .toLatin1()
            .constData());
}
INSTANTIATE_TEST_SUITE_P(Desktops, AllWindowsFitOnADesktop,
                         ::testing::Values(QSize(1600, 900), QSize(1366, 768)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return "Screen" + std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

// The fonts the walk runs with (ctest runs it under two font configurations,
// named in VORAN_FIT_FONTS): with only the carried fonts no other family is
// there; on the desktop the look-alikes of the Windows fonts are there to be
// picked. Either way the Windows names give the carried faces.
TEST(AllWindowsFitFonts, WindowsNamesGiveTheCarriedFaces) {
    const QStringList families = QFontDatabase::families();
    const QByteArray fonts = qgetenv("VORAN_FIT_FONTS");
    if (fonts == "carried") {
        // Besides the toolkit's generic names.
        const QStringList generic = {QStringLiteral("Monospace"), QStringLiteral("Sans Serif"),
                                     QStringLiteral("Serif")};
        for (const QString& f : families)
            EXPECT_TRUE(test::IsCarried(f) || generic.contains(f))
                << f.toStdString() << " is installed";
    } else if (fonts == "desktop") {
        for (const char* f : {"Liberation Sans", "Liberation Mono"})
            EXPECT_TRUE(families.contains(QLatin1String(f))) << f << " is not installed";
        EXPECT_FALSE(families.filter(QStringLiteral("Nimbus")).isEmpty()) << "no URW fonts";
    }
    const struct {
        const char16_t* name;
        const char* family;
        bool bold;
    } cases[] = {
        {u"Arial", kSansFamily, false},       {u"MS Sans Serif", kSansFamily, false},
        {u"Verdana", kSansFamily, false},     {u"Arial Narrow", kSansFamily, false},
        {u"Arial Black", kSansFamily, true},  {u"Arial Unicode MS", kSansFamily, false},
        {u"Courier New", kMonoFamily, false}, {u"Courier", kMonoFamily, false},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        const QFontInfo got(CarriedFont(name, 10));
        EXPECT_EQ(got.family(), QLatin1String(c.family)) << name.toStdString();
        EXPECT_EQ(got.bold(), c.bold) << name.toStdString();
        EXPECT_NEAR(got.pointSizeF(), 10, 0.5) << name.toStdString();
        // What fontconfig makes of the name plays no part.
        EXPECT_EQ(QFontInfo(Carried(QFont(name))).family(), QLatin1String(c.family));
    }
    const QFontMetricsF mono(CarriedFont(u"Courier New", 10));
    EXPECT_EQ(mono.horizontalAdvance(QStringLiteral("iiii")),
              mono.horizontalAdvance(QStringLiteral("MMMM")));
}

// Scale System and Make Focal ask in the real input box, chosen from the
// Tools menu: the box is wide enough for its whole title beside a title
// bar's icon and buttons, and for its prompt.
TEST(AllWindowsFitInputBoxes, AsWideAsTheirTitlesAndPrompts) {
    test::Program p;
    test::OpenExample(p.main, "cooke_triplet_50_f5.vrn");
    ASSERT_GT(TheDesign().FocalLength, 0);
    SetBoxResponder({});
    for (const char* entry : {"MnuToolsFactor", "MnuToolsFocal"}) {
        SCOPED_TRACE(entry);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            QPointer<QInputDialog> box =
                qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_GE(box->width(), test::TitleBarNeeds(box)) << box->windowTitle().toStdString();
            EXPECT_GE(box->minimumWidth(), test::TitleBarNeeds(box));
            auto* prompt = box->findChild<QLabel*>();
            ASSERT_NE(prompt, nullptr);
            EXPECT_GE(prompt->width(), prompt->fontMetrics().horizontalAdvance(prompt->text()));
            box->reject();
        });
        p.chooseMenu("MnuTools", entry);
        EXPECT_TRUE(seen);
    }
    test::InstallFailingResponder();
    EXPECT_NEAR(TheDesign().FocalLength, 50.021, 5e-4) << "cancelled: nothing scaled";
}

} // namespace
} // namespace voran