// Dragging a window's edge: every window the command table opens beside the
// lens data, and the lens data itself, opened through the program's own
// command in a 1440 x 810 main window with the program's font and look, its
// inputs typed and its results computed, then grown in 40 steps from its
// designed size to the work area's size and shrunk back. A step is the
// resize and everything it starts (layouts, paints, posted events), run
// until the program is idle before the next step. Each sweep is repeated;
// the counters give the median of all steps and the worst single step
// (milliseconds, wall and this thread's processor time).
//
// The device pixel ratio is the process's: `make bench` runs these once more
// with QT_SCALE_FACTOR 1.5 and 2, on one core, and each name carries it.
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "analysis/program_designs.h"
#include "app/command_table.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/window_updates.h"
#include "bench_application.h"
#include "model/gui/lens_data_window.h"
#include "model/lens_data_sheet.h"
#include "platform/message_box.h"
#include "platform/window_fit.h"

namespace {

constexpr int kSteps = 40;

// The last message the program showed; a bench that meets one stops.
QString& LastMessage() {
    static QString message;
    return message;
}

voran::MDIForm1& MainWindow() {
    static voran::MDIForm1* main = [] {
        voran::bench::EnsureApplication();
        voran::ApplyProgramLook();
        voran::InstallProgramHooks();
        voran::SetBoxResponder([](const voran::BoxRequest& r) {
            LastMessage() = r.prompt;
            return voran::BoxAnswer{};
        });
        auto* m = new voran::MDIForm1;
        voran::ConnectCommands(*m);
        voran::SetMainWindow(m);
        m->resize(1440, 810);
        m->show();
        QApplication::processEvents();
        return m;
    }();
    return *main;
}

// Runs what the program has pending until nothing is left: the posted
// events a resize starts (layouts, paints, deferred deletes) and whatever
// those post in turn.
void ProcessUntilIdle() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int pass = 0; pass < 100; ++pass) {
        QCoreApplication::sendPostedEvents();
        if (!dispatcher->processEvents(QEventLoop::AllEvents)) break;
    }
}

// Closes every child window and commits the Cooke triplet: the analyses and
// the lens data show it, and a pre-design asks nothing about giving it up.
voran::MDIForm1& ShowTheTriplet() {
    voran::MDIForm1& main = MainWindow();
    main.CloseChildWindows();
    QApplication::processEvents();
    voran::test::CommitCookeTriplet();
    voran::TheSheet().markSaved();
    QApplication::processEvents();
    LastMessage().clear();
    return main;
}

struct Opened {
    QWidget* window = nullptr;
    QMdiSubWindow* frame = nullptr;
};

// Opens `window` with menu command `command` (or, without one, the lens
// data as the program shows it) and waits for what its opening starts.
Opened Open(const char* command, const char* window) {
    voran::MDIForm1& main = ShowTheTriplet();
    QWidget* w = nullptr;
    if (command) {
        QAction* a = main.command(QString::fromLatin1(command));
        if (!a || !a->isEnabled()) return {};
        a->trigger();
        ProcessUntilIdle();
        w = main.childWindow(QString::fromLatin1(window));
    } else {
        w = voran::LensDataWindow();
        QApplication::processEvents();
    }
    if (!w) return {};
    return {w, qobject_cast<QMdiSubWindow*>(w->parentWidget())};
}

// The processor time this thread has taken, in milliseconds.
double ThreadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Types what the window needs first and presses its computing buttons.
void Compute(QWidget* w) {
    for (const voran::test::TypedInput& t : voran::test::kTypedInputs) {
        if (w->objectName() != QLatin1String(t.window)) continue;
        if (auto* box = w->findChild<QLineEdit*>(QString::fromLatin1(t.box)))
            box->setText(QString::fromLatin1(t.text));
    }
    voran::test::PressUpdates(w);
    ProcessUntilIdle();
}

