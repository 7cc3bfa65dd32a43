// Each example design of examples/, opened with File > Open as the README
// says, in every window the command table opens beside the lens data, with
// the window's computing buttons and its Update command pressed: no window
// shows a message box, and no picture draws a text that reports an error.
// ctest runs each example on its own (tests/CMakeLists.txt).
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include "app/command_table.h"
#include "app/program.h"
#include "every_window.h"
#include "gui_test_support.h"
#include "model/design.h"
#include "platform/drawing_surface.h"
#include "platform/message_box.h"
#include "platform/scripted_dialogs.h"
#include "program_fixture.h"

namespace voran {
namespace {

// What a window reports when a computation fails ("ERROR", "Ray-Trace ERROR!",
// "Not computed: ..."), in a picture or a label.
bool ReportsAnError(const QString& text) {
    return text.contains(QLatin1String("ERROR")) ||
           text.contains(QLatin1String("not computed"), Qt::CaseInsensitive);
}

// The errors `w` shows: texts its pictures draw and its labels hold.
QStringList ErrorsShown(QWidget* w) {
    QStringList errors;
    for (DrawnTextLog* log : w->findChildren<DrawnTextLog*>()) {
        if (!log->picture()->isVisibleTo(w)) continue;
        log->picture()->repaint(); // a picture that paints itself logs as it paints
        for (const DrawnText& t : log->texts())
            if (ReportsAnError(t.text))
                errors << log->picture()->objectName() + QStringLiteral(": ") + t.text;
    }
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w) && ReportsAnError(l->text()))
            errors << l->objectName() + QStringLiteral(": ") + l->text();
    return errors;
}

class ExamplesInEveryWindow : public ::testing::TestWithParam<const char*> {};

TEST_P(ExamplesInEveryWindow, NoErrorInAnyWindow) {
    const QString file = QString::fromLatin1(GetParam());
    const QDir examples(QStringLiteral(VORAN_TEST_DATA "/../../examples"));
    ASSERT_TRUE(examples.exists(file)) << GetParam();
    test::Program p;
    p.main.resize(1280, 800);
    {
        test::ScriptedDialogs dialogs;
        dialogs.chooseFile(examples.filePath(file));
        p.main.command(QStringLiteral("Mnufileopen"))->trigger();
        QApplication::processEvents();
    }
    ASSERT_EQ(TheDesign().DesignFileName, file.toStdString());

    // Every box a window shows is a fault here; it is answered, and named
    // with the window it came from when that window is looked at.
    QStringList boxes;
    SetBoxResponder([&](const BoxRequest& r) {
        boxes << r.prompt;
        return BoxAnswer{MsgResult::Cancel, {}};
    });
    const test::ModalCloser closer;
    const int looked = test::WalkUpdatedWindows(
        p,
        [&](QWidget* w, QMdiSubWindow* sub, const CommandEntry& e) {
            for (const QString& box : boxes)
                ADD_FAILURE() << GetParam() << " " << e.window << " says \"" << box.toStdString()
                              << "\"";
            boxes.clear();
            for (const QString& error : ErrorsShown(w))
                ADD_FAILURE() << GetParam() << " " << e.window << " shows " << error.toStdString();
            test::SaveScreenshot(
                sub, QStringLiteral("example_%1_%2").arg(file.chopped(4), w->objectName()));
        },
        true);
    test::InstallFailingResponder();
    EXPECT_GT(looked, 40);
    for (const QString& box : boxes)
        ADD_FAILURE() << GetParam() << " a window closed after saying \"" << box.toStdString()
                      << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ExamplesInEveryWindow,
    ::testing::Values("newtonian_150_f8.vrn", "cassegrain_250_f12.vrn", "schmidt_camera_200_f2.vrn",
                      "achromat_100_f8.vrn", "cooke_triplet_50_f5.vrn"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        return QString::fromLatin1(info.param).section(QLatin1Char('.'), 0, 0).toStdString();
    });

} // namespace
} // namespace voran
