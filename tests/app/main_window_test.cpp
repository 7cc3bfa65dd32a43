#include <QMdiArea>
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "gui_test_support.h"

namespace voran {
namespace {

TEST(MainWindow, StartsWithItsCaptionAndAnEmptyWorkspace) {
    MDIForm1 w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "VORAN- Optical Design and Analysis Software");
    EXPECT_EQ(w.objectName(), "MDIForm1");
    ASSERT_NE(w.mdiArea(), nullptr);
    EXPECT_TRUE(w.mdiArea()->subWindowList().isEmpty());
    test::SaveScreenshot(&w, "main_window");
}

TEST(MessageBoxes, ScriptedResponderAnswersInOrderAndRecords) {
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::No).answer(MsgResult::Ok, "2.5");
    EXPECT_EQ(MsgBox("Do  you want to exit ?", MsgButtons::YesNo), MsgResult::No);
    EXPECT_EQ(InputBox("Scale factor"), "2.5");
    ASSERT_EQ(boxes.seen().size(), 2u);
    EXPECT_EQ(boxes.seen()[0].title, DefaultBoxTitle());
    EXPECT_TRUE(boxes.seen()[1].isInput);
    EXPECT_TRUE(boxes.allAnswered());
}

TEST(MessageBoxes, CancelledInputBoxGivesEmptyText) {
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Cancel, "ignored");
    EXPECT_EQ(InputBox("Focal length", "Make Focal", "1000"), QString());
}

} // namespace
} // namespace voran