// Grows `resized` (a child window's frame, or a dialog) in kSteps steps from
// its size to the main window's work area and shrinks it back, each sweep an
// iteration of `state`.
void Sweep(benchmark::State& state, QWidget* resized) {
    const QSize designed = resized->size();
    const QSize full = MainWindow().mdiArea()->viewport()->size();
    std::vector<double> times, cpu;
    for (auto _ : state) {
        resized->resize(designed);
        ProcessUntilIdle();
        double sweep = 0;
        for (int k = 1; k <= 2 * kSteps; ++k) {
            const int at = k <= kSteps ? k : 2 * kSteps - k;
            const QSize size(designed.width() + (full.width() - designed.width()) * at / kSteps,
                             designed.height() + (full.height() - designed.height()) * at / kSteps);
            const double cpuStart = ThreadMilliseconds();
            const auto start = std::chrono::steady_clock::now();
            resized->resize(size);
            ProcessUntilIdle();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            times.push_back(took.count() * 1e3);
            cpu.push_back(ThreadMilliseconds() - cpuStart);
            sweep += took.count();
        }
        state.SetIterationTime(sweep);
    }
    if (times.empty()) return;
    state.counters["median_ms"] = Median(times);
    state.counters["worst_ms"] = *std::max_element(times.begin(), times.end());
    state.counters["cpu_median_ms"] = Median(cpu);
    state.counters["cpu_worst_ms"] = *std::max_element(cpu.begin(), cpu.end());
}

void SkipIfTheProgramSpoke(benchmark::State& state) {
    if (LastMessage().isEmpty()) return;
    static std::string said;
    said = "the window said: " + LastMessage().toStdString();
    state.SkipWithError(said.c_str());
}

// `compute`: the window's results are computed before it is swept (an
// analysis); a pre-design is swept as it opens, before its data is typed.
void BM_ResizeStep(benchmark::State& state, const char* command, const char* window, bool compute) {
    const Opened o = Open(command, window);
    if (!o.frame) {
        state.SkipWithError("the window did not open");
        return;
    }
    o.frame->move(0, 0);
    if (compute) Compute(o.window);
    SkipIfTheProgramSpoke(state);
    if (!state.error_occurred()) Sweep(state, o.frame);
    MainWindow().CloseChildWindows();
    QApplication::processEvents();
}

// A dialog the command shows modal, swept while it runs and then closed.
void BM_ResizeDialogStep(benchmark::State& state, const char* command, const char* window, bool) {
    ShowTheTriplet();
    QAction* a = MainWindow().command(QString::fromLatin1(command));
    if (!a || !a->isEnabled()) {
        state.SkipWithError("the command cannot be chosen");
        return;
    }
    bool swept = false;
    QTimer::singleShot(0, [&] {
        QPointer<QWidget> dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != QLatin1String(window)) return;
        swept = true;
        SkipIfTheProgramSpoke(state);
        if (!state.error_occurred()) Sweep(state, dialog);
        if (!dialog) return;
        if (auto* d = qobject_cast<QDialog*>(dialog.data()))
            d->reject();
        else
            dialog->close();
    });
    a->trigger();
    ProcessUntilIdle();
    if (!swept) state.SkipWithError("the dialog did not open");
}

// The device pixel ratio the run is made at, as the benchmarks' names say it.
std::string Ratio() {
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? std::string("1") : factor.toStdString();
}

// One benchmark a window: the lens data, then every window the command table
// opens: its child windows (the analyses and the pre-designs) and its dialogs.
const bool kRegistered = [] {
    enum class Kind { Analysis, PreDesign, Dialog };
    auto add = [](const std::string& name, const char* command, const char* window, Kind kind) {
        benchmark::RegisterBenchmark(("BM_ResizeStep/" + name + "/ratio:" + Ratio()).c_str(),
                                     kind == Kind::Dialog ? BM_ResizeDialogStep : BM_ResizeStep,
                                     command, window, kind == Kind::Analysis)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    };
    add("LensData", nullptr, nullptr, Kind::PreDesign);
    std::set<std::string> seen;
    for (const voran::CommandEntry& e : voran::CommandTable()) {
        if (e.kind != voran::EntryKind::Command || !e.window) continue;
        Kind kind = Kind::Analysis;
        switch (e.action) {
        case voran::OpenAction::Reopen:
        case voran::OpenAction::Show: break;
        case voran::OpenAction::Run: kind = Kind::PreDesign; break;
        case voran::OpenAction::ReopenModal:
        case voran::OpenAction::ShowModal: kind = Kind::Dialog; break;
        default: continue;
        }
        if (seen.insert(e.window).second) add(e.window, e.name, e.window, kind);
    }
    return true;
}();

} // namespace
