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
#include "analysis/layout/gui/element_window.h"
#include "analysis/program_designs.h"
#include "app/every_window.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "model/lens_data_sheet.h"
#include "model/sheet_rows.h"
#include "platform/drawing_surface.h"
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

// The element drawing computes only on "Draw Element": a lens drawn, then a
// radius typed into the lens data and, later, ten degrees more through the
// environment dialog, each committed with the drawing open. Its pictures stay
// as they were, marked, until it is drawn again, a resize included.
TEST_F(OutOfDate, ElementDrawingSaysSoUntilDrawnAgain) {
    test::DesignFile().open(*this); // the N-BK7 singlet, R1 = 103.36
    auto* w = qobject_cast<FrmVolume*>(open("MnuVolume", "FrmVolume"));
    ASSERT_NE(w, nullptr);
    const QString own = w->windowTitle();
    auto commitRadius = [this](const char* radius) {
        test::BringToFront(lens());
        typeCell(1, kColRadius, radius);
        test::Click(lens(), QStringLiteral("cmdupdate"));
        ASSERT_EQ(TheDesign().Radius[1], Val(radius));
    };
    auto draw = [w] {
        test::BringToFront(w);
        test::Click(w, QStringLiteral("CmdDraw"));
    };
    auto expectMarked = [&](bool marked) {
        EXPECT_EQ(w->outOfDate(), marked);
        EXPECT_EQ(caption(w).toStdString(), (marked ? own + OutOfDateMark() : own).toStdString());
    };
    // Blank pictures belong to no design.
    commitRadius("110");
    expectMarked(false);

    test::BringToFront(w);
    for (const auto& [box, surface] : {std::pair{"Text1", "1"}, std::pair{"Text2", "2"}})
        QTest::keyClicks(w->findChild<QLineEdit*>(QString::fromLatin1(box)), surface);
    draw();
    ASSERT_TRUE(w->lens().figures.has_value());
    expectMarked(false);
    const QImage sheet = w->picture2()->image();
    const double edge = w->lens().figures->edgeThickness;

    commitRadius("60");
    expectMarked(true);
    EXPECT_EQ(w->picture2()->image(), sheet) << "not redrawn behind the user's back";
    test::SaveScreenshot(w->parentWidget(), "element_drawing_out_of_date");
    draw();
    expectMarked(false);
    EXPECT_LT(w->lens().figures->edgeThickness, edge) << "the deeper front sag";
    EXPECT_NE(w->picture2()->image(), sheet);

    const double radius = TheDesign().Radius[1];
    withModal([&] { main.command(QStringLiteral("MnuEnvCond"))->trigger(); },
              [](QWidget* env) {
                  auto* actual = env->findChild<QLineEdit*>(QStringLiteral("Text1"));
                  actual->clear();
                  QTest::keyClicks(actual, "30");
                  test::Click(env, QStringLiteral("Command1"));
              });
    ASSERT_GT(TheDesign().Radius[1], radius) << "the glass grew";
    expectMarked(true);
    draw();
    expectMarked(false);

    // A resize draws the lens again as it was drawn, still marked: only
    // "Draw Element" draws the design as it is now.
    commitRadius("80");
    expectMarked(true);
    const double drawnEdge = w->lens().figures->edgeThickness;
    QWidget* frame = w->parentWidget();
    frame->resize(frame->size() + QSize(40, 40));
    QApplication::processEvents();
    expectMarked(true);
    EXPECT_EQ(w->lens().figures->edgeThickness, drawnEdge);
    draw();
    expectMarked(false);
    EXPECT_NE(w->lens().figures->edgeThickness, drawnEdge);
}

// The FFT windows after a commit: an update refused because no grid holds
// the defocused image keeps the earlier picture, and so its mark.
TEST_F(OutOfDate, AnFftWindowsRefusalKeepsTheMarkOfItsEarlierPicture) {
    const struct {
        const char *command, *window, *button, *focus;
    } cases[] = {
        {"MnuVisualPSF", "FrmVisualPSF", "Command1", "Text1"},
        {"MnuAnlEEPDiff", "FrmEEPDiff", "Command1", "Txtbflattuale"},
        {"MnuDiffPSF", "FrmDiffPSF", "Command1", "Text1"},
        {"MnuAnlDiffMTFfield", "FrmMTFfield", "Command1", "Text1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        test::CommitMirror("-2000", -1, "100");
        AnalysisWindow* w = open(c.command, c.window);
        ASSERT_NE(w, nullptr);
        auto update = [&](const char* focus) {
            w->findChild<QLineEdit*>(QString::fromLatin1(c.focus))->setText(focus);
            test::ScriptedBoxes boxes;
            boxes.answer(MsgResult::Ok);
            test::Click(w, QString::fromLatin1(c.button));
        };
        update("-1000");
        ASSERT_FALSE(w->outOfDate());
        commitBeam("90");
        test::BringToFront(w);
        ASSERT_TRUE(w->outOfDate());
        update("-900");
        EXPECT_TRUE(test::ControlText(w, "LblStatus").startsWith("No grid up to"))
            << test::ControlText(w, "LblStatus").toStdString();
        EXPECT_TRUE(w->outOfDate());
        main.CloseChildWindows();
        QApplication::processEvents();
    }
}

} // namespace
} // namespace voran
