// Analysis windows left open while the design is committed again: a window
// whose picture belongs to the earlier design says so in its caption until
// it is updated, and the windows that recompute on activation do so when the
// user comes back to them.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "analysis/gui/analysis_window.h"
#include "analysis/program_designs.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "model/lens_data_sheet.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct OutOfDate : ::testing::Test, test::Program {
    AnalysisWindow* open(const char* command, const char* window) {
        main.command(QString::fromLatin1(command))->trigger();
        QApplication::processEvents();
        return qobject_cast<AnalysisWindow*>(main.childWindow(QString::fromLatin1(window)));
    }
    static QString caption(const QWidget* w) {
        return qobject_cast<QMdiSubWindow*>(w->parentWidget())->windowTitle();
    }
    // The user goes to the lens data, types a beam radius and commits.
    void commitBeam(const char* beam) {
        test::BringToFront(lens());
        TheSheet().Text1.setText(beam);
        ASSERT_TRUE(TheSheet().cmdupdate_Click());
        QApplication::processEvents();
    }
    static double airyDiameter(QWidget* w) {
        return Val(w->findChild<QLabel*>("Lbldiamairy")->text().toStdString());
    }
};

// f/5 to f/10 with a spot diagram open: the window marks its f/5 spot as
// old until it is computed again, and then shows twice the Airy disc.
TEST_F(OutOfDate, SpotDiagramSaysSoUntilUpdated) {
    test::CommitMirror("-1000", -1, "50");
    AnalysisWindow* w = open("MnuAnlSpot", "frmspot");
    ASSERT_NE(w, nullptr);
    const QString own = w->windowTitle();
    auto compute = [w] {
        QTest::mouseClick(w->findChild<QPushButton*>("Cmdeseguispot"), Qt::LeftButton);
    };
    compute();
    const double atF5 = airyDiameter(w);
    EXPECT_GT(atF5, 0);
    EXPECT_FALSE(w->outOfDate());
    EXPECT_EQ(caption(w), own);

    commitBeam("25");
    EXPECT_TRUE(w->outOfDate());
    EXPECT_EQ(w->windowTitle(), own + OutOfDateMark());
    EXPECT_EQ(caption(w), own + OutOfDateMark()) << "the frame's title bar says it";
    EXPECT_EQ(airyDiameter(w), atF5) << "the picture is not redrawn behind the user's back";
    test::SaveScreenshot(w->parentWidget(), "spot_out_of_date");

    test::BringToFront(w);
    EXPECT_TRUE(w->outOfDate()) << "the spot window computes only when asked";
    compute();
    EXPECT_FALSE(w->outOfDate());
    EXPECT_EQ(caption(w), own);
    EXPECT_NEAR(airyDiameter(w), 2 * atF5, 1e-5) << "f/10 doubles the Airy disc";

    // A commit that changes nothing leaves the picture current.
    commitBeam("25");
    EXPECT_FALSE(w->outOfDate());
    EXPECT_EQ(caption(w), own);
}

// A window that changes its own caption keeps it under the mark.
TEST_F(OutOfDate, OwnCaptionChangesKeepTheMark) {
    test::CommitMirror("-1000", -1, "50");
    AnalysisWindow* w = open("MnuAnlSpot", "frmspot");
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->findChild<QPushButton*>("Cmdeseguispot"), Qt::LeftButton);
    commitBeam("30");
    w->setWindowTitle(QStringLiteral("Another caption"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Another caption") + OutOfDateMark());
    QTest::mouseClick(w->findChild<QPushButton*>("Cmdeseguispot"), Qt::LeftButton);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Another caption"));
}

// The windows that recompute on every activation: after a commit elsewhere
// they are marked while the user is away and current again on coming back.
TEST_F(OutOfDate, ActivationRecomputesWhereTheWindowDoesSo) {
    const struct {
        const char *command, *window;
    } cases[] = {
        {"MnuAnlDist", "FrmDist"},         {"MnuAnlLatCol", "FrmLatCol"},
        {"MnuAnlCurv", "Frmcodding"},      {"MnuAnlLayout", "Frmlayout"},
        {"MnuAnlLayout3D", "Frmlayout3D"}, {"MnuAnlVign", "FrmVign"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        test::CommitCookeTriplet();
        AnalysisWindow* w = open(c.command, c.window);
        ASSERT_NE(w, nullptr);
        const QString own = w->windowTitle();
        EXPECT_FALSE(w->outOfDate());
        commitBeam("4");
        EXPECT_TRUE(w->outOfDate());
        EXPECT_EQ(caption(w), own + OutOfDateMark());
        test::BringToFront(w);
        EXPECT_FALSE(w->outOfDate()) << "recomputed on activation";
        EXPECT_EQ(caption(w), own);
        main.CloseChildWindows();
        QApplication::processEvents();
    }
}

} // namespace
} // namespace voran
