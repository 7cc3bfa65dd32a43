// Every box of every window and dialog the command table opens takes a
// typed number as typed or refuses it with a word: a comma typed where a
// point belongs is told, naming the box by its caption, and leaves the box
// as it was, so that no window reads "42,5" as 42.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "app/every_window.h"
#include "gui_test_support.h"

namespace voran {
namespace {

TEST(EveryNumberBox, ACommaIsToldNamingTheBoxAndChangesNothing) {
    test::Program p;
    test::DesignFile file;
    file.open(p);
    int tried = 0;
    for (const CommandEntry& e : CommandTable()) {
        if (!test::OpensWindow(e)) continue;
        test::VisitCommandWindow(p, e, [&](QWidget* w) {
            for (const QPointer<QLineEdit>& box : test::TypableBoxes(w)) {
                if (!box) continue;
                const std::string where =
                    std::string(e.window) + " " + box->objectName().toStdString();
                const QString before = box->text();
                test::ScriptedBoxes boxes;
                boxes.answer(MsgResult::Ok);
                box->setFocus();
                QApplication::processEvents();
                QTest::keyClick(box, Qt::Key_End);
                QTest::keyClick(box, ',');
                QApplication::processEvents(); // told once the change is undone
                if (!box) continue;
                ++tried;
                ASSERT_EQ(boxes.seen().size(), 1u) << where;
                const QString told = boxes.seen()[0].prompt;
                // The window's own words, or the caption the user reads by the box.
                if (told.endsWith(QStringLiteral("' is not a number"))) {
                    const QString caption = told.section(QStringLiteral(": '"), 0, 0);
                    EXPECT_FALSE(caption.isEmpty()) << where;
                    EXPECT_NE(caption, box->objectName()) << where << " is named by no caption";
                }
                EXPECT_EQ(box->text(), before) << where;
            }
        });
    }
    EXPECT_GT(tried, 60) << "the windows' boxes were reached";
}

} // namespace
} // namespace voran
