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
#include <QPointer>
#include <QTimer>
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

// What a user types into a window before its computing button means
// anything: the ghost window's pair of reflecting surfaces.
struct Typed {
    const char *window, *box, *text;
};
const Typed kInputs[] = {{"FrmGhost", "Text1", "2"}, {"FrmGhost", "Text2", "1"}};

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

    // Every box a window shows is a fault here; it is answered and noted
    // with the window that showed it.
    QString window;
    QStringList boxes;
    SetBoxResponder([&](const BoxRequest& r) {
        boxes << window + QStringLiteral(": \"") + r.prompt + QStringLiteral("\"");
        return BoxAnswer{MsgResult::Cancel, {}};
    });
    // A dialog a computing button opens is closed (the walk is about results).
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    closer.start(50);

    int visited = 0;
    for (const CommandEntry& e : CommandTable()) {
        if (e.kind != EntryKind::Command || !e.window ||
            (e.action != OpenAction::Reopen && e.action != OpenAction::Show))
            continue;
        QAction* a = p.main.command(QString::fromLatin1(e.name));
        if (!a->isEnabled()) continue;
        window = QString::fromLatin1(e.window);
        a->trigger();
        QApplication::processEvents();
        QWidget* w = p.main.childWindow(window);
        if (!w) continue; // a dialog, closed above
        for (const Typed& t : kInputs)
            if (window == QLatin1String(t.window))
                w->findChild<QLineEdit*>(QString::fromLatin1(t.box))
                    ->setText(QString::fromLatin1(t.text));
        const QPointer<QWidget> alive(w);
        test::PressUpdates(w, true);
        if (!alive) continue;
        ++visited;
        for (const QString& error : ErrorsShown(w))
            ADD_FAILURE() << GetParam() << " " << e.window << " shows " << error.toStdString();
        test::SaveScreenshot(w->parentWidget(),
                             QStringLiteral("example_%1_%2").arg(file.chopped(4), w->objectName()));
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->close();
        QApplication::processEvents();
    }
    closer.stop();
    test::InstallFailingResponder();
    EXPECT_GT(visited, 40);
    for (const QString& b : boxes)
        ADD_FAILURE() << GetParam() << " " << b.toStdString();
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
