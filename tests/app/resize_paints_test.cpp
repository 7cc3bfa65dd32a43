// One step of a window's edge being dragged paints each of its widgets once,
// after the window's layout: a picture drawn again at the new size shows with
// that paint, not before it (with the other controls still at their old
// places) and not again row by row. So in the lens data, every child window
// and every dialog the menus open, resized and, a child window, dragged by
// its edges with the mouse.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "analysis/flat_plot_support.h"
#include "app/command_table.h"
#include "app/every_window.h"
#include "app/window_presses.h"
#include "gui_test_support.h"
#include "platform/message_box.h"
#include "program_fixture.h"

namespace voran {
namespace {

// Counts the paints each widget inside `root` receives while it lives.
class PaintCounter : public QObject {
public:
    // While it counts, a caret stands still: its blink repaints its box (and
    // what shows through it) whenever a slow step lasts half a second.
    explicit PaintCounter(QWidget* root)
        : root_(root), flashTime_(QApplication::cursorFlashTime()) {
        QApplication::setCursorFlashTime(0);
        qApp->installEventFilter(this);
    }
    ~PaintCounter() override {
        qApp->removeEventFilter(this);
        QApplication::setCursorFlashTime(flashTime_);
    }
    // The widgets painted more than once, with how often.
    std::vector<std::string> repainted() const {
        std::vector<std::string> out;
        for (const auto& [name, n] : counts_)
            if (n > 1) out.push_back(name + " x" + std::to_string(n));
        return out;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (root_ && (w == root_ || root_->isAncestorOf(w))) {
            std::string name = w->objectName().toStdString();
            if (name.empty()) name = w->metaObject()->className();
            const QWidget* parent = w->parentWidget();
            const std::string path =
                (parent ? parent->objectName().toStdString() + "/" : std::string()) + name;
            ++counts_[path + "@" + std::to_string(reinterpret_cast<quintptr>(w))];
        }
        return false;
    }

private:
    QPointer<QWidget> root_;
    int flashTime_;
    std::map<std::string, int> counts_;
};

void ProcessUntilIdle() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int pass = 0; pass < 100; ++pass) {
        QCoreApplication::sendPostedEvents();
        if (!dispatcher->processEvents(QEventLoop::AllEvents)) break;
    }
}

bool Modal(const CommandEntry& e) {
    return e.action == OpenAction::ReopenModal || e.action == OpenAction::ShowModal;
}

// Every window the command table opens, once each, and (as nullptr) the lens
// data.
std::vector<const CommandEntry*> WindowCommands() {
    std::vector<const CommandEntry*> commands{nullptr};
    std::set<std::string> seen;
    for (const CommandEntry& e : CommandTable())
        if (e.kind == EntryKind::Command && e.window &&
            (e.action == OpenAction::Reopen || e.action == OpenAction::Show ||
             e.action == OpenAction::Run || Modal(e)) &&
            seen.insert(e.window).second)
            commands.push_back(&e);
    return commands;
}

// Grows `resized` (a child window's frame or a dialog) by a step, by a larger
// one and back, each step processed until idle: no widget inside it is
// painted more than once in a step.
void ExpectEachWidgetPaintedOnceAStep(QWidget* resized, const std::string& name) {
    ProcessUntilIdle(); // a dialog's first paint
    const QSize size = resized->size();
    for (const QSize step : {QSize(40, 30), QSize(80, 60), QSize(40, 30)}) {
        const PaintCounter counter(resized);
        resized->resize(size + step);
        ProcessUntilIdle();
        EXPECT_EQ(counter.repainted(), std::vector<std::string>{})
            << name << " grown by " << step.width() << " x " << step.height();
    }
}

