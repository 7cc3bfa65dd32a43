/*
 * Checks the program's start and end: the splash window handing over to the main window, the
 * placing of forms on the screen, a run that leaves no settings behind, and the About box. The
 * lens-data texts belong to a sheet reached through TheSheet(), which outlives the window showing
 * them. The main window is likewise registered for the whole process with SetMainWindow, so the
 * tests that set it clear it again before they end.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/about_box.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/splash_window.h"
#include "gui_test_support.h"
#include "model/gui/lens_data_window.h"
#include "model/lens_data_sheet.h"
#include "platform/center_form.h"
#include "platform/grid.h"

namespace voran {
namespace {

TEST(Startup, SplashIsCentredAndHandsOverToTheLensDataWindow) {
    InstallProgramHooks();
    bool handedOver = false;
    MDIForm1 main;
    auto* splash = new frmSplash([&] {
        handedOver = true;
        // The main window is registered before LensDataWindow() is called, since the lens-data
        // window is to open as a child of its MDI area.
        SetMainWindow(&main);
        main.show();
        LensDataWindow();
    });
    splash->show();
    const QRect screen = splash->screen()->geometry();
    // Centres are whole pixels, so an odd difference in size can shift them by one.
    EXPECT_NEAR(splash->frameGeometry().center().x(), screen.center().x(), 1);
    EXPECT_NEAR(splash->frameGeometry().center().y(), screen.center().y(), 1);
    EXPECT_EQ(splash->timer()->interval(), 3500);
    EXPECT_TRUE(splash->timer()->isActive());
    EXPECT_EQ(splash->findChild<QLabel*>("lblTitle")->text(), "VORAN");
    EXPECT_EQ(splash->findChild<QLabel*>("Label1")->text(), "version");
    test::SaveScreenshot(splash, "splash");

    // Calling the timer's handler directly runs the handover at once instead of waiting out the
    // 3500 ms.
    splash->Timer1_Timer();
    EXPECT_TRUE(handedOver);
    ASSERT_EQ(main.mdiArea()->subWindowList().size(), 1);
    auto* lens = qobject_cast<Frmdati*>(main.mdiArea()->subWindowList()[0]->widget());
    ASSERT_NE(lens, nullptr);
    EXPECT_EQ(lens->windowTitle(), " SYSTEM   DATA");
    EXPECT_EQ(LensDataWindow(), lens) << "one lens-data window";
    test::SaveScreenshot(&main, "main_with_lens_data");

    // Closing the window loses nothing: it comes back with the same texts.
    TheSheet().txtnumsup.setText("2");
    TheSheet().MSFlexGrid1.setText(2, kColRadius, "-750");
    main.mdiArea()->subWindowList()[0]->close();
    QApplication::processEvents();
    EXPECT_TRUE(TheSheet().loaded());
    Frmdati* again = LensDataWindow();
    EXPECT_EQ(again->grid()->model()->index(2, kColRadius).data().toString(), "-750");

    // A new design closes it; the next access loads it afresh.
    ResetDesign(TheDesign());
    QApplication::processEvents();
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(TheSheet().loaded());
    LensDataWindow();
    EXPECT_TRUE(TheSheet().loaded());
    main.CloseChildWindows();
    // `main` lives on this test's stack: the registered pointer must not outlast it.
    SetMainWindow(nullptr);
}

TEST(Startup, CenterFormPlacesByItsDivisors) {
    QWidget w;
    w.resize(200, 100);
    // A divisor of 2 halves the space left over: on a screen 1920 wide, a frame 200 wide goes to x
    // = 860.
    CenterForm(&w, 2, 2);
    const QRect screen = w.screen()->geometry();
    EXPECT_EQ(w.x(), (screen.width() - w.frameGeometry().width()) / 2);
    QWidget big;
    // Being 100 wider than the screen leaves -100 to halve, so x is negative: the form is not held
    // at the left edge.
    big.resize(screen.width() + 100, 50);
    CenterForm(&big, 2, 2);
    EXPECT_LT(big.x(), 0);
    EXPECT_THROW(CenterForm(&w, 0, 2), MathError);
}

// A run keeps nothing of its own for the next: the main window opens at its
// first-run size whatever the last run did, and closing it writes no
// settings file. (What the toolkit's file dialog keeps of itself is its own.)
TEST(Startup, NothingOfARunIsKeptForTheNext) {
    QStandardPaths::setTestModeEnabled(true);
    const QString organisation = QCoreApplication::organizationName(),
                  application = QCoreApplication::applicationName();
    // A default-constructed QSettings derives its file from these two names, so they are set
    // before its file name is asked for and put back at the end.
    QCoreApplication::setOrganizationName(QStringLiteral("VORAN"));
    QCoreApplication::setApplicationName(QStringLiteral("VORAN"));
    const QString file = QSettings().fileName();
    QFile::remove(file);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation);
    // Lists files and folders alike, so a new settings folder would show up as well as a new file.
    auto programFiles = [&folder] {
        return QDir(folder).entryList({QStringLiteral("*VORAN*")},
                                      QDir::AllEntries | QDir::NoDotAndDotDot);
    };
    const QStringList before = programFiles();

    InstallProgramHooks();
    TheSheet().markSaved(); // nothing to save from an earlier test
    QRect first;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // The QPointer turns null when the window is destroyed, which is how the closing is
        // checked below.
        QPointer<MDIForm1> main = OpenMainWindow();
        ASSERT_NE(main, nullptr);
        QApplication::processEvents();
        EXPECT_NE(LensDataWindow(), nullptr);
        if (run == 0) {
            first = main->geometry();
        } else {
            EXPECT_EQ(main->geometry(), first) << "as the first run opened it";
        }
        // Moved and resized by the user, then closed with Yes to "exit?".
        main->setGeometry(first.adjusted(40, 30, -60, -50));
        test::ScriptedBoxes boxes;
        // The answer is queued before close(), which asks its question while it runs.
        boxes.answer(MsgResult::Yes);
        main->close();
        QApplication::processEvents();
        // processEvents() leaves deferred deletions pending when called outside an event loop;
        // this carries them out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(main.isNull()) << "closed for good";
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
        EXPECT_EQ(programFiles(), before);
    }
    SetMainWindow(nullptr);
    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(application);
    QStandardPaths::setTestModeEnabled(false);
}

TEST(Startup, AboutBoxShowsTheSameTextsEachTime) {
    for (int i = 0; i < 2; ++i) {
        Frmabout about;
        EXPECT_EQ(about.windowTitle(), "About VORAN");
        // exec() blocks until the dialog ends, so the closing is scheduled beforehand and runs
        // inside the dialog's own event loop.
        QTimer::singleShot(0, &about, [&] {
            about.findChild<QWidget*>("Command1")->setFocus();
            about.accept();
        });
        EXPECT_EQ(about.exec(), QDialog::Accepted);
    }
}

} // namespace
} // namespace voran
