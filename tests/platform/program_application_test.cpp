// A failure that leaves an event handler ends that step only: the program
// tells it, keeps the design and every window, and goes on taking the
// user's mouse and keys.
#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/every_window.h"
#include "common/errors.h"
#include "gui_test_support.h"
#include "model/design.h"
#include "platform/program_application.h"
#include "program_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define VORAN_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORAN_LEAK_CHECKS 1
#endif
#endif
#ifdef VORAN_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace voran {
namespace {

// The toolkit is built without exceptions: a failure unwinding through its
// frames to the program's net leaves what those frames held (a guard, an
// event's copy). That is the price of going on after a fault the net is
// there for; the leak checker is told to look away while one is made.
struct ToolkitUnwinds {
#ifdef VORAN_LEAK_CHECKS
    ToolkitUnwinds() { __lsan_disable(); }
    ~ToolkitUnwinds() { __lsan_enable(); }
#endif
};

constexpr char kWhat[] = "drawing coordinate out of range";

// A picture whose paint fails, as a drawing call given no finite point does.
class FailingPicture : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter p(this);
        throw MathError(MathFailure::Overflow, kWhat);
    }
};

TEST(EscapedFailure, IsToldAndTheProgramGoesOn) {
    [[maybe_unused]] const ToolkitUnwinds unwinds;
    ASSERT_NE(dynamic_cast<ProgramApplication*>(qApp), nullptr);
    // A command handler, run by a real click and again by the keyboard.
    QPushButton button(QStringLiteral("Update"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] {
        ++clicks;
        throw MathError(MathFailure::Overflow, kWhat);
    });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    for (int round = 0; round < 2; ++round) {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        if (round == 0)
            QTest::mouseClick(&button, Qt::LeftButton);
        else
            QTest::keyClick(&button, Qt::Key_Space);
        QApplication::processEvents();
        EXPECT_EQ(clicks, round + 1);
        ASSERT_EQ(boxes.seen().size(), 1u) << round;
        EXPECT_EQ(boxes.seen()[0].prompt, EscapedFailureText(QString::fromLatin1(kWhat)));
        EXPECT_TRUE(boxes.seen()[0].prompt.contains(QLatin1String(kWhat)));
    }
    // A timer's handler, and one that throws what is no std::exception.
    {
        test::ScriptedBoxes boxes;
        boxes.answer(MsgResult::Ok);
        QTimer::singleShot(0, [] { throw 42; });
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(boxes.seen().size(), 1u);
        EXPECT_EQ(boxes.seen()[0].prompt, EscapedFailureText(QString()));
    }
}

TEST(EscapedFailure, APictureThatFailsToPaintIsToldOnce) {
    [[maybe_unused]] const ToolkitUnwinds unwinds;
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    FailingPicture picture;
    picture.resize(120, 80);
    picture.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picture));
    for (int i = 0; i < 3; ++i) {
        picture.repaint();
        picture.resize(picture.width() + 10, picture.height());
        QApplication::processEvents();
    }
    EXPECT_GE(picture.paints, 3);
    EXPECT_EQ(boxes.seen().size(), 1u);
}

TEST(EscapedFailure, KeepsTheDesignAndTheWindows) {
    test::Program p;
    test::DesignFile singlet;
    singlet.open(p);
    Frmdati* lens = LensDataWindow();
    ASSERT_NE(lens, nullptr);
    const Design before = TheDesign();
    test::ScriptedBoxes boxes;
    boxes.answer(MsgResult::Ok);
    {
        // A command of the lens data's that fails, on a button made for it:
        // what the skipped frames held points at it.
        [[maybe_unused]] const ToolkitUnwinds unwinds;
        auto* failing = new QPushButton(QStringLiteral("Fail"), lens);
        failing->setGeometry(0, 0, 40, 20);
        failing->show();
        failing->raise();
        QObject::connect(failing, &QPushButton::clicked,
                         [] { throw MathError(MathFailure::Overflow, kWhat); });
        QTest::mouseClick(failing, Qt::LeftButton);
        QApplication::processEvents();
    }
    ASSERT_EQ(boxes.seen().size(), 1u);
    EXPECT_TRUE(TheDesign() == before);
    EXPECT_EQ(LensDataWindow(), lens);
    EXPECT_TRUE(lens->isVisible());
    // The program still takes commands: a window opens from the menu.
    p.main.command(QStringLiteral("MnuAnlSpot"))->trigger();
    QApplication::processEvents();
    EXPECT_NE(p.main.childWindow(QStringLiteral("frmspot")), nullptr);
}

} // namespace
} // namespace voran