// The user drags the right edge of `w`'s frame and then its bottom edge
// with the mouse, a few pixels a move: once the button is down on the edge
// (the pointer has passed over the controls it crossed to get there), no
// widget is painted more than once a move.
void ExpectEachWidgetPaintedOnceADragMove(QWidget* main, QWidget* w, const std::string& name) {
    // A frame finds where its edges are a moment after it was resized, before
    // any user could press on one; the test does not wait for that.
    QEvent settle(QEvent::LayoutRequest);
    QApplication::sendEvent(test::Frame(w), &settle);
    ProcessUntilIdle();
    for (const Qt::Edge edge : {Qt::RightEdge, Qt::BottomEdge}) {
        const QSize before = test::Frame(w)->size();
        std::optional<PaintCounter> counter;
        int move = 0;
        const auto count = [&] {
            ProcessUntilIdle();
            counter.emplace(test::Frame(w));
        };
        test::DragFrameEdge(
            main, w, edge, 30,
            [&] {
                ProcessUntilIdle();
                EXPECT_EQ(counter->repainted(), std::vector<std::string>{})
                    << name << (edge == Qt::RightEdge ? ", right" : ", bottom") << " edge, move "
                    << ++move;
                counter.emplace(test::Frame(w));
            },
            count);
        // Every window grows, but the glass catalog, whose fixed border
        // keeps its designed size.
        if (w->objectName() != QLatin1String("FrmGlassData")) {
            EXPECT_EQ(test::Frame(w)->size() - before,
                      edge == Qt::RightEdge ? QSize(30, 0) : QSize(0, 30))
                << name << " dragged by its edge";
        }
    }
}

struct ResizePaints : ::testing::TestWithParam<const CommandEntry*>, test::Program {};

TEST_P(ResizePaints, EachWidgetOnceAStep) {
    main.resize(1440, 810);
    SetBoxResponder([](const BoxRequest&) { return BoxAnswer{MsgResult::Cancel, {}}; });
    test::OpenExample(main, "cooke_triplet_50_f5.vrn");
    ProcessUntilIdle();
    if (!GetParam()) {
        QMdiSubWindow* frame = test::Frame(lens());
        ASSERT_NE(frame, nullptr);
        frame->move(0, 0);
        ExpectEachWidgetPaintedOnceAStep(frame, "the lens data");
        ExpectEachWidgetPaintedOnceADragMove(&main, lens(), "the lens data");
        test::InstallFailingResponder();
        return;
    }
    const CommandEntry& e = *GetParam();
    QAction* open = main.command(QString::fromLatin1(e.name));
    ASSERT_TRUE(open && open->isEnabled());
    if (Modal(e)) {
        // On a real window system a dialog is a window of its own, which the
        // window manager resizes and the server exposes when it will: its
        // paints are counted offscreen, where the program alone resizes it.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            GTEST_SKIP() << "a dialog's size is the window manager's";
        // Resized while it runs, then closed.
        bool swept = false;
        QTimer::singleShot(0, [&] {
            QPointer<QWidget> dialog = QApplication::activeModalWidget();
            if (!dialog || dialog->objectName() != QLatin1String(e.window)) return;
            swept = true;
            ExpectEachWidgetPaintedOnceAStep(dialog, e.window);
            if (!dialog) return;
            if (auto* d = qobject_cast<QDialog*>(dialog.data()))
                d->reject();
            else
                dialog->close();
        });
        open->trigger();
        ProcessUntilIdle();
        EXPECT_TRUE(swept) << e.window << " did not open";
        test::InstallFailingResponder();
        return;
    }
    const test::ModalCloser closer;
    open->trigger();
    ProcessUntilIdle();
    QWidget* w = main.childWindow(QString::fromLatin1(e.window));
    ASSERT_NE(w, nullptr);
    if (e.action != OpenAction::Run) {
        test::TypeInputs(w);
        test::PressUpdates(w);
    }
    ProcessUntilIdle();
    QMdiSubWindow* frame = test::Frame(w);
    ASSERT_NE(frame, nullptr);
    frame->move(0, 0); // its edges inside the area, to be dragged
    ExpectEachWidgetPaintedOnceAStep(frame, e.window);
    ExpectEachWidgetPaintedOnceADragMove(&main, w, e.window);
    main.CloseChildWindows();
    QApplication::processEvents();
    test::InstallFailingResponder();
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, ResizePaints, ::testing::ValuesIn(WindowCommands()),
                         [](const ::testing::TestParamInfo<const CommandEntry*>& info) {
                             return info.param ? std::string(info.param->name)
                                               : std::string("LensData");
                         });

} // namespace
} // namespace voran
