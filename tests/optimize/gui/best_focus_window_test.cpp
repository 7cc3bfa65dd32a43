// The best-focus window opened from the Tools menu as a user opens it:
// the focus it shows for mirrors of known focus, its options, and the
// messages of a failed search.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "analysis/program_designs.h"
#include "common/number_text.h"
#include "gui_test_support.h"
#include "program_fixture.h"

namespace voran {
namespace {

// Fixture shared by both tests. The dialog is modal, so a test can reach its widgets only from the
// callback given to open(), and anything checked afterwards has to be copied out there.
struct Window : test::Program {
    // Opens "Best Focus", runs `act` on the window, then closes it.
    void open(const std::function<void(QDialog*)>& act) {
        QAction* command = main.command("MnuToolsBF");
        ASSERT_TRUE(command->isEnabled());
        withModal([command] { command->trigger(); },
                  [act](QWidget* w) {
                      auto* dialog = qobject_cast<QDialog*>(w);
                      ASSERT_NE(dialog, nullptr);
                      act(dialog);
                      // Ends the modal dialog so that the triggered command can return. An ASSERT
                      // failing inside `act` leaves only `act`, so the dialog is still closed.
                      dialog->reject();
                  });
    }
};

// Chooses the option before pressing the button, because changing the option afterwards can clear
// the result. The label is read straight after the click, so the search has to finish within it.
QString RunSearch(QDialog* dialog, const char* option) {
    QTest::mouseClick(dialog->findChild<QRadioButton*>(option), Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    return dialog->findChild<QLabel*>("Label1")->text();
}

TEST(BestFocusWindow, ShowsTheFocusOfMirrors) {
    Window w;
    test::CommitMirror("-2000", -1, "100");
    // With conic -1 all rays parallel to the axis meet in one point, so the best focus must equal
    // the paraxial back focal length to all six decimals shown.
    const double reference = TheDesign().ReferenceBfl;
    QString paraboloid, title, caption, fresh;
    w.open([&](QDialog* dialog) {
        title = dialog->windowTitle();
        caption = dialog->findChild<QPushButton*>("Command1")->text();
        fresh = dialog->findChild<QLabel*>("Label1")->text();
        EXPECT_TRUE(dialog->findChild<QRadioButton*>("Option1")->isChecked());
        paraboloid = RunSearch(dialog, "Option1");
    });
    EXPECT_EQ(title, "Best Focus Position");
    EXPECT_EQ(caption, "Best   Focus --->");
    EXPECT_EQ(fresh, "");
    EXPECT_EQ(paraboloid.toStdString(), FixedText(reference, 6));

    // A sphere's smallest RMS spot lies 2/3 of the way to its marginal focus.
    test::CommitMirror("-2000", 0, "100");
    const Design before = TheDesign();
    const double r = 2000, h = 100;
    // A ray at height h crosses the axis r / (2 cos a) from the centre of curvature, with sin a =
    // h / r; the paraxial focus lies at r / 2. Here that is 1001.252 - 1000, so lsa is about
    // 1.252.
    const double lsa = r / (2 * std::sqrt(1 - h * h / (r * r))) - r / 2;
    QString sphere, afterOption;
    w.open([&](QDialog* dialog) {
        sphere = RunSearch(dialog, "Option1");
        test::SaveScreenshot(dialog, "FrmBestFocus");
        QTest::mouseClick(dialog->findChild<QRadioButton*>("Option3"), Qt::LeftButton);
        afterOption = dialog->findChild<QLabel*>("Label1")->text();
    });
    // The back focal length is negative, so a shift towards the mirror is positive, like lsa:
    // about 0.835 of 1.252. The 2% margin covers the terms beyond third order.
    EXPECT_NEAR((Val(sphere.toStdString()) - before.ReferenceBfl) / lsa, 2.0 / 3, 2.0 / 3 * 0.02);
    EXPECT_EQ(afterOption, "");
    EXPECT_TRUE(TheDesign() == before); // only shown, never written
}

TEST(BestFocusWindow, NamesTheRayFailureAndKeepsTheResult) {
    struct Case {
        std::function<void()> commit;
        const char* message;
    };
    // The order matters: the first case, with no message, fills `kept`, which the failing cases
    // compare against.
    const Case cases[] = {
        {[] { test::CommitMirror("-2000", 0, "100"); }, nullptr},
        {[] {
             test::Commit({{"100", "-50", "0", {-1, -1, -1}}}, "100", "0");
         },
         "Ray failure: ray does not intersect surface !"},
        {[] {
             test::Commit({{"50", "0", "5", {1.5, 1.5, 1.5}}, {"50", "12", "0", {1, 1, 1}}}, "10",
                          "0");
         },
         "Ray failure: total internal reflection !"},
    };
    Window w;
    QString kept;
    for (const Case& c : cases) {
        c.commit();
        // Made anew for each case, so seen() counts only that case's boxes.
        test::ScriptedBoxes boxes;
        if (c.message) boxes.answer(MsgResult::Ok);
        QString shown;
        w.open([&](QDialog* dialog) {
            // The label of a good run, then the failing design's run.
            if (!c.message) {
                kept = RunSearch(dialog, "Option1");
                return;
            }
            QTest::mouseClick(dialog->findChild<QRadioButton*>("Option2"), Qt::LeftButton);
            // Put back after the option click, which may clear the label, and before the search.
            // RunSearch would click the option again, so the button is pressed directly.
            dialog->findChild<QLabel*>("Label1")->setText(kept);
            QTest::mouseClick(dialog->findChild<QPushButton*>("Command1"), Qt::LeftButton);
            shown = dialog->findChild<QLabel*>("Label1")->text();
        });
        if (!c.message) continue;
        ASSERT_EQ(boxes.seen().size(), 1u) << c.message;
        EXPECT_EQ(boxes.seen()[0].prompt, c.message);
        EXPECT_EQ(shown, kept) << c.message;
    }
}

} // namespace
} // namespace voran
