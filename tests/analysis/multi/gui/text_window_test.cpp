// The text window: one window for every caller, its size and text, Exit,
// and Print.
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "analysis/multi/gui/text_window.h"
#include "gui_test_support.h"
#include "platform/drawing_surface.h"
#include "platform/fonts.h"
#include "platform/scripted_dialogs.h"
#include "platform/twips.h"
#include "program_fixture.h"

namespace voran {
namespace {

struct TextWindow : ::testing::Test, test::Program {
    TextWindow() {
        main.resize(1400, 1100); // room for the window at every size a caller sets
        QApplication::processEvents();
    }
    FrmUniv* show() { return ShowTextWindow(main.mdiArea()); }
};

TEST_F(TextWindow, OneWindowForEveryCaller) {
    FrmUniv* w = show();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->size(), TwipsSize(10500, 7200));
    EXPECT_EQ(w->canvas()->font().family(), CarriedFamily(u"Verdana"));
    EXPECT_DOUBLE_EQ(w->canvas()->font().pointSizeF(), 8.25);
    w->setHeightTwips(11500);
    w->setWindowTitle(QStringLiteral("Sperical Aberration Data Report"));
    w->printer().Print();
    w->printer().setBold(true);
    w->printer().Print({"LONGITUDINAL SPHERICAL ABERRATION"});
    w->printer().setBold(false);
    EXPECT_EQ(w->size(), TwipsSize(10500, 11500));

    // A second caller gets the same window and writes on below.
    FrmUniv* again = ShowTextWindow(main.childWindow("FrmUniv"));
    EXPECT_EQ(again, w);
    again->printer().Print({Zone(), "0.7", Zone(), Plain(-0.25)});
    EXPECT_EQ(again->printer().lineTexts(),
              (std::vector<QString>{"LONGITUDINAL SPHERICAL ABERRATION", "0.7|-.25 "}));
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);

    // Another caller clears it and sizes it its own way.
    again->clear();
    again->setSizeTwips(11700, 11000);
    EXPECT_TRUE(again->printer().runs().empty());
    EXPECT_EQ(again->size(), TwipsSize(11700, 11000));

    // After Exit the next caller gets a fresh window at its load size.
    again->printer().Print({"left over"});
    again->Exit_Click();
    QApplication::processEvents();
    EXPECT_EQ(main.childWindow("FrmUniv"), nullptr);
    FrmUniv* fresh = show();
    EXPECT_TRUE(fresh->printer().runs().empty());
    EXPECT_EQ(fresh->size(), TwipsSize(10500, 7200));
    test::SaveScreenshot(fresh, "text_window_fresh");
}

TEST_F(TextWindow, PrintAsksAndPrintsTheClientArea) {
    FrmUniv* w = show();
    w->printer().Print({"Optimization help", Zone(), "line"});
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::No);
        test::ScriptedDialogs dialogs; // none may open
        w->Print_Click();
        EXPECT_EQ(boxes.seen().at(0).prompt, "Do you want to print this window?");
        EXPECT_TRUE(dialogs.seen().empty());
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("text.pdf"));
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Yes);
        test::ScriptedDialogs dialogs;
        dialogs.printToPdf(pdf);
        w->Print_Click();
    }
    EXPECT_GT(QFile(pdf).size(), 0);
    EXPECT_EQ(w->printer().lineTexts(), (std::vector<QString>{"Optimization help|line"}));
}

} // namespace
} // namespace voran
